#pragma once

#include "platform/core/flags.h"

#include <cstdint>

/// The number that a server gives an item: a day and a running number, as `LSEQ` splits them.
using ItemId = uint32_t;

inline constexpr ItemId kNoItemId = 0xFFFFFFFF;
inline constexpr ItemId kAnonymousUserId = 1;
inline constexpr ItemId kEveryoneGroupId = 2;
inline constexpr ItemId kRootSectionId = 3;

/// The earliest time that travels on the wire. It stands for "not known".
inline constexpr int64_t kNoItemTime = 0x02000000;

/// The byte that opens an item's record. Siblings are ordered by it, then by id.
enum class ItemType : uint8_t {
    None = 0,
    Attachment = 1,
    PostBox = 2,
    Section = 4,
    Bulletin = 5,
    Mark = 6,
    Fyi = 7,
    Folder = 8,
    FileDocument = 9,
    Message = 11,
    User = 12,
    Group = 13,
    Subject = 19,
    Revision = 20,
};

/// How closely the user follows an item. Among the levels proper, the lower number is the more urgent.
enum class TrackLevel : uint8_t { None = 0, High = 1, Normal = 2, Low = 3 };

/// A level as bits 2 and 3 of a byte, where records, marks and requests keep it.
constexpr uint8_t TrackLevelToStateBits(TrackLevel level)
{
    return static_cast<uint8_t>(static_cast<unsigned>(level) << 2);
}

constexpr TrackLevel TrackLevelFromStateBits(unsigned bits)
{
    return static_cast<TrackLevel>((bits >> 2) & 3);
}

/// What `CVosk::NotifyItemChanged` tells the views about an item.
enum class ItemChange : uint16_t {
    Repaint = 0x0002,             ///< Its counts or its new state changed.
    RepaintErased = 0x0004,       ///< Its mark or its lock changed.
    NewOnlyToggled = 0x0008,      ///< Comes without an item.
    Removing = 0x0010,            ///< It is about to be removed or moved.
    ContentChanged = 0x0020,      ///< Its full record, and so its participants, changed.
    ChildrenChanged = 0x0040,     ///< Its children were discarded or added to, or its file changed.
    PostBoxListChanged = 0x0080,  ///< The post box has discussions that are not loaded yet.
    Added = 0x0100,               ///< Something was added to this discussion.
    LeavingCache = 0x0200,        ///< Every reference to it must be dropped.
    RefetchBegins = 0x0400,       ///< Its children are about to be discarded.
    RefetchEnds = 0x0800,         ///< Its children can be asked for again.
    CountsChangedBelow = 0x1000,  ///< The number of rows under it changed.
    ArrivedInFront = 0x2000,      ///< It now precedes the listed discussions.
    SectionCountsChanged = 0x4000 ///< The section received new items in new-only mode.
};
using ItemChanges = Flags<ItemChange>;

/// What a request for items or for a list of them asks the server to send.
enum class FetchFlag : uint8_t {
    Summary = 0x01,
    Detail = 0x02,
    NewOnly = 0x08, ///< Lists only: records for what is new, bare ids for the rest.
};
using FetchFlags = Flags<FetchFlag>;

inline constexpr FetchFlags kFetchEverything = {FetchFlag::Summary, FetchFlag::Detail};

/// The options of an item that is being posted.
enum class AddOption : uint16_t {
    Anonymous = 0x0001,
    TrackLevelMask = 0x000C,
};
using AddOptions = Flags<AddOption>;

constexpr AddOptions TrackLevelToAddOptions(TrackLevel level)
{
    return AddOptions::FromBits(TrackLevelToStateBits(level));
}

/// What becomes of a posted file, and of its document's lock, once the file has been sent.
enum class AddMode : uint16_t {
    KeepLocked = 0,
    MakeReadOnly = 1,
    DeleteLocalFile = 2,
    Ordinary = 3,
    AfterLaunch = 4,
};

/// Whether an item goes for everybody, or only from this user's Personal section. The values are the requests' codes.
enum class RemovalKind : uint8_t { Delete = 4, Drop = 51 };

/// Whether a call returns only once the server has answered.
enum class WaitMode { NoWait, Wait };
