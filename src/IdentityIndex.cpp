#include "IdentityIndex.h"

#include <cstdint>
#include <cstring>

#include "File.h"

namespace {

// The hash of an identity, eight bytes at a time: every include line is looked up, and a
// byte-wise hash of its identity cost more than the rest of the lookup. The final mixing
// spreads every byte into the low bits the table's mask keeps.
std::size_t HashOf(std::string_view identity) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = identity.size() * kMultiplier;
    std::size_t at = 0;
    for (; at + 8 <= identity.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, identity.data() + at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    if (at < identity.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, identity.data() + at, identity.size() - at);
        hash = (hash ^ word) * kMultiplier;
    }
    hash ^= hash >> 32;
    hash *= kMultiplier;
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash);
}

}  // namespace

IdentityIndex::EntryHead IdentityIndex::HeadAt(std::size_t entry) const {
    EntryHead head{};
    std::memcpy(&head, entries_.data() + entry, sizeof head);
    return head;
}

File* IdentityIndex::Find(std::string_view identity) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::size_t hash = HashOf(identity);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].entry != 0; at = (at + 1) & mask) {
        if (slots_[at].hash != hash) {
            continue;
        }
        const std::size_t entry = slots_[at].entry - 1;
        const EntryHead head = HeadAt(entry);
        if (head.length == identity.size() &&
            std::memcmp(entries_.data() + entry + sizeof head, identity.data(), head.length) == 0) {
            return head.file;
        }
    }
    return nullptr;
}

void IdentityIndex::Insert(File* file) {
    if ((size_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    const std::string_view identity = file->identity;
    const std::size_t hash = HashOf(identity);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].entry != 0) {
        at = (at + 1) & mask;
    }
    const EntryHead head{file, identity.size()};
    const std::size_t entry = entries_.size();
    entries_.append(reinterpret_cast<const char*>(&head), sizeof head);
    entries_.append(identity);
    slots_[at] = {hash, entry + 1};
    ++size_;
}

void IdentityIndex::Clear() {
    slots_.clear();
    entries_.clear();
    size_ = 0;
}

void IdentityIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot());
    entries_.reserve(slots_.size() / 2 * (sizeof(EntryHead) + 32));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry != 0) {
            std::size_t at = slot.hash & mask;
            while (slots_[at].entry != 0) {
                at = (at + 1) & mask;
            }
            slots_[at] = slot;
        }
    }
}
