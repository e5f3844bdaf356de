#pragma once

#include "platform/core/diagnostics.h"

/// While it lives, the first few failed assertions are added to "vtassert.log" in the data directory. The program's
/// work goes on. There is one at a time.
class CAssertionLog {
public:
    CAssertionLog();
    ~CAssertionLog();
    CAssertionLog(const CAssertionLog&) = delete;
    CAssertionLog& operator=(const CAssertionLog&) = delete;

private:
    AssertHandler m_previous;
};
