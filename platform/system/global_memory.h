#pragma once

#include <cstddef>

// Zero-filled blocks that know their size, for what one library allocates and another frees. Null means failure.

void* GlobalAlloc(size_t size);

/// The block may move. When this fails the old one is still there.
void* GlobalReAlloc(void* block, size_t size);

size_t GlobalSize(const void* block);
void GlobalFree(void* block);
