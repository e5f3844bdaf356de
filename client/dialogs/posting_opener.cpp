/*
 * Lets a posting dialog act on the list it was opened from, for as long as that list exists. The
 * one thing stored is a weak reference to the outline, and GetView derives the view from it anew
 * at each call. The other methods go through GetView, directly or by way of HasModel and
 * GetListedPostBox, and do nothing or return null or false once the list is gone.
 */
#include "client/dialogs/posting_opener.h"

#include "client/dialogs/posting_view.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_views.h"
#include "toolkit/outline/outline_view.h"

CPostingOpener::CPostingOpener(CPostingView& view) : m_outline(&view.GetPostingOutline()) {}

CPostingView* CPostingOpener::GetView() const
{
    // The cast goes sideways from the outline to its CPostingView side, which works because both
    // are the same object. An outline whose window is destroyed counts as gone.
    return m_outline && m_outline->GetSafeHwnd() ? dynamic_cast<CPostingView*>(m_outline.Get()) : nullptr;
}

bool CPostingOpener::IsPaneOf(const CVosk& vosk) const
{
    return GetView() && vosk.IsOwnWindow(*m_outline);
}

bool CPostingOpener::HasModel() const
{
    return GetView() && m_outline->GetModel();
}

CItem* CPostingOpener::GetListedPostBox() const
{
    const auto* list = dynamic_cast<const CItemView*>(GetView());
    return list ? list->GetContextItem() : nullptr;
}

void CPostingOpener::ShowIfCollapsed(CItem& parent) const
{
    // The user may have gone on to another section while writing.
    const CItem* top = GetTopLevelItem(parent);
    // The view moves only if the parent's discussion is in the post box listed now, and the parent
    // is a discussion top whose replies are folded away.
    if (HasModel() && top && top->GetParentItem() == GetListedPostBox() && parent.IsDiscussionTop() &&
        !m_outline->IsExpanded(&parent))
        GetView()->ShowPostingParent(parent);
}

void CPostingOpener::ShowSectionOf(const CItem& postBox) const
{
    // Skipped when the list has moved on to another post box.
    if (GetListedPostBox() == &postBox && postBox.GetParentItem())
        GetView()->ShowPostingSection(*postBox.GetParentItem());
}

void CPostingOpener::ResetRows() const
{
    if (HasModel())
        m_outline->ResetRows();
}
