#include "client/base/dialing.h"

#include "client/base/service_library.h"
#include "platform/tapi/tapi.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int kNoTelephony = 9504;
constexpr long kLibraryUnusable = 1;

const CStringTable kStrings{{kNoTelephony, "TAPI.DLL not found - telephony functions are not available"}};

CServiceLibrary g_telephony;

} // namespace

long TapiMakeCall(const std::string& number, const std::string& applicationName, const std::string& calledParty,
                  const std::string& comment)
{
    const auto makeCall =
        g_telephony.Load("TAPI.DLL") ? g_telephony.Bind<TapiRequestMakeCallProc>("tapiRequestMakeCall") : nullptr;
    if (!makeCall) {
        ShowErrorBoxID(kNoTelephony, 0);
        return kLibraryUnusable;
    }
    return makeCall(number.c_str(), applicationName.c_str(), calledParty.c_str(), comment.c_str());
}

void FreeTelephonyLibrary()
{
    g_telephony.Free();
}
