#pragma once

#include "platform/system/file_error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// Names a program that was started on a file. Never 0.
using TaskId = int64_t;

enum class CacheFileState { Complete = 0, NotCached = 1, Receiving = 2 };

/// Keeps the files fetched from servers, each server's in a directory of its own and all within one budget, and knows
/// the programs that run on them. Owned by the application, which has one at a time.
class CFileCache {
public:
    static constexpr TaskId kNoTask = 0;

    /// Creates the two directories where they are missing, and reads the table of contents.
    CFileCache();
    /// Trims the cache to the size that it may have between runs.
    ~CFileCache();
    CFileCache(const CFileCache&) = delete;
    CFileCache& operator=(const CFileCache&) = delete;

    /// Null while there is none.
    static CFileCache* Get();

    /// Tells the user when one of the two cannot be used.
    bool CheckDirectories() const;

    /// Both end in "/". The read-marks files lie in the first; the user's working copies go to the second.
    const std::string& GetCacheDirectory() const { return m_cacheDirectory; }
    const std::string& GetFilesDirectory() const { return m_filesDirectory; }

    // Receiving a file: ReserveRoom, GetLocalPath, AddFile, create it with FileMode::CreateNew (or else ForgetFile),
    // and at the end SetFileState or RemoveFile. A file is listed as being received before it exists and stays listed
    // until the table names it, so that whenever the program is killed, the next run either serves it or deletes it.

    /// Sees to it that the size fits the budget, raising the limit for this run if evicting is not enough.
    void ReserveRoom(int64_t size);
    /// Evicts the least recently used files until the size fits.
    bool MakeRoom(int64_t size);
    void DropUnlocked();
    void GrowLimitsFor(int64_t size);
    int64_t GetSizeLimit() const { return m_limit; }
    int64_t GetFreeBudget() const;

    /// A path that nothing has, in the server's directory, whatever name the server gave the file.
    std::string GetLocalPath(uint32_t serverId, std::string_view fileName);
    /// Enters a file as being received, before it is created. `path` is one that GetLocalPath gave. A failure to list
    /// it is reported, and then the file must not be created.
    FileError AddFile(const std::string& path, std::string_view fileName, uint32_t itemId, uint32_t size);
    /// Deletes the file too. A file that cannot be deleted stays listed, within the budget, until a later eviction or
    /// start-up removes it.
    void RemoveFile(const std::string& path);
    /// For a file that could not be created: whatever has its name is left alone.
    void ForgetFile(const std::string& path);

    /// Marks one of the cache's files read-only. It is the name itself that is marked: a link that stands there is
    /// no file of the cache's, and what it leads to keeps its mode.
    void MarkReadOnly(const std::string& path);

    CacheFileState GetFileState(const std::string& path) const;
    void SetFileState(const std::string& path, CacheFileState state);

    // A file that is still being received is not found by its item.
    bool IsItemCached(uint32_t serverId, uint32_t itemId);
    std::string GetPathOfItem(uint32_t serverId, uint32_t itemId) const;
    void TouchItem(uint32_t serverId, uint32_t itemId);

    /// A lock that is taken for a task lasts until that task has exited.
    void LockFile(const std::string& path, TaskId task = kNoTask);
    void UnlockFile(const std::string& path);

    using DocumentEndedHandler = std::function<void(TaskId task, const std::string& fileName)>;
    /// Hears when a program that was started on the working copy of a document has ended.
    void SetDocumentEndedHandler(DocumentEndedHandler handler) { m_onDocumentEnded = std::move(handler); }

    void AddLaunchedTask(std::string fileName, TaskId task);
    bool HasLaunchedTasks() const;
    void OnTaskExited(TaskId task);

private:
    struct Entry {
        std::string path;
        std::string fileName;
        uint32_t itemId = 0;
        uint32_t size = 0;
        CacheFileState state = CacheFileState::Complete;
        uint64_t lastUse = 0;
        int lockCount = 0;
        std::vector<TaskId> tasks;

        bool IsLocked() const { return lockCount > 0 || !tasks.empty() || state == CacheFileState::Receiving; }
    };

    struct LaunchedTask {
        std::string fileName;
        TaskId task;
    };

    std::string GetServerDirectory(uint32_t serverId) const;
    std::string GetTablePath() const;
    bool IsInServerDirectory(const std::string& path) const;

    Entry* FindByPath(const std::string& path);
    const Entry* FindByPath(const std::string& path) const;
    const Entry* FindByItem(uint32_t serverId, uint32_t itemId) const;
    void Touch(Entry& entry) { entry.lastUse = ++m_useCount; }
    /// False when the file could not be deleted: then it stays an entry, as it is still there.
    bool Evict(const Entry& entry);
    void TrimTo(int64_t size);

    /// Listed until the table on the disk names it.
    bool IsListed(const Entry& entry) const;

    void LoadTable();
    /// Tells the user when it fails.
    void SaveTable();
    FileError WriteTable();
    /// Deletes what a run that ended in the middle of receiving files left of them.
    void RemoveUnfinishedFiles();
    /// Writes down which files are being received or not yet named by the table, when that has changed.
    FileError SaveReceivingList();

    std::string m_cacheDirectory;
    std::string m_filesDirectory;
    bool m_hasCacheDirectory = false;
    bool m_hasFilesDirectory = false;

    int64_t m_limit = 0;
    std::optional<int64_t> m_limitBeforeGrowth;
    /// The most that stays cached when the program ends.
    int64_t m_persistentSize = 0;
    uint16_t m_nameNumber = 0;
    uint64_t m_useCount = 0;

    std::vector<Entry> m_entries;
    /// The paths that the table on the disk names, whether their files still exist or not.
    std::set<std::string> m_named;
    /// As the list of files being received has them.
    std::vector<std::string> m_listedReceiving;
    std::vector<LaunchedTask> m_launchedTasks;
    DocumentEndedHandler m_onDocumentEnded;
};
