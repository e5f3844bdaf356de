/*
 * Turns the file list of an offer into checked destinations and works out whether the drives have
 * room for it. ReadUpgradeFiles accepts the list as a whole or not at all. ChooseTemporaryPath
 * relies on its check that names are not empty. FindShortage takes the figures of MeasureSpace, in
 * which a missing system value means that one drive serves both directories.
 */
#include "client/app/upgrade_files.h"

#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "platform/core/code_page.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

#include <algorithm>

namespace {

constexpr RecordFlag kRunAfterCopy{0x0400};
constexpr RecordFlag kSystemFile{0x0800};

constexpr char kTemporaryMark = '~';
/// What a file may take up beyond its length.
constexpr uint64_t kSlackPerFile = 4095;
constexpr uint64_t kKilobyte = 1024;

bool IsPlainFileName(std::string_view name)
{
    // Taken as unsigned, since a signed byte from 0x80 up would be negative, compare as less than
    // a space and bar accented letters.
    const auto isForbidden = [](unsigned char character) {
        return character < ' ' || character == 0x7F || character == '/' || character == '\\' || character == ':';
    };
    return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, isForbidden);
}

bool IsPathListed(const std::string& path, const std::vector<UpgradeFile>& files)
{
    return std::ranges::any_of(
        files, [&](const UpgradeFile& file) { return file.destination == path || file.temporary == path; });
}

std::unique_ptr<CFileData> ReadFileItem(CFlat& offer, RecordFlags flags, CClientConnection& connection)
{
    ItemId parentId = 0;
    std::unique_ptr<CItem> item = UnfoldItem(offer, parentId, flags, connection);
    if (!dynamic_cast<CFileData*>(item.get()))
        return nullptr;
    // The type has just been tested, so the static cast holds, and release passes the item to one
    // new owner.
    return std::unique_ptr<CFileData>(static_cast<CFileData*>(item.release()));
}

uint64_t ToKilobytes(uint64_t bytes)
{
    // Rounds up: 1 byte gives 1, 1024 bytes give 1 and 1025 give 2.
    return (bytes + kKilobyte - 1) / kKilobyte;
}

} // namespace

std::vector<UpgradeFile> ReadUpgradeFiles(CFlat& offer, CClientConnection& connection,
                                          const UpgradeDirectories& directories)
{
    std::vector<UpgradeFile> files;
    for (;;) {
        const auto flags = RecordFlags::FromBits(offer.ReadU16());
        if (offer.HasFailed())
            return {};
        // A record with this flag is an end mark, and no item is read for it. IsLastRecord below
        // is asked about a record whose item has been read.
        if (flags.Has(RecordFlag::NoMoreSiblings))
            return files;

        UpgradeFile file{ReadFileItem(offer, flags, connection), flags.Has(kRunAfterCopy), flags.Has(kSystemFile)};
        if (!file.item || !IsPlainFileName(file.item->GetFileName()))
            return {};
        file.destination = JoinPath(file.isSystemFile ? directories.system : directories.program,
                                    AnsiToUtf8(file.item->GetFileName()));
        if (IsPathListed(file.destination, files))
            return {};

        files.push_back(std::move(file));
        if (IsLastRecord(flags))
            return files;
    }
}

std::string ChooseTemporaryPath(const UpgradeFile& file, const std::vector<UpgradeFile>& files)
{
    std::string name = file.item->GetFileName();
    // For setup.exe this gives setup.ex~, and setup.ex~~ if that is taken. Staying in the
    // destination's directory spares the final move a change of directory.
    name.back() = kTemporaryMark;

    std::string path = JoinPath(GetDirectoryOf(file.destination), AnsiToUtf8(name));
    while (GetFileStatus(path) || IsPathListed(path, files))
        path += kTemporaryMark;
    return path;
}

UpgradeSpace MeasureSpace(const UpgradeDirectories& directories)
{
    UpgradeSpace space{GetFreeSpace(directories.program), std::nullopt};
    if (!AreOnOneDrive(directories.program, directories.system))
        space.system = GetFreeSpace(directories.system);
    return space;
}

std::optional<SpaceShortage> FindShortage(const std::vector<UpgradeFile>& files, const UpgradeSpace& space)
{
    uint64_t programNeed = 0;
    uint64_t systemNeed = 0;
    // Without a system figure, system files count against the program's drive too. Two files of
    // 10,000 bytes need 28,190. With 20,000 free, 8,190 are lacking, which is reported as 8
    // kilobytes.
    for (const UpgradeFile& file : files)
        (file.isSystemFile && space.system ? systemNeed : programNeed) += file.item->GetFileSize() + kSlackPerFile;

    if (programNeed > space.program)
        return SpaceShortage{false, ToKilobytes(programNeed - space.program)};
    if (space.system && systemNeed > *space.system)
        return SpaceShortage{true, ToKilobytes(systemNeed - *space.system)};
    return std::nullopt;
}

bool AreOnOneDrive(const std::string& a, const std::string& b)
{
    const std::optional<FileStatus> first = GetFileStatus(a);
    const std::optional<FileStatus> second = GetFileStatus(b);
    // A path whose status cannot be read counts as lying on another drive.
    return first && second && first->device == second->device;
}
