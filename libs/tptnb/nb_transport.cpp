/*
 * Keeps one registrant per slot and leads calls and completed blocks to it. PostBlock turns a
 * completed block into a window message, and WindowProc turns that message back into an
 * OnCompleted call on the registrant found by its index. Init fills a slot and Shutdown empties
 * it, with the frame mapping registration indices to slots.
 */
#include "libs/tptnb/nb_transport.h"

#include "platform/window/input.h"

#include <utility>

CNetBiosTransport::CNetBiosTransport(WNDPROC windowProc, PostRoutine received, PostRoutine sent)
    : m_frame({.className = "NetBiosNotify",
               .windowTitle = "NetBIOS Window",
               .windowProc = windowProc,
               .reusesSlots = false,
               .postsNotices = true}),
      m_received(received), m_sent(sent)
{
}

LRESULT CNetBiosTransport::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WMU_PACKET_RECEIVED && message != WMU_PACKET_SENT)
        return m_frame.WindowProc(window, message, wParam, lParam);
    // The registration may have ended while the message waited, and then the message is dropped.
    // The shared pointer keeps the registrant alive through OnCompleted even if its slot is
    // emptied meanwhile.
    if (const auto registrant = Find(static_cast<int>(wParam)))
        registrant->OnCompleted(static_cast<uint32_t>(lParam));
    return 0;
}

// The block must be a tagXNCB, as the downcast is not checked.
void CNetBiosTransport::PostBlock(UINT message, const tagNCB& block) const
{
    // By number, as a shutdown frees the block while its message may still wait.
    const auto& own = static_cast<const tagXNCB&>(block);
    PostMessage(m_frame.GetNotifyWindow(), message, own.registrationIndex, own.serial);
}

int CNetBiosTransport::Init(int rgstIdx, std::string_view stationName, LOGTRACEPROC logTrace)
{
    const int slot = m_frame.OpenSlot(rgstIdx, logTrace);
    if (slot == kNoSlot)
        return kNoSlot;
    // Stored before Start, so that a completion dispatched while Start waits can find the
    // registrant by index. The local pointer keeps it alive if a shutdown empties the slot
    // meanwhile.
    const auto registrant = m_registrants[slot] =
        std::make_shared<CNetBiosRegistrant>(m_frame, slot, m_received, m_sent);
    return registrant->Start(stationName);
}

int CNetBiosTransport::Shutdown(int rgstIdx)
{
    const int slot = m_frame.FindLower(rgstIdx);
    if (slot == kNoSlot)
        return kNoSlot;
    // The slot is emptied first, so Find gives null for this index while Close runs.
    std::exchange(m_registrants[slot], nullptr)->Close();
    m_frame.CloseSlot(slot);
    if (!m_frame.HasRegistrations())
        m_frame.DestroyNotifyWindow();

    const int clients = m_frame.CountRegistrations(APPTYPE::Client);
    const int servers = m_frame.CountRegistrations(APPTYPE::Server);
    m_frame.Detail(slot, "NBShutdown:RgstIdx=%d,NBIdx=%d,NBRegistrations=%d NBClients=%d NBServers=%d", rgstIdx, slot,
                   clients + servers, clients, servers);
    return slot;
}

void CNetBiosTransport::Abort(int rgstIdx, HCONNECTION connection)
{
    MessageBeep();
    if (rgstIdx == kNoRegistration) {
        // An index without a registration does no harm here, as Shutdown just gives kNoSlot for
        // it.
        for (int index = 0; index < kMaxRegistrants; ++index)
            Shutdown(index);
    } else if (const auto registrant = Find(rgstIdx)) {
        registrant->Hangup(connection);
    }
}

std::shared_ptr<CNetBiosRegistrant> CNetBiosTransport::Find(int rgstIdx) const
{
    const int slot = m_frame.FindLower(rgstIdx);
    return slot == kNoSlot ? nullptr : m_registrants[slot];
}
