#include "LineScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "LineDirectives.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsIdentifierChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A line whose last character (before an optional carriage return) is a backslash continues
// on the next line.
bool ContinuesOnNextLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    return at;
}

std::size_t SkipIdentifier(std::string_view line, std::size_t at) {
    while (at < line.size() && IsIdentifierChar(line[at])) {
        ++at;
    }
    return at;
}

// The name of a line's directive: the identifier after the hash mark that starts the line,
// blanks allowed around the hash mark. `hash` is where the hash mark stands.
struct DirectiveName {
    std::string_view name;
    std::size_t end = 0;
};

DirectiveName NameAfterHash(std::string_view line, std::size_t hash) {
    const std::size_t start = SkipBlanks(line, hash + 1);
    const std::size_t end = SkipIdentifier(line, start);
    return {line.substr(start, end - start), end};
}

bool OpensConditional(std::string_view name) {
    return name == "if" || name == "ifdef" || name == "ifndef";
}

// "0", then nothing but blanks or a comment.
bool IsZeroCondition(std::string_view line, std::size_t at) {
    at = SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '0') {
        return false;
    }
    at = SkipBlanks(line, at + 1);
    const std::string_view rest = line.substr(at);
    return rest.empty() || rest == "\r" || rest.substr(0, 2) == "//" || rest.substr(0, 2) == "/*";
}

// The default rule: "#include", then the text between the next double quote and the one after
// it (or the end of the line).
bool FindQuotedInclude(std::string_view line, std::string_view& name) {
    constexpr std::string_view kDirective = "#include";
    const std::size_t directive = line.find(kDirective);
    if (directive == kNone) {
        return false;
    }
    const std::size_t open = line.find('"', directive + kDirective.size());
    if (open == kNone) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    name = line.substr(open + 1, close == kNone ? close : close - open - 1);
    return true;
}

// The lax angle rule: "#include", blanks, then the text between '<' and the next '>' (or the
// end of the line).
bool FindAngleInclude(std::string_view line, std::string_view& name) {
    constexpr std::string_view kDirective = "#include";
    const std::size_t directive = line.find(kDirective);
    if (directive == kNone) {
        return false;
    }
    const std::size_t open = SkipBlanks(line, directive + kDirective.size());
    if (open >= line.size() || line[open] != '<') {
        return false;
    }
    const std::size_t close = line.find('>', open + 1);
    name = line.substr(open + 1, close == kNone ? close : close - open - 1);
    return true;
}

enum class CharClass : unsigned char { PLAIN, BLANK, SPECIAL };

// What a byte means to code: nothing, a blank, or the start of a brace, comment or literal.
constexpr std::array<CharClass, 256> MakeCharClasses() {
    std::array<CharClass, 256> classes{};
    for (CharClass& c : classes) {
        c = CharClass::PLAIN;
    }
    for (const unsigned char blank : {' ', '\t', '\r', '\f', '\v'}) {
        classes[blank] = CharClass::BLANK;
    }
    for (const unsigned char special : {'{', '}', '/', '"', '\''}) {
        classes[special] = CharClass::SPECIAL;
    }
    return classes;
}
constexpr std::array<CharClass, 256> kCharClasses = MakeCharClasses();

// Whether one of eight bytes is a special one: SWAR zero-byte tests, one per special byte.
bool HasSpecialByte(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t found = 0;
    for (const unsigned char special : {'{', '}', '/', '"', '\''}) {
        const std::uint64_t differences = bytes ^ (kOnes * special);
        found |= (differences - kOnes) & ~differences & kHighs;
    }
    return found != 0;
}

// The first special byte at or after `at`, or the end. Most of a line of code is skipped
// here eight bytes at a time.
std::size_t SkipOrdinaryBytes(std::string_view line, std::size_t at) {
    std::uint64_t bytes = 0;
    while (at + sizeof bytes <= line.size()) {
        std::memcpy(&bytes, line.data() + at, sizeof bytes);
        if (HasSpecialByte(bytes)) {
            break;
        }
        at += sizeof bytes;
    }
    while (at < line.size() &&
           kCharClasses[static_cast<unsigned char>(line[at])] != CharClass::SPECIAL) {
        ++at;
    }
    return at;
}

