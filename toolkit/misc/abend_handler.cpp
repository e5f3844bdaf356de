#include "toolkit/misc/abend_handler.h"

#include "platform/core/diagnostics.h"
#include "platform/dialogs/message_box.h"

CAbendHandler::CAbendHandler(FaultRoutine routine)
{
    VT_ASSERT(InterruptRegister(routine));
}

CAbendHandler::~CAbendHandler()
{
    InterruptUnRegister();
}

bool ReportStackOverflowIfAsked(int argc, const char* const* argv)
{
    if (argc != 2 || std::string_view(argv[1]) != kStackOverflowArgument)
        return false;
    MessageBox(nullptr, "Stack overflow.  Application will terminate.", "Vantrell Internal Error",
               MB_SYSTEMMODAL | MB_ICONHAND);
    return true;
}
