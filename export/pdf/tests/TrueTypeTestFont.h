// Helpers of the TrueType tests: big-endian byte writers, a builder of small
// fonts from tables, and the real font files the tests read when present.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/io/ZaByteReader.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "pdf/truetype/sft.h"

namespace tttest {

using Bytes = zatest::Bytes;

inline void be16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}
inline void be32(Bytes& b, std::uint32_t v) {
  be16(b, v >> 16);
  be16(b, v & 0xFFFF);
}
inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
/// Big-endian values of bytes the caller knows to be there.
inline std::uint16_t get16(const std::uint8_t* p, std::size_t at) { return ZaByteReader(p, at + 2).u16beAt(at); }
inline std::uint32_t get32(const std::uint8_t* p, std::size_t at) { return ZaByteReader(p, at + 4).u32beAt(at); }

inline std::uint32_t tag(const char* t) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint8_t(t[3]);
}

/// An sfnt image of the given tables (directory in tag order, 4-byte padding).
inline Bytes buildFont(const std::map<std::uint32_t, Bytes>& tables, std::uint32_t version = 0x00010000) {
  Bytes b;
  be32(b, version);
  be16(b, std::uint32_t(tables.size()));
  be16(b, 0);
  be16(b, 0);
  be16(b, 0);
  std::uint32_t offset = 12 + 16 * std::uint32_t(tables.size());
  for (const auto& [t, data] : tables) {
    be32(b, t);
    be32(b, 0);
    be32(b, offset);
    be32(b, std::uint32_t(data.size()));
    offset += (std::uint32_t(data.size()) + 3) & ~3u;
  }
  for (const auto& [t, data] : tables) {
    b.insert(b.end(), data.begin(), data.end());
    while (b.size() % 4) b.push_back(0);
  }
  return b;
}

inline Bytes headTable(std::uint32_t unitsPerEm, int indexToLocFormat) {
  Bytes h(54, 0);
  put16(h, 18, unitsPerEm);
  put16(h, 50, std::uint32_t(indexToLocFormat) & 0xFFFF);
  return h;
}

inline Bytes maxpTable(std::uint32_t numGlyphs) {
  Bytes m;
  be32(m, 0x00005000);
  be16(m, numGlyphs);
  return m;
}

/// A name table of one (1, 0, 0, nameID) record holding `text`.
inline Bytes nameTable(std::uint16_t nameID, const std::string& text) {
  Bytes n;
  be16(n, 0);
  be16(n, 1);
  be16(n, 18);
  for (std::uint32_t v : {1u, 0u, 0u, std::uint32_t(nameID), std::uint32_t(text.size()), 0u}) be16(n, v);
  n.insert(n.end(), text.begin(), text.end());
  return n;
}

/// cmap with one (platform, encoding) record pointing at `subtable`.
inline Bytes cmapTable(std::uint16_t platform, std::uint16_t encoding, const Bytes& subtable) {
  Bytes c;
  be16(c, 0);
  be16(c, 1);
  be16(c, platform);
  be16(c, encoding);
  be32(c, 12);
  c.insert(c.end(), subtable.begin(), subtable.end());
  return c;
}

/// A font of the given glyph bodies with a short loca, glyf, and the required
/// tables; `extra` adds or replaces tables.
inline Bytes fontOfGlyphs(const std::vector<Bytes>& glyphs, const std::map<std::uint32_t, Bytes>& extra = {},
                          bool longLoca = false) {
  Bytes glyf, loca;
  for (const Bytes& g : glyphs) {
    longLoca ? be32(loca, std::uint32_t(glyf.size())) : be16(loca, std::uint32_t(glyf.size() / 2));
    glyf.insert(glyf.end(), g.begin(), g.end());
    if (!longLoca && glyf.size() % 2) glyf.push_back(0);
  }
  longLoca ? be32(loca, std::uint32_t(glyf.size())) : be16(loca, std::uint32_t(glyf.size() / 2));
  Bytes format6;
  for (std::uint32_t v : {6u, 10u, 0u, 0u, 0u}) be16(format6, v);
  std::map<std::uint32_t, Bytes> t = {{tag("head"), headTable(1000, longLoca ? 1 : 0)},
                                      {tag("maxp"), maxpTable(std::uint32_t(glyphs.size()))},
                                      {tag("loca"), loca},
                                      {tag("glyf"), glyf},
                                      {tag("name"), nameTable(6, "Test")},
                                      {tag("cmap"), cmapTable(3, 1, format6)}};
  for (const auto& [k, v] : extra) t[k] = v;
  return buildFont(t);
}

/// A composite glyph body of the given (flags, index, arguments...) words.
inline Bytes compositeGlyph(const std::vector<std::uint32_t>& words) {
  Bytes g;
  be16(g, 0xFFFF);
  for (int i = 0; i < 4; ++i) be16(g, 0);
  for (std::uint32_t w : words) be16(g, w);
  return g;
}

/// A simple glyph of one contour: the given points as 16-bit deltas.
inline Bytes simpleGlyph(const std::vector<std::pair<int, int>>& pts) {
  Bytes g;
  be16(g, 1);
  for (int i = 0; i < 4; ++i) be16(g, 0);
  be16(g, std::uint32_t(pts.size() - 1));
  be16(g, 0);
  for (std::size_t i = 0; i < pts.size(); ++i) g.push_back(1);
  int px = 0, py = 0;
  for (const auto& p : pts) be16(g, std::uint32_t(p.first - px) & 0xFFFF), px = p.first;
  for (const auto& p : pts) be16(g, std::uint32_t(p.second - py) & 0xFFFF), py = p.second;
  return g;
}

inline Bytes readFile(const char* path) {
  Bytes b;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return b;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

/// A font opened from bytes it keeps alive; `result` is OpenTTFont's code,
/// expected to be 0 unless the test says otherwise.
struct OpenedFont {
  Bytes data;
  KV_PDF::TrueType::TTFont* font = nullptr;
  int result = -1;
  explicit OpenedFont(Bytes d, bool mustOpen = true) : data(std::move(d)) {
    result = KV_PDF::TrueType::OpenTTFont("t.ttf", data.data(), std::uint32_t(data.size()), 0, &font);
    if (mustOpen) {
      EXPECT_EQ(result, 0);
    }
  }
  ~OpenedFont() { KV_PDF::TrueType::CloseTTFont(font); }
  OpenedFont(const OpenedFont&) = delete;
  OpenedFont& operator=(const OpenedFont&) = delete;
};

}  // namespace tttest
