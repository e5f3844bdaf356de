#pragma once

// What a server starts with. The users are the same in both, and all have the given password.

#include "tests/server/store/store.h"

#include <vector>

/// A small firm's discussions of the last few weeks.
void BuildSampleVosk(CStore& store, std::string_view password);

struct VoskSize {
    /// The root section and its subsections, "Section 1" and on.
    int sections = 1;
    /// In each section, from the first on; the last count stands for the sections after it. They are numbered
    /// through, from "Discussion 1".
    std::vector<int> discussions = {0};
    /// In each discussion; reply n answers reply n / 2.
    int replies = 0;
};

/// Ann Lee has read none of it.
void GenerateVosk(CStore& store, std::string_view password, const VoskSize& size);
