#include <QtTest>
#include <memory>
#include <thread>
#include <vector>

#include "core/ThreadBlocks.h"

// Blocks given back are handed again to objects of their very size only, on the thread
// that keeps them; whatever a thread cannot keep goes back to the heap.
class tst_ThreadBlocks : public QObject
{
    Q_OBJECT
private slots:
    void blocksGoToTheirOwnSizeOnly()
    {
        void *a = ThreadBlocks::take(96);
        ThreadBlocks::give(a, 96);
        void *b = ThreadBlocks::take(128); // another size: never that block
        QVERIFY(b != a);
        QCOMPARE(ThreadBlocks::take(96), a);
        ThreadBlocks::give(a, 96);
        ThreadBlocks::give(b, 128);
    }

    void manyBlocksAndObjects()
    {
        // More than a thread keeps, given back and taken again.
        std::vector<void *> blocks;
        for (int i = 0; i < 200; ++i)
            blocks.push_back(ThreadBlocks::take(48));
        for (void *b : blocks)
            ThreadBlocks::give(b, 48);
        for (void *&b : blocks)
            b = ThreadBlocks::take(48);
        for (void *b : blocks)
            ThreadBlocks::give(b, 48);

        // An object made in a block another object left is made afresh.
        struct Counted
        {
            std::vector<int> values{1, 2, 3};
        };
        auto first = std::allocate_shared<Counted>(ThreadBlocks::Allocator<Counted>());
        first->values.push_back(4);
        first.reset();
        auto second = std::allocate_shared<Counted>(ThreadBlocks::Allocator<Counted>());
        QCOMPARE(second->values, (std::vector<int>{1, 2, 3}));
    }

    void blocksFreedOnAnotherThread()
    {
        void *block = ThreadBlocks::take(64);
        void *again = nullptr;
        std::thread([block, &again] {
            ThreadBlocks::give(block, 64); // kept by that thread, freed when it ends
            again = ThreadBlocks::take(64);
            ThreadBlocks::give(again, 64);
        }).join();
        QCOMPARE(again, block);
    }
};

QTEST_GUILESS_MAIN(tst_ThreadBlocks)
#include "tst_ThreadBlocks.moc"
