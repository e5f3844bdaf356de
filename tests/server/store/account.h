#pragma once

#include "tests/server/store/stored_item.h"
#include "toolkit/misc/bit_grid.h"
#include "toolkit/security/digest.h"

/// What the server keeps for one user beside the user's record. Owned by the store.
struct Account {
    bool IsUnread(Id item) const;
    void SetRead(Id item, bool read = true);

    /// The user's mark on that item, or null.
    const StoredItem* FindMarkOn(Id target) const;
    /// Changes the flags of the mark on that item; if there is none, makes it with `newId`.
    const StoredItem& SetMark(Id target, uint8_t flags, Id newId, int64_t time);
    /// False when there was none.
    bool RemoveMarkOn(Id target);

    Id user = kNoId;
    Id personalSection = kNoId;
    CDigest passwordHash;
    CCompressedBitGrid readList{BitMode::OpenOnes};
    uint32_t readListOrdinal = 0;
    /// What the next answer to a request for the read list carries in place of it, unless it is empty.
    std::string readListBytes;
    /// By id. Several users' marks can have the same one, as a posting's mark is numbered after its discussion.
    std::map<Id, StoredItem> marks;
};
