// This file must be compiled without coverage instrumentation: an instrumented file that names
// the counter section's bounds itself breaks the registration of the counters.

#include "SharedCoverage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// The bounds of the inline 8-bit counters of every instrumented file, set by the linker.
extern "C" {
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}

namespace sharedcoverage {
namespace {

std::uint8_t* shared = nullptr;

std::size_t Bytes() {
    return __start___sancov_cntrs == nullptr
               ? 0
               : static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

}  // namespace

bool Init() {
    if (Bytes() == 0) {
        return false;
    }
    void* mapped =
        ::mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    shared = static_cast<std::uint8_t*>(mapped);
    return true;
}

void ClearSaved() {
    if (shared != nullptr) {
        std::memset(shared, 0, Bytes());
    }
}

void SaveFromChild() {
    if (shared != nullptr) {
        std::memcpy(shared, __start___sancov_cntrs, Bytes());
    }
}

void TakeFromChild() {
    // A child that died before saving left zeros; what this process counted stays then.
    if (shared != nullptr &&
        std::any_of(shared, shared + Bytes(), [](std::uint8_t counter) { return counter != 0; })) {
        std::memcpy(__start___sancov_cntrs, shared, Bytes());
    }
}

}  // namespace sharedcoverage
