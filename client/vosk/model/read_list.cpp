#include "client/vosk/model/read_list.h"

#include "client/base/file_cache.h"
#include "common/lseq.h"
#include "net/flat.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/system/file.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/file_operations.h"

namespace {

constexpr uint16_t kUpdateFailed = 1055;

const CStringTable kStrings{{kUpdateFailed, "An error occurred updating read list file \"%s\"."}};

constexpr uint8_t kFileVersion = 2;
constexpr int32_t kMaxItemsPerDay = 20000;

/// The marks of one user as the file holds them.
struct StoredRecord {
    uint32_t key = 0;
    uint32_t ordinal = 0;
    CFlat grid;
};

struct StoredRecords {
    FileError openError = FileError::None;
    std::vector<StoredRecord> records;
    /// A key follows the last of the records, but no grid after it.
    bool isCutShort = false;
};

/// A file of another version has no records.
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
        if (header.HasFailed())
            break;
        stored.isCutShort = !record.grid.Read(file);
        if (stored.isCutShort)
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

LSEQ SplitId(ItemId id)
{
    return LSEQ(id);
}

/// Ids come from the server, so a damaged record can name a place that no day has.
bool FitsADay(LSEQ sequence)
{
    return sequence.GetSeq() < kMaxItemsPerDay && sequence.GetDay() < CCompressedBitGrid::kMaxRows;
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
    if (stored.isCutShort) {
        ShowErrorBox(FormatString(kUpdateFailed, Utf8ToAnsi(path)));
        return;
    }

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
    const LSEQ sequence = SplitId(id);
    return m_grid.GetBit(sequence.GetDay(), sequence.GetSeq());
}

void CReadList::MarkRead(ItemId id)
{
    const LSEQ sequence = SplitId(id);
    if (FitsADay(sequence))
        m_grid.SetBit(sequence.GetDay(), sequence.GetSeq(), false);
}
