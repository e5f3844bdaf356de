/*
 * Makes and ends the objects that scripts hold, and carries out the members that only read. Begin
 * and its variants check the kind of the object first, then whether its Vosk and item are still
 * there, and leave the result in `m_status`, which ErrorStatus hands out. Objects for items come
 * from MakeAutomationObject, which passes on the application and, where the tree cannot tell it,
 * the parent. After a fetch, which may wait, IsUsable has to be asked again. A list of the live
 * objects lets one of them see whether another holds the same part of the tree.
 */
#include "client/automation/ole_items.h"

#include "client/automation/item_access.h"
#include "client/dialogs/permissions_dlg.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>
#include <set>

namespace {

// The objects that have a Vosk, entered by the constructor and taken out by the destructor, so the
// plain pointers stay valid. An application object is never entered, and erasing it does nothing.
std::set<const COleItems*> g_objects;

// The name comes from the user itself, so Name can ask for it without a fetch. The other
// properties need the full record, which Property fetches first.
std::string GetProperty(const CUser& user, UserProperty property)
{
    const UserProfile& profile = user.GetProfile();
    switch (property) {
    case UserProperty::Name:
        return user.GetName().Format(NameStyle::FirstAndLast);
    case UserProperty::Title:
        return profile.title;
    case UserProperty::Company:
        return profile.company;
    case UserProperty::Department:
        return profile.department;
    case UserProperty::Location:
        return profile.location;
    case UserProperty::Phone:
        return profile.phone;
    case UserProperty::Email:
        return profile.email;
    case UserProperty::Fax:
        return profile.fax;
    case UserProperty::Remarks:
        return profile.comments;
    case UserProperty::Administrator:
        return LoadString(user.IsAdministrator() ? IDS_YES : IDS_NO);
    case UserProperty::OutsideUser:
        return LoadString(user.IsOutsideUser() ? IDS_YES : IDS_NO);
    }
    return {};
}

} // namespace

CItem* CKeptItem::Get() const
{
    return m_user ? m_user.get() : AsItem(m_node);
}

DispatchClass COleItems::GetDispatchClass()
{
    // The names of the arguments stand in the order of the C++ parameters. The function at the end
    // makes an application object; objects of the other kinds are reached through its members.
    return {
        "Vantrell.Application",
        {
            {"Application", &COleItems::Application},
            {"Parent", &COleItems::Parent},
            {"Type", &COleItems::Type},
            {"Author", &COleItems::Author},
            {"Level", &COleItems::Level},
            {"Name", &COleItems::Name},
            {"SectionName", &COleItems::SectionName},
            {"Text", &COleItems::Text},
            {"Bulletin", &COleItems::Bulletin},
            {"AddFolder", &COleItems::AddFolder, "name", "description", "folderFlags"},
            {"AddMessage", &COleItems::AddMessage, "text", "files", "flags"},
            {"AddSection", &COleItems::AddSection, "name"},
            {"AddSubject", &COleItems::AddSubject, "subject", "text", "files", "flags"},
            {"Find", &COleItems::Find, "kind", "startAfter", "pattern", "flags"},
            {"Remove", &COleItems::Remove},
            {"Navigate", &COleItems::Navigate, "path", "flags"},
            {"AddVosk", &COleItems::AddVosk, "connection", "userName", "password"},
            {"ErrorStatus", &COleItems::ErrorStatus},
            {"Count", &COleItems::Count, "kind"},
            {"Property", &COleItems::Property, "name"},
            {"AddUser", &COleItems::AddUser, "name", "title", "company", "department", "location", "phone", "email",
             "fax", "remarks", "password", "flags"},
            {"AddDocument", &COleItems::AddDocument, "path", "description", "flags"},
            {"AddFile", &COleItems::AddFile, "path", "comment"},
            {"LockRelease", &COleItems::LockRelease},
            {"LockSet", &COleItems::LockSet},
            {"LockStatus", &COleItems::LockStatus},
            {"NewClear", &COleItems::NewClear},
            {"NewStatus", &COleItems::NewStatus},
            {"SaveAs", &COleItems::SaveAs, "path"},
            {"AddSearch", &COleItems::AddSearch, "text", "fromDate", "toDate", "files", "flags"},
            {"MoveItem", &COleItems::MoveItem, "target"},
        },
        [] { return std::make_shared<COleItems>(); },
    };
}

COleItems::COleItems() = default;

COleItems::COleItems(ObjectKind kind, Ref application, Ref parent, CVosk& vosk, CKeptItem item)
    : m_kind(kind), m_application(std::move(application)), m_parent(std::move(parent)), m_vosk(&vosk),
      m_item(std::move(item))
{
    // Paired with ReleaseView in the destructor.
    vosk.AddViewRef();
    g_objects.insert(this);
}