// Follows comments, string and character literals and raw strings from line to line, and
// counts braces in code. It knows no more C++ than that.
class CodeLexer {
public:
    CodeLexer() { rawClose_.reserve(24); }

    bool InCode() const { return state_ == State::CODE; }

    // Lexes one line (or its tail). With `watchCode`, `sawCode` is set when a character of
    // code that is not a blank appears; without, lexing is faster and `sawCode` stays false.
    void Lex(std::string_view line, bool countBraces, bool watchCode, std::size_t& braceDepth,
             bool& sawCode) {
        // Locals, so that the byte loop keeps them in registers.
        std::size_t depth = braceDepth;
        bool code = false;
        std::size_t at = 0;
        while (at < line.size()) {
            switch (state_) {
                case State::CODE:
                    at = watchCode ? LexCode(line, at, countBraces, depth, code)
                                   : LexCode(line, at, countBraces, depth);
                    break;
                case State::BLOCK_COMMENT: {
                    const std::size_t end = line.find("*/", at);
                    at = end == kNone ? line.size() : end + 2;
                    if (end != kNone) {
                        state_ = State::CODE;
                    }
                    break;
                }
                case State::LINE_COMMENT:
                    at = line.size();
                    break;
                case State::STRING:
                    at = LexQuoted(line, at, '"');
                    break;
                case State::CHARACTER:
                    at = LexQuoted(line, at, '\'');
                    break;
                case State::RAW_STRING: {
                    const std::size_t end = line.find(rawClose_, at);
                    at = end == kNone ? line.size() : end + rawClose_.size();
                    if (end != kNone) {
                        state_ = State::CODE;
                    }
                    break;
                }
            }
        }
        // A line comment and an ordinary literal end with their line unless a backslash
        // splices the next line on; block comments and raw strings go on regardless.
        const bool endsWithLine =
            state_ == State::LINE_COMMENT || state_ == State::STRING || state_ == State::CHARACTER;
        if (endsWithLine && !ContinuesOnNextLine(line)) {
            state_ = State::CODE;
        }
        braceDepth = depth;
        sawCode = code;
    }

private:
    enum class State { CODE, BLOCK_COMMENT, LINE_COMMENT, STRING, CHARACTER, RAW_STRING };

    // Code whose characters need no watching: only the special bytes are looked at.
    std::size_t LexCode(std::string_view line, std::size_t at, bool countBraces,
                        std::size_t& braceDepth) {
        bool ignored = false;
        for (at = SkipOrdinaryBytes(line, at); at < line.size();
             at = SkipOrdinaryBytes(line, at + 1)) {
            const std::size_t end = LexSpecial(line, at, countBraces, braceDepth, ignored);
            if (end != kNone) {
                return end;
            }
        }
        return at;
    }

    std::size_t LexCode(std::string_view line, std::size_t at, bool countBraces,
                        std::size_t& braceDepth, bool& sawCode) {
        for (; at < line.size(); ++at) {
            const char ch = line[at];
            const CharClass kind = kCharClasses[static_cast<unsigned char>(ch)];
            if (kind == CharClass::BLANK) {
                continue;
            }
            if (kind == CharClass::PLAIN) {
                sawCode = true;
                continue;
            }
            const std::size_t end = LexSpecial(line, at, countBraces, braceDepth, sawCode);
            if (end != kNone) {
                return end;
            }
        }
        return at;
    }

    // The special byte at `at`: where lexing goes on when it leaves code, else kNone.
    std::size_t LexSpecial(std::string_view line, std::size_t at, bool countBraces,
                           std::size_t& braceDepth, bool& sawCode) {
        const char ch = line[at];
        if (ch == '/') {
            const char next = at + 1 < line.size() ? line[at + 1] : '\0';
            if (next == '/') {
                state_ = State::LINE_COMMENT;
                return line.size();
            }
            if (next == '*') {
                state_ = State::BLOCK_COMMENT;
                return at + 2;
            }
            sawCode = true;
            return kNone;
        }
        sawCode = true;
        if (ch == '{') {
            braceDepth += countBraces ? 1 : 0;
        } else if (ch == '}') {
            braceDepth -= countBraces && braceDepth > 0 ? 1 : 0;
        } else if (ch == '"') {
            return OpenString(line, at);
        } else if (!IsDigitSeparator(line, at)) {
            state_ = State::CHARACTER;
            return at + 1;
        }
        return kNone;
    }

