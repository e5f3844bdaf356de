/*
 * Carries out the members that change something. Those that add to the tree check their arguments,
 * build the item and have AddChild post it and wait; MakeAutomationObject then wraps the result or
 * turns a null into a status. Subjects, bulletins and replies share CreateAutomationPosting.
 * Remove and MoveItem work on an item that the object itself has locked, so they let go of it
 * during the wait, keep a weak reference, and take it back afterwards if it still exists.
 */
#include "client/automation/item_access.h"
#include "client/automation/ole_items.h"
#include "client/base/message_text.h"
#include "client/connect/login.h"
#include "client/files/documents.h"
#include "client/view/item_drag.h"
#include "client/view/move_copy_job.h"
#include "client/vosk/model/folder.h"
#include "client/vosk/model/item_deletion.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "toolkit/misc/xfer_file.h"

namespace {

// Bits of the `flags` argument, which can be combined: 0x05 posts anonymously and marks the
// discussion. The groups below use the same values for other members, so a bit has a meaning only
// within its own group. AddSubject alone looks at the bulletin bit.
constexpr int16_t kPostAnonymously = 0x01;
constexpr int16_t kPostBulletin = 0x02;
constexpr int16_t kMarkDiscussion = 0x04;

constexpr int16_t kAdministrator = 0x01;
constexpr int16_t kOutsideUser = 0x02;

constexpr int16_t kKeepDocumentLocked = 0x01;

/// The last path first. Nothing when a file cannot be read, or there are too many.
std::optional<AttachmentList> ParseAttachmentList(const std::string& files)
{
    // An empty argument gives an empty list, which is a valid posting without attachments and
    // differs from the nothing returned on failure.
    AttachmentList attachments;
    for (const std::string& path : SplitAttachmentPaths(files)) {
        auto attachment = std::make_unique<CAttachment>();
        attachment->SetLocalPath(GetFullPath(path));
        attachment->SetName(Utf8ToAnsi(GetFileNameOf(path)));
        // The count is tested before the insertion, so exactly `kMaxAttachments` files pass and
        // one more fails the whole list. The file is opened only to learn whether it can be read.
        if (attachments.size() == kMaxAttachments || CFile().Open(path, FileMode::Read) != FileError::None ||
            !attachment->ReadFileStatus())
            return std::nullopt;
        attachments.insert(attachments.begin(), std::move(attachment));
    }
    return attachments;
}

} // namespace

COleItems::Ref COleItems::AddVosk(const std::string& connection, const std::string& userName,
                                  const std::string& password)
{
    if (!Begin({ObjectKind::Application}))
        return nullptr;
    CVosk* const vosk = OpenSessionFromString(connection, userName, password);
    return vosk ? MakeVoskObject(*vosk) : Fail(OleStatus::NoSession);
}

CNodeRef COleItems::GetContainer()
{
    if (m_item->GetType() != ItemType::Section)
        return m_item.Get();
    // Asked for ahead, so that the post box is already on its way when GetPostBox looks for it. If
    // there is none, AddChild gets a null parent and posts nothing.
    PrefetchChildren(*m_vosk, *m_item, FetchFlag::Summary);
    return m_vosk->GetPostBox(m_item.Get());
}

COleItems::Ref COleItems::AddSection(const std::string& name)
{
    if (!Begin({ObjectKind::Vosk, ObjectKind::Section}))
        return nullptr;
    if (name.empty())
        return Fail(OleStatus::BadArgument);
    return MakeAutomationObject(ObjectKind::Section, AddSubsection(*m_vosk, m_item.Get(), name));
}

COleItems::Ref COleItems::AddFolder(const std::string& name, const std::string& description, int16_t folderFlags)
{
    if (!Begin({ObjectKind::Vosk, ObjectKind::Section, ObjectKind::Folder}))
        return nullptr;
    // The kind is a single byte, so 0 to 255 pass and -1 or 256 are refused. The cast below
    // therefore loses nothing.
    if (name.empty() || !std::in_range<uint8_t>(folderFlags))
        return Fail(OleStatus::BadArgument);

    auto folder = std::make_unique<CFolder>();
    std::string trimmed = description;
    TrimMessageText(trimmed);
    folder->SetName(name);
    folder->SetDescription(std::move(trimmed));
    folder->SetKind(static_cast<uint8_t>(folderFlags));

    const CNodeRef container = GetContainer();
    const CNodeRef added = AddChild(*m_vosk, container, std::move(folder));
    // A folder in a post box counts as one of its discussions, and the count is kept up by hand.
    // It changes only when the folder was really added, and not for a folder within a folder.
    if (auto* const postBox = container.As<CPostBox>(); postBox && added)
        postBox->SetDiscussionCount(postBox->GetDiscussionCount() + 1);
    return MakeAutomationObject(ObjectKind::Folder, added);
}

