#include "client/vosk/model/person_name.h"

#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

constexpr std::string_view kSeparators = " ,";

std::string GetInitial(const std::string& part)
{
    return part.substr(0, 1);
}

/// The part and what follows it, or nothing for an empty part.
std::string WithSuffix(const std::string& part, const char* suffix)
{
    return part.empty() ? part : part + suffix;
}

} // namespace

CPName::CPName(std::string last, std::string first, std::string middle)
    : m_last(std::move(last)), m_first(std::move(first)), m_middle(std::move(middle))
{
}

std::string CPName::Format(NameStyle style) const
{
    switch (style) {
    case NameStyle::First:
        return m_first;
    case NameStyle::FirstAndLast:
        return WithSuffix(m_first, " ") + m_last;
    case NameStyle::FirstAndInitial:
        return WithSuffix(m_first, " ") + WithSuffix(GetInitial(m_last), ".");
    case NameStyle::Default:
    case NameStyle::InitialAndLast:
        return WithSuffix(GetInitial(m_first), ". ") + m_last;
    case NameStyle::InitialsAndLast:
        return GetInitial(m_first) + GetInitial(m_middle) + m_last;
    case NameStyle::Initials:
        return GetInitial(m_first) + GetInitial(m_middle) + GetInitial(m_last);
    case NameStyle::LastCommaFirst:
        return m_first.empty() ? m_last : WithSuffix(m_last, ", ") + m_first;
    case NameStyle::FirstMiddleAndLast:
        return WithSuffix(m_first, " ") + WithSuffix(m_middle, " ") + m_last;
    }
    VT_ASSERT(!"name style");
    return "Unknown";
}

void CPName::Parse(std::string_view text)
{
    const size_t lastBlank = text.rfind(' ');
    if (lastBlank == std::string_view::npos) {
        *this = CPName(std::string(text), {});
        return;
    }

    const size_t firstWordEnd = text.find_first_of(kSeparators);
    const std::string firstWord(text.substr(0, firstWordEnd));
    if (text[firstWordEnd] == ',') {
        const std::string_view given = Trim(text.substr(firstWordEnd), kSeparators);
        const size_t firstNameEnd = std::min(given.find(' '), given.size());
        *this = CPName(firstWord, std::string(given.substr(0, firstNameEnd)),
                       std::string(Trim(given.substr(firstNameEnd))));
    } else {
        *this = CPName(std::string(text.substr(lastBlank + 1)), firstWord,
                       std::string(Trim(text.substr(firstWordEnd, lastBlank - firstWordEnd))));
    }
}
