/*
 * Builds the exact text the tool prints, one newline-ended line at a time, so an expected output
 * is made by adding these pieces together in the order the tool prints them. Loaded is Reading
 * plus the parsing line, and each failure builder ends with a Reason line. The two constants are
 * whole file contents: a header holding only its guard, and a source holding only the include of
 * merged.h.
 */
#pragma once

// The tool's console lines as the end-to-end tables expect them.

#include <string>

namespace e2e {

// Fixed order, cpp first. ExtensionLines puts all source lines before all header lines, so a run
// with another list or order needs lines built by hand.
inline std::string SourceExtensionLines() {
    return "Registered source extension: cpp\n"
           "Registered source extension: c\n"
           "Registered source extension: c++\n"
           "Registered source extension: cxx\n";
}

inline std::string HeaderExtensionLines() {
    return "Registered header extension: hpp\n"
           "Registered header extension: h\n"
           "Registered header extension: h++\n"
           "Registered header extension: hh\n"
           "Registered header extension: hxx\n";
}

// The registration lines of the default extensions.
inline std::string ExtensionLines() {
    return SourceExtensionLines() + HeaderExtensionLines();
}

inline std::string Reading(const std::string& path) {
    return "Reading file: " + path + "\n";
}

inline std::string Loaded(const std::string& path) {
    return Reading(path) + "Parsing file " + path + "\n";
}

inline std::string MergeLines(const std::string& out = "merged") {
    return "Compiling header file...\n"
           "Compiling source file...\n"
           "Writing file: " +
           out + ".h\nWriting file: " + out + ".cpp\n";
}

// Two failure lines: the rejected path, then the hint naming the three extension options.
inline std::string UnknownExtension(const std::string& path) {
    return "Fail! File extension unknown #1! Path: " + path +
           "\nFail! Register its extension with --file-extensions-source or "
           "--file-extensions-header (a list given replaces the default one), or with "
           "--file-extensions-inline.\n";
}

inline std::string Reason(const std::string& reason) {
    return "Fail! Reason: " + reason + "\n";
}

// The default reason is the text for a missing path; CannotRead's default is the one for a
// directory, which opens but cannot be read.
inline std::string CannotOpen(const std::string& path,
                              const std::string& reason = "No such file or directory") {
    return "Fail! Unable to open ifilestream! Path: " + path + "\n" + Reason(reason);
}

inline std::string CannotRead(const std::string& path,
                              const std::string& reason = "Is a directory") {
    return "Fail! Unable to read ifilestream! Path: " + path + "\n" + Reason(reason);
}

// The line after an included file's failure lines that says which include asked for it.
inline std::string IncludedFrom(const std::string& file, std::size_t line) {
    return "Fail! Included from: " + file + ":" + std::to_string(line) + "\n";
}

inline constexpr char kEmptyHeader[] = "#pragma once\n";
inline constexpr char kEmptySource[] = "#include \"merged.h\"\n";

}  // namespace e2e
