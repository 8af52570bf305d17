// Movable memory blocks, as handed to the clipboard.
#include "platform/clipboard.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Block {
    std::size_t size;
    unsigned char *data;
};

std::size_t LiveBlocks = 0;

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    auto *data = static_cast<unsigned char *>((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                                                      : std::malloc(bytes ? bytes : 1));
    if (!data)
        return nullptr;
    ++LiveBlocks;
    return new Block{bytes, data};
}

void *GlobalLock(HGLOBAL block) { return block ? static_cast<Block *>(block)->data : nullptr; }

BOOL GlobalUnlock(HGLOBAL block)
{
    (void)block; // no lock count is kept: FALSE means unlocked
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (block) {
        std::free(static_cast<Block *>(block)->data);
        delete static_cast<Block *>(block);
        --LiveBlocks;
    }
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? static_cast<Block *>(block)->size : 0; }

std::size_t GlobalBlocksInUse() { return LiveBlocks; }
