/*
 * Tests the spelling library through its exported functions. Before each test the fixture puts
 * fresh copies of the library and its dictionaries in the test directory and loads the library. A
 * test then damages or replaces files, restarts where needed and asks for words, with detailed
 * results in m_result and message boxes compared as texts.
 */
#include "platform/core/code_page.h"
#include "platform/dialogs/dialog.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "spell/vtspell.h"
#include "tests/support/dialog_check.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// Looks the function up in the library that is loaded now, so no pointer outlives a Restart.
#define EXPORTED(name) GetProcAddress<decltype(name)>(m_library, #name)

namespace {

constexpr size_t kCells = 784;
constexpr size_t kCellOfCa = 57;

/// Works on a copy of the library and its dictionaries, which a test may damage.
class Spelling : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"vtspell.so", "dict.d", "dict.i", "dict.s", "dict.app"})
            Restore(name);
        ASSERT_EQ(SetCurrentDirectory(TestPath()), FileError::None);
        Restart();
    }

    void TearDown() override { FreeLibrary(m_library); }

    static std::string Shipped(const char* name) { return FileContents(JoinPath(GetProgramDirectory(), name)); }
    static void Restore(const char* name) { WriteTestFile(name, Shipped(name)); }
    static std::string UserFile() { return JoinPath(GetDataDirectory(), "dict.u"); }

    void Restart()
    {
        // The old handle must go first. While it is held, a load could return the same library
        // with the dictionaries it has in memory.
        FreeLibrary(m_library);
        m_library = LoadLibrary(TestPath("vtspell.so"));
        ASSERT_NE(m_library, HMODULE::None);
    }

    /// A dictionary whose only words begin with "ca".
    void UseCell(const std::string& bytes, uint16_t split)
    {
        std::string index(kCells * 8, '\0');
        // Each value is stored low byte first. For 13 bytes and a split of 2, the 13 goes to
        // offset 4 * 784 + 2 * 57 = 3250 and the 2 to offset 6 * 784 + 114 = 4818. All other cells
        // keep size 0.
        for (const auto& [table, value] : {std::pair<size_t, size_t>{4, bytes.size()}, {6, split}}) {
            index[table * kCells + 2 * kCellOfCa] = static_cast<char>(value);
            index[table * kCells + 2 * kCellOfCa + 1] = static_cast<char>(value >> 8);
        }
        WriteTestFile("dict.i", index);
        WriteTestFile("dict.d", bytes);
        Restart();
    }

    int Check(const std::string& word, int mode = 0) { return EXPORTED(SPELLDICT)(word.c_str(), word.size(), mode); }

    Texts Suggest(const std::string& word)
    {
        Check(word, kCollectSuggestions);
        EXPORTED(STLOADRESULT)(&m_result);
        return {m_result.suggestions, m_result.suggestions + m_result.count};
    }

    int Ask(const char* word) { return EXPORTED(SPELLWORD)(word, kShowCorrectionDialog, kNoWindow, &m_result); }

    HMODULE m_library = HMODULE::None;
    SpellResult m_result{};
    CMessageBoxes m_boxes;
};

} // namespace

TEST_F(Spelling, AcceptsEveryWordOfTheList)
{
    int kept = 0;
    for (const std::string& word : Split(AnsiLower(Trim(FileContents(VANTRELL_WORD_LIST))), '\n')) {
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz'") == std::string::npos) {
            ASSERT_EQ(Check(word), 1) << word;
            ++kept;
        }
    }
    // Guards against a list that is empty or filtered away, for which the loop would check
    // nothing.
    EXPECT_GT(kept, 100'000);
}

TEST_F(Spelling, RefusesMisspellingsAndOffersTheLikeliestWordFirst)
{
    for (const char* word : {"recieve", "qx", "cattt", "c4t", "", "pneumonoultramicroscopicsi"})
        EXPECT_EQ(Check(word), 0) << word;
    EXPECT_EQ(Suggest("recieve").front(), "receive");
    const Texts offered = Suggest("seperate");
    EXPECT_EQ(offered.size(), 12u);
    EXPECT_EQ(std::ranges::count(offered, "separate"), 1);
}

TEST_F(Spelling, DecodesBranchesAndWordEnds)
{
    // cab | car, card, cards, cart | cat
    UseCell("\xFF\xE2"
            "\xFF\x12\xFE\x20\xFE\x4B\xFE\x30\xFE"
            "\xFF\xF4",
            2);
    for (const char* word : {"cab", "car", "card", "cards", "cart", "cat"})
        EXPECT_EQ(Check(word), 1) << word;
    // Both put an ending on the wrong stem: the s follows card, the t follows car.
    EXPECT_EQ(Check("cars"), 0);
    EXPECT_EQ(Check("cardt"), 0);
    EXPECT_EQ(Suggest("carts"), (Texts{"cards", "car", "card", "cab", "cart", "cat"}));
}

