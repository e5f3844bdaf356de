#pragma once

#include "platform/core/text.h"

#include <cstdint>
#include <string_view>

// What every folder needs of the application, without having to know it.

/// Reports a broken invariant and goes on. The condition is always evaluated, and is the value of the expression.
#define VT_ASSERT(...) CheckAssertion(static_cast<bool>(__VA_ARGS__), __FILE__, __LINE__)

void AssertFailedLine(const char* path, int line);

inline bool CheckAssertion(bool holds, const char* path, int line)
{
    if (!holds)
        AssertFailedLine(path, line);
    return holds;
}

/// Returns the previous handler. Without one, assertions go to the debugger output.
using AssertHandler = void (*)(const char* path, int line);
AssertHandler SetAssertHandler(AssertHandler handler);

enum class LogKind { Log, Trace, Status };

/// Takes the diagnostic lines of every folder. Implemented by the application; without one they are dropped.
class CLogWriter {
public:
    virtual bool IsTraceOn(uint8_t level, uint8_t mask) const = 0;
    virtual void WriteLog(LogKind kind, std::string_view line) = 0;

protected:
    ~CLogWriter() = default;
};

void SetLogWriter(CLogWriter* writer);
bool IsTraceOn(uint8_t level, uint8_t mask);
void WriteLog(LogKind kind, std::string_view line);
void WriteLogId(int formatId, std::initializer_list<FormatArg> args);

template <class... Args>
void Log(std::string_view format, const Args&... args)
{
    WriteLog(LogKind::Log, Format(format, args...));
}

/// A log line whose format is in the string table.
template <class... Args>
void LogId(int formatId, const Args&... args)
{
    WriteLogId(formatId, {FormatArg(args)...});
}

template <class... Args>
void Trace(uint8_t level, uint8_t mask, std::string_view format, const Args&... args)
{
    if (IsTraceOn(level, mask))
        WriteLog(LogKind::Trace, Format(format, args...));
}

/// A line for the status bar.
template <class... Args>
void Stat(std::string_view format, const Args&... args)
{
    WriteLog(LogKind::Status, Format(format, args...));
}

/// Writes to standard error.
void OutputDebugString(std::string_view text);

/// Writes one line to the debugger output while the `trace` setting has switched that on.
void DebugTrace(std::string_view line);
void EnableDebugTrace(bool enable);

/// How long a synchronous wait for the server lasts: the `Timeout` setting, in milliseconds.
inline constexpr int kDefaultTimeoutSeconds = 38;
int64_t GetTimeoutMs();
void SetTimeoutMs(int64_t milliseconds);
