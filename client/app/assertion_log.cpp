#include "client/app/assertion_log.h"

#include "client/base/base_app.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"

namespace {

constexpr int kMostEntries = 9;

int g_entryCount = 0;
bool g_logging = false;

std::string GetRunHeading()
{
    const LocalTime now = ToLocalTime(GetClockTime());
    return Format("--------\r\n%02d/%02d/%02d %02d:%02d:%02d\r\n", now.month, now.day, now.year % 100, now.hour,
                  now.minute, now.second);
}

void LogAssertion(const char* path, int line)
{
    if (g_logging || g_entryCount == kMostEntries)
        return;
    g_logging = true;
    const bool first = ++g_entryCount == 1;

    // A developer who runs the program from a terminal sees it at once.
    OutputDebugString(Format("assert %s %d\n", path, line));
    const std::string entry = (first ? GetRunHeading() : "") + Format("assert %s %d\r\n", path, line);
    const bool written = AppendToFile(JoinPath(GetDataDirectory(), "vtassert.log"), entry) == FileError::None;
    if (first && IsAssertBoxOn()) {
        MessageBox(nullptr, written ? "Assert(s) logged" : "Couldn't write to VTASSERT.LOG", kProductName,
                   MB_SYSTEMMODAL | MB_ICONERROR);
    }
    g_logging = false;
}

} // namespace

CAssertionLog::CAssertionLog() : m_previous(SetAssertHandler(LogAssertion))
{
    g_entryCount = 0;
}

CAssertionLog::~CAssertionLog()
{
    SetAssertHandler(m_previous);
}
