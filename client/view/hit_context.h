#pragma once

#include "client/base/word_automaton.h"
#include "client/view/message_list.h"

#include <functional>
#include <optional>

class CParticipantWnd;
struct HitPlace;

/// The pane below a hit list: the selected hit within its discussion, or the discussions of a section that is the hit.
/// Owned by its frame.
class CHitContext : public CMessageList {
public:
    CHitContext(CVosk& vosk, CParticipantWnd& host);

    /// May wait.
    void ShowHit(const HitPlace& place);
    /// How the pane has its hit found again when the discussion that it showed comes back after it had left the
    /// cache. Without it, only a discussion that came back into the cache is shown again.
    void SetReopenHit(std::function<void()> reopen) { m_reopenHit = std::move(reopen); }
    /// Empties the pane, and shows the string unless its id is 0.
    void ShowMessage(int stringId);
    int GetMessageId() const { return m_messageId; }
    virtual bool IsTrackContext() const { return true; }

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    CItem* GetContextPostBox() const override { return m_container.Get(); }
    CSection* GetContextSection() const override;
    bool CanPost() const override;
    int GetNodeCount() override;
    int GetNodeIndex(const CNodeRef& node) override;
    CNodeRef GetNodeAtIndex(int index) override;

protected:
    bool GetFileOpenFlag() const override { return true; }
    bool UsesNewOnlyFilter() const override { return !m_showsOneDiscussion; }
    void OnNewOnlyChanged() override { ShowMessage(0); }
    void OnDraw() override;

private:
    /// What the pane shows within one discussion, by id, as the discussion may leave the cache and come back.
    struct ShownHit {
        ItemId top = kNoItemId;
        ItemId item = kNoItemId;
        ItemId attachmentId = 0;
    };

    void RestrictToOneDiscussion(bool restrict);
    void ShowInDiscussion(const HitPlace& place);
    void ShowAgain();
    std::vector<CItem*> ListDiscussion() const;

    CParticipantWnd& m_host;
    WeakRef<CItem> m_container;
    int m_messageId = 0;
    bool m_showsOneDiscussion = false;
    std::optional<ShownHit> m_shown;
    std::function<void()> m_reopenHit;
    /// Tells a wait that the pane has been given something else to show meanwhile.
    unsigned m_showCount = 0;
};

/// The context pane of the Search window, in which the words of the search stand out.
class CSearchContext : public CHitContext {
public:
    using CHitContext::CHitContext;

    /// An empty text has no words.
    void SetSearchWords(std::string_view text);

    bool IsTrackContext() const override { return false; }
    TextRanges GetHighlightRanges(std::string_view text) const override;

private:
    std::optional<CWordAutomaton> m_words;
};

/// Brings the viewer up, if the Vosk has one, at that section or posting. May wait.
void GoToInViewer(CVosk& vosk, CItem& item);

/// What a list that is being painted says in place of rows.
void DrawListMessage(CMessageList& list, int stringId);

/// The item and all that is loaded below it, in the order of their rows.
std::vector<CItem*> ListLoadedRows(CItem& top);
/// -1 when the node is not among them.
int FindRowIndex(const std::vector<CItem*>& rows, const CNodeRef& node);
/// The nearest where the index is out of range; null without rows.
CItem* GetRowAtIndex(const std::vector<CItem*>& rows, int index);
