#pragma once

#include <cstddef>
#include <string>

// Byte-wise helpers the path library is built on. Every function treats a
// string as a sequence of single bytes, whatever its encoding.
namespace Waypath::Internal::Stringtools {

std::size_t CountChar(const std::string& text, char c);

// Lowers "A" to "Z" and the Latin-1 capitals 0xC4, 0xD6 and 0xDC; every other
// byte is copied unchanged.
std::string ToLower(const std::string& text);

// The lowering rule of ToLower for one byte, so callers can compare lowered
// bytes without building a lowered copy of a whole text.
char LowerByte(char c);

bool ContainsChar(const std::string& text, char c);

std::string Reverse(const std::string& text);

}  // namespace Waypath::Internal::Stringtools