    // The quote at `at` opens an ordinary or a raw string; returns where lexing goes on.
    std::size_t OpenString(std::string_view line, std::size_t at) {
        if (IsRawPrefix(line, at)) {
            const std::size_t open = line.find('(', at + 1);
            constexpr std::size_t kMaxDelimiter = 16;
            if (open != kNone && open - at - 1 <= kMaxDelimiter) {
                const std::string_view delimiter = line.substr(at + 1, open - at - 1);
                if (delimiter.find_first_of(" \t\\)\"") == kNone) {
                    rawClose_.assign(1, ')');
                    rawClose_.append(delimiter);
                    rawClose_.push_back('"');
                    state_ = State::RAW_STRING;
                    return open + 1;
                }
            }
        }
        state_ = State::STRING;
        return at + 1;
    }

    // R, LR, uR, UR or u8R right before the quote, not glued to an identifier.
    static bool IsRawPrefix(std::string_view line, std::size_t quote) {
        if (quote == 0 || line[quote - 1] != 'R') {
            return false;
        }
        std::size_t start = quote - 1;
        if (start >= 2 && line.substr(start - 2, 2) == "u8") {
            start -= 2;
        } else if (start >= 1 &&
                   (line[start - 1] == 'u' || line[start - 1] == 'U' || line[start - 1] == 'L')) {
            start -= 1;
        }
        return start == 0 || !IsIdentifierChar(line[start - 1]);
    }

    // A quote inside a number (1'000, 0xFF'FF) separates digits.
    static bool IsDigitSeparator(std::string_view line, std::size_t quote) {
        std::size_t start = quote;
        while (start > 0 && (IsIdentifierChar(line[start - 1]) || line[start - 1] == '.')) {
            --start;
        }
        // An earlier quote in the same number was a separator too; stopping there keeps a
        // long run of separators linear.
        if (start > 0 && line[start - 1] == '\'' && start < quote) {
            return true;
        }
        return start < quote && IsDigit(line[start]);
    }

    // Inside a literal: skips escapes and stops after the closing quote.
    std::size_t LexQuoted(std::string_view line, std::size_t at, char quote) {
        for (; at < line.size(); ++at) {
            if (line[at] == '\\') {
                ++at;
            } else if (line[at] == quote) {
                state_ = State::CODE;
                return at + 1;
            }
        }
        return line.size();
    }

    State state_ = State::CODE;
    std::string rawClose_;
};

// The file's include guard, followed directive by directive.
class GuardTracker {
public:
    bool Inside() const { return state_ == State::INSIDE; }
    // The guard was whole: opened, defined, closed and followed by nothing but comments.
    bool Holds() const { return state_ == State::CLOSED; }
    bool IsGuardDefine() const { return justDefined_; }

    // A directive the preprocessor sees; `depth` counts the open conditionals before it.
    void Directive(std::string_view name, std::string_view line, std::size_t nameEnd,
                   std::size_t depth) {
        justDefined_ = false;
        switch (state_) {
            case State::BEFORE: {
                if (name != "ifndef") {
                    state_ = State::NONE;
                    return;
                }
                macro_ = MacroAfter(line, nameEnd);
                state_ = macro_.empty() ? State::NONE : State::OPENED;
                return;
            }
            case State::OPENED:
                state_ = name == "define" && MacroAfter(line, nameEnd) == macro_ ? State::INSIDE
                                                                                 : State::NONE;
                justDefined_ = state_ == State::INSIDE;
                return;
            case State::INSIDE:
                // depth 1 is the guard's own #ifndef.
                if (depth == 1 && name == "endif") {
                    state_ = State::CLOSED;
                } else if (depth == 1 && (name == "else" || name == "elif")) {
                    state_ = State::NONE;
                }
                return;
            case State::CLOSED:
                state_ = State::NONE;
                return;
            case State::NONE:
                return;
        }
    }

    bool WatchesCode() const { return state_ != State::INSIDE && state_ != State::NONE; }

    // Code outside the guard means the guard is no guard.
    void Code() {
        if (state_ != State::INSIDE) {
            state_ = State::NONE;
        }
    }

private:
    enum class State { BEFORE, OPENED, INSIDE, CLOSED, NONE };

