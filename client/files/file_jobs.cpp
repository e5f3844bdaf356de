/*
 * Carries files over a connection in chunks and shows their progress in the status bar. A
 * receiving job writes each chunk and answers with its number, and an empty chunk makes it store
 * the file before it answers 0. A sending job starts with two chunks and sends one more for each
 * answer until the file runs out. Both note the time of each reply, which a timer compares with
 * the timeout. A send can end and delete the job, so its result decides whether any member may
 * still be touched.
 */
#include "client/files/file_jobs.h"

#include "client/base/main_window.h"
#include "client/files/file_messages.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "net/net_trace.h"
#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/frames/mdi_frame_wnd.h"

#include <array>
#include <utility>

namespace {

constexpr int kReadFailedText = 5001;
constexpr int kWriteFailedText = 5011;

const CStringTable kStrings{
    {kReadFailedText, "File exception reading upload %d"},
    {kWriteFailedText, "ERROR: File exeption of %d writing receive of file %s"},
};

constexpr int kChunksInFlight = 2;
constexpr int16_t kEndAcknowledged = 0;
constexpr int64_t kPauseIntervalMs = 30;
constexpr int64_t kRepaintIntervalMs = 900;
constexpr int64_t kSilenceCheckMs = 250;

} // namespace

// The start counts as a reply, so the server has the full timeout for its first one.
// m_lastReplyTick copies m_lastPause, which therefore has to stay declared before it.
CTransferJob::CTransferJob(CClientConnection& connection, JobId id, RequestType type)
    : CClientJob(connection, id, type), m_lastPause(GetTickCount()), m_lastReplyTick(m_lastPause)
{
    connection.AddToTransferCount(1);
    // Nobody waits for a transfer, so without this a server that falls silent in the middle of one would leave it
    // under way, and beyond the reach of Cancel, until the session closed.
    m_silenceCheck.Start(kSilenceCheckMs, [this] { CheckSilence(); });
}

CTransferJob::~CTransferJob()
{
    GetConnection().AddToTransferCount(-1);
}

bool CTransferJob::Send(const CFlat& message)
{
    const WeakRef<CTransferJob> self = this;
    if (GetConnection().Send(message))
        return static_cast<bool>(self);
    // A refused message ends the job here, so a caller that gets false must not call OnEnd again.
    if (self)
        OnEnd(nullptr);
    return false;
}

bool CTransferJob::SendEnd(FileError cause)
{
    return Send(CFlat().WriteCompact(kEndJobMessage).WriteCompact(GetId()).WriteCompact(static_cast<int16_t>(cause)));
}

void CTransferJob::DeleteAndReportEnd(CFlat* end)
{
    const ServerError code = ReadEndCode(end);
    if (code == ServerError::None)
        PostNotice(IDS_TRANSFER_FAILED);
    DeleteAndReport(code);
}

void CTransferJob::NoteReply()
{
    m_lastReplyTick = GetTickCount();
}

void CTransferJob::CheckSilence()
{
    // The prompt pumps messages, so the reply may come and take the job with it.
    const WeakRef<CVosk> vosk = GetVosk();
    if (vosk && vosk->CheckWaitTimeout(m_lastReplyTick, GetTimeoutMs()) && vosk)
        vosk->CloseAll(0, CloseReason::SessionLost);
}

bool CTransferJob::TakeCancelRequest()
{
    // Reading clears the request, so it cannot strike a later file of the same job.
    return std::exchange(m_cancelRequested, false);
}

void CTransferJob::LetOtherMessagesThrough()
{
    // m_lastPause is set when the timer fires, so the time given to other messages does not count:
    // after a pause that ended at 1000, replies flow until one comes at 1030 or later.
    if (GetTickCount() - m_lastPause < kPauseIntervalMs)
        return;

    // A timer has its turn only when nothing else waits.
    Suspend();
    m_pause.Start(0, [this] {
        m_lastPause = GetTickCount();
        m_pause.Stop();
        Resume();
    });
}

CRecvFileJob::CRecvFileJob(CClientConnection& connection, JobId id, std::unique_ptr<CXferFile> file)
    : CTransferJob(connection, id, RequestType::FetchFile), m_file(std::move(file))
{
}

