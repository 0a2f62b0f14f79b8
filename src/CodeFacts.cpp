/*
 * Lexes one file's text in a single pass into a flat token list and a list of preprocessor
 * directives, then answers questions over them: whether the file has an include guard, which
 * macros its conditionals test, which names it declares and which file-level functions and
 * variables it defines. Code in #if 0 groups is left out, and the later branches of a conditional
 * whose first branch changed the brace depth are dropped so brace counting stays balanced. The
 * derived sets are built on first request and cached, and CodeIndex keeps one CodeFacts per File,
 * created on first use.
 */
#include "CodeFacts.h"

#include <algorithm>
#include <string>

#include "File.h"
#include "LineText.h"

namespace {

using LineText::IsIdentifierChar;

// A digit may continue an identifier but not start one.
bool IsIdentifierStart(char ch) {
    return IsIdentifierChar(ch) && !LineText::IsDigit(ch);
}

// The line feed is left out: the lexer counts lines on it and directives end at it.
bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool Is(const CodeToken& token, std::string_view text) {
    return token.text == text;
}

bool IsClassKey(std::string_view text) {
    return text == "struct" || text == "class" || text == "union" || text == "enum";
}

// Words that make a file-level definition harmless when it is merged into a header, or that
// show the statement defines no function or variable at all.
bool ExcludesDefinition(std::string_view text) {
    static const std::unordered_set<std::string_view> words = {
        "inline",   "static",        "constexpr", "extern",   "template", "typedef",
        "using",    "friend",        "namespace", "operator", "const",    "static_assert",
        "struct",   "class",         "union",     "enum",     "consteval", "constinit",
        "__inline", "__forceinline",
    };
    return words.count(text) != 0;
}

// Words that make a definition something other than a file-local (static) function or
// variable.
bool ExcludesFileLocal(std::string_view text) {
    static const std::unordered_set<std::string_view> words = {
        "extern", "template", "typedef", "using", "friend", "namespace", "operator",
        "static_assert", "struct", "class", "union", "enum",
    };
    return words.count(text) != 0;
}

// The name of the class, struct, union or enum that the statement from `start` to its
// opening brace at `brace` defines, or empty.
std::string_view TypeDefined(const std::vector<CodeToken>& tokens, std::size_t start,
                             std::size_t brace) {
    // Walks to the token before the brace. A '(', '=' or typedef before any class key means the
    // brace opens a body, an initializer or a typedef's type, so nothing is named. "enum class
    // Color {" skips class and gives Color; "struct {" gives empty.
    for (std::size_t at = start; at + 1 < brace; ++at) {
        const std::string_view word = tokens[at].text;
        if (word == "struct" || word == "class" || word == "union" || word == "enum") {
            std::size_t name = at + 1;
            if (word == "enum" && (tokens[name].text == "class" || tokens[name].text == "struct")) {
                ++name;
            }
            return name < brace && tokens[name].kind == CodeToken::Kind::IDENTIFIER
                       ? tokens[name].text
                       : std::string_view();
        }
        if (word == "(" || word == "=" || word == "typedef") {
            return {};
        }
    }
    return {};
}

// What a brace opened.
enum class Brace { EXTERN_C, NAMESPACE, ANONYMOUS_NAMESPACE, OTHER };

// Follows the braces of a token stream: what each open brace opened.
class BraceStack {
public:
    // Call for each token in order, with its index.
    void Step(const std::vector<CodeToken>& tokens, std::size_t at) {
        // Each '{' pushes what it opened and each '}' pops one; a '}' with nothing open is ignored
        // so the stack never underflows.
        const CodeToken& token = tokens[at];
        if (Is(token, "{")) {
            open_.push_back(Opened(tokens, at));
        } else if (Is(token, "}") && !open_.empty()) {
            open_.pop_back();
        }
    }
    std::size_t Count(Brace kind) const {
        return static_cast<std::size_t>(std::count(open_.begin(), open_.end(), kind));
    }
    std::size_t NotExternC() const { return open_.size() - Count(Brace::EXTERN_C); }
    // Namespaces and extern "C" blocks leave declarations at file level.
    bool AtFileLevel() const { return Count(Brace::OTHER) == 0; }
    // What an unnamed namespace declares is the file's own, as a static name is.
    bool InAnonymousNamespace() const { return Count(Brace::ANONYMOUS_NAMESPACE) != 0; }

private:
    // Decided from the tokens just before the brace: extern followed by a "C" or "C++" literal
    // first, then a bare namespace keyword (unnamed), then a run of identifiers and '::' back to
    // namespace.
    static Brace Opened(const std::vector<CodeToken>& tokens, std::size_t at) {
        if (at >= 2 && tokens[at - 1].kind == CodeToken::Kind::LITERAL &&
            (Is(tokens[at - 1], "\"C\"") || Is(tokens[at - 1], "\"C++\"")) &&
            Is(tokens[at - 2], "extern")) {
            return Brace::EXTERN_C;
        }
        if (at >= 1 && Is(tokens[at - 1], "namespace")) {
            return Brace::ANONYMOUS_NAMESPACE;
        }
        // "namespace a {", "namespace a::b {", "inline namespace a {".
        for (std::size_t back = at; back > 0; --back) {
            // The walk passes identifiers and '::' only: in "; inline namespace a {" it passes a
            // and inline to reach namespace, while a ';' or any other token makes the brace OTHER.
            const CodeToken& before = tokens[back - 1];
            if (Is(before, "namespace")) {
                return Brace::NAMESPACE;
            }
            if (before.kind != CodeToken::Kind::IDENTIFIER && !Is(before, "::")) {
                break;
            }
        }
        return Brace::OTHER;
    }

