/*
 * Tests the spelling page of the compose dialog, from the list of misspelled words to the
 * corrected text and the user's dictionary. Check opens a new subject, fills it in and selects the
 * page, which runs a full check; the tests then choose words and suggestions or type into the
 * message while the page is showing. The window is kept in the fixture, so the accessors for lists
 * and message are valid only after Check.
 */
#include "client/dialogs/compose_dlg.h"
#include "platform/controls/edit.h"
#include "platform/system/paths.h"
#include "spell/vtspell.h"
#include "tests/client/dialogs/compose_fixture.h"

namespace {

constexpr int kSpellingTab = 1;

class SpellingPage : public CComposeFixture {
protected:
    void SetUp() override
    {
        CComposeFixture::SetUp();
        // The library keeps its dictionaries for the life of the process, as the program does, but every test has a
        // home of its own for the user's words.
        ASSERT_EQ(STRESETUSERDICT(UserDictionaryPath().c_str(), nullptr), 1);
    }

    static std::string UserDictionaryPath() { return GetDataDirectory() + "/dict.u"; }

    void Check(std::string_view subject, std::string_view message)
    {
        dialog = OpenNewSubject();
        Write(dialog, subject, message);
        SelectTab(dialog, kSpellingTab);
    }

    UiWindow Words() const { return dialog.Item(IDC_MISSPELLED); }
    UiWindow Suggestions() const { return dialog.Item(IDC_SUGGESTIONS); }
    CEdit& Message() const { return GetControl<CEdit>(*dialog.operator->(), IDC_COMPOSE_MESSAGE); }

    void TypeAt(int start, int end, std::string_view text) const
    {
        Message().SetFocus();
        Message().SetSel(start, end);
        TypeText(text);
    }

    UiWindow dialog;
};

TEST_F(SpellingPage, CorrectsOneOccurrenceOrAllInSubjectAndMessage)
{
    Check("Tomorow we recieve", "Recieve it,\nrecieve it, recieve it.");
    // Subject words come before those of the message. Repeats are listed one by one, with their
    // case kept.
    EXPECT_EQ(Words().Items(), (Texts{"Tomorow", "recieve", "Recieve", "recieve", "recieve"}));

    Words().Select(0);
    EXPECT_FALSE(dialog.Item("Correct").IsEnabled());
    Suggestions().Select("Tomorrow");
    dialog.Item("Correct").Click();
    Words().Select(2);
    // The first word has left the list, so entry 2 is the second line's "recieve". The first line
    // has 11 characters and its break counts as two, so the word covers 13 to 20.
    EXPECT_EQ(Message().GetSel(), (CEdit::Selection{13, 20}));
    Suggestions().DoubleClickItem(0);
    EXPECT_EQ(GetMessage(dialog), "Recieve it,\r\nreceive it, recieve it.");

    Suggestions().Select("receive");
    // Reaches the subject as well as the message, but matches case, so "Recieve" stays.
    dialog.Item("Correct All").Click();
    EXPECT_EQ(dialog->GetDlgItemText(IDC_COMPOSE_SUBJECT), "Tomorrow we receive");
    EXPECT_EQ(GetMessage(dialog), "Recieve it,\r\nreceive it, receive it.");
    EXPECT_EQ(Words().Items(), Texts{"Recieve"});
}

TEST_F(SpellingPage, CorrectingKeepsWhatWasTypedSinceTheCheck)
{
    Check("Boxes", "Keep them seperate.");
    SelectTab(dialog, 0);
    TypeAt(0, 0, "Please: ");
    SelectTab(dialog, kSpellingTab);
    // Position 27 is the end: 8 characters of "Please: " and 19 of the sentence. The correction
    // must find its word despite the text around it having grown.
    TypeAt(27, 27, " Thank");
    Words().Select("seperate");
    Suggestions().Select("separate");
    dialog.Item("Correct").Click();
    EXPECT_EQ(GetMessage(dialog), "Please: Keep them separate. Thank");
}

TEST_F(SpellingPage, AWordThatHasChangedSinceTheCheckIsLeftAlone)
{
    Check("Boxes", "Keep them seperate");
    // The word now ends in "ly", but the list still shows the old form, as the last word is not
    // followed while it is typed. Correcting then changes no text and only brings the list up to
    // date.
    TypeAt(18, 18, "ly");
    Words().Select("seperate");
    Suggestions().Select("separate");
    dialog.Item("Correct").Click();
    EXPECT_EQ(GetMessage(dialog), "Keep them seperately");
    EXPECT_EQ(Words().Items(), Texts{"seperately"});
}

TEST_F(SpellingPage, FollowsTheTypingExceptInTheLastWord)
{
    Check("Test", "");
    const struct {
        int start, end;
        const char* typed;
        Texts words;
    } steps[] = {
        {0, 0, "teh cat recieve", {"teh"}},
        {15, 15, " it", {"teh", "recieve"}},
        {4, 4, "blakc ", {"teh", "blakc", "recieve"}},
        {0, 4, "\b", {"blakc", "recieve"}},
        {3, 5, "ck", {"recieve"}},
        {0, -1, "\b", {}},
    };
    for (const auto& [start, end, typed, words] : steps) {
        TypeAt(start, end, typed);
        EXPECT_EQ(Words().Items(), words) << GetMessage(dialog);
    }
}

TEST_F(SpellingPage, AnAddedWordLeavesTheListOnceAndIsKnownAfterwards)
{
    Check("Test", "Zzxqjv and zzxqjv.");
    Words().Select(0);
    EXPECT_EQ(Suggestions().Items(), Texts{"< none >"});
    // The placeholder is a row like the others, but choosing it must not put it into the text.
    Suggestions().DoubleClickItem(0);
    EXPECT_FALSE(dialog.Item("Correct").IsEnabled());
    EXPECT_EQ(GetMessage(dialog), "Zzxqjv and zzxqjv.");

    dialog.Item("Add").Click();
    // Adding removes the selected entry alone. The lower-case form goes with the next full check,
    // when the page is selected again.
    EXPECT_EQ(Words().Items(), Texts{"zzxqjv"});
    EXPECT_FALSE(dialog.Item("Add").IsEnabled());
    SelectTab(dialog, 0);
    EXPECT_NE(FileContents(UserDictionaryPath()).find("Zzxqjv,"), std::string::npos);
    SelectTab(dialog, kSpellingTab);
    EXPECT_EQ(Words().Items(), Texts{});
}

} // namespace
