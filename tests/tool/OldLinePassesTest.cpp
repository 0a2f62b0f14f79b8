// The oracle of the line-scanner tests must be the passes it copies. Delete this file with
// those passes.

#include <gtest/gtest.h>

#include <string>

#include "ConditionalIncludes.h"
#include "File.h"
#include "FileParser.h"
#include "LineDirectives.h"
#include "support/OldLinePasses.h"

namespace {

TEST(OldLinePassesTest, AgreeWithTheLivePasses) {
    const std::string cases[] = {
        "",
        "a\n\n  \nb",
        "#define X \\\n\n\nint y;\n",
        "#define X \\\r\n\t\r\n",
        "#pragma once\n#include \"a.h\"\n\nint a;\n",
        "x\n\n#include \"a.h\" \\\n\nint y;\n",
        "#if X\n#include \"a.h\"\n#endif\n#include \"b.h\"\n",
        "#endif\n#if 1 // #include \"c.h\"\n #include \"e.h\"\n#endif\n",
    };
    for (const std::string& raw : cases) {
        File file(Waypath::Path("a.h"), HEADER);
        file.content = raw;
        FileParser::StripBlanks(&file);
        std::string names;
        std::string withoutIncludes;
        // Walks line by line. Each line is assumed to end in a newline after StripBlanks, because
        // end is used without a check.
        for (std::size_t start = 0; start < file.content.size();) {
            const std::size_t end = file.content.find('\n', start);
            const std::string_view line(file.content.data() + start, end - start);
            std::string_view name;
            if (FileParser::FindQuotedInclude(line, name)) {
                names += std::string(name) + "|";
            } else {
                withoutIncludes += std::string(line) + "\n";
            }
            start = end + 1;
        }
        file.content = withoutIncludes;
        FileParser::StripPragmaOnce(&file);

        const oldpasses::Reduced old = oldpasses::Reduce(raw);
        std::string oldNames;
        for (const std::string& name : old.includeNames) {
            oldNames += name + "|";
        }
        EXPECT_EQ(old.kept, file.content) << "raw: " << raw;
        EXPECT_EQ(oldNames, names) << "raw: " << raw;
        // Conditional include lines are found from the raw text, not the reduced one.
        EXPECT_EQ(oldpasses::ConditionalLines(raw), ConditionalIncludes::Find(raw))
            << "raw: " << raw;
        // The path holds a backslash and a double quote, so both Annotate versions must also agree
        // on escaping it.
        EXPECT_EQ(oldpasses::Annotate(raw, old.kept, "d\\\"p.h"),
                  LineDirectives::Annotate(raw, file.content, "d\\\"p.h"))
            << "raw: " << raw;
    }
}

}  // namespace
