// The telephony library: it has the desktop's program for "tel:" addresses dial.

#include "platform/core/uri.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/tapi/tapi.h"

VT_EXPORT TapiRequestMakeCallProc tapiRequestMakeCall;

long tapiRequestMakeCall(const char* number, const char*, const char*, const char*)
{
    const std::string dialled = ReplaceAll(Trim(number), " ", "-");
    if (dialled.find_first_of("0123456789") == std::string::npos)
        return TAPIERR_INVALDESTADDRESS;
    return HandToDesktop({"xdg-open", "tel:" + EscapeForUri(dialled, "+()")}) ? 0 : TAPIERR_NOREQUESTRECIPIENT;
}
