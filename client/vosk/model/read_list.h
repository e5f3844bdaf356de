#pragma once

#include "client/vosk/model/item_types.h"
#include "toolkit/misc/bit_grid.h"

#include <string>

/// Which items of a Vosk one user has not read. Kept between sessions in a file of the cache directory, which holds a
/// record for each user of that Vosk, so that a login only has to compare ordinals with the server.
class CReadList {
public:
    static constexpr uint32_t kNoFileId = 0xFFFFFFFF;

    /// The server's read-list key, which names the file.
    void SetFileId(uint32_t id) { m_fileId = id; }
    /// Without its directory.
    std::string GetFileName() const;

    /// The version of the marks.
    uint32_t GetOrdinal() const { return m_ordinal; }
    void SetOrdinal(uint32_t ordinal) { m_ordinal = ordinal; }

    /// Whether the marks came from the file or from the server.
    bool IsValid() const { return m_valid; }
    /// Leaves everything unread and the list not valid. The ordinal stays.
    void Clear();

    /// Without a sound record under that key the list is left empty and not valid.
    void Load(uint32_t recordKey);
    /// Keeps the other users' records.
    void Save(uint32_t recordKey) const;

    /// Takes the server's copy. A damaged one leaves the list empty and not valid.
    bool ReadGrid(CFlat& flat);
    void WriteGrid(CFlat& flat) const { m_grid.Write(flat); }

    bool IsUnread(ItemId id) const;
    void MarkRead(ItemId id);

private:
    CCompressedBitGrid m_grid{BitMode::OpenOnes};
    uint32_t m_fileId = kNoFileId;
    uint32_t m_ordinal = 0;
    bool m_valid = false;
};
