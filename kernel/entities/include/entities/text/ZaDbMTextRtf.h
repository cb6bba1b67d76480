// MText as Rich Text Format: the font and colour tables an export collects
// while it writes the laid-out fragments, and the document writer.
//
// "Hello" in Arial (character set 0), colour by layer, one line:
//   {\rtf1\ansi{\fonttbl{\f0\fnil\fprq2\fcharset0 Arial;}}
//   {\colortbl\red0\green0\blue0;}
//   \pard\plain\f0 \cf0\fs49 Hello\par }
#pragma once

#include <vector>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
struct ZaMTextRendererData;

/// The fonts of an RTF document; a font's position is its RTF number.
class rtfFontTable {
 public:
  /// The number of the style's font description, added when new: a shape
  /// font is "System" with a big font, else "Txt"; a TrueType font its
  /// typeface with its character set.
  unsigned getFont(ZaGiTextStyle style);
  /// "{\fonttbl{\f0...}...}" and a line end.
  ZaString getFontTable() const;

 private:
  std::vector<ZaString> m_fonts;
};

/// The colours of an RTF document; number 0 is black.
class rtfColorTable {
 public:
  /// The number of the colour's RGB, added when new: a true colour by its
  /// channels, any other by the palette entry of its index's low 8 bits
  /// (by layer and by block give black).
  unsigned getRTFColor(const ZaCmEntityColor& color);
  /// "{\colortbl...}" and a line end.
  ZaString getColorTable() const;

 private:
  std::vector<ZaString> m_colors{ZaString(L"\\red0\\green0\\blue0;")};
};

/// The RTF document of `data`'s contents laid out in `base` style (single
/// column): a "\pard\plain" paragraph for each MText paragraph, each line
/// ending in "\par ", each fragment with its font, colour, size and line
/// attributes; fragments in the entity's own colour take `color`.
/// `fieldContents`: the contents are field codes to show.
ZaString zaDbMTextRtfString(const ZaMTextRendererData& data, const ZaGiTextStyle& base, const ZaCmEntityColor& color,
                            ZaDbDatabase* db, bool fieldContents = false);
