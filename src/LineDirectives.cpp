/*
 * Builds a #line directive whose quoted path is escaped, so the compiler reads the path back
 * unchanged.
 */
#include "LineDirectives.h"

std::string LineDirectives::Directive(std::size_t line, std::string_view pathText) {
    std::string directive = "#line " + std::to_string(line) + " \"";
    for (const char ch : pathText) {
        // For example, the path a\b is written as "a\\b".
        if (ch == '\\' || ch == '"') {
            directive.push_back('\\');
        }
        directive.push_back(ch);
    }
    directive += "\"\n";
    return directive;
}