TEST_F(Spelling, RandomBytesInACellOrTheIndexDoNoHarm)
{
    std::mt19937 random(1);
    const auto noise = [&](size_t size, unsigned values) {
        std::string bytes(size, '\0');
        // With 27 the bytes run from 1 to 27. Only 256 also yields a zero byte, since 256 wraps to
        // 0 in a char.
        std::ranges::generate(bytes, [&] { return static_cast<char>(random() % values + 1); });
        return bytes;
    };
    for (const unsigned values : {27, 226, 255, 256}) {
        UseCell(noise(4000, values) + '\xFE', random());
        Check("cart");
        for (const std::string& word : Suggest("cartographers"))
            EXPECT_TRUE(word.starts_with("ca") && word.size() <= 25) << word;
    }
    WriteTestFile("dict.i", noise(kCells * 8, 256));
    Restart();
    EXPECT_EQ(Check("cart"), -1);
}

TEST_F(Spelling, AMissingOrCutFileGivesItsMessageAndIsTriedAgain)
{
    constexpr int kMissing = -1;
    const struct {
        const char* file;
        // kMissing removes the file, any other length cuts it there. The index has 8 * 784 = 6272
        // bytes in three parts that end at 3136, 4704 and 6272: 3135 and 6271 stop one byte short
        // of an end, 4000 stops within the second part.
        int length;
        const char* message;
    } cases[] = {
        {"dict.d", kMissing, "Can not locate the dictionary files."},
        {"dict.d", 1000, "Error reading the main dictionary"},
        {"dict.i", kMissing, "Can not open the dictionary index file."},
        {"dict.i", 3135, "Error reading the index pointers from the dictionary file"},
        {"dict.i", 4000, "Error reading the index sizes from the dictionary file"},
        {"dict.i", 6271, "Error reading the index break data from the dictionary file"},
        {"dict.app", kMissing, "Can not open the application dictionary file."},
        {"dict.s", kMissing, "Can not open the small word dictionary file."},
    };
    for (const auto& [file, length, message] : cases) {
        // Drops the dictionaries that the round before has loaded, or the damage would go unseen.
        Restart();
        if (length == kMissing)
            RemoveFile(TestPath(file));
        else
            WriteTestFile(file, Shipped(file).substr(0, length));
        EXPECT_EQ(Check("word"), -1) << message;
        EXPECT_EQ(m_boxes.Take(), Texts{message});
        Restore(file);
        // No Restart comes before this check: the same loaded library has to read the files again
        // after its failure.
        EXPECT_EQ(Check("word"), 1) << message;
    }
}

TEST_F(Spelling, AddedWordsSurviveARestartAlsoWhenTheirFileIsReadOnly)
{
    // In the second round the file is read-only, so zarvo has to be saved elsewhere, as the
    // message tells, and the file keeps vosk alone.
    for (const char* word : {"vosk", "zarvo"}) {
        ASSERT_EQ(Check(word), 0);
        EXPECT_GT(EXPORTED(ADDTOUSERDICT)(word), 0);
        EXPECT_EQ(EXPORTED(STRESETUSERDICT)(nullptr, nullptr), 1);
        SetFileReadOnly(UserFile(), true);
        Restart();
        EXPECT_EQ(Check(word), 1);
    }
    EXPECT_EQ(Check("vosk"), 1);
    EXPECT_EQ(FileContents(UserFile()), "Vosk,");
    EXPECT_EQ(m_boxes.Take(), Texts{"Creating user dictionary in windows dir"});
}

TEST_F(Spelling, TheUserDictionaryOutlastsItsLimitAFullDiskAndABadSuccessor)
{
    // The file has 29947 bytes. zarvo and its comma would make 29953 and are refused; vosk and its
    // comma make 29952 and fit.
    const std::string nearlyFull = std::string(29946, 'X') + ',';
    ASSERT_EQ(WriteWholeFile(UserFile(), nearlyFull), FileError::None);
    Check("vosk");
    EXPECT_EQ(EXPORTED(ADDTOUSERDICT)("zarvo"), 0);
    EXPECT_EQ(EXPORTED(ADDTOUSERDICT)("vosk"), 5);
    {
        const CFullDisk full(20000);
        EXPECT_EQ(EXPORTED(STRESETUSERDICT)(nullptr, nullptr), 0);
    }
    EXPECT_EQ(FileContents(UserFile()), nearlyFull);

    const std::string tooLarge = WriteTestFile("other.u", std::string(29953, 'X'));
    // One byte more than the fullest dictionary accepted above. The refused file must not displace
    // the words in use.
    EXPECT_EQ(EXPORTED(STRESETUSERDICT)(tooLarge.c_str(), nullptr), 0);
    EXPECT_EQ(m_boxes.Take(), (Texts{"Error writing the user dictionary file", "User dictionary too large."}));
    EXPECT_EQ(Check("vosk"), 1);
    // A freshly loaded library can know vosk only from a file, so the word must have been saved
    // after the failed attempt.
    Restart();
    EXPECT_EQ(Check("vosk"), 1);
}