COleItems::~COleItems()
{
    g_objects.erase(this);
    // Results and item go before the view is released, because they belong to the Vosk that the
    // view keeps.
    m_results.reset();
    m_item = {};
    if (m_vosk)
        m_vosk->ReleaseView();
}

bool COleItems::Begin(std::initializer_list<ObjectKind> kinds)
{
    // The kind is judged first, so a member that does not apply gives NotApplicable even when the
    // Vosk has closed.
    SetOutcome(std::ranges::count(kinds, m_kind) != 0, OleStatus::NotApplicable);
    return m_status == OleStatus::Done && IsUsable();
}

bool COleItems::BeginUnless(std::initializer_list<ObjectKind> kinds)
{
    // With an empty list no kind is shut out and only IsUsable decides, which is how Name uses it.
    SetOutcome(std::ranges::count(kinds, m_kind) == 0, OleStatus::NotApplicable);
    return m_status == OleStatus::Done && IsUsable();
}

bool COleItems::BeginOnItem()
{
    return BeginUnless({ObjectKind::Application, ObjectKind::User, ObjectKind::Search});
}

bool COleItems::IsUsable()
{
    // The application object needs neither Vosk nor item. A search has results in place of an
    // item. On success the status is left alone, so an earlier failure is not wiped out.
    if (m_kind == ObjectKind::Application || (m_vosk && !m_vosk->IsClosing() && (m_item || m_results)))
        return true;
    m_status = OleStatus::Unusable;
    return false;
}

std::nullptr_t COleItems::Fail(OleStatus status)
{
    m_status = status;
    return nullptr;
}

void COleItems::SetOutcome(bool succeeded, OleStatus failure)
{
    m_status = succeeded ? OleStatus::Done : failure;
}

bool COleItems::FetchRecord()
{
    // The fetch may wait. Its outcome is noted first and IsUsable asked after it, so a Vosk or
    // item lost meanwhile shows as Unusable and not as Refused.
    SetOutcome(m_vosk->FetchItem(*m_item, m_kind == ObjectKind::User ? kFetchEverything : FetchFlag::Detail),
               OleStatus::Refused);
    return IsUsable() && m_status == OleStatus::Done;
}

COleItems::Ref COleItems::MakeAutomationObject(ObjectKind kind, CKeptItem item)
{
    // The application object has no `m_application` and is turned away before `m_vosk` is used; it
    // makes its objects with MakeVoskObject.
    if (!m_application || m_vosk->IsClosing())
        return Fail(OleStatus::Unusable);
    // Members that add something pass on the null of a failed AddChild, which becomes Refused
    // here. A search may come without an item, and the test for a parent below does not touch the
    // item in that case.
    if (!item && kind != ObjectKind::Search)
        return Fail(OleStatus::Refused);

    // These have no place in the tree, from which a parent could be told.
    const bool needsParent =
        kind == ObjectKind::User || kind == ObjectKind::Search || item->GetType() == ItemType::Attachment;
    m_status = OleStatus::Done;
    return std::make_shared<COleItems>(kind, m_application, needsParent ? shared_from_this() : nullptr, *m_vosk,
                                       std::move(item));
}

COleItems::Ref COleItems::MakeVoskObject(CVosk& vosk)
{
    const Ref self = shared_from_this();
    // Made before its item is asked for, so that it already counts as a view of the Vosk during
    // that call. This object is both its application and its parent.
    const Ref object = std::make_shared<COleItems>(ObjectKind::Vosk, self, self, vosk, CKeptItem());
    object->m_item = vosk.GetFirstChild(nullptr);
    SetOutcome(object->IsUsable(), OleStatus::NoSession);
    return m_status == OleStatus::Done ? object : nullptr;
}

CKeptItem COleItems::GetItemOf(const ObjectArgument& argument) const
{
    const auto* const other = static_cast<const COleItems*>(argument.object.get());
    return other && other->m_vosk == m_vosk.Get() ? other->m_item : CKeptItem();
}

bool COleItems::IsItemHeldByAnother() const
{
    return std::ranges::any_of(g_objects, [&](const COleItems* other) {
        // Objects further down count too: one that holds a reply is enough to keep its whole
        // section. An attachment is judged by its message.
        return other != this && other->m_item && IsAtOrBelow(*other->m_item.GetPlace(), *m_item);
    });
}

COleItems::Ref COleItems::Application()
{
    m_status = OleStatus::Done;
    // The application object has none stored and answers with itself.
    return m_application ? m_application : shared_from_this();
}

