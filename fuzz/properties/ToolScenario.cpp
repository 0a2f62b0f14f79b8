#include "ToolScenario.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Verdict.h"

namespace fuzzprops {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(end + 1);
    }
}

// Records are cut at single NUL bytes; two NUL bytes in a row stand for one NUL inside a
// record, so that file contents and names can hold one.
std::vector<std::string> SplitRecords(std::string_view input) {
    std::vector<std::string> records(1);
    for (std::size_t at = 0; at < input.size(); ++at) {
        if (input[at] != '\0') {
            records.back() += input[at];
        } else if (at + 1 < input.size() && input[at + 1] == '\0') {
            records.back() += '\0';
            ++at;
        } else {
            records.emplace_back();
        }
    }
    return records;
}

// Every ".." after the first kMaxClimb of a text becomes "__".
std::string CapClimbs(std::string text) {
    int climbs = 0;
    for (std::size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at + 2)) {
        if (++climbs > kMaxClimb) {
            text.replace(at, 2, "__");
        }
    }
    return text;
}

// A quoted text (or a response file's name) that begins with "/" would name a file anywhere;
// it is moved below the work folder, where it still is an absolute path.
std::string AnchorQuotedAbsolutes(std::string_view line, const std::string& workFolder) {
    std::string anchored;
    for (std::size_t at = 0; at < line.size(); ++at) {
        anchored += line[at];
        // Also "@/": a planted file may be read as a response file.
        if ((line[at] == '"' || line[at] == '@') && at + 1 < line.size() && line[at + 1] == '/') {
            anchored += workFolder;
        }
    }
    return anchored;
}

std::string TameContent(std::string_view content, const std::string& workFolder) {
    std::string tamed;
    tamed.reserve(content.size());
    const std::vector<std::string_view> lines = Split(content, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            tamed += '\n';
        }
        tamed += CapClimbs(AnchorQuotedAbsolutes(lines[i], workFolder));
    }
    return tamed;
}

// A response file ("@/dev/zero") or a joined include folder ("-I/usr") naming an absolute
// path is anchored below the work folder like any other absolute path.
std::string TameArgument(std::string_view arg, const std::string& workFolder) {
    std::string tamed(arg);
    for (const std::string_view prefix : {"", "@", "-I"}) {
        if (tamed.compare(0, prefix.size() + 1, std::string(prefix) + "/") == 0) {
            tamed.insert(prefix.size(), workFolder);
            break;
        }
    }
    return CapClimbs(tamed);
}

