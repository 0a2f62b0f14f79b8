#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CodeFacts;

// What a file's extension, name or existence tells the suggestions.
class FileKinds {
public:
    // Extensions of files written to be expanded where they are included, and of sources and
    // headers that the default lists lack.
    static bool IsInline(const std::string& extension) {
        return extension == "inl" || extension == "ipp" || extension == "tpp" ||
               extension == "tcc" || extension == "def";
    }
    static bool IsSource(const std::string& extension) {
        return extension == "cc" || extension == "cp" || extension == "C" || extension == "CC" ||
               extension == "CPP" || extension == "CXX";
    }
    static bool IsHeader(const std::string& extension) {
        return extension == "H" || extension == "HPP" || extension == "HXX" || extension == "HH";
    }
    // A file (not a folder) at the path.
    static bool Exists(const std::string& path);

    // A header of the C or C++ standard library or of POSIX, named as an include names it
    // ("errno.h", "sys/types.h", "vector"): the compiler's own search finds it.
    static bool IsStandardHeader(std::string_view name);
    // Whether the include line at `line` of the file at `path` stands inside a conditional
    // block other than the file's include guard: the file it names is optional (false when
    // the file cannot be read).
    static bool OptionalAt(const std::string& path, std::size_t line);
    // Whether `line` of the file stands inside a conditional block other than its include
    // guard and an "#ifndef MACRO" (around a #define of MACRO it only keeps a second
    // definition out): another branch, or another build, may not see the line.
    static bool InConditionalBlock(const CodeFacts& facts, std::size_t line,
                                   std::string_view macro = {});
};
