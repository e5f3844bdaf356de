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
class CTileWnd : public CParticipantWnd, public CItemDropTarget, public CSectionNavigator, public CVoskTileWindow {
public:
    /// Becomes the Vosk's tile window.
    explicit CTileWnd(CVosk& vosk);
    ~CTileWnd() override;

    /// Null when the Vosk has no viewer.
    static CTileWnd* Of(const CVosk& vosk);

    CVosk* GetVosk() const { return m_vosk.Get(); }
    CMessageList& GetOutline() const { return *m_outline; }
    CSection* GetCurrentSection() const override;
    const CLevelStrip& GetStrip() const { return m_strip; }
    const SectionTiles& GetTiles() const { return m_tiles; }

    /// Shows the section's level with the path to it. Null does nothing.
    void SelectSection(const CNodeRef& section);
    void GoToFirstSubsection() override;
    void GoToParentSection() override;
    void GoToNextSection() override;
    void GoToPrevSection() override;
    void GoToPersonalLevel() override;
    void GoToRootLevel() override;
    /// From the Personal level to where the user was before.
    void GoBack() override;

    /// To be called after a section was added, moved or changed. The section map follows too.
    void Relayout();

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    void BringUp() override;
    void PostClose() override;
    bool IsDiscussionPane(const CWnd& window) const override;
    CItemView* GetLinkedView() override;
    void RefreshSections() override;

    void OnDragLeave() override;
    DROPEFFECT OnDragOver(const COleDataObject& data, UINT keyState, CPoint point) override;
    bool OnDrop(const COleDataObject& data, DROPEFFECT effect, CPoint point) override;
    bool OnDragScroll(UINT, CPoint) override { return false; }

protected:
    void LayoutClient(CSize size) override;

    bool PreCreateWindow(CREATESTRUCT& create) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnPaint() override;
    void OnSysColorChange() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnCancelMode() override;

private:
    struct Press {
        TileHit hit;
        /// Leaving it turns the press into a drag.
        CRect dragRect;
        bool looksPressed = false;
    };

    /// Such a window lays out and paints nothing.
    bool IsDead() const;

    // Levels.
    void GoDown(CSectionTile& tile);
    void ReturnFromPersonalLevel();
    /// Shows the deepest level of the strip, which has just changed. The tile at `from` is seen to move up there.
    void ShowLevel(std::optional<CRect> from = {});
    /// False when the window did not outlast the wait for the subsections.
    bool LayOutTiles();
    std::vector<CNodeRef> LoadSubsections();
    void PlaceTiles(const std::vector<CNodeRef>& sections);

    // Painting.
    void Draw(CDC& dc) const;
    void RedrawNow(const CRect& rect) const;
    void SetHighlight(TileHit hit);

    // The mouse.
    TileHit HitTest(CPoint point) const;
    void SetLooksPressed(bool pressed);
    void EndPress();
    void OnTileClicked(CSectionTile& tile);

    // Commands.
    void AddSectionCommands();
    void AddSectionCommand(UINT command, void (CTileWnd::*handler)(CSection&), bool (*isAllowed)(const CSection&));
    /// That of the tile whose context menu chose the command, and else the current one.
    CSection* GetTargetSection() const;
    void ShowContextMenu(const TileHit& target, CPoint point);
    void OnNewSubsection(CSection& section);
    void OnManageSection(CSection& section);
    void OnDeleteSection(CSection& section);
    void OnMarkSection(CSection& section);
    void OnClearJewels(CSection& section);
    void OnLargeTiles();

    WeakRef<CVosk> m_vosk;
    std::unique_ptr<CMessageList> m_outline;
    CNodeRef m_current;
    CLevelStrip m_strip;
    SectionTiles m_tiles;
    const TileForm* m_form = &kSmallForm;
    /// Where the outline starts.
    int m_areaHeight = kSmallForm.minimumAreaHeight;
    /// The changes of level that are under way.
    int m_busyCount = 0;

    std::optional<Press> m_press;
    TileHit m_highlight;
    TileHit m_dropTarget;
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    std::optional<WeakRef<CSection>> m_contextSection;
};
