/*
 * Uploads a queue of files over one job, with the front of m_queue as the file in progress.
 * StartNext opens it, sends the request and hands the file to the base class, whose callbacks
 * report acknowledged chunks and the outcome. Each outcome removes the front entry and calls
 * StartNext again, which deletes the job once the queue is empty. m_droppedFile remembers that
 * some file was not sent, and the destructor turns that into the final status.
 */
#include "client/files/upload_job.h"

#include "client/files/file_messages.h"
#include "client/files/transfer_queue_dlg.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "platform/core/code_page.h"
#include "platform/system/paths.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>

namespace {

constexpr uint16_t kKeepLockedFlag = 2;

int64_t g_lastRepaint = 0;

} // namespace

CUploadJob::CUploadJob(CClientConnection& connection, JobId id, AddMode mode, StatusSlot status)
    : CSendFileJob(connection, id), m_mode(mode), m_status(std::move(status)), m_progress(g_lastRepaint)
{
}

CUploadJob::~CUploadJob()
{
    // A file still queued or dropped on the way makes the whole upload count as Closed, even if
    // the others were sent.
    SetStatus(m_status, m_queue.empty() && !m_droppedFile ? ServerError::None : ServerError::Closed);
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get())
        window->RemoveJob(*this);
    CTransferProgress::ShowIdle();
}

void CUploadJob::QueueFile(const CFileData& item)
{
    // The item has only 32 bits for the size.
    const std::string& path = item.GetLocalPath();
    // A size that cannot be read counts as 0 and passes here; opening the file in StartNext is
    // then the real test.
    if (GetFileSizeReporting(path, false).value_or(0) > kMaxUploadSize) {
        m_droppedFile = true;
        return PostNotice(IDS_FILE_TOO_LARGE);
    }
    VT_ASSERT(item.GetContentId() != 0);
    m_queue.push_back({path, Utf8ToAnsi(GetFileNameOf(path)), item.GetContentId(), item.GetFileSize()});
}

void CUploadJob::StartNext()
{
    // The job may be gone when StartNext returns, so callers must not touch members afterwards.
    if (m_queue.empty())
        return Delete();

    const QueuedFile& next = m_queue.front();
    auto file = std::make_unique<CXferFile>();
    // A file that will not open is reported and removed, and OnFileFailed comes back here for the
    // next one.
    if (const FileError error = file->Open(next.path, {FileMode::Read, FileMode::DenyWrite}); error != FileError::None)
        return OnFileFailed(error);

    TraceProtocol("Started uploading file %s", Utf8ToAnsi(next.path));
    m_progress.Restart();
    CFlat request;
    request.WriteCompact(static_cast<int16_t>(RequestType::UploadFile)).WriteCompact(GetId());
    request.WriteU32(next.contentId).WriteU16(m_mode == AddMode::KeepLocked ? kKeepLockedFlag : 0);
    if (Send(request))
        SendFile(std::move(file));
}

void CUploadJob::CancelFile(ItemId contentId)
{
    const auto found = std::ranges::find(m_queue, contentId, &QueuedFile::contentId);
    if (found == m_queue.end())
        return;
    // The file in progress is only asked to stop, and its entry stays until the callback arrives.
    // A waiting file can leave the queue at once.
    if (found == m_queue.begin())
        return RequestCancel();
    m_droppedFile = true;
    RemoveQueuedFile(found - m_queue.begin());
}

void CUploadJob::OnEnd(CFlat* end)
{
    const bool sessionEnds = !GetVosk() || GetVosk()->IsClosing() || !GetConnection().IsOpen();
    if (!end && sessionEnds && !m_queue.empty())
        NoteUploadsCancelled();
    DeleteAndReportEnd(end);
}

void CUploadJob::OnChunkAcknowledged(uint16_t number)
{
    // Chunk numbers start at 1 and the index at 0, so the acknowledgement of chunk 1 gives index
    // 0.
    const uint32_t index = uint32_t{number} - 1;
    const uint32_t chunkCount = m_queue.front().size / kChunkSize;
    m_progress.Show(m_queue.front().name, GetSentPercent(index, chunkCount), false);
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get())
        window->UpdateSend(m_queue, index, chunkCount, *this);
}

void CUploadJob::OnFileSent()
{
    // Copied first, because RemoveQueuedFile erases the entry and StartNext may delete the job.
    // The steps after StartNext use only these locals.
    const std::string path = m_queue.front().path;
    const AddMode mode = m_mode;
    RemoveQueuedFile(0);
    StartNext();

    if (mode == AddMode::MakeReadOnly)
        SetReadOnlyAttribute(path, true);
    else if (mode == AddMode::DeleteLocalFile)
        DeleteFileReporting(path, true, true);
}

void CUploadJob::OnFileCancelled()
{
    m_droppedFile = true;
    RemoveQueuedFile(0);
    StartNext();
}

void CUploadJob::OnFileFailed(FileError cause)
{
    // The other files need not wait for the user to read that.
    if (cause == FileError::EndOfFile)
        PostNotice(IDS_TRANSFER_FAILED);
    else
        PostCall(kNoWindow, [path = m_queue.front().path, cause] { ReportFileException(path, cause); });
    OnFileCancelled();
}

void CUploadJob::RemoveQueuedFile(size_t index)
{
    // The window finds its row by content id, so this has to come before the entry is erased.
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get())
        window->RemoveFile(*this, m_queue[index].contentId);
    m_queue.erase(m_queue.begin() + index);
    // A cancel that was meant for this file must not hit the next.
    if (index == 0)
        TakeCancelRequest();
}

int GetSentPercent(uint32_t index, uint32_t blockCount)
{
    // The acknowledged block counts as sent, hence the 1: index 0 of 4 blocks is 1 of 4. Widening
    // first keeps the addition from wrapping at the largest index.
    return GetPercent(int64_t{index} + 1, blockCount);
}
