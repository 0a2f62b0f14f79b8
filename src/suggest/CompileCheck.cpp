/*
 * Checks whether a set of options gives a merged pair that compiles and links. Try runs the tool
 * quietly into a scratch folder and keeps the first line of any merge failure. It then writes a
 * one-line source that includes the merged header, and has the chosen compiler build it with the
 * merged source into a shared library. The compiler's output is split into lines, and each line is
 * parsed as an error, a fatal error or a linker's multiple definition; the first one found and the
 * count are kept. The scratch folder and its files are removed when Try returns.
 */
#include "suggest/CompileCheck.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "Tool.h"
#include "suggest/CompilerCommand.h"
#include "suggest/QuietErrors.h"

namespace {

// A folder made for one check and removed with what it holds.
class ScratchFolder {
public:
    // mkdtemp fills in the XXXXXX in place; if it fails, path_ stays empty, and Try reports that.
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/twofold-suggest-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (path_.empty()) {
            return;
        }
        // Only the entries directly in the folder are unlinked; rmdir then fails if anything else
        // is left.
        if (DIR* folder = ::opendir(path_.c_str())) {
            while (const dirent* entry = ::readdir(folder)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    ::unlink((path_ + "/" + name).c_str());
                }
            }
            ::closedir(folder);
        }
        ::rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// True only for a non-empty text of digits, so a trailing colon with nothing after it ends the
// number search.
bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
        return std::isdigit(static_cast<unsigned char>(ch)) != 0;
    });
}

// "FILE:LINE:COL: error: TEXT", "FILE:LINE: error: TEXT" or "FILE: fatal error: TEXT".
std::optional<CompileError> CompilerLine(std::string_view line) {
    // The driver's summary of a failed link; the linker's own line says what failed.
    if (line.rfind("collect2:", 0) == 0) {
        return std::nullopt;
    }
    for (const std::string_view marker : {": error: ", ": fatal error: "}) {
        const std::size_t at = line.find(marker);
        if (at == std::string_view::npos) {
            continue;
        }
        CompileError error;
        error.text = std::string(line.substr(at + marker.size()));
        error.fatal = marker == ": fatal error: ";
        std::string_view where = line.substr(0, at);
        // Up to two numbers at the end: the column and the line.
        std::vector<std::string_view> numbers;
        // Trace: "a.c:12:5" pushes 5, then 12, and leaves "a.c", and the last pushed number, 12,
        // is the line. "a.c:12" gives only 12. "a.c" gives no number, so the line stays 0.
        while (numbers.size() < 2) {
            const std::size_t colon = where.rfind(':');
            if (colon == std::string_view::npos || !Digits(where.substr(colon + 1))) {
                break;
            }
            numbers.push_back(where.substr(colon + 1));
            where = where.substr(0, colon);
        }
        error.file = std::string(where);
        if (!numbers.empty()) {
            error.line = std::stoul(std::string(numbers.back()));
        }
        return error;
    }
    const std::size_t definition = line.find("multiple definition of ");
    if (definition != std::string_view::npos) {
        CompileError error;
        std::string_view text = line.substr(definition);
        // The text runs up to the first ';', or to the end of the line when there is none.
        text = text.substr(0, text.find(';'));
        error.text = std::string(text);
        return error;
    }
    return std::nullopt;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Success means the stream is still good after the flush; a path that cannot be opened fails
    // here.
    return static_cast<bool>(out.flush());
}

}  // namespace

std::string CompileError::Place() const {
    if (file.empty()) {
        return "twofold";
    }
    return line == 0 ? file : file + ":" + std::to_string(line);
}

