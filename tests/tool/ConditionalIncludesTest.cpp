#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ConditionalIncludes.h"
#include "File.h"

namespace {

TEST(ConditionalIncludesTest, FindsQuotedIncludesInsideConditionalBlocks) {
    const struct {
        std::string text;
        std::vector<std::size_t> lines;
    } cases[] = {
        {"#include \"a.h\"\n", {}},
        {"#if X\n#include \"a.h\"\n#endif\n#include \"b.h\"\n", {2}},
        {"#ifdef A\n#ifndef B\n#endif\n#include \"a.h\"\n#endif\n#include \"b.h\"", {4}},
        {"  #  if 0\n  #include \"a.h\"\n  #  endif\n", {2}},
        // #else and #elif stay inside the block.
        {"#if A\n#else\n#include \"a.h\"\n#elif B\n#include \"b.h\"\n#endif\n", {3, 5}},
        // Only the directive's whole name counts.
        {"#iffy\n#include \"a.h\"\n#ifdefined\n#include \"b.h\"\n", {}},
        {"#define IF 1\n#include \"a.h\"\n", {}},
        // A stray #endif does not hide a later block.
        {"#endif\n#if 1\n#include \"a.h\"\n#endif\n", {3}},
        {"#if 1\n#include <vector>\n#endif\n", {}},
        // Comments are not understood: a commented-out include counts like a live one.
        {"#if X // note\n// #include \"a.h\"\n#endif\n", {2}},
        {"#if X\r\n#include \"a.h\"\r\n#endif\r\n", {2}},
        // The file's own include guard is not a condition the merge moves anything out of.
        {"#ifndef G\n#define G\n#include \"a.h\"\n#if X\n#include \"b.h\"\n#endif\n#endif\n", {5}},
        {"// note\n#ifndef G\n#define G\n#include \"a.h\"\n#endif\n", {}},
        // Code after the #endif: the block was no guard.
        {"#ifndef G\n#define G\n#include \"a.h\"\n#endif\nint x;\n", {3}},
        {"#ifndef G\n#define H\n#include \"a.h\"\n#endif\n", {3}},
    };
    for (const auto& c : cases) {
        File file(Waypath::Path("a.h"), HEADER);
        file.text = FileText::FromString(c.text);
        file.scan = LineScanner::Scan(file.text.View());
        EXPECT_EQ(ConditionalIncludes::Find(file), c.lines) << "text: " << c.text;
    }
}

}  // namespace
