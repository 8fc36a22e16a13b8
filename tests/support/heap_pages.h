// The C library allocator seen from a test: whether blocks of a size get mappings of their
// own, and how many pages of freed heap blocks are still resident. A sanitizer build puts its
// own allocator in between, so there the tests that use this skip.
#pragma once

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sqtest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSystemAllocator = false;
#else
constexpr bool kSystemAllocator = true;
#endif

// How many of count blocks of this size, all held at once, got a mapping of their own. The
// first are cut from whatever room the heap has free; once that is used up, the allocator's
// mapping limit alone decides where the others come from.
inline int MappedOnTheirOwn(size_t size, int count) {
    const size_t before = mallinfo2().hblks;
    std::vector<void*> blocks;
    int mapped = 0;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(std::malloc(size));
        const size_t now = mallinfo2().hblks;
        mapped = now > before ? static_cast<int>(now - before) : 0;
    }
    for (void* block : blocks) std::free(block);
    return mapped;
}

// Pages lying wholly inside [begin, begin + size) that are resident.
inline int ResidentPages(uintptr_t begin, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    int resident = 0;
    for (uintptr_t p = (begin + page - 1) / page * page; p + page <= begin + size; p += page) {
        unsigned char in = 0;
        if (mincore(reinterpret_cast<void*>(p), page, &in) == 0 && (in & 1) != 0) ++resident;
    }
    return resident;
}

// Heap blocks written through and then freed, each with a small block kept after it so the
// heap's end cannot simply shrink over them: what loading leaves amid the heap.
class FreedHeapBlocks {
public:
    FreedHeapBlocks(int count, size_t size) : size_(size) {
        for (int i = 0; i < count; ++i) {
            void* block = std::malloc(size);
            if (block == nullptr) continue;
            std::memset(block, 1, size);
            blocks_.push_back(reinterpret_cast<uintptr_t>(block));
            pins_.push_back(std::malloc(16));
        }
        for (uintptr_t block : blocks_) std::free(reinterpret_cast<void*>(block));
    }
    ~FreedHeapBlocks() {
        for (void* pin : pins_) std::free(pin);
    }
    FreedHeapBlocks(const FreedHeapBlocks&) = delete;
    FreedHeapBlocks& operator=(const FreedHeapBlocks&) = delete;

    // Resident pages of the freed blocks, all of them together, leaving out the ends where
    // the allocator keeps its note of a free block and of the next one.
    int Resident() const {
        int resident = 0;
        for (uintptr_t block : blocks_) {
            resident += ResidentPages(block + kBookkeeping, size_ - 2 * kBookkeeping);
        }
        return resident;
    }
    // Pages of each block that Resident counts when all of them are resident.
    int PagesEach() const {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        return static_cast<int>((size_ - 2 * kBookkeeping) / page) - 1;
    }

private:
    static constexpr size_t kBookkeeping = 64;
    size_t size_;
    std::vector<uintptr_t> blocks_;
    std::vector<void*> pins_;
};

}  // namespace sqtest
