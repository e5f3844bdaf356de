/*
 * Narrows the message list to a plain section outline: the overrides turn off the trackers and the
 * new-only filter, and replace counting, indexing and line drawing.
 */
#pragma once

#include "client/view/message_list.h"

/// The outline of the section map: every section of a Vosk, and nothing else.
class CSectionList : public CMessageList {
public:
    explicit CSectionList(CVosk& vosk);

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    // Whoever asks the list for a context gets null, even while a section is the current row.
    CItem* GetContextPostBox() const override { return nullptr; }
    CSection* GetContextSection() const override { return nullptr; }
    int GetNodeCount() override;
    int GetNodeIndex(const CNodeRef& node) override;
    CNodeRef GetNodeAtIndex(int index) override;

protected:
    int OnCreate(const CREATESTRUCT& create) override;
    bool UsesTracker() const override { return false; }
    bool UsesFullTextTracker() const override { return false; }
    bool UsesNewOnlyFilter() const override { return false; }
    void DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom) override;
    void DrawAncestorLines(const CNodeRef& node, int yBottom) override;
    void OnRowDblClk(CPoint point, COutlineRow& row) override;
    void ShowContextMenu(CPoint point) override;
    void OnDraw() override;

private:
    void ShowSections();

    // The count for which OnDraw last set the scroll range. No real count is -1, so the first draw
    // sets it even for an empty list.
    int m_countInRange = -1;
};
