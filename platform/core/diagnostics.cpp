/*
 * Keeps the program-wide hooks for assertions, logging and tracing, and the wait timeout, in
 * variables that the setters change and the other functions read. Log lines go to the writer if
 * one is set; debug text goes to standard error.
 */
#include "platform/core/diagnostics.h"

#include "platform/core/code_page.h"
#include "platform/core/string_table.h"

#include <cstdio>
#include <utility>

namespace {

// constinit gives these their values before dynamic initialization begins, so the constructor of a
// static object may already assert or log.
constinit AssertHandler g_assertHandler = nullptr;
constinit CLogWriter* g_logWriter = nullptr;
constinit bool g_debugTrace = false;
constinit int64_t g_timeoutMs = kDefaultTimeoutSeconds * 1000;

} // namespace

void AssertFailedLine(const char* path, int line)
{
    if (g_assertHandler)
        g_assertHandler(path, line);
    else
        OutputDebugString(Format("assert %s %d\n", path, line));
}

AssertHandler SetAssertHandler(AssertHandler handler)
{
    return std::exchange(g_assertHandler, handler);
}

void SetLogWriter(CLogWriter* writer)
{
    // The writer is not owned. It must outlive its use here or be replaced by null first.
    g_logWriter = writer;
}

bool IsTraceOn(uint8_t level, uint8_t mask)
{
    return g_logWriter && g_logWriter->IsTraceOn(level, mask);
}

void WriteLog(LogKind kind, std::string_view line)
{
    if (g_logWriter)
        g_logWriter->WriteLog(kind, line);
}

void WriteLogId(int formatId, std::initializer_list<FormatArg> args)
{
    // An unknown id and an empty string look the same here; both log the id instead.
    const std::string format = LoadString(formatId);
    if (format.empty())
        Log("Load string failed for msgID %d", formatId);
    else
        WriteLog(LogKind::Log, FormatList(format, args));
}

void OutputDebugString(std::string_view text)
{
    std::fputs(AnsiToUtf8(text).c_str(), stderr);
}

void DebugTrace(std::string_view line)
{
    if (g_debugTrace)
        OutputDebugString(std::string(line) + '\n');
}

void EnableDebugTrace(bool enable)
{
    g_debugTrace = enable;
}

int64_t GetTimeoutMs()
{
    return g_timeoutMs;
}

void SetTimeoutMs(int64_t milliseconds)
{
    g_timeoutMs = milliseconds;
}
