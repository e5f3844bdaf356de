#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/model/read_list.h"
#include "client/vosk/model/user_cache.h"
#include "client/vosk/protocol/add_request.h"
#include "client/vosk/protocol/file_fetch.h"
#include "client/vosk/protocol/request_type.h"
#include "client/vosk/protocol/server_error.h"
#include "common/connection.h"
#include "net/flat_batch.h"
#include "toolkit/security/digest.h"

#include <set>

class CClientEnvelope;
class CDynUpdateJob;
class CFileData;
class CItemView;
class CPostBox;
class CSection;
class CWnd;
struct DeletedItem;

/// The client's side of the conversation with one server: what the login told it, a builder for each request, and the
/// dispatcher of what the server sends. Owned by whoever opened the session until the login is accepted, and from then
/// on by its Vosk.
///
/// A request that is built elsewhere takes three steps:
///
///     const JobId id = connection.StartRequest(RequestType::HitList, request);  // then write the rest
///     connection.AddJob<CLookupJob>(id, ...);
///     connection.Send(request);
///
/// A refused send ends the job at once, so hold only its id or a weak reference across Send.
class CClientConnection : public CConnection {
public:
    explicit CClientConnection(CSession& session);
    /// Hangs the session up.
    ~CClientConnection() override;

    /// The session is going away: closes the Vosk's windows.
    void DetachSession();

    /// Null until the login has been accepted.
    CVosk* GetVosk() const { return m_vosk; }
    void SetVosk(CVosk* vosk) { m_vosk = vosk; }

    /// From now on whatever arrives is ignored.
    void SetDead() { m_dead = true; }
    bool IsDead() const { return m_dead; }
    /// The server has broken the protocol: ends the session and has the string shown, unless its id is 0. The
    /// connection may be gone afterwards.
    void CloseOnError(uint16_t messageId);

    bool IsAutomation() const { return m_automation; }
    void SetAutomation(bool automation) { m_automation = automation; }

    /// The name under which the user chose the server; empty when the session was not opened from a definition.
    const std::string& GetServerName() const { return m_serverName; }
    void SetServerName(std::string name) { m_serverName = std::move(name); }

    // What the login established.

    /// What the server tells of itself when it accepts a login.
    struct LoginValues {
        uint16_t sectionCount = 0;
        uint32_t serverValue = 0;
        uint32_t serverId = 0;         ///< Also names the read-marks file.
        uint32_t readListIdentity = 0; ///< The user's record in that file.
    };
    void SetLoginValues(const LoginValues& values) { m_login = values; }
    uint32_t GetServerId() const { return m_login.serverId; }
    uint16_t GetSectionCount() const { return m_login.sectionCount; }

    /// Proves the user in the requests that set a password.
    const CDigestKey& GetSessionKey() const { return m_sessionKey; }
    void SetSessionKey(const CDigestKey& key) { m_sessionKey = key; }

    /// The user who is logged in; null until that record has come.
    const UserRef& GetOwnUser() const { return m_ownUser; }
    void SetOwnUser(UserRef user);

    /// Both are null for a user who has none. They are in no tree and no cache, though their discussions are.
    CSection* GetPersonalSection() const { return m_personalSection.get(); }
    CPostBox* GetPersonalPostBox() const;
    /// Names the section, and watches it for as long as the connection lasts.
    CSection& AdoptPersonalSection(std::unique_ptr<CSection> section);
    void AdoptPersonalPostBox(std::unique_ptr<CPostBox> postBox);

    CUserCache& GetUserCache() { return m_userCache; }
    /// Whether the server was asked for that user in vain, and so is not to be asked again.
    bool IsUserMissing(ItemId id) const { return m_missingUsers.contains(id); }
    void NoteUserMissing(ItemId id) { m_missingUsers.insert(id); }

    CReadList& GetReadList() { return m_readList; }

    ItemId GetHighestId() const { return m_highestId; }
    void NoteItemId(ItemId id) { m_highestId = std::max(m_highestId, id); }

    /// The fetch and upload jobs that are alive; each counts itself.
    int GetTransferCount() const { return m_transferCount; }
    void AddToTransferCount(int change) { m_transferCount += change; }

    // Sending.

    /// Empties the flat and writes the type and a new job id.
    JobId StartRequest(RequestType type, CFlat& request);

    /// Makes `Job(*this, id, args...)`, which the connection owns.
    template <class Job, class... Args>
    Job& AddJob(JobId id, Args&&... args)
    {
        return CConnection::AddJob<Job, CClientConnection>(id, std::forward<Args>(args)...);
    }

    /// A request's type and job id: every type takes one byte, and a job id, being negative, three.
    static constexpr size_t kRequestHeadLength = 4;
    /// The most that a request can carry behind them.
    static constexpr size_t kMaxRequestPayload = kMaxMessageLength - kRequestHeadLength;