// A name below the work folder: no leading "/", no ".." piece. Empty when nothing is left.
std::string TameName(std::string_view name) {
    std::string tamed;
    bool named = false;
    for (std::string_view piece : Split(name, '/')) {
        if (piece.empty()) {
            continue;
        }
        if (!tamed.empty()) {
            tamed += '/';
        }
        if (piece == "..") {
            piece = "__";
        }
        named = named || piece != ".";
        tamed += piece;
    }
    return named ? tamed : std::string();
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lines cut at line feeds; the piece after the last line feed is returned in `rest`.
std::vector<std::string_view> CompleteLines(std::string_view text, std::string_view& rest) {
    std::vector<std::string_view> lines = Split(text, '\n');
    rest = lines.back();
    lines.pop_back();
    return lines;
}

// Past its first line, no line of a merged file may hold a quoted include or "#pragma once":
// the passes drop them all. Banners and line directives name files, which may hold anything.
void CheckNothingSlipsThrough(Verdict& verdict, std::string_view merged, const char* which) {
    const std::vector<std::string_view> lines = Split(merged, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if ((StartsWith(line, "/*** ") && EndsWith(line, " ***/")) || StartsWith(line, "#line ")) {
            continue;
        }
        const std::size_t directive = line.find("#include");
        verdict.Expect(
            directive == std::string_view::npos ||
                line.find('"', directive + 8) == std::string_view::npos,
            std::string("the merged ") + which + " keeps the include line " + Quote(line));
        verdict.Expect(line.find("#pragma once") == std::string_view::npos,
                       std::string("the merged ") + which + " keeps " + Quote(line));
    }
}

bool RequestsInfo(const ToolScenario& scenario) {
    for (const std::string& arg : scenario.args) {
        // argv holds C strings: an argument is read up to its first NUL.
        const std::string_view text(arg.c_str());
        if (text == "--help" || text == "-h" || text == "--version") {
            return true;
        }
    }
    return false;
}

// The listing names files and writes nothing.
void CheckListing(Verdict& verdict, const std::vector<std::string_view>& lines) {
    bool headersListed = false;
    for (const std::string_view line : lines) {
        headersListed = headersListed || line == "Header files in merge order:";
        verdict.Expect(!StartsWith(line, "Writing file: "), "a listing run wrote a file");
    }
    verdict.Expect(headersListed, "a listing without its header part");
}

void CheckMergedFiles(Verdict& verdict, const std::vector<std::string_view>& lines,
                      std::size_t headerAt, const std::string& workFolder) {
    constexpr std::string_view kWriting = "Writing file: ";
    verdict.Expect(
        headerAt >= 2 && headerAt + 1 < lines.size() && StartsWith(lines[headerAt + 1], kWriting),
        "status 0 without two \"Writing file: \" lines in a row");
    if (!verdict.Ok()) {
        return;
    }
    verdict.Expect(lines[headerAt - 2] == "Compiling header file..." &&
                       lines[headerAt - 1] == "Compiling source file...",
                   "status 0 without the two compiling lines");
    // Only a dependency file may be written after the merged files.
    verdict.Expect(lines.size() <= headerAt + 3, "lines after the written files");
    verdict.Expect(lines.size() == headerAt + 2 || StartsWith(lines.back(), kWriting),
                   "a line after the written files that is no \"Writing file: \" line");
    if (!verdict.Ok()) {
        return;
    }
    const std::string headerName(lines[headerAt].substr(kWriting.size()));
    const std::string sourceName(lines[headerAt + 1].substr(kWriting.size()));
    // One base name, each with its own extension.
    const auto baseOf = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
    verdict.Expect(baseOf(headerName) == baseOf(sourceName),
                   "output names " + Quote(headerName) + " and " + Quote(sourceName) + " differ");
    const auto where = [&workFolder](const std::string& name) {
        return !name.empty() && name.front() == '/' ? name : workFolder + "/" + name;
    };
    verdict.Expect(IsRegularFile(where(headerName)),
                   "status 0 but " + Quote(headerName) + " is not written");
    verdict.Expect(IsRegularFile(where(sourceName)),
                   "status 0 but " + Quote(sourceName) + " is not written");
    if (!verdict.Ok()) {
        return;
    }
    const std::string header = ReadWhole(where(headerName));
    const std::string source = ReadWhole(where(sourceName));
    verdict.Expect(StartsWith(header, "#pragma once\n"), "merged header lacks its first line");
    // By the header's file name alone, which resolves from the source's own folder.
    const std::string headerFile = headerName.substr(headerName.rfind('/') + 1);
    verdict.Expect(StartsWith(source, "#include \"" + headerFile + "\"\n"),
                   "merged source does not include " + Quote(headerFile));
    CheckNothingSlipsThrough(verdict, header, "header");
    CheckNothingSlipsThrough(verdict, source, "source");
    // Every file read is merged, under its banner, in one of the two files.
    constexpr std::string_view kReading = "Reading file: ";
    for (const std::string_view line : lines) {
        if (!StartsWith(line, kReading)) {
            continue;
        }
        const std::string banner =
            "\n/*** " + std::string(line.substr(kReading.size())) + " ***/\n";
        verdict.Expect(
            header.find(banner) != std::string::npos || source.find(banner) != std::string::npos,
            "the merged files lack the banner of " + Quote(line));
    }
}

void CheckSuccess(Verdict& verdict, const ToolScenario& scenario, const ToolOutcome& outcome,
                  const std::string& workFolder) {
    std::string_view rest;
    const std::vector<std::string_view> errLines = CompleteLines(outcome.err, rest);
    verdict.Expect(rest.empty(), "standard error ends without a line feed");
    if (RequestsInfo(scenario)) {
        verdict.Expect(!outcome.out.empty() && outcome.err.empty(),
                       "help or version without its text");
        return;
    }
    // Only the failures that a run survives, and warnings, may be reported.
    for (const std::string_view line : errLines) {
        verdict.Expect(StartsWith(line, "Fail! Unable to open ifilestream! Path: ") ||
                           StartsWith(line, "Fail! Unable to read ifilestream! Path: ") ||
                           StartsWith(line, "Fail! Reason: ") || StartsWith(line, "Warning! "),
                       "status 0 after " + Quote(line));
    }
    const std::vector<std::string_view> lines = CompleteLines(outcome.out, rest);
    verdict.Expect(rest.empty(), "standard output ends without a line feed");
    if (!verdict.Ok()) {
        return;
    }
    if (std::find(lines.begin(), lines.end(), "Source files in load order:") != lines.end()) {
        CheckListing(verdict, lines);
        return;
    }
    const auto firstWriting = std::find_if(lines.begin(), lines.end(), [](std::string_view line) {
        return StartsWith(line, "Writing file: ");
    });
    CheckMergedFiles(verdict, lines, static_cast<std::size_t>(firstWriting - lines.begin()),
                     workFolder);
}

void CheckFailure(Verdict& verdict, const ToolOutcome& outcome) {
    std::string_view rest;
    const std::vector<std::string_view> errLines = CompleteLines(outcome.err, rest);
    verdict.Expect(rest.empty(), "standard error ends without a line feed");
    verdict.Expect(!errLines.empty() && StartsWith(errLines.back(), "Fail! "),
                   "status 255 without a closing \"Fail! \" line");
}

void CheckParserFailure(Verdict& verdict, const ToolOutcome& outcome) {
    const char* line = outcome.status == 14
                           ? "Fatal error: Missing required command-line parameter "
                           : "Fatal error: Command-line parameter value-type "
                             "mismatch at ";
    verdict.Expect(outcome.out.empty(), "a parser failure after output");
    verdict.Expect(StartsWith(outcome.err, line) && EndsWith(outcome.err, "\"!") &&
                       outcome.err.find('\n') == std::string::npos,
                   "status " + std::to_string(outcome.status) + " with " + Quote(outcome.err));
}

}  // namespace

