#include "client/app/assertion_log.h"
#include "client/app/vantrell_app.h"

int main(int argc, char** argv)
{
    const CAssertionLog assertionLog;
    CVantrellApp app;
    return app.Main(argc, argv);
}
