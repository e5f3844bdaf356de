/*
 * Walks what an automation object covers and picks items out by text, by place or by path. Count
 * and Find run on ForEachCandidate, which chooses the walk from the object's kind and hands items
 * to a visitor until that answers false. For the application itself, both use the list of open
 * Vosks instead. Navigate compares the first name of a path with the root and leaves the rest to
 * the recursive NavigatePath. Walks can fetch, so references and the object's state are tested
 * again afterwards.
 */
#include "client/automation/item_access.h"
#include "client/automation/ole_items.h"
#include "client/automation/ole_search.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"

#include <algorithm>

namespace {

// Bit 0x02 has two meanings: Find reads it as NewOnly, Navigate as CreateMissing.
enum class FindFlag : uint16_t {
    Exact = 0x01,
    NewOnly = 0x02,
    CreateMissing = 0x02, ///< Navigate.
    IgnoreCase = 0x04,
    ByNumber = 0x08,
    Last = 0x10,
};
using FindFlags = Flags<FindFlag>;

FindFlags ToFindFlags(int16_t bits)
{
    return FindFlags::FromBits(static_cast<uint16_t>(bits));
}

// Takes copies, so upper-casing leaves the caller's strings alone. Without Exact the pattern may
// stand anywhere: "port" matches "Report".
bool Matches(std::string text, std::string pattern, FindFlags flags)
{
    if (flags.Has(FindFlag::IgnoreCase)) {
        text = AnsiUpper(text);
        pattern = AnsiUpper(pattern);
    }
    return flags.Has(FindFlag::Exact) ? text == pattern : text.find(pattern) != std::string::npos;
}

bool MatchesTexts(CVosk& vosk, const CKeptItem& item, const std::string& pattern, FindFlags flags)
{
    const bool isExact = flags.Has(FindFlag::Exact);
    // Answers before anything is fetched. With Exact an empty pattern goes on, and matches only an
    // empty name or reply text.
    if (pattern.empty() && !isExact)
        return true;

    // A reply has nothing but its text to go by.
    const bool isReply = item->GetType() == ItemType::Message;
    // Exact compares the name alone, except for a reply, so other items need no fetch.
    const bool withText = isReply || (!isExact && HasItemText(*item));
    if (withText)
        vosk.FetchItem(*item);
    return item && Matches((isReply ? "" : GetItemName(*item)) + (withText ? GetItemText(*item) : ""), pattern, flags);
}

// A message or revision is judged by its own mark; other items also count as new when they hold
// something new.
bool CountsAsNew(const CItem& item)
{
    const bool isOnItsOwn = item.GetType() == ItemType::Message || item.GetType() == ItemType::Revision;
    return item.IsNew() || (!isOnItsOwn && item.HasNewItems());
}

// Count and FindVosk share this filter, so closing Vosks and those without a view have no number.
std::vector<CVosk*> GetVosksInUse()
{
    std::vector<CVosk*> vosks = GetOpenVosks();
    std::erase_if(vosks, [](const CVosk* vosk) { return vosk->GetViewCount() == 0 || vosk->IsClosing(); });
    return vosks;
}

/// The next reply in outline order.
CNodeRef GetNextReply(CVosk& vosk, CNodeRef current)
{
    if (CNodeRef child = vosk.GetFirstChild(current))
        return child;
    // Climbs through messages only. Once it reaches the subject the walk ends, instead of running
    // on into the next subject.
    while (current && AsItem(current)->GetType() == ItemType::Message) {
        if (CNodeRef sibling = vosk.GetNextSibling(current))
            return sibling;
        current = current ? current->GetParent() : nullptr;
    }
    return {};
}

} // namespace

void COleItems::ForEachCandidate(ObjectKind kind, FetchFlags depth, const Visitor& visit)
{
    if (m_results)
        return m_results->ForEachHit(*m_vosk, kind, visit);

    const bool isPosting = m_kind == ObjectKind::Subject || m_kind == ObjectKind::Message;
    if (isPosting && kind == ObjectKind::File) {
        if (!FetchRecord())
            return;
        const auto& attachments = static_cast<CMessage&>(*m_item).GetAttachments();
        for (size_t i = 0; i < attachments.size() && visit({*attachments[i], m_item.Get()}); ++i) {
        }
    } else if (m_kind == ObjectKind::Message && kind == ObjectKind::Message) {
        visit(m_item);
    } else if (m_kind == ObjectKind::Subject && kind == ObjectKind::Message) {
        PrefetchChildren(*m_vosk, *m_item, depth, depth.Has(FetchFlag::Detail));
        // The node is tested again after the visit, since the next step starts from it.
        for (CNodeRef node = m_item.Get(); node && visit(node) && node;)
            node = GetNextReply(*m_vosk, node);
    } else if (m_kind != ObjectKind::User && m_kind != ObjectKind::File) {
        const bool wantsSections = kind == ObjectKind::Section || kind == ObjectKind::Vosk;
        const CNodeRef parent = wantsSections ? CNodeRef(m_item.Get()) : GetContainer();
        // FindChild stops at true but a visitor at false, hence the negation. Children of another
        // kind are passed over.
        FindChild(
            *m_vosk, parent, [&](CItem& child) { return FitsKind(child, kind) && !visit(&child); }, depth);
    }
}

int16_t COleItems::Count(const std::string& kindName)
{
    if (!BeginUnless({}))
        return 0;
    if (m_kind == ObjectKind::Application)
        return static_cast<int16_t>(GetVosksInUse().size());

    int16_t count = 0;
    // Stops at 32767, the most that the return type holds.
    if (const std::optional<ObjectKind> kind = LookupKindName(kindName))
        ForEachCandidate(*kind, FetchFlag::Summary, [&](const CKeptItem&) { return ++count < INT16_MAX; });
    return IsUsable() ? count : 0;
}

