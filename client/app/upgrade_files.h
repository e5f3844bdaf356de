#pragma once

#include "client/vosk/model/file_items.h"

#include <optional>

class CClientConnection;
class CFlat;

/// One file of a newer version.
struct UpgradeFile {
    std::unique_ptr<CFileData> item;
    bool runAfterCopy = false;
    bool isSystemFile = false;
    std::string destination{};
    /// Empty unless a file of ours is there.
    std::string temporary{};
};

/// Where the files of an upgrade go.
struct UpgradeDirectories {
    std::string program;
    std::string system;
};

/// Reads the list that ends an offer. Empty when it cannot be read, names a file twice, or has a name that is not that
/// of a plain file within its directory. May wait for the server.
std::vector<UpgradeFile> ReadUpgradeFiles(CFlat& offer, CClientConnection& connection,
                                          const UpgradeDirectories& directories);

/// Beside the destination, and neither an existing file nor a path that the list uses.
std::string ChooseTemporaryPath(const UpgradeFile& file, const std::vector<UpgradeFile>& files);

/// The free bytes of the drives that hold the two directories.
struct UpgradeSpace {
    uint64_t program = 0;
    /// Nothing when both lie on one drive.
    std::optional<uint64_t> system;
};

struct SpaceShortage {
    bool onSystemDrive = false;
    uint64_t kilobytes = 0;
};

UpgradeSpace MeasureSpace(const UpgradeDirectories& directories);
std::optional<SpaceShortage> FindShortage(const std::vector<UpgradeFile>& files, const UpgradeSpace& space);

bool AreOnOneDrive(const std::string& a, const std::string& b);
