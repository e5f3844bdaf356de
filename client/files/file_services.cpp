/*
 * Plugs downloads and uploads into the protocol layer: while the object lives, connections reach
 * it through GetProtocolServices(), and it starts the transfer on the connection it is given.
 */
#include "client/files/file_services.h"

#include "client/files/fetch_file_job.h"
#include "client/files/launch.h"
#include "client/files/launched_documents.h"
#include "client/files/upload_job.h"
#include "client/files/viewer_library.h"
#include "client/vosk/protocol/client_connection.h"

CFileServices::CFileServices()
{
    GetProtocolServices().fetches = this;
    GetProtocolServices().uploads = this;
    CFileCache::Get()->SetDocumentEndedHandler(OnLaunchedDocumentEnded);
}

CFileServices::~CFileServices()
{
    // Withdrawn first, so that no new transfer is asked of an object that is being taken down.
    GetProtocolServices().fetches = nullptr;
    GetProtocolServices().uploads = nullptr;
    StopWatchingTasks();
    ForgetLaunchedDocuments();
    FreeViewerLibrary();
}

FileError CFileServices::FetchFile(CClientConnection& connection, const CFileData& item, FileFetch fetch)
{
    // An item already in the cache is used before this returns, without a job.
    return CFetchFileJob::Fetch(connection, item, std::move(fetch));
}

void CFileServices::StartUpload(CClientConnection& connection, const std::vector<const CFileData*>& files, AddMode mode,
                                StatusSlot status)
{
    CUploadJob& job = connection.AddJob<CUploadJob>(connection.NewJobId(), mode, std::move(status));
    for (const CFileData* file : files)
        job.QueueFile(*file);
    job.StartNext();
}
