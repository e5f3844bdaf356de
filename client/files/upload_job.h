#pragma once

#include "client/files/file_jobs.h"
#include "client/vosk/model/item_types.h"

#include <deque>

class CFileData;

/// Sends the files of an item that has just been added, one after another. Its status becomes 0 only when all of them
/// have been sent.
class CUploadJob : public CSendFileJob {
public:
    struct QueuedFile {
        std::string path;
        /// As the user is shown it.
        std::string name;
        ItemId contentId;
        uint32_t size;
    };
    /// The first one is being sent.
    using Queue = std::deque<QueuedFile>;

    CUploadJob(CClientConnection& connection, JobId id, AddMode mode, StatusSlot status);
    ~CUploadJob() override;

    void QueueFile(const CFileData& item);
    /// Deletes the job when no file is left.
    void StartNext();
    /// For the file that is being sent, or one that waits.
    void CancelFile(ItemId contentId);

    void OnEnd(CFlat* end) override;
    bool IsBackground() const override { return true; }

private:
    void OnChunkAcknowledged(uint16_t number) override;
    void OnFileSent() override;
    void OnFileCancelled() override;
    void OnFileFailed(FileError cause) override;

    void RemoveQueuedFile(size_t index);

    Queue m_queue;
    AddMode m_mode;
    StatusSlot m_status;
    CTransferProgress m_progress;
    bool m_droppedFile = false;
};

/// How much of a file is sent once its block `index`, counted from 0, of `blockCount` has been acknowledged. The status
/// bar and the transfer window both show this.
int GetSentPercent(uint32_t index, uint32_t blockCount);
