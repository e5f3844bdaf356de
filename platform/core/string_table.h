#pragma once

#include "platform/core/text.h"

#include <initializer_list>
#include <string>
#include <vector>

struct StringEntry {
    int id;
    const char* text;
};

/// Adds strings to the program's table. Defined as a constant beside the code that shows them:
///
///     const CStringTable kStrings{{kFileMissing, "File \"%s\" does not exist."}};
class CStringTable {
public:
    CStringTable(std::initializer_list<StringEntry> entries);
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

private:
    std::vector<StringEntry> m_entries;
};

/// Empty when there is no such string.
std::string LoadString(int id);

/// Formats with the string as the format.
template <class... Args>
std::string FormatString(int id, const Args&... args)
{
    return Format(LoadString(id), args...);
}

/// The ids that more than one table defines, which is a mistake.
std::vector<int> GetDuplicateStringIds();
