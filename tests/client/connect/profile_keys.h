#pragma once

#include "platform/core/text.h"
#include "platform/system/profile.h"
#include "tests/support/ui_driver.h"

/// From ConnectA on; an empty value leaves its key out.
inline void SetConnections(const Texts& values)
{
    char letter = 'A';
    for (const std::string& value : values) {
        const std::string key = Format("Connect%c", letter++);
        if (value.empty())
            CProfile().DeleteKey("Vantrell", key);
        else
            CProfile().WriteString("Vantrell", key, value);
    }
}

/// The same, up to the last key that there is.
inline Texts GetConnections()
{
    Texts values;
    for (char letter = 'A'; letter <= 'Z' + 1; ++letter)
        values.push_back(CProfile().GetString("Vantrell", Format("Connect%c", letter)));
    while (!values.empty() && values.back().empty())
        values.pop_back();
    return values;
}
