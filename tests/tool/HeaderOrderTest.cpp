#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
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
#include "RunningHeaderOrder.h"
#include "SourceFile.h"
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

// The plain pass rule again, as far as it gets: the headers it emits, in order.
std::vector<const HeaderFile*> ReferenceOrder(const std::vector<HeaderFile*>& headers) {
    std::vector<const HeaderFile*> remaining(headers.begin(), headers.end());
    std::unordered_set<const File*> emitted;
    std::vector<const HeaderFile*> order;
    for (;;) {
        const auto ready = std::find_if(remaining.begin(), remaining.end(), [&](const File* header) {
            bool allEmitted = true;
            header->ForEachDependency([&](const File* include) {
                allEmitted = allEmitted && emitted.count(include) != 0;
            });
            return allEmitted;
        });
        if (ready == remaining.end()) {
            return order;
        }
        order.push_back(*ready);
        emitted.insert(*ready);
        remaining.erase(ready);
    }
}

// Headers taken in batches, as a run hands them over after each input: each header includes
// only headers of its own batch or an earlier one (whatever their place in load order), now
// and then itself, a header of its batch loaded before it (which may close a cycle) or a
// source. Whatever the batches, the order worked out while loading is the plain rule's.
TEST(HeaderOrderTest, TheOrderWorkedOutWhileLoadingIsThePlainOne) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        auto below = [&random](std::size_t bound) { return random() % bound; };
        const std::size_t count = 1 + below(40);
        std::vector<std::unique_ptr<HeaderFile>> owned;
        std::vector<HeaderFile*> headers;
        for (std::size_t at = 0; at < count; ++at) {
            owned.push_back(std::make_unique<HeaderFile>(Waypath::Path("h" + std::to_string(at) + ".h")));
            headers.push_back(owned.back().get());
        }
        const SourceFile source(Waypath::Path("s.cpp"));
        std::vector<std::size_t> batchEnds;
        for (std::size_t end = 1 + below(count); end < count; end += 1 + below(8)) {
            batchEnds.push_back(end);
        }
        batchEnds.push_back(count);
        std::size_t batchStart = 0;
        for (const std::size_t batchEnd : batchEnds) {
            for (std::size_t at = batchStart; at < batchEnd; ++at) {
                const std::size_t includes = below(4);
                for (std::size_t i = 0; i < includes; ++i) {
                    const std::size_t kind = below(40);
                    const File* target = nullptr;
                    if (kind == 0) {
                        target = &source;
                    } else if (kind == 1) {
                        target = headers[at];
                    } else if (kind == 2 && at > batchStart) {
                        target = headers[batchStart + below(at - batchStart)];
                    } else if (at + 1 < batchEnd && below(2) == 0) {
                        target = headers[at + 1 + below(batchEnd - at - 1)];
                    } else if (batchStart > 0) {
                        target = headers[below(batchStart)];
                    }
                    if (target != nullptr) {
                        headers[at]->scan.includes.push_back(IncludeOf(*target, IncludeAction::FOLLOWED));
                    }
                }
            }
            batchStart = batchEnd;
        }

        RunningHeaderOrder running;
        std::vector<const HeaderFile*> order;
        std::vector<HeaderFile*> placed;
        for (const std::size_t batchEnd : batchEnds) {
            running.Take({headers.begin(), headers.begin() + static_cast<std::ptrdiff_t>(batchEnd)},
                         placed);
            order.insert(order.end(), placed.begin(), placed.end());
        }
        const std::vector<const HeaderFile*> expected = ReferenceOrder(headers);
        ASSERT_EQ(order, expected) << "seed " << seed;
        EXPECT_EQ(running.Complete(), expected.size() == count) << "seed " << seed;
        for (std::size_t at = 0; at < count; ++at) {
            const bool wasPlaced =
                std::find(expected.begin(), expected.end(), headers[at]) != expected.end();
            EXPECT_EQ(running.Placed()[at], wasPlaced) << "seed " << seed << ", header " << at;
        }
    }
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