COleItems::Ref COleItems::Parent()
{
    m_status = OleStatus::Done;
    if (m_parent)
        return m_parent;
    // A Vosk object from MakeVoskObject has its parent stored, but one made at the end of this
    // method has not, so the kind is tested as well.
    if (m_kind == ObjectKind::Application || m_kind == ObjectKind::Vosk)
        return Application();
    if (!IsUsable())
        return nullptr;

    CNodeRef parent = m_vosk->GetParent(m_item.Get());
    if (!parent)
        return Application();
    // A post box is no kind that scripts know, so a subject inside one gets the section around it
    // as its parent.
    if (AsItem(parent)->GetType() == ItemType::PostBox)
        parent = m_vosk->GetParent(parent);
    const std::optional<ObjectKind> kind = parent ? GetKindOf(*AsItem(parent)) : std::nullopt;
    if (!kind)
        return Fail(OleStatus::Unusable);
    // GetKindOf calls the root a section, so it is told apart here.
    return MakeAutomationObject(parent == m_vosk->GetRoot() ? ObjectKind::Vosk : *kind, parent);
}

std::string COleItems::Type()
{
    m_status = OleStatus::Done;
    return LoadString(static_cast<uint16_t>(m_kind));
}

COleItems::Ref COleItems::Author()
{
    if (!BeginOnItem())
        return nullptr;
    // For a Vosk, the author is the user who is logged in.
    const bool isVosk = m_kind == ObjectKind::Vosk;
    return MakeAutomationObject(ObjectKind::User, isVosk ? m_vosk->GetConnection().GetOwnUser() : m_item->GetAuthor());
}

int16_t COleItems::Level()
{
    if (!Begin({ObjectKind::Subject, ObjectKind::Message}))
        return 0;
    int16_t level = 0;
    // Counts the replies on the way up and stops at the first item that is not one: a subject
    // gives 0, a reply to it 1, and a reply to that 2.
    for (const CItem* item = m_item.Get(); item && item->GetType() == ItemType::Message; item = item->GetParentItem())
        ++level;
    return level;
}

std::string COleItems::Name()
{
    // A search may have no item, so it is answered before anything looks at one.
    if (m_kind == ObjectKind::Search)
        return Type();
    if (!BeginUnless({}))
        return {};
    if (m_kind == ObjectKind::Application)
        return LoadString(IDS_PRODUCT_NAME);
    if (const auto* user = dynamic_cast<const CUser*>(m_item.Get()))
        return GetProperty(*user, UserProperty::Name);
    // A reply has no name of its own and takes that of its subject. If none is found, GetItemName
    // gives an empty string for it.
    const CItem* const subject = m_item->GetType() == ItemType::Message ? FindSubject(*m_item) : nullptr;
    return GetItemName(subject ? *subject : *m_item);
}

std::string COleItems::SectionName()
{
    if (!BeginOnItem())
        return {};
    std::string path;
    for (const CItem* item = m_item.GetPlace(); item; item = item->GetParentItem()) {
        // Built from the inside out: for section B within A, `path` is "B" and then "A:B". The
        // walk begins at GetPlace, so an attachment gets the sections of its message.
        if (const auto* section = dynamic_cast<const CSection*>(item))
            path = section->GetName() + (path.empty() ? "" : ":") + path;
    }
    return path;
}

std::string COleItems::Text()
{
    if (!Begin({ObjectKind::Folder, ObjectKind::Document, ObjectKind::Subject, ObjectKind::Message, ObjectKind::File}))
        return {};
    // The kind does not settle it, since File covers both attachments and revisions. Asking before
    // FetchRecord also spares a request for an item without text.
    SetOutcome(HasItemText(*m_item), OleStatus::NotApplicable);
    return m_status == OleStatus::Done && FetchRecord() ? GetItemText(*m_item) : std::string();
}

bool COleItems::Bulletin()
{
    return Begin({ObjectKind::Subject, ObjectKind::Message}) && m_item->GetType() == ItemType::Bulletin;
}

int16_t COleItems::ErrorStatus()
{
    // Leaves the status as it is, so asking twice gives the same answer.
    return static_cast<int16_t>(m_status);
}

std::string COleItems::Property(const std::string& name)
{
    if (!Begin({ObjectKind::User}) || !FetchRecord())
        return {};
    const std::optional<UserProperty> property = LookupPropertyName(name);
    // A name that is too short to look up gives Unusable, as "x" does; one that is long enough but
    // unknown gives BadArgument, as "xyz" does.
    SetOutcome(property.has_value(), name.size() < kSignificantLetters ? OleStatus::Unusable : OleStatus::BadArgument);
    return property ? GetProperty(static_cast<const CUser&>(*m_item), *property) : std::string();
}

COleItems::Ref COleItems::LockStatus()
{
    if (!Begin({ObjectKind::Document}))
        return nullptr;
    const UserRef& owner = static_cast<const CFileDocument&>(*m_item).GetLockOwner();
    // NotApplicable here also means that nobody has locked the document.
    return owner ? MakeAutomationObject(ObjectKind::User, owner) : Fail(OleStatus::NotApplicable);
}

int16_t COleItems::NewStatus()
{
    // A message answers for itself alone, while the other kinds also give 1 for new items that
    // they contain.
    return BeginOnItem() && (m_item->IsNew() || (m_kind != ObjectKind::Message && m_item->HasNewItems()));
}
