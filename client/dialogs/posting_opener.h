#pragma once

#include "platform/core/weak_ref.h"

class CItem;
class COutlineView;
class CPostingView;
class CVosk;

/// A dialog's hold on the list from which it was opened. That list may go at any time, and is then left alone.
class CPostingOpener {
public:
    explicit CPostingOpener(CPostingView& view);

    /// Whether it is still there, as one of the panes in which the Vosk's discussions are shown.
    bool IsPaneOf(const CVosk& vosk) const;
    /// False for a list that is empty.
    bool HasModel() const;
    /// The post box whose discussions it lists now.
    CItem* GetListedPostBox() const;

    /// Goes to a discussion in which the new item would not be seen.
    void ShowIfCollapsed(CItem& parent) const;
    void ShowSectionOf(const CItem& postBox) const;
    void ResetRows() const;

private:
    CPostingView* GetView() const;

    WeakRef<COutlineView> m_outline;
};
