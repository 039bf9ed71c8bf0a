#pragma once

#include <cstddef>
#include <new>

// Blocks of memory kept by the thread that frees them and handed to the next object of
// that size made there: for objects a table makes and ends every match (a robot, a
// meld), whose blocks are dear to ask the heap for each time. A thread keeps a few
// dozen blocks of each size at most; the rest, and those a thread still keeps when it
// ends, go back to the heap. A block may be freed on another thread than the one that
// took it (it joins that thread's blocks).
class ThreadBlocks
{
public:
    static void *take(std::size_t size);
    static void give(void *block, std::size_t size) noexcept;

    // The allocator of std::allocate_shared over these blocks.
    template <class T>
    struct Allocator
    {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U> &) noexcept
        {
        }
        T *allocate(std::size_t n)
        {
            static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
            return static_cast<T *>(take(n * sizeof(T)));
        }
        void deallocate(T *p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
        friend bool operator==(const Allocator &, const Allocator &) { return true; }
    };
};
