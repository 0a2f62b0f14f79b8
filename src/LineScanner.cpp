#include "LineScanner.h"

#include <algorithm>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CodeLexer.h"
#include "IncludeGuard.h"
#include "LineSieve.h"
#include "LineText.h"

namespace {

using namespace LineText;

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

// The same for a line where "#include" stands at `directive` and nowhere before it.
bool QuotedNameAfter(std::string_view line, std::size_t directive, std::string_view& name) {
    std::size_t open = directive + 8;
    // The quote mostly follows after a blank or two: a walk costs less than a search.
    while (open < line.size() && line[open] != '"') {
        ++open;
    }
    if (open >= line.size()) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    name = line.substr(open + 1, close == kNone ? close : close - open - 1);
    return true;
}

// What the line that holds a hash mark holds after it, up to its line feed, read in one pass
// (16 bytes at a time where the processor has vectors), where a search for each costs a call.
struct MarkLine {
    // The line feed that ends the line, or kNone.
    std::size_t lineFeed = kNone;
    // Another hash mark stands after the mark.
    bool otherHash = false;
    // The first two double quotes after the mark, or kNone.
    std::size_t quotes[2] = {kNone, kNone};
};

MarkLine ReadMarkLine(std::string_view text, std::size_t mark) {
    MarkLine found;
    std::size_t quotes = 0;
    std::size_t at = mark + 1;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i hash = _mm_set1_epi8('#');
    const __m128i quote = _mm_set1_epi8('"');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const auto bits = [&](__m128i of) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        const unsigned lineFeeds = bits(lineFeed);
        const unsigned hashes = bits(hash);
        const unsigned quoteBits = bits(quote);
        if ((lineFeeds | hashes | quoteBits) == 0) {
            continue;
        }
        // The bytes before the first line feed, or all of them.
        const unsigned inLine = lineFeeds != 0 ? (lineFeeds & (0U - lineFeeds)) - 1 : 0xFFFFU;
        found.otherHash = found.otherHash || (hashes & inLine) != 0;
        for (unsigned left = quoteBits & inLine; left != 0 && quotes < 2; left &= left - 1) {
            found.quotes[quotes++] = at + static_cast<std::size_t>(__builtin_ctz(left));
        }
        if (lineFeeds != 0) {
            found.lineFeed = at + static_cast<std::size_t>(__builtin_ctz(lineFeeds));
            return found;
        }
    }
#endif
    for (; at < text.size() && text[at] != '\n'; ++at) {
        found.otherHash = found.otherHash || text[at] == '#';
        if (text[at] == '"' && quotes < 2) {
            found.quotes[quotes++] = at;
        }
    }
    found.lineFeed = at < text.size() ? at : kNone;
    return found;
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

// The include records of one scan, the first kInPlace of them in place: each file's records
// are kept for the whole run, so they are copied out once at their exact number, and most
// files then cost one allocation for them (none without includes), where a growing vector
// costs a guess, its regrowths and a shrink.
class RecordList {
public:
    // The records in place are copied in as they are added.
    RecordList() {}

    IncludeRecord& Add(const IncludeRecord& record) {
        if (size_ < kInPlace) {
            return *new (&inPlace_[size_++]) IncludeRecord(record);
        }
        ++size_;
        return more_.emplace_back(record);
    }

    std::size_t Size() const { return size_; }

    IncludeRecord& operator[](std::size_t i) {
        return i < kInPlace ? inPlace_[i] : more_[i - kInPlace];
    }

    std::vector<IncludeRecord> Take() {
        std::vector<IncludeRecord> records;
        records.reserve(size_);
        records.insert(records.end(), inPlace_, inPlace_ + std::min(size_, kInPlace));
        records.insert(records.end(), more_.begin(), more_.end());
        return records;
    }

private:
    static_assert(std::is_trivially_destructible_v<IncludeRecord>,
                  "the records in place are never destroyed");
    static constexpr std::size_t kInPlace = 16;

    std::size_t size_ = 0;
    union {
        IncludeRecord inPlace_[kInPlace];
    };
    std::vector<IncludeRecord> more_;
};

class LineScan {
public:
    // The text stays as it is; the kept lines are given as runs of it.
    LineScan(std::string_view raw, const ScanOptions& options)
        : all_(raw),
          options_(options),
          lexing_(options.mode == IncludeMode::EXACT || options.contexts),
          leadingOnly_(!lexing_ && options.leadingContexts) {}

