#include <gtest/gtest.h>

#include <string>

#include "IncludeGraph.h"
#include "JsonText.h"

namespace {

struct EscapeRow {
    std::string bytes;
    std::string json;
    std::string dot;
};

// Bytes of a path as the JSON listing and the graph write them. Only well-formed UTF-8 passes
// as it is: an overlong form, a surrogate, a code point above U+10FFFF and a cut-off
// sequence are escaped byte by byte.
const EscapeRow kRows[] = {
    {"src/a.h", "\"src/a.h\"", "\"src/a.h\""},
    {"q\"b\\s", "\"q\\\"b\\\\s\"", "\"q\\\"b\\\\s\""},
    {"t\tn\nc\x01\x7f", "\"t\\tn\\nc\\u0001\x7f\"", "\"t\\\\x09n\\\\x0ac\\\\x01\\\\x7f\""},
    {"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e", "\"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\"",
     "\"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\""},
    {"\xff", "\"\\udcff\"", "\"\\\\xff\""},
    {"\xc0\xaf", "\"\\udcc0\\udcaf\"", "\"\\\\xc0\\\\xaf\""},
    {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\"", "\"\\\\xed\\\\xa0\\\\x80\""},
    {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\"", "\"\\\\xf4\\\\x90\\\\x80\\\\x80\""},
    {"a\xe2\x82", "\"a\\udce2\\udc82\"", "\"a\\\\xe2\\\\x82\""},
    {"\xe2\x82"
     "b",
     "\"\\udce2\\udc82b\"", "\"\\\\xe2\\\\x82b\""},
};

TEST(JsonText, EscapesEveryByteThatIsNotWellFormedUtf8) {
    for (const EscapeRow& row : kRows) {
        EXPECT_EQ(JsonText::String(row.bytes), row.json) << "bytes: " << row.bytes;
    }
}

TEST(IncludeGraphLabels, ShowEveryByteThatIsNotPrintableUtf8AsItsHexCode) {
    for (const EscapeRow& row : kRows) {
        std::string quoted;
        IncludeGraph::AppendQuoted(quoted, row.bytes);
        EXPECT_EQ(quoted, row.dot) << "bytes: " << row.bytes;
    }
}

}  // namespace
