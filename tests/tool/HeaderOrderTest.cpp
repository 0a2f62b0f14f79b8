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
        const auto ready =
            std::find_if(remaining.begin(), remaining.end(), [&](const File* header) {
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

// Random include graphs loaded depth first, as a run loads them: each input in turn, a file's
// record made when an include first reaches it, its includes loaded before the next include
// of its includer. Now and then a file is a source, cannot be read (and includes nothing), or
// includes itself or one loaded before it, which may close a cycle. The order in which the
// headers take their places as they finish loading is the plain rule's, as far as it goes.
TEST(HeaderOrderTest, TheOrderWorkedOutWhileLoadingIsThePlainOne) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        auto below = [&random](std::size_t bound) { return random() % bound; };
        const std::size_t count = 1 + below(40);
        // For each file of the graph: what it includes, and whether it is a source.
        std::vector<std::vector<std::size_t>> includes(count);
        std::vector<bool> isSource(count);
        std::vector<bool> unreadable(count);
        for (std::size_t file = 0; file < count; ++file) {
            isSource[file] = below(12) == 0;
            unreadable[file] = below(15) == 0;
            const std::size_t lines = below(4);
            for (std::size_t line = 0; line < lines; ++line) {
                // Mostly files further on, so that most graphs have an order.
                const bool back = below(10) == 0;
                includes[file].push_back(back || file + 1 == count
                                             ? below(file + 1)
                                             : file + 1 + below(count - file - 1));
            }
        }

        std::vector<std::unique_ptr<File>> records(count);
        std::vector<HeaderFile*> headers;  // in load order
        RunningHeaderOrder running;
        std::vector<const HeaderFile*> order;
        const auto close = [&](File& file) {
            if (file.type == HEADER && running.Close(static_cast<const HeaderFile&>(file))) {
                order.push_back(static_cast<const HeaderFile*>(&file));
            }
        };
        const auto create = [&](std::size_t file) -> File& {
            const Waypath::Path path("f" + std::to_string(file) + (isSource[file] ? ".cpp" : ".h"));
            if (isSource[file]) {
                records[file] = std::make_unique<SourceFile>(path);
            } else {
                auto header = std::make_unique<HeaderFile>(path);
                headers.push_back(header.get());
                records[file] = std::move(header);
            }
            return *records[file];
        };
        struct Walk {
            std::size_t file;
            std::size_t next;
        };
        for (std::size_t input = 0; input < count; input += 1 + below(5)) {
            if (records[input]) {
                continue;
            }
            create(input);
            std::vector<Walk> walks;
            const auto open = [&](std::size_t file) {
                if (unreadable[file]) {
                    close(*records[file]);
                    return;
                }
                if (!isSource[file]) {
                    running.Open(static_cast<const HeaderFile&>(*records[file]));
                }
                walks.push_back({file, 0});
            };
            open(input);
            while (!walks.empty()) {
                Walk& walk = walks.back();
                if (walk.next == includes[walk.file].size()) {
                    File& done = *records[walk.file];
                    walks.pop_back();
                    close(done);
                    continue;
                }
                const std::size_t target = includes[walk.file][walk.next++];
                File& includer = *records[walk.file];
                const bool first = !records[target];
                File& included = first ? create(target) : *records[target];
                includer.scan.includes.push_back(IncludeOf(included, IncludeAction::FOLLOWED));
                if (first) {
                    open(target);  // `walk` is stale now
                }
            }
        }

        const std::vector<const HeaderFile*> expected = ReferenceOrder(headers);
        ASSERT_EQ(order, expected) << "seed " << seed;
        EXPECT_EQ(running.Complete(), expected.size() == headers.size()) << "seed " << seed;
        const std::vector<bool> placed = running.Placed(headers);
        for (std::size_t at = 0; at < headers.size(); ++at) {
            const bool wasPlaced =
                std::find(expected.begin(), expected.end(), headers[at]) != expected.end();
            EXPECT_EQ(placed[at], wasPlaced) << "seed " << seed << ", header " << at;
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
