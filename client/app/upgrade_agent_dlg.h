#pragma once

#include "client/app/upgrade_files.h"
#include "client/vosk/model/drafts.h"
#include "client/vosk/model/vosk_dialog.h"
#include "client/vosk/protocol/protocol_services.h"

class CFetchFileJob;

/// Copies the files of a newer version from the server and, once all of them are whole, moves them into place. Lives on
/// the stack of the offer's handler.
class CUpgradeAgentDlg : public CVoskDialog {
public:
    CUpgradeAgentDlg(CWnd* parent, int16_t offerId, std::string directory, CVosk& vosk);

    /// The offer is positioned at its list of files. Keeps the server and the user informed. True when the files are in
    /// place, and the program has to end for them to take effect.
    bool Run(CFlat& offer);

    void OnCancel() override;
    void OnVoskClosing(CloseReason reason) override;

protected:
    bool OnInitDialog() override;

private:
    bool Prepare(CFlat& offer);
    void FetchNextFile();
    bool CreateTemporaryFile(UpgradeFile& file);
    void OnFileFetched(bool succeeded);
    bool Install();
    void OfferToStart(const UpgradeFile& file);

    void SendStatus(UpgradeStatus status);
    /// Gives up, and leaves it to the caller to say why.
    void Abandon();
    void Fail(const std::string& message);
    void DiscardFetchedFiles();

    int16_t m_offerId;
    UpgradeDirectories m_directories;
    std::vector<UpgradeFile> m_files;
    size_t m_nextFile = 0;
    WeakRef<CFetchFileJob> m_fetch;
};

/// Takes the servers' offers of newer versions for as long as it lives. Owned by the application.
class CUpgradeAgent : public CUpgradeService {
public:
    CUpgradeAgent();
    virtual ~CUpgradeAgent();

    UpgradeStatus AskUser(CVosk& vosk, const std::string& directory, uint16_t version) override;
    void Upgrade(CVosk& vosk, const std::string& directory, int16_t offerId, CFlat& offer) override;

private:
    /// Asks about the drafts that are not among those the user agreed to lose. True when none is left to ask about.
    bool ConfirmDiscardingOtherDrafts(CWnd* owner);

    /// Those that the user agreed to lose with Upgrade Now. Others may be begun while the files are copied.
    std::set<DraftId> m_agreedDrafts;
};
