/*
 * Expands @FILE arguments by reading each named file, splitting its text into arguments and
 * expanding those in turn, in the place the @FILE argument held. Expand returns the list untouched
 * when no argument names a response file; otherwise ExpandInto recurses with a depth count that
 * stops past kMaxDepth. Split is the tokenizer: a small state machine over the quote state that
 * also tracks whether an argument is in progress.
 */
#include "ResponseFiles.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "FileReader.h"
#include "ReadFailure.h"

namespace {

constexpr std::string_view kTooDeep = "Fail! Response files nested too deeply: ";

bool IsResponseFileArgument(const std::string& argument) {
    // A lone "@" is one character long, so it stays an ordinary argument.
    return argument.size() >= 2 && argument.front() == '@';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Appends the expansion of the arguments to expanded, moving them there; the failure, if any.
std::optional<Fatal> ExpandInto(std::vector<std::string> arguments, int depth,
                                std::vector<std::string>& expanded) {
    for (std::string& argument : arguments) {
        if (!IsResponseFileArgument(argument)) {
            expanded.push_back(std::move(argument));
            continue;
        }
        const std::string name = argument.substr(1);
        // The depth is checked before reading, and the command line is depth 0, so files nest at
        // most kMaxDepth deep; the next one is refused without being read.
        if (depth >= ResponseFiles::kMaxDepth) {
            return Fatal::Line(std::string(kTooDeep) + name);
        }
        ReadFailure failure;
        failure.kind = ReadFailure::Kind::RESPONSE_FILE;
        failure.path = name;
        std::string text;
        // ReadText fills failure.error, and a failed read ends the whole expansion with the
        // response-file message.
        if (FileReader::ReadText(name, text, failure.error) != FileReader::Result::OK) {
            return failure.EndOfRun();
        }
        // Nested arguments go straight into expanded here, so the result keeps the command line's
        // order, with each file's arguments standing where its @FILE was.
        if (std::optional<Fatal> failure =
                ExpandInto(ResponseFiles::Split(text), depth + 1, expanded)) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace

ArgumentsOrFatal ResponseFiles::Expand(std::vector<std::string> arguments) {
    // Without a response file the arguments stay as they are.
    if (std::none_of(arguments.begin(), arguments.end(), IsResponseFileArgument)) {
        return arguments;
    }
    std::vector<std::string> expanded;
    expanded.reserve(arguments.size());
    if (std::optional<Fatal> failure = ExpandInto(std::move(arguments), 0, expanded)) {
        return std::move(*failure);
    }
    return expanded;
}

std::vector<std::string> ResponseFiles::Split(std::string_view text) {
    enum class Quote { None, Single, Double };
    std::vector<std::string> arguments;
    std::string current;
    // inArgument, not whether current is empty, marks an argument in progress, so '' or "" still
    // yields an empty argument.
    bool inArgument = false;
    Quote quote = Quote::None;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hasNext = i + 1 < text.size();
        if (quote == Quote::Single) {
            if (c == '\'') {
                quote = Quote::None;
            } else {
                current.push_back(c);
            }
        } else if (quote == Quote::Double) {
            if (c == '"') {
                quote = Quote::None;
            } else if (c == '\\' && hasNext && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                current.push_back(text[++i]);
            } else {
                current.push_back(c);
            }
        } else if (c == '\\' && hasNext && text[i + 1] == '\n') {
            ++i;  // a continued line: neither a character nor a separator
        } else if (IsBlank(c)) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
        } else {
            inArgument = true;
            if (c == '\\') {
                // A backslash that ends the text adds nothing, but it has already started an
                // argument, which is kept, possibly empty.
                if (hasNext) {
                    current.push_back(text[++i]);
                }
            } else if (c == '\'') {
                quote = Quote::Single;
            } else if (c == '"') {
                quote = Quote::Double;
            } else {
                current.push_back(c);
            }
        }
    }
    // An argument still open at the end is kept, even inside a quote that was never closed.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}
