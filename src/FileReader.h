#pragma once

#include <string>

#include "TextBuffer.h"

// Reads a whole file with the system's calls, so that a failure keeps the system's reason.
class FileReader {
public:
    enum class Result { OK, CANNOT_OPEN, CANNOT_READ };

    // Reads the whole file straight into the text, with room made once for the size the file
    // has when it is opened (a file that is not a regular one is read to its end). A last line
    // without a line feed gets one, like a line-by-line read. On failure the text is empty and
    // `error` tells why (a name holding a NUL byte names no file).
    static Result ReadText(const std::string& fileName, TextBuffer& text, int& error);
    static Result ReadText(const std::string& fileName, std::string& text, int& error);
};
