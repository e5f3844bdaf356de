#pragma once

/// No program dials telephone numbers.
inline constexpr long TAPIERR_NOREQUESTRECIPIENT = -2;
inline constexpr long TAPIERR_INVALDESTADDRESS = -4;

/// The export "tapiRequestMakeCall" of a telephony library. 0 when the call is being made.
using TapiRequestMakeCallProc = long(const char* number, const char* applicationName, const char* calledParty,
                                     const char* comment);