    std::vector<Brace> open_;
};

// Where a raw string's closing sequence ends, from the quote that opens it.
std::size_t RawStringEnd(std::string_view text, std::size_t quote) {
    // The delimiter is the text between the quote and the first '('; the literal ends after ')',
    // the delimiter and '"', so R"x(a)x" closes on )x". An unclosed raw string runs to the end of
    // the text.
    const std::size_t open = text.find('(', quote + 1);
    if (open == std::string_view::npos) {
        return text.size();
    }
    std::string close = ")";
    close.append(text.substr(quote + 1, open - quote - 1));
    close.push_back('"');
    const std::size_t end = text.find(close, open + 1);
    return end == std::string_view::npos ? text.size() : end + close.size();
}

// Where a quoted literal ends, from its opening quote; it never runs past the line.
std::size_t QuotedEnd(std::string_view text, std::size_t quote) {
    // A backslash skips the next byte so \" does not close; an unclosed literal stops at its line
    // feed, which the returned end includes, and min keeps a trailing backslash from going past
    // the text.
    const char mark = text[quote];
    std::size_t at = quote + 1;
    while (at < text.size() && text[at] != mark && text[at] != '\n') {
        at += text[at] == '\\' ? 2 : 1;
    }
    return std::min(text.size(), at + 1);
}

// The end of a directive's logical line (at its line feed), comments followed.
std::size_t DirectiveEnd(std::string_view text, std::size_t at) {
    // A line feed with a backslash before it (any '\r' between ignored) continues the directive.
    // Block comments are skipped whole, even across lines; a line comment ends it at its line
    // feed. The end returned is that line feed or the text's size.
    while (at < text.size()) {
        const char ch = text[at];
        if (ch == '\n') {
            std::size_t back = at;
            while (back > 0 && text[back - 1] == '\r') {
                --back;
            }
            if (back > 0 && text[back - 1] == '\\') {
                ++at;
                continue;
            }
            return at;
        }
        if (ch == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const std::size_t close = text.find("*/", at + 2);
            at = close == std::string_view::npos ? text.size() : close + 2;
            continue;
        }
        if (ch == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            const std::size_t feed = text.find('\n', at);
            return feed == std::string_view::npos ? text.size() : feed;
        }
        if (ch == '"' || ch == '\'') {
            at = QuotedEnd(text, at);
            continue;
        }
        ++at;
    }
    return at;
}

}  // namespace