    ScanResult Run() {
        // Guesses from typical code, to skip the first few regrowths without a counting pass.
        result_.keptRuns.reserve(all_.size() / 256 + 1);
        if (lexing_) {
            LookAhead(0);
        }

        // One sieve goes through the text once, past the lines scanned on their own.
        LineSieve sieve(all_, 0, all_.size());
        std::size_t read = 0;
        while (read < all_.size()) {
            if (!lexing_) {
                read = KeepPlainLines(sieve, read);
                if (read >= all_.size()) {
                    break;
                }
            }
            // A last line without a line feed is scanned as if it had one. A line that the
            // plain lines stopped at, before looking ahead, is read once from its hash mark.
            const bool markLine = !lookingAhead_ && markAt_ >= read && markAt_ < all_.size();
            const MarkLine facts = markLine ? ReadMarkLine(all_, markAt_) : MarkLine{};
            const std::size_t end = markLine ? facts.lineFeed : all_.find('\n', read);
            const std::size_t next = end == kNone ? all_.size() + 1 : end + 1;
            const std::string_view line = all_.substr(read, next - 1 - read);
            if (!markLine || !ScanMarkLine(line, read, next, facts)) {
                ScanLine(line, read, next);
            }
            read = next;
        }
        EndRun();
        FinishGuard();
        // The runs go with the text, and the loader lays them out anew where an include line
        // stays: only the records are kept at their exact number.
        result_.includes = records_.Take();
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
        // Where the plain lines stopped in this line: no "#include" and no "#pragma once"
        // starts before.
        const std::size_t markOffset = markAt_ >= start && markAt_ < next ? markAt_ - start : 0;
        const Marks marks = lookingAhead_ ? Marks{} : MarksFrom(line, markOffset);
        const bool holdsInclude =
            options_.mode == IncludeMode::DEFAULT &&
            (lookingAhead_ ? Holds(nextInclude_, "#include", start, next) : marks.include);

        // Leading lexing starts at the first line holding "#include" that ends after the first
        // brace or semicolon that may stand in code: no brace and no semicolon stood in code
        // before that brace or semicolon, so the records before it hold no brace depth, and
        // any code before them declares nothing; the lexer catches up to the line's start. A
        // mark before the line counts for the line's own record, one in the line does not.
        const std::size_t mark = leadingOnly_ && !lexing_ && holdsInclude ? FirstMark() : kNone;
        const bool catchUp = mark < next;
        if (catchUp && mark < start) {
            StartLexing(start);
        }

        // The directive matters to the exact rule and to lexing only (lexing that starts at
        // this line looks again).
        SeenDirective seen = options_.mode == IncludeMode::EXACT || lexing_
                                 ? See(line, firstNonBlank, hashFirst, continuation)
                                 : SeenDirective{};

        // Include recognition, with the context of the lines before.
        std::size_t lexFrom = 0;
        IncludeRecord* record = nullptr;
        if (options_.mode == IncludeMode::DEFAULT) {
            std::string_view name;
            if (holdsInclude) {
                const std::string_view fromMark = line.substr(markOffset);
                if (lookingAhead_ ? FindQuotedInclude(fromMark, name)
                                  : QuotedNameAfter(line, marks.includeAt, name)) {
                    record = &AddRecord(name, false);
                } else if (options_.laxAngleIncludes && FindAngleInclude(fromMark, name)) {
                    record = &AddRecord(name, true);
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
                record = &AddRecord(name, angle);
                // The lexer would take an apostrophe in a bracketed name for a literal.
                lexFrom = angle ? close + 1 : 0;
            }
        }

        // An include line is left out for now: whether it stays is decided once the loader
        // knows where it leads (see KeptLayout).
        const bool pragmaOnce =
            !blank &&
            (lookingAhead_ ? Holds(nextPragma_, "#pragma once", start, next) : marks.pragmaOnce);
        const bool keep = blank ? continuation : record == nullptr && !pragmaOnce;
        if (record != nullptr) {
            Place(*record, start, next, pragmaOnce);
        }

        if (catchUp && !lexing_) {
            StartLexing(start);
            seen = See(line, firstNonBlank, hashFirst, continuation);
        }
        // The search for the next include line ran above: none ahead ends leading lexing.
        if (lexing_) {
            if (leadingOnly_ && nextInclude_ == kNone) {
                lexing_ = false;
            } else {
                Lex(line, continuation, seen, lexFrom);
            }
        }

        if (keep) {
            KeepLine(start, next);
        }
    }

    // ScanLine for a line that the plain lines stopped at, before anything was lexed or
    // looked ahead for, when the line starts no leading lexing (false, with nothing done, when
    // it does): the line holds a hash mark, so it is not blank, and its directive does not
    // matter.
    bool ScanMarkLine(std::string_view line, std::size_t start, std::size_t next,
                      const MarkLine& facts) {
        const std::size_t markOffset = markAt_ - start;
        Marks marks;
        std::string_view name;
        bool quoted = false;
        if (facts.otherHash) {
            marks = MarksFrom(line, markOffset);
            quoted = marks.include && QuotedNameAfter(line, marks.includeAt, name);
        } else {
            // Only the mark itself can start "#include" or "#pragma once".
            const std::string_view rest = line.substr(markOffset);
            marks.include = rest.substr(0, 8) == "#include";
            marks.includeAt = markOffset;
            marks.pragmaOnce = rest.substr(0, 12) == "#pragma once";
            quoted = marks.include && facts.quotes[0] != kNone;
            if (quoted) {
                const std::size_t close = std::min(facts.quotes[1], start + line.size());
                name = all_.substr(facts.quotes[0] + 1, close - facts.quotes[0] - 1);
            }
        }
        if (leadingOnly_ && marks.include && FirstMark() < next) {
            return false;
        }
        ++number_;
        previousContinues_ = ContinuesOnNextLine(line);
        IncludeRecord* record = nullptr;
        if (quoted) {
            record = &AddRecord(name, false);
        } else if (marks.include && options_.laxAngleIncludes &&
                   FindAngleInclude(line.substr(markOffset), name)) {
            record = &AddRecord(name, true);
        }
        if (record != nullptr) {
            Place(*record, start, next, marks.pragmaOnce);
        } else if (!marks.pragmaOnce) {
            KeepLine(start, next);
        }
        return true;
    }

    // Where the include line [start, next) of `record` stands.
    void Place(IncludeRecord& record, std::size_t start, std::size_t next, bool pragmaOnce) const {
        record.keptOffset = write_;
        record.rawOffset = start;
        record.rawEnd = std::min(next, all_.size());
        record.pragmaOnce = pragmaOnce;
    }

    // Lexes the lines before `lineStart` and from there on follows where "#include" and
    // "#pragma once" stand ahead, which tells when leading lexing ends.
    void StartLexing(std::size_t lineStart) {
        CatchUp(lineStart);
        lexing_ = true;
        if (!lookingAhead_) {
            LookAhead(lineStart);
        }
    }

    // The lines from `read` on that end before the next line holding "#include" or "#pragma
    // once", while nothing is lexed: for them ScanLine only counts, follows continuations and
    // keeps what is not blank, which is all this does, without its tests. The lines between
    // two dropped blank lines are kept as one stretch, and only the dropped lines and the hash
    // marks are looked at one by one. Returns where the first other line starts.
    std::size_t KeepPlainLines(LineSieve& sieve, std::size_t read) {
        LineSieve::Found found;
        while (sieve.Next(found)) {
            if (found.start < read) {
                // In a line scanned on its own.
            } else if (found.kind == LineSieve::Found::Kind::BLANK) {
                KeepLines(read, found.start);
                read = found.next;
            } else if (StartsMark(found.start)) {
                markAt_ = found.start;
                const std::size_t lineStart = LineStartOf(all_, found.start);
                KeepLines(read, lineStart);
                number_ = sieve.LineFeedsBefore(found.start);
                previousContinues_ = ContinuesInto(all_, lineStart);
                return lineStart;
            }
        }
        const std::size_t end = std::max(read, sieve.End());
        KeepLines(read, end);
        read = end;
        number_ = sieve.LineFeedsBefore(all_.size());
        previousContinues_ = ContinuesInto(all_, read);

        // A last line without a line feed.
        if (read < all_.size()) {
            const std::string_view line = all_.substr(read);
            ++number_;
            const bool continuation = previousContinues_;
            previousContinues_ = ContinuesOnNextLine(line);
            if (SkipBlanks(line, 0) < line.size() || continuation) {
                KeepLine(read, all_.size() + 1);
            }
            read = all_.size();
        }
        return read;
    }

    // Whether "#include" or "#pragma once" starts at the hash mark at `hash`.
    bool StartsMark(std::size_t hash) const {
        const std::string_view rest = all_.substr(hash);
        return rest.substr(0, 8) == "#include" || rest.substr(0, 12) == "#pragma once";
    }

    SeenDirective See(std::string_view line, std::size_t firstNonBlank, bool hashFirst,
                      bool continuation) const {
        if (!hashFirst || continuation || !lexer_.InCode()) {
            return {};
        }
        const DirectiveName directive = NameAfterHash(line, firstNonBlank);
        return {true, directive.name, directive.end};
    }

    // Follows comments, strings, braces and directives through the line, from `lexFrom`. Kept
    // out of line: the scan of the lines that are not lexed (most lines of a default run)
    // measured faster so.
    [[gnu::noinline]] void Lex(std::string_view line, bool continuation,
                               const SeenDirective& seen, std::size_t lexFrom) {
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

    // The first brace or semicolon that may stand in code (a declaration ends with one), or
    // kNone; searched for when first asked. One on a line that starts with "//", or with '*'
    // and holds no "*/" (the inner line of a block comment: no declaration starts with '*'),
    // is passed: comments are full of them.
    std::size_t FirstMark() {
        if (!markSought_) {
            markSought_ = true;
            firstMark_ = SeekFirstMark();
        }
        return firstMark_;
    }

    std::size_t SeekFirstMark() const {
        std::size_t from = 0;
        while (true) {
            const std::size_t mark = LineSieve::FindEither(all_, from, '{', ';');
            if (mark == kNone) {
                return kNone;
            }
            // The mark stands after the line's blanks: the line's first other byte is before
            // it or the mark itself, and only a comment line needs its end.
            const std::size_t lineStart = LineStartOf(all_, mark);
            const std::size_t first = SkipBlanks(all_, lineStart);
            if (all_[first] != '/' && all_[first] != '*') {
                return mark;
            }
            const std::size_t lineEnd = std::min(all_.find('\n', mark), all_.size());
            const std::string_view line = all_.substr(lineStart, lineEnd - lineStart);
            const std::string_view rest = all_.substr(first, lineEnd - first);
            const bool commentLine = rest.substr(0, 2) == "//" ||
                                     (rest.front() == '*' && line.find("*/") == kNone);
            if (!commentLine) {
                return mark;
            }
            from = lineEnd;
        }
    }

    // Lexes the lines before `lineStart`, as the scan would have if it had lexed them (out of
    // line, as Lex).
    [[gnu::noinline]] void CatchUp(std::size_t lineStart) {
        bool continues = false;
        for (std::size_t at = 0; at < lineStart;) {
            const std::size_t end = all_.find('\n', at);
            const std::string_view line = all_.substr(at, end - at);
            const bool continuation = continues;
            continues = ContinuesOnNextLine(line);
            const std::size_t firstNonBlank = SkipBlanks(line, 0);
            const bool hashFirst = firstNonBlank < line.size() && line[firstNonBlank] == '#';
            Lex(line, continuation, See(line, firstNonBlank, hashFirst, continuation), 0);
            at = end + 1;
        }
    }

    // Whether the line [start, next) of the text holds `needle`, once looking ahead: most
    // lines hold neither needle, and `found`, the next place at or after `start` where it
    // stands, saves a search per line.
    bool Holds(std::size_t& found, std::string_view needle, std::size_t start,
               std::size_t next) const {
        SearchOn(found, needle, start);
        return found != kNone && found + needle.size() < next;
    }

    // Where a line that the plain lines stopped at holds "#include" (the first place, or
    // kNone) and whether it holds "#pragma once". Both start with a hash mark, and none starts
    // before `from`, where one of them does: most such lines hold no other hash mark, and one
    // search for it settles both.
    struct Marks {
        bool include = false;
        std::size_t includeAt = kNone;
        bool pragmaOnce = false;
    };

    static Marks MarksFrom(std::string_view line, std::size_t from) {
        Marks marks;
        for (std::size_t hash = from; hash != kNone; hash = line.find('#', hash + 1)) {
            const std::string_view rest = line.substr(hash);
            if (!marks.include && rest.substr(0, 8) == "#include") {
                marks.include = true;
                marks.includeAt = hash;
            }
            marks.pragmaOnce = marks.pragmaOnce || rest.substr(0, 12) == "#pragma once";
        }
        return marks;
    }

    void LookAhead(std::size_t at) {
        nextInclude_ = all_.find("#include", at);
        nextPragma_ = all_.find("#pragma once", at);
        lookingAhead_ = true;
    }

    // Moves `found`, the next place where `needle` stands, on to the first at or after `at`.
    void SearchOn(std::size_t& found, std::string_view needle, std::size_t at) const {
        if (found != kNone && found < at) {
            found = all_.find(needle, at);
        }
    }

    IncludeRecord& AddRecord(std::string_view name, bool angle) {
        // Conditionals count as the preprocessor sees them, in either mode.
        const std::size_t conditionalDepth = seenDepth_;
        IncludeRecord record;
        record.name = name;
        record.rawLine = number_;
        record.angle = angle;
        // What happens without search folders or patterns; the loader decides in the end.
        record.action = angle ? IncludeAction::NOT_FOLLOWED : IncludeAction::FOLLOWED;
        record.context.inConditional = conditionalDepth > 0;
        record.context.conditionalDepth = conditionalDepth;
        record.context.inIncludeGuard = guard_.Inside();
        record.context.afterCode = afterCode_;
        record.context.afterDefine = afterDefine_;
        record.context.braceDepth = braceDepth_;
        return records_.Add(record);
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
            guardDefineRecords_ = records_.Size();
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
        for (std::size_t i = 0; i < records_.Size(); ++i) {
            records_[i].context.inIncludeGuard = false;
            records_[i].context.afterDefine =
                records_[i].context.afterDefine ||
                (guardDefineRecords_ != kNone && i >= guardDefineRecords_);
        }
    }

    void KeepLine(std::size_t start, std::size_t next) {
        if (runEnd_ != start) {
            EndRun();
            runStart_ = start;
        }
        runEnd_ = std::min(next, all_.size());
        write_ += next - start;
        // The kept text ends with the line feed the last line lacks.
        result_.addsFinalLineFeed = next > all_.size();
    }

    // The lines [start, next), all kept, when there are any.
    void KeepLines(std::size_t start, std::size_t next) {
        if (start < next) {
            KeepLine(start, next);
        }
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
    // Comments, strings and braces are followed only where something depends on them: in
    // every line, or (leading) from the first line holding "#include" that ends after the
    // first brace or semicolon that may stand in code, up to the last line that holds
    // "#include" (the lines before are lexed when it starts).
    bool lexing_;
    const bool leadingOnly_;
    // Leading only: the first brace or semicolon that may stand in code, once sought.
    bool markSought_ = false;
    std::size_t firstMark_ = kNone;
    ScanResult result_;
    RecordList records_;
    CodeLexer lexer_;
    IncludeGuard guard_;

    // The size of the kept text so far; its last run of lines, [runStart_, runEnd_) in the
    // raw text, has not been recorded yet.
    std::size_t write_ = 0;
    std::size_t runStart_ = 0;
    std::size_t runEnd_ = 0;
    std::size_t number_ = 0;
    // Where "#include" and "#pragma once" stand next, followed once lexing has started.
    bool lookingAhead_ = false;
    // The hash mark where the plain lines stopped last: the first place in its line where
    // "#include" or "#pragma once" starts.
    std::size_t markAt_ = kNone;
    std::size_t nextInclude_ = kNone;
    std::size_t nextPragma_ = kNone;
    bool previousContinues_ = false;
    bool directiveLogicalLine_ = false;

    std::size_t seenDepth_ = 0;
    // The depth of the #if 0 whose group is being skipped; 0 while nothing is.
    std::size_t skipLevel_ = 0;

    bool afterCode_ = false;
    bool afterDefine_ = false;
    std::size_t braceDepth_ = 0;
    std::size_t guardDefineRecords_ = kNone;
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
