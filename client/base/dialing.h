#pragma once

#include <string>

/// Has the telephony library dial the number, and gives its result: 0, or a negative code. When there is no such
/// library the user is told, and the result is 1.
long TapiMakeCall(const std::string& number, const std::string& applicationName, const std::string& calledParty,
                  const std::string& comment);

void FreeTelephonyLibrary();
