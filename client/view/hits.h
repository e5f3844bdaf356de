#pragma once

#include "client/view/hit_resolver.h"
#include "client/view/message_list.h"

class CHitContext;

/// A list of references to items anywhere in a Vosk. A click on one shows its item in the context pane, which outlives
/// the list. Owned by the header pane of its frame.
class CHits : public CMessageList, private CHitResolver::Client {
public:
    /// Shows the current entry in the context pane, as soon as it is known where it lies.
    void OpenHit(WaitMode wait = WaitMode::NoWait);

    CItem* GetContextPostBox() const override = 0;
    CSection* GetContextSection() const override { return nullptr; }
    int GetNodeIndex(const CNodeRef& node) override;
    CNodeRef GetNodeAtIndex(int index) override;

protected:
    CHits(CVosk& vosk, CHitContext& context);

    CReference* GetCurrentEntry() const;
    CHitContext& GetContext() const { return m_context; }

    bool UsesTracker() const override { return false; }
    bool UsesFullTextTracker() const override { return false; }
    bool UsesNewOnlyFilter() const override { return false; }
    bool OnRowClick(CDC& dc, int index, CPoint point, bool leftButton) override;
    void OnRowDblClk(CPoint point, COutlineRow& row) override;
    void OnSelChanging() override;
    void OnKeyDown(UINT key, LPARAM flags) override;

private:
    void ShowHitTarget(const HitPlace& place) override;
    void ShowHitFailure(int stringId) override;
    bool WantsAllDiscussions() const override;

    std::vector<CItem*> ListEntries() const;
    void OnGoTo();

    CHitContext& m_context;
    CHitResolver m_resolver;
};
