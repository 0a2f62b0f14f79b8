/*
 * Checks LineScanner against the old line passes and against its own other modes.
 * CheckScannerMatchesOldPasses scans in the default mode via ScanAndSettle and compares the kept
 * text, include names, conditional lines and line-directive annotation with the oldpasses results.
 * It then rescans with less lexing and compares every placement through Places, and checks up to
 * eight include offsets by reducing the text before each. CheckExactIncludes scans in the exact
 * mode, then wraps the input in four lexical contexts and uses ExactScanFailure to demand that no
 * include is recorded inside the wrapping. Each check returns an empty string when everything
 * holds.
 */
#include "ScannerProperties.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "LineScanner.h"
#include "Verdict.h"
#include "support/OldLinePasses.h"
#include "support/ScanSupport.h"

namespace fuzzprops {
namespace {

// Escaping in directives is the path's only effect; this path needs both escapes.
constexpr std::string_view kPath = "dir\\we\"ird.h";

std::size_t LineStartOffset(std::string_view text, std::size_t rawLine) {
    std::size_t offset = 0;
    for (std::size_t line = 1; line < rawLine; ++line) {
        offset = text.find('\n', offset) + 1;
    }
    return offset;
}

void CheckAnnotation(Verdict& verdict, std::string_view raw, const std::string& kept,
                     const ScanResult& result) {
    const std::optional<std::string> expected = oldpasses::Annotate(raw, kept, kPath);
    verdict.Expect(expected.has_value(),
                   "kept text is not made of raw lines in order: " + Quote(kept));
    // Verdict.Ok() is false whenever expected has no value, so *expected is read only when it
    // holds one.
    if (verdict.Ok()) {
        const std::string annotated =
            scansupport::WithLineDirectives(kept, result.linePoints, kPath);
        verdict.Expect(annotated == *expected,
                       "annotated " + Quote(annotated) + ", expected " + Quote(*expected));
    }
}

std::string ExactScanFailure(std::string_view input, const std::string& wrapped,
                             std::size_t sentinelLine, bool sentinelMustBeFound) {
    const ScanResult result = LineScanner::Scan(wrapped, {IncludeMode::EXACT, false, true});
    Verdict verdict;
    for (const IncludeRecord& record : result.includes) {
        verdict.Expect(record.rawLine >= sentinelLine, "recorded " + Quote(record.name) +
                                                           " on wrapped line " +
                                                           std::to_string(record.rawLine));
    }
    if (sentinelMustBeFound) {
        verdict.Expect(result.includes.size() == 1 && result.includes[0].name == "sentinel.h" &&
                           result.includes[0].rawLine == sentinelLine,
                       "the include after the wrapped text was not found alone");
    }
    return verdict.Ok()
               ? std::string()
               : "text " + Quote(wrapped) + " from " + Quote(input) + ": " + verdict.Message();
}

std::string WithoutAll(std::string text, std::string_view needle) {
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle)) {
        text.erase(at, needle.size());
    }
    return text;
}

std::size_t LineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Where two scans put the kept lines, the line points and the include lines.
std::string Places(const ScanResult& result) {
    // Flattens runs, the final line-feed flag, line points and include places into one string. Two
    // scans compare by equality, and the message shows both.
    std::string text;
    for (const KeptRun& run : result.keptRuns) {
        text += "run " + std::to_string(run.rawOffset) + "+" + std::to_string(run.length) + " ";
    }
    text += result.addsFinalLineFeed ? "adds a line feed; " : "; ";
    for (const LinePoint& point : result.linePoints) {
        text +=
            "point " + std::to_string(point.keptOffset) + ":" + std::to_string(point.rawLine) + " ";
    }
    for (const IncludeRecord& record : result.includes) {
        text += "include " + Quote(record.name) + " line " + std::to_string(record.rawLine) +
                " raw " + std::to_string(record.rawOffset) + "-" + std::to_string(record.rawEnd) +
                " kept " + std::to_string(record.keptOffset) +
                (record.pragmaOnce ? " with #pragma once " : " ");
    }
    return text;
}

}  // namespace

