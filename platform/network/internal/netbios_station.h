#pragma once

#include "platform/network/internal/netbios_link.h"
#include "platform/network/netbios.h"
#include "platform/network/stations.h"

#include <list>
#include <map>
#include <utility>

void CompleteBlock(tagNCB& block, NcbCode code);

/// Copies as much as the block has room for. Incomplete when that is not all.
NcbCode FillBlock(tagNCB& block, std::span<const uint8_t> bytes);

/// This process on the NetBIOS network: its names, its sessions and the blocks that are pending. Name and session
/// numbers run across the adapters. A name is looked for by opening a link to every station at once.
class CNetBiosStation {
public:
    /// `onChange` has to call Advance.
    CNetBiosStation(Stations stations, CNetBiosLink::Handler onChange);

    uint32_t GetAddress() const { return m_stations.address; }
    bool IsIdle() const { return m_names.empty() && m_searches.empty(); }

    /// Pending when the block has been taken, else how it ended.
    NcbCode Start(tagNCB& block);

    /// Completes whatever can be completed now.
    void Advance();

private:
    using LinkPtr = std::unique_ptr<CNetBiosLink>;

    struct Name {
        uint8_t adapter;
        NetBiosName text;
        bool isGroup;
        int users = 1;
    };

    struct Session {
        uint8_t nameNumber;
        NetBiosName remoteName;
        LinkPtr link;
        /// Sends and the hang-up, each with the position in the stream at which it is done.
        std::list<std::pair<tagNCB*, uint64_t>> writes{};
        bool hangingUp = false;
        /// Set once it is over; it is forgotten when a receive has been told so.
        std::optional<NcbCode> end{};
    };

    /// A Call, or a name being added, with the links to the stations that have yet to answer.
    struct Search {
        tagNCB* block;
        std::list<LinkPtr> links;
        int64_t deadline;
        NcbCode failure = NcbCode::NoAnswer;
    };

    struct TimedLink {
        LinkPtr link;
        int64_t deadline;
    };

    NcbCode AddName(tagNCB& block);
    NcbCode EnterName(tagNCB& block);
    NcbCode DeleteName(const tagNCB& block);
    NcbCode Call(tagNCB& block);
    NcbCode Write(tagNCB& block);
    NcbCode SendDatagram(const tagNCB& block);
    NcbCode Await(tagNCB& block, bool isValid, NcbCode refusal);
    NcbCode Cancel(tagNCB& target);
    NcbCode GetSessionStatus(tagNCB& block) const;

    /// The number of the block's local name on its adapter, or 0.
    uint8_t FindName(const tagNCB& block) const;
    bool HasNameNumber(const tagNCB& block) const;
    bool HoldsUniqueName(const NetBiosName& text) const;
    Session* FindSession(const tagNCB& block);

    /// Takes the oldest waiting block that fits; null for none.
    tagNCB* TakeWaiting(const std::function<bool(const tagNCB&)>& fits);

    std::list<LinkPtr> Broadcast(LinkRecordType type, std::span<const uint8_t> bytes, bool toSelf) const;
    void OpenSession(tagNCB& block, LinkPtr link);
    void EndSession(Session& session, NcbCode code);

    /// Keeps a link until the peer has closed it too, so that its last records arrive.
    void Retire(LinkPtr link);

    // Each is true when it has done with its subject.
    bool ServeSearch(Search& search);
    bool ServeVisitor(TimedLink& visitor);
    bool ServeCaller(TimedLink& visitor, const NetBiosName& called, const NetBiosName& calling);
    bool ServeSession(uint8_t number, Session& session);

    void DeliverDatagram(const NetBiosName& target, const NetBiosName& sender, std::span<const uint8_t> data);

    Stations m_stations;
    CNetBiosLink::Handler m_onChange;
    std::unique_ptr<CNetBiosListener> m_listener;
    std::map<uint8_t, Name> m_names;
    std::map<uint8_t, Session> m_sessions;
    std::list<tagNCB*> m_waiting; ///< Listens and receives.
    std::list<Search> m_searches;
    std::list<TimedLink> m_visitors; ///< Links from other stations that are no session yet.
    std::list<TimedLink> m_retired;
    std::optional<CPollHook> m_deadlineHook;
};