    static std::string_view MacroAfter(std::string_view line, std::size_t at) {
        const std::size_t start = SkipBlanks(line, at);
        return line.substr(start, SkipIdentifier(line, start) - start);
    }

    State state_ = State::BEFORE;
    std::string_view macro_;  // in the scanned text, which stays as it is
    bool justDefined_ = false;
};

// LineDirectives::Annotate numbers each kept line at the first raw line after the previous
// match with the same text. The raw lines that could still be matched are kept here: every
// dropped line since the last kept line that matched itself, and the kept lines that matched
// earlier twins, as views of the scanned text.
class EarlyMatches {
public:
    // The raw line the kept line `number` is matched with.
    std::size_t Match(std::size_t number, std::string_view line) {
        for (std::size_t i = head_; i < lines_.size(); ++i) {
            if (lines_[i].text == line) {
                head_ = i + 1;
                const std::size_t matched = lines_[i].number;
                Add(number, line);
                return matched;
            }
        }
        Clear();
        return number;
    }

    void Add(std::size_t number, std::string_view line) { lines_.push_back({number, line}); }

private:
    struct Candidate {
        std::size_t number;
        std::string_view text;
    };

    void Clear() {
        lines_.clear();
        head_ = 0;
    }

    std::vector<Candidate> lines_;
    std::size_t head_ = 0;
};

class LineScan {
public:
    // The text stays as it is; the kept lines are given as runs of it.
    LineScan(std::string_view raw, const ScanOptions& options)
        : all_(raw),
          options_(options),
          lexes_(options.mode == IncludeMode::EXACT || options.contexts) {}

    ScanResult Run() {
        // Guesses from typical code, to skip the first few regrowths without a counting pass.
        if (options_.linePoints) {
            result_.linePoints.reserve(all_.size() / 256 + 1);
        }
        result_.includes.reserve(all_.size() / 1024 + 1);
        result_.keptRuns.reserve(all_.size() / 256 + 1);
        nextInclude_ = all_.find("#include");
        nextPragma_ = all_.find("#pragma once");

        std::size_t read = 0;
        while (read < all_.size()) {
            const std::size_t end = all_.find('\n', read);
            if (end == kNone) {
                // A last line without a line feed is scanned as if it had one.
                ScanLine(all_.substr(read), read, all_.size() + 1);
                break;
            }
            ScanLine(all_.substr(read, end - read), read, end + 1);
            read = end + 1;
        }
        EndRun();
        FinishGuard();
        // Every loaded file keeps its result for the whole run: no room to spare in it.
        result_.keptRuns.shrink_to_fit();
        result_.includes.shrink_to_fit();
        result_.linePoints.shrink_to_fit();
        return std::move(result_);
    }

private:
    // What the preprocessor makes of a line that starts a directive it sees.
    struct SeenDirective {
        bool present = false;
        std::string_view name;
        std::size_t nameEnd = 0;
    };

