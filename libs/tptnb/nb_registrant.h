#pragma once

#include "libs/frame/message_frame.h"
#include "libs/frame/transport_frame.h"
#include "platform/network/netbios.h"

using PostRoutine = void (*)(tagNCB* block);

/// A block that completes through a post routine, with its data.
struct tagXNCB : tagNCB {
    int registrationIndex = kNoRegistration;
    uint32_t serial = 0;
    int eventIdx = -1; ///< Its place in the request table; a send has none.
    void* lpBracket = nullptr;
    std::vector<uint8_t> data;
};

/// One registration: a name on one adapter, and its sessions. A connection's handle is its session number.
class CNetBiosRegistrant {
public:
    CNetBiosRegistrant(CTransportFrame& frame, int slot, PostRoutine received, PostRoutine sent);

    /// kTptVersion or a negative code.
    int Start(std::string_view stationName);
    /// Takes back every block and the name. Dispatches nothing.
    void Close();

    HCONNECTION Call(std::string_view target);
    bool Send(HCONNECTION connection, const uint8_t* data, size_t length, void* bracket);
    void Hangup(HCONNECTION connection);
    bool SendDatagram(std::string_view target, std::span<const uint8_t> data);

    void OnCompleted(uint32_t serial);

private:
    static constexpr int kRequestTableSize = 7;

    int CheckDriver();
    NcbCode NBBuildDefaultName();
    NcbCode NBAddName();
    void NBDropName();
    bool isNBErr(NcbCode code, const char* text);
    void ShowError(const std::string& text, const char* caption);

    tagNCB MakeBlock(NcbCommand command) const;
    /// Issues the block and dispatches messages until it completes; after that many seconds it is cancelled.
    NcbCode Run(tagNCB& block, int seconds);
    void NBCancel(tagNCB& block);

    tagXNCB& AddBlock(NcbCommand command, PostRoutine routine, std::vector<uint8_t> data);
    /// Frees the block when the driver refuses it.
    NcbCode Issue(tagXNCB& block);
    void FreeBlock(tagXNCB& block);

    /// Listens or receives. Gives the number issued.
    int PostRequests(NcbCommand command, int count, uint8_t session = 0);
    bool IssueRequest(tagXNCB& block);

    void HandleSent(tagXNCB& block);
    void HandleAccept(tagXNCB& block);
    void HandleReceive(tagXNCB& block);
    bool HandleRead(uint8_t session, CFrameReader& reader, std::span<const uint8_t> bytes);
    bool getMsgLen(uint8_t session, CFrameReader& reader);
    bool AddToSessionList(uint8_t session);
    /// Tells the registrant, unless the session is gone already.
    void EndSession(uint8_t session, HANGUPTYPE type);

    CTransportFrame& m_frame;
    int m_slot;
    int m_rgstIdx;
    bool m_isServer;
    uint16_t m_adapter;
    PostRoutine m_received;
    PostRoutine m_sent;
    NetBiosName m_name{};
    uint8_t m_nameNumber = 0; ///< 0 while the name is not added.
    bool m_closed = false;
    std::map<uint32_t, tagXNCB> m_blocks;
    bool m_requestTable[kRequestTableSize] = {};
    std::map<HCONNECTION, CFrameReader> m_sessions;
};
