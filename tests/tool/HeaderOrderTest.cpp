#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "HeaderCycle.h"
#include "HeaderFile.h"
#include "InlineFile.h"
#include "Loader.h"
#include "Merger.h"
#include "support/ToolRun.h"

namespace {

// The ordering rule in its plainest form: each pass scans the remaining headers in load
// order and emits the first one whose include entries have all been emitted.
std::string ReferenceHeaderText(const std::vector<HeaderFile*>& headers) {
    std::vector<const HeaderFile*> remaining(headers.begin(), headers.end());
    std::unordered_set<const File*> emitted;
    std::string text = "#pragma once\n";
    while (!remaining.empty()) {
        auto ready = remaining.begin();
        for (; ready != remaining.end(); ++ready) {
            bool allEmitted = true;
            (*ready)->ForEachDependency([&](const File* include) {
                allEmitted = allEmitted && emitted.count(include) != 0;
            });
            if (allEmitted) {
                break;
            }
        }
        if (ready == remaining.end()) {
            return "no ready header";
        }
        text += "\n/*** " + (*ready)->path.ToString() + " ***/\n\n" + (*ready)->KeptText();
        emitted.insert(*ready);
        remaining.erase(ready);
    }
    return text;
}

// Headers in three folders, each including a few headers with a higher number (so there is
// no cycle) by relative paths, some twice; sources include random headers.
std::vector<e2e::FixtureFile> RandomCodeBase(unsigned seed, int headerCount, int sourceCount) {
    const std::string folders[] = {"core", "core/mem", "net"};
    const std::string upFrom[] = {"../", "../../", "../"};
    std::mt19937 random(seed);
    auto below = [&random](int bound) { return static_cast<int>(random() % bound); };
    auto folderOf = [&folders](int header) { return folders[header % 3]; };
    auto includeLine = [&](int fromFolder, int header) {
        const std::string prefix = fromFolder < 0 ? "" : upFrom[fromFolder];
        return "#include \"" + prefix + folderOf(header) + "/h" + std::to_string(header) + ".h\"\n";
    };

    std::vector<e2e::FixtureFile> files;
    for (int header = 0; header < headerCount; ++header) {
        std::string text = "#pragma once\n";
        const int includes = header + 1 < headerCount ? below(4) : 0;
        for (int i = 0; i < includes; ++i) {
            const int target = header + 1 + below(headerCount - header - 1);
            text += includeLine(header % 3, target);
            if (below(8) == 0) {
                text += includeLine(header % 3, target);
            }
        }
        text += "int h" + std::to_string(header) + ";\n";
        files.push_back({folderOf(header) + "/h" + std::to_string(header) + ".h", text});
    }
    for (int source = 0; source < sourceCount; ++source) {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            text += includeLine(-1, below(headerCount));
        }
        files.push_back({"s" + std::to_string(source) + ".cpp", text + "int main();\n"});
    }
    return files;
}

TEST(HeaderOrderTest, MatchesThePlainPassRuleOnRandomCodeBases) {
    std::ostringstream quiet;
    std::streambuf* const previous = std::cout.rdbuf(quiet.rdbuf());
    Options options;
    options.headerExtensions = {"h"};
    options.sourceExtensions = {"cpp"};

    for (unsigned seed = 1; seed <= 5; ++seed) {
        e2e::TempDir dir;
        e2e::WriteTree(dir.Path(), RandomCodeBase(seed, 300, 40));
        options.inputs.clear();
        for (int source = 0; source < 40; ++source) {
            options.inputs.push_back(dir.Join("s" + std::to_string(source) + ".cpp"));
        }
        LoadOutcome outcome = Loader(options, dir.Path()).Load(options.inputs);
        ASSERT_TRUE(std::holds_alternative<LoadResult>(outcome)) << "seed " << seed;
        const LoadResult& loaded = std::get<LoadResult>(outcome);
        const std::vector<HeaderFile*>& headers = loaded.files.GetAllHeaderFiles();
        ASSERT_GT(headers.size(), 100u) << "seed " << seed;
        MergedText merged;
        ASSERT_FALSE(Merger::CompileHeaderFile(merged, loaded.files)) << "seed " << seed;
        std::string joined;
        for (const std::string_view block : merged.TakeBlocks("merged.h").blocks) {
            joined += block;
        }
        EXPECT_EQ(joined, ReferenceHeaderText(headers)) << "seed " << seed;
    }
    std::cout.rdbuf(previous);
}

IncludeRecord IncludeOf(const File& file, IncludeAction action) {
    IncludeRecord include;
    include.action = action;
    include.file = &file;
    return include;
}

// base.h expands x.inl, which includes other.h; other.h includes base.h; mid.h includes
// other.h itself before it expands x.inl.
TEST(HeaderOrderTest, CycleStepsNameTheInlineFilesTheyGoThrough) {
    HeaderFile base(Waypath::Path("base.h"));
    HeaderFile mid(Waypath::Path("mid.h"));
    HeaderFile other(Waypath::Path("other.h"));
    InlineFile inl(Waypath::Path("x.inl"));
    base.scan.includes = {IncludeOf(inl, IncludeAction::INLINED)};
    mid.scan.includes = {IncludeOf(other, IncludeAction::FOLLOWED),
                         IncludeOf(inl, IncludeAction::INLINED)};
    inl.scan.includes = {IncludeOf(other, IncludeAction::FOLLOWED)};
    other.scan.includes = {IncludeOf(base, IncludeAction::FOLLOWED)};

    const auto texts = [](const std::vector<Waypath::Path>& walk) {
        std::vector<std::string> out;
        for (const Waypath::Path& path : walk) {
            out.push_back(path.ToString());
        }
        return out;
    };
    EXPECT_EQ(texts(HeaderCycle::WithInlineFiles({&base, &other, &base})),
              (std::vector<std::string>{"base.h", "x.inl", "other.h", "base.h"}));
    EXPECT_EQ(texts(HeaderCycle::WithInlineFiles({&mid, &other})),
              (std::vector<std::string>{"mid.h", "other.h"}));
}

}  // namespace