    /// Sends the message, with all that is queued. When that fails the session stays, but the jobs of the lost messages
    /// are ended. A message longer than kMaxMessageLength is refused by itself: only its own job ends, and what was
    /// queued before it still goes.
    bool Send(const CFlat& message);
    /// The message leaves with the next Send.
    bool Queue(const CFlat& message);

    // The requests.

    /// Starts a request for the items with these ids, to which the caller adds its job.
    JobId StartFetchRequest(CFlat& request, FetchFlags parts, std::span<const ItemId> ids);

    /// Each marks the link that it is to fill as requested.
    JobId getChildren(CItem& item, uint8_t limit, FetchFlags flags);
    JobId getSiblings(CItem& item, uint8_t limit, FetchFlags flags);
    JobId getChildrenRecursive(CItem& item, uint8_t limit, FetchFlags flags);

    /// Shows the Search window, which gets the replies.
    void StartSearch(const CFlat& query);

    /// Keeps the view's section up to date. The view must call Unsubscribe before it goes, unless the Vosk is closing.
    WeakRef<CDynUpdateJob> RequestDynUpdate(CSection& section, CItemView* view);

    /// For anything but a message. A user's password is wiped.
    JobId AddItem(AddRequest request);
    /// For a reply, a subject, a private discussion or a bulletin.
    JobId AddItemEx(AddRequest request);
    /// A user's password is wiped.
    JobId StoreItem(CItem& item, StatusSlot status = {});
    JobId DeleteItem(ItemId id, RemovalKind kind);
    /// The Vosk has taken the item out already, and shows it again if the server keeps it.
    JobId DeleteItem(ItemId id, RemovalKind kind, std::unique_ptr<DeletedItem> deleted);
    JobId SendSecurityRequest(const CFlat& body);

    JobId SetTrackLevel(ItemId id, uint8_t markFlags);
    JobId RemoveTrackLevel(ItemId id);
    JobId LockFile(const CItem& document, StatusSlot status);
    JobId UnlockFile(const CItem& document, StatusSlot status);

    /// None when the file has come or, without waiting, is on its way. The user has been told of a failure.
    FileError FetchFile(const CFileData& item, FileFetch fetch);

    // Read marks.

    void QueueReadMark(const CItem& item);
    JobId MarkAllRead(const CItem& item);
    void SendReadState(const CItem& item);
    void NotifyNoNewBelow(const CItem& item);
    /// Sends the marks that are still queued, and saves the read list unless the server is just changing it.
    void FlushReadMarks();
    /// Settles whose read list is the newer one, waiting for the server's if need be. `Closed` when the session ended
    /// meanwhile.
    ServerError ExchangeReadList(uint32_t serverOrdinal);

    /// Takes the item, and the rest of its list, out of the cache so that they are fetched again.
    void DropItem(CItem& item);
    void NotifyChanged(CItem& item);

    void OnMessage(CFlat& message) override;
    std::unique_ptr<CWaitSupervisor> BeginWait() override;

protected:
    std::optional<JobId> GetNotifiedJob(int16_t type) const override;
    void OnJobCountChanged(int change) override;

private:
    CClientEnvelope& GetSendEnvelope() const;
    bool Transmit(const CFlat& message, bool now);
    JobId RequestList(RequestType type, const char* name, CItem& item, uint8_t limit, FetchFlags flags);
    template <class Job, class... Args>
    JobId SendWithJob(RequestType type, const CFlat& body, Args&&... args);
    void SetPostingAuthor(AddRequest& request) const;
    ServerError FetchReadList();

    void OnNotification(RequestType type, CFlat& message);
    void OnJobEnd(CFlat& message);
    void OnServerMessage(CFlat& message);
    void ShowServerNotice(std::string_view text);
    void OnTagUpdate(CFlat& message);
    void OnInBoxUpdate(CFlat& message);
    void OnSectionFlagged(CFlat& message, RequestType type);
    void OnVersionOffer(CFlat& message);

    CVosk* m_vosk = nullptr;
    bool m_dead = false;
    bool m_automation = false;
    std::string m_serverName;

    LoginValues m_login;
    CDigestKey m_sessionKey;
    CUserCache m_userCache;
    std::set<ItemId> m_missingUsers;
    UserRef m_ownUser;
    std::unique_ptr<CSection> m_personalSection;
    std::unique_ptr<CPostBox> m_personalPostBox;
    CReadList m_readList;

    ItemId m_highestId = 0;
    int m_transferCount = 0;
    /// The jobs whose requests have been queued but not yet sent.
    std::vector<JobId> m_queuedJobs;
    WeakRef<CWnd> m_serverMessageWindow;
};

/// Makes the outline fetch a container's children again, from the last one that is loaded.
void MarkChildrenIncomplete(CItem& container);

/// Null unless the item is in the Vosk's node cache.
CItem* FindLoadedItem(const CVosk& vosk, ItemId id);
