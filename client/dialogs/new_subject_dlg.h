#pragma once

#include "client/dialogs/compose_dlg.h"

/// Writes the posting that opens a discussion, or a bulletin. In the user's own post box the discussion is private.
class CNewSubjectDlg : public CComposeDlg {
public:
    /// `container` is the folder or document of the post box under which to post, if any. Without one and without a
    /// text it waits for the section's template, if that has one.
    static bool Open(CPostingView& opener, CVosk& vosk, CItem& postBox, CItem* container, std::string initialText = {});

    CNewSubjectDlg(CPostingView& opener, CVosk& vosk, CItem& postBox, CItem* container, std::string initialText,
                   InitialText kind = InitialText::Handed);

    CSection* GetSection() const override;
    CEdit* GetSubjectEdit() const override;
    bool MayPostBulletin() const override { return !HasContainer() && !m_private; }
    std::optional<TrackLevel> TakeTrackLevel() override;
    void RestoreTrackLevel(TrackLevel level) override;

private:
    bool OnInitDialog() override;
    std::span<const ComposePage> GetPageOrder() const override;
    bool IsPrivate() const override { return m_private; }

    std::unique_ptr<CMessage> MakePosting() override;
    CNodeRef PrepareParent() override;
    bool IsParentRemoved() const override { return m_container.WasRemovedByServer(); }
    void OnPostSent(CVosk& vosk) override;
    void OnPostFailed(CVosk& vosk) override;
    void ReleaseItems() override;

    void CountDiscussion(int change);
    /// Also after the server has removed it.
    bool HasContainer() const { return m_container || m_container.WasRemovedByServer(); }

    /// Goes when its section is deleted.
    WeakRef<CItem> m_postBox;
    CHeldItem m_container;
    const bool m_private;
};
