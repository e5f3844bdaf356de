#pragma once

#include "platform/dialogs/dialog.h"
#include "spell/vtspell.h"

#include <optional>

/// Asks what is to become of one misspelt word. Modal; owned by its caller.
class CCorrectionDlg : public CDialog {
public:
    /// `position` is where the dialog opens, and follows it as it moves.
    CCorrectionDlg(CWnd* parent, std::string_view word, std::vector<std::string> suggestions,
                   std::optional<CPoint>& position);

    /// Empty unless the word was replaced.
    const std::string& GetReplacement() const { return m_replacement; }
    /// Exit when the dialog was taken away without an answer.
    SpellFlag Ask();

    void OnOK() override;
    void OnCancel() override {}

protected:
    bool OnInitDialog() override;
    void OnMove(int x, int y) override;

private:
    void Choose(SpellFlag choice);
    void ShowSelectedSuggestion();

    std::string m_word;
    std::vector<std::string> m_suggestions;
    std::optional<CPoint>& m_position;
    std::string m_replacement;
    SpellFlag m_choice = kSpellExited;
};
