#include "WriteIfChanged.h"

#include <fstream>

bool WriteIfChanged::HoldsExactly(const std::string& fileName, const std::string& text) {
    std::ifstream stream(fileName, std::ios::binary | std::ios::ate);
    if (!stream.good()) {
        return false;
    }
    // A folder opens too but has no size; any read problem means "write it".
    const std::streamoff size = stream.tellg();
    if (size < 0 || static_cast<std::size_t>(size) != text.size()) {
        return false;
    }
    stream.seekg(0);
    std::string existing(text.size(), '\0');
    stream.read(existing.data(), static_cast<std::streamsize>(existing.size()));
    return stream.good() && existing == text;
}
