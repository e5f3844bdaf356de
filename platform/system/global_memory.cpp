/*
 * Stores each block's size in a header just before the bytes handed out, so that growing can zero
 * only the new part.
 */
#include "platform/system/global_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Its alignment pads it, so that the bytes behind it suit any ordinary type.
struct alignas(std::max_align_t) Header {
    size_t size;
};

Header* GetHeader(const void* block)
{
    return block ? static_cast<Header*>(const_cast<void*>(block)) - 1 : nullptr;
}

} // namespace

void* GlobalAlloc(size_t size)
{
    return GlobalReAlloc(nullptr, size);
}

void* GlobalReAlloc(void* block, size_t size)
{
    // Keeps the sum below from wrapping.
    if (size > PTRDIFF_MAX - sizeof(Header))
        return nullptr;
    const size_t oldSize = GlobalSize(block);
    auto* header = static_cast<Header*>(std::realloc(GetHeader(block), sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->size = size;
    char* bytes = reinterpret_cast<char*>(header + 1);
    // Growing from 10 to 16 clears bytes 10 to 15.
    if (size > oldSize)
        std::memset(bytes + oldSize, 0, size - oldSize);
    return bytes;
}

size_t GlobalSize(const void* block)
{
    return block ? GetHeader(block)->size : 0;
}

void GlobalFree(void* block)
{
    std::free(GetHeader(block));
}
