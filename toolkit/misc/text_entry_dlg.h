#pragma once

#include "platform/dialogs/dialog.h"

/// Asks for one line of text. Modal; owned by its caller.
class CTextEntryDlg : public CDialog {
public:
    static constexpr UINT kPromptId = 1001;
    static constexpr UINT kTextId = 2041;

    explicit CTextEntryDlg(CWnd* parent);

    void SetCaption(std::string_view caption) { m_caption = caption; }
    void SetPrompt(std::string_view prompt) { m_prompt = prompt; }
    void SetText(std::string_view text) { m_text = text; }
    /// Changed only by OK.
    const std::string& GetText() const { return m_text; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    std::string m_text;
    std::string m_prompt = "&Enter text";
    std::string m_caption = "Text Entry";
};
