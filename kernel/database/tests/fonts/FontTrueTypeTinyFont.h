// A tiny TrueType font built in memory for the tests: chosen OS/2 heights,
// a square "notdef", one four-point glyph mapped at chosen codes, a space,
// and optionally vertical metrics or a broken glyph location.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/testsupport/FontTestSupport.h"

// Builds a complete font file as a byte vector, so tests can choose the metrics and outlines they
// measure. tinyFont turns the options into separate big-endian tables, with the tinyfont helpers
// producing the outlines, character map and family name, then joins them behind a table directory.
// Glyph numbers are fixed: 0 is the notdef square, 1 the four-point shape, 2 the space. The glyf,
// loca, hmtx, maxp and cmap tables must agree on them, so adding a glyph means changing them
// together.
struct TinyFontOptions {
  int unitsPerEm = 2048;
  // Ascent plus descent, 2288 by default, enters the scale the metric tests expect, so changing
  // these defaults changes their numbers.
  int winAscent = 1854;
  int winDescent = 434;
  int averageWidth = 904;
  int glyphTop = 1466;               // yMax of the four-point glyph (x 100..900, y 0..top)
  std::vector<std::uint16_t> codes = {0x41};  // codes of the four-point glyph
  bool vertical = false;             // add vhea and vmtx
  bool nonUnicodeMaps = false;       // a Macintosh map without codes, then a symbol map
  bool brokenGlyph = false;          // the four-point glyph claims more points than its data holds
};

namespace tinyfont {

// Keeps only the low 16 bits. Callers mask negative values to two's complement, so -434 is stored
// as FE 4E.
inline void be16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}
inline void be32(Bytes& b, std::uint32_t v) {
  be16(b, v >> 16);
  be16(b, v & 0xFFFF);
}

