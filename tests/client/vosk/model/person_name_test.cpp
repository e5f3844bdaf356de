/*
 * Checks how CPName writes a name in nine numbered styles and how it splits a typed name into its
 * parts.
 */
#include "client/vosk/model/person_name.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

TEST(PersonName, EachStyleLeavesOutTheSeparatorsOfMissingParts)
{
    // A separator goes with the part it belongs to: style 2 keeps the blank behind "John" when the
    // last name is missing, while style 7 drops its comma as soon as either name is missing.
    const struct {
        int style;
        const char *full, *lastOnly, *firstOnly;
    } cases[] = {
        {0, "J. Smith", "Smith", "J. "},
        {1, "John", "", "John"},
        {2, "John Smith", "Smith", "John "},
        {3, "John S.", "S.", "John "},
        {4, "J. Smith", "Smith", "J. "},
        {5, "JQSmith", "Smith", "J"},
        {6, "JQS", "S", "J"},
        {7, "Smith, John", "Smith", "John"},
        {8, "John Quincy Smith", "Smith", "John "},
    };
    for (const auto& [number, full, lastOnly, firstOnly] : cases) {
        const auto style = static_cast<NameStyle>(number);
        EXPECT_EQ(CPName("Smith", "John", "Quincy").Format(style), full);
        EXPECT_EQ(CPName("Smith", "").Format(style), lastOnly);
        EXPECT_EQ(CPName("", "John").Format(style), firstOnly);
        EXPECT_EQ(CPName().Format(style), "") << number;
    }

    // Style 9 lies past the table, so Format is expected to assert as well as to return "Unknown";
    // the object has to exist before that call.
    const CExpectAssertions expected;
    EXPECT_EQ(CPName("Smith", "John").Format(static_cast<NameStyle>(9)), "Unknown");
}

TEST(PersonName, ATypedNameIsSplitInEitherOrderWithoutStrayBlanks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "||"},
        {"Smith", "Smith||"},
        {"John ", "|John|"},
        {"John Smith", "Smith|John|"},
        {"Smith, John", "Smith|John|"},
        {"John Quincy Smith", "Smith|John|Quincy"},
        {"John  Quincy Adams  Smith", "Smith|John|Quincy Adams"},
        {"Smith, John Quincy", "Smith|John|Quincy"},
        {"Smith,John Quincy", "Smith|John|Quincy"},
        {"Smith, ", "Smith||"},
    };
    for (const auto& [typed, parts] : cases) {
        // The parts start as "Old", so whatever the typed text lacks must be emptied: "Smith" has
        // to give "Smith||".
        CPName name("Old", "Old", "Old");
        name.Parse(typed);
        EXPECT_EQ(name.GetLast() + '|' + name.GetFirst() + '|' + name.GetMiddle(), parts) << typed;
    }
}
