// The one place that paints the prefixes of standard error's lines.

#include "Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Console, PaintsEachLinesPrefixAndNothingElse) {
    const std::string red = "\x1b[1;31m";
    const std::string magenta = "\x1b[1;35m";
    const std::string plain = "\x1b[0m";
    const struct {
        std::string text;
        std::string painted;
    } rows[] = {
        {"Fail! Reason: x\n", red + "Fail!" + plain + " Reason: x\n"},
        {"Fatal error: Missing", red + "Fatal error:" + plain + " Missing"},
        {"Warning! Moved! Path: a.h:3\n", magenta + "Warning!" + plain + " Moved! Path: a.h:3\n"},
        // Warnings as compilers write them.
        {"a.h:3: warning: moved [--warn-moved]\n",
         "a.h:3: " + magenta + "warning:" + plain + " moved [--warn-moved]\n"},
        // Every line on its own; a hint line and a prefix elsewhere stay plain.
        {"Fail! Unknown option: -x\nDid you mean --in?\nFail! A\n",
         red + "Fail!" + plain + " Unknown option: -x\nDid you mean --in?\n" + red + "Fail!" +
             plain + " A\n"},
        {"Path: Fail!\n", "Path: Fail!\n"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Console::Painted(row.text), row.painted) << row.text;
    }
}

}  // namespace
