/*
 * Passes a dialling request to TAPI.DLL and tells the user when it fails. The library is loaded on
 * request and held in one shared object until FreeTelephonyLibrary releases it.
 */
#include "client/base/dialing.h"

#include "client/base/service_library.h"
#include "platform/tapi/tapi.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int kNoTelephony = 9504;
constexpr int kNoDialer = 9505;
constexpr int kNotANumber = 9515;
// Positive, so it cannot be mistaken for a negative code from the library.
constexpr long kLibraryUnusable = 1;

const CStringTable kStrings{
    {kNoTelephony, "TAPI.DLL not found - telephony functions are not available"},
    {kNoDialer, "The number could not be dialled.  No program of this computer takes telephone calls."},
    {kNotANumber, "\"%s\" is not a telephone number."},
};

CServiceLibrary g_telephony;

} // namespace

long TapiMakeCall(const std::string& number, const std::string& applicationName, const std::string& calledParty,
                  const std::string& comment)
{
    // Null if either the library or the entry point is missing; both cases get the same message.
    // The pointer is fetched anew for each call and so is not kept beyond FreeTelephonyLibrary.
    const auto makeCall =
        g_telephony.Load("TAPI.DLL") ? g_telephony.Bind<TapiRequestMakeCallProc>("tapiRequestMakeCall") : nullptr;
    if (!makeCall) {
        ShowErrorBoxID(kNoTelephony, 0);
        return kLibraryUnusable;
    }
    const long result = makeCall(number.c_str(), applicationName.c_str(), calledParty.c_str(), comment.c_str());
    // A call that did not happen must not look as if it rang.
    if (result == TAPIERR_INVALDESTADDRESS)
        ShowErrorBox(FormatString(kNotANumber, number), 0);
    else if (result != 0)
        ShowErrorBoxID(kNoDialer, 0);
    return result;
}

void FreeTelephonyLibrary()
{
    g_telephony.Free();
}
