#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "tests/server/changes.h"
#include "tests/server/control/command.h"
#include "tests/server/store/user_view.h"

namespace {

const std::map<Kind, std::string> kKindNames = {
    {Kind::Attachment, "attachment"},
    {Kind::PostBox, "post-box"},
    {Kind::Section, "section"},
    {Kind::Bulletin, "bulletin"},
    {Kind::Mark, "mark"},
    {Kind::Fyi, "fyi"},
    {Kind::Folder, "folder"},
    {Kind::Document, "document"},
    {Kind::Reply, "reply"},
    {Kind::User, "user"},
    {Kind::Group, "group"},
    {Kind::Subject, "subject"},
    {Kind::Revision, "revision"},
};

Kind ParseKind(const std::string& name)
{
    for (const auto& [kind, kindName] : kKindNames) {
        if (kindName == name)
            return kind;
    }
    throw CommandError{"no such kind: " + name};
}

std::string JoinIds(const std::vector<Id>& ids)
{
    std::string text;
    for (const Id id : ids)
        text += Format(text.empty() ? "%u" : ",%u", id);
    return text;
}

ControlFields Describe(std::monostate)
{
    return {};
}

ControlFields Describe(const SectionData& section)
{
    return {{"icon", section.icon},
            {"policies", section.policies.GetBits()},
            {"bulletin-purge-age", section.bulletinPurgeAge},
            {"inactive-purge-age", section.inactivePurgeAge},
            {"size-limit", section.sizeLimit}};
}

ControlFields Describe(const MessageData& message)
{
    return {{"attachments", JoinIds(message.attachments)}, {"participants", JoinIds(message.participants)}};
}

ControlFields Describe(const FolderData& folder)
{
    return {{"folder-kind", folder.folderKind}};
}

ControlFields Describe(const DocumentData& document)
{
    return {{"lock-owner", document.lockOwner}};
}

ControlFields Describe(const FileData& file)
{
    return {{"size", file.size}, {"time", file.time}, {"revision", file.revision}, {"contents", file.contents}};
}

ControlFields Describe(const MarkData& mark)
{
    return {{"target", mark.target}, {"level", (mark.flags & kTrackLevelBits) >> kTrackLevelShift}};
}

ControlFields Describe(const FyiData& fyi)
{
    return {{"target", fyi.target}, {"recipients", JoinIds(fyi.recipients)}};
}

ControlFields Describe(const UserData& user)
{
    return {{"last-name", user.lastName},
            {"first-name", user.firstName},
            {"middle-name", user.middleName},
            {"department", user.department},
            {"phone", user.phone},
            {"company", user.company},
            {"job-title", user.jobTitle},
            {"location", user.location},
            {"email", user.email},
            {"fax", user.fax},
            {"comments", user.comments},
            {"administrator", user.isAdministrator},
            {"outsider", user.isOutsider}};
}

ControlFields Describe(const GroupData& group)
{
    return {{"members", JoinIds(group.members)}};
}

void AnswerItem(Command& command, const StoredItem& item)
{
    ControlFields row = std::visit([](const auto& data) { return Describe(data); }, item.data);
    row.insert({{"id", item.id},
                {"kind", kKindNames.at(item.kind)},
                {"parent", item.parent},
                {"author", item.author},
                {"posted", item.posted},
                {"title", item.title},
                {"text", item.text}});
    if (command.Has("user")) {
        const CUserView view(command.store, command.GetAccount().user);
        row.insert({{"unread", view.IsUnread(item)},
                    {"level", view.GetTrackBits(item) >> kTrackLevelShift},
                    {"rights", view.GetRights(item).GetBits()}});
    }
    command.Answer(std::move(row));
}

void OnItem(Command& command)
{
    AnswerItem(command, command.GetItem("item"));
}

void OnItems(Command& command)
{
    for (const auto& [id, item] : command.store.GetItems()) {
        if (!command.Has("kind") || item.kind == ParseKind(command.Text("kind")))
            AnswerItem(command, item);
    }
}

void OnChildren(Command& command)
{
    const StoredItem* parent = command.Has("item") ? &command.GetItem("item") : nullptr;
    if (const Account* account = parent ? command.store.FindAccount(parent->id) : nullptr) {
        for (const auto& [id, mark] : account->marks)
            AnswerItem(command, mark);
    }
    for (const Id id : parent ? parent->children : command.store.GetRootSections())
        AnswerItem(command, command.store.Get(id));
}

/// A section stands for its post box, unless a section is posted; a private discussion needs no parent.
const StoredItem* GetParentFor(const Command& command, bool forSection)
{
    if (command.Has("with"))
        return &command.store.Get(PostBoxOf(command.GetAccount().personalSection));
    if (!command.Has("parent"))
        return nullptr;
    const StoredItem& parent = command.GetItem("parent");
    return parent.kind == Kind::Section && !forSection ? &command.store.Get(PostBoxOf(parent.id)) : &parent;
}

Draft MakeDraft(const Command& command, Kind kind)
{
    const std::string contents = command.Text("contents");
    if (kind == Kind::Revision)
        return {MakeFile(kind, command.Text("title"), contents, GetClockTime())};

    Draft draft{StoredItem::Make(kind, command.Text("title"), command.Text("text"))};
    if (kind == Kind::Document)
        draft.files.push_back(MakeFile(Kind::Revision, "", contents, GetClockTime()));
    if (draft.item.IsMessage() && command.Has("attachment"))
        draft.files.push_back(MakeFile(Kind::Attachment, command.Text("attachment"), contents, GetClockTime()));
    if (kind == Kind::Subject && command.Has("with")) {
        draft.item.As<MessageData>().participants =
            command.store.ExpandGroups({command.GetAccount().user, command.GetItem("with").id});
    }
    if (kind == Kind::Section && !command.Has("parent"))
        draft.item.As<SectionData>().grants[kEveryoneId] = kMemberRights;
    return draft;
}

void OnPost(Command& command)
{
    const StoredItem* parent = GetParentFor(command, command.Text("kind") == "section");
    const Kind usual = parent && parent->IsMessage() ? Kind::Reply : Kind::Subject;
    const Kind kind = command.Has("kind") ? ParseKind(command.Text("kind")) : usual;
    if (!CStore::CanHold(parent, kind))
        throw CommandError{"no " + kKindNames.at(kind) + " can be posted there"};

    Draft draft = MakeDraft(command, kind);
    draft.item.parent = parent ? parent->id : kNoId;
    AnswerItem(command, CChanges(command.server, nullptr).Add(std::move(draft), command.GetAccount().user));
}

void OnDelete(Command& command)
{
    const StoredItem& item = command.GetItem("item");
    if (!command.store.CanRemove(item))
        throw CommandError{"cannot be deleted: " + command.Text("item")};
    CChanges(command.server, nullptr).Remove(item);
}

void OnLock(Command& command)
{
    StoredItem& document = command.GetItem("item");
    if (document.kind != Kind::Document)
        throw CommandError{"not a document: " + command.Text("item")};
    CChanges(command.server, nullptr).SetLockOwner(document, command.Has("user") ? command.GetAccount().user : kNoId);
}

void OnGrant(Command& command)
{
    StoredItem& section = command.GetItem("item");
    if (section.kind != Kind::Section)
        throw CommandError{"not a section: " + command.Text("item")};
    section.As<SectionData>().grants[command.GetItem("to").id] =
        Rights::FromBits(static_cast<uint16_t>(command.Number("rights")));
}

void SetTreeRead(Command& command, const StoredItem& item)
{
    command.GetAccount().SetRead(item.id, command.Number("read", 1) != 0);
    for (const Id child : item.children)
        SetTreeRead(command, command.store.Get(child));
}

void OnAccount(Command& command)
{
    Account& account = command.GetAccount();
    account.readListOrdinal = static_cast<uint32_t>(command.Number("ordinal", account.readListOrdinal));
    if (command.Has("read-list"))
        account.readListBytes = BytesFromHex(command.Text("read-list"));
    command.Answer(
        {{"id", account.user}, {"ordinal", account.readListOrdinal}, {"personal-section", account.personalSection}});
}

void OnNumbering(Command& command)
{
    const int64_t day = command.Number("day", -1);
    const int64_t sequence = command.Number("sequence", -1);
    if (day < 0 || day >> (32 - kSequenceBits) != 0 || sequence < 0 || sequence >> kSequenceBits != 0)
        throw CommandError{"no such day and sequence: " + command.Text("day") + " " + command.Text("sequence")};
    const Id next = static_cast<Id>(day << kSequenceBits | sequence);
    if (!command.store.NumberFrom(next))
        throw CommandError{"ids are given in order"};
    command.Answer({{"next", next}});
}

void OnAddUsers(Command& command)
{
    for (int number = 0; number < command.Number("count", 1); ++number) {
        UserData user;
        user.lastName = Format("%c%cx%04d", 'A' + number % 26, 'a' + number / 26 % 26, number);
        user.firstName = "Pat";
        Draft draft;
        draft.item = StoredItem::Make(Kind::User);
        draft.item.data = std::move(user);
        command.store.Add(std::move(draft));
    }
}

const CCommandTable kCommands{
    {"item", OnItem},           {"items", OnItems},
    {"children", OnChildren},   {"post", OnPost},
    {"delete", OnDelete},       {"lock", OnLock},
    {"grant", OnGrant},         {"set-read", [](Command& command) { SetTreeRead(command, command.GetItem("item")); }},
    {"account", OnAccount},     {"add-users", OnAddUsers},
    {"numbering", OnNumbering},
};

} // namespace
