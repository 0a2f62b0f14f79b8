/*
 * Widens the allocator's top padding so the heap grows in large steps, then advises huge pages on
 * each page-aligned span the heap has grown by.
 */
#include "HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

std::uintptr_t HeapPages::advisedUpTo = 0;

namespace {

constexpr int kStepBytes = 32 << 20;
constexpr std::uintptr_t kPageBytes = 4096;

std::uintptr_t HeapTop() {
    return reinterpret_cast<std::uintptr_t>(::sbrk(0));
}

}  // namespace

void HeapPages::GrowInLargeSteps() {
    ::mallopt(M_TOP_PAD, kStepBytes);
    advisedUpTo = HeapTop();
}

void HeapPages::AdviseNewSteps() {
    const std::uintptr_t top = HeapTop() & ~(kPageBytes - 1);
    // From rounds up and top rounds down, so only whole pages are advised: 4097 starts at 8192.
    const std::uintptr_t from = (advisedUpTo + kPageBytes - 1) & ~(kPageBytes - 1);
    if (advisedUpTo == 0 || top <= from) {
        return;
    }
    ::madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
    advisedUpTo = top;
}
