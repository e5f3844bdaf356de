/*
 * Connects the application to the log and trace functions and reads the settings that govern them.
 * The constructor registers the object as log writer and the destructor takes it out again, so no
 * line reaches a dead object. The assert box setting is a global, which IsAssertBoxOn can read
 * without the application.
 */
#include "client/base/base_app.h"

#include "client/base/date_text.h"
#include "platform/core/version.h"
#include "platform/system/paths.h"

namespace {

constexpr char kTraceSection[] = "Trace Options";

bool g_assertBoxOn = false;

const char* GetLinePrefix(LogKind kind)
{
    if (kind == LogKind::Log)
        return "QBLOG: ";
    return kind == LogKind::Trace ? "QBTRACE: " : "QBSTAT: ";
}

} // namespace

CBaseApp::CBaseApp()
{
    EnableDebugTrace(GetProfileInt(kProductName, "trace", 0) != 0);
    g_assertBoxOn = GetProfileInt(kProductName, "assertbox", 0) != 0;
    SetLogWriter(this);
}

CBaseApp::~CBaseApp()
{
    SetLogWriter(nullptr);
    g_assertBoxOn = false;
    EnableDebugTrace(false);
}

bool CBaseApp::InitInstance()
{
    if (!CWinApp3D::InitInstance())
        return false;

    LoadDateSettings();
    m_traceLevel = static_cast<uint8_t>(GetProfileInt(kTraceSection, "Level", 0));
    m_traceMask = static_cast<uint8_t>(GetProfileInt(kTraceSection, "Mask", 0));
    return true;
}

bool CBaseApp::IsTraceOn(uint8_t level, uint8_t mask) const
{
    // With settings of level 3 and mask 1, a call with 2 and 1 passes, but 2 and 4 does not.
    // Settings of 0, the default, trace nothing.
    return (level & m_traceLevel) != 0 && (mask & m_traceMask) != 0;
}

void CBaseApp::WriteLog(LogKind kind, std::string_view line)
{
    DebugTrace(GetLinePrefix(kind) + std::string(line));
}

std::string CBaseApp::GetExeDirectory()
{
    return GetProgramDirectory() + '/';
}

std::string CBaseApp::GetFileVersionText()
{
    const FileVersion version = GetProgramVersion();
    return Format("%d.%d.%d.%d", version.major, version.minor, version.patch, version.build);
}

bool IsAssertBoxOn()
{
    return g_assertBoxOn;
}