CodeFacts::CodeFacts(std::string_view text) {
    Lex(text);
    for (const CodeDirective& directive : directives_) {
        if (directive.name == "pragma" && CleanText(directive.rest) == "once") {
            guarded_ = true;
        }
    }
    // The classic guard must be the first two directives: #ifndef X or #if !defined X, then
    // #define X. "#ifndef A_H" followed by "#define A_H 1" matches, since the digit is not an
    // identifier.
    if (directives_.size() >= 2 && directives_[1].name == "define") {
        const std::vector<std::string_view> tested = IdentifiersIn(directives_[0].rest);
        const std::vector<std::string_view> defined = IdentifiersIn(directives_[1].rest);
        const bool ifndef = directives_[0].name == "ifndef" && tested.size() == 1;
        const bool ifNotDefined = directives_[0].name == "if" && tested.size() == 2 &&
                                  tested[0] == "defined" &&
                                  CleanText(directives_[0].rest).substr(0, 1) == "!";
        if ((ifndef || ifNotDefined) && !defined.empty() && defined[0] == tested.back()) {
            guarded_ = true;
            // Kept so the guard's own #define can be told apart from the file's other #defines.
            guardDefineLine_ = directives_[1].line;
        }
    }
}

// Built on first call and cached; "#if defined(A) && B > 2" adds A and B, never the defined
// operator itself.
const std::unordered_set<std::string_view>& CodeFacts::MacrosRead() const {
    if (!macrosRead_) {
        macrosRead_.emplace();
        for (const CodeDirective& directive : directives_) {
            if (directive.name != "if" && directive.name != "ifdef" &&
                directive.name != "ifndef" && directive.name != "elif") {
                continue;
            }
            for (std::string_view name : IdentifiersIn(directive.rest)) {
                if (name != "defined") {
                    macrosRead_->insert(name);
                }
            }
        }
    }
    return *macrosRead_;
}

// Keywords come out as identifier tokens too, so they are in this set.
const std::unordered_set<std::string_view>& CodeFacts::IdentifiersUsed() const {
    if (!used_) {
        used_.emplace();
        for (const CodeToken& token : tokens_) {
            if (token.kind == CodeToken::Kind::IDENTIFIER) {
                used_->insert(token.text);
            }
        }
    }
    return *used_;
}