// A simple glyph of one closed contour of on-curve points.
inline Bytes glyph(const std::vector<std::pair<int, int>>& pts) {
  Bytes g;
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
  for (auto [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  be16(g, 1);
  for (int v : {x0, y0, x1, y1}) be16(g, unsigned(v) & 0xFFFF);
  // Index of the contour's last point, 3 for four points. An empty list would wrap to 0xFFFF, so
  // pts needs at least one point.
  be16(g, unsigned(pts.size() - 1));
  be16(g, 0);  // no instructions
  // Flag 0x01 marks an on-curve point with no short or repeat bits, so a full 16-bit delta must
  // follow for each coordinate, even a zero one.
  for (std::size_t i = 0; i < pts.size(); ++i) g.push_back(0x01);
  // Coordinates are differences from the previous point, all x before all y: x values 50, 50, 550,
  // 550 become 50, 0, 500, 0.
  int at = 0;
  for (auto [x, y] : pts) be16(g, unsigned(x - at) & 0xFFFF), at = x;
  at = 0;
  for (auto [x, y] : pts) be16(g, unsigned(y - at) & 0xFFFF), at = y;
  while (g.size() % 2) g.push_back(0);
  return g;
}

// A format-4 map of single codes to glyphs.
inline Bytes cmap(const std::map<std::uint16_t, std::uint16_t>& codes) {
  Bytes sub;
  // Format 4 must end with a segment for 0xFFFF, hence one more than the codes.
  const unsigned segs = unsigned(codes.size() + 1);
  be16(sub, 4);
  be16(sub, 16 + 8 * segs);
  be16(sub, 0);
  be16(sub, segs * 2);
  be16(sub, 2), be16(sub, 0), be16(sub, segs * 2 - 2);
  // Segments must ascend by end code, which the ordered map provides.
  for (auto [c, g] : codes) be16(sub, c);
  be16(sub, 0xFFFF);
  be16(sub, 0);
  for (auto [c, g] : codes) be16(sub, c);
  be16(sub, 0xFFFF);
  // The reader adds this delta to the code modulo 65536: for 0x41 and glyph 1 it is 0xFFC0, and
  // 0x41 + 0xFFC0 wraps to 1.
  for (auto [c, g] : codes) be16(sub, unsigned(g - c) & 0xFFFF);
  be16(sub, 1);
  for (unsigned i = 0; i < segs; ++i) be16(sub, 0);
  Bytes t;
  be16(t, 0), be16(t, 1), be16(t, 3), be16(t, 1), be32(t, 12);
  t.insert(t.end(), sub.begin(), sub.end());
  return t;
}

// An empty Macintosh map (1, 0) followed by a symbol map (3, 0) of `codes`.
inline Bytes nonUnicodeCmap(const std::map<std::uint16_t, std::uint16_t>& codes) {
  const Bytes empty = cmap({});
  const Bytes full = cmap(codes);
  // Drops the 12-byte header and record that cmap() puts before its subtable. Two records need 20
  // bytes, and the empty subtable takes 24, so the symbol map starts at 44.
  const Bytes emptySub(empty.begin() + 12, empty.end()), fullSub(full.begin() + 12, full.end());
  Bytes t;
  be16(t, 0), be16(t, 2);
  be16(t, 1), be16(t, 0), be32(t, 20);
  be16(t, 3), be16(t, 0), be32(t, std::uint32_t(20 + emptySub.size()));
  t.insert(t.end(), emptySub.begin(), emptySub.end());
  t.insert(t.end(), fullSub.begin(), fullSub.end());
  return t;
}

inline Bytes name(const std::string& family) {
  Bytes t;
  be16(t, 0), be16(t, 1), be16(t, 18);
  be16(t, 3), be16(t, 1), be16(t, 0x409), be16(t, 1), be16(t, unsigned(family.size() * 2)), be16(t, 0);
  // Widens each char to one UTF-16 unit, so the family must be ASCII.
  for (char c : family) be16(t, unsigned(c));
  return t;
}

}  // namespace tinyfont

/// The font file of `options`, family name "Tiny".
inline Bytes tinyFont(const TinyFontOptions& options) {
  using namespace tinyfont;
  const int top = options.glyphTop;
  const Bytes notdef = glyph({{50, 0}, {50, 700}, {550, 700}, {550, 0}});
  Bytes shape = glyph({{100, 0}, {100, top}, {900, top}, {900, 0}});
  // Byte 11 is the low byte of the last point index, after the ten-byte header. The size stays the
  // same, so the loca offsets still hold.
  if (options.brokenGlyph) shape[11] = 0xF0;  // last point index 240
  Bytes glyf = notdef;
  glyf.insert(glyf.end(), shape.begin(), shape.end());
  Bytes loca;  // short offsets: notdef, shape, space (empty), end
  // Short offsets count 16-bit words, which is why glyph() pads to even length. A 34-byte notdef
  // puts the shape at 17; equal offsets make the space empty.
  const unsigned shapeAt = unsigned(notdef.size() / 2);
  for (unsigned v : {0u, shapeAt, unsigned(glyf.size() / 2), unsigned(glyf.size() / 2)}) be16(loca, v);
  std::map<std::uint16_t, std::uint16_t> codes = {{0x20, 2}};
  for (std::uint16_t c : options.codes) codes[c] = 1;
  // Sorted by tag, as the table directory requires. References into a std::map stay valid while
  // further tables are added.
  std::map<std::string, Bytes> tables;
  Bytes& head = tables["head"];
  be32(head, 0x00010000), be32(head, 0x00010000), be32(head, 0), be32(head, 0x5F0F3CF5);
  be16(head, 0x000B), be16(head, unsigned(options.unitsPerEm));
  for (int i = 0; i < 4; ++i) be32(head, 0);
  be16(head, 50), be16(head, 0), be16(head, 900), be16(head, unsigned(top));
  be16(head, 0), be16(head, 8), be16(head, 2), be16(head, 0), be16(head, 0);
  Bytes& hhea = tables["hhea"];
  be32(hhea, 0x00010000), be16(hhea, unsigned(options.winAscent)), be16(hhea, unsigned(-options.winDescent) & 0xFFFF);
  be16(hhea, 0), be16(hhea, 1000);
  for (int i = 0; i < 11; ++i) be16(hhea, i == 3 ? 1 : 0);  // caret slope rise 1
  be16(hhea, 3);
  Bytes& maxp = tables["maxp"];
  be32(maxp, 0x00010000), be16(maxp, 3), be16(maxp, 4), be16(maxp, 1);
  for (int i = 0; i < 10; ++i) be16(maxp, i == 2 ? 2 : 0);
  be16(maxp, 0);
  Bytes& os2 = tables["OS/2"];
  be16(os2, 0), be16(os2, unsigned(options.averageWidth)), be16(os2, 400), be16(os2, 5), be16(os2, 0);
  for (int i = 0; i < 11; ++i) be16(os2, 0);
  for (int i = 0; i < 10; ++i) os2.push_back(0);
  for (int i = 0; i < 4; ++i) be32(os2, 0);
  for (char c : std::string("TEST")) os2.push_back(std::uint8_t(c));
  be16(os2, 0x40), be16(os2, 0x20), be16(os2, 0xFFFF);
  be16(os2, unsigned(options.winAscent)), be16(os2, unsigned(-options.winDescent) & 0xFFFF), be16(os2, 0);
  be16(os2, unsigned(options.winAscent)), be16(os2, unsigned(options.winDescent));
  Bytes& hmtx = tables["hmtx"];
  for (auto [adv, lsb] : {std::pair{600, 50}, {1000, 100}, {500, 0}}) be16(hmtx, unsigned(adv)), be16(hmtx, unsigned(lsb));
  tables["cmap"] = options.nonUnicodeMaps ? nonUnicodeCmap(codes) : cmap(codes);
  tables["glyf"] = glyf;
  tables["loca"] = loca;
  tables["name"] = name("Tiny");
  Bytes& post = tables["post"];
  be32(post, 0x00030000);
  for (int i = 0; i < 7; ++i) be32(post, 0);
  if (options.vertical) {
    Bytes& vhea = tables["vhea"];
    be32(vhea, 0x00010000), be16(vhea, 500), be16(vhea, unsigned(-500) & 0xFFFF), be16(vhea, 0), be16(vhea, 1000);
    for (int i = 0; i < 11; ++i) be16(vhea, 0);
    be16(vhea, 3);
    Bytes& vmtx = tables["vmtx"];
    for (int i = 0; i < 3; ++i) be16(vmtx, 1000), be16(vmtx, 0);
  }
  Bytes out;
  be32(out, 0x00010000), be16(out, unsigned(tables.size())), be16(out, 0), be16(out, 0), be16(out, 0);
  // Offsets count from the file start, past the directory: ten tables put the first at 172.
  std::uint32_t at = std::uint32_t(12 + 16 * tables.size());
  Bytes data;
  for (auto& [tag, t] : tables) {
    while (t.size() % 4) t.push_back(0);
    for (char c : tag) out.push_back(std::uint8_t(c));
    be32(out, 0), be32(out, at + std::uint32_t(data.size())), be32(out, std::uint32_t(t.size()));
    data.insert(data.end(), t.begin(), t.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}
