#pragma once

#include "platform/core/flags.h"

#include <cstdint>

/// The word in front of every item record: which parts it has, how it fits into the tree, and whether more follow.
/// Some bits mean different things to different kinds of record.
enum class RecordFlag : uint16_t {
    Summary = 0x0001,
    Detail = 0x0002,
    TrackLevelLow = 0x0004,  ///< Outline items.
    TrackLevelHigh = 0x0008, ///< Outline items.
    CacheUser = 0x0004,      ///< Users: the record goes to the user cache.
    Administrator = 0x0008,  ///< Users.
    WithPostBox = 0x0010,    ///< Sections: the server flags come first, and the post box's count last.
    ChildrenFollow = 0x0020,
    SiblingsFollow = 0x0040,
    OutsideUser = 0x0040, ///< Users.
    MoreFollow = 0x0080,
    NoMoreSiblings = 0x0100, ///< No record follows. Also "not found".
    NoMoreChildren = 0x0200, ///< No record follows.
    PostBoxHasChildren = 0x0400,
    PostBoxHasSiblings = 0x0800, ///< That is, the section has subsections.
    HasChildren = 0x1000,
    HasSiblings = 0x2000,
    PersonalSection = 0x4000,
    PendingIds = 0x8000,      ///< No record follows: the other bits count the ids that do.
    KeepServerFlags = 0x8000, ///< Documents, within the client only: the record's server flags are not applied.
};
using RecordFlags = Flags<RecordFlag>;

/// The parts of a record, also as a fetch asks for them.
inline constexpr RecordFlags RECORD_SUMMARY = RecordFlag::Summary;
inline constexpr RecordFlags RECORD_DETAIL = RecordFlag::Detail;

constexpr bool IsPendingIdList(RecordFlags flags)
{
    return flags.Has(RecordFlag::PendingIds);
}

constexpr int GetPendingIdCount(RecordFlags flags)
{
    return flags.Without(RecordFlag::PendingIds).GetBits();
}

/// Whether the word ends its stream and stands alone. Ask IsPendingIdList first.
constexpr bool IsEndWord(RecordFlags flags)
{
    return flags.HasAny({RecordFlag::NoMoreSiblings, RecordFlag::NoMoreChildren});
}

constexpr bool IsLastRecord(RecordFlags flags)
{
    return !flags.HasAny({RecordFlag::ChildrenFollow, RecordFlag::SiblingsFollow, RecordFlag::MoreFollow});
}
