#pragma once

#include "client/files/file_jobs.h"
#include "client/vosk/protocol/file_fetch.h"

class CFileData;

/// Receives an item's file into the file cache or beside its destination, and then does with it what was asked.
/// However else it ends, nothing of the file is left.
class CFetchFileJob : public CRecvFileJob {
public:
    /// Where a file is being received.
    struct Target {
        /// Where it will be in the end.
        std::string path;
        /// Null for a file of the cache.
        std::unique_ptr<CReplacementFile> replacement;
    };

    /// Uses the cached file if there is one, and else starts a job, which a caller that may have to stop it gets in
    /// `started`.
    static FileError Fetch(CClientConnection& connection, const CFileData& item, FileFetch fetch,
                           WeakRef<CFetchFileJob>* started = nullptr);

    CFetchFileJob(CClientConnection& connection, JobId id, std::unique_ptr<CXferFile> file, Target target,
                  const CFileData& item, FileFetch fetch);
    ~CFetchFileJob() override;

    /// Tells the server and deletes the job, without a word to the user.
    void CancelAtOnce();

    void OnReply(CFlat& chunk) override;
    void OnEnd(CFlat* end) override;

private:
    static FileError Request(CClientConnection& connection, const CFileData& item, FileFetch fetch,
                             WeakRef<CFetchFileJob>* started);

    void StoreFile(CXferFile& file) override;
    void OnComplete() override;
    void ShowProgress(bool force);

    Target m_target;
    FileFetch m_fetch;
    std::string m_name;
    uint32_t m_size;
    int64_t m_time;
    CTransferProgress m_progress;
    bool m_stored = false;
    /// The user has been told why the file could not be stored.
    bool m_isFailureTold = false;
};
