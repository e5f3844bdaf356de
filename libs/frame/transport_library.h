#pragma once

#include "libs/tptmgr/entry_points.h"
#include "libs/tptmgr/tpt_types.h"
#include "platform/window/message.h"

#include <memory>
#include <utility>

/// The one transport object of a library, made by LibMain and deleted by WEP, and the entry points that every
/// transport answers in the same way. VT_TRANSPORT_LIBRARY exports them.
template <class Transport>
class CTransportLibrary {
public:
    /// Null outside LibMain to WEP.
    static Transport* Get() { return s_transport; }

    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return s_transport ? s_transport->WindowProc(window, message, wParam, lParam)
                           : DefWindowProc(window, message, wParam, lParam);
    }

    /// LibMain: the load fails without the notify window.
    template <class... Args>
    static int Load(Args... args)
    {
        auto transport = std::make_unique<Transport>(args...);
        if (!transport->CreateNotifyWindow())
            return 0;
        delete std::exchange(s_transport, transport.release());
        return 1;
    }

    /// WEP.
    static int Unload()
    {
        delete std::exchange(s_transport, nullptr);
        return 1;
    }

    /// The station name may be null.
    static int Init(int rgstIdx, const char* stationName, LOGTRACEPROC logTrace)
    {
        return s_transport->Init(rgstIdx, stationName ? stationName : "", logTrace);
    }

    static int Shutdown(int rgstIdx) { return s_transport->Shutdown(rgstIdx); }
    static void Abort(int rgstIdx, HCONNECTION connection) { s_transport->Abort(rgstIdx, connection); }

private:
    // No static object, as a program may still deregister while the library's own are destroyed.
    static inline Transport* s_transport = nullptr;
};

/// Defines the library's window procedure, LibMain, WEP, _TptInit, _TptShutdown and _TptAbort for its transport class,
/// which is made from the window procedure and any further constructor arguments. The names are exported, so that
/// each library needs its own definitions of them.
#define VT_TRANSPORT_LIBRARY(Transport, windowProcName, ...)                                                           \
    VT_EXPORT LRESULT windowProcName(HWND window, UINT message, WPARAM wParam, LPARAM lParam)                          \
    {                                                                                                                  \
        return CTransportLibrary<Transport>::WindowProc(window, message, wParam, lParam);                              \
    }                                                                                                                  \
    VT_EXPORT int LibMain(HMODULE)                                                                                     \
    {                                                                                                                  \
        return CTransportLibrary<Transport>::Load(windowProcName __VA_OPT__(, ) __VA_ARGS__);                          \
    }                                                                                                                  \
    VT_EXPORT int WEP(int)                                                                                             \
    {                                                                                                                  \
        return CTransportLibrary<Transport>::Unload();                                                                 \
    }                                                                                                                  \
    int _TptInit(int rgstIdx, const char* stationName, const char* /*signature*/, LOGTRACEPROC logTrace)               \
    {                                                                                                                  \
        return CTransportLibrary<Transport>::Init(rgstIdx, stationName, logTrace);                                     \
    }                                                                                                                  \
    int _TptShutdown(int rgstIdx)                                                                                      \
    {                                                                                                                  \
        return CTransportLibrary<Transport>::Shutdown(rgstIdx);                                                        \
    }                                                                                                                  \
    void _TptAbort(int rgstIdx, HCONNECTION connection)                                                                \
    {                                                                                                                  \
        CTransportLibrary<Transport>::Abort(rgstIdx, connection);                                                      \
    }