void CodeFacts::Lex(std::string_view text) {
    std::size_t at = 0;
    std::size_t line = 1;
    // Stays true until a token is met on the line, so a '#' after leading blanks still starts a
    // directive.
    bool lineStart = true;
    // Nesting depth of #if groups, used only to match #else and #endif to the #if 0 being skipped.
    std::size_t depth = 0;
    // The depth of the #if 0 whose group is skipped; 0 while none is.
    std::size_t skipping = 0;
    // Each open conditional group: the brace depth its first branch began at, and whether its
    // later branches are dropped. A first branch that closes or opens braces of its own (a
    // function's end written twice, once per branch) would leave the later branches' code at
    // the wrong depth: the first branch stands for the group then.
    struct Group {
        std::size_t braces = 0;
        bool drop = false;
    };
    std::vector<Group> groups;
    std::size_t dropping = 0;
    std::size_t braces = 0;
    // Adds the line feeds in a jumped-over span to `line`; the main loop itself counts only bare
    // line feeds.
    const auto countLines = [&text, &line](std::size_t from, std::size_t to) {
        line += static_cast<std::size_t>(std::count(text.begin() + static_cast<long>(from),
                                                    text.begin() + static_cast<long>(to), '\n'));
    };
    while (at < text.size()) {
        const char ch = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (ch == '\n') {
            ++line;
            lineStart = true;
            ++at;
            continue;
        }
        if (IsBlank(ch)) {
            ++at;
            continue;
        }
        // A backslash at the line end joins lines: the text through the line feed is skipped
        // without marking a new line start.
        if (ch == '\\' && (next == '\n' || next == '\r')) {
            const std::size_t feed = text.find('\n', at);
            countLines(at, feed == std::string_view::npos ? text.size() : feed + 1);
            at = feed == std::string_view::npos ? text.size() : feed + 1;
            continue;
        }
        // Stops at the line feed, leaving it for the main loop to count.
        if (ch == '/' && next == '/') {
            const std::size_t feed = text.find('\n', at);
            at = feed == std::string_view::npos ? text.size() : feed;
            continue;
        }
        if (ch == '/' && next == '*') {
            const std::size_t close = text.find("*/", at + 2);
            const std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
            countLines(at, end);
            at = end;
            continue;
        }
        // A directive is taken only at a line start, and its whole logical line, continuations
        // included, is consumed in one step.
        if (ch == '#' && lineStart) {
            const std::size_t end = DirectiveEnd(text, at + 1);
            const std::size_t nameStart = LineText::SkipBlanks(text, at + 1);
            const std::size_t nameEnd = LineText::SkipIdentifier(text, nameStart);
            const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
            const std::string_view rest = text.substr(nameEnd, end - nameEnd);
            const bool wasSkipping = skipping != 0;
            // Brace bookkeeping first. A new group records the brace depth; at #else or #elif, if
            // the first branch left another depth, every later branch of the group is dropped;
            // #endif pops the group and ends its dropping. In "#ifdef A / void f() { / #else /
            // void f() { / #endif" only the first '{' is kept.
            if (name == "if" || name == "ifdef" || name == "ifndef") {
                groups.push_back({braces, false});
            } else if ((name == "else" || name == "elif") && !groups.empty() &&
                       !groups.back().drop && braces != groups.back().braces) {
                groups.back().drop = true;
                ++dropping;
            } else if (name == "endif" && !groups.empty()) {
                dropping -= groups.back().drop ? 1 : 0;
                groups.pop_back();
            }
            // Then #if 0 tracking: skipping holds the depth of the first #if 0 met, and #else, an
            // #elif other than 0 or the #endif at that depth end it. A nested #if inside only
            // raises depth.
            if (name == "if" || name == "ifdef" || name == "ifndef") {
                ++depth;
                if (skipping == 0 && name == "if" && CleanText(rest) == "0") {
                    skipping = depth;
                }
            } else if (name == "else" || name == "elif") {
                if (skipping == depth && !(name == "elif" && CleanText(rest) == "0")) {
                    skipping = 0;
                }
            } else if (name == "endif" && depth > 0) {
                if (skipping == depth) {
                    skipping = 0;
                }
                --depth;
            }
            // Recorded only when not skipping before and after it, so the #if 0 line, the
            // directive that ends its skipping and every directive inside the group are left out.
            if (!wasSkipping && skipping == 0) {
                directives_.push_back({name, rest, line});
            }
            countLines(at, end);
            at = end;
            continue;
        }
        lineStart = false;
        // Inside #if 0 bytes are passed one at a time; comments, line feeds and directives are
        // still handled above.
        if (skipping != 0) {
            ++at;
            continue;
        }
        const std::size_t tokensBefore = tokens_.size();
        const std::size_t start = at;
        const std::size_t tokenLine = line;
        CodeToken::Kind kind = CodeToken::Kind::PUNCTUATION;
        // Bytes of 0x80 and up join the identifier so UTF-8 names stay one token. A prefix word
        // right before a quote makes a literal: the R forms are raw strings, L, u, U and u8 plain
        // ones.
        if (IsIdentifierStart(ch) || static_cast<unsigned char>(ch) >= 0x80) {
            at = LineText::SkipIdentifier(text, at);
            while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) {
                at = LineText::SkipIdentifier(text, at + 1);
            }
            const std::string_view word = text.substr(start, at - start);
            const char quote = at < text.size() ? text[at] : '\0';
            kind = CodeToken::Kind::IDENTIFIER;
            if (quote == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R")) {
                at = RawStringEnd(text, at);
                kind = CodeToken::Kind::LITERAL;
            } else if ((quote == '"' || quote == '\'') &&
                       (word == "L" || word == "u" || word == "U" || word == "u8")) {
                at = QuotedEnd(text, at);
                kind = CodeToken::Kind::LITERAL;
            }
        } else if (LineText::IsDigit(ch) || (ch == '.' && LineText::IsDigit(next))) {
            // Runs over identifier characters, dots, digit separators and a sign right after an
            // exponent letter, so 1.5e-3, 0x1p+4 and 1'000 are each one token.
            ++at;
            while (at < text.size() &&
                   (IsIdentifierChar(text[at]) || text[at] == '.' || text[at] == '\'' ||
                    ((text[at] == '+' || text[at] == '-') &&
                     (text[at - 1] == 'e' || text[at - 1] == 'E' || text[at - 1] == 'p' ||
                      text[at - 1] == 'P')))) {
                ++at;
            }
            kind = CodeToken::Kind::LITERAL;
        } else if (ch == '"' || ch == '\'') {
            at = QuotedEnd(text, at);
            kind = CodeToken::Kind::LITERAL;
        } else if (ch == ':' && next == ':') {
            // '::' is one token so qualified names can be followed; any other punctuation is a
            // single byte.
            at += 2;
        } else {
            ++at;
        }
        // Each token is pushed and then taken back while a dropped branch is active, so dropped
        // code adds no tokens and no braces; line feeds inside a token, such as a raw string, are
        // still counted.
        tokens_.push_back({text.substr(start, at - start), tokenLine, kind});
        countLines(start, at);
        if (dropping != 0) {
            tokens_.resize(tokensBefore);
        } else if (Is(tokens_.back(), "{")) {
            ++braces;
        } else if (Is(tokens_.back(), "}") && braces > 0) {
            --braces;
        }
    }
}