std::string CompileError::DefinedTwice() const {
    const std::string lead = "multiple definition of ";
    if (text.rfind(lead, 0) != 0) {
        return {};
    }
    const auto identifier = [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_' || ch == ':';
    };
    std::string name = text.substr(lead.size());
    // Trace: "multiple definition of `ns::f(int)'" is cut at '(' to "`ns::f". Skipping the opening
    // quote gives "ns::f", and the text after the last "::" gives "f".
    name = name.substr(0, name.find('('));
    const auto first = std::find_if(name.begin(), name.end(), identifier);
    const auto last = std::find_if_not(first, name.end(), identifier);
    name = std::string(first, last);
    const std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::optional<CompileError> CompileCheck::FirstError(std::string_view output, std::size_t& count) {
    std::optional<CompileError> first;
    // count is reset here, so the caller's earlier value never carries over.
    count = 0;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) {
            end = output.size();
        }
        if (std::optional<CompileError> error = CompilerLine(output.substr(start, end - start))) {
            ++count;
            if (!first) {
                first = std::move(error);
            }
        }
        // A last line without '\n' is still parsed; end + 1 then passes the size and ends the
        // loop.
        start = end + 1;
    }
    return first;
}

CompileOutcome CompileCheck::Try(const Options& options) const {
    CompileOutcome outcome;
    const ScratchFolder folder;
    if (folder.Path().empty()) {
        outcome.mergeFailure = "no temporary folder could be made";
        return outcome;
    }
    Options merge = options;
    // The inner run must not suggest again, print, only list, skip unchanged writes, warn, or
    // write dependency or graph files. #line directives are forced so that errors name the
    // original files.
    merge.suggest = false;
    merge.quiet = true;
    merge.lineDirectives = true;
    merge.listOnly = false;
    merge.writeIfChanged = false;
    merge.warnMoved = false;
    merge.warnConditional = false;
    merge.depFile.reset();
    merge.graphFile.reset();
    // Outputs land in the scratch folder under the base name merged, so the destructor removes
    // them.
    merge.outBase = folder.Path() + "/merged";
    {
        // The captured standard error is read while quiet is still alive, inside this block.
        const QuietErrors quiet;
        Tool tool;
        const std::optional<Fatal> fatal = tool.Run(merge);
        outcome.merged = !fatal.has_value();
        // A silent failure's lines went to standard error, set aside here.
        const std::string text = fatal ? fatal->text : std::string();
        outcome.mergeFailure = text.empty() ? quiet.Text() : text;
        // Only the first line of the failure is kept.
        outcome.mergeFailure = outcome.mergeFailure.substr(0, outcome.mergeFailure.find('\n'));
    }
    if (!outcome.merged) {
        return outcome;
    }
    const OutputNames outputs = merge.Outputs();
    const std::string user = folder.Path() + "/use." + merge.outSourceExtension;
    // A second source that includes only the header catches a header that fails alone, or that
    // defines something the merged source also defines.
    if (!WriteText(user, "#include \"merged." + merge.outHeaderExtension + "\"\n")) {
        outcome.first = CompileError{"", 0, "cannot write " + user};
        return outcome;
    }
    std::vector<std::string> arguments = compiler_;
    // C calls a function it has not seen declared, and a shared library may leave the name
    // undefined: a macro the merge lost would compile and link here and fail only in a
    // program. The check makes that call an error.
    if (merge.outSourceExtension == "c") {
        arguments.push_back("-Werror=implicit-function-declaration");
    }
    arguments.insert(arguments.end(), {"-shared", "-fPIC", "-o", folder.Path() + "/merged.so",
                                       outputs.source, user});
    const CompilerCommand::Outcome run = CompilerCommand::Run(arguments);
    outcome.compiled = run.succeeded;
    if (!run.succeeded) {
        outcome.first = FirstError(run.output, outcome.errors);
        // When no line is recognized, the first output line, or a fixed text when there is none,
        // stands as the error, and errors stays 0.
        if (!outcome.first) {
            const std::string text = run.output.substr(0, run.output.find('\n'));
            outcome.first =
                CompileError{"", 0, text.empty() ? "the compiler failed and said nothing" : text};
        }
    }
    return outcome;
}
