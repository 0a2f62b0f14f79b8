#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class File;

// Finds a loaded record by its identity. Every include of every file is looked up here, so it
// is an open-addressing table of hashes and record pointers: a lookup mostly touches one slot
// and the one identity it compares, where a node-based map would chase several pointers.
class IdentityIndex {
public:
    // Null when no record has this identity.
    File* Find(std::string_view identity) const;
    // The record's identity must be set and not be in the index yet.
    void Insert(File* file);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::size_t hash = 0;
        File* file = nullptr;
    };

    void Grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};