    void ScanLine(std::string_view line, std::size_t start, std::size_t next) {
        ++number_;
        const bool continuation = previousContinues_;
        previousContinues_ = ContinuesOnNextLine(line);
        const std::size_t firstNonBlank = SkipBlanks(line, 0);
        const bool blank = firstNonBlank == line.size();
        const bool hashFirst = !blank && line[firstNonBlank] == '#';

        SeenDirective seen;
        if (hashFirst && !continuation && lexer_.InCode()) {
            const DirectiveName directive = NameAfterHash(line, firstNonBlank);
            seen = {true, directive.name, directive.end};
        }

        // Include recognition, with the context of the lines before.
        std::size_t lexFrom = 0;
        bool dropInclude = false;
        IncludeRecord* record = nullptr;
        if (options_.mode == IncludeMode::DEFAULT) {
            std::string_view name;
            if (Holds(nextInclude_, "#include", start, next)) {
                if (FindQuotedInclude(line, name)) {
                    record = &AddRecord(name, false, findDepth_);
                    dropInclude = Follows(name, false);
                } else if (options_.laxAngleIncludes && FindAngleInclude(line, name)) {
                    record = &AddRecord(name, true, findDepth_);
                    dropInclude = Follows(name, true);
                }
            }
        } else if (seen.present && seen.name == "include" && skipLevel_ == 0) {
            std::size_t at = SkipBlanks(line, seen.nameEnd);
            const char open = at < line.size() ? line[at] : '\0';
            const std::size_t close = open == '"'   ? line.find('"', at + 1)
                                      : open == '<' ? line.find('>', at + 1)
                                                    : kNone;
            if (close != kNone) {
                const std::string_view name = line.substr(at + 1, close - at - 1);
                const bool angle = open == '<';
                record = &AddRecord(name, angle, seenDepth_);
                dropInclude = Follows(name, angle);
                // The lexer would take an apostrophe in a bracketed name for a literal.
                lexFrom = angle ? close + 1 : 0;
            }
        }

        const bool keep =
            blank ? continuation : !dropInclude && !Holds(nextPragma_, "#pragma once", start, next);
        if (record != nullptr) {
            record->keptOffset = write_;
            record->dropped = !keep;
        }

        if (hashFirst) {
            FollowFindDepth(NameAfterHash(line, firstNonBlank).name);
        }
        if (lexes_) {
            if (seen.present) {
                FollowDirective(seen, line);
                directiveLogicalLine_ = true;
            } else if (!continuation) {
                directiveLogicalLine_ = false;
            }

            const bool countsAsCode = !directiveLogicalLine_ && skipLevel_ == 0;
            bool sawCode = false;
            // Whether a line is code matters until code was seen, and around the guard.
            const bool watchCode = countsAsCode && (!afterCode_ || guard_.WatchesCode());
            lexer_.Lex(line.substr(lexFrom), countsAsCode, watchCode, braceDepth_, sawCode);
            if (countsAsCode && sawCode) {
                afterCode_ = true;
                guard_.Code();
            }
        }

        if (keep) {
            KeepLine(line, start, next);
        } else if (options_.linePoints) {
            earlyMatches_.Add(number_, line);
        }
    }

    // Whether the line [start, next) holds `needle`, with `found` the next place at or after
    // `start` where it stands.
    bool Holds(std::size_t& found, std::string_view needle, std::size_t start, std::size_t next) {
        if (found != kNone && found < start) {
            found = all_.find(needle, start);
        }
        return found != kNone && found + needle.size() < next;
    }

    bool Follows(std::string_view name, bool angle) const {
        return options_.follow ? options_.follow(name, angle) : !angle;
    }

    IncludeRecord& AddRecord(std::string_view name, bool angle, std::size_t conditionalDepth) {
        IncludeRecord& record = result_.includes.emplace_back();
        record.name = name;
        record.rawLine = number_;
        record.angle = angle;
        record.context.inConditional = conditionalDepth > 0;
        record.context.conditionalDepth = conditionalDepth;
        record.context.inIncludeGuard = guard_.Inside();
        record.context.afterCode = afterCode_;
        record.context.afterDefine = afterDefine_;
        record.context.braceDepth = braceDepth_;
        return record;
    }

    // The --warn-conditional rule: every line whose first non-blank is a hash mark counts.
    void FollowFindDepth(std::string_view name) {
        if (OpensConditional(name)) {
            ++findDepth_;
        } else if (name == "endif" && findDepth_ > 0) {
            --findDepth_;
        }
    }

    void FollowDirective(const SeenDirective& seen, std::string_view line) {
        const std::string_view name = seen.name;
        if (OpensConditional(name)) {
            ++seenDepth_;
            if (skipLevel_ == 0 && name == "if" && IsZeroCondition(line, seen.nameEnd)) {
                skipLevel_ = seenDepth_;
            }
        } else if (name == "else" || name == "elif") {
            if (skipLevel_ == seenDepth_ &&
                !(name == "elif" && IsZeroCondition(line, seen.nameEnd))) {
                skipLevel_ = 0;
            }
        } else if (name == "endif" && seenDepth_ > 0) {
            if (skipLevel_ == seenDepth_) {
                skipLevel_ = 0;
            }
            --seenDepth_;
        }
        if (skipLevel_ != 0 && !(name == "endif" || name == "else" || name == "elif")) {
            return;
        }
        guard_.Directive(name, line, seen.nameEnd, seenDepth_ + (name == "endif" ? 1 : 0));
        if (guard_.IsGuardDefine()) {
            guardDefineRecords_ = result_.includes.size();
        } else if (name == "define" || name == "undef") {
            afterDefine_ = true;
        }
    }

