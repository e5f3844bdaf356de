/*
 * Keeps local copies of server files within a size limit and remembers them between runs. A new
 * file passes through GetLocalPath, which picks a free name, AddFile, which records it as being
 * received, and SetFileState, which lets it into the table once it is whole. Two files on disk
 * mirror this: the table names whole files and the receiving list those the table does not yet
 * name. m_named and m_listedReceiving hold what was last read from or successfully written to
 * them. Eviction removes the least recently used unlocked files, and locks come from a count or
 * from running tasks.
 */
#include "client/base/file_cache.h"

#include "net/flat.h"
#include "platform/core/byte_order.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kNoFilesDirectoryText = 1081;
constexpr int kNoCacheDirectoryText = 1103;

const CStringTable kStrings{
    {kNoFilesDirectoryText,
     "Vantrell could not locate or create a working directory for local files.  Configure the FilesDir=xx statement in "
     "VANTRELL.INI, where xx is the files directory.  Then restart the Vantrell client."},
    {kNoCacheDirectoryText,
     "Vantrell could not locate or create a directory for cached files.  Configure the FileCacheDir=xx statement in "
     "VANTRELL.INI, where xx is the temporary file cache directory.  Then restart the Vantrell client."},
};

constexpr char kTableName[] = "VTCACHE.TOC";
/// The paths of the files being received, each followed by a zero byte. A file stays there until the table names it,
/// so that one which a run left half received is known for the cache's own by the next.
constexpr char kReceivingListName[] = "VTCACHE.RCV";
constexpr char kDefaultSize[] = "1M";
constexpr int64_t kSizeUnit = 1'000'000;
constexpr size_t kMaxBaseLength = 8;
/// Above this the numbers start again with the next run, so that they leave most of a name.
constexpr uint16_t kLastKeptNameNumber = 98;

constexpr uint8_t kTraceLevel = 0x04;
constexpr uint8_t kTraceMask = 0x02;

// The one live cache: set by the constructor, cleared by the destructor, and null outside that
// time.
CFileCache* g_cache = nullptr;

/// Gives the directory, which ends in "/", and tells whether it exists.
std::string ResolveDirectory(std::string_view key, std::string_view defaultName, bool& exists)
{
    const CProfile profile;
    std::string directory = profile.GetString(kProductName, key);
    if (directory.empty()) {
        directory = JoinPath(GetDataDirectory(), defaultName);
        // Writes the default back, so that the profile names the directory in use.
        profile.WriteString(kProductName, key, directory);
    }

    // IsInServerDirectory compares full paths with this directory as text, so it must be in full
    // form itself.
    directory = GetFullPath(directory);
    exists = IsDirectory(directory) || CreateDirectory(directory) == FileError::None;
    AddTrailingBackslash(directory);
    return directory;
}

// The setting counts millions of bytes: "1M" gives 1,000,000. A negative number becomes 0.
int64_t ReadSize(std::string_view key)
{
    const CProfile profile;
    std::string size = profile.GetString(kProductName, key);
    if (size.empty()) {
        size = kDefaultSize;
        profile.WriteString(kProductName, key, size);
    }
    return std::max(ParseInt(size), 0) * kSizeUnit;
}

// Shortens the part before the first dot so that it has at most eight bytes with the number:
// "REPORT12.TXT" with 3 gives "REPORT13.TXT". A uint16_t has at most five digits, so at least
// three places remain and the subtraction cannot go below zero.
std::string MakeNumberedName(std::string_view name, uint16_t number)
{
    const std::string digits = std::to_string(number);
    const size_t dot = std::min(name.find('.'), name.size());
    return Format("%s%s%s", name.substr(0, std::min(dot, kMaxBaseLength - digits.size())), digits, name.substr(dot));
}

// Stops only at a zero byte; LoadTable asks HasFailed afterwards whether the data ran out.
std::string ReadTerminated(CFlat& table)
{
    std::string text;
    while (const uint8_t byte = table.ReadU8())
        text += static_cast<char>(byte);
    return text;
}

void WriteTerminated(CFlat& table, const std::string& text)
{
    // A name from a server may hold a zero of its own.
    for (const char* character = text.c_str(); *character; ++character)
        table.WriteU8(static_cast<uint8_t>(*character));
    table.WriteU8(0);
}

} // namespace

