#pragma once

#include "platform/core/geometry.h"
#include "platform/window/message.h"
#include "spell/vtspell.h"

#include <optional>
#include <string>
#include <vector>

class CWnd;

/// The library's own dialog that asks what is to become of one misspelt word. Its procedure is exported, and whoever
/// runs it reads the answer from the library's result, so the dialog works on state that the caller keeps.
class CCorrectionDialog {
public:
    /// Offers `suggestions`, and leaves the user's choice in `flags` and a replacement in `replacement`. All three
    /// belong to the caller and outlive this.
    CCorrectionDialog(const std::vector<std::string>& suggestions, uint16_t& flags, std::string& replacement);

    /// Runs the dialog modally for the word as given, with STCORRECTION as its procedure.
    void Run(std::string_view word, HWND parent);
    /// The dialog procedure: non-zero for a message that it has handled.
    LRESULT HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Open(CWnd& dialog, std::string_view word);
    bool OnCommand(CWnd& dialog, UINT id, int code);
    void OnOK(CWnd& dialog);
    void Choose(CWnd& dialog, SpellFlag choice);
    static void ShowSelectedSuggestion(CWnd& dialog);

    const std::vector<std::string>& m_suggestions;
    uint16_t& m_flags;
    std::string& m_replacement;
    /// Where the user last moved the dialog, for its next opening.
    std::optional<CPoint> m_position;
};
