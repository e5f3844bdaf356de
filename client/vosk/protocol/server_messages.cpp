/*
 * Sorts the messages that a connection receives and acts on those that no job waits for. The sign
 * of the leading code decides: a negative one is a job id and goes to that job as a reply, the
 * rest are notifications, which a switch passes on by type. The handlers check that their fields
 * could be read before they act, then update the tree or the track list, show the server's text,
 * or answer an upgrade offer. Where the user is asked something, the objects involved are checked
 * again afterwards.
 */
#include "client/vosk/protocol/client_connection.h"

#include "client/base/notice_dlg.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/dyn_update_job.h"
#include "client/vosk/protocol/protocol_services.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/pictures.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

#include <algorithm>

namespace {

constexpr uint16_t kBadRequestText = 1086;
constexpr int kUnknownJobText = 5006;
constexpr int kUnknownEndedJobText = 5020;
constexpr int kServerMessageCaption = 5021;

const CStringTable kStrings{
    {kBadRequestText, "The server has sent the client incorrect data.  Contact the system administrator if problem "
                      "persists.  [diagnostic: bad request]"},
    {kUnknownJobText, "WARNING: Client could not find jobid %d"},
    {kUnknownEndedJobText, "WARNING: %08X Server could not find jobid %d"},
    {kServerMessageCaption, "Message from Server"},
};

constexpr UINT IDD_SERVER_MESSAGE = 10013;
constexpr UINT IDC_SERVER_TEXT = 2125;

// clang-format off
const CDialogTemplate kServerMessageDialog{IDD_SERVER_MESSAGE, "Message From Vantrell Server", {246, 100}, {
    IconControl(IDI_ASTERISK, 7, 7),
    ValueText(IDC_SERVER_TEXT, 36, 7, 203, 66),
    OkButton(98, 79),
}};
// clang-format on

/// Notifications that a server may send and that this client has no use for.
constexpr int16_t kIgnoredNotifications[] = {0, 17, 23, 40};

/// The kind of in-box update that announces an FYI.
constexpr uint8_t kInBoxFyi = static_cast<uint8_t>(ItemType::Fyi);

/// Shows the latest plain notice of one connection. It belongs to its window, and outlasts the connection.
class CServerMessageDlg : public CNoticeDlg {
public:
    // The window is modeless, so closing it has to destroy it; the usual end of a modal dialog
    // would only hide it.
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
};

// The profile holds one number, and offers up to it count as skipped: with 5 stored, 4 and 5 are
// skipped and 6 is not. With nothing stored the number is 0, which skips no version from 1 up.
bool IsVersionSkipped(uint16_t version)
{
    return static_cast<uint16_t>(CProfile().GetInt(kProductName, kSkipVersionKey, 0)) >= version;
}

} // namespace

void CClientConnection::OnMessage(CFlat& message)
{
    CConnection::OnMessage(message);
    if (m_vosk)
        m_vosk->NoteActivity();
    if (m_dead)
        return TraceProtocol("t-dead == TRUE, ignoring flat\n");

    // A code of -7 is a reply for job -7, while 0 and above are request types. A reply whose job
    // is gone is only logged, and the connection goes on.
    const int16_t code = message.ReadCompact();
    TraceProtocol("Client received msg of id %d", code);
    if (code >= 0)
        OnNotification(static_cast<RequestType>(code), message);
    else if (CJob* const job = FindJob(code))
        job->OnReply(message);
    else
        LogId(kUnknownJobText, code);
}

void CClientConnection::OnNotification(RequestType type, CFlat& message)
{
    switch (type) {
    case RequestType::EndJob:
        return OnJobEnd(message);
    case RequestType::ServerMessage:
        return OnServerMessage(message);
    case RequestType::TagUpdate:
        return OnTagUpdate(message);
    case RequestType::InBoxUpdate:
        return OnInBoxUpdate(message);
    case RequestType::VersionOffer:
        return OnVersionOffer(message);
    case RequestType::NewInSection:
    case RequestType::NewInSubsection:
        return OnSectionFlagged(message, type);
    case RequestType::PersonalUpdate:
        if (CJob* const watch = FindJob(CSectionWatchJob::kId))
            watch->OnReply(message);
        return;
    default:
        // A type that is neither handled above nor listed as ignored counts as bad data and closes
        // the connection.
        if (std::ranges::count(kIgnoredNotifications, static_cast<int16_t>(type)) == 0)
            CloseOnError(kBadRequestText);
    }
}

void CClientConnection::OnJobEnd(CFlat& message)
{
    const JobId id = message.ReadCompact();
    if (message.HasFailed())
        return;
    // The job reads the rest of the message itself. A null pointer in its place tells OnEnd that
    // the job ended without an end message from the server.
    if (CJob* const job = FindJob(id))
        job->OnEnd(&message);
    else
        LogId(kUnknownEndedJobText, GetServerId(), id);
}