CFileCache::CFileCache()
{
    VT_ASSERT(!g_cache);
    g_cache = this;

    m_filesDirectory = ResolveDirectory("FilesDir", "files", m_hasFilesDirectory);
    m_cacheDirectory = ResolveDirectory("FileCacheDir", "cache", m_hasCacheDirectory);
    m_limit = ReadSize("FileCacheSize");
    m_persistentSize = ReadSize("FileCachePersistentSize");
    if (m_hasCacheDirectory) {
        // The table has to be loaded first. A run that ended between writing the table and the
        // list leaves a whole file named in both, and RemoveUnfinishedFiles spares it only because
        // its entry is found.
        LoadTable();
        RemoveUnfinishedFiles();
    }
}

CFileCache::~CFileCache()
{
    // The persistent size is capped by the limit, because TrimTo needs a size no larger than
    // m_limit.
    TrimTo(std::min(m_persistentSize, m_limitBeforeGrowth.value_or(m_limit)));
    if (m_persistentSize == 0 || m_nameNumber > kLastKeptNameNumber)
        m_nameNumber = 0;
    SaveTable();
    g_cache = nullptr;
}

CFileCache* CFileCache::Get()
{
    return g_cache;
}

bool CFileCache::CheckDirectories() const
{
    if (m_hasCacheDirectory && m_hasFilesDirectory)
        return true;
    // If both directories are missing, the message is about the cache directory.
    ShowErrorBoxID(m_hasCacheDirectory ? kNoFilesDirectoryText : kNoCacheDirectoryText);
    return false;
}

// Counts the recorded sizes, including those of files still being received. The result is negative
// when the entries exceed the limit.
int64_t CFileCache::GetFreeBudget() const
{
    int64_t budget = m_limit;
    for (const Entry& entry : m_entries)
        budget -= entry.size;
    return budget;
}

// Never refuses. If evicting old files is not enough, it drops all that is unlocked and raises the
// limit if need be, and locked files may still leave the budget short. AddFile does not look at
// the budget, so room has to be made before it.
void CFileCache::ReserveRoom(int64_t size)
{
    if (MakeRoom(size))
        return;
    DropUnlocked();
    GrowLimitsFor(size);
}

// Evicts the least recently used unlocked entry until enough is free. With a limit of 1,000,000
// and entries of 600,000 and 300,000, a request for 300,000 finds 100,000 free and evicts the
// older one. On false, the evictions already made stand.
bool CFileCache::MakeRoom(int64_t size)
{
    if (size > m_limit)
        return false;

    // One that cannot be deleted now is tried again at the next eviction.
    std::set<std::string> kept;
    while (GetFreeBudget() < size) {
        const Entry* oldest = nullptr;
        for (const Entry& entry : m_entries) {
            if (!entry.IsLocked() && !kept.contains(entry.path) && (!oldest || entry.lastUse < oldest->lastUse))
                oldest = &entry;
        }
        if (!oldest)
            return false;
        // A failed eviction erases nothing, so the pointer still holds. Paths are remembered
        // rather than pointers because a later erase moves the entries.
        if (!Evict(*oldest))
            kept.insert(oldest->path);
    }
    return true;
}

void CFileCache::DropUnlocked()
{
    // Runs backwards because Evict erases from the vector, which moves only entries already
    // visited.
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (!m_entries[i].IsLocked())
            Evict(m_entries[i]);
    }
}

// Raises the limit in whole units: from 1,000,000, a size of 2,500,000 leads to 3,000,000. A limit
// that already covers the size stays as it is.
void CFileCache::GrowLimitsFor(int64_t size)
{
    m_limitBeforeGrowth = m_limit;
    while (m_limit < size)
        m_limit += kSizeUnit;
}

// Asking for limit minus size free bytes leaves at most size in use: with a limit of 5,000,000 and
// a size of 2,000,000, 3,000,000 must be free. Zero is a case of its own because empty files add
// nothing to the sum, so MakeRoom could leave them behind.
void CFileCache::TrimTo(int64_t size)
{
    if (size == 0)
        DropUnlocked();
    else
        MakeRoom(m_limit - size);
}