std::string WorkFolderBelow(const std::string& root) {
    std::string folder = root;
    for (int level = 1; level <= kSandboxDepth; ++level) {
        folder += "/" + std::to_string(level);
    }
    return folder;
}

ToolScenario ScenarioFromBytes(std::string_view input, const std::string& workFolder) {
    ToolScenario scenario;
    const std::vector<std::string> records = SplitRecords(input);
    if (!records.front().empty()) {
        for (std::string_view arg : Split(records.front(), '\n')) {
            // An argument vector holds C strings: a NUL byte ends an argument.
            arg = arg.substr(0, arg.find('\0'));
            // A quiet run names no output; the check needs the names.
            if (arg != "-q" && arg != "--quiet") {
                scenario.args.push_back(TameArgument(arg, workFolder));
            }
        }
    }
    for (std::size_t i = 1; i < records.size() && i <= kMaxFiles; ++i) {
        const std::size_t nameEnd = records[i].find('\n');
        const std::string_view rawName = std::string_view(records[i]).substr(0, nameEnd);
        const std::string name = TameName(rawName);
        if (name.empty()) {
            continue;
        }
        if (EndsWith(rawName, "/")) {
            scenario.folders.push_back(name);
            continue;
        }
        const std::string_view content = nameEnd == std::string_view::npos
                                             ? std::string_view()
                                             : std::string_view(records[i]).substr(nameEnd + 1);
        scenario.files.emplace_back(name, TameContent(content, workFolder));
    }
    return scenario;
}

void PlantScenario(const ToolScenario& scenario, const std::string& workFolder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const std::string& folder : scenario.folders) {
        fs::create_directories(fs::path(workFolder) / folder, ignored);
    }
    for (const auto& [name, bytes] : scenario.files) {
        const fs::path target = fs::path(workFolder) / name;
        fs::create_directories(target.parent_path(), ignored);
        std::ofstream stream(target, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string CheckToolOutcome(const ToolScenario& scenario, const ToolOutcome& outcome,
                             const std::string& workFolder) {
    Verdict verdict;
    if (outcome.timedOut) {
        return "the run did not finish in time";
    }
    if (!outcome.exited) {
        return "the run was killed by signal " + std::to_string(outcome.signal);
    }
    switch (outcome.status) {
        case 0:
            CheckSuccess(verdict, scenario, outcome, workFolder);
            break;
        case 255:
            CheckFailure(verdict, outcome);
            break;
        case 14:
        case 15:
            CheckParserFailure(verdict, outcome);
            break;
        default:
            verdict.Expect(false, "undocumented exit status " + std::to_string(outcome.status));
    }
    return verdict.Message();
}

}  // namespace fuzzprops
