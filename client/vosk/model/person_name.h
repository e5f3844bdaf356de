#pragma once

#include <string>
#include <string_view>

/// The ways to show a name, each with what it makes of John Quincy Smith.
enum class NameStyle {
    Default = 0,            ///< As InitialAndLast.
    First = 1,              ///< John
    FirstAndLast = 2,       ///< John Smith
    FirstAndInitial = 3,    ///< John S.
    InitialAndLast = 4,     ///< J. Smith
    InitialsAndLast = 5,    ///< JQSmith
    Initials = 6,           ///< JQS
    LastCommaFirst = 7,     ///< Smith, John
    FirstMiddleAndLast = 8, ///< John Quincy Smith
};

/// A person's name in three parts.
class CPName {
public:
    CPName() = default;
    CPName(std::string last, std::string first, std::string middle = {});

    const std::string& GetLast() const { return m_last; }
    const std::string& GetFirst() const { return m_first; }
    const std::string& GetMiddle() const { return m_middle; }

    std::string Format(NameStyle style) const;
    /// Takes a typed "First Middle Last" or "Last, First Middle". A text without a blank is a last name.
    void Parse(std::string_view text);

    bool operator==(const CPName&) const = default;

private:
    std::string m_last;
    std::string m_first;
    std::string m_middle;
};
