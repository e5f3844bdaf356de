#pragma once

#include "platform/core/diagnostics.h"
#include "toolkit/3d/app_3d.h"

/// The application as the rest of the program sees it: it takes the lines of Log, LogId, Trace and Stat for as long as
/// it lives, and sets up the texts for dates and times.
class CBaseApp : public CWinApp3D, public CLogWriter {
public:
    /// Reads the `trace` and `assertbox` settings, which have to hold before start-up begins.
    CBaseApp();
    ~CBaseApp() override;

    bool InitInstance() override;

    /// Whether both share a bit with their setting in `[Trace Options]`.
    bool IsTraceOn(uint8_t level, uint8_t mask) const override;
    /// Writes to the debugger output while the `trace` setting is on.
    void WriteLog(LogKind kind, std::string_view line) override;

    /// Ends in "/".
    static std::string GetExeDirectory();
    /// All four numbers, with dots between them.
    static std::string GetFileVersionText();

private:
    uint8_t m_traceLevel = 0;
    uint8_t m_traceMask = 0;
};

/// Whether the user has asked to be shown failed consistency checks.
bool IsAssertBoxOn();