COleItems::Ref COleItems::AddSubject(const std::string& subject, const std::string& text, const PathArgument& files,
                                     int16_t flags)
{
    if (!Begin({ObjectKind::Vosk, ObjectKind::Section, ObjectKind::Folder, ObjectKind::Document}))
        return nullptr;
    if (subject.empty())
        return Fail(OleStatus::BadArgument);

    std::unique_ptr<CMessage> message;
    if (flags & kPostBulletin)
        message = std::make_unique<CBulletin>();
    else
        message = std::make_unique<CSubject>();
    message->SetSubject(subject);
    return CreateAutomationPosting(ObjectKind::Subject, std::move(message), text, files, flags);
}

COleItems::Ref COleItems::AddMessage(const std::string& text, const PathArgument& files, int16_t flags)
{
    if (!Begin({ObjectKind::Subject, ObjectKind::Message}))
        return nullptr;
    return CreateAutomationPosting(ObjectKind::Message, std::make_unique<CMessage>(), text, files, flags);
}

COleItems::Ref COleItems::CreateAutomationPosting(ObjectKind kind, std::unique_ptr<CMessage> message, std::string text,
                                                  const PathArgument& files, int16_t flags)
{
    // ErrorStatus gives Adding until a failure or MakeAutomationObject replaces it.
    m_status = OleStatus::Adding;
    TrimMessageText(text);
    std::optional<AttachmentList> attachments = ParseAttachmentList(files.bytes);
    // Tested after the trimming, so a text of which nothing remains is refused as well, even when
    // there are attachments.
    if (text.empty() || !attachments)
        return Fail(OleStatus::BadArgument);
    if (!IsUsable())
        return nullptr;
    message->SetText(std::move(text));
    message->SetAttachments(std::move(*attachments));

    AddOptions options;
    const CItem* const discussion = kind == ObjectKind::Message ? FindDiscussionTop(*m_item) : nullptr;
    // A new subject has no discussion yet, so the flag always takes effect and the item itself
    // gets the level. For a reply it works only while the discussion has no level, so one that was
    // already chosen stays.
    if ((flags & kMarkDiscussion) && (!discussion || discussion->GetTrackLevel() == TrackLevel::None)) {
        options = TrackLevelToAddOptions(TrackLevel::High);
        if (kind == ObjectKind::Subject)
            message->SetTrackLevel(TrackLevel::High);
    }
    // Has to come after the block above, which replaces `options` as a whole and would drop this
    // bit.
    options.Set(AddOption::Anonymous, (flags & kPostAnonymously) != 0);
    return MakeAutomationObject(kind, AddChild(*m_vosk, GetContainer(), std::move(message), options));
}

COleItems::Ref COleItems::AddUser(const std::string& name, const std::string& title, const std::string& company,
                                  const std::string& department, const std::string& location, const std::string& phone,
                                  const std::string& email, const std::string& fax, const std::string& remarks,
                                  const std::string& password, int16_t flags)
{
    if (!Begin({ObjectKind::Vosk}))
        return nullptr;

    CPName parsed;
    parsed.Parse(name);
    auto user = std::make_unique<CUser>();
    user->SetName(parsed);
    // Follows the order of the fields in UserProfile, where fax comes before email, unlike in the
    // parameters. As these are all text, the compiler would not notice a swap.
    user->SetProfile({title, company, department, location, phone, fax, email, remarks, {}});
    user->SetPassword(password);
    user->SetAdministrator(flags & kAdministrator);
    user->SetOutsideUser(flags & kOutsideUser);
    // Users lie outside the tree, so there is no parent to give and AddChild cannot be used. The
    // new user is handed over here, which is why another one is made below from the id.
    if (!m_vosk->AddItem(nullptr, std::move(user), {}, {}, WaitMode::Wait))
        return Fail(OleStatus::Refused);

    // The rest of the record is fetched when a property is asked for.
    const UserRef added = std::make_shared<CUser>(GetLastAddedItemId());
    // Lets Name answer without fetching the record.
    added->SetName(std::move(parsed));
    return MakeAutomationObject(ObjectKind::User, added);
}

COleItems::Ref COleItems::AddDocument(const PathArgument& path, const std::string& description, int16_t flags)
{
    if (!Begin({ObjectKind::Folder}))
        return nullptr;
    const AddMode mode = flags & kKeepDocumentLocked ? AddMode::KeepLocked : AddMode::Ordinary;
    const auto add = [&] {
        // Whatever is not Posted counts as not added, so AddChild gives null. The item is used
        // only when AddChild calls this, after it has checked that the parent is still there.
        return AddFileItem(*m_vosk, *m_item, path.bytes, description, mode) == AddFileResult::Posted;
    };
    return MakeAutomationObject(ObjectKind::Document, AddChild(*m_vosk, m_item.Get(), add));
}