    // An unclosed guard, or one with code after it, guarded nothing, and its #define was an
    // ordinary one.
    void FinishGuard() {
        if (guard_.Holds()) {
            return;
        }
        for (IncludeRecord& record : result_.includes) {
            record.context.inIncludeGuard = false;
        }
        if (guardDefineRecords_ != kNone) {
            for (std::size_t i = guardDefineRecords_; i < result_.includes.size(); ++i) {
                result_.includes[i].context.afterDefine = true;
            }
        }
    }

    void KeepLine(std::string_view line, std::size_t start, std::size_t next) {
        if (options_.linePoints) {
            const std::size_t matched = earlyMatches_.Match(number_, line);
            if (lastMatched_ == 0 || matched != lastMatched_ + 1) {
                result_.linePoints.push_back({write_, matched});
            }
            lastMatched_ = matched;
        }
        if (runEnd_ != start) {
            EndRun();
            runStart_ = start;
        }
        runEnd_ = std::min(next, all_.size());
        write_ += next - start;
        // The kept text ends with the line feed the last line lacks.
        result_.addsFinalLineFeed = next > all_.size();
    }

    // Kept lines that stood together make one run, recorded once the run has ended.
    void EndRun() {
        const std::size_t length = runEnd_ - runStart_;
        if (length > 0) {
            result_.keptRuns.push_back({runStart_, length});
        }
    }

    std::string_view all_;
    const ScanOptions& options_;
    // Comments, strings and braces are followed only where something depends on them.
    const bool lexes_;
    ScanResult result_;
    CodeLexer lexer_;
    GuardTracker guard_;
    EarlyMatches earlyMatches_;

    // The size of the kept text so far; its last run of lines, [runStart_, runEnd_) in the
    // raw text, has not been recorded yet.
    std::size_t write_ = 0;
    std::size_t runStart_ = 0;
    std::size_t runEnd_ = 0;
    std::size_t number_ = 0;
    std::size_t nextInclude_ = kNone;
    std::size_t nextPragma_ = kNone;
    bool previousContinues_ = false;
    bool directiveLogicalLine_ = false;

    std::size_t findDepth_ = 0;
    std::size_t seenDepth_ = 0;
    // The depth of the #if 0 whose group is being skipped; 0 while nothing is.
    std::size_t skipLevel_ = 0;

    bool afterCode_ = false;
    bool afterDefine_ = false;
    std::size_t braceDepth_ = 0;
    std::size_t guardDefineRecords_ = kNone;
    std::size_t lastMatched_ = 0;
};

}  // namespace

ScanResult LineScanner::Scan(std::string_view text, const ScanOptions& options) {
    return LineScan(text, options).Run();
}

std::string LineScanner::KeptText(std::string_view text, const ScanResult& result) {
    std::string kept;
    for (const KeptRun& run : result.keptRuns) {
        kept.append(text.substr(run.rawOffset, run.length));
    }
    if (result.addsFinalLineFeed) {
        kept.push_back('\n');
    }
    return kept;
}

std::string LineScanner::WithLineDirectives(std::string_view kept,
                                            const std::vector<LinePoint>& points,
                                            std::string_view pathText) {
    // Every directive is "#line ", the number and the same escaped path: the path part is
    // taken once from LineDirectives::Directive, so the escaping stays in one place.
    constexpr std::string_view kStart = "#line ";
    const std::string sample = LineDirectives::Directive(1, pathText);
    const std::string_view pathPart = std::string_view(sample).substr(kStart.size() + 1);
    std::string annotated;
    annotated.reserve(kept.size() + points.size() * (sample.size() + 8));
    std::size_t copied = 0;
    for (const LinePoint& point : points) {
        annotated.append(kept.substr(copied, point.keptOffset - copied));
        char digits[24];
        const std::to_chars_result number =
            std::to_chars(std::begin(digits), std::end(digits), point.rawLine);
        annotated.append(kStart);
        annotated.append(digits, number.ptr);
        annotated.append(pathPart);
        copied = point.keptOffset;
    }
    annotated.append(kept.substr(copied));
    return annotated;
}

std::vector<std::size_t> LineScanner::ConditionalLines(const ScanResult& result) {
    std::vector<std::size_t> lines;
    for (const IncludeRecord& record : result.includes) {
        if (record.context.inConditional && !record.angle) {
            lines.push_back(record.rawLine);
        }
    }
    return lines;
}
