#include "client/vosk/model/read_list.h"

#include "client/base/file_cache.h"
#include "common/lseq.h"
#include "net/flat.h"
#include "platform/core/diagnostics.h"
#include "platform/core/text.h"
#include "platform/system/file.h"
#include "toolkit/misc/file_operations.h"

namespace {

constexpr uint8_t kFileVersion = 2;

/// The marks of one user as the file holds them.
struct StoredRecord {
    uint32_t key = 0;
    uint32_t ordinal = 0;
    CFlat grid;
};

struct StoredRecords {
    FileError openError = FileError::None;
    std::vector<StoredRecord> records;
};

bool IsSoundGrid(const CFlat& stored)
{
    CFlat bytes = stored;
    return CCompressedBitGrid(BitMode::OpenOnes).Read(bytes);
}

/// A file of another version has no records. A damaged record ends the reading, so that what stands before it is
/// kept and nothing from it on is written again.
StoredRecords ReadRecords(const std::string& path)
{
    StoredRecords stored;
    CFile file;
    stored.openError = file.Open(path, {FileMode::Read, FileMode::DenyWrite});
    CFlat version;
    if (stored.openError != FileError::None || !version.Read(file) || version.ReadU8() != kFileVersion)
        return stored;

    for (CFlat header; header.Read(file); header.Reset()) {
        StoredRecord record;
        record.key = header.ReadU32();
        record.ordinal = header.ReadU32();
        if (header.HasFailed() || !record.grid.Read(file) || !IsSoundGrid(record.grid))
            break;
        stored.records.push_back(std::move(record));
    }
    return stored;
}

FileError WriteRecords(const std::string& path, const std::vector<StoredRecord>& records)
{
    CReplacementFile file;
    if (const FileError error = file.Begin(path); error != FileError::None)
        return error;

    bool written = CFlat().WriteU8(kFileVersion).Write(file);
    for (const StoredRecord& record : records)
        written =
            written && CFlat().WriteU32(record.key).WriteU32(record.ordinal).Write(file) && record.grid.Write(file);
    return written ? file.Commit() : FileError::DiskFull;
}

} // namespace

std::string CReadList::GetFileName() const
{
    VT_ASSERT(m_fileId != kNoFileId);
    return Format("%lx.vt", m_fileId);
}

void CReadList::Clear()
{
    m_grid.RemoveAll();
    m_valid = false;
}

void CReadList::Load(uint32_t recordKey)
{
    Clear();
    const CFileCache* cache = CFileCache::Get();
    if (!cache)
        return;

    const std::string path = cache->GetCacheDirectory() + GetFileName();
    StoredRecords stored = ReadRecords(path);
    for (StoredRecord& record : stored.records) {
        if (record.key == recordKey) {
            m_ordinal = record.ordinal;
            ReadGrid(record.grid);
            return;
        }
    }
    if (stored.openError != FileError::None && stored.openError != FileError::FileNotFound)
        ReportFileException(path, stored.openError);
}

void CReadList::Save(uint32_t recordKey) const
{
    const CFileCache* cache = CFileCache::Get();
    if (!cache)
        return;

    const std::string path = cache->GetCacheDirectory() + GetFileName();
    StoredRecords stored = ReadRecords(path);
    if (stored.openError != FileError::None && stored.openError != FileError::FileNotFound)
        return;

    StoredRecord own = {recordKey, m_ordinal, {}};
    WriteGrid(own.grid);
    std::erase_if(stored.records, [&](const StoredRecord& record) { return record.key == recordKey; });
    stored.records.insert(stored.records.begin(), std::move(own));
    if (const FileError error = WriteRecords(path, stored.records); error != FileError::None)
        ReportFileException(path, error);
}

bool CReadList::ReadGrid(CFlat& flat)
{
    m_valid = m_grid.Read(flat);
    return m_valid;
}

bool CReadList::IsUnread(ItemId id) const
{
    const LSEQ sequence(id);
    return m_grid.GetBit(sequence.GetDay(), sequence.GetSeq());
}

void CReadList::MarkRead(ItemId id)
{
    // Every sequence that an id can hold has its bit, so any id that a server gives is marked.
    const LSEQ sequence(id);
    m_grid.SetBit(sequence.GetDay(), sequence.GetSeq(), false);
}