bool CodeFacts::CodeBefore(std::size_t line) const {
    // True at the first token before `line` that is neither a '}' nor the start of an extern "C" {
    // block, so a file with only such wrappers above the line has no code before it.
    for (std::size_t at = 0; at < tokens_.size() && tokens_[at].line < line; ++at) {
        const CodeToken& token = tokens_[at];
        if (Is(token, "}")) {
            continue;
        }
        const bool externC = Is(token, "extern") && at + 2 < tokens_.size() &&
                             tokens_[at + 1].kind == CodeToken::Kind::LITERAL &&
                             (Is(tokens_[at + 1], "\"C\"") || Is(tokens_[at + 1], "\"C++\"")) &&
                             Is(tokens_[at + 2], "{");
        if (!externC) {
            return true;
        }
        at += 2;
    }
    return false;
}

std::size_t CodeFacts::PlainBracesAt(std::size_t line) const {
    // Replays the brace stack over the tokens before `line` and counts the open braces that are
    // not extern "C" blocks.
    BraceStack braces;
    for (std::size_t at = 0; at < tokens_.size() && tokens_[at].line < line; ++at) {
        braces.Step(tokens_, at);
    }
    return braces.NotExternC();
}

std::vector<std::string_view> CodeFacts::DeclaredBefore(std::size_t line) const {
    std::vector<std::string_view> names;
    BraceStack braces;
    std::size_t parens = 0;
    // The brace depth a typedef began at, while one is open.
    bool inTypedef = false;
    std::size_t typedefDepth = 0;
    std::string_view typedefName;
    bool pointerNamed = false;
    const auto identifier = [this](std::size_t at) {
        return at < tokens_.size() && tokens_[at].kind == CodeToken::Kind::IDENTIFIER;
    };
    // Names declared at file level before `line`, where namespaces and extern "C" blocks count as
    // file level: class keys with their name, typedef names, using aliases and function names.
    // Duplicates are kept.
    for (std::size_t at = 0; at < tokens_.size() && tokens_[at].line < line; ++at) {
        const CodeToken& token = tokens_[at];
        const bool fileLevel = braces.AtFileLevel();
        const std::size_t depth = braces.Count(Brace::OTHER);
        if (Is(token, "(")) {
            ++parens;
        } else if (Is(token, ")") && parens > 0) {
            --parens;
        }
        // Names the last identifier of the qualified name after the key, so "struct a::B" gives B;
        // after '<', ',' or enum the key is a template parameter or the class of "enum class" and
        // names nothing.
        if (fileLevel && parens == 0 && IsClassKey(token.text)) {
            // "enum class X" names X once, at "enum".
            const bool templateParameter =
                at > 0 && (Is(tokens_[at - 1], "<") || Is(tokens_[at - 1], ",") ||
                           Is(tokens_[at - 1], "enum"));
            std::size_t last = at + 1;
            if (last < tokens_.size() && (Is(tokens_[last], "class") || Is(tokens_[last], "struct"))) {
                ++last;
            }
            std::string_view name;
            while (identifier(last) || (last < tokens_.size() && Is(tokens_[last], "::"))) {
                if (identifier(last)) {
                    name = tokens_[last].text;
                }
                ++last;
            }
            if (!templateParameter && !name.empty()) {
                names.push_back(name);
            }
        }
        // Followed from its keyword to the ';' at the same depth of plain braces, so the members
        // of a typedef'd struct body neither end it nor name it, and "typedef struct { int a; }
        // X;" gives X.
        if (Is(token, "typedef") && !inTypedef) {
            inTypedef = true;
            typedefDepth = depth;
            typedefName = {};
            pointerNamed = false;
        } else if (inTypedef && depth == typedefDepth) {
            if (Is(token, ";")) {
                if (!typedefName.empty()) {
                    names.push_back(typedefName);
                }
                inTypedef = false;
            } else if (token.kind == CodeToken::Kind::IDENTIFIER) {
                // A function pointer type names itself right after "(*"; otherwise the last
                // identifier outside parentheses is the new name.
                const bool pointerName =
                    at >= 2 && Is(tokens_[at - 1], "*") && Is(tokens_[at - 2], "(");
                if (pointerName) {
                    typedefName = token.text;
                    pointerNamed = true;
                } else if (parens == 0 && !pointerNamed) {
                    typedefName = token.text;
                }
            }
        }
        // Only "using N =" names N; using namespace and using-declarations do not match.
        if (Is(token, "using") && fileLevel && identifier(at + 1) && at + 2 < tokens_.size() &&
            Is(tokens_[at + 2], "=")) {
            names.push_back(tokens_[at + 1].text);
        }
        // A function declared or defined here: a name after a type, before its parameters.
        if (fileLevel && !inTypedef && parens == 1 && Is(token, "(") && at >= 2 &&
            identifier(at - 1) &&
            (identifier(at - 2) || Is(tokens_[at - 2], "*") || Is(tokens_[at - 2], "&") ||
             Is(tokens_[at - 2], ">"))) {
            names.push_back(tokens_[at - 1].text);
        }
        // Stepped after the checks, so a '{' is judged at the level outside it.
        braces.Step(tokens_, at);
    }
    return names;
}

