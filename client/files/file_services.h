#pragma once

#include "client/vosk/protocol/protocol_services.h"

/// Gives the connections their file transfers for as long as it lives. Owned by the application, which makes it after
/// the file cache and deletes it after the last Vosk and the main frame.
class CFileServices : private CFetchService, private CUploadService {
public:
    CFileServices();
    /// Stops watching the programs that were launched, and frees the viewer library.
    ~CFileServices();
    CFileServices(const CFileServices&) = delete;
    CFileServices& operator=(const CFileServices&) = delete;

private:
    FileError FetchFile(CClientConnection& connection, const CFileData& item, FileFetch fetch) override;
    void StartUpload(CClientConnection& connection, const std::vector<const CFileData*>& files, AddMode mode,
                     StatusSlot status) override;
};

/// Opens the "Files in Transit" window, or brings it to the front.
void ShowTransferStatus();
