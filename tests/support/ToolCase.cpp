/*
 * Runs one table row end to end: it builds the row's tree in a fresh temporary directory, adds its
 * links, expands {tmp} in the arguments, runs the binary and checks exit, streams, written files,
 * absent paths and left-over temporaries with gtest. It also names rows for gtest output.
 */
#include "support/ToolCase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace e2e {

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Each run of other characters becomes one underscore, and any at the start or end is dropped: "
// a--b!" gives a_b. A name with no letters or digits gives "".
std::string TestNameOf(const std::string& caseName) {
    std::string name;
    for (const char ch : caseName) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += ch;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a to that contains from is not replaced
    // again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void RunAndCheck(const std::string& binary, const ToolCase& c) {
    const TempDir dir;
    const auto expand = [&dir](const std::string& text) {
        return ReplaceAll(text, kTmp, dir.Path());
    };

    // The tree comes first, because a link may point into it. A failed ASSERT ends the whole check
    // here.
    WriteTree(dir.Path(), c.files);
    for (const auto& [link, target] : c.links) {
        // The target is used as written, without {tmp} expansion.
        ASSERT_EQ(::symlink(target.c_str(), dir.Join(link).c_str()), 0) << link;
    }
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(expand(arg));
    }
    // The tool runs from the case's folder unless From names a subfolder.
    const RunResult run = RunProgram(
        binary, args, c.workFolder.empty() ? dir.Path() : dir.Join(c.workFolder), c.options);

    // A crash, an abort or a hang is never an acceptable way to end.
    ASSERT_TRUE(run.exited) << run.Describe() << "\nstdout:\n"
                            << run.out << "\nstderr:\n"
                            << run.err;
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, expand(c.out));
    EXPECT_EQ(run.err, expand(c.err));
    for (const FixtureFile& file : c.written) {
        const auto bytes = ReadBytes(dir.Join(file.path));
        if (!bytes) {
            ADD_FAILURE() << file.path << " was not written";
            continue;
        }
        EXPECT_EQ(*bytes, expand(file.bytes)) << "in " << file.path;
    }
    for (const std::string& path : c.absent) {
        EXPECT_FALSE(Exists(dir.Join(path))) << path << " must not exist";
    }
    // Whatever happened, no output's temporary outlives the run.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        // The search covers every entry below the directory, at any depth, including folders whose
        // names hold the marker.
        EXPECT_EQ(entry.path().filename().string().find(".twofold-"), std::string::npos)
            << entry.path() << " was left behind";
    }
}

}  // namespace e2e
