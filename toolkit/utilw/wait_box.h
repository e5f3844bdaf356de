#pragma once

#include "toolkit/utilw/feedback_dlg.h"

#include <optional>

/// "Please wait..." with two lines of text.
class CWaitBox : public CFeedbackDlg {
public:
    static constexpr UINT kFirstLineId = 8002;
    static constexpr UINT kSecondLineId = 8003;

    CWaitBox(std::string_view firstLine, std::string_view secondLine, bool cancelAllowed, FeedbackOptions options);

    /// Replaces the lines that are given, and pumps messages.
    void SetTexts(std::optional<std::string_view> firstLine, std::optional<std::string_view> secondLine);

protected:
    bool OnInitDialog() override;

private:
    std::string m_firstLine;
    std::string m_secondLine;
    bool m_cancelAllowed;
};