// Gives a path that neither the disk, the entries nor the written table uses. Nothing is reserved:
// until AddFile records the path or a file appears there, a second call can give the same one.
std::string CFileCache::GetLocalPath(uint32_t serverId, std::string_view fileName)
{
    const std::string directory = GetServerDirectory(serverId);
    CreateDirectory(directory);

    const std::string dosName = MakeDosFileName(fileName);
    std::string name = AnsiToUtf8(dosName);
    // An unlocked file of the same name gives way to the new one. A locked one stays, and the new
    // file gets a numbered name.
    if (const Entry* const entry = FindByPath(JoinPath(directory, name)); entry && !entry->IsLocked())
        Evict(*entry);

    // A name stays the table's until the table is written without it: were a run killed while it received a file
    // under that name, the next would take the half received file for the one that the table names. Should the table
    // not be written, the user hears of it once a file has been received.
    if (std::ranges::any_of(m_named, [this](const std::string& path) { return !FindByPath(path); }))
        WriteTable();

    // The listing also has the links that lead nowhere.
    const std::vector<std::string> taken = ListDirectory(directory);
    const auto isTaken = [&](const std::string& candidate) {
        const std::string path = JoinPath(directory, candidate);
        return std::ranges::count(taken, candidate) != 0 || FindByPath(path) || m_named.contains(path);
    };
    // Numbers the first name each time, so digits do not pile up. The counter serves all names: if
    // it stands at 4 and REPORT.TXT is taken, REPORT5.TXT is tried next, then REPORT6.TXT.
    while (isTaken(name))
        name = AnsiToUtf8(MakeNumberedName(dosName, ++m_nameNumber));
    return JoinPath(directory, name);
}

// Records the file before its contents arrive, so that the next run can clear it away if this one
// is cut short. On an error there is no entry, and the file must not be received under this path.
FileError CFileCache::AddFile(const std::string& path, std::string_view fileName, uint32_t itemId, uint32_t size)
{
    if (!VT_ASSERT(IsInServerDirectory(path) && !FindByPath(path) && !m_named.contains(path)))
        return FileError::BadPath;
    Touch(m_entries.emplace_back(Entry{path, std::string(fileName), itemId, size, CacheFileState::Receiving}));
    const FileError error = SaveReceivingList();
    if (error != FileError::None) {
        // The entry goes before the report, which can let other messages through.
        m_entries.pop_back();
        ReportFileException(m_cacheDirectory + kReceivingListName, error);
    }
    return error;
}

// Does not ask whether the file is locked, unlike the evictions that make room.
void CFileCache::RemoveFile(const std::string& path)
{
    if (const Entry* const entry = FindByPath(path))
        Evict(*entry);
}

// Gives up the entry of a file being received but leaves the file on disk. As the path also leaves
// the receiving list, the next run will not delete it.
void CFileCache::ForgetFile(const std::string& path)
{
    const Entry* const entry = FindByPath(path);
    if (!VT_ASSERT(entry && entry->state == CacheFileState::Receiving))
        return;
    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
    SaveReceivingList();
}

// Deletes the file and then its entry; a file that is already gone counts as deleted. On true the
// reference is no longer valid. The table is not rewritten here, so m_named may still hold the
// path, which GetLocalPath takes into account.
bool CFileCache::Evict(const Entry& entry)
{
    const FileError error = DeleteFileReporting(entry.path, true, false);
    if (error != FileError::None && error != FileError::FileNotFound && error != FileError::BadPath)
        return false;
    m_entries.erase(m_entries.begin() + (&entry - m_entries.data()));
    SaveReceivingList();
    return true;
}

void CFileCache::MarkReadOnly(const std::string& path)
{
    if (FindByPath(path))
        SetFileReadOnly(path, true, false);
}

CacheFileState CFileCache::GetFileState(const std::string& path) const
{
    const Entry* const entry = FindByPath(path);
    return entry ? entry->state : CacheFileState::NotCached;
}

// Leaving the Receiving state is what brings a file into the table. The entry pointer must not be
// used after SaveTable, which can erase entries.
void CFileCache::SetFileState(const std::string& path, CacheFileState state)
{
    if (Entry* const entry = FindByPath(path)) {
        entry->state = state;
        SaveTable();
    }
}

bool CFileCache::IsItemCached(uint32_t serverId, uint32_t itemId)
{
    // Several entries may stand for one item. Each pass either returns or removes an entry whose
    // file is gone, so the loop ends.
    while (const Entry* const entry = FindByItem(serverId, itemId)) {
        if (FileExists(entry->path))
            return true;
        // Its name may still stand, as a link that leads nowhere, and not go.
        if (!Evict(*entry))
            return false;
    }
    return false;
}

// Expects the item to be in the cache, as IsItemCached tells; otherwise the path is empty.
std::string CFileCache::GetPathOfItem(uint32_t serverId, uint32_t itemId) const
{
    const Entry* const entry = FindByItem(serverId, itemId);
    return VT_ASSERT(entry) ? entry->path : std::string();
}

