#pragma once

// The two forms of an item on the wire: the server's, which is written here, and the client's, which is read here.

#include "net/flat.h"
#include "tests/server/store/user_view.h"

/// The word in front of a record. Some bits mean different things for different kinds.
enum class RecordBit : uint16_t {
    Summary = 0x0001,
    Detail = 0x0002,
    Administrator = 0x0008,
    WithPostBox = 0x0010,
    ChildrenFollow = 0x0020,
    SiblingsFollow = 0x0040,
    Outsider = 0x0040,
    MoreFollow = 0x0080,
    NoMoreSiblings = 0x0100,
    NoMoreChildren = 0x0200,
    PostBoxHasChildren = 0x0400,
    HasSubsections = 0x0800,
    HasChildren = 0x1000,
    HasSiblings = 0x2000,
    Personal = 0x4000,
    /// No record: the other bits count the ids that follow.
    IdsOnly = 0x8000,
};
using RecordBits = Flags<RecordBit>;

constexpr RecordBits kWholeRecord = {RecordBit::Summary, RecordBit::Detail};
/// A record with none of these is the last of its stream.
constexpr RecordBits kStreamGoesOn = {RecordBit::ChildrenFollow, RecordBit::SiblingsFollow, RecordBit::MoreFollow};

/// A summary has this much of a message's text, and the detail the rest.
constexpr size_t kSummaryTextLength = 200;

/// Writes the flags word, the record and, behind a section, its post box's count. `bits` names the parts wanted and the
/// record's place in its stream; what the item itself decides is added, and the whole word is returned. A summary that
/// leaves nothing out is sent as the whole record.
RecordBits WriteRecord(CFlat& out, const CUserView& view, const StoredItem& item, RecordBits bits);

/// The count and the byte of news that precede a section or a discussion.
void WriteCountAndNews(CFlat& out, const CUserView& view, const StoredItem& item);

/// Reads a client's record from its type byte on. One that is cut, of no such type, or at odds with its own length
/// fails the flat. The participants of a private discussion are not part of it.
Draft ReadRecord(CFlat& in);

/// A 16-bit count, then that many ids.
std::vector<Id> ReadIdList(CFlat& in);
std::vector<Id> ReadIds(CFlat& in, size_t count);
void WriteIds(CFlat& out, std::span<const Id> ids);
