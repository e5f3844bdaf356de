#pragma once

#include "client/vosk/protocol/file_fetch.h"
#include "common/job_slot.h"

#include <string>
#include <vector>

class CClientConnection;
class CFileData;
class CFlat;
class CVosk;

/// Sends the files of items that the server has just accepted.
class CUploadService {
public:
    /// The items last only for the call. `status` is to be set when the last file has gone.
    virtual void StartUpload(CClientConnection& connection, const std::vector<const CFileData*>& files, AddMode mode,
                             StatusSlot status) = 0;

protected:
    ~CUploadService() = default;
};

/// Brings the files of items from the server or the file cache.
class CFetchService {
public:
    virtual FileError FetchFile(CClientConnection& connection, const CFileData& item, FileFetch fetch) = 0;

protected:
    ~CFetchService() = default;
};

/// The byte with which the client answers the offer of a newer version.
enum class UpgradeStatus : uint8_t {
    Started = 0,
    Later = 1,
    Skipped = 2,
    Failed = 3,
    Finished = 4,
};

void SendUpgradeStatus(CClientConnection& connection, int16_t offerId, UpgradeStatus status);

/// The key, in the program's section of the profile, of the highest version that the user has chosen to skip.
inline constexpr char kSkipVersionKey[] = "SkipVersion";

/// Offers the user a newer version of the client, and installs it.
class CUpgradeService {
public:
    /// Started when the user wants to upgrade now; otherwise what the server is to be told.
    virtual UpgradeStatus AskUser(CVosk& vosk, const std::string& directory, uint16_t version) = 0;
    /// The offer is positioned at its list of files. Answers the server itself.
    virtual void Upgrade(CVosk& vosk, const std::string& directory, int16_t offerId, CFlat& offer) = 0;

protected:
    ~CUpgradeService() = default;
};

/// What the protocol needs of the folders above it, set by the application for as long as they exist.
struct ProtocolServices {
    CUploadService* uploads = nullptr;
    CFetchService* fetches = nullptr;
    CUpgradeService* upgrades = nullptr;
    /// The icon manager's number of cells. A section's icon that lies beyond them becomes the first.
    uint16_t sectionIconCount = UINT16_MAX;
};

ProtocolServices& GetProtocolServices();
