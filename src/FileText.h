#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "FileReader.h"
#include "TextBuffer.h"

// The bytes of one loaded file, as they are on disk: for the whole run, or for a source or
// header whose block is written while loading, until then. The scan leaves them
// as they are and says which runs of them are kept; the merge writes those runs straight from
// here. (Mapping the files instead was measured slower: a page fault for every page of every
// small file costs more than reading it; with the pages filled by the mapping call, no faster
// than reading, and a whole page held for each small file.)
class FileText {
public:
    // `error` tells why a load failed; the text is then empty. `buffer`, when it held an
    // earlier text, lends its memory: a file that fits is read without a fresh allocation.
    static FileReader::Result Load(const std::string& fileName, FileText& text, int& error,
                                   TextBuffer buffer = TextBuffer()) {
        text.bytes_ = std::move(buffer);
        text.released_ = false;
        return FileReader::ReadText(fileName, text.bytes_, error);
    }
    // A text held in memory (records made without a file).
    static FileText FromString(std::string_view bytes) {
        FileText text;
        text.bytes_ = TextBuffer(bytes);
        return text;
    }

    std::string_view View() const { return bytes_.View(); }
    // Lets the bytes go, leaving the text empty; the buffer comes back for another load.
    TextBuffer Release() {
        released_ = true;
        return std::exchange(bytes_, TextBuffer());
    }
    // Empty because its bytes were let go, not because the file was empty or unreadable.
    bool Released() const { return released_; }

private:
    TextBuffer bytes_;
    bool released_ = false;
};
