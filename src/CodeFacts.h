#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class File;

// A directive line the preprocessor sees: its name and the rest of its logical line
// (continuation lines included, comments not yet removed).
struct CodeDirective {
    std::string_view name;
    std::string_view rest;
    // From 1, in the raw text.
    std::size_t line = 0;
};

// A token of code outside comments, directives and #if 0 groups.
struct CodeToken {
    enum class Kind { IDENTIFIER, LITERAL, PUNCTUATION };
    std::string_view text;
    std::size_t line = 0;
    Kind kind = Kind::PUNCTUATION;
};

// What the warnings and the suggestions need to know of a file's code: its directives and its
// code tokens, lexed once. It knows only as much C++ as they need (braces, a few keywords);
// it is built only for runs that ask for them, never for a plain merge.
class CodeFacts {
public:
    explicit CodeFacts(std::string_view text);

    const std::vector<CodeDirective>& Directives() const { return directives_; }
    const std::vector<CodeToken>& Tokens() const { return tokens_; }

    // "#pragma once", or "#ifndef X" and "#define X" as the first two directives.
    bool Guarded() const { return guarded_; }
    // The line of the guard's "#define X", or 0.
    std::size_t GuardDefineLine() const { return guardDefineLine_; }

    // Whether code stands before `line` that a header included there could use: anything but
    // the openings and closings of extern "C" blocks.
    bool CodeBefore(std::size_t line) const;
    // How many braces open before `line` are not those of an extern "C" block.
    std::size_t PlainBracesAt(std::size_t line) const;
    // The macros that #if, #ifdef, #ifndef and #elif lines test.
    const std::unordered_set<std::string_view>& MacrosRead() const;
    // The names that code before `line` declares at file level: classes, structs, unions and
    // enums, the name a typedef or a using alias introduces, and functions declared there.
    std::vector<std::string_view> DeclaredBefore(std::size_t line) const;
    // The identifiers the code uses.
    const std::unordered_set<std::string_view>& IdentifiersUsed() const;
    // Functions and variables defined at file level that are not inline, static, constexpr,
    // extern or templates, each with its line: what a second definition elsewhere collides
    // with.
    struct Definition {
        std::string_view name;
        std::size_t line = 0;
    };
    std::vector<Definition> OutOfLineDefinitions() const;
    // Functions and variables defined static at file level, and the functions, variables and
    // types an unnamed namespace defines: merged into one source, two files' definitions of
    // one name collide.
    std::vector<Definition> FileLocalDefinitions() const;

    // The identifiers of a directive's text, comments and literals left out.
    static std::vector<std::string_view> IdentifiersIn(std::string_view text);
    // A directive's text with comments removed and blanks trimmed, continuation lines joined
    // by one blank.
    static std::string CleanText(std::string_view text);

private:
    void Lex(std::string_view text);
    std::vector<Definition> Definitions(bool fileLocal) const;

    std::vector<CodeDirective> directives_;
    std::vector<CodeToken> tokens_;
    // Made when first asked for: a pass that only walks the tokens builds no set.
    mutable std::optional<std::unordered_set<std::string_view>> macrosRead_;
    mutable std::optional<std::unordered_set<std::string_view>> used_;
    bool guarded_ = false;
    std::size_t guardDefineLine_ = 0;
};

// The facts of each file, made the first time they are asked for. Files must outlive it.
class CodeIndex {
public:
    const CodeFacts& Of(const File& file);

private:
    std::unordered_map<const File*, std::unique_ptr<CodeFacts>> facts_;
};