void CClientConnection::OnServerMessage(CFlat& message)
{
    const auto style = static_cast<uint16_t>(message.ReadCompact());
    const std::string text = message.ReadString();
    if (message.HasFailed())
        return;
    // The low four bits of the style choose the buttons. MB_ICONINFORMATION, 0x40, leaves 0 there,
    // which is MB_OK, so no answer is due; MB_YESNO, 4, needs the box and a reply.
    if ((style & MB_TYPEMASK) == MB_OK)
        return ShowServerNotice(text);

    // The box pumps messages while it is open, so the connection may be gone when it returns. Test
    // self before m_vosk, which is a member.
    const WeakRef<CClientConnection> self = this;
    const int button = MessageBox(GetHostWindow(), text, LoadString(kServerMessageCaption), style);
    if (!self || (m_vosk && m_vosk->IsClosing()))
        return;

    CFlat answer;
    answer.WriteCompact(static_cast<int16_t>(RequestType::ServerMessage)).WriteCompact(static_cast<int16_t>(button));
    CConnection::Send(answer);
}

void CClientConnection::ShowServerNotice(std::string_view text)
{
    // A window that is still open takes the new text in place of the old. Otherwise a new one is
    // made, and remembered only once Create has succeeded.
    if (!m_serverMessageWindow || !m_serverMessageWindow->GetSafeHwnd()) {
        auto* const window = CWnd::MakeSelfOwned<CServerMessageDlg>();
        if (!window->Create(IDD_SERVER_MESSAGE, GetHostWindow()))
            return;
        m_serverMessageWindow = window;
    }
    m_serverMessageWindow->SetDlgItemText(IDC_SERVER_TEXT, text);
    m_serverMessageWindow->ShowWindow(SW_SHOW);
}

void CClientConnection::OnTagUpdate(CFlat& message)
{
    const ItemId markId = message.ReadU32();
    // Even unused, the byte has to be read, or the container id would start one byte early.
    message.ReadU8(); // The kind of record, which the id tells too.
    const ItemId containerId = message.ReadU32();
    if (message.HasFailed() || !m_vosk)
        return;

    // A container that is not loaded needs no mark, but the track list is told in either case.
    if (CItem* const container = FindLoadedItem(*m_vosk, containerId))
        MarkChildrenIncomplete(*container);
    m_vosk->GetTrackList().OnTagUpdate(markId);
}

void CClientConnection::OnInBoxUpdate(CFlat& message)
{
    const ItemId id = message.ReadU32();
    const uint8_t kind = message.ReadU8();
    if (message.HasFailed() || !m_vosk)
        return;

    if (kind == kInBoxFyi)
        m_vosk->GetTrackList().OnInBoxUpdate(id);
    else
        TraceProtocol("e-Received rqUpdateInBox for a tag (unused)\n");
}

void CClientConnection::OnSectionFlagged(CFlat& message, RequestType type)
{
    const ItemId id = message.ReadU32();
    CItem* const item = message.HasFailed() || !m_vosk ? nullptr : FindLoadedItem(*m_vosk, id);
    // The id comes from the server and may name an item of another type, so the type is checked
    // before the cast below.
    if (!item || !HoldsFromServer(item->GetType() == ItemType::Section, "a flag for a section that is none"))
        return;

    auto& section = static_cast<CSection&>(*item);
    if (type == RequestType::NewInSubsection) {
        section.SetHasNewInSubsections();
    } else {
        section.SetHasNewItems();
        section.SetRequestState(SectionRequestState::NewItemsAnnounced);
    }
    NotifyChanged(section);
}

void CClientConnection::OnVersionOffer(CFlat& message)
{
    const int16_t offerId = message.ReadCompact();
    const uint16_t version = message.ReadU16();
    if (message.HasFailed())
        return;
    // Tested before the service is looked up, so a skipped version is answered with Skipped even
    // where no upgrade service exists.
    if (IsVersionSkipped(version))
        return SendUpgradeStatus(*this, offerId, UpgradeStatus::Skipped);

    CUpgradeService* const upgrades = GetProtocolServices().upgrades;
    if (!m_vosk || !upgrades)
        return SendUpgradeStatus(*this, offerId, UpgradeStatus::Later);

    // The session may close while the user is being asked, and then no answer is sent.
    const WeakRef<CVosk> vosk = m_vosk;
    const std::string directory = GetProgramDirectory();
    const UpgradeStatus answer = upgrades->AskUser(*vosk, directory, version);
    if (!vosk || vosk->IsClosing())
        return;
    // Upgrade gets the offer id and the unread rest of the message, so no status is sent here for
    // an upgrade that has started.
    if (answer == UpgradeStatus::Started)
        upgrades->Upgrade(*vosk, directory + '/', offerId, message);
    else
        SendUpgradeStatus(*this, offerId, answer);
}
