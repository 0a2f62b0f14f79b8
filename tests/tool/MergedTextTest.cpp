#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "MergedText.h"

namespace {

std::string Joined(const OutputText& output) {
    std::string joined;
    for (const std::string_view block : output.blocks) {
        joined += block;
    }
    return joined;
}

// Own texts of every size (up to several times the largest chunk) between borrowed ones:
// the blocks must give back exactly what was added, in order, with no empty block, and the
// own texts must stay where the blocks point after many more were added.
TEST(MergedTextTest, BlocksGiveBackEveryTextInOrder) {
    std::mt19937 random(7);
    const std::string borrowed(300 * 1024, 'b');
    for (int round = 0; round < 20; ++round) {
        MergedText merged;
        std::string expected;
        for (int piece = 0; piece < 200; ++piece) {
            const std::size_t size = random() % 4 == 0 ? random() % (200 * 1024) : random() % 100;
            if (random() % 3 == 0) {
                const std::string_view view(borrowed.data(), size);
                merged.AddBorrowed(view);
                expected += view;
            } else {
                const std::string own(size, static_cast<char>('a' + piece % 26));
                merged.AddOwn(own);
                expected += own;
            }
        }
        const OutputText output = merged.TakeBlocks("out.h");
        EXPECT_EQ(output.name, "out.h");
        EXPECT_EQ(Joined(output), expected) << "round " << round;
        for (const std::string_view block : output.blocks) {
            EXPECT_FALSE(block.empty());
        }
    }
}

// Own texts added one after another are one block, as long as they share a chunk.
TEST(MergedTextTest, ConsecutiveOwnTextsShareABlock) {
    MergedText merged;
    const std::string file = "int a;\n";
    merged.AddOwn("\n/*** ");
    merged.AddOwn("a.h");
    merged.AddOwn(" ***/\n\n");
    merged.AddBorrowed(file);
    merged.AddOwn("\n");
    const OutputText output = merged.TakeBlocks("out.h");
    ASSERT_EQ(output.blocks.size(), 3u);
    EXPECT_EQ(output.blocks[0], "\n/*** a.h ***/\n\n");
    EXPECT_EQ(output.blocks[1].data(), file.data());
    EXPECT_EQ(output.blocks[2], "\n");
}

}  // namespace
