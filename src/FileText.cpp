#include "FileText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "FileReader.h"

namespace {

// A process may hold about 65,530 mappings; beyond this many files the rest are read, so
// that code bases of any size load.
constexpr std::size_t kMaxMappings = 50000;
std::size_t mappings = 0;

}  // namespace

FileText::FileText(FileText&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      mappedSize_(std::exchange(other.mappedSize_, 0)),
      owned_(std::move(other.owned_)) {}

FileText& FileText::operator=(FileText&& other) noexcept {
    if (this != &other) {
        Release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        owned_ = std::move(other.owned_);
    }
    return *this;
}

FileText::~FileText() {
    Release();
}

void FileText::Release() {
    if (mapped_ != nullptr) {
        ::munmap(const_cast<char*>(mapped_), mappedSize_);
        mapped_ = nullptr;
        --mappings;
    }
}

FileText::Result FileText::Load(const std::string& fileName, FileText& text, int& error) {
    text = FileText();
    // The system would read the name only up to a NUL byte and open another file.
    if (fileName.find('\0') == std::string::npos && mappings < kMaxMappings) {
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return Result::CANNOT_OPEN;
        }
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        if (regular && info.st_size > 0) {
            const auto size = static_cast<std::size_t>(info.st_size);
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                ::close(fd);
                text.mapped_ = static_cast<const char*>(mapped);
                text.mappedSize_ = size;
                ++mappings;
                return Result::OK;
            }
        }
        ::close(fd);
    }
    // Not a regular file (a folder fails here with its reason), an empty one, or no mapping.
    switch (FileReader::ReadText(fileName, text.owned_, error)) {
        case FileReader::Result::OK:
            return Result::OK;
        case FileReader::Result::CANNOT_OPEN:
            return Result::CANNOT_OPEN;
        case FileReader::Result::CANNOT_READ:
            return Result::CANNOT_READ;
    }
    return Result::CANNOT_READ;
}

FileText FileText::FromString(std::string bytes) {
    FileText text;
    text.owned_ = std::move(bytes);
    return text;
}

std::string_view FileText::View() const {
    return mapped_ != nullptr ? std::string_view(mapped_, mappedSize_) : std::string_view(owned_);
}