std::string CheckScannerMatchesOldPasses(std::string_view input) {
    const oldpasses::Reduced old = oldpasses::Reduce(input);
    const ScanResult result = scansupport::ScanAndSettle(input);
    const std::string kept = LineScanner::KeptText(input, result);

    Verdict verdict;
    verdict.Expect(kept == old.kept, "kept " + Quote(kept) + ", expected " + Quote(old.kept));
    std::vector<std::string> names;
    for (const IncludeRecord& record : result.includes) {
        names.emplace_back(record.name);
        verdict.Expect(record.Dropped() && !record.angle,
                       "include kept or angled: " + Quote(record.name));
    }
    verdict.Expect(names == old.includeNames, "include names differ");
    // Conditional lines are compared only when the input cannot hide directives from the old
    // passes.
    verdict.Expect(scansupport::MayHideDirectives(input) ||
                       scansupport::ConditionalLines(result) == oldpasses::ConditionalLines(input),
                   "conditional-include lines differ");
    // The annotation is compared only when the kept text and includes already match.
    if (verdict.Ok()) {
        CheckAnnotation(verdict, input, kept, result);
    }
    // The default run lexes little or nothing (leading contexts or none): the lines it keeps
    // and the include lines it records are those of the whole lexing.
    for (const bool leading : {false, true}) {
        // The last field picks leading contexts or none. The settings are otherwise the default
        // mode's.
        const ScanResult less =
            scansupport::ScanAndSettle(input, {IncludeMode::DEFAULT, false, false, leading});
        verdict.Expect(Places(less) == Places(result), std::string(leading ? "leading" : "no") +
                                                           " lexing placed " + Places(less) +
                                                           ", the whole lexing " + Places(result));
    }
    // An include's offset is the size of what the old passes keep of the lines before it.
    for (std::size_t i = 0; verdict.Ok() && i < std::min<std::size_t>(result.includes.size(), 8);
         ++i) {
        const IncludeRecord& record = result.includes[i];
        const std::size_t before =
            oldpasses::Reduce(input.substr(0, LineStartOffset(input, record.rawLine))).kept.size();
        verdict.Expect(record.keptOffset == before, "include " + Quote(record.name) +
                                                        " at offset " +
                                                        std::to_string(record.keptOffset) +
                                                        ", expected " + std::to_string(before));
    }
    return verdict.Ok() ? std::string() : "text " + Quote(input) + ": " + verdict.Message();
}

std::string CheckExactIncludes(std::string_view input) {
    {
        const ScanResult result =
            scansupport::ScanAndSettle(input, {IncludeMode::EXACT, false, true});
        const std::string kept = LineScanner::KeptText(input, result);
        Verdict verdict;
        CheckAnnotation(verdict, input, kept, result);
        for (const IncludeRecord& record : result.includes) {
            const std::size_t start = LineStartOffset(input, record.rawLine);
            // The recorded line must start with "#" after any blanks and tabs.
            const std::size_t hash = input.find_first_not_of(" \t", start);
            verdict.Expect(hash != std::string_view::npos && input[hash] == '#',
                           "recorded " + Quote(record.name) + " on a line not starting with #");
        }
        if (!verdict.Ok()) {
            return "text " + Quote(input) + ": " + verdict.Message();
        }
    }

    const std::string after = "\nint after;\n#include \"sentinel.h\"\n";
    // Every line gets "// ", including the piece after the last line feed, so the trailing "\n" of
    // after still closes a comment line.
    std::string lineComments = "// ";
    for (const char ch : input) {
        lineComments.push_back(ch);
        if (ch == '\n') {
            lineComments += "// ";
        }
    }
    const std::string blockComment = "/*" + WithoutAll(std::string(input), "*/") + "*/";
    const std::string rawString =
        "const char* s = R\"zz(" + WithoutAll(std::string(input), ")zz\"") + ")zz\";";
    // Each line feed becomes a backslash and a line feed so the string goes on. The input's own
    // quotes and backslashes can leave the lexer outside code, so for this wrapping only the "no
    // include before the sentinel" rule is checked.
    std::string continuedString = "const char* s = \"";
    for (const char ch : input) {
        continuedString += ch == '\n' ? std::string("\\\n") : std::string(1, ch);
    }
    continuedString += "\";";

    // For these three wrappings, the sentinel must also be found alone on its line.
    for (const std::string& wrapped : {lineComments, blockComment, rawString}) {
        const std::string text = wrapped + after;
        const std::string failure = ExactScanFailure(input, text, LineCount(text), true);
        if (!failure.empty()) {
            return failure;
        }
    }
    const std::string text = continuedString + after;
    return ExactScanFailure(input, text, LineCount(text), false);
}

}  // namespace fuzzprops