void CFileCache::TouchItem(uint32_t serverId, uint32_t itemId)
{
    if (const Entry* const entry = FindByItem(serverId, itemId))
        Touch(*FindByPath(entry->path));
}

// A lock without a task is counted and ends with UnlockFile. A lock with a task ends only when
// OnTaskExited reports that task, and UnlockFile does not affect it.
void CFileCache::LockFile(const std::string& path, TaskId task)
{
    Entry* const entry = FindByPath(path);
    if (!entry)
        return;

    Trace(kTraceLevel, kTraceMask, "Filecache: locking file %s", path);
    if (task == kNoTask)
        ++entry->lockCount;
    else
        entry->tasks.push_back(task);
}

void CFileCache::UnlockFile(const std::string& path)
{
    Entry* const entry = FindByPath(path);
    if (!entry)
        return;

    Trace(kTraceLevel, kTraceMask, "Filecache: UNlocking file %s", path);
    // An unlock too many leaves the count at 0, so it cannot cancel a later lock.
    entry->lockCount = std::max(entry->lockCount - 1, 0);
    Touch(*entry);
}

void CFileCache::AddLaunchedTask(std::string fileName, TaskId task)
{
    m_launchedTasks.push_back({std::move(fileName), task});
}

bool CFileCache::HasLaunchedTasks() const
{
    return !m_launchedTasks.empty() ||
           std::ranges::any_of(m_entries, [](const Entry& entry) { return !entry.tasks.empty(); });
}

void CFileCache::OnTaskExited(TaskId task)
{
    for (Entry& entry : m_entries) {
        if (std::erase(entry.tasks, task) != 0)
            Touch(entry);
    }

    const auto found = std::ranges::find(m_launchedTasks, task, &LaunchedTask::task);
    if (found == m_launchedTasks.end())
        return;

    // The handler asks the user what to do with the document, and other programs may end meanwhile.
    const LaunchedTask ended = std::move(*found);
    m_launchedTasks.erase(found);
    if (m_onDocumentEnded)
        m_onDocumentEnded(ended.task, ended.fileName);
}

// Lower-case hexadecimal, so server 255 has the directory "ff". IsInServerDirectory accepts just
// these digits, so the two must change together.
std::string CFileCache::GetServerDirectory(uint32_t serverId) const
{
    return m_cacheDirectory + Format("%lx", serverId);
}

std::string CFileCache::GetTablePath() const
{
    return m_cacheDirectory + kTableName;
}

