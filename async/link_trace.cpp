#include "async/link_trace.h"

#include "platform/core/diagnostics.h"
#include "platform/system/paths.h"
#include "toolkit/misc/config.h"

namespace {

constexpr std::string_view kSection = "Async";
constexpr int kAllButDetail = 0x1E;
constexpr size_t kLongestLine = 256;

// The link's place in the application's own trace options.
constexpr uint8_t kAppTraceMask = 0x04;
constexpr uint8_t kAppModemLevel = 0x01;
constexpr uint8_t kAppDetailLevel = 0x04;

void WriteToApplication(TraceLevel level, const std::string& line)
{
    if (level == TraceLevel::Modem || level == TraceLevel::Detail)
        Trace(level == TraceLevel::Modem ? kAppModemLevel : kAppDetailLevel, kAppTraceMask, "%s", line);
    else
        WriteLog(LogKind::Log, line);
}

} // namespace

int GetAsyncSetting(std::string_view key, int fallback)
{
    const std::string value = GetAsyncText(key);
    return value.empty() ? fallback : ParseInt(value);
}

std::string GetAsyncText(std::string_view key, std::string_view fallback)
{
    return CConfig().GetString(kSection, key, fallback);
}

CLinkTrace::CLinkTrace()
    : m_mask(GetAsyncSetting("TraceMask", kAllButDetail)),
      m_destination(Destination{GetAsyncSetting("TraceDest", static_cast<int>(Destination::File))})
{
    if (GetAsyncSetting("ModemLogging", true))
        m_mask |= static_cast<int>(TraceLevel::Modem);
    if (m_destination == Destination::File)
        OpenLogFile();
}

CLinkTrace& CLinkTrace::Get()
{
    // Never destroyed, as a session may still be closing while the program ends.
    static CLinkTrace& trace = *new CLinkTrace;
    return trace;
}

void CLinkTrace::Write(TraceLevel level, std::string_view format, std::initializer_list<FormatArg> args)
{
    if (!(m_mask & static_cast<int>(level)))
        return;
    const char* label = level == TraceLevel::Error ? "ERROR: " : level == TraceLevel::Warning ? "WARNING: " : "";
    std::string line = Format("ASYNC: %s%s", label, FormatList(format, args)).substr(0, kLongestLine);

    if (m_destination == Destination::Application) {
        WriteToApplication(level, line);
    } else if (m_destination == Destination::Debugger) {
        DebugTrace(line);
    } else if (m_destination == Destination::File) {
        line += "\r\n";
        try {
            m_file.Write(line.data(), line.size());
        } catch (const CFileException&) {
            m_destination = Destination::Nowhere;
        }
    }
}

void CLinkTrace::OpenLogFile()
{
    const std::string path = CConfig().GetPath(kSection, "LogFile", JoinPath(GetDataDirectory(), "vtasync.log"));
    const FileMode mode = GetAsyncSetting("TruncLogFile", true) ? FileMode::Create : FileMode::Append;
    if (m_file.Open(path, {mode, FileMode::DenyWrite}) != FileError::None)
        m_destination = Destination::Nowhere;
}

void ReportResult(std::string_view label, LinkResult result)
{
    CLinkTrace::Get().Write(result == LinkResult::Success ? TraceLevel::Information : TraceLevel::Error, "%s: %s",
                            {label, ResultText(result)});
}