std::vector<CodeFacts::Definition> CodeFacts::OutOfLineDefinitions() const {
    return Definitions(false);
}

std::vector<CodeFacts::Definition> CodeFacts::FileLocalDefinitions() const {
    return Definitions(true);
}

// A statement runs from statementStart to the next ';', '{' or '}' at file level, where namespaces
// and extern "C" blocks don't nest. Code inside other braces is skipped. fileLocal picks the
// excluding word list and also demands static or an unnamed namespace.
std::vector<CodeFacts::Definition> CodeFacts::Definitions(bool fileLocal) const {
    std::vector<Definition> found;
    BraceStack braces;
    std::size_t statementStart = 0;
    // The names after a typedef's closing brace ("} FAR name;") are types, not variables.
    bool typedefOpen = false;
    bool typedefNames = false;
    for (std::size_t at = 0; at < tokens_.size(); ++at) {
        const CodeToken& token = tokens_[at];
        // Inside a function or class body tokens only feed the brace stack; when the last such
        // brace closes, the next statement starts after it and, after a typedef's body, its names
        // are marked as types.
        if (!braces.AtFileLevel()) {
            braces.Step(tokens_, at);
            if (braces.AtFileLevel()) {
                statementStart = at + 1;
                typedefNames = typedefOpen;
            }
            continue;
        }
        if (!Is(token, ";") && !Is(token, "{") && !Is(token, "}")) {
            continue;
        }
        bool excluded = typedefNames;
        bool local = false;
        std::size_t parens = 0;
        std::size_t firstParen = 0;
        std::size_t assign = 0;
        std::size_t identifiers = 0;
        // One pass gathers static, excluding words or a '#', the identifier count, the first '('
        // before any '=', and the first '=' outside parentheses.
        for (std::size_t part = statementStart; part < at; ++part) {
            const CodeToken& piece = tokens_[part];
            local = local || piece.text == "static";
            excluded = excluded || Is(piece, "#") ||
                       (fileLocal ? ExcludesFileLocal(piece.text) : ExcludesDefinition(piece.text));
            if (piece.kind == CodeToken::Kind::IDENTIFIER) {
                ++identifiers;
            }
            if (Is(piece, "(") && parens++ == 0 && firstParen == 0 && assign == 0) {
                firstParen = part;
            } else if (Is(piece, ")") && parens > 0) {
                --parens;
            } else if (Is(piece, "=") && parens == 0 && assign == 0) {
                assign = part;
            }
        }
        local = local || braces.InAnonymousNamespace();
        // A class, struct, union or enum that an unnamed namespace defines.
        if (fileLocal && Is(token, "{") && braces.InAnonymousNamespace() && !typedefNames) {
            const std::string_view type = TypeDefined(tokens_, statementStart, at);
            if (!type.empty()) {
                found.push_back({type, tokens_[statementStart].line});
            }
        }
        // For file-local lookups a statement without static and outside an unnamed namespace is
        // excluded.
        excluded = excluded || (fileLocal && !local);
        // Remembers whether the statement opening this body held typedef, so the names after its
        // closing brace are taken as types.
        if (Is(token, "{")) {
            typedefOpen = std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(statementStart),
                                      tokens_.begin() + static_cast<std::ptrdiff_t>(at),
                                      [](const CodeToken& piece) { return piece.text == "typedef"; });
        }
        // A function has a '(' before any '=' and a body; a variable has no '(' and at least two
        // identifiers, a type and a name, ending at ';' or at a '{' after '='.
        const bool function = Is(token, "{") && firstParen != 0 && assign == 0;
        const bool variable = (Is(token, ";") || (Is(token, "{") && assign != 0)) &&
                              firstParen == 0 && identifiers >= 2;
        if (!excluded && (function || variable)) {
            // The name is the last identifier before the parameters, the '=' or the end, stopping
            // at '[': "static char buf[N];" gives buf and "unsigned long total = 0;" gives total.
            std::size_t end = function ? firstParen : (assign != 0 ? assign : at);
            std::string_view name;
            std::size_t nameLine = 0;
            for (std::size_t part = statementStart; part < end; ++part) {
                if (Is(tokens_[part], "[")) {
                    break;
                }
                if (tokens_[part].kind == CodeToken::Kind::IDENTIFIER) {
                    name = tokens_[part].text;
                    nameLine = tokens_[part].line;
                }
            }
            if (!name.empty()) {
                found.push_back({name, nameLine});
            }
        }
        braces.Step(tokens_, at);
        // A ';' or '}', or a '{' that leaves the stack at file level (a namespace or extern "C"
        // block), starts the next statement.
        if (Is(token, ";") || Is(token, "}") || braces.AtFileLevel()) {
            statementStart = at + 1;
            typedefNames = false;
        }
    }
    return found;
}

