#pragma once

class CItem;
class COutlineView;

/// The list from which the user posts, as the dialogs that do so drive it. They find it again through its window, so
/// it must be the same object as that.
class CPostingView {
public:
    virtual COutlineView& GetPostingOutline() = 0;
    /// Makes the item the current one, and scrolls to it.
    virtual void ShowPostingParent(CItem& item) = 0;
    /// Lists the discussions of a section that had none until now.
    virtual void ShowPostingSection(CItem& section) = 0;

protected:
    ~CPostingView() = default;
};
