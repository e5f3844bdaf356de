#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/network/netbios.h"

bool IsAdapterMalfunction(NcbCode code);

/// For trace lines; empty for a code that has no text.
const char* DescribeCode(NcbCode code);

TptError MapNBToWinErr(NcbCode code);
