#pragma once

#include "client/automation/object_kind.h"
#include "client/vosk/model/item.h"
#include "platform/automation/dispatch.h"

class CMessage;
class COleSearchResults;

/// What `ErrorStatus` answers.
enum class OleStatus : int16_t {
    Done = 0,
    NotApplicable = 1,
    BadArgument = 2,
    NoSession = 3,
    Refused = 4,
    RequestFailed = 5,
    NotFound = 6,
    Adding = 7,
    Unusable = 8,
};

/// Keeps an item for an object or a walk: a user by sharing it, anything else by a lock.
class CKeptItem {
public:
    CKeptItem() = default;
    CKeptItem(CItem* item) : m_node(item) {}
    CKeptItem(CNodeRef node) : m_node(std::move(node)) {}
    /// An attachment lasts only as long as its message.
    CKeptItem(CItem& attachment, CNodeRef message) : m_message(std::move(message)), m_node(&attachment) {}
    CKeptItem(UserRef user) : m_user(std::move(user)) {}

    /// Null when the item has gone all the same.
    CItem* Get() const;
    /// Where it lies in the tree: for an attachment, its message.
    CItem* GetPlace() const { return m_message ? AsItem(m_message) : Get(); }
    CItem* operator->() const { return Get(); }
    CItem& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    CNodeRef m_message;
    CNodeRef m_node;
    UserRef m_user;
};

/// Whatever a script can hold: the application, a Vosk, an item or a search. Shared by the scripts and by the objects
/// that were made from it. It counts as a view of its Vosk, which therefore outlasts every wait, though it may close.
///
/// No member fails towards its caller: it gives null, 0 or no text, and leaves a status. docs/automation.md describes
/// them.
class COleItems : public CDispatchObject, public std::enable_shared_from_this<COleItems> {
public:
    using Ref = std::shared_ptr<COleItems>;

    static DispatchClass GetDispatchClass();

    /// The application object.
    COleItems();
    COleItems(ObjectKind kind, Ref application, Ref parent, CVosk& vosk, CKeptItem item);
    ~COleItems() override;

private:
    /// False ends the walk.
    using Visitor = std::function<bool(const CKeptItem&)>;

    // The members that read.
    Ref Application();
    Ref Parent();
    std::string Type();
    Ref Author();
    int16_t Level();
    std::string Name();
    std::string SectionName();
    std::string Text();
    bool Bulletin();
    int16_t ErrorStatus();
    std::string Property(const std::string& name);
    Ref LockStatus();
    int16_t NewStatus();

    // The members that look for items.
    int16_t Count(const std::string& kindName);
    Ref Find(const std::string& kindName, const ObjectArgument& startAfter, const std::string& pattern, int16_t flags);
    Ref Navigate(const std::string& path, int16_t flags);
    Ref AddSearch(const std::string& text, const std::string& fromDate, const std::string& toDate,
                  const std::string& files, int16_t flags);

    // The members that change something.
    Ref AddVosk(const std::string& connection, const std::string& userName, const std::string& password);
    Ref AddSection(const std::string& name);
    Ref AddFolder(const std::string& name, const std::string& description, int16_t folderFlags);
    Ref AddSubject(const std::string& subject, const std::string& text, const PathArgument& files, int16_t flags);
    Ref AddMessage(const std::string& text, const PathArgument& files, int16_t flags);
    Ref AddUser(const std::string& name, const std::string& title, const std::string& company,
                const std::string& department, const std::string& location, const std::string& phone,
                const std::string& email, const std::string& fax, const std::string& remarks,
                const std::string& password, int16_t flags);
    Ref AddDocument(const PathArgument& path, const std::string& description, int16_t flags);
    Ref AddFile(const PathArgument& path, const std::string& comment);
    void LockSet();
    void LockRelease();
    void NewClear();
    void Remove();
    void SaveAs(const PathArgument& path);
    void MoveItem(const ObjectArgument& target);

    /// Opens a member that needs the Vosk and the item. False, with the status set, when it cannot be carried out.
    bool Begin(std::initializer_list<ObjectKind> kinds);
    bool BeginUnless(std::initializer_list<ObjectKind> kinds);
    /// Likewise for one that applies to anything in the tree.
    bool BeginOnItem();
    /// To be asked again after a wait. Sets the status when false.
    bool IsUsable();
    /// Sets the status, and stands for the null object.
    std::nullptr_t Fail(OleStatus status);
    void SetOutcome(bool succeeded, OleStatus failure);
    /// Sets the status when false.
    bool FetchRecord();

    Ref MakeAutomationObject(ObjectKind kind, CKeptItem item);
    /// For the application object.
    Ref MakeVoskObject(CVosk& vosk);
    /// Null unless the argument is an object with an item of this Vosk.
    CKeptItem GetItemOf(const ObjectArgument& argument) const;
    bool IsItemHeldByAnother() const;

    Ref FindVosk(const std::string& pattern, int16_t flags);
    void ForEachCandidate(ObjectKind kind, FetchFlags depth, const Visitor& visit);
    CNodeRef NavigatePath(const CNodeRef& section, std::span<const std::string> names, int16_t flags);

    /// Where a discussion or a folder goes: a section's post box, or else the item itself.
    CNodeRef GetContainer();
    Ref CreateAutomationPosting(ObjectKind kind, std::unique_ptr<CMessage> message, std::string text,
                                const PathArgument& files, int16_t flags);

    ObjectKind m_kind = ObjectKind::Application;
    Ref m_application;
    Ref m_parent;
    WeakRef<CVosk> m_vosk;
    CKeptItem m_item;
    std::shared_ptr<COleSearchResults> m_results;
    OleStatus m_status = OleStatus::Done;
};
