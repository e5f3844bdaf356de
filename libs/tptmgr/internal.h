#pragma once

// Shared by the manager's own files and not exported.

#include "libs/tptmgr/tpt_types.h"

#include <string_view>

constexpr size_t kSignatureSize = 48;

constexpr bool IsValidIndex(int rgstIdx)
{
    return rgstIdx >= 0 && rgstIdx < kMaxRegistrants;
}

/// Takes the first free registrant slot; kNoRegistration if there is none.
int TptOpen();
void TptClose(int rgstIdx);

/// The signature of the latest registration.
std::string_view GetSignature();

LOGTRACEPROC GetLogTrace(int rgstIdx);
