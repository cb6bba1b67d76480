// Resource (RSC) files built byte by byte for the font tests: the container
// header and directory, item tables and the font resources.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zatest_DgRscFontFixtures {
using Bytes = std::vector<std::uint8_t>;

// Low byte first unless big is set: 0x0102 becomes 02 01 00 00, or 00 00 01 02 with big.
inline void put32(Bytes& b, std::uint32_t v, bool big = false) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * (big ? 3 - i : i))));
}
inline void put16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
// Overwrites four bytes that must already exist, since the buffer is not grown; container() uses
// it to fill in header values known only at the end.
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// One glyph: its code, advance and stroke words.
struct FixtureChar {
  std::uint16_t code;
  std::uint16_t width;
  std::vector<std::int16_t> words;
};

// The first list in build() carries number and the second resourceId; glyph data is filed under
// resourceId alone.
struct FixtureFont {
  std::uint32_t number;
  std::string name;
  std::uint32_t resourceId;
  std::vector<FixtureChar> chars;
  std::uint16_t capHeight = 100, units = 100, ascent = 100, replacement = 0;
};

/// A resource file of fonts; `platform` 4 stores the list values
/// big-endian, 1 leaves names unpadded.
class RscBuilder {
 public:
  struct Type {
    std::uint32_t code;
    std::vector<std::pair<std::uint32_t, Bytes>> items;  // resource id, data
  };

  // Both lists keep the caller's font order, while the per-font items follow resource id order.
  // Apart from the lists, everything is written little-endian whatever the platform.
  Bytes build(const std::vector<FixtureFont>& fonts, std::uint32_t platform = 10,
              const std::vector<std::uint16_t>& fractions = {}) const {
    const bool big = platform == 4;
    std::vector<Type> types;
    types.push_back({0x66744C42, {{0, list(fonts, big, platform, true)}}});
    types.push_back({0x66744E4D, {{0, list(fonts, big, platform, false)}}});
    if (!fractions.empty()) {
      Bytes f;
      for (std::uint16_t c : fractions) put16(f, 0), put16(f, c);
      types.push_back({0x66744652, {{0, f}}});
    }
    Type header{0x66744844, {}}, chars{0x66744348, {}}, offsets{0x6674564F, {}}, vectors{0x66745643, {}};
    // The items of a font sit at the rank of its resource id.
    std::vector<FixtureFont> ranked(fonts);
    // Ids 5 and 2 give items in the order 2, 5; the stable sort leaves fonts with equal ids in the
    // caller's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const FixtureFont& x, const FixtureFont& y) { return x.resourceId < y.resourceId; });
    for (const FixtureFont& font : ranked) {
      header.items.push_back({font.resourceId, headerOf(font)});
      Bytes c, o, v;
      for (const FixtureChar& ch : font.chars) {
        put16(c, ch.code), put16(c, ch.width), put16(c, 0), put16(c, 0);
        c.insert(c.end(), 12, 0);
        // The offset is taken before the glyph's data is appended, and the size counts its 12-byte
        // zero prefix. With six words per glyph, the first gets offset 0 and size 24, the second
        // offset 24.
        put32(o, std::uint32_t(v.size()));
        put32(o, std::uint32_t(12 + 2 * ch.words.size()));
        v.insert(v.end(), 12, 0);
        for (std::int16_t w : ch.words) put16(v, std::uint16_t(w));
      }
      chars.items.push_back({font.resourceId, c});
      offsets.items.push_back({font.resourceId, o});
      vectors.items.push_back({font.resourceId, v});
    }
    for (Type* t : {&header, &chars, &offsets, &vectors}) types.push_back(*t);
    return container(types, platform);
  }

  // Lays out an 88-byte header, the item data, one table per type with 32 bytes per item, then a
  // directory with 24 bytes per type. Offsets count from the start of the file, so each is
  // recorded just before its block is appended.
  static Bytes container(const std::vector<Type>& types, std::uint32_t platform) {
    Bytes b(88, 0);
    std::vector<std::vector<std::uint32_t>> dataOffsets(types.size());
    for (std::size_t t = 0; t < types.size(); ++t)
      for (const auto& item : types[t].items) {
        dataOffsets[t].push_back(std::uint32_t(b.size()));
        b.insert(b.end(), item.second.begin(), item.second.end());
      }
    std::vector<std::uint32_t> tables;
    for (std::size_t t = 0; t < types.size(); ++t) {
      tables.push_back(std::uint32_t(b.size()));
      for (std::size_t i = 0; i < types[t].items.size(); ++i) {
        put32(b, 0), put32(b, types[t].items[i].first), put32(b, dataOffsets[t][i]);
        put32(b, std::uint32_t(types[t].items[i].second.size()));
        b.insert(b.end(), 16, 0);
      }
    }
    const std::uint32_t directory = std::uint32_t(b.size());
    for (std::size_t t = 0; t < types.size(); ++t) {
      put32(b, 0), put32(b, types[t].code), put32(b, std::uint32_t(types[t].items.size())), put32(b, tables[t]);
      put32(b, 0), put32(b, 0);
    }
    // The directory's position is known only after everything before it is written, so the zeroed
    // header is patched last.
    set32(b, 76, directory);
    set32(b, 80, std::uint32_t(types.size()));
    set32(b, 84, platform);
    return b;
  }

 private:
  static Bytes list(const std::vector<FixtureFont>& fonts, bool big, std::uint32_t platform, bool numbers) {
    Bytes b;
    put32(b, 0, big);
    put32(b, std::uint32_t(fonts.size()), big);
    for (const FixtureFont& f : fonts) {
      put32(b, 0, big);
      put32(b, 0);
      put32(b, numbers ? f.number : f.resourceId, big);
      // The stored length includes the terminating zero but not the padding.
      put32(b, std::uint32_t(f.name.size() + 1), big);
      b.insert(b.end(), f.name.begin(), f.name.end());
      b.push_back(0);
      if (platform != 1)
        while ((f.name.size() + 1) % 4 && (b.size() % 4)) b.push_back(0);
    }
    return b;
  }

  static Bytes headerOf(const FixtureFont& f) {
    std::uint16_t v[48] = {};
    v[16] = std::uint16_t(f.chars.size());
    // First and last codes come from list position, not from comparing values, so glyphs must be
    // listed in ascending code order for these to span the range.
    v[17] = f.chars.empty() ? 0 : f.chars.front().code;
    v[18] = f.chars.empty() ? 0 : f.chars.back().code;
    v[19] = f.replacement;
    v[25] = f.ascent;
    v[26] = f.units;
    v[27] = f.capHeight;
    Bytes b;
    for (std::uint16_t w : v) put16(b, w);
    return b;
  }
};

/// A closed square contour of `type` from (x0, y0) with side `s`.
inline std::vector<std::int16_t> square(std::int16_t type, std::int16_t x0, std::int16_t y0, std::int16_t s) {
  // Four corners follow the count, without repeating the start: square(1, 0, 0, 10) gives 1, 4, 0,
  // 0, 10, 0, 10, 10, 0, 10.
  return {type, 4, x0, y0, std::int16_t(x0 + s), y0, std::int16_t(x0 + s), std::int16_t(y0 + s), x0,
          std::int16_t(y0 + s)};
}
}  // namespace zatest_DgRscFontFixtures
