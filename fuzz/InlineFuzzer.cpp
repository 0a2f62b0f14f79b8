// Inline files that include each other along a random graph, run through the whole program in
// this process; see CheckInlineExpansion.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "InlineProperties.h"

namespace {

// Made once in a memory file system where there is one, and removed when the fuzzer exits.
const std::string& SandboxFolder() {
    static const std::string* const folder = [] {
        char inMemory[] = "/dev/shm/twofold-inline-XXXXXX";
        char onDisk[] = "/tmp/twofold-inline-XXXXXX";
        const char* made = ::mkdtemp(inMemory) != nullptr ? inMemory : ::mkdtemp(onDisk);
        if (made == nullptr) {
            std::perror("inline fuzzer: mkdtemp");
            std::abort();
        }
        auto* path = new std::string(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(SandboxFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = fuzzprops::CheckInlineExpansion(
        {reinterpret_cast<const char*>(data), size}, SandboxFolder() + "/tree");
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
