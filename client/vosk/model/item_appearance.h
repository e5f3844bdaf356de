#pragma once

#include <cstdint>

/// The bitmaps that hold the items' icons, by resource id. Their cells are stacked vertically.
enum class IconStrip : uint16_t {
    None = 0,
    Item = 115, ///< A view that prints draws this strip's print form instead.
    File = 1016,
    User = 1019,
    Section = 1026,
    Fyi = 1028,
    Group = 1036,
};

/// One cell of an icon strip.
struct ItemIcon {
    IconStrip strip = IconStrip::None;
    int cellOffset = 0;
    int cellHeight = 14;

    bool operator==(const ItemIcon&) const = default;
};

namespace ItemIcons {
inline constexpr ItemIcon kUser = {IconStrip::User};
inline constexpr ItemIcon kGroup = {IconStrip::Group};
inline constexpr ItemIcon kFyi = {IconStrip::Fyi};
inline constexpr ItemIcon kSection = {IconStrip::Section, 0, 12};

inline constexpr ItemIcon kLockOwner = {IconStrip::File, 0};
inline constexpr ItemIcon kFile = {IconStrip::File, 14};
inline constexpr ItemIcon kOldRevision = {IconStrip::File, 28};
inline constexpr ItemIcon kLockedByOther = {IconStrip::File, 42};
inline constexpr ItemIcon kLockedByMe = {IconStrip::File, 56};

inline constexpr ItemIcon kPrivateNote = {IconStrip::Item, 0};
inline constexpr ItemIcon kDateHeader = {IconStrip::Item, 14};
inline constexpr ItemIcon kFolder = {IconStrip::Item, 28};
inline constexpr ItemIcon kBulletin = {IconStrip::Item, 42};
inline constexpr ItemIcon kDiscussion = {IconStrip::Item, 56};
inline constexpr ItemIcon kOddReply = {IconStrip::Item, 70};
inline constexpr ItemIcon kPosting = {IconStrip::Item, 84};
inline constexpr ItemIcon kDiscussionWithFiles = {IconStrip::Item, 98};
inline constexpr ItemIcon kOddReplyWithFiles = {IconStrip::Item, 112};
inline constexpr ItemIcon kPostingWithFiles = {IconStrip::Item, 126};
} // namespace ItemIcons

/// The font sets of rows, named for the preference font that each is made from.
enum class ItemFontSet { Default, Section, Message, Reference };

/// The preference colour behind a row's title.
enum class MarkBrush { None, Mark, Fyi };

/// The colour of a row's text: one of the user's preferences, the system's grey text, or black.
enum class ItemColor { Text, New, Grey, Black };
