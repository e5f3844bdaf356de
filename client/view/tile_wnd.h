#pragma once

#include "client/view/item_drop_target.h"
#include "client/view/level_strip.h"
#include "client/view/participant_wnd.h"
#include "client/vosk/model/vosk_views.h"

class CMessageList;

/// The inside of a viewer: the level strip, the subsections of the current section as tiles, and below them the outline
/// of its discussions. Owned by the viewer, which keeps the Vosk open for it.
///
/// Every change of level may wait for the server.
class CTileWnd : public CParticipantWnd, public CItemDropTarget, public CVoskTileWindow {
public:
    /// Becomes the Vosk's tile window.
    explicit CTileWnd(CVosk& vosk);
    ~CTileWnd() override;

    /// Null when the Vosk has no viewer.
    static CTileWnd* Of(const CVosk& vosk);

    CVosk* GetVosk() const { return m_vosk.Get(); }
    CMessageList& GetOutline() const { return *m_outline; }
    CSection* GetCurrentSection() const;
    const CLevelStrip& GetStrip() const { return m_strip; }
    const SectionTiles& GetTiles() const { return m_tiles; }

    /// Shows the section's level with the path to it. Null does nothing.
    void SelectSection(const CNodeRef& section);
    void GoToFirstSubsection();
    void GoToParentSection();
    void GoToNextSection();
    void GoToPreviousSection();
    void GoToPersonalLevel();
    void GoToRootLevel();
    /// From the Personal level to where the user was before.
    void GoBack();

    /// To be called after a section was added, moved or changed.
    void Relayout();

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    void BringUp() override;
    void PostClose() override;
    bool IsDiscussionPane(const CWnd& window) const override;
    CItemView* GetLinkedView() override;
    void RefreshSections() override;

private:
};