std::vector<std::string_view> CodeFacts::IdentifiersIn(std::string_view text) {
    std::vector<std::string_view> names;
    std::size_t at = 0;
    // Comments, quoted literals and numbers are skipped, so the x of 0x10 is not taken as a name;
    // duplicates are kept in order.
    while (at < text.size()) {
        const char ch = text[at];
        if (ch == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const std::size_t close = text.find("*/", at + 2);
            at = close == std::string_view::npos ? text.size() : close + 2;
        } else if (ch == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            const std::size_t feed = text.find('\n', at);
            at = feed == std::string_view::npos ? text.size() : feed;
        } else if (ch == '"' || ch == '\'') {
            at = QuotedEnd(text, at);
        } else if (IsIdentifierStart(ch)) {
            const std::size_t end = LineText::SkipIdentifier(text, at);
            names.push_back(text.substr(at, end - at));
            at = end;
        } else if (LineText::IsDigit(ch)) {
            at = LineText::SkipIdentifier(text, at);
        } else {
            ++at;
        }
    }
    return names;
}

std::string CodeFacts::CleanText(std::string_view text) {
    std::string clean;
    std::size_t at = 0;
    bool blank = false;
    while (at < text.size()) {
        const char ch = text[at];
        if (ch == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const std::size_t close = text.find("*/", at + 2);
            at = close == std::string_view::npos ? text.size() : close + 2;
            blank = true;
            continue;
        }
        if (ch == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            break;
        }
        if (ch == '\\' && at + 1 < text.size() && (text[at + 1] == '\n' || text[at + 1] == '\r')) {
            ++at;
            blank = true;
            continue;
        }
        if (IsBlank(ch) || ch == '\n') {
            blank = true;
            ++at;
            continue;
        }
        if (blank && !clean.empty()) {
            clean.push_back(' ');
        }
        blank = false;
        if (ch == '"' || ch == '\'') {
            const std::size_t end = QuotedEnd(text, at);
            clean.append(text.substr(at, end - at));
            at = end;
            continue;
        }
        clean.push_back(ch);
        ++at;
    }
    return clean;
}

const CodeFacts& CodeIndex::Of(const File& file) {
    // Keyed by the File's address; the facts are built from its text on first request and kept for
    // the index's lifetime.
    std::unique_ptr<CodeFacts>& facts = facts_[&file];
    if (!facts) {
        facts = std::make_unique<CodeFacts>(file.text.View());
    }
    return *facts;
}
