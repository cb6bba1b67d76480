// One resource (RSC) vector font as read from a resource file or built in:
// its header words, character records, glyph words and the index from
// character code to record, with the reader of RSC font files and the
// built-in fast font "CHAR_FAST_FONT".
//
// A glyph is a list of strokes, each a type word, a point count n and n
// points (x, y) in font units, y = 0 on the base line. For example the
// words {1, 2, 43, 0, 43, 22} are one open stroke from (43, 0) to (43, 22);
// type 0 is a lone word, type 2 and above a filled contour.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

/// One character record: code, advance and the extents as stored, the 12
/// bytes kept, and the glyph's top and bottom computed by the font.
struct ZaRscFontCharacter {
  std::uint16_t code = 0;
  std::uint16_t width = 0;
  std::uint16_t left = 0;
  std::uint16_t right = 0;
  std::uint8_t kept[12] = {};
  std::int16_t top = 0;
  std::int16_t bottom = 0;
};

/// One glyph: its offset in the vector resource and its words.
struct ZaRscFontVectorOffset {
  std::uint32_t offset = 0;
  std::uint32_t wordCount = 0;
  std::vector<std::int16_t> words;
};

/// The 96-byte font header as 48 little-endian words; the named fields are
/// the ones the fonts read, the others are kept as stored.
struct ZaRscFontHeader {
  std::uint16_t values[48] = {};
  std::uint16_t characterCount() const { return values[16]; }
  std::uint16_t firstCode() const { return values[17]; }
  std::uint16_t lastCode() const { return values[18]; }
  std::uint16_t replacementCode() const { return values[19]; }
  std::uint16_t ascent() const { return values[25]; }
  std::uint16_t units() const { return values[26]; }
  std::uint16_t capHeight() const { return values[27]; }
  std::uint16_t defaultWidth() const { return values[28]; }
  std::uint16_t spaceWidth() const { return values[30]; }
  void setCharacterCount(std::uint16_t v) { values[16] = v; }
  void setUnits(std::uint16_t v) { values[26] = v; }
  void setCapHeight(std::uint16_t v) { values[27] = v; }
};

/// A font as read: a value, copied whole.
class ZaRscFontDescriptor {
 public:
  std::uint32_t number = 0;
  std::uint32_t resourceIndex = 0;
  ZaString name;
  ZaRscFontHeader header;
  std::uint16_t fractionFirst = 0;
  std::uint16_t fractionLast = 0;
  std::vector<ZaRscFontCharacter> characters;
  std::map<std::uint16_t, std::uint32_t> codeMap;
  std::vector<ZaRscFontVectorOffset> vectors;

  /// The position of `code`'s record (copied to `out`), or 0xFFFFFFFF when
  /// the font has no such character.
  std::uint32_t getCharacterInfo(std::uint16_t code, ZaRscFontCharacter& out) const;
  /// The words of glyph `position`; empty past the glyph list.
  const std::vector<std::int16_t>& glyph(std::uint32_t position) const;
};

namespace ZaRscFontFile {
/// The fast font's name, the fallback of every resource font.
inline constexpr const wchar_t* kFastFontName = L"CHAR_FAST_FONT";
/// The largest resource file read (bytes); larger files are not fonts.
inline constexpr std::uint64_t kMaxFileSize = 64ull << 20;

/// Reads every font of a resource file's bytes into `fonts` (resized to
/// the number of fonts). False for bytes that hold no fonts or whose font
/// resources run past the bytes or state counts beyond them; the fonts
/// filled before the fault stay in `fonts`.
bool loadRscData(const std::uint8_t* data, std::uint64_t size, std::vector<ZaRscFontDescriptor>& fonts);
/// The same from a file: false for an empty path, a file that does not
/// open or is larger than kMaxFileSize.
bool loadRscFile(const ZaString& path, std::vector<ZaRscFontDescriptor>& fonts);
/// The built-in fast font: number 127, 89 characters (codes 33 to 95 and
/// 97 to 122), each 126 units wide, open strokes only.
void initRscDefaultFont(ZaRscFontDescriptor& font);
}  // namespace ZaRscFontFile
