// Helpers the V7 record writers share.
#pragma once

#include <string>
#include <vector>

#include "dgn/v7/ZaDgIsffLibrary.h"
#include "dgn/v7/ZaDgIsffOutStream.h"
#include "dgn/v7/ZaDgIsffRecords.h"

namespace ZaDgIsffWrite {

inline std::string narrow(const ZaString& text) {
  std::string out;
  for (const wchar_t* c = text.c_str(); c && *c; ++c) out += char(*c & 0xFF);
  return out;
}

inline void writeLevelMask(CIsffOutStream& out, std::uint64_t levels) {
  for (int i = 0; i < 8; ++i) out.putByte(std::uint8_t(levels >> (8 * i)));
}

inline void writeBytes(CIsffOutStream& out, const std::vector<std::uint8_t>& bytes) {
  out.putBytes(bytes.data(), bytes.size());
}

/// Pads to a whole word: the end of a complex record's last component.
inline void padToWord(CIsffOutStream& out) {
  if (out.GetFilePosition() & 1) out.putByte(0);
}

/// The components one level deeper; the position after them.
inline std::uint64_t writeComponents(CIsffOutStream& out, const CIsffRecordsList& list) {
  ++out.m_depth;
  try {
    ZaDgIsffLibrary::SaveDGNFile(out, list);
  } catch (...) {
    --out.m_depth;
    throw;
  }
  --out.m_depth;
  padToWord(out);
  return out.GetFilePosition();
}

/// Writes the word count from `p` + 2 to `end` at `p`.
inline void patchLength(CIsffOutStream& out, std::uint64_t p, std::uint64_t end) {
  out.SetFilePosition(p);
  out.writeWord(std::uint16_t((end - p - 2) / 2));
  out.SetFilePosition(end);
}

/// Records whose bytes after their fields are held whole (linkages
/// included) keep the attribute index they were read with; a record made
/// afresh gets its linkages written after its fields.
inline void finishHeld(CIsffOutStream& out, const CDispHeader& header, bool held) {
  if (held) out.KeepAttributeIndex(header.attributeIndex());
  else out.WriteAttributes(header);
}

/// The 40-symbol code of a character (0 for any it lacks).
inline unsigned symbol40Code(wchar_t c) {
  if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
  if (c >= L'A' && c <= L'Z') return unsigned(c - L'A' + 1);
  if (c >= L'0' && c <= L'9') return unsigned(c - L'0' + 30);
  if (c == L':') return 27;
  if (c == L'.') return 28;
  if (c == L'_') return 29;
  return 0;
}

/// Packs up to 3 × `words` characters, three to a word; the words after
/// the text are 0.
inline void writeSymbol40(CIsffOutStream& out, const ZaString& text, std::size_t words) {
  const std::wstring s = text.c_str() ? text.c_str() : L"";
  for (std::size_t w = 0; w < words; ++w) {
    if (3 * w >= s.size()) {
      out.writeWord(0);
      continue;
    }
    unsigned v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = v * 40 + (3 * w + k < s.size() ? symbol40Code(s[3 * w + k]) : 0);
    out.writeWord(std::uint16_t(v));
  }
}
}  // namespace ZaDgIsffWrite
