#include "toolkit/misc/config.h"

#include "platform/core/version.h"
#include "platform/system/profile.h"

namespace {

constexpr size_t kMaxValueLength = 499;
constexpr size_t kMaxListedValueLength = 99;
constexpr size_t kMaxKeySuffixLength = 2;

std::string_view SectionName(std::string_view section)
{
    return section.empty() ? kProductName : section;
}

} // namespace

CConfig::CConfig() : CConfig(kProgramProfile) {}

std::string CConfig::GetString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return GetPath(section, key, fallback).substr(0, kMaxValueLength);
}

std::string CConfig::GetPath(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return CProfile(m_fileName).GetString(SectionName(section), key, fallback);
}

int CConfig::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    return CProfile(m_fileName).GetInt(SectionName(section), key, fallback);
}

std::vector<std::string> CConfig::GetSectionKeys(std::string_view section, std::string_view prefix) const
{
    std::vector<std::string> values;
    for (const std::string& key : CProfile(m_fileName).GetKeys(SectionName(section))) {
        if (key.starts_with(prefix) && key.size() <= prefix.size() + kMaxKeySuffixLength)
            values.push_back(GetString(section, key).substr(0, kMaxListedValueLength));
    }
    return values;
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value) const
{
    return CProfile(m_fileName).WriteString(SectionName(section), key, value);
}

bool CConfig::WriteStringArray(std::string_view section, std::string_view prefix,
                               const std::vector<std::string>& values) const
{
    bool written = true;
    for (size_t i = 0; i < values.size(); ++i)
        written = WriteString(section, std::string(prefix) + std::to_string(i + 1), values[i]) && written;
    return written;
}

bool CConfig::DeleteKey(std::string_view section, std::string_view key) const
{
    return CProfile(m_fileName).DeleteKey(SectionName(section), key);
}

bool CConfig::IsPresent(std::string_view section, std::string_view key)
{
    return CProfile().Find(SectionName(section), key).has_value();
}
