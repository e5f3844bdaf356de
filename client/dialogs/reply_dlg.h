#pragma once

#include "client/dialogs/compose_dlg.h"

class COutlineItem;

/// Writes a reply to an item of a discussion.
class CReplyDlg : public CComposeDlg {
public:
    /// Waits for the item's full record. False when that does not come.
    static bool Open(CPostingView& opener, CVosk& vosk, CItem& item, std::string initialText = {});

    CReplyDlg(CPostingView& opener, CVosk& vosk, CItem& item, std::string initialText);

    CSection* GetSection() const override;
    CItem* GetRepliedItem() const override { return m_item.Get(); }

private:
    bool OnInitDialog() override;

    std::unique_ptr<CMessage> MakePosting() override;
    CNodeRef PrepareParent() override { return m_item.GetRef(); }
    bool IsParentRemoved() const override { return m_item.WasRemovedByServer(); }
    TrackLevel GetLevelToSend() const override;
    void OnPostSent(CVosk& vosk) override;
    void OnPostFailed(CVosk& vosk) override;
    void ReleaseItems() override { m_item.Release(); }

    COutlineItem* GetDiscussionTop() const;

    CHeldItem m_item;
    bool m_alreadyMarked = false;
    /// The level that the discussion had before the reply on its way gave it another.
    std::optional<TrackLevel> m_replacedLevel;
};
