// The FreeType side of one TrueType font: library, face, stream record,
// glyph cache and the values that map characters to glyphs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>

#include "runtime/text/ZaString.h"
#include "database/fonts/ZaTrueTypeGlyph.h"

/// Owned by its font; closes the library (and the face) on destruction.
struct ZaFTData {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Open_Args openArgs{};
  FT_StreamRec* stream = nullptr;
  std::map<wchar_t, std::unique_ptr<ZaTtfInfo>> glyphs;
  double scale = 1.0;
  std::uint32_t encoding = 0;
  int charOffset = 0;
  bool vertical = false;
  std::uint32_t ttfFlags = 0;
  ZaString fileName;
  ZaString typeface;
  std::uint32_t renderingMode = 0;
  std::uint16_t syntheticStyle = 0;

  ZaFTData() = default;
  ~ZaFTData();
  ZaFTData(const ZaFTData&) = delete;
  ZaFTData& operator=(const ZaFTData&) = delete;

  /// Closes the library and frees the stream record.
  void closeLibrary();
  /// FreeType's glyph index of `ch` after the symbol offset; 0 (the
  /// missing-glyph marker) for codes that leave the 16-bit range.
  FT_UInt glyphIndex(wchar_t ch) const;
};
