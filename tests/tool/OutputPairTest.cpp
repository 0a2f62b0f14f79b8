// The merged pair is written whole or not at all. Each case runs the writer in a child process
// (so that file-size limits and the signals they raise stay there, and so that root can drop
// its privileges where a read-only file must mean something), then lists the whole folder: the
// outputs with their bytes and modes, links with their targets, and so any temporary left over.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BlockWriter.h"
#include "OutputPair.h"
#include "PendingOutput.h"
#include "TempFiles.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The user that a root test run drops to, so that permissions are not bypassed.
constexpr uid_t kUnprivileged = 65534;
constexpr mode_t kUmask = 022;

// One thing in the folder: a file with its bytes and mode, a folder (path ending in "/"), or
// a symbolic link with its target.
struct Entry {
    Entry(std::string entryPath, std::string entryBytes, mode_t entryMode = 0644)
        : path(std::move(entryPath)), bytes(std::move(entryBytes)), mode(entryMode) {}

    std::string path;
    std::string bytes;
    mode_t mode;
    std::string linkTo;
};

Entry Link(std::string path, std::string target) {
    Entry link(std::move(path), "", 0);
    link.linkTo = std::move(target);
    return link;
}

Entry Folder(const std::string& path) {
    return Entry(path + "/", "", 0);
}

std::string Joined(const std::vector<std::string>& blocks) {
    std::string text;
    for (const std::string& block : blocks) {
        text += block;
    }
    return text;
}

struct PairCase {
    explicit PairCase(std::string caseName) : name(std::move(caseName)) {}

    PairCase& Before(std::vector<Entry> entries) {
        before = std::move(entries);
        after = before;
        return *this;
    }
    PairCase& Names(std::string header, std::string source) {
        headerName = std::move(header);
        sourceName = std::move(source);
        return *this;
    }
    PairCase& Blocks(std::vector<std::string> header, std::vector<std::string> source) {
        headerBlocks = std::move(header);
        sourceBlocks = std::move(source);
        return *this;
    }
    PairCase& IfChanged() {
        writeIfChanged = true;
        return *this;
    }
    PairCase& FileSizeLimit(rlim_t bytes, bool signalIgnored) {
        fileSizeLimit = bytes;
        ignoreFileSizeSignal = signalIgnored;
        return *this;
    }
    PairCase& Prints(std::string text) {
        console = std::move(text);
        return *this;
    }
    PairCase& Fails(std::string text) {
        failure = std::move(text);
        return *this;
    }
    PairCase& KilledBy(int signal) {
        killedBy = signal;
        return *this;
    }
    PairCase& After(std::vector<Entry> entries) {
        after = std::move(entries);
        return *this;
    }
    // Files that must keep their inode and modification time.
    PairCase& Untouched(std::vector<std::string> paths) {
        untouched = std::move(paths);
        return *this;
    }

    std::string name;
    std::vector<Entry> before;
    std::string headerName = "merged.h";
    std::string sourceName = "merged.cpp";
    std::vector<std::string> headerBlocks;
    std::vector<std::string> sourceBlocks;
    bool writeIfChanged = false;
    std::optional<rlim_t> fileSizeLimit;
    bool ignoreFileSizeSignal = false;

    std::string console;
    std::string failure;  // the failure's text, empty when the pair is written
    int killedBy = 0;
    std::vector<Entry> after;  // everything in the folder afterwards; defaults to Before
    std::vector<std::string> untouched;
};

std::ostream& operator<<(std::ostream& stream, const PairCase& pairCase) {
    return stream << pairCase.name;
}

void Plant(const std::string& root, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        const fs::path path = fs::path(root) / entry.path;
        fs::create_directories(path.parent_path());
        if (!entry.linkTo.empty()) {
            fs::create_symlink(entry.linkTo, path);
        } else if (entry.path.back() == '/') {
            fs::create_directories(path);
        } else {
            std::ofstream(path, std::ios::binary) << entry.bytes;
            fs::permissions(path, static_cast<fs::perms>(entry.mode));
        }
    }
}

// Every entry below root, one per line, sorted: what a test expects to find there.
std::string Listing(const std::string& root) {
    std::vector<std::string> lines;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(item.path(), root).string();
        if (item.is_symlink()) {
            lines.push_back(path + " -> " + fs::read_symlink(item.path()).string());
        } else if (item.is_directory()) {
            lines.push_back(path + "/");
        } else {
            struct stat info {};
            ::lstat(item.path().c_str(), &info);
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
            lines.push_back(path + " " + mode + " " +
                            ::testing::PrintToString(e2e::ReadBytes(item.path()).value_or("")));
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines) {
        listing += line + "\n";
    }
    return listing;
}

