#pragma once

#include "client/vosk/model/item_types.h"

#include <optional>
#include <string>
#include <vector>

class CFlat;

/// What the server is to look for.
struct SearchRequest {
    struct Period {
        std::optional<int64_t> from;
        std::optional<int64_t> to;
    };

    /// The part of the message that follows its type and job id.
    CFlat Flatten() const;

    std::string text;
    std::optional<Period> period;
    bool sortBySection = false;

    bool files = true;
    bool messages = true;
    bool sections = true;
    bool users = true;
    bool bulletins = true;
    std::string filePattern = "*.*";

    /// An empty list leaves nothing out.
    std::vector<ItemId> authorIds;
    std::vector<ItemId> groupIds;
    std::vector<ItemId> sectionIds;
    uint32_t maxHits = 0;
};

/// The profile's `MaxSearchHits`, if that is reasonable.
uint32_t ReadMaxSearchHits();
