/*
 * Builds the abend handler and the assertion log before the application and destroys them after
 * it, so both span its whole run.
 */
#include "client/app/assertion_log.h"
#include "client/app/vantrell_app.h"
#include "client/connect/transport_registry.h"
#include "toolkit/misc/abend_handler.h"

int main(int argc, char** argv)
{
    if (ReportStackOverflowIfAsked(argc, argv))
        return 0;

    const CAbendHandler abendHandler(AbortAllTransports);
    const CAssertionLog assertionLog;
    CVantrellApp app;
    return app.Main(argc, argv);
}
