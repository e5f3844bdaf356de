#pragma once

#include "toolkit/poly/poly.h"

#include <optional>

class CComposeDlg;
class CEdit;

inline constexpr UINT IDD_SPELLING_PAGE = 1010;
inline constexpr UINT IDC_MISSPELLED = 2015;
inline constexpr UINT IDC_SUGGESTIONS = 2016;

/// The compose dialog's page that lists the misspelled words of subject and message, and follows the typing while it
/// is shown.
class CSpellingPage : public CPolyChild {
public:
    explicit CSpellingPage(CComposeDlg& dialog);
    ~CSpellingPage() override;

    void OnTextChanged();

    void OnActivatePage() override;
    void OnDeactivatePage() override;

private:
    struct Misspelling {
        std::string word;
        /// In the checked text, which is the subject, if there is one, and a blank, and then the message.
        int position = 0;
    };

    /// Where a word is now.
    struct Place {
        CEdit* edit;
        int start;
        int end;
    };

    std::string ReadText() const;
    std::optional<Place> Locate(const Misspelling& misspelling) const;

    void CheckAll();
    void CheckRange(int from, int to);
    void ShowMisspellings();
    bool IsUserTyping() const;

    const Misspelling* GetSelectedWord() const;
    void OnWordSelected();
    void Highlight(const Misspelling& misspelling);
    bool HasChosenSuggestion() const;
    void UpdateButtons();

    void Correct(bool everywhere);
    void OnAdd();

    CListBox3D& GetWordList() const;
    CListBox3D& GetSuggestionList() const;

    CComposeDlg& m_dialog;
    std::string m_checkedText;
    /// By position, and one for each row.
    std::vector<Misspelling> m_misspellings;
    bool m_hasSuggestions = false;
    bool m_active = false;
    bool m_writing = false;
};
