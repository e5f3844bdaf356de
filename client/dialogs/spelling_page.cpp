/*
 * Checks the subject and message of a posting as the user writes, lists the misspelled words and
 * puts corrections into the edits. Both edits are treated as one text, joined by ReadText, and a
 * Misspelling holds its position in that text; Locate turns it back into an edit and a range.
 * OnTextChanged narrows a change down to a range, and CheckRange looks up its words and replaces
 * the entries from there on. Selecting a word fetches its suggestions, which Correct writes back.
 * m_checkedText, m_misspellings and the rows of the word list have to change together.
 */
#include "client/dialogs/spelling_page.h"

#include "client/base/busy_cursor.h"
#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/compose_layout.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/message_box.h"
#include "spell/vtspell.h"

#include <algorithm>

namespace {

constexpr UINT IDC_CORRECT = 2036;
constexpr UINT IDC_CORRECT_ALL = 2037;
constexpr UINT IDC_ADD_WORD = 2038;

// clang-format off
const CDialogTemplate kSpellingPage{IDD_SPELLING_PAGE, kComposePageAt, kComposePageSize, {
    LText("M&isspelled:", 7, 5, 132),     ListBox(IDC_MISSPELLED, 7, 15, 132, 62),
    LText("S&uggestions:", 146, 5, 132),  ListBox(IDC_SUGGESTIONS, 146, 15, 132, 62),
    PushButton(IDC_CORRECT, "Cor&rect", 285, 15).Disabled(),
    PushButton(IDC_CORRECT_ALL, "Correct A&ll", 285, 32).Disabled(),
    PushButton(IDC_ADD_WORD, "&Add", 285, 49).Disabled(),
}};
// clang-format on

constexpr char kNoSuggestions[] = "< none >";

SpellVerdict LookUp(std::string_view word, int mode = 0)
{
    // Words are looked up in lower case, so capitals make no difference to the verdict.
    return SPELLDICT(AnsiLower(word).c_str(), static_cast<int>(word.size()), mode);
}

std::vector<std::string> Suggest(const std::string& word)
{
    std::vector<std::string> suggestions;
    // The lookup has to come directly before STLOADRESULT, which is not told the word and fetches
    // what that lookup collected. Any other verdict leaves no suggestions to fetch.
    if (LookUp(word, kCollectSuggestions) != kWordNotFound)
        return suggestions;

    SpellResult result{};
    STLOADRESULT(&result);
    for (SpellSlot& suggestion : std::span(result.suggestions, result.count)) {
        // Gets the word as the user wrote it, not in the lower case used for the lookup, and
        // changes the suggestion in place.
        SPELLCONVERT(suggestion, word.c_str());
        suggestions.emplace_back(suggestion);
    }
    return suggestions;
}

void SaveUserDictionary()
{
    STRESETUSERDICT(nullptr, nullptr);
}

bool IsPlainLetter(char c)
{
    // Letters of the ASCII alphabet only; an accented letter counts as the end of a word here.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int GetLength(std::string_view text)
{
    return static_cast<int>(text.size());
}

} // namespace

CSpellingPage::CSpellingPage(CComposeDlg& dialog) : m_dialog(dialog)
{
    AddNotification(IDC_MISSPELLED, LBN_SELCHANGE, &CSpellingPage::OnWordSelected);
    AddNotification(IDC_SUGGESTIONS, LBN_SELCHANGE, &CSpellingPage::UpdateButtons);
    // Double-clicking the "< none >" row does nothing, because Correct asks HasChosenSuggestion
    // again.
    AddNotification(IDC_SUGGESTIONS, LBN_DBLCLK, [this] { Correct(false); });
    AddCommand(IDC_CORRECT, [this] { Correct(false); });
    AddCommand(IDC_CORRECT_ALL, [this] { Correct(true); });
    AddCommand(IDC_ADD_WORD, &CSpellingPage::OnAdd);
}

CSpellingPage::~CSpellingPage()
{
    // An inactive page has been through OnDeactivatePage, which saved already, or was never in
    // use, or had its checking turned off.
    if (m_active)
        SaveUserDictionary();
}

CListBox3D& CSpellingPage::GetWordList() const
{
    return GetControl<CListBox3D>(IDC_MISSPELLED);
}

CListBox3D& CSpellingPage::GetSuggestionList() const
{
    return GetControl<CListBox3D>(IDC_SUGGESTIONS);
}

void CSpellingPage::OnActivatePage()
{
    m_active = true;
    // Changes made while the page was inactive were ignored by OnTextChanged, so the whole text is
    // due.
    CheckAll();
}

void CSpellingPage::OnDeactivatePage()
{
    m_active = false;
    SaveUserDictionary();
}

std::string CSpellingPage::ReadText() const
{
    const CEdit* const subject = m_dialog.GetSubjectEdit();
    // The blank keeps the last word of the subject apart from the first of the message. Locate
    // counts on its being exactly one character.
    return (subject ? subject->GetWindowText() + ' ' : "") + m_dialog.GetMessageEdit().GetWindowText();
}

/// Nothing when the text has changed there since it was checked.
std::optional<CSpellingPage::Place> CSpellingPage::Locate(const Misspelling& misspelling) const
{
    CEdit* edit = &m_dialog.GetMessageEdit();
    int start = misspelling.position;
    if (CEdit* const subject = m_dialog.GetSubjectEdit()) {
        // With the subject "Hi" the message starts at 3, so position 5 is offset 2 in the message,
        // and position 0 lies in the subject.
        const int messageStart = GetLength(subject->GetWindowText()) + 1;
        if (start < messageStart)
            edit = subject;
        else
            start -= messageStart;
    }

    const std::string text = edit->GetWindowText();
    const int end = start + GetLength(misspelling.word);
    // The length is tested first, as compare throws for a start beyond the text. When end equals
    // the length, text[end] is the terminating null, which is no letter. The last test rejects a
    // word that has since grown, such as "wor" in "word".
    if (end > GetLength(text) || text.compare(start, end - start, misspelling.word) != 0 || IsPlainLetter(text[end]))
        return std::nullopt;
    return Place{edit, start, end};
}

void CSpellingPage::OnTextChanged()
{
    // While Correct is writing, a check would rebuild m_misspellings under its loop. It checks
    // everything itself when done.
    if (!m_active || m_writing)
        return;

    const std::string text = ReadText();
    const std::string& old = m_checkedText;
    const auto prefix = static_cast<int>(std::ranges::mismatch(text, old).in1 - text.begin());
    // Stopping short of the prefix keeps the two from overlapping when letters repeat: "aa" that
    // becomes "aaa" has a prefix of 2 and a suffix of 0.
    const auto suffix = static_cast<int>(
        std::mismatch(text.rbegin(), text.rend() - prefix, old.rbegin(), old.rend() - prefix).first - text.rbegin());
    // Nothing in common is left to build on. This also catches an empty text, for which
    // text.back() below would be invalid.
    if (prefix == 0 && suffix == 0)
        return CheckAll();
    // The user is in the middle of the last word.
    if (suffix == 0 && IsPlainLetter(text.back()) && std::all_of(text.begin() + prefix, text.end(), IsPlainLetter))
        return;

    // With "teh cat wrld" changed to "teh big cat wrld", prefix is 4 and suffix 8. The blank
    // before the change is at 3, so "teh" is not checked again.
    const size_t blankBefore = prefix > 0 ? text.rfind(' ', prefix - 1) : text.npos;
    // The misspellings behind the change have moved, and are found again.
    int end = GetLength(text) - suffix;
    // In the same example the change ends at 8, but "wrld" has moved from 8 to 12. Reaching to 12
    // has it found again, since CheckRange drops all entries from its start on. The last entry is
    // the furthest, as the list is kept in order of position.
    if (!m_misspellings.empty())
        end = std::max(end, m_misspellings.back().position + std::max(GetLength(text) - GetLength(old), 0));
    const size_t blankAfter = std::min(text.find(' ', end + 1), text.size());

    // Changes old as well, which refers to this member, so the lengths had to be compared before.
    // The early return for an unfinished word skips this on purpose: the next change is then
    // measured from before that word.
    m_checkedText = text;
    CheckRange(blankBefore == text.npos ? 0 : static_cast<int>(blankBefore), static_cast<int>(blankAfter));
}

void CSpellingPage::CheckAll()
{
    m_checkedText = ReadText();
    CheckRange(0, GetLength(m_checkedText));
}

void CSpellingPage::CheckRange(int from, int to)
{
    const CBusyCursor busy;
    // The library can show a box during a lookup, and the page may be deleted meanwhile. The loop
    // therefore works on local copies and tests this reference before it touches a member.
    const WeakRef<CSpellingPage> self = this;
    const std::string text = m_checkedText;
    std::string buffer(text.size() + 1, '\0');
    std::vector<Misspelling> found;
    for (int cursor = from, start = 0; cursor < to;) {
        const int length = STPARSELINE(text.c_str(), buffer.data(), &start, &cursor, GetLength(text));
        // No further word; without this the loop might not end, as the cursor need not have
        // reached the end of the range.
        if (length == 0)
            break;
        const std::string word = buffer.substr(0, length);
        const SpellVerdict verdict = LookUp(word);
        if (verdict == kWordNotFound)
            found.push_back({word, start});
        if (verdict != kDictionariesUnusable)
            continue;

        // The library has shown a box of its own.
        if (self) {
            // Keeps OnTextChanged from checking again until the page is next activated.
            m_active = false;
            MessageBox(&m_dialog, "Spelling has been turned off.", "Warning");
        }
        return;
    }

    // Entries before the range stay, and those found are appended behind them, which keeps the
    // list in order of position.
    std::erase_if(m_misspellings, [&](const Misspelling& known) { return known.position >= from; });
    m_misspellings.insert(m_misspellings.end(), found.begin(), found.end());
    ShowMisspellings();
    // Selecting a word would highlight it in the edit, so nothing is selected while the user is
    // writing there.
    if (!m_misspellings.empty() && !IsUserTyping()) {
        GetWordList().SetCurSel(0);
        OnWordSelected();
    }
}

void CSpellingPage::ShowMisspellings()
{
    GetSuggestionList().ResetContent();
    CListBox3D& words = GetWordList();
    words.ResetContent();
    for (const Misspelling& misspelling : m_misspellings)
        words.AddString(misspelling.word);
    UpdateButtons();
}

bool CSpellingPage::IsUserTyping() const
{
    const CEdit* const subject = m_dialog.GetSubjectEdit();
    return m_dialog.GetMessageEdit().HasFocus() || (subject && subject->HasFocus());
}

const CSpellingPage::Misspelling* CSpellingPage::GetSelectedWord() const
{
    const int row = GetWordList().GetCurSel();
    // Row n stands for m_misspellings[n]. The pointer is valid until that vector next changes.
    return row == LB_ERR ? nullptr : &m_misspellings[row];
}

void CSpellingPage::OnWordSelected()
{
    const Misspelling* const selected = GetSelectedWord();
    if (!selected)
        return;

    const std::vector<std::string> suggestions = Suggest(selected->word);
    // Tells real suggestions from the "< none >" row, which can be selected like any other.
    m_hasSuggestions = !suggestions.empty();
    CListBox3D& list = GetSuggestionList();
    list.ResetContent();
    for (const std::string& suggestion : suggestions)
        list.AddString(suggestion);
    if (!m_hasSuggestions)
        list.AddString(kNoSuggestions);
    UpdateButtons();
    Highlight(*selected);
}

void CSpellingPage::Highlight(const Misspelling& misspelling)
{
    const std::optional<Place> place = Locate(misspelling);
    if (!place || IsUserTyping())
        return;
    // A start of -1 removes the selection, so that a word highlighted earlier in the other edit
    // does not stay marked.
    for (CEdit* const other : {m_dialog.GetSubjectEdit(), &m_dialog.GetMessageEdit()}) {
        if (other)
            other->SetSel(-1, 0);
    }
    place->edit->SetSel(place->start, place->end);
}

bool CSpellingPage::HasChosenSuggestion() const
{
    return m_hasSuggestions && GetSuggestionList().GetCurSel() != LB_ERR;
}

void CSpellingPage::UpdateButtons()
{
    const auto enable = [this](UINT id, bool on) {
        // The focus moves before the button is disabled, as a disabled window that keeps it would
        // leave the keyboard without a target.
        if (!on && GetControl(id).HasFocus())
            GetWordList().SetFocus();
        GetControl(id).EnableWindow(on);
    };
    enable(IDC_CORRECT, HasChosenSuggestion());
    enable(IDC_CORRECT_ALL, HasChosenSuggestion());
    // Add and the two Correct buttons exclude each other: choosing a suggestion turns Add off.
    enable(IDC_ADD_WORD, GetSelectedWord() && !HasChosenSuggestion());
}

void CSpellingPage::Correct(bool everywhere)
{
    const Misspelling* const selected = GetSelectedWord();
    if (!selected || !HasChosenSuggestion())
        return;
    const std::string correction = GetSuggestionList().GetText(GetSuggestionList().GetCurSel());

    // Also keeps selected valid, which points into m_misspellings, until the loop is done.
    m_writing = true;
    // From the end, so that the earlier positions hold.
    for (auto each = m_misspellings.rbegin(); each != m_misspellings.rend(); ++each) {
        // Correct All compares the exact spelling, so "Teh" stays when "teh" is corrected. In "wrd
        // wrd" the entry at 4 is replaced by "word" first, and the one at 0 is still in place; the
        // other way round, the second would have moved to 5 and Locate would miss it.
        const bool isMeant = everywhere ? each->word == selected->word : &*each == selected;
        if (const std::optional<Place> place = isMeant ? Locate(*each) : std::nullopt) {
            place->edit->SetSel(place->start, place->end);
            place->edit->ReplaceSel(correction);
        }
    }
    m_writing = false;
    CheckAll();
}

void CSpellingPage::OnAdd()
{
    const Misspelling* const selected = GetSelectedWord();
    if (!selected)
        return;
    // Nothing is added for a word that is in the dictionary by now, nor when that is full.
    if (ADDTOUSERDICT(AnsiLower(selected->word).c_str()) == 0 && LookUp(selected->word) != kWordFound)
        return MessageBeep();

    // The row must be read before ShowMisspellings clears the list and with it the selection.
    m_misspellings.erase(m_misspellings.begin() + GetWordList().GetCurSel());
    ShowMisspellings();
}
