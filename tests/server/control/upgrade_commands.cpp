#include "platform/core/clock.h"
#include "tests/server/control/command.h"
#include "tests/server/peer.h"

namespace {

/// The client's answers open with the offer's id, which must not be taken for a request's code.
constexpr Job kFirstOfferId = 200;
constexpr uint8_t kUpgradeStarted = 0;

Job g_nextOfferId = kFirstOfferId;

void OnUpgradeStatus(Request& request)
{
    if (request.body.ReadU8() == kUpgradeStarted)
        request.Continue(OnUpgradeStatus);
}

struct OfferedFile {
    StoredItem item;
    RecordBits bits;
};

std::vector<OfferedFile> StoreFiles(Command& command)
{
    std::vector<OfferedFile> files;
    for (int number = 1; command.Has("name" + std::to_string(number)); ++number) {
        const auto key = [number](const char* field) { return field + std::to_string(number); };
        StoredItem item = command.store.Add(
            {MakeFile(Kind::Attachment, command.Text(key("name")), command.Text(key("contents")), GetClockTime()), {}});

        uint32_t& size = item.As<FileData>().size;
        size = static_cast<uint32_t>(command.Number(key("size"), size));
        files.push_back({std::move(item), RecordBits::FromBits(static_cast<uint16_t>(command.Number(key("flags"))))});
    }
    return files;
}

void OnUpgrade(Command& command)
{
    const std::vector<OfferedFile> files = StoreFiles(command);
    for (CPeer* peer : command.GetPeers()) {
        if (peer->GetUserId() == kNoId)
            continue;

        const Job id = g_nextOfferId++;
        CFlat offer;
        offer.WriteCompact(id).WriteU16(static_cast<uint16_t>(command.Number("version")));
        for (const auto& [item, bits] : files)
            WriteRecord(offer, CUserView(command.store, peer->GetUserId()), item,
                        bits | kWholeRecord | RecordBit::MoreFollow);
        offer.WriteU16(static_cast<uint16_t>(RecordBit::NoMoreSiblings));

        peer->Expect(Code::VersionOffer, id, OnUpgradeStatus);
        peer->Notify(Code::VersionOffer, offer);
    }
}

const CCommandTable kCommands{{"upgrade", OnUpgrade}};

} // namespace
