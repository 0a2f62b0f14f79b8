#include "IdentityIndex.h"

#include <algorithm>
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

bool IdentityIndex::Holds(const Slot& slot, std::string_view identity) {
    if (identity.size() <= kInlineBytes) {
        return slot.length == identity.size() &&
               std::memcmp(slot.bytes, identity.data(), identity.size()) == 0;
    }
    return slot.length > kInlineBytes && slot.file->identity == identity;
}

File* IdentityIndex::Find(std::string_view identity) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::size_t hash = HashOf(identity);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].file != nullptr; at = (at + 1) & mask) {
        if (slots_[at].hash == hash && Holds(slots_[at], identity)) {
            return slots_[at].file;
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
    while (slots_[at].file != nullptr) {
        at = (at + 1) & mask;
    }
    Slot& slot = slots_[at];
    slot.hash = hash;
    slot.file = file;
    // An identity longer than a slot holds is compared through its record (its length only
    // tells that it is long).
    slot.length = static_cast<std::uint32_t>(std::min<std::size_t>(identity.size(), UINT32_MAX));
    if (identity.size() <= kInlineBytes) {
        std::memcpy(slot.bytes, identity.data(), identity.size());
    }
    ++size_;
}

void IdentityIndex::Clear() {
    slots_.clear();
    size_ = 0;
}

void IdentityIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot());
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.file != nullptr) {
            std::size_t at = slot.hash & mask;
            while (slots_[at].file != nullptr) {
                at = (at + 1) & mask;
            }
            slots_[at] = slot;
        }
    }
}
