// Fonts and drawing text styles of imported DGN text: the font name a DGN
// text is written with (a TrueType face or a shape-font file), the drawing
// style a text, a text node or a multiline text made from them takes (an
// existing one that draws the same way, else a new one), and the running
// format state of multiline contents that the style seeds.
#pragma once

#include <cstdint>

#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaFont;
class ZaDbText;
class ZaDgElement;
class ZaDgDatabase;
class ZaGiTextStyle;
class ZaDgTextNode2d;
class ZaDgTextNode3d;
class ZaDgText2d;
class ZaDgText3d;

namespace KV_DGN_IMPORT {

/// The format in force at the current end of the multiline contents being
/// built; every run writes a code only where it differs.
struct ZaDgTextNodeImportData {
  bool underline = false;
  bool overline = false;
  bool trueColor = false;
  bool bold = false;
  bool italic = false;
  bool fractionPending = false;
  std::uint32_t colorIndex = 0;
  std::uint32_t rgb = 0;
  ZaString fontName;
  double height = 0.0;
  double tracking = 1.0;
  double widthFactor = 1.0;
  double obliqueAngle = 0.0;
};

/// Has the shape file of a resource font written once per run (when the
/// font is one) and gives its file name: the name with ".shx".
ZaString ensureShxFontFile(const ZaString& name);
/// A shape-font name with its extension: kept when longer than four
/// characters with a "." fourth from the end, else ".shx" appended.
ZaString shapeFileName(const ZaString& name);

/// The font character set number of a DGN code page (238 for code pages
/// without one of their own).
int codePageToCharset(std::uint32_t codePage);

/// The font name of a DGN text: a TrueType face (`trueType` set) or a
/// shape-font file name (`trueType` cleared); empty, with `trueType`
/// untouched, when the text's font number has no font.
template <class Text>
ZaString getDgnTextFontName(const Text* text, bool& trueType);

/// The drawing text style of a text node or of a text that becomes a
/// multiline text, and the format state it starts the contents with.
/// Null without either database.
template <class Element>
ZaDbObjectId getDbTextStyle(const Element* element, double height, ZaDbDatabase* db, ZaDgTextNodeImportData& state,
                            bool zeroSize);

/// Gives a single-line text the drawing style of its DGN font ("Style-"
/// and the font name); the text keeps its style when the font is unknown.
template <class Text>
void setTextStyle(const Text* element, ZaDbText* text);

/// Whether a text in this font of the database draws through the host's
/// fast font in place of its own (the font table has a record for the
/// number and it is that font); false without a record.
bool fontIsMissing(const ZaDgDatabase* dgn, std::uint32_t fontNumber);

/// The bold state of a DGN text; always answered.
template <class Text>
bool getBold(const Text* element, bool& bold);
/// The italic state: slanted without a slant angle (one with an angle
/// draws oblique instead); always answered.
template <class Text>
bool getItalic(const Text* element, bool& italic);

/// Both null, or the same font file and font flags.
bool isFontsEqual(const ZaFont* a, const ZaFont* b);
/// A style of the drawing for `style`, marked used: the one of its style
/// name when it holds the very fonts, the text size and the flags, else
/// the first whose fonts are equal with the same text size and flags;
/// null when none (or without a drawing).
ZaDbObjectId getStyleForDbText(ZaDbDatabase* db, const ZaGiTextStyle& style);

/// The styles an import made, by the graphics style they came from.
void registerDbTextStyle(const ZaGiTextStyle& style, const ZaDbObjectId& id);
/// The first style the import made for a style drawing like `style` (the
/// same loaded fonts and flags, the same oblique angle, the width factor
/// too when `compareWidth`); null when none.
ZaDbObjectId getRegisteredDbTextStyle(const ZaGiTextStyle& style, bool compareWidth);
/// An equal style of the drawing, else a new one named "Style_<n>".
ZaDbObjectId createStyleForDbText(ZaDbDatabase* db, const ZaGiTextStyle& style, bool compareSize, bool zeroSize);

/// The characters resource fonts draw as symbols as the code points of
/// the converted font: "^" the degree sign, 200 the acute accent, 201 the
/// diameter sign, and the font's fraction glyphs from U+E000 on.
ZaString convertTextSymbolsFromRscToShx(const ZaDgDatabase* dgn, const ZaString& text, std::uint32_t fontNumber,
                                        bool hasFont);
/// The symbols of the fonts drawn from their own glyph tables (font 102)
/// as their Unicode characters.
void substituteCharsWithUnicode(std::uint32_t fontNumber, ZaString& text);

}  // namespace KV_DGN_IMPORT