COleItems::Ref COleItems::Find(const std::string& kindName, const ObjectArgument& startAfter,
                               const std::string& pattern, int16_t flagBits)
{
    if (!BeginUnless({}))
        return nullptr;
    const std::optional<ObjectKind> kind = LookupKindName(kindName);
    if (!kind)
        return Fail(kindName.size() < kSignificantLetters ? OleStatus::Unusable : OleStatus::BadArgument);
    if (startAfter.isGiven && !startAfter.object)
        return Fail(OleStatus::BadArgument);
    if (m_kind == ObjectKind::Application)
        return kind == ObjectKind::Vosk ? FindVosk(pattern, flagBits) : Fail(OleStatus::NotApplicable);
    const CKeptItem start = GetItemOf(startAfter);
    if (kind == ObjectKind::Vosk || (startAfter.isGiven && !start))
        return Fail(OleStatus::BadArgument);

    const FindFlags flags = ToFindFlags(flagBits);
    const bool isByPlace = flags.HasAny({FindFlag::ByNumber, FindFlag::Last});
    // Only a partial match needs the texts of all candidates, so only then does the walk ask for
    // everything.
    const bool needsTexts = !pattern.empty() && !isByPlace && !flags.Has(FindFlag::Exact);
    const ItemId startId = start ? start->GetId() : kNoItemId;
    bool hasStarted = !start;
    int number = 0;
    CKeptItem found;
    ForEachCandidate(*kind, needsTexts ? kFetchEverything : FetchFlag::Summary, [&](const CKeptItem& candidate) {
        // Skips up to and including the start: with A, B, C and a start of B, C is the first one
        // tested.
        if (!hasStarted) {
            hasStarted = candidate->GetId() == startId;
            return true;
        }
        const auto isNewEnough = [&] { return !flags.Has(FindFlag::NewOnly) || CountsAsNew(*candidate); };
        // Places count from 1 after the start, and old items count too. With NewOnly, pattern "2"
        // and candidates old, old, new, the third is found, as 3 >= 2.
        const bool isInTurn = isByPlace ? flags.Has(FindFlag::Last) || ++number >= ParseInt(pattern)
                                        : MatchesTexts(*m_vosk, candidate, pattern, flags);
        if (isInTurn && isNewEnough())
            found = candidate;
        // Last goes on to the end, a later fit replacing the one before.
        return !found || flags.Has(FindFlag::Last);
    });

    // A failure during the walk keeps its own status instead of becoming NotFound.
    if (!IsUsable() || m_status != OleStatus::Done)
        return nullptr;
    if (!found)
        return Fail(hasStarted ? OleStatus::NotFound : OleStatus::BadArgument);
    return MakeAutomationObject(*kind, found);
}

COleItems::Ref COleItems::FindVosk(const std::string& pattern, int16_t flagBits)
{
    const FindFlags flags = ToFindFlags(flagBits);
    const std::vector<CVosk*> vosks = GetVosksInUse();
    for (size_t i = 0; i < vosks.size(); ++i) {
        const CItem* const root = vosks[i]->GetRootItem();
        // Last goes before ByNumber. Both can find a Vosk without a root item, which a name
        // cannot.
        const bool isWanted = flags.Has(FindFlag::Last)       ? i + 1 == vosks.size()
                              : flags.Has(FindFlag::ByNumber) ? static_cast<int>(i) + 1 >= ParseInt(pattern)
                                                              : root && Matches(GetItemName(*root), pattern, flags);
        if (isWanted)
            return MakeVoskObject(*vosks[i]);
    }
    return Fail(OleStatus::NotFound);
}

COleItems::Ref COleItems::Navigate(const std::string& path, int16_t flags)
{
    if (!BeginOnItem())
        return nullptr;
    const CNodeRef root = m_vosk->GetRoot();
    if (!root)
        return Fail(OleStatus::Unusable);

    // For "Main:News:Old" the root has to match "Main", and NavigatePath gets "News" and "Old".
    const std::vector<std::string> names = Split(path, ':');
    if (!Matches(GetItemName(*AsItem(root)), names.front(), ToFindFlags(flags)))
        return Fail(OleStatus::NotFound);
    const CNodeRef found = NavigatePath(root, std::span(names).subspan(1), flags);
    if (!found)
        return Fail(m_vosk->IsClosing() ? OleStatus::Unusable : OleStatus::NotFound);
    return MakeAutomationObject(found == root ? ObjectKind::Vosk : ObjectKind::Section, found);
}

CNodeRef COleItems::NavigatePath(const CNodeRef& section, std::span<const std::string> names, int16_t flags)
{
    if (names.empty())
        return section;

    bool hasMatched = false;
    CNodeRef found;
    // Goes depth first and backtracks: if one matching section does not lead to the rest of the
    // path, the next matching sibling is tried.
    FindChild(*m_vosk, section, [&](CItem& child) {
        if (child.GetType() != ItemType::Section || !Matches(GetItemName(child), names.front(), ToFindFlags(flags)))
            return false;
        hasMatched = true;
        found = NavigatePath(&child, names.subspan(1), flags);
        return !found.IsNull();
    });
    // A section is added only where no child matched. For "News:Old" with "News" present but
    // empty, the inner call adds "Old" and this level adds nothing. An empty name is never
    // created.
    if (hasMatched || !ToFindFlags(flags).Has(FindFlag::CreateMissing) || names.front().empty())
        return found;
    return NavigatePath(AddSubsection(*m_vosk, section, names.front()), names.subspan(1), flags);
}
