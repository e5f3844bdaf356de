#pragma once

#include "libs/tptmgr/notices.h"
#include "libs/tptmgr/tpt_log.h"
#include "platform/window/message.h"

#include <map>
#include <memory>

/// How a receive or a write went.
enum class NETSTATUS : int16_t {
    Done = 100,
    PeerClosed = 101,
    Failed = 103,
    WouldBlock = 106,
    Written = 107,
};

constexpr int kNoSlot = -1;

/// What sets one library's frame apart from the others.
struct TransportTraits {
    const char* className;
    const char* windowTitle;
    WNDPROC windowProc; ///< Passes what is not its own to CTransportFrame::WindowProc.

    /// Whether a closed slot can be had again at once, and not only after the last registration has ended.
    bool reusesSlots;

    /// Whether calls and hang-ups are posted to the registrant, not sent.
    bool postsNotices;
};

/// What every transport library is built on: its hidden window, the map between the manager's registration indexes
/// and its own slots, and the notices to the registrants. One a library, made by LibMain and deleted by WEP.
class CTransportFrame {
public:
    explicit CTransportFrame(const TransportTraits& traits);
    CTransportFrame(const CTransportFrame&) = delete;
    CTransportFrame& operator=(const CTransportFrame&) = delete;
    ~CTransportFrame();

    /// Makes the window unless it exists.
    bool CreateNotifyWindow();
    void DestroyNotifyWindow();
    HWND GetNotifyWindow() const { return m_notifyWindow; }

    /// Frees the packets that have been processed.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    /// The start of every _TptInit: clears the last error and counts the registration. kNoSlot when all are taken.
    int OpenSlot(int rgstIdx, LOGTRACEPROC logTrace);

    /// Stops counting the registration. The slot's trace callback works until the slot is taken again.
    void CloseSlot(int slot);

    /// The slot of a registration, or kNoSlot.
    int FindLower(int rgstIdx) const;

    /// The registration in a slot, or kNoRegistration.
    int FindUpper(int slot) const;

    int CountRegistrations(APPTYPE appType) const;
    bool HasRegistrations() const;

    template <class... Args>
    void Log(int slot, std::string_view format, const Args&... args) const
    {
        TptLog(m_slots[slot].logTrace, TptLogKind::Log, format, args...);
    }

    template <class... Args>
    void Detail(int slot, std::string_view format, const Args&... args) const
    {
        TptLog(m_slots[slot].logTrace, TptLogKind::Detail, format, args...);
    }

    /// One of the TptMessage texts.
    static std::string LoadMessage(uint16_t id);

    /// Posts a copy of the message, which is kept until the registrant answers.
    void NotifyPacket(int slot, HCONNECTION connection, std::span<const uint8_t> message);

    // A notice that is sent runs the registrant's handler, which may hang up or deregister.
    void NotifyCall(int slot, HCONNECTION connection, std::string_view stationName);
    void NotifyHangup(int slot, HCONNECTION connection, HANGUPTYPE type) const;

    /// Always sent. Does nothing without a bracket.
    void NotifySent(int slot, void* bracket) const;

    /// Notes how many receive blocks are posted; more are due once three quarters of them hold data.
    void SetReceiveBlocks(int slot, int posted) const;

    /// How many more receive blocks to post now. They are counted as posted.
    int GrowReceiveBlocks(int slot) const;

private:
    struct Slot {
        bool taken = false;
        int upper = kNoRegistration;
        APPTYPE appType = APPTYPE::Invalid;
        LOGTRACEPROC logTrace = nullptr;
        tagCallRcvdParams call{};
    };

    struct Packet;

    void Notify(int slot, UINT message, HCONNECTION connection, const void* record) const;

    TransportTraits m_traits;
    bool m_classRegistered;
    HWND m_notifyWindow = kNoWindow;
    Slot m_slots[kMaxRegistrants];
    std::map<const tagPktRcvdParams*, std::unique_ptr<Packet>> m_unprocessed;
};