std::string Listing(const std::vector<Entry>& entries) {
    const e2e::TempDir dir;
    Plant(dir.Path(), entries);
    return Listing(dir.Path());
}

struct Identity {
    ino_t inode;
    struct timespec modified;
};

std::optional<Identity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return Identity{info.st_ino, info.st_mtim};
}

bool operator==(const Identity& a, const Identity& b) {
    return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

// Dates every planted file far back, so any rewrite shows in its modification time.
void AgeEverything(const std::string& root) {
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        ::utimensat(AT_FDCWD, item.path().c_str(), old, AT_SYMLINK_NOFOLLOW);
    }
}

void GiveTo(const std::string& root, uid_t user) {
    ::lchown(root.c_str(), user, user);
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        ::lchown(item.path().c_str(), user, user);
    }
}

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when killed
    int signal = 0;   // the signal that killed it
};

// How the outputs reach their temporaries: whole, after the header is laid out; the source
// streamed block by block before the header is written, as a run that loads sources one by
// one does; or both streamed, as a run does whose headers are written as their places become
// known.
enum class SourceWriting { WHOLE, STREAMED, BOTH_STREAMED };

std::optional<Fatal> WritePair(const PairCase& pairCase, SourceWriting writing) {
    const OutputText header{pairCase.headerName,
                            {pairCase.headerBlocks.begin(), pairCase.headerBlocks.end()}};
    const OutputText source{pairCase.sourceName,
                            {pairCase.sourceBlocks.begin(), pairCase.sourceBlocks.end()}};
    PendingOutput streamed(pairCase.sourceName);
    if (writing != SourceWriting::WHOLE && streamed.Begin()) {
        // A run begins both outputs before loading, the header's after the source's.
        PendingOutput streamedHeader(pairCase.headerName);
        const bool headerStreams =
            writing == SourceWriting::BOTH_STREAMED && streamedHeader.Begin();
        for (const std::string& block : pairCase.sourceBlocks) {
            streamed.Append(block);
        }
        if (headerStreams) {
            for (const std::string& block : pairCase.headerBlocks) {
                streamedHeader.Append(block);
            }
            return OutputPair::Write(streamedHeader, streamed, pairCase.writeIfChanged);
        }
        return OutputPair::Write(header, streamed, pairCase.writeIfChanged);
    }
    return OutputPair::Write(header, source, pairCase.writeIfChanged);
}

// Runs the writer as the tool would: in the folder, with the case's limits, its failure text
// on standard error and its exit status.
[[noreturn]] void RunWriterInChild(const PairCase& pairCase, SourceWriting writing,
                                   const std::string& dir, const std::string& logs) {
    const int out = ::open((logs + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((logs + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(dir.c_str())) {
        ::_exit(90);
    }
    ::umask(kUmask);
    std::signal(SIGXFSZ, pairCase.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
    // A core dump would land in the folder being listed.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (pairCase.fileSizeLimit) {
        const rlimit limit{*pairCase.fileSizeLimit, *pairCase.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(91);
        }
    }
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) || ::setuid(kUnprivileged))) {
        ::_exit(92);
    }
    const std::optional<Fatal> fatal = WritePair(pairCase, writing);
    std::cout.flush();
    std::fflush(stdout);
    if (fatal) {
        std::cerr << fatal->text << std::flush;
        ::_exit(fatal->status & 0xff);
    }
    ::_exit(0);
}

