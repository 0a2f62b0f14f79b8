#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of one loaded file for the whole run: the file mapped read-only where the system
// allows it, so that they are neither copied nor cleared on their way in, or else read into
// memory. The merge writes the kept lines straight from here.
class FileText {
public:
    enum class Result { OK, CANNOT_OPEN, CANNOT_READ };

    FileText() = default;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    FileText(FileText&& other) noexcept;
    FileText& operator=(FileText&& other) noexcept;
    ~FileText();

    // `error` tells why a load failed; the text is then empty.
    static Result Load(const std::string& fileName, FileText& text, int& error);
    // A text held in memory (records made without a file).
    static FileText FromString(std::string bytes);

    std::string_view View() const;

private:
    void Release();

    const char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::string owned_;
};
