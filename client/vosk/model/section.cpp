/*
 * Works out what a section shows of itself, its titles, colon-joined path and depth, from its
 * name, child count and place in the tree, and tells from the link after its post box whether it
 * has subsections.
 */
#include "client/vosk/model/section.h"

#include "client/base/reply_count.h"
#include "client/vosk/model/vosk_host.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

namespace {

constexpr uint16_t kSectionTitlePrefix = 129;
constexpr uint16_t kNoPostBox = 1083;

const CStringTable kStrings{
    {kSectionTitlePrefix, "Section "},
    {kNoPostBox, "The server has sent the client incorrect data.  Contact the system administrator if problem "
                 "persists.  [diagnostic: no postbox]"},
};

/// Only once, since every repaint of the tiles asks again.
void ReportMissingPostBox(NodeLink link)
{
    static bool reported = false;
    // The notice appears only where the link is null; a post box that is merely not loaded fails
    // the assertion instead.
    if (!std::exchange(reported, true) && VT_ASSERT(link.IsNull()))
        PostNotice(kNoPostBox);
}

} // namespace

std::string CSection::GetTitle() const
{
    return m_childCount == 0 ? m_name : m_name + ' ' + ReplyCountText(m_childCount);
}

std::string CSection::GetFullTitle() const
{
    return LoadString(kSectionTitlePrefix) + m_name;
}

std::string CSection::GetHeadlineText() const
{
    std::string path = m_name;
    // The root has no parent, so the loop ends before adding it: C inside B below the root gives
    // "B:C".
    for (const CItem* above = GetParentItem(); above && above->GetParent(); above = above->GetParentItem()) {
        if (const auto* section = dynamic_cast<const CSection*>(above))
            path.insert(0, section->m_name + ':');
    }
    return path;
}

ItemIcon CSection::GetIcon(const CVosk&) const
{
    return ItemIcons::kSection;
}

bool CSection::HasSubsections() const
{
    const CItem* postBox = GetFirstChildItem();
    if (!postBox) {
        ReportMissingPostBox(GetFirstChild());
        return false;
    }
    VT_ASSERT(postBox->GetNextSibling() != NODE_UNKNOWN);
    return !postBox->GetNextSibling().IsNull();
}

int CSection::ComputeDepth() const
{
    // A section without a parent has depth 0.
    const CItem* parent = GetParentItem();
    return parent ? parent->GetDepth() + 1 : 0;
}
