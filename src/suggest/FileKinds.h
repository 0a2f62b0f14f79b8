#pragma once

#include <string>

// What a file's extension or existence tells the suggestions.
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
};