Outcome RunWriter(const PairCase& pairCase, SourceWriting writing, const std::string& dir) {
    const e2e::TempDir logs;
    std::cout.flush();
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        RunWriterInChild(pairCase, writing, dir, logs.Path());
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    Outcome outcome;
    outcome.out = e2e::ReadBytes(logs.Join("out")).value_or("");
    outcome.err = e2e::ReadBytes(logs.Join("err")).value_or("");
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

class OutputPairTest : public ::testing::TestWithParam<PairCase> {};

void ExpectWholePairAndNoTemporary(const PairCase& pairCase, SourceWriting writing) {
    const e2e::TempDir dir;
    Plant(dir.Path(), pairCase.before);
    AgeEverything(dir.Path());
    if (::geteuid() == 0) {
        GiveTo(dir.Path(), kUnprivileged);
    }
    std::map<std::string, std::optional<Identity>> identities;
    for (const std::string& path : pairCase.untouched) {
        identities[path] = IdentityOf(dir.Join(path));
        ASSERT_TRUE(identities[path]) << path;
    }

    const Outcome outcome = RunWriter(pairCase, writing, dir.Path());

    EXPECT_EQ(outcome.out, pairCase.console);
    EXPECT_EQ(outcome.err, pairCase.failure);
    EXPECT_EQ(outcome.signal, pairCase.killedBy);
    if (pairCase.killedBy == 0) {
        EXPECT_EQ(outcome.status, pairCase.failure.empty() ? 0 : 255);
    }
    EXPECT_EQ(Listing(dir.Path()), Listing(pairCase.after));
    for (const std::string& path : pairCase.untouched) {
        EXPECT_TRUE(IdentityOf(dir.Join(path)) == identities[path]) << path << " was rewritten";
    }
}

TEST_P(OutputPairTest, LeavesAWholePairAndNoTemporary) {
    ExpectWholePairAndNoTemporary(GetParam(), SourceWriting::WHOLE);
}

// A source written while loading ends every case as the whole one does: the same bytes, lines,
// failure and signal, at the same point.
TEST_P(OutputPairTest, AStreamedSourceEndsAsAWholeOne) {
    ExpectWholePairAndNoTemporary(GetParam(), SourceWriting::STREAMED);
}

// A header written while loading too ends every case as one written whole does.
TEST_P(OutputPairTest, AStreamedHeaderEndsAsAWholeOne) {
    ExpectWholePairAndNoTemporary(GetParam(), SourceWriting::BOTH_STREAMED);
}

const std::vector<std::string> kHeader = {"#pragma once\n", "\n/*** a.h ***/\n\n", "int a;\n"};
const std::vector<std::string> kSource = {"#include \"merged.h\"\n", "\n/*** a.cpp ***/\n\n",
                                          "int b;\n", "\n"};
const std::string kBothLines = "Writing file: merged.h\nWriting file: merged.cpp\n";
const std::vector<Entry> kOldPair = {{"merged.h", "old header\n"}, {"merged.cpp", "old source\n"}};
const std::vector<Entry> kNewPair = {{"merged.h", Joined(kHeader)},
                                     {"merged.cpp", Joined(kSource)}};

// Small blocks of differing lengths, empty ones among them, more than one writev takes.
std::vector<std::string> ManyBlocks() {
    std::vector<std::string> blocks;
    for (int index = 0; index < 3000; ++index) {
        blocks.push_back(index % 7 == 0 ? "" : std::to_string(index) + std::string(index % 5, '.'));
    }
    return blocks;
}

// A header far past any limit below.
const std::vector<std::string> kBigHeader = {"#pragma once\n", std::string(5000, 'h'), "\n"};
// Blocks larger than a streamed output gathers before one write, so that it writes while they
// are added.
const std::vector<std::string> kHugeHeader = {"#pragma once\n", std::string(300000, 'a'), "b\n",
                                              std::string(300000, 'c')};

std::string Failure(const std::string& literal, const std::string& name,
                    const std::string& reason) {
    return "Fail! Unable to " + literal + " ofilestream for " + name + "\nFail! Reason: " + reason +
           "\n";
}

std::vector<PairCase> WrittenCases() {
    return {
        PairCase("a new pair is written whole")
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After(kNewPair),

        PairCase("a new pair replaces the old pair")
            .Before(kOldPair)
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After(kNewPair),

        PairCase("more blocks than one write takes keep their order")
            .Blocks(ManyBlocks(), {"#include \"merged.h\"\n"})
            .Prints(kBothLines)
            .After({{"merged.h", Joined(ManyBlocks())}, {"merged.cpp", "#include \"merged.h\"\n"}}),

        PairCase("blocks larger than one write keep their order")
            .Blocks(kHugeHeader, kSource)
            .Prints(kBothLines)
            .After({{"merged.h", Joined(kHugeHeader)}, {"merged.cpp", Joined(kSource)}}),

        PairCase("a replaced output keeps the mode of the old file")
            .Before({{"merged.h", "old\n", 0600}, {"merged.cpp", "old\n", 0751}})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After({{"merged.h", Joined(kHeader), 0600}, {"merged.cpp", Joined(kSource), 0751}}),

        PairCase("write-if-changed keeps the identical output and replaces the other")
            .Before({{"merged.h", Joined(kHeader)}, {"merged.cpp", "old source\n"}})
            .IfChanged()
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After(kNewPair)
            .Untouched({"merged.h"}),

        PairCase("write-if-changed with both outputs identical writes nothing")
            .Before(kNewPair)
            .IfChanged()
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .Untouched({"merged.h", "merged.cpp"}),

        PairCase("write-if-changed replaces an output that only begins with the new bytes")
            .Before({{"merged.h", Joined(kHeader) + "more\n"}, {"merged.cpp", Joined(kSource)}})
            .IfChanged()
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After(kNewPair)
            .Untouched({"merged.cpp"}),

        PairCase("write-if-changed replaces a source output that only begins with the new bytes")
            .Before({{"merged.h", Joined(kHeader)}, {"merged.cpp", Joined(kSource) + "more\n"}})
            .IfChanged()
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After(kNewPair)
            .Untouched({"merged.h"}),

        PairCase("outputs that are symbolic links are written through them")
            .Before({{"real/m.h", "old\n", 0640},
                     Link("real/hop.h", "m.h"),
                     Link("merged.h", "real/hop.h"),
                     Folder("gen"),
                     Link("merged.cpp", "gen/m.cpp")})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After({{"real/m.h", Joined(kHeader), 0640},
                    Link("real/hop.h", "m.h"),
                    Link("merged.h", "real/hop.h"),
                    {"gen/m.cpp", Joined(kSource)},
                    Link("merged.cpp", "gen/m.cpp")}),

        // Renaming onto the link's target would replace the device itself.
        PairCase("an output linked to a device is written into the device")
            .Before({Link("merged.h", "/dev/null")})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After({Link("merged.h", "/dev/null"), {"merged.cpp", Joined(kSource)}}),

        PairCase("a source output linked to a device is written into the device")
            .Before({Link("merged.cpp", "/dev/null")})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .After({{"merged.h", Joined(kHeader)}, Link("merged.cpp", "/dev/null")}),
    };
}

std::vector<PairCase> RefusedCases() {
    return {
        PairCase("a read-only source output is refused and the old pair stays")
            .Before({{"merged.h", "old header\n"}, {"merged.cpp", "old source\n", 0444}})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .Fails(Failure("open", "merged.cpp", "Permission denied")),

        PairCase("a read-only header output ends the run before the source line")
            .Before({{"merged.h", "old header\n", 0444}, {"merged.cpp", "old source\n"}})
            .Blocks(kHeader, kSource)
            .Prints("Writing file: merged.h\n")
            .Fails(Failure("open", "merged.h", "Permission denied")),

        PairCase("a link to a read-only file is refused too")
            .Before({{"merged.h", "old header\n"},
                     {"real.cpp", "old source\n", 0444},
                     Link("merged.cpp", "real.cpp")})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .Fails(Failure("open", "merged.cpp", "Permission denied")),

        PairCase("a folder in place of the source output is refused")
            .Before({{"merged.h", "old header\n"}, {"merged.cpp/keep", "kept\n"}})
            .Blocks(kHeader, kSource)
            .Prints(kBothLines)
            .Fails(Failure("open", "merged.cpp", "Is a directory")),

        PairCase("outputs in a missing folder are refused")
            .Names("no/such/lib.h", "no/such/lib.cpp")
            .Blocks(kHeader, kSource)
            .Prints("Writing file: no/such/lib.h\n")
            .Fails(Failure("open", "no/such/lib.h", "No such file or directory")),

        PairCase("a header past the file-size limit kills the run and the old pair stays")
            .Before(kOldPair)
            .FileSizeLimit(1000, false)
            .Blocks(kBigHeader, kSource)
            .Prints("Writing file: merged.h\n")
            .KilledBy(SIGXFSZ),

        PairCase("a huge header past the file-size limit kills the run at its own line")
            .Before(kOldPair)
            .FileSizeLimit(1000, false)
            .Blocks(kHugeHeader, kSource)
            .Prints("Writing file: merged.h\n")
            .KilledBy(SIGXFSZ),

        PairCase("a huge header past the file-size limit fails when the signal is ignored")
            .Before(kOldPair)
            .FileSizeLimit(1000, true)
            .Blocks(kHugeHeader, kSource)
            .Prints("Writing file: merged.h\n")
            .Fails(Failure("write", "merged.h", "File too large")),

        PairCase("a header past the file-size limit fails when the signal is ignored")
            .Before(kOldPair)
            .FileSizeLimit(1000, true)
            .Blocks(kBigHeader, kSource)
            .Prints("Writing file: merged.h\n")
            .Fails(Failure("write", "merged.h", "File too large")),

        PairCase("a source past the file-size limit kills the run after a complete header")
            .Before(kOldPair)
            .FileSizeLimit(1000, false)
            .Blocks(kHeader, kBigHeader)
            .Prints(kBothLines)
            .KilledBy(SIGXFSZ),

        PairCase("a source past the file-size limit fails and the new header is dropped")
            .Before(kOldPair)
            .FileSizeLimit(1000, true)
            .Blocks(kHeader, kBigHeader)
            .Prints(kBothLines)
            .Fails(Failure("write", "merged.cpp", "File too large")),
    };
}

std::string CaseName(const ::testing::TestParamInfo<PairCase>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(),
        [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Written, OutputPairTest, ::testing::ValuesIn(WrittenCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Refused, OutputPairTest, ::testing::ValuesIn(RefusedCases()), CaseName);

// A run ended by any of these signals while a temporary exists takes the temporary with it and
// still ends by that signal, as it would have without the temporary.
TEST(TempFilesTest, ASignalRemovesTheTemporaryAndStillEndsTheProcess) {
    for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ}) {
        const e2e::TempDir dir;
        std::cout.flush();
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::signal(signal, SIG_DFL);
            std::string path = dir.Join(".m.h.twofold-XXXXXX");
            TempFiles::Slot slot = -1;
            if (TempFiles::Create(path, slot) < 0) {
                ::_exit(90);
            }
            ::raise(signal);
            ::_exit(91);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << strsignal(signal) << ": status " << status;
        EXPECT_EQ(Listing(dir.Path()), "") << strsignal(signal);
    }
}

// What a streamed output's target has become by the time the output is finished is what counts:
// a target that turned into a link to a device meanwhile gets the bytes written into the
// device, and keeps its link; a target that turned into a folder is refused. Neither keeps
// the temporary.
TEST(PendingOutputTest, AStreamedOutputGoesWhereItsTargetLeadsWhenItIsFinished) {
    const e2e::TempDir dir;
    const std::string target = dir.Join("merged.cpp");
    {
        PendingOutput output(target);
        ASSERT_TRUE(output.Begin());
        output.Append("int a;\n");
        ASSERT_EQ(::symlink("/dev/null", target.c_str()), 0);
        EXPECT_FALSE(output.Finish(false).has_value());
        EXPECT_EQ(output.Commit(), 0);
    }
    EXPECT_EQ(Listing(dir.Path()), Listing({Link("merged.cpp", "/dev/null")}));
    ASSERT_EQ(::unlink(target.c_str()), 0);
    {
        PendingOutput output(target);
        ASSERT_TRUE(output.Begin());
        output.Append("int a;\n");
        ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
        const std::optional<PendingOutput::Failure> failure = output.Finish(false);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, PendingOutput::Step::Open);
        EXPECT_EQ(failure->error, EISDIR);
    }
    EXPECT_EQ(Listing(dir.Path()), Listing({Folder("merged.cpp")}));
}

void Interrupt(int) {}

// A pipe that a slow reader drains while a timer keeps interrupting the writer: writev then
// returns short counts, also inside a block, and EINTR when nothing went through.
TEST(BlockWriterTest, InterruptedShortWritesGoOnWhereTheyStopped) {
    std::vector<std::string> texts;
    std::string expected;
    for (int index = 0; index < 4000; ++index) {
        texts.push_back(std::string(1 + index * 37 % 1500, static_cast<char>('a' + index % 26)));
        expected += texts.back();
    }
    const std::vector<std::string_view> blocks(texts.begin(), texts.end());

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    std::string received;
    std::thread reader([&] {
        ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            ::usleep(50);
        }
    });

    struct sigaction action {};
    action.sa_handler = Interrupt;  // no SA_RESTART: the interrupted writev returns
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &before), 0);
    const itimerval every{{0, 200}, {0, 200}};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);
    const bool written = BlockWriter::WriteAll(ends[1], blocks);
    const itimerval stop{};
    ::setitimer(ITIMER_REAL, &stop, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);

    EXPECT_TRUE(written);
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the bytes arrived out of order";
}

}  // namespace
