/*
 * Turns targets and prerequisites into the text of one Make rule and writes it. Text escapes each
 * path through Escape. Write passes the finished text to PendingOutput::WriteWhole and turns a
 * nonzero error into a Fatal.
 */
#include "DepFile.h"

#include <cstring>

#include "Console.h"
#include "PendingOutput.h"

std::string DepFile::Escape(std::string_view path) {
    std::string escaped;
    escaped.reserve(path.size());
    std::size_t backslashes = 0;
    for (const char ch : path) {
        if (ch == ' ' || ch == '#') {
            escaped.append(backslashes, '\\');
            escaped.push_back('\\');
        } else if (ch == '$') {
            escaped.push_back('$');
        }
        escaped.push_back(ch);
        backslashes = ch == '\\' ? backslashes + 1 : 0;
    }
    return escaped;
}

std::string DepFile::Text(const std::vector<std::string>& targets,
                          const std::vector<std::string>& prerequisites) {
    std::string text;
    for (const std::string& target : targets) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Escape(target);
    }
    // With no prerequisites the text is only the targets, a colon and a line feed.
    text += ':';
    for (const std::string& prerequisite : prerequisites) {
        text += " \\\n  ";
        text += Escape(prerequisite);
    }
    text += '\n';
    // Each prerequisite also gets an empty rule. For "a.h" this adds a blank line and then "a.h:".
    for (const std::string& prerequisite : prerequisites) {
        text += '\n';
        text += Escape(prerequisite);
        text += ":\n";
    }
    return text;
}

std::optional<Fatal> DepFile::Write(const std::string& fileName,
                                    const std::vector<std::string>& targets,
                                    const std::vector<std::string>& prerequisites) {
    const std::string text = Text(targets, prerequisites);

    Console::Progress("Writing file: ", fileName);
    if (const int error = PendingOutput::WriteWhole(fileName, text)) {
        return Fatal::Line("Fail! Unable to write dependency file " + fileName)
            .AddLine(Console::ReasonLine(error));
    }
    return std::nullopt;
}
