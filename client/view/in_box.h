/*
 * Joins the hit list and the track view in one window. The base classes fill, clear and repaint it
 * through the private overrides, and a change of the new-only filter lists the entries again with
 * the stored mask and grouping.
 */
#pragma once

#include "client/view/hits.h"
#include "client/vosk/model/track_list.h"

/// The list of the Track window: the rows of the Vosk's Track list.
class CInBox : public CHits, private CTrackView {
public:
    CInBox(CVosk& vosk, CHitContext& context);
    ~CInBox() override;

    /// Empties the context pane and lists the entries afresh.
    void ApplySettings(TrackFilters mask, TrackGrouping grouping);

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    CItem* GetContextPostBox() const override;
    bool CanDeleteCurrent() const override { return true; }
    int GetNodeCount() override;

protected:
    int OnCreate(const CREATESTRUCT& create) override;
    bool UsesNewOnlyFilter() const override { return true; }
    void OnNewOnlyChanged() override { ApplySettings(m_mask, m_grouping); }
    void OnDraw() override;
    // This and the next are empty, so the rows get no connecting lines.
    void DrawConnector(const CNodeRef&, int, int, int, int) override {}
    void DrawAncestorLines(const CNodeRef&, int) override {}
    void ShowContextMenu(CPoint point) override;

private:
    // The qualified name matters: an unqualified call would be virtual and come back to this
    // method without end.
    void ClearOutline() override { CMessageList::ClearOutline(); }
    void ShowRows(CItem& root) override;
    void Repaint() override { Invalidate(); }

    bool OffersCommands() const;
    void OnDropEntry();

    TrackFilters m_mask = kTrackEverything;
    TrackGrouping m_grouping = TrackGrouping::Section;
};
