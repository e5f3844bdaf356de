#pragma once

#include "platform/system/fault_hook.h"

/// While it lives, a crash or a stack overflow runs the application's routine, which drops the connections, before the
/// program ends. There is one, made before the application starts.
class CAbendHandler {
public:
    explicit CAbendHandler(FaultRoutine routine);
    ~CAbendHandler();
    CAbendHandler(const CAbendHandler&) = delete;
    CAbendHandler& operator=(const CAbendHandler&) = delete;
};

/// The first thing for `main` to ask, before a handler is made. True when this process was started only to tell the
/// user of another's stack overflow, and has done so.
bool ReportStackOverflowIfAsked(int argc, const char* const* argv);
