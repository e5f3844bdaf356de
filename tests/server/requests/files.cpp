#include "tests/server/changes.h"
#include "tests/server/peer.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kChunksInFlight = 2;
constexpr size_t kLargestReservation = size_t{256} << 20;
constexpr uint16_t kKeepLocked = 2;

/// Null unless it is an attachment or a revision that the user may have.
StoredItem* FindFile(Request& request, Id id)
{
    const StoredItem* item = request.GetView().Find(id);
    return item && std::holds_alternative<FileData>(item->data) ? request.store.Find(id) : nullptr;
}

struct Download {
    Id file;
    uint16_t chunkSize;
    size_t offset = 0;
    uint16_t chunksAcknowledged = 0;
    bool endSent = false;
};

/// False when the file has been deleted meanwhile.
bool SendChunk(Request& request, Download& download)
{
    if (download.endSent)
        return true;
    const StoredItem* item = request.store.Find(download.file);
    if (!item) {
        request.End(Status::NotFound);
        return false;
    }
    const std::string_view bytes =
        std::string_view(item->As<FileData>().contents).substr(download.offset, download.chunkSize);
    download.offset += bytes.size();
    download.endSent = bytes.empty();
    CFlat chunk;
    chunk.ReserveCapacity(sizeof(uint16_t) + bytes.size())
        .WriteU16(static_cast<uint16_t>(bytes.size()))
        .WriteBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    request.Reply(std::move(chunk));
    return true;
}

void AwaitAcknowledgement(Request& request, Download download)
{
    request.Continue([download](Request& acknowledgement) mutable {
        const auto count = static_cast<uint16_t>(acknowledgement.body.ReadCompact());
        if (count == 0)
            return;
        if (count != ++download.chunksAcknowledged)
            return acknowledgement.body.SetFailed();
        if (SendChunk(acknowledgement, download))
            AwaitAcknowledgement(acknowledgement, download);
    });
}

void OnFetchFile(Request& request)
{
    Download download{request.body.ReadU32(), request.body.ReadU16()};
    if (request.IsMalformed())
        return;
    const StoredItem* item = FindFile(request, download.file);
    if (!item || item->As<FileData>().contents.size() != item->As<FileData>().size)
        return request.End(Status::NotFound);

    for (int sent = 0; sent < kChunksInFlight; ++sent)
        SendChunk(request, download);
    AwaitAcknowledgement(request, download);
}

struct Upload {
    Id file;
    uint16_t flags;
    uint16_t chunkCount = 0;
    std::string contents{};
};

/// Only a whole file is kept. With a revision its document's lock goes to the sender, or is given up.
void Store(Request& request, Upload& upload)
{
    StoredItem* item = request.store.Find(upload.file);
    if (!item)
        return request.End(Status::NotFound);
    FileData& file = item->As<FileData>();
    file.size = static_cast<uint32_t>(upload.contents.size());
    file.contents = std::move(upload.contents);

    if (StoredItem* document = request.store.Find(item->parent, Kind::Document)) {
        const Id owner = upload.flags & kKeepLocked ? request.GetUserId() : kNoId;
        if (owner != document->As<DocumentData>().lockOwner)
            CChanges(request.server, &request.peer).SetLockOwner(*document, owner);
    }
    request.Reply(CFlat().WriteCompact(0));
}

void AwaitChunk(Request& request, const std::shared_ptr<Upload>& upload)
{
    request.Continue([upload](Request& chunk) {
        const ByteSpan bytes = chunk.body.Take(chunk.body.ReadU16());
        if (chunk.IsMalformed())
            return;
        if (bytes.empty())
            return Store(chunk, *upload);
        upload->contents.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        chunk.Reply(CFlat().WriteCompact(static_cast<int16_t>(++upload->chunkCount)));
        AwaitChunk(chunk, upload);
    });
}

void OnUploadFile(Request& request)
{
    const auto upload = std::make_shared<Upload>(Upload{request.body.ReadU32(), request.body.ReadU16()});
    if (request.IsMalformed())
        return;
    const StoredItem* item = FindFile(request, upload->file);
    if (!item)
        return request.End(Status::NotFound);
    if (!item->As<FileData>().contents.empty() || !request.GetView().GetRights(*item).Has(Right::Post))
        return request.End(Status::NotAuthorized);
    // The size that the file was announced with, as far as a test's file can have it.
    upload->contents.reserve(std::min<size_t>(item->As<FileData>().size, kLargestReservation));
    AwaitChunk(request, upload);
}

const CRequestTable kRequests{
    {Code::FetchFile, OnFetchFile, RefuseWithEnd},
    {Code::UploadFile, OnUploadFile, RefuseWithEnd},
};

} // namespace