/// Whatever the table says, eviction must reach no other file.
bool CFileCache::IsInServerDirectory(const std::string& path) const
{
    const std::string directory = GetDirectoryOf(path);
    const std::string serverName = GetFileNameOf(directory);
    // With the cache in /d/cache/, "/d/cache/1f/A.TXT" passes. "/d/cache/1f/../A.TXT" differs from
    // its full form, and "/d/cache/new/A.TXT" has a directory that is not hexadecimal.
    return GetFullPath(path) == path && directory == m_cacheDirectory + serverName &&
           serverName.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A whole file stays listed until the written table names it, so a file is at no time missing from
// both.
bool CFileCache::IsListed(const Entry& entry) const
{
    return entry.state == CacheFileState::Receiving || !m_named.contains(entry.path);
}

CFileCache::Entry* CFileCache::FindByPath(const std::string& path)
{
    return const_cast<Entry*>(std::as_const(*this).FindByPath(path));
}

const CFileCache::Entry* CFileCache::FindByPath(const std::string& path) const
{
    const auto found = std::ranges::find(m_entries, path, &Entry::path);
    return found == m_entries.end() ? nullptr : &*found;
}

// Passes over files still being received, so that a partial file is not handed out as the item.
// The server is recognised by the directory alone.
const CFileCache::Entry* CFileCache::FindByItem(uint32_t serverId, uint32_t itemId) const
{
    const std::string directory = GetServerDirectory(serverId);
    for (const Entry& entry : m_entries) {
        if (entry.itemId == itemId && entry.state != CacheFileState::Receiving &&
            GetDirectoryOf(entry.path) == directory)
            return &entry;
    }
    return nullptr;
}

void CFileCache::LoadTable()
{
    std::string contents;
    const FileError error = ReadWholeFile(GetTablePath(), contents);
    if (error == FileError::FileNotFound || error == FileError::BadPath)
        return;
    if (error != FileError::None)
        return ReportFileException(GetTablePath(), error);

    CFlat table(AsBytes(contents));
    const uint16_t count = table.ReadU16();
    m_nameNumber = table.ReadU16();
    for (uint16_t i = 0; i < count; ++i) {
        // The braces matter: they guarantee that the reads run from left to right, in the order
        // WriteTable wrote the fields. Arguments in a function call would have no such order.
        Entry entry{ReadTerminated(table), ReadTerminated(table), table.ReadU32(), table.ReadU32()};
        if (table.HasFailed())
            break;
        // Kept even if the entry is refused below, because the table on disk still names the path;
        // GetLocalPath then sees that the table needs rewriting. It must also come before the
        // move.
        m_named.insert(entry.path);
        // The table holds no time of last use, so entries are touched afresh in table order.
        if (IsInServerDirectory(entry.path) && FileExists(entry.path) && !FindByPath(entry.path))
            Touch(m_entries.emplace_back(std::move(entry)));
    }
}

void CFileCache::SaveTable()
{
    // The report waits, as it lets other messages through, and the program may end meanwhile.
    if (const FileError error = WriteTable(); error != FileError::None)
        ReportFileException(GetTablePath(), error);
}

// Writes the count, the name number and the whole files. It first drops whole entries whose file
// has vanished, so pointers into m_entries do not survive a call.
FileError CFileCache::WriteTable()
{
    if (!m_hasCacheDirectory)
        return FileError::None;

    const auto isWhole = [](const Entry& entry) { return entry.state != CacheFileState::Receiving; };
    std::erase_if(m_entries, [&](const Entry& entry) { return isWhole(entry) && !FileExists(entry.path); });

    CFlat table;
    std::set<std::string> named;
    // The count uses the same test as the loop below, or LoadTable would read too few or too many
    // records.
    table.WriteU16(static_cast<uint16_t>(std::ranges::count_if(m_entries, isWhole))).WriteU16(m_nameNumber);
    for (const Entry& entry : m_entries) {
        if (!isWhole(entry))
            continue;
        WriteTerminated(table, entry.path);
        WriteTerminated(table, entry.fileName);
        table.WriteU32(entry.itemId).WriteU32(entry.size);
        named.insert(entry.path);
    }

    const ByteSpan bytes = table.GetBuffer();
    const FileError error = WriteWholeFile(GetTablePath(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // A file that has been received leaves the list only once the table names it.
    if (error == FileError::None)
        m_named = std::move(named);
    // Comes after the table: the other way round, a run that ended in between would leave a
    // received file in neither, and no later run would know it.
    SaveReceivingList();
    return error;
}

FileError CFileCache::SaveReceivingList()
{
    if (!m_hasCacheDirectory)
        return FileError::None;

    std::vector<std::string> listed;
    std::string list;
    for (const Entry& entry : m_entries) {
        if (IsListed(entry)) {
            listed.push_back(entry.path);
            list += entry.path + '\0';
        }
    }
    // Saves a write when nothing has changed, as when a file that the table already names is
    // evicted.
    if (listed == m_listedReceiving)
        return FileError::None;

    const std::string path = m_cacheDirectory + kReceivingListName;
    // The qualifier is needed because the member RemoveFile would be found first. An empty list is
    // stored as no file at all, so a missing one is no error.
    FileError error = list.empty() ? ::RemoveFile(path) : WriteWholeFile(path, list);
    if (list.empty() && error == FileError::FileNotFound)
        error = FileError::None;
    // Updated only on success, so after a failure the next call sees a difference and tries again.
    if (error == FileError::None)
        m_listedReceiving = std::move(listed);
    return error;
}

void CFileCache::RemoveUnfinishedFiles()
{
    std::string list;
    if (ReadWholeFile(m_cacheDirectory + kReceivingListName, list) != FileError::None)
        return;

    // "a", zero, "b" splits into "a" and "b", and the unfinished "b" is dropped; a complete list
    // ends in an empty piece, which is dropped instead.
    m_listedReceiving = Split(list, '\0');
    // What follows the last zero is no whole path.
    m_listedReceiving.pop_back();
    for (const std::string& path : m_listedReceiving) {
        // Whatever the list says, it reaches no file but one of the cache's that the table does not keep.
        if (!IsInServerDirectory(path) || FindByPath(path))
            continue;
        // Another run of the program that is still receiving the file holds it exclusively.
        CFile file;
        if (file.Open(path, {FileMode::Read, FileMode::DenyWrite}) == FileError::None)
            DeleteFileReporting(path, true, false);
    }
    // Compares with the paths just read and so takes the spent ones off the disk.
    SaveReceivingList();
}
