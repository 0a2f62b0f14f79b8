#include "IdentityIndex.h"

#include <functional>

#include "File.h"

File* IdentityIndex::Find(std::string_view identity) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::size_t hash = std::hash<std::string_view>()(identity);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].file != nullptr; at = (at + 1) & mask) {
        if (slots_[at].hash == hash && slots_[at].file->identity == identity) {
            return slots_[at].file;
        }
    }
    return nullptr;
}

void IdentityIndex::Insert(File* file) {
    if ((size_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    const std::size_t hash = std::hash<std::string_view>()(file->identity);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].file != nullptr) {
        at = (at + 1) & mask;
    }
    slots_[at] = {hash, file};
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
