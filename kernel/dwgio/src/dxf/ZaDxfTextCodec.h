// Text helpers shared by the DXF filers: caret escapes, hexadecimal chunks,
// integer parsing and the item kinds of group codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zadxf {

inline constexpr double kPi = 3.14159265358979323846;
/// Longest text wrString writes; longer texts are cut.
inline constexpr int kMaxStringLength = 2049;

/// Undoes caret escapes: "^J" is LF, "^ " is a caret; a final caret stays.
void caretDecode(std::string& text);
/// Writes every byte below 32 as a caret and the byte + 64, a caret as
/// "^ ". Returns false when nothing had to change (`out` is then empty).
bool caretEncode(const std::string& text, std::string& out);
/// Hexadecimal text to bytes: an odd count makes the first digit a byte of
/// its own; other characters count as 0.
void hexDecode(const std::string& text, std::vector<std::uint8_t>& out);
/// Bytes to upper-case hexadecimal text.
std::string hexEncode(const std::uint8_t* bytes, std::size_t count);
/// A signed decimal: leading blanks and a sign accepted, stops at the first
/// other character, no digits give 0, saturates at the 64-bit limits.
std::int64_t parseInt64(const char* text);
/// The handle in upper-case hexadecimal without leading zeros.
std::string handleText(std::uint64_t handle);
/// The shortest text that parses back to the same double.
std::string exactDouble(double value);

}  // namespace zadxf
