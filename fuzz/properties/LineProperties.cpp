#include "LineProperties.h"

#include <vector>

#include "Verdict.h"
#include "support/OldLinePasses.h"

namespace fuzzprops {
namespace {

// The lines of a text split at line feeds; a last piece without one is a line too.
std::vector<std::string_view> LinesOf(std::string_view text) {
    // E.g. "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a", so a trailing line feed
    // leaves no empty last line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool IsBlank(std::string_view line) {
    for (const char c : line) {
        // Only spaces and tabs count as blank, so a line holding just a carriage return is kept as
        // text.
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

bool EndsWithBackslash(std::string_view line) {
    // One carriage return is dropped so that a backslash before a CRLF ending still counts as a
    // continuation.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

bool HoldsPragmaOnce(std::string_view line) {
    // Found anywhere in the line, also inside a comment or string, so every such line is expected
    // to be removed.
    return line.find("#pragma once") != std::string_view::npos;
}

// After a pass, the text is empty or every line ends with a line feed.
void CheckShape(Verdict& verdict, const std::string& text, const char* pass) {
    // LinesOf ignores whether the last line has its line feed, so this is the only check on it.
    verdict.Expect(text.empty() || text.back() == '\n',
                   std::string(pass) + ": text does not end with a line feed");
}

// The blank-line pass keeps every non-blank line and, of each run of blank lines, only the
// first, and that only when the line before the run is continued by a backslash.
void CheckBlankPass(Verdict& verdict, const std::vector<std::string_view>& input,
                    const std::vector<std::string_view>& output) {
    std::size_t out = 0;
    // out follows the output in step with the kept input lines, and the loop stops at the first
    // mismatch.
    for (std::size_t in = 0; verdict.Ok() && in < input.size(); ++in) {
        // The test looks at the previous input line, and a blank line never ends with a backslash,
        // so for "a \", "", "", "b" only the first blank line is expected to stay.
        const bool keepBlank = in > 0 && EndsWithBackslash(input[in - 1]);
        if (IsBlank(input[in]) && !keepBlank) {
            continue;
        }
        verdict.Expect(out < output.size(), "blank pass lost input line " + std::to_string(in + 1) +
                                                " " + Quote(input[in]));
        if (verdict.Ok()) {
            verdict.Expect(output[out] == input[in],
                           "blank pass: output line " + std::to_string(out + 1) + " is " +
                               Quote(output[out]) + ", expected input line " +
                               std::to_string(in + 1) + " " + Quote(input[in]));
        }
        ++out;
    }
    // Any output left over after all kept input lines is extra.
    verdict.Expect(out >= output.size(), "blank pass produced lines the input does not have");
}

void CheckPragmaPass(Verdict& verdict, const std::vector<std::string_view>& input,
                     const std::vector<std::string_view>& output) {
    std::size_t out = 0;
    for (std::size_t in = 0; verdict.Ok() && in < input.size(); ++in) {
        if (HoldsPragmaOnce(input[in])) {
            continue;
        }
        verdict.Expect(out < output.size() && output[out] == input[in],
                       "pragma pass lost or changed line " + Quote(input[in]));
        ++out;
    }
    verdict.Expect(out >= output.size(), "pragma pass produced lines its input does not have");
    // The count check above does not look at extra lines' text; this also rejects any output line
    // that still holds the directive.
    for (const std::string_view line : output) {
        verdict.Expect(!HoldsPragmaOnce(line), "pragma pass kept " + Quote(line));
    }
}

// A found include text lies between the first quote after the first "#include" and the next
// quote, or the end of the line.
void CheckIncludeSearch(Verdict& verdict, std::string_view line) {
    std::string_view found;
    const bool isInclude = oldpasses::FindQuotedInclude(line, found);
    const std::size_t directive = line.find("#include");
    // 8 is the length of "#include", so the quote must follow the directive; e.g. in "#include
    // "a.h" x" the quote opens at 9.
    const std::size_t open =
        directive == std::string_view::npos ? directive : line.find('"', directive + 8);
    verdict.Expect(isInclude == (open != std::string_view::npos),
                   "include search on " + Quote(line) + " gave " + (isInclude ? "true" : "false"));
    if (!isInclude || !verdict.Ok()) {
        return;
    }
    const std::size_t close = line.find('"', open + 1);
    const std::string_view expected =
        line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    // Comparing data pointers requires the found text to be a view into the line itself, not a
    // copy with equal characters.
    verdict.Expect(found.data() == expected.data() && found.size() == expected.size(),
                   "include search on " + Quote(line) + " found " + Quote(found));
}

}  // namespace

std::string CheckLineProperties(std::string_view input) {
    std::string content(input);
    oldpasses::StripBlanks(content);
    const std::string afterBlanks = content;
    oldpasses::StripPragmaOnce(content);

    Verdict verdict;
    CheckShape(verdict, afterBlanks, "blank pass");
    CheckShape(verdict, content, "pragma pass");
    const std::vector<std::string_view> inputLines = LinesOf(input);
    const std::vector<std::string_view> blankLines = LinesOf(afterBlanks);
    CheckBlankPass(verdict, inputLines, blankLines);
    CheckPragmaPass(verdict, blankLines, LinesOf(content));
    // The include search runs on the original input lines, not on the passes' output.
    for (const std::string_view line : inputLines) {
        CheckIncludeSearch(verdict, line);
    }
    return verdict.Ok() ? std::string() : "text " + Quote(input) + ": " + verdict.Message();
}

}  // namespace fuzzprops
