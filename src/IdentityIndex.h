#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class File;

// Finds a loaded record by its identity. Every include of every file is looked up here, so it
// is an open-addressing table of hashes, and the identities it compares are copied side by side
// into one text with the record each belongs to: a lookup touches its slot and one place in
// that text, both small enough to stay in the processor's cache, where following the record
// and then its identity's own memory would reach twice into a heap as large as the code base's
// bookkeeping.
class IdentityIndex {
public:
    // Null when no record has this identity.
    File* Find(std::string_view identity) const;
    // The record's identity must be set and not be in the index yet; it is copied in.
    void Insert(File* file);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::size_t hash = 0;
        // Where the entry starts in entries_, plus one: 0 marks an empty slot.
        std::size_t entry = 0;
    };
    // An entry: the record's address, the identity's length, then its bytes.
    struct EntryHead {
        File* file;
        std::size_t length;
    };

    EntryHead HeadAt(std::size_t entry) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::string entries_;
    std::size_t size_ = 0;
};