void CRecvFileJob::OnReply(CFlat& chunk)
{
    NoteReply();
    const uint16_t length = chunk.ReadU16();
    ++m_chunkCount;
    TraceNet("receive job#%d got chunk #%d of size %d", GetId(), m_chunkCount, length);

    try {
        WriteChunk(chunk, length);
    } catch (const CFileException& exception) {
        LogId(kWriteFailedText, exception.GetCause(), Utf8ToAnsi(m_file->GetFilePath()));
        // When the end message is refused, Send has called OnEnd already.
        if (SendEnd(exception.GetCause()))
            OnEnd(nullptr);
        return;
    }

    if (length == 0) {
        TraceNet("finished receiving file for  job#%d", GetId());
        SetDone();
    }
    // Chunk 40000 goes out as -25536, which has the same 16 bits.
    const int16_t count = length == 0 ? kEndAcknowledged : static_cast<int16_t>(m_chunkCount);
    if (!Send(CFlat().WriteCompact(GetId()).WriteCompact(count)))
        return;
    if (length == 0)
        OnComplete();
    else
        LetOtherMessagesThrough();
}

void CRecvFileJob::WriteChunk(CFlat& chunk, uint16_t length)
{
    const ByteSpan bytes = chunk.Take(length);
    // The length is the server's word, and a chunk that holds less is neither written nor counted.
    if (chunk.HasFailed())
        throw CFileException(FileError::EndOfFile);

    m_bytesReceived += length;
    if (length > 0)
        return m_file->Write(bytes.data(), length);
    // A fetched file was given its announced length beforehand, so one announced with 10000 bytes
    // that brought 9000 is cut here.
    m_file->SetLength(m_bytesReceived);
    StoreFile(*m_file);
}

CSendFileJob::CSendFileJob(CClientConnection& connection, JobId id)
    : CTransferJob(connection, id, RequestType::UploadFile)
{
}

void CSendFileJob::SendFile(std::unique_ptr<CXferFile> file)
{
    m_file = std::move(file);
    // A file of 3000 bytes fills both rounds, with its data and the empty end chunk. An empty file
    // is done after one, and the second does nothing.
    for (int sent = 0; sent < kChunksInFlight; ++sent) {
        if (!SendChunk())
            return;
    }
}

void CSendFileJob::OnReply(CFlat& acknowledgement)
{
    NoteReply();
    const int16_t count = acknowledgement.ReadCompact();
    // While m_file is open its end chunk has not gone, so a 0 now means that the two sides are out
    // of step.
    if (acknowledgement.HasFailed() || (count == kEndAcknowledged && m_file))
        return Fail(FileError::EndOfFile);

    // With the end chunk on its way a cancel is too late, and the answer to that chunk would be taken for the next
    // file's.
    if (TakeCancelRequest() && m_file) {
        if (SendEnd(FileError::None))
            OnFileCancelled();
    } else if (count == kEndAcknowledged) {
        OnFileSent();
    } else if (SendChunk()) {
        OnChunkAcknowledged(static_cast<uint16_t>(count));
        LetOtherMessagesThrough();
    }
}

/// False when the file has been given up, or the job is gone.
bool CSendFileJob::SendChunk()
{
    if (!m_file)
        return true;

    std::array<uint8_t, kChunkSize> buffer;
    size_t length = 0;
    try {
        length = m_file->Read(buffer.data(), buffer.size());
    } catch (const CFileException& exception) {
        LogId(kReadFailedText, exception.GetCause());
        Fail(exception.GetCause());
        return false;
    }
    if (length == 0)
        m_file.reset();
    return Send(
        CFlat().WriteCompact(GetId()).WriteU16(static_cast<uint16_t>(length)).WriteBytes({buffer.data(), length}));
}

void CSendFileJob::Fail(FileError cause)
{
    m_file.reset();
    if (SendEnd(cause))
        OnFileFailed(cause);
}

void CTransferProgress::Show(std::string_view name, int percent, bool force)
{
    if (percent == m_lastPercent)
        return;
    const int64_t now = GetTickCount();
    // A skipped percentage leaves m_lastPercent alone, so 42% held back 500 ms after the last
    // paint is tried again at the next chunk.
    if (!force && m_lastPercent >= 0 && now - m_lastRepaint <= kRepaintIntervalMs)
        return;

    m_lastRepaint = now;
    m_lastPercent = percent;
    if (CMDIFrameWnd* const frame = GetMainFrame())
        frame->SetMessageText(Format("%s: %d%%", name, percent));
    if (CWnd* const bar = GetMainStatusBar())
        bar->UpdateWindow();
}

void CTransferProgress::ShowIdle()
{
    if (const CMDIFrameWnd* const frame = GetMainFrame())
        frame->PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

int GetPercent(int64_t part, int64_t whole)
{
    // Rounds down, so 1999 of 2000 gives 99.
    return part >= whole ? 100 : static_cast<int>(part * 100 / whole);
}
