// Group codes that result buffers treat apart from their value kind.
#pragma once

namespace zaresbuf {
/// Codes whose node holds an object id itself: -1, -2 and 5006.
inline bool isIdCode(int code) { return code == -1 || code == -2 || code == 5006; }
/// Codes that hold an object: a selection set (5007) or a nested chain (5023).
inline bool isObjectCode(int code) { return code == 5007 || code == 5023; }
/// Codes that carry no value at all and compare by code alone.
inline bool isValueless(int code) {
  return code == 5000 || code == -3 || code == 5014 || (code >= 5016 && code <= 5019) || code == 5021;
}
}  // namespace zaresbuf
