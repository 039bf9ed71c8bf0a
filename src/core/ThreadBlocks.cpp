#include "core/ThreadBlocks.h"

#include <vector>

namespace {

constexpr std::size_t MOST_KEPT = 64; // of each size

// This thread's blocks: made when its first block is given back, gone with the thread
// (a block given back after that goes to the heap). Plain data, so it can be read at any
// time of the thread's life.
enum class State : unsigned char { Unmade, Alive, Gone };
thread_local State state = State::Unmade;

struct Kept
{
    struct Size
    {
        std::size_t size;
        std::vector<void *> blocks;
    };
    std::vector<Size> sizes; // a handful: looked through in turn

    Kept() { state = State::Alive; }
    ~Kept()
    {
        state = State::Gone;
        for (const Size &s : sizes)
            for (void *b : s.blocks)
                ::operator delete(b, s.size);
    }
    Size *find(std::size_t size)
    {
        for (Size &s : sizes)
            if (s.size == size)
                return &s;
        return nullptr;
    }
};

Kept &kept()
{
    thread_local Kept k;
    return k;
}

} // namespace

void *ThreadBlocks::take(std::size_t size)
{
    if (state == State::Alive)
        if (Kept::Size *s = kept().find(size); s && !s->blocks.empty()) {
            void *b = s->blocks.back();
            s->blocks.pop_back();
            return b;
        }
    return ::operator new(size);
}

void ThreadBlocks::give(void *block, std::size_t size) noexcept
{
    if (state != State::Gone) {
        try {
            Kept &k = kept();
            Kept::Size *s = k.find(size);
            if (!s) {
                k.sizes.push_back({size, {}});
                s = &k.sizes.back();
                s->blocks.reserve(MOST_KEPT);
            }
            if (s->blocks.size() < MOST_KEPT) {
                s->blocks.push_back(block);
                return;
            }
        } catch (...) {
            // No room to keep it: it goes back to the heap.
        }
    }
    ::operator delete(block, size);
}
