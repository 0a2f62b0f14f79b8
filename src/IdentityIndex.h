#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class File;

// Finds a loaded record by its identity. Every include of every file is looked up here, so it
// is an open-addressing table whose slots are one cache line each: the hash, the record, and
// the identity's bytes themselves when they fit (as most paths do). A lookup then touches one
// line of memory, where following the record and then its identity's own memory would reach
// twice more into a heap as large as the code base's bookkeeping.
class IdentityIndex {
public:
    // Null when no record has this identity.
    File* Find(std::string_view identity) const;
    // The record's identity must be set and not be in the index yet.
    void Insert(File* file);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    static constexpr std::size_t kInlineBytes = 44;
    struct alignas(64) Slot {
        std::size_t hash = 0;
        File* file = nullptr;  // null: an empty slot
        std::uint32_t length = 0;
        // The identity, when it is no longer than kInlineBytes; else it is read from the record.
        char bytes[kInlineBytes] = {};
    };
    static_assert(sizeof(Slot) == 64, "a slot is one cache line");

    static bool Holds(const Slot& slot, std::string_view identity);
    void Grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};
