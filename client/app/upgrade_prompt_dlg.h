#pragma once

#include "client/vosk/model/vosk_dialog.h"

/// Asks whether a newer version is to be installed. Ends with kUpgradeNow, or else with IDCANCEL.
class CUpgradePromptDlg : public CVoskDialog {
public:
    static constexpr int kUpgradeNow = 2142;

    CUpgradePromptDlg(CWnd* parent, std::string directory, CVosk& vosk, uint16_t version);

protected:
    bool OnInitDialog() override;

private:
    void OnSkipUpgrade();

    std::string m_directory;
    uint16_t m_version;
};
