#pragma once

#include "client/app/vantrell_app.h"
#include "client/base/preferences.h"
#include "platform/system/file_system.h"
#include "tests/support/ui_driver.h"

/// One run of the whole program, in which `script` takes the place of the main loop. It is given the main frame.
/// False when start-up failed. With the usual switch there is no splash and no first login. It needs no bus.
inline bool RunApp(std::function<void(UiWindow frame)> script, std::vector<const char*> switches = {"/Automation"})
{
    struct CScriptedApp : CVantrellApp {
        bool StartAutomation() override { return pretendsBus; }

        int Run() override
        {
            started = true;
            Settle();
            script(*GetMainWnd());
            return 0;
        }

        std::function<void(UiWindow)> script;
        bool pretendsBus = false;
        bool started = false;
    } app;
    app.script = std::move(script);
    app.pretendsBus = !switches.empty();

    const std::string directory = GetCurrentDirectory();
    switches.insert(switches.begin(), "vantrell");
    app.Main(static_cast<int>(switches.size()), switches.data());

    SetCurrentDirectory(directory);
    ApplyPreferences({});
    SetTimeoutMs(kDefaultTimeoutSeconds * 1000);
    return app.started;
}
