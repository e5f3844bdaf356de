#include "client/files/fetch_file_job.h"

#include "client/files/copy_file.h"
#include "client/files/file_messages.h"
#include "client/files/file_viewer.h"
#include "client/files/launch.h"
#include "client/files/transfer_queue_dlg.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"
#include "platform/system/file_handlers.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

#include <utility>

namespace {

constexpr size_t kChunksPerWrite = 16;
/// Some 8 MB, as the disk is quicker to take more at once.
constexpr size_t kChunksPerFlushBehind = 2048;

int64_t g_lastRepaint = 0;

/// Pumps messages.
void UseFile(const std::string& path, const std::string& name, const FileFetch& fetch)
{
    // Other fetches may want room while the user is asked something.
    CFileCache::Get()->LockFile(path);
    if (fetch.mode.Has(FetchFileMode::ReadOnly)) {
        // The user's own copy is marked as any file of theirs is, through a link too; the cache's own by the cache,
        // which reaches nothing outside it.
        if (fetch.destination.empty())
            CFileCache::Get()->MarkReadOnly(path);
        else
            SetReadOnlyAttribute(path, false);
    }

    const bool view = fetch.mode.Has(FetchFileMode::View);
    if (view ? !CFileViewer::OpenFile(path, name, fetch.markMatches) : fetch.mode.Has(FetchFileMode::Launch))
        LaunchAndWatchFile(path, name);

    if (!fetch.mode.Has(FetchFileMode::KeepLocked) || !fetch.destination.empty())
        CFileCache::Get()->UnlockFile(path);
    if (fetch.onDone)
        fetch.onDone(true, path);
}

FileError UseCachedFile(uint32_t serverId, const CFileData& item, const FileFetch& fetch)
{
    CFileCache& cache = *CFileCache::Get();
    std::string path = cache.GetPathOfItem(serverId, item.GetContentId());
    cache.TouchItem(serverId, item.GetContentId());

    if (!fetch.destination.empty()) {
        if (!CopyFileChecked(path, fetch.destination))
            return FileError::Generic;
        path = fetch.destination;
        SetFileTimes(path, item.GetFileTime());
    }
    UseFile(path, item.GetFileName(), fetch);
    return FileError::None;
}

/// Reports its failures itself.
FileError CreateInCache(uint32_t serverId, const CFileData& item, CFetchFileJob::Target& target, CXferFile& file)
{
    CFileCache& cache = *CFileCache::Get();
    cache.ReserveRoom(item.GetFileSize());
    target.path = cache.GetLocalPath(serverId, item.GetFileName());
    // Listed first, so that a run killed once the file exists leaves the next one a file that it knows to delete.
    if (const FileError error = cache.AddFile(target.path, item.GetFileName(), item.GetContentId(), item.GetFileSize());
        error != FileError::None)
        return error;

    const FileError error = file.Open(target.path, {FileMode::CreateNew, FileMode::Write, FileMode::Exclusive});
    if (error != FileError::None) {
        cache.ForgetFile(target.path);
        ReportFileException(target.path, error);
    }
    return error;
}

FileError CreateBeside(const std::string& destination, CFetchFileJob::Target& target, CXferFile& file)
{
    target = {destination, std::make_unique<CReplacementFile>()};
    // It counts as fetched once it is safe on the disk: most of it goes there while the rest is still on its way.
    file.FlushBehind(kChunksPerFlushBehind * kChunkSize);
    const FileError error = target.replacement->Begin(destination);
    return error != FileError::None ? error : file.Open(target.replacement->GetFilePath(), FileMode::Write);
}

} // namespace

FileError CFetchFileJob::Fetch(CClientConnection& connection, const CFileData& item, FileFetch fetch,
                               WeakRef<CFetchFileJob>* started)
{
    if (CFileCache::Get()->IsItemCached(connection.GetServerId(), item.GetContentId()))
        return UseCachedFile(connection.GetServerId(), item, fetch);
    return Request(connection, item, std::move(fetch), started);
}