COleItems::Ref COleItems::AddFile(const PathArgument& path, const std::string& comment)
{
    if (!Begin({ObjectKind::Document}))
        return nullptr;
    const auto add = [&] {
        // The mode is fixed, whereas AddDocument lets the caller choose it.
        return AddFileRevision(*m_vosk, static_cast<CFileDocument&>(*m_item), comment, path.bytes, AddMode::KeepLocked);
    };
    return MakeAutomationObject(ObjectKind::File, AddChild(*m_vosk, m_item.Get(), add));
}

void COleItems::LockSet()
{
    if (!Begin({ObjectKind::Document}))
        return;
    auto& document = static_cast<CFileDocument&>(*m_item);
    // A document that is already locked gives NotApplicable without a request, and so does a lock
    // that was refused. LockRelease mirrors this.
    SetOutcome(!document.IsLocked() && m_vosk->LockFile(document), OleStatus::NotApplicable);
}

void COleItems::LockRelease()
{
    if (!Begin({ObjectKind::Document}))
        return;
    auto& document = static_cast<CFileDocument&>(*m_item);
    SetOutcome(document.IsLocked() && m_vosk->UnlockFile(document), OleStatus::NotApplicable);
}

void COleItems::NewClear()
{
    if (BeginOnItem())
        MarkItemRead(*m_vosk, *m_item);
}

void COleItems::Remove()
{
    if (!BeginUnless({ObjectKind::Application, ObjectKind::Search}))
        return;
    const bool isUser = m_kind == ObjectKind::User;
    // The Vosk would refuse as well, but with a box that somebody has to close.
    if (!isUser && IsItemHeldByAnother()) {
        m_status = OleStatus::Refused;
        return;
    }

    // The lock of this object is dropped for the deletion, and the weak reference still finds the
    // item. A user is held by sharing, and letting go could end the very object that is to be
    // deleted, so it is kept until the outcome is known.
    const WeakRef<CItem> item = m_item.Get();
    if (!isUser)
        m_item = {};
    SetOutcome(DeleteItemAndWait(*m_vosk, *item), OleStatus::Refused);
    // Once the item is deleted, the object stays empty and later members that need it give
    // Unusable. After a failure it takes the item back, so the script can go on using it.
    if (m_status == OleStatus::Done)
        m_item = {};
    else if (!isUser)
        m_item = item.Get();
}

void COleItems::SaveAs(const PathArgument& path)
{
    if (!Begin({ObjectKind::Document, ObjectKind::File}))
        return;
    if (path.bytes.empty()) {
        m_status = OleStatus::BadArgument;
        return;
    }
    // Waits for the copy to finish, so that the status can tell how it went.
    const FileFetch fetch{.mode = FetchFileMode::Copy, .destination = GetFullPath(path.bytes), .wait = WaitMode::Wait};
    SetOutcome(m_vosk->OpenFileItem(static_cast<CFileData&>(*m_item), fetch) == FileError::None, OleStatus::Unusable);
}

void COleItems::MoveItem(const ObjectArgument& target)
{
    if (!BeginUnless({ObjectKind::Application, ObjectKind::User, ObjectKind::File}))
        return;
    CKeptItem parent = GetItemOf(target);
    // The same rule as for dragging decides what may go where, and only a plain move is accepted.
    // A target that is missing or belongs to another Vosk comes out of GetItemOf as null and ends
    // here too.
    if (!parent || !m_item || GetItemDropEffect(*m_vosk, *m_item, *parent) != DROPEFFECT_MOVE) {
        m_status = OleStatus::BadArgument;
        return;
    }
    // Only sections lie directly in a section. Anything else goes into its post box, as with the
    // members that add.
    if (parent && m_item && parent->GetType() == ItemType::Section && m_item->GetType() != ItemType::Section)
        parent = m_vosk->GetPostBox(parent.Get());
    SetOutcome(static_cast<bool>(parent), OleStatus::RequestFailed);
    // IsUsable comes first, so that a closing Vosk replaces RequestFailed with Unusable.
    if (!IsUsable() || !parent)
        return;

    // Receives the result of the job, so it has to last until the wait is over and the outcome has
    // been read.
    const StatusSlot status;
    const JobId job = RequestMove(*m_vosk, *m_item, *parent, {}, status);
    // A reply that becomes a discussion is replaced by another item, which a lock would prevent.
    const WeakRef<CItem> item = m_item.Get();
    m_item = {};
    m_vosk->WaitForJobResult(job, status);
    // When a reply was replaced by another item, this gives null: the move counts as done, but the
    // object is Unusable from then on.
    m_item = item.Get();
    SetOutcome(status.Get() == 0, OleStatus::RequestFailed);
}
