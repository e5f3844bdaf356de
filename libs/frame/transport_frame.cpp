/*
 * Keeps a fixed table of slots that ties the manager's registration indexes to a library's own,
 * and turns transport events into window messages. OpenSlot fills a slot, the notices find the
 * registrant's window through it, and CloseSlot cuts that link. NotifyPacket holds each posted
 * copy in m_unprocessed until the answer comes back through WindowProc.
 */
#include "libs/frame/transport_frame.h"

#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/tptmgr.h"
#include "platform/window/styles.h"
#include "platform/window/window_class.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kMoreClientBlocks = 4;
constexpr int kMoreServerBlocks = 24;

/// By type. Constants, so that a posted notice can point to one.
constexpr tagHangupRcvdParams kHangupRecords[] = {
    {HANGUPTYPE::hangupWatchdog}, {HANGUPTYPE::hangupSndNoRsp},      {HANGUPTYPE::hangupLocal},
    {HANGUPTYPE::hangupRemote},   {HANGUPTYPE::hangupNoServerSlots},
};

} // namespace

// The record's span points into bytes, so bytes must not change once the record is filled. Being
// on the heap, the record keeps its address while the packet's owner moves into the map.
struct CTransportFrame::Packet {
    std::vector<uint8_t> bytes;
    tagPktRcvdParams record;
};

CTransportFrame::CTransportFrame(const TransportTraits& traits)
    : m_traits(traits),
      m_classRegistered(RegisterClass({.name = traits.className, .cursor = 0, .procedure = traits.windowProc}))
{
}

CTransportFrame::~CTransportFrame()
{
    // A window class cannot be unregistered while one of its windows exists, so the window goes
    // first. Packets still unanswered are freed afterwards with the members.
    DestroyNotifyWindow();
    if (m_classRegistered)
        UnregisterClass(m_traits.className);
}

bool CTransportFrame::CreateNotifyWindow()
{
    if (m_classRegistered && !m_notifyWindow) {
        m_notifyWindow = CreateWindow({.className = m_traits.className,
                                       .text = m_traits.windowTitle,
                                       .style = WS_OVERLAPPEDWINDOW,
                                       .x = CW_USEDEFAULT,
                                       .cx = CW_USEDEFAULT});
    }
    return m_notifyWindow != kNoWindow;
}

void CTransportFrame::DestroyNotifyWindow()
{
    if (m_notifyWindow)
        DestroyWindow(std::exchange(m_notifyWindow, kNoWindow));
}

LRESULT CTransportFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WMU_PACKET_PROCESSED)
        return DefWindowProc(window, message, wParam, lParam);
    // The pointer is only compared, not read, so an unknown or repeated answer frees nothing.
    m_unprocessed.erase(FromParam<const tagPktRcvdParams>(lParam));
    return 0;
}

int CTransportFrame::OpenSlot(int rgstIdx, LOGTRACEPROC logTrace)
{
    TptSetLastErr(TptError::None);
    // Without slot reuse, closed slots stay taken until this point, when no registration is left.
    if (!HasRegistrations()) {
        for (Slot& slot : m_slots)
            slot.taken = false;
    }

    // The window goes with the last registration, but the library may have stayed loaded.
    if (!CreateNotifyWindow())
        return kNoSlot;

    for (int slot = 0; slot < kMaxRegistrants; ++slot) {
        if (!m_slots[slot].taken) {
            // The type is copied here, so it must be set in the manager beforehand; later changes
            // there do not reach the counts.
            m_slots[slot] = {true, rgstIdx, TptGetAppType(rgstIdx), logTrace};
            return slot;
        }
    }
    return kNoSlot;
}

void CTransportFrame::CloseSlot(int slot)
{
    m_slots[slot].taken = !m_traits.reusesSlots;
    m_slots[slot].upper = kNoRegistration;
    m_slots[slot].appType = APPTYPE::Invalid;
}

int CTransportFrame::FindLower(int rgstIdx) const
{
    // Unused slots hold kNoRegistration too, so without this check a search for it would return
    // one of them.
    for (int slot = 0; slot < kMaxRegistrants && rgstIdx != kNoRegistration; ++slot) {
        if (m_slots[slot].upper == rgstIdx)
            return slot;
    }
    return kNoSlot;
}

