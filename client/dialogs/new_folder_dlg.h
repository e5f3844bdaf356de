#pragma once

#include "client/dialogs/posting_opener.h"
#include "client/vosk/model/held_item.h"
#include "client/vosk/model/vosk_dialog.h"
#include "common/job_slot.h"

/// Creates a folder, and has the list from which the command came show it.
class CNewFolderDlg : public CVoskDialog {
public:
    /// `parent` is a post box or a folder.
    CNewFolderDlg(CPostingView& opener, CVosk& vosk, CItem& parent);

    void OnOK() override;

private:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    void ShowNewFolder(CVosk& vosk, const StatusSlot& status);

    const CPostingOpener m_opener;
    CHeldItem m_parentItem;
    std::string m_name;
    std::string m_description;
};