TEST_F(Spelling, ParsesWordsWithTheirApostrophes)
{
    const std::string text = "'tis it's 2b caf\xE9s";
    char word[8];
    Texts found;
    // start and position carry the parser from word to word. An apostrophe counts only inside a
    // word; the digit and the byte E9 separate words, so s is found alone at 17.
    for (int start = 0, position = 0; EXPORTED(STPARSELINE)(text.c_str(), word, &start, &position, text.size());)
        found.push_back(Format("%s@%d", word, start));
    EXPECT_EQ(found, (Texts{"tis@1", "it's@5", "b@11", "caf@13", "s@17"}));
}

TEST_F(Spelling, ASuggestionTakesTheCaseAndEndingOfTheTypedWord)
{
    // The target is rewritten in place, so the cases are not const. An ending that is there
    // already is not doubled, and the 24-letter word goes without the 's that would make it 26
    // characters.
    struct {
        SpellSlot target;
        const char* source;
        const char* expected;
    } cases[] = {
        {"them", "TEH", "THEM"},    {"the", "Teh", "The"},
        {"dog", "Dgo's", "Dog's"},  {"dog's", "DGO'S", "DOG'S"},
        {"dogs", "dgos'", "dogs'"}, {"abcdefghijklmnopqrstuvwx", "x's", "abcdefghijklmnopqrstuvwx"},
    };
    for (auto& [target, source, expected] : cases) {
        EXPORTED(SPELLCONVERT)(target, source);
        EXPECT_STREQ(target, expected);
    }
}

TEST_F(Spelling, TheCorrectionDialogsAnswersAreRemembered)
{
    constexpr UINT kReplacementEdit = 107;
    const auto answer = [&](const char* word, std::function<void(UiWindow)> action) {
        CWhenShown shown(Format("Correction for -->  %s", word), std::move(action));
        EXPECT_EQ(Ask(word), 0);
        return Format("%02x %s", m_result.flags, m_result.replacement);
    };
    const auto press = [](const char* button) { return [=](UiWindow dialog) { dialog.Item(button).Click(); }; };

    EXPECT_EQ(answer("Recieve", press("OK")), "06 Receive");
    EXPECT_EQ(answer("vosk", press("Ignore")), "05 ");
    EXPECT_EQ(answer("zarvo", press("Add to User Dict")), "44 ");
    EXPECT_EQ(answer("yesno",
                     [&](UiWindow dialog) {
                         // Escape must leave the dialog open, as the steps below go on using it.
                         PressKey(VK_ESCAPE);
                         dialog->MoveWindow(CRect({30, 40}, dialog->GetWindowRect().Size()));
                         dialog.Item(kReplacementEdit).Enter("yes, no");
                         dialog.Item("OK").Click();
                     }),
              "84 yes, no");

    // No answer is prepared for these three, so they come from memory. The remembered replacement
    // takes the case of the typed word.
    EXPECT_EQ(Ask("Vosk's"), 1);
    EXPECT_EQ(Ask("Zarvo"), 1);
    EXPECT_EQ(Ask("YESNO"), 0);
    EXPECT_STREQ(m_result.replacement, "YES, NO");

    // Clearing the history brings the dialog back for vosk, yet its position from the yesno round
    // is kept.
    EXPORTED(STCLEARHIST)();
    EXPECT_EQ(answer("vosk",
                     [](UiWindow dialog) {
                         EXPECT_EQ(dialog->GetWindowRect().TopLeft(), (CPoint{30, 40}));
                         dialog.Item("Exit").Click();
                     }),
              "24 ");
}

TEST_F(Spelling, AProgramCanRunTheCorrectionDialogWithItsExportedProcedure)
{
    Check("recieve", kCollectSuggestions);
    const CWhenShown shown("Correction for -->  recieve", [](UiWindow dialog) {
        EXPECT_EQ(dialog.Item(107).Text(), "receive");
        PressKey(VK_ESCAPE);
        dialog.Item("OK").Click();
    });
    EXPECT_EQ(DialogBoxParam(kStCorrectionDialog, nullptr, EXPORTED(STCORRECTION), ToParam("recieve")), IDOK);
    EXPORTED(STLOADRESULT)(&m_result);
    EXPECT_EQ(Format("%02x %s", m_result.flags, m_result.replacement), "02 receive");
}

TEST_F(Spelling, TheCorrectionDialogIsLaidOutCleanly)
{
    CheckEveryDialogTemplate();
}