int CTransportFrame::FindUpper(int slot) const
{
    return slot >= 0 && slot < kMaxRegistrants ? m_slots[slot].upper : kNoRegistration;
}

int CTransportFrame::CountRegistrations(APPTYPE appType) const
{
    const auto matches = [&](const Slot& slot) { return slot.appType == appType; };
    return static_cast<int>(std::count_if(std::begin(m_slots), std::end(m_slots), matches));
}

bool CTransportFrame::HasRegistrations() const
{
    return CountRegistrations(APPTYPE::Client) + CountRegistrations(APPTYPE::Server) > 0;
}

std::string CTransportFrame::LoadMessage(uint16_t id)
{
    char text[kRscStringSize];
    TptGetRscString(id, text);
    return text;
}

void CTransportFrame::NotifyPacket(int slot, HCONNECTION connection, std::span<const uint8_t> message)
{
    auto packet = std::make_unique<Packet>();
    packet->bytes.assign(message.begin(), message.end());
    const tagPktRcvdParams* record = &(packet->record = {FindUpper(slot), m_notifyWindow, packet->bytes});
    // If the post fails, no answer will come, so the packet is not stored and is freed on return.
    if (PostMessage(TptGetWinHandle(record->rgstIdx), WMU_PACKET_RECEIVED, connection, ToParam(record)))
        m_unprocessed.emplace(record, std::move(packet));
}

void CTransportFrame::NotifyCall(int slot, HCONNECTION connection, std::string_view stationName)
{
    // The record lives in the slot because a posted notice is read after this method returns. The
    // assignment also zeroes the name, so copying at most 25 of its 26 characters leaves a final
    // NUL.
    tagCallRcvdParams& record = m_slots[slot].call = {FindUpper(slot)};
    stationName.copy(record.stationName, sizeof record.stationName - 1);
    Notify(slot, WMU_CALL_RECEIVED, connection, &record);
}

void CTransportFrame::NotifyHangup(int slot, HCONNECTION connection, HANGUPTYPE type) const
{
    Notify(slot, WMU_HANGUP_RECEIVED, connection, &kHangupRecords[static_cast<int>(type)]);
}

void CTransportFrame::NotifySent(int slot, void* bracket) const
{
    // A record on the stack will do, as SendMessage returns only after the handler has run.
    const tagPktSentParams record{FindUpper(slot), bracket};
    if (bracket)
        SendMessage(TptGetWinHandle(record.rgstIdx), WMU_PACKET_SENT, 0, ToParam(&record));
}

void CTransportFrame::Notify(int slot, UINT message, HCONNECTION connection, const void* record) const
{
    const HWND registrant = TptGetWinHandle(FindUpper(slot));
    if (m_traits.postsNotices)
        PostMessage(registrant, message, connection, ToParam(record));
    else
        SendMessage(registrant, message, connection, ToParam(record));
}

void CTransportFrame::SetReceiveBlocks(int slot, int posted) const
{
    TptSetCBPosted(FindUpper(slot), posted);
    // Rounds up: 24 posted blocks give 18, 10 give 8, and fewer than 4 give the full count.
    TptSetCBThreshold(FindUpper(slot), posted - posted / 4);
}

int CTransportFrame::GrowReceiveBlocks(int slot) const
{
    const int rgstIdx = FindUpper(slot);
    const int inUse = TptGetCBInUse(rgstIdx);
    const int threshold = TptGetCBThreshold(rgstIdx);
    // Without a registration both counts are -1, which would pass for a reached threshold, hence
    // the separate check.
    if (rgstIdx == kNoRegistration || inUse < threshold)
        return 0;
    const int more = m_slots[slot].appType == APPTYPE::Client ? kMoreClientBlocks : kMoreServerBlocks;
    // A client with 24 posted and 18 in use gets 4 more, which makes 28 posted and a threshold of
    // 21.
    SetReceiveBlocks(slot, TptGetCBPosted(rgstIdx) + more);
    Detail(slot, "CBInUse=%d:threshold %d exceeded:additional %d allocated", inUse, threshold, more);
    return more;
}
