#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

// Bytes read from a file, in memory that is not filled before the read fills it: growing a
// std::string to a file's size writes a zero into every byte first, which for a run over many
// files is as much memory traffic again as the reads themselves.
class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string_view bytes) {
        Reserve(bytes.size());
        Append(bytes);
    }
    TextBuffer(TextBuffer&& other) noexcept
        : bytes_(std::move(other.bytes_)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    std::string_view View() const { return {bytes_.get(), size_}; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }

    // Room for `capacity` bytes in all; the bytes held so far stay.
    void Reserve(std::size_t capacity) {
        if (capacity <= capacity_) {
            return;
        }
        std::unique_ptr<char[]> larger(new char[capacity]);
        if (size_ > 0) {
            std::memcpy(larger.get(), bytes_.get(), size_);
        }
        bytes_ = std::move(larger);
        capacity_ = capacity;
    }
    // Where `count` more bytes are to be written, after the bytes held (room is made); they
    // count once Grow says how many were.
    char* Tail(std::size_t count) {
        if (size_ + count > capacity_) {
            Reserve(std::max(size_ + count, capacity_ * 2));
        }
        return bytes_.get() + size_;
    }
    void Grow(std::size_t count) { size_ += count; }

    void Append(std::string_view bytes) {
        if (!bytes.empty()) {
            std::memcpy(Tail(bytes.size()), bytes.data(), bytes.size());
            Grow(bytes.size());
        }
    }
    void Clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
