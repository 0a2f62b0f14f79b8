#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How include lines are recognised.
enum class IncludeMode {
    // Any line holding "#include" and then a double quote, wherever it stands (in a comment,
    // after code, in #if 0); the quoted name runs to the next quote or the end of the line.
    DEFAULT,
    // Only where the preprocessor sees one: a line that starts outside comments, strings and
    // #if 0 groups with blanks, '#', blanks, "include", blanks and then "name" or <name>.
    EXACT,
};

struct ScanOptions {
    IncludeMode mode = IncludeMode::DEFAULT;
    // DEFAULT only: also record a line holding "#include", blanks and then <name> (and no
    // double quote after the "#include") as an angle include. EXACT always records them.
    bool laxAngleIncludes = false;
    // DEFAULT only: false leaves out the contexts that need comments, strings and braces
    // followed (include guard, after code, after a define, brace depth), which saves most of
    // the scan's time; the conditional depth is still counted.
    bool contexts = true;
    // DEFAULT only, without contexts: each include line still gets its braceDepth, and its
    // afterCode as far as code that declares something goes (a declaration ends with a
    // semicolon or a brace), and nothing else of its context. Only a file with a brace or a
    // semicolon before its last line holding "#include", on a line that is not plainly a
    // comment (one starting with "//", or with '*' and without "*/"), is lexed, and only up
    // to that line: most files are not lexed at all, since their include lines stand at the
    // top.
    bool leadingContexts = false;
};

// Where an include line stands in its file. Directives and braces inside comments, strings
// and #if 0 groups do not count.
struct IncludeContext {
    // How many conditional blocks (#if/#ifdef/#ifndef ... #endif) the line stands in; the
    // include guard is one of them. Only directives that the preprocessor sees count (not one
    // in a comment or a continued line), in either mode; counted only with contexts.
    std::size_t conditionalDepth = 0;
    // Open braces minus closing braces in code before the line, never below 0.
    std::size_t braceDepth = 0;
    // Inside at least one conditional block.
    bool inConditional = false;
    // Between the file's include guard (#ifndef X and #define X as its first two directives)
    // and the guard's closing #endif, with only blank and comment lines after that #endif.
    bool inIncludeGuard = false;
    // A line of code (not blank, not only comment, not a preprocessor line) came before.
    bool afterCode = false;
    // A #define or #undef came before, the guard's own #define not counted.
    bool afterDefine = false;
};

class File;

// What the loader made of an include line; only FOLLOWED and INLINED drop the line.
enum class IncludeAction : std::uint8_t {
    FOLLOWED,      // the file it names is merged as a block of its own
    INLINED,       // the file's text stands in for the line
    KEPT,          // a --keep pattern matched: the line stays as written
    NOT_FOLLOWED,  // an angle include that names no file under the search folders
};

struct IncludeRecord {
    // The text between the quotes or brackets, a view of the scanned text: records are only
    // good while that text lives.
    std::string_view name;
    // From 1, in the raw text.
    std::size_t rawLine = 0;
    // Where the line stands in the kept text: for a dropped line, where it would have stood,
    // which is where the included text belongs; for a kept angle include, its first byte.
    std::size_t keptOffset = 0;
    // The line in the raw text, from its first byte to its line feed included (or the end).
    std::size_t rawOffset = 0;
    std::size_t rawEnd = 0;
    bool angle = false;
    // The line holds "#pragma once" too, which drops it whatever the loader decides.
    bool pragmaOnce = false;
    // The scan assumes a quoted include is followed and an angle one is not.
    IncludeAction action = IncludeAction::FOLLOWED;
    IncludeContext context;
    // The record of the file the line leads to, when the loader followed, inlined or kept it
    // (also when that file could not be read); null otherwise.
    const File* file = nullptr;

    bool Dropped() const {
        return pragmaOnce || action == IncludeAction::FOLLOWED || action == IncludeAction::INLINED;
    }
};

// A run of kept lines that starts at keptOffset gets "#line rawLine".
struct LinePoint {
    std::size_t keptOffset = 0;
    std::size_t rawLine = 0;
};

// Lines of the raw text that stood together and are all kept.
struct KeptRun {
    std::size_t rawOffset = 0;
    std::size_t length = 0;
};

struct ScanResult {
    // In file order.
    std::vector<IncludeRecord> includes;
    // The kept text as runs of the raw text, in order, and whether it ends with a line feed
    // that the raw text lacks (its last line was kept and has none).
    std::vector<KeptRun> keptRuns;
    bool addsFinalLineFeed = false;
    // In kept-text order; the first one stands at offset 0 unless nothing is kept. Only made
    // for #line directives (KeptLayout::Settle).
    std::vector<LinePoint> linePoints;
};

// Reduces a file's text in one pass over its lines: drops blank lines (except the one after a
// backslash-continued line) and "#pragma once" lines, and records every include line with
// its span and context. The include lines are left out of the kept runs: the loader decides
// which of them stay (KeptLayout::Settle puts those back). The scan touches nothing but the
// text, so the same bytes and options always give the same result.
class LineScanner {
public:
    // The text is left as it is: the kept text comes as runs of it, and offsets are those of
    // the kept text (every kept line ending with a line feed).
    static ScanResult Scan(std::string_view text, const ScanOptions& options = {});
    // The kept text that a scan describes, as one string.
    static std::string KeptText(std::string_view text, const ScanResult& result);
};
