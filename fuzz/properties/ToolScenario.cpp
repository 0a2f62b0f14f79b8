#include "ToolScenario.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <variant>

#include "ArgloomInstance.h"
#include "CommandLineCheck.h"
#include "Path.h"
#include "PathPatterns.h"
#include "ResponseFiles.h"
#include "StringTools.h"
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

// A quoted text (or an angle-bracket name, or a response file's name) that begins with "/"
// would name a file anywhere; it is moved below the work folder, where it still is an
// absolute path.
std::string AnchorQuotedAbsolutes(std::string_view line, const std::string& workFolder) {
    std::string anchored;
    for (std::size_t at = 0; at < line.size(); ++at) {
        anchored += line[at];
        // Also "@/": a planted file may be read as a response file.
        if ((line[at] == '"' || line[at] == '<' || line[at] == '@') && at + 1 < line.size() &&
            line[at + 1] == '/') {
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

// A response file ("@/dev/zero") or a joined include folder ("-I/usr", also "-D-I/usr", which
// splits into three arguments) naming an absolute path is anchored below the work folder like
// any other absolute path.
std::string TameArgument(std::string_view arg, const std::string& workFolder) {
    std::string tamed(arg);
    std::size_t pathAt = 0;
    if (StartsWith(tamed, "@")) {
        pathAt = 1;
    } else {
        while (tamed.compare(pathAt, 2, "-I") == 0 || tamed.compare(pathAt, 2, "-D") == 0) {
            pathAt += 2;
        }
    }
    if (pathAt < tamed.size() && tamed[pathAt] == '/') {
        tamed.insert(pathAt, workFolder);
    }
    return CapClimbs(tamed);
}

bool IsQuietOption(std::string_view arg) {
    return arg == "-q" || arg == "--quiet";
}

// Text that a response file splits back into exactly these arguments.
std::string ResponseFileText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += '\'';
        for (const char c : arg) {
            text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        text += "'\n";
    }
    return text;
}

// The text of a file as the run reads it: a last line without its line feed gets one.
bool ReadRegularFile(const std::string& path, std::string& text) {
    if (path.find('\0') != std::string::npos || !IsRegularFile(path)) {
        return false;
    }
    text = ReadWhole(path);
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return true;
}

std::string InWorkFolder(const std::string& name, const std::string& workFolder) {
    return StartsWith(name, "/") ? name : workFolder + "/" + name;
}

// Expands the response files among the arguments as the run will, after taming what each one
// gives (a line feed inside an argument becomes a blank, as no argument on the command line
// holds one) and writing the tamed arguments back into it when they differ; false when a response
// file cannot be read or nests too deeply, which ends the run before anything else.
bool ExpandResponseFiles(const std::vector<std::string>& args, int depth,
                         const std::string& workFolder, std::vector<std::string>& expanded) {
    for (const std::string& arg : args) {
        if (arg.size() < 2 || arg.front() != '@') {
            expanded.push_back(arg);
            continue;
        }
        const std::string path = InWorkFolder(arg.substr(1), workFolder);
        std::string text;
        if (depth >= ResponseFiles::kMaxDepth || !ReadRegularFile(path, text)) {
            return false;
        }
        const std::vector<std::string> given = ResponseFiles::Split(text);
        std::vector<std::string> tamed;
        for (std::string each : given) {
            // The check reads the console line by line, and paths and options appear there.
            std::replace(each.begin(), each.end(), '\n', ' ');
            if (!IsQuietOption(each)) {
                tamed.push_back(TameArgument(each, workFolder));
            }
        }
        if (tamed != given) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << ResponseFileText(tamed);
        }
        if (!ExpandResponseFiles(tamed, depth + 1, workFolder, expanded)) {
            return false;
        }
    }
    return true;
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

// Lines cut at line feeds; the piece after the last line feed is returned in `rest`.
std::vector<std::string_view> CompleteLines(std::string_view text, std::string_view& rest) {
    std::vector<std::string_view> lines = Split(text, '\n');
    rest = lines.back();
    lines.pop_back();
    return lines;
}

// No line of a merged file's body may hold "#pragma once", nor a quoted include unless includes
// may stay (kept by a pattern, or not includes by the exact rule): the passes drop them all.
// Banners and line directives name files, which may hold anything.
void CheckNothingSlipsThrough(Verdict& verdict, std::string_view body, bool includesMayStay,
                              const char* which) {
    for (const std::string_view line : Split(body, '\n')) {
        if ((StartsWith(line, "/*** ") && EndsWith(line, " ***/")) || StartsWith(line, "#line ")) {
            continue;
        }
        const std::size_t directive = line.find("#include");
        verdict.Expect(
            includesMayStay || directive == std::string_view::npos ||
                line.find('"', directive + 8) == std::string_view::npos,
            std::string("the merged ") + which + " keeps the include line " + Quote(line));
        verdict.Expect(line.find("#pragma once") == std::string_view::npos,
                       std::string("the merged ") + which + " keeps " + Quote(line));
    }
}

// The arguments that the run reads: after response files, when they could be expanded.
const std::vector<std::string>& RunArguments(const ToolScenario& scenario) {
    return scenario.expandedArgs ? *scenario.expandedArgs : scenario.args;
}

bool RequestsInfo(const ToolScenario& scenario) {
    for (const std::string& arg : RunArguments(scenario)) {
        // argv holds C strings: an argument is read up to its first NUL.
        const std::string_view text(arg.c_str());
        if (text == "--help" || text == "-h" || text == "--version") {
            return true;
        }
    }
    return false;
}

// As a compiler reads -D: NAME alone is 1, NAME= is empty.
std::string DefineLine(std::string_view define) {
    const std::size_t equals = define.find('=');
    if (equals == std::string_view::npos) {
        return "#define " + std::string(define) + " 1\n";
    }
    const std::string_view value = define.substr(equals + 1);
    return "#define " + std::string(define.substr(0, equals)) +
           (value.empty() ? "" : " " + std::string(value)) + "\n";
}

// The absolute lexical form by which the run tells files apart.
std::string IdentityOf(const std::string& path, const std::string& workFolder) {
    try {
        const Waypath::Path given(path);
        return given.IsAbsolute() ? given.ToString()
                                  : (Waypath::Path(workFolder) + path).ToString();
    } catch (...) {
        return path;
    }
}

bool MatchesPatterns(const std::vector<std::string>& patterns, const std::string& path,
                     const std::string& workFolder) {
    const PathPatterns compiled(patterns);
    return !compiled.Empty() &&
           (compiled.Matches(path) || compiled.Matches(IdentityOf(path, workFolder)));
}

bool IsInlineFile(const Options& options, const std::string& path, const std::string& workFolder) {
    std::string extension;
    try {
        extension = StringTools::ToLower(Waypath::Path(path).GetExtension());
    } catch (...) {
    }
    const bool byExtension =
        std::any_of(options.inlineExtensions.begin(), options.inlineExtensions.end(),
                    [&extension](const std::string& inlineExtension) {
                        return StringTools::ToLower(inlineExtension) == extension;
                    });
    return byExtension || MatchesPatterns(options.inlinePatterns, path, workFolder);
}

bool IsInput(const Options& options, const std::string& path, const std::string& workFolder) {
    const std::string identity = IdentityOf(path, workFolder);
    return std::any_of(options.inputs.begin(), options.inputs.end(), [&](const std::string& in) {
        return IdentityOf(StringTools::CollapseSlashes(in), workFolder) == identity;
    });
}

// Each file read: merged under its banner, or expanded in place when it is an inline file; a
// file that a --keep pattern leaves as it is is never read unless it is an input.
void CheckFilesRead(Verdict& verdict, const std::vector<std::string_view>& lines,
                    const std::string& header, const std::string& source, const Options& options,
                    const std::string& workFolder) {
    constexpr std::string_view kReading = "Reading file: ";
    for (const std::string_view line : lines) {
        if (!StartsWith(line, kReading)) {
            continue;
        }
        const std::string path(line.substr(kReading.size()));
        verdict.Expect(!MatchesPatterns(options.keepPatterns, path, workFolder) ||
                           IsInput(options, path, workFolder),
                       "a kept file is read: " + Quote(line));
        if (IsInlineFile(options, path, workFolder)) {
            continue;
        }
        const std::string banner = "\n/*** " + path + " ***/\n";
        verdict.Expect(
            header.find(banner) != std::string::npos || source.find(banner) != std::string::npos,
            "the merged files lack the banner of " + Quote(line));
    }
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

void CheckMergedFiles(Verdict& verdict, const ToolScenario& scenario,
                      const std::vector<std::string_view>& lines, std::size_t headerAt,
                      const std::string& workFolder) {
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
    verdict.Expect(scenario.options.has_value() && scenario.options->outBase,
                   "status 0 for a command line that gives no output name");
    if (!verdict.Ok()) {
        return;
    }
    const Options& options = *scenario.options;
    verdict.Expect(headerName != sourceName, "both outputs written to " + Quote(headerName));
    // One base name, each with its own extension (which may hold dots).
    verdict.Expect(headerName == *options.outBase + "." + options.outHeaderExtension &&
                       sourceName == *options.outBase + "." + options.outSourceExtension,
                   "output names " + Quote(headerName) + " and " + Quote(sourceName) +
                       " are not the base name with the asked extensions");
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
    const std::string prepended = scenario.prependText.value_or("");
    std::string headerStart = prepended + "#pragma once\n";
    for (const std::string& define : options.defines) {
        headerStart += DefineLine(define);
    }
    verdict.Expect(StartsWith(header, headerStart),
                   "merged header does not begin with " + Quote(headerStart));
    // By the header's file name alone, which resolves from the source's own folder.
    const std::string headerFile = headerName.substr(headerName.rfind('/') + 1);
    const std::string sourceStart = prepended + "#include \"" + headerFile + "\"\n";
    verdict.Expect(StartsWith(source, sourceStart),
                   "merged source does not begin with " + Quote(sourceStart));
    if (!verdict.Ok()) {
        return;
    }
    const bool includesMayStay = options.exactIncludes || !options.keepPatterns.empty();
    CheckNothingSlipsThrough(verdict, std::string_view(header).substr(headerStart.size()),
                             includesMayStay, "header");
    CheckNothingSlipsThrough(verdict, std::string_view(source).substr(sourceStart.size()),
                             includesMayStay, "source");
    CheckFilesRead(verdict, lines, header, source, options, workFolder);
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
                           StartsWith(line, "Fail! Reason: ") ||
                           StartsWith(line, "Fail! Included from: ") ||
                           line.find(": warning: ") != std::string_view::npos,
                       "status 0 after " + Quote(line));
        // A strict run ends on any file it could not read.
        verdict.Expect(
            !(scenario.options && scenario.options->strict && StartsWith(line, "Fail! ")),
            "a strict run goes on after " + Quote(line));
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
    // The graph (--graph) is written before the merge: the pair's lines come after the
    // merge's own.
    const auto compiled = std::find(lines.begin(), lines.end(), "Compiling source file...");
    const auto firstWriting = std::find_if(
        compiled == lines.end() ? lines.begin() : compiled, lines.end(),
        [](std::string_view line) { return StartsWith(line, "Writing file: "); });
    CheckMergedFiles(verdict, scenario, lines,
                     static_cast<std::size_t>(firstWriting - lines.begin()), workFolder);
}

bool IsUnknownOptionHint(std::string_view line) {
    return line == "Run twofold --help for the options." ||
           (StartsWith(line, "Did you mean -") && EndsWith(line, "?")) ||
           StartsWith(line, "Write -");
}

// After "...! Path: P", the "Fail! Cycle: A includes B" lines go from P, each from where the
// one before it led, and back to P. A header walk that stops without a circle names none.
void CheckCycleLines(Verdict& verdict, const std::vector<std::string_view>& errLines,
                     std::string_view opening, bool mayNameNone) {
    constexpr std::string_view kCycle = "Fail! Cycle: ";
    const auto opened =
        std::find_if(errLines.begin(), errLines.end(),
                     [opening](std::string_view line) { return StartsWith(line, opening); });
    if (opened == errLines.end()) {
        return;
    }
    const std::string start(opened->substr(opening.size()));
    std::string at = start;
    auto line = opened + 1;
    for (; line != errLines.end() && StartsWith(*line, kCycle); ++line) {
        const std::string from = std::string(kCycle) + at + " includes ";
        verdict.Expect(StartsWith(*line, from),
                       "the circle breaks at " + Quote(*line) + " after " + Quote(at));
        if (!verdict.Ok()) {
            return;
        }
        at = std::string(line->substr(from.size()));
    }
    verdict.Expect(line == errLines.end(), "a line after the circle: " + Quote(*(line - 1)));
    verdict.Expect((mayNameNone && line == opened + 1) || (line != opened + 1 && at == start),
                   "the circle of " + Quote(start) + " does not close");
}

// "Fail! Unknown option: ARG" and its hint are all that the run prints, where ARG is an
// argument as given or, for a joined "-D--x", what is left after splitting.
void CheckUnknownOption(Verdict& verdict, const ToolScenario& scenario,
                        const ToolOutcome& outcome) {
    constexpr std::string_view kUnknown = "Fail! Unknown option: ";
    std::string_view rest;
    const std::vector<std::string_view> errLines = CompleteLines(outcome.err, rest);
    verdict.Expect(rest.empty() && errLines.size() == 2 && IsUnknownOptionHint(errLines[1]),
                   "an unknown option without its hint: " + Quote(outcome.err));
    verdict.Expect(outcome.out.empty(), "an unknown option after output");
    if (!verdict.Ok()) {
        return;
    }
    const std::string_view unknown = errLines[0].substr(kUnknown.size());
    const std::vector<std::string>& args = RunArguments(scenario);
    verdict.Expect(
        std::any_of(args.begin(), args.end(),
                    [unknown](const std::string& arg) { return EndsWith(arg, unknown); }),
        "the unknown option " + Quote(unknown) + " is no argument");
}

void CheckFailure(Verdict& verdict, const ToolScenario& scenario, const ToolOutcome& outcome) {
    if (StartsWith(outcome.err, "Fail! Unknown option: ")) {
        CheckUnknownOption(verdict, scenario, outcome);
        return;
    }
    std::string_view rest;
    const std::vector<std::string_view> errLines = CompleteLines(outcome.err, rest);
    verdict.Expect(rest.empty(), "standard error ends without a line feed");
    verdict.Expect(!errLines.empty() && StartsWith(errLines.back(), "Fail! "),
                   "status 255 without a closing \"Fail! \" line");
    if (!verdict.Ok()) {
        return;
    }
    CheckCycleLines(verdict, errLines, "Fail! Inline files include each other! Path: ", false);
    CheckCycleLines(verdict, errLines, "Fail! Header include cycle! Path: ", true);
}

void CheckParserFailure(Verdict& verdict, const ToolScenario& scenario,
                        const ToolOutcome& outcome) {
    // The line quotes the values it refused, and a value from a response file may hold a line
    // feed; it ends with one, and no other line may follow.
    const std::vector<std::string>& args = RunArguments(scenario);
    const bool valuesHoldLineFeeds =
        std::any_of(args.begin(), args.end(),
                    [](const std::string& arg) { return arg.find('\n') != std::string::npos; });
    const char* line = outcome.status == 14
                           ? "Fatal error: Missing required command-line parameter "
                           : "Fatal error: Command-line parameter value-type "
                             "mismatch at ";
    verdict.Expect(outcome.out.empty(), "a parser failure after output");
    verdict.Expect(StartsWith(outcome.err, line) && EndsWith(outcome.err, "\"!\n") &&
                       (valuesHoldLineFeeds || outcome.err.find('\n') == outcome.err.size() - 1),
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

void PlantScenario(ToolScenario& scenario, const std::string& workFolder) {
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

    scenario.expandedArgs.reset();
    scenario.options.reset();
    scenario.prependText.reset();
    std::vector<std::string> expanded;
    if (!ExpandResponseFiles(scenario.args, 0, workFolder, expanded)) {
        return;
    }
    scenario.expandedArgs = expanded;
    ArgumentsOrFatal checked = CommandLineCheck::Check(expanded);
    Options options;
    if (std::holds_alternative<Fatal>(checked) ||
        Cmdline::ReadOptions(std::get<std::vector<std::string>>(checked), options)) {
        return;
    }
    if (options.prependFile) {
        std::string text;
        if (ReadRegularFile(InWorkFolder(*options.prependFile, workFolder), text)) {
            scenario.prependText = std::move(text);
        }
    }
    scenario.options = std::move(options);
}

std::string CheckToolOutcome(const ToolScenario& scenario, const ToolOutcome& colored,
                             const std::string& workFolder) {
    Verdict verdict;
    // Colour only when asked for: standard error is no terminal here.
    const std::vector<std::string>& args = RunArguments(scenario);
    const auto color = std::find(args.begin(), args.end(), "--color");
    const bool colorAsked = color != args.end() && color + 1 != args.end() && color[1] == "always";
    ToolOutcome outcome = colored;
    for (const std::string_view sequence : {"\x1b[1;31m", "\x1b[1;35m", "\x1b[0m"}) {
        for (std::size_t at = outcome.err.find(sequence); at != std::string::npos;
             at = outcome.err.find(sequence, at)) {
            outcome.err.erase(at, sequence.size());
        }
    }
    verdict.Expect(colorAsked || outcome.err == colored.err, "colour that was not asked for");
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
            CheckFailure(verdict, scenario, outcome);
            break;
        case 14:
        case 15:
            CheckParserFailure(verdict, scenario, outcome);
            break;
        default:
            verdict.Expect(false, "undocumented exit status " + std::to_string(outcome.status));
    }
    return verdict.Message();
}

}  // namespace fuzzprops