FileError CFetchFileJob::Request(CClientConnection& connection, const CFileData& item, FileFetch fetch,
                                 WeakRef<CFetchFileJob>* started)
{
    const bool intoCache = fetch.destination.empty();
    auto file = std::make_unique<CXferFile>();
    // A system call for each chunk would cost about as much as its way over the network.
    file->BufferWrites(kChunksPerWrite * kChunkSize);
    Target target;
    if (intoCache) {
        if (const FileError error = CreateInCache(connection.GetServerId(), item, target, *file);
            error != FileError::None)
            return error;
    } else if (const FileError error = CreateBeside(fetch.destination, target, *file); error != FileError::None) {
        ReportFileException(target.path, error);
        return error;
    }
    if (!SetFileLength(*file, item.GetFileSize())) {
        if (intoCache)
            CFileCache::Get()->RemoveFile(target.path);
        else
            RemoveFile(file->GetFilePath());
        ShowErrorBoxID(IDS_NO_DISK_SPACE);
        return FileError::DiskFull;
    }

    fetch.mode.Set(FetchFileMode::ReadOnly, intoCache || fetch.mode.Has(FetchFileMode::ReadOnly));
    const WaitMode wait = fetch.wait;
    const ItemId contentId = item.GetContentId();
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::FetchFile, request);
    request.WriteU32(contentId).WriteU16(kChunkSize);
    const WeakRef<CFetchFileJob> job =
        &connection.AddJob<CFetchFileJob>(id, std::move(file), std::move(target), item, std::move(fetch));
    if (started)
        *started = job;

    if (job)
        job->ShowProgress(true);
    if (!job || !job->Send(request))
        return FileError::Generic;
    if (wait == WaitMode::NoWait || job->Wait())
        return FileError::None;
    if (job)
        job->Cancel();
    return FileError::Generic;
}

CFetchFileJob::CFetchFileJob(CClientConnection& connection, JobId id, std::unique_ptr<CXferFile> file, Target target,
                             const CFileData& item, FileFetch fetch)
    : CRecvFileJob(connection, id, std::move(file)), m_target(std::move(target)), m_fetch(std::move(fetch)),
      m_name(item.GetFileName()), m_size(item.GetFileSize()), m_time(item.GetFileTime()), m_progress(g_lastRepaint)
{
}

CFetchFileJob::~CFetchFileJob()
{
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get())
        window->RemoveJob(*this);
    if (m_stored)
        return;

    CTransferProgress::ShowIdle();
    if (!m_target.replacement)
        CFileCache::Get()->RemoveFile(m_target.path);
    // Not from here, where the connection may be half gone.
    if (m_fetch.onDone)
        PostCall(kNoWindow, [onDone = std::move(m_fetch.onDone), path = m_target.path] { onDone(false, path); });
}

void CFetchFileJob::CancelAtOnce()
{
    if (SendEnd(FileError::None))
        Delete();
}

void CFetchFileJob::OnReply(CFlat& chunk)
{
    if (TakeCancelRequest())
        return CancelAtOnce();
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get())
        window->UpdateReceive(*this, GetBytesReceived(), m_size / 100, m_name);
    ShowProgress(false);
    CRecvFileJob::OnReply(chunk);
}

void CFetchFileJob::OnEnd(CFlat* end)
{
    if (m_stored)
        OnComplete();
    else if (m_isFailureTold)
        Delete();
    else
        DeleteAndReportEnd(end);
}

void CFetchFileJob::ShowProgress(bool force)
{
    const int percent = GetPercent(GetBytesReceived(), m_size);
    m_progress.Show(m_name, percent, force || percent == 100);
}

void CFetchFileJob::StoreFile(CXferFile& file)
{
    const std::string written = file.GetFilePath();
    if (!FileExists(written)) {
        PostNotice(IDS_LOCAL_FILE_NOT_CREATED);
        m_isFailureTold = true;
        throw CFileException(FileError::FileNotFound);
    }
    if (!FinishReceivedXferFile(file, m_time, written))
        throw CFileException(FileError::Generic);

    if (m_target.replacement) {
        // The user's copy may have been made read-only meanwhile, or a link to such a file, and is then refused as it
        // would have been at the start.
        if (const FileError error = m_target.replacement->Commit(); error != FileError::None) {
            PostNotice(0, FormatFileException(m_target.path, error));
            m_isFailureTold = true;
            throw CFileException(error);
        }
        ClearExecutePermission(m_target.path);
    }
    m_stored = true;
}

void CFetchFileJob::OnComplete()
{
    const std::string path = m_target.path;
    const std::string name = m_name;
    const FileFetch fetch = std::move(m_fetch);
    Delete();
    CFileCache::Get()->SetFileState(path, CacheFileState::Complete);
    UseFile(path, name, fetch);
}
