// Fonts and drawing text styles of imported DGN text. A DGN text names a
// font by number; the font is a TrueType face, a shape font or a resource
// font (which the import may map to a TrueType face, or write as a shape
// font of the same name). A multiline text takes a style that draws like
// its graphics text style (an existing one when there is one); a
// single-line text a style named after its font.
#include "DgnTextStyles.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <string>

#include "../module/DgnImportContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgnimport/module/DgnProperties.h"
#include "entities/text/ZaDbText.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgnstyles {

// Heights, lengths, slants and width factors at or below this count as zero, and differences
// within it count as equal.
constexpr double kZero = 1e-10;
/// Share of the length multiplier that character spacing is measured in.
constexpr double kTrackingBase = 0.7;

// The element's own database wins; the running import's database is used only when the element is
// null or has no DGN database. The result can still be null, so callers test it or pass it on to
// code that does.
ZaDgDatabase* dgnOf(const ZaDgElement* element) {
  ZaDgDatabase* db = element ? dynamic_cast<ZaDgDatabase*>(element->database()) : nullptr;
  const DgnImportContext* context = currentImportContext();
  return db ? db : context ? context->dgnDatabase : nullptr;
}

// A null database gives a null font pointer here, which lets callers test only the font.
ZaDgFontTableRecordPtr fontOf(const ZaDgDatabase* dgn, std::uint32_t number) {
  return dgn ? ZaDgFontTable::getFont(dgn, number) : ZaDgFontTableRecordPtr();
}

// Both type tests dereference the font, so the caller has to rule out a null pointer first.
bool isTrueType(const ZaDgFontTableRecordPtr& font) { return font->getType() == kFontTypeTrueType; }
bool isRsc(const ZaDgFontTableRecordPtr& font) { return font->getType() == kFontTypeRsc; }

/// The TrueType face the import's exchange map gives a resource font;
/// empty when it gives none.
ZaString rscMapping(const ZaString& name) {
  const DgnImportContext* context = currentImportContext();
  if (!context || !context->properties || !context->properties->rscFonts) return ZaString();
  return context->properties->rscFonts->getTrueTypeFontByRscFont(name);
}

/// A filled resource font gives way to the host's alternate font, else to
/// its fast font, when the import does not convert filled fonts.
ZaDgFontTableRecordPtr unfilled(const ZaDgDatabase* dgn, const ZaDgFontTableRecordPtr& font) {
  // The font must not be null. The result may be of another type than the font passed in, so a
  // caller has to ask for its type again afterwards.
  const DgnImportContext* context = currentImportContext();
  if (!dgn || !isRsc(font) || !context || !context->properties || context->properties->convertFilledRscFonts)
    return font;
  ZaSmartPtr<ZaDgFontTable> table = dgn->getFontTable();
  if (table.isNull()) return font;
  auto* pe = dynamic_cast<ZaDgFontTablePE*>(table->queryX(ZaDgFontTablePE::desc()));
  if (!pe) throw ZaError(eNotThatKindOfClass);
  if (!pe->isFilledRscFont(table.get(), font->getName())) return font;
  ZaDgHostAppServices* host = dgn->appServices();
  if (!host) return font;
  ZaDgFontTableRecordPtr alternate = table->getFont(host->getAlternateFontName());
  if (alternate.isNull()) alternate = table->getFont(host->getFAST_FONT());
  return alternate.isNull() ? font : alternate;
}

bool endsWithShx(const ZaString& name) {
  // The case of the letters does not matter: "romans.Shx" gives the tail ".SHX" and matches. A
  // name shorter than four characters has no room for the extension.
  const std::wstring s = name.c_str();
  if (s.size() < 4) return false;
  std::wstring tail = s.substr(s.size() - 4);
  for (wchar_t& c : tail) c = wchar_t(std::towupper(c));
  return tail == L".SHX";
}

/// Whether `name` may stand as a file name inside a folder.
bool plainFileName(const ZaString& name) {
  // Rejects an empty name, the two relative folder names and anything with a separator, because
  // the name is later joined to a folder to form the target path.
  const std::wstring s = name.c_str();
  return !s.empty() && s != L"." && s != L".." && s.find_first_of(L"/\\") == std::wstring::npos;
}

/// The target of a resource font's shape file: in the import's shape-font
/// folder when it has one.
ZaString shxTarget(const ZaString& name, ZaDbHostAppServices* host, bool& found) {
  const DgnImportContext* context = currentImportContext();
  std::wstring folder = context && context->properties ? context->properties->shxFontsPath.c_str() : L"";
  found = false;
  // A shape file that the host already finds under the bare name is enough. The empty target
  // returned here is not used, as the caller converts only when `found` is false.
  if (host && !host->findFile(name + ZaString(L".shx"), nullptr, kFontFile).isEmpty()) {
    found = true;
    return ZaString();
  }
  if (folder.empty()) return name + ZaString(L".shx");
  // Separators are unified first so that one test for a trailing slash is enough. With the folder
  // "C:\fonts" and the name "abc" the target becomes "C:/fonts/abc.shx".
  for (wchar_t& c : folder)
    if (c == L'\\') c = L'/';
  if (folder.back() != L'/') folder += L'/';
  const ZaString target = ZaString(folder.c_str()) + name + ZaString(L".shx");
  // `found` is computed again for the import's folder, so a shape file already there is kept and
  // not written a second time.
  found = host && !host->findFile(target, nullptr, kFontFile).isEmpty();
  return target;
}

/// Has a shape file written for a resource font, once per import run.
void createShxFontFromRscFont(const ZaString& name) {
  DgnImportContext* context = currentImportContext();
  ZaDgDatabase* dgn = context ? context->dgnDatabase : nullptr;
  if (!dgn) return;
  ZaSmartPtr<ZaDgFontTable> table = dgn->getFontTable();
  if (table.isNull()) return;
  auto* pe = dynamic_cast<ZaDgFontTablePE*>(table->queryX(ZaDgFontTablePE::desc()));
  if (!pe) throw ZaError(eNotThatKindOfClass);
  const std::wstring key = name.c_str();
  // The name is recorded before the font is looked up, so a name that turns out to be unknown, not
  // a resource font or not a plain file name is not tried again in this run. An empty name leaves
  // before it is recorded.
  if (key.empty() || !context->rscFontNames.insert(key).second || endsWithShx(name)) return;
  ZaDgFontTableRecordPtr font = table->getFont(name);
  if (font.isNull() || !isRsc(font) || !plainFileName(name)) return;
  bool found = false;
  auto* host = context->properties ? dynamic_cast<ZaDbHostAppServices*>(context->properties->services.get()) : nullptr;
  const ZaString target = shxTarget(name, host, found);
  // Conversion runs only when neither the host's own search nor the import's folder yields a shape
  // file.
  if (!found) pe->convertRscFontToShxFont(table.get(), name, target);
}

// Opens the text style table for writing, because callers may add a record to it. A null database
// or a failed open gives a null pointer, which callers treat as "no style"; an object of the wrong
// class throws.
ZaSmartPtr<ZaDbSymbolTable> styleTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!db || db->getTextStyleTableId().openObject(obj, ZaDb::kForWrite) != eOk) return {};
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(obj.get());
  if (table.isNull()) throw ZaError(eNotThatKindOfClass);
  return table;
}

/// Whether two loaded graphics styles draw alike: the same font objects
/// and flags, oblique angles and (when asked) width factors within the
/// tolerance.
bool drawAlike(const ZaGiTextStyle& a, const ZaGiTextStyle& b, bool compareWidth, double angleTolerance) {
  // Fonts are compared as pointers, so both styles need their fonts loaded beforehand. Text size
  // is deliberately outside the comparison here: two styles that differ only in size count as
  // alike.
  return a.getFont() == b.getFont() && a.getBigFont() == b.getBigFont() && a.isVertical() == b.isVertical() &&
         a.isUpsideDown() == b.isUpsideDown() && a.isBackward() == b.isBackward() &&
         std::fabs(a.obliquingAngle() - b.obliquingAngle()) <= angleTolerance &&
         (!compareWidth || std::fabs(a.xScale() - b.xScale()) <= kZero);
}

/// The first style of the drawing that draws like `style`.
ZaDbObjectId matchingDrawingStyle(ZaDbDatabase* db, const ZaGiTextStyle& style) {
  ZaSmartPtr<ZaDbSymbolTable> table = styleTable(db);
  if (table.isNull()) return {};
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaGiTextStyle candidate;
    // The candidate is filled from the record on each step, since the comparison works on graphics
    // styles and not on table records.
    giFromDbTextStyle(it->getRecordId(), candidate);
    if (drawAlike(candidate, style, true, kZero)) return it->getRecordId();
  }
  return {};
}

// `a` is the record already in the drawing and `b` the new one; the order matters, because the
// zero-size exception at the end looks at `a` alone. Fonts, files, flags and oblique angle must be
// equal exactly, while width factor and size have a tolerance.
bool sameRecord(const ZaDbTextStyleTableRecord* a, const ZaDbTextStyleTableRecord* b, bool compareSize,
                bool zeroSize) {
  ZaString fa, fb;
  bool ba = false, bb = false, ia = false, ib = false;
  int ca = 0, cb = 0, pa = 0, pb = 0;
  a->font(fa, ba, ia, ca, pa);
  b->font(fb, bb, ib, cb, pb);
  if (fa != fb || ba != bb || ia != ib || ca != cb || pa != pb) return false;
  if (a->fileName() != b->fileName() || a->bigFontFileName() != b->bigFontFileName()) return false;
  if (a->isVertical() != b->isVertical() || a->isUpsideDown() != b->isUpsideDown() ||
      a->isBackwards() != b->isBackwards() || a->obliquingAngle() != b->obliquingAngle())
    return false;
  if (std::fabs(a->xScale() - b->xScale()) > kZero) return false;
  if (!compareSize || std::fabs(a->textSize() - b->textSize()) <= kZero) return true;
  // A record of size 0 leaves the height to the text. With both switches on, an existing size of 0
  // is accepted for a new size of 2.5, but an existing size of 3 is not.
  return zeroSize && std::fabs(a->textSize()) <= kZero;
}

/// The font part of a new record made from a graphics style. A shape font
/// takes its file alone: a face beside it would have the drawing look the
/// font up as TrueType.
void setRecordFont(ZaDbTextStyleTableRecord* record, const ZaGiTextStyle& style) {
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  const ZaString file = style.ttfdescriptor().fileName();
  if (style.getFont() && style.isShxFont()) {
    // The descriptor's file name is preferred, and the typeface stands in for it when the file
    // name is empty.
    ZaString f = file.isEmpty() ? typeface : file;
    const bool bare = f.getLength() <= 4 && f.find(L'.') < 0;
    // Decides whether the extension is still to be added. A name of up to four characters gets it
    // only without a dot, a longer one unless it already ends in ".shx": "txt" becomes "txt.shx",
    // "romans" becomes "romans.shx", and "romans.shx" stays.
    if (!f.isEmpty() && (f.getLength() > 4 ? !endsWithShx(f) : bare)) {
      // This has to come before the extension is appended: the font is looked up by its bare name,
      // and names ending in ".shx" are skipped there.
      createShxFontFromRscFont(f);
      f += ZaString(L".shx");
    }
    record->setFileName(f);
    return;
  }
  // With neither a typeface nor a file name the record's font is left as it was created.
  if (typeface.isEmpty()) typeface = file;
  if (typeface.isEmpty()) return;
  record->setFont(typeface, bold, italic, charset, pitch);
  // When setting the face has not filled in a file name, one is derived from the face, so "Arial"
  // gives "Arial.ttf".
  if (record->fileName().isEmpty() && typeface.find(L".ttf") < 0 && typeface.find(L".TTF") < 0)
    record->setFileName(typeface + ZaString(L".ttf"));
}

// Tries "Style_0", "Style_1" and so on, and adds the record under the first free name. Returns
// null when all one million numbers are taken, so callers must test the id.
ZaDbObjectId addNumbered(ZaDbSymbolTable* table, ZaDbTextStyleTableRecord* record) {
  for (int n = 0; n < 1000000; ++n) {
    const ZaString name(ZaString(L"Style_") + ZaString(std::to_wstring(n).c_str()));
    if (!table->getAt(name).isNull()) continue;
    record->setName(name);
    // The table may still refuse a name that the lookup reported as free; the loop then goes on to
    // the next number instead of ending the import.
    try {
      return table->add(record);
    } catch (const ZaError_DuplicateRecordName&) {
    }
  }
  return {};
}

// Looks up the DGN text style the element refers to. Entry 0, an unknown entry or one that cannot
// be opened leads to the table's default data; an entry that opens as another class throws.
template <class Element>
ZaDgTextStyleTableRecordPtr dgnStyleOf(const Element* element, const ZaDgDatabase* dgn) {
  if (!dgn) return {};
  ZaSmartPtr<ZaDgTextStyleTable> table = dgn->getTextStyleTable();
  if (table.isNull()) return {};
  if (const std::uint32_t entry = element->getTextStyleEntryId()) {
    const ZaDgElementId id = table->getAt(entry);
    if (!id.isNull()) {
      ZaSmartPtr<ZaDgElement> opened = id.openObject(ZaDg::kForRead);
      ZaDgTextStyleTableRecordPtr record = ZaDgTextStyleTableRecord::cast(opened.get());
      if (record.isNull() && !opened.isNull()) throw ZaError(eNotThatKindOfClass);
      if (!record.isNull()) return record;
    }
  }
  return table->getDefaultData(ZaDg::kForRead);
}

/// The character spacing as a tracking factor over 0.7 of the length.
template <class Element>
double trackingOf(const Element* element) {
  // The value starts at zero, so an element that supplies no spacing gets a factor of 1. The kind
  // of spacing is received but does not enter the result.
  double value = 0.0;
  ZaDgTextExtendedProperties::Spacing kind = ZaDgTextExtendedProperties::kInterCharacter;
  element->getSpacing(value, kind);
  const double base = kTrackingBase * std::fabs(element->getLengthMultiplier());
  // For a length multiplier of 10 the base is 7; a spacing of 1.4 then gives (7 + 1.4) / 7 = 1.2.
  // A length of zero would divide by zero, so it yields 1.
  return std::fabs(base) > kZero ? (base + value) / base : 1.0;
}

template <class Element>
bool italicOf(const Element* element) {
  // A slant flag without an angle means an italic face. With an angle the text is oblique instead,
  // which getDbTextStyle handles through the obliquing angle, so the two do not add up.
  return element->getSlantFlag() && std::fabs(element->getSlant()) <= kZero;
}

/// The graphics style's font from the element's font: its name, or the
/// shape-file name for a font that is not TrueType; empty without a font.
ZaString applyFont(ZaGiTextStyle& style, const ZaDgFontTableRecordPtr& font, bool bold, bool italic) {
  // Without a font the style keeps whatever font it had, for instance the one from the DGN text
  // style.
  if (font.isNull()) return ZaString();
  ZaString name = font->getName();
  if (isTrueType(font)) {
    style.setFont(name, bold, italic, 0, 0);
    return name;
  }
  // Bold and italic are dropped for fonts that are not TrueType, and the shape file name serves as
  // both face and file.
  name = shapeFileName(name);
  style.setFont(name, false, false, 0, 0);
  style.setFileName(name);
  return name;
}

}  // namespace dgnstyles

// Returns the file name whether or not a shape file was written by this call, since the name may
// already have been handled in this run or be found by the host.
ZaString ensureShxFontFile(const ZaString& name) {
  dgnstyles::createShxFontFromRscFont(name);
  return name + ZaString(L".shx");
}

ZaString shapeFileName(const ZaString& name) {
  const int n = name.getLength();
  // A dot four places from the end counts as an extension, whatever letters follow: "romans.shx"
  // and "arial.ttf" stay as they are, while "abc.d" becomes "abc.d.shx".
  if (n > 4 && name.c_str()[n - 4] == L'.') return name;
  return name + ZaString(L".shx");
}

int codePageToCharset(std::uint32_t codePage) {
  static const std::map<std::uint32_t, int> table = {{29, 204}, {30, 2},   {32, 161}, {33, 162},
                                                     {34, 177}, {35, 178}, {36, 186}, {37, 222},
                                                     {38, 128}, {39, 134}, {40, 129}, {41, 136}};
  const auto it = table.find(codePage);
  // A code page outside the table falls back to 238; for instance 29 gives 204, but 31 is not
  // listed and gives 238.
  return it == table.end() ? 238 : it->second;
}

template <class Text>
ZaString getDgnTextFontName(const Text* text, bool& trueType) {
  namespace d = dgnstyles;
  ZaDgDatabase* dgn = d::dgnOf(text);
  ZaDgFontTableRecordPtr font = d::fontOf(dgn, text->getFontEntryId());
  // `trueType` is not written on this path, so the caller should give it a value before the call.
  if (font.isNull()) return ZaString();
  // The exchange map is asked first, under the resource font's own name; only an unmapped font can
  // be replaced for being filled.
  if (d::isRsc(font)) {
    const ZaString mapped = d::rscMapping(font->getName());
    if (!mapped.isEmpty()) {
      trueType = true;
      return mapped;
    }
    font = d::unfilled(dgn, font);
  }
  // The type is read after the possible replacement, because the alternate font may be TrueType
  // where the original was a resource font.
  trueType = d::isTrueType(font);
  return trueType ? font->getName() : shapeFileName(font->getName());
}

// Builds a graphics style from the DGN text style, overrides it with the element's own settings,
// then finds or creates a drawing style for it. `state` receives the run properties along the way;
// it stays untouched when there is neither a drawing nor a DGN database.
template <class Element>
ZaDbObjectId getDbTextStyle(const Element* element, double height, ZaDbDatabase* db, ZaDgTextNodeImportData& state,
                            bool zeroSize) {
  namespace d = dgnstyles;
  ZaDgDatabase* dgn = d::dgnOf(element);
  if (!db && !dgn) return {};
  ZaGiTextStyle style;
  // The DGN style has to be read first, as the element's flags, size, width and font below replace
  // what it sets.
  if (ZaDgTextStyleTableRecordPtr record = d::dgnStyleOf(element, dgn); !record.isNull()) record->getGiTextStyle(style);
  const double h = std::fabs(element->getHeightMultiplier());
  // The width factor is length over height: a length of 3 and a height of 4 give 0.75. A zero
  // height or a zero length gives 1, so the style never gets a zero width.
  double w = h > d::kZero ? std::fabs(element->getLengthMultiplier()) / h : 1.0;
  if (std::fabs(w) <= d::kZero) w = 1.0;
  // A height of zero from the caller means "use the element's own", taken as its absolute height
  // multiplier.
  const double size = std::fabs(height) <= d::kZero ? h : height;
  style.setBackward(element->getBackwardsFlag());
  style.setUpsideDown(element->getUpsidedownFlag());
  style.setTextSize(size);
  style.setXScale(w);
  style.setVertical(element->getVerticalFlag());
  const bool bold = element->getBoldFlag(), italic = d::italicOf(element);
  const double slant = element->getSlant();
  const ZaString name = d::applyFont(style, d::fontOf(dgn, element->getFontEntryId()), bold, italic);
  // Only a real angle on text that is not vertical is passed on; a slant flag without an angle has
  // already been taken as italic.
  const bool oblique = element->getSlantFlag() && std::fabs(slant) > d::kZero && !element->getVerticalFlag();
  style.setObliquingAngle(oblique ? slant : 0.0);
  // Loads the style's fonts. This must follow the last change of font and come before the searches
  // below, which compare font objects.
  style.loadStyleRec(db);
  state = ZaDgTextNodeImportData();
  state.bold = bold;
  state.italic = italic;
  state.widthFactor = w;
  state.height = size;
  state.fontName = name;
  // The slant is stored as the element gives it, even where the style's obliquing angle was set to
  // zero, as for vertical text.
  state.obliqueAngle = slant;
  state.tracking = d::trackingOf(element);
  // Searches from the narrowest to the widest: styles registered during this run, then all styles
  // of the drawing, and only then a new record. This keeps elements that look alike on one style.
  if (ZaDbObjectId id = getRegisteredDbTextStyle(style, true); !id.isNull()) return id;
  if (ZaDbObjectId id = d::matchingDrawingStyle(db, style); !id.isNull()) return id;
  return createStyleForDbText(db, style, zeroSize, false);
}

namespace dgnstyles {

/// "Style-" (or "Style-V-") and the font name, with "-B", "-I" or "-BI"
/// for a bold or italic TrueType face.
ZaString styleName(const ZaString& font, bool vertical, bool trueType, bool bold, bool italic) {
  // A bold italic vertical text in Arial gives "Style-V-Arial-BI". Shape fonts get no suffix, as
  // bold and italic do not alter their records.
  ZaString name = ZaString(vertical ? L"Style-V-" : L"Style-") + font;
  if (trueType && (bold || italic)) name += ZaString(bold ? (italic ? L"-BI" : L"-B") : L"-I");
  return name;
}

/// A drawing style of `name` whose kind of font is the font's; the name
/// with "_SHX" or "_TTF" when the first holds the other kind.
ZaDbObjectId existingStyle(ZaDbSymbolTable* table, ZaDbDatabase* db, ZaString& name, bool trueType) {
  const ZaDbObjectId id = table->getAt(name);
  if (id.isNull()) return id;
  ZaGiTextStyle style = giTextStyleFromDb(id);
  style.loadStyleRec(db);
  // The two flags describe opposite kinds, so them being different means that the style and the
  // font are of the same kind. For a TrueType font "txt", a shape style "Style-txt" fails here and
  // the search moves to "Style-txt_TTF".
  if (style.isShxFont() != trueType) return id;
  name += ZaString(trueType ? L"_TTF" : L"_SHX");
  return table->getAt(name);
}

/// The font of a new single-line style; false when the font gives none.
bool setSingleLineFont(ZaDbTextStyleTableRecord* record, const ZaDgFontTableRecordPtr& font, const ZaString& mapped,
                       bool bold, bool italic) {
  // A face from the exchange map takes priority over the font's own type. If setting it leaves the
  // file name empty, the name is derived from the face.
  if (!mapped.isEmpty()) {
    record->setFont(mapped, bold, italic, 0, 0);
    if (record->fileName().isEmpty())
      record->setFileName(mapped.find(L".ttf") < 0 ? mapped + ZaString(L".ttf") : mapped);
    return true;
  }
  switch (font->getType()) {
    case kFontTypeShx:
      record->setFileName(font->getName());
      return true;
    case kFontTypeRsc:
      // Writing the shape file depends on the import context, so without one no style is made.
      if (!currentImportContext()) return false;
      createShxFontFromRscFont(font->getName());
      record->setFileName(font->getName() + ZaString(L".shx"));
      return true;
    case kFontTypeTrueType:
      record->setFont(font->getName(), bold, italic, 0, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace dgnstyles

namespace dgnstyles {

/// The drawing style the element's DGN text style became, when that style
/// draws the element as it is (font, direction and, for a TrueType font,
/// bold and italic); null otherwise.
template <class Text>
ZaDbObjectId importedDgnStyle(const Text* element, const ZaDgDatabase* dgn, const ZaDgFontTableRecordPtr& font,
                              bool bold, bool italic) {
  const DgnImportContext* context = currentImportContext();
  ZaSmartPtr<ZaDgTextStyleTable> table = dgn ? dgn->getTextStyleTable() : ZaSmartPtr<ZaDgTextStyleTable>();
  // Entry 0 means that the element refers to no DGN text style, which leaves the choice to the
  // search by font name in the caller.
  if (!context || table.isNull() || element->getTextStyleEntryId() == 0) return {};
  const ZaDgElementId id = table->getAt(element->getTextStyleEntryId());
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(id.openObject(ZaDg::kForRead).get());
  if (style.isNull()) return {};
  // An element may override the font of its style; the imported style would then draw the wrong
  // font, so it is passed over.
  if (element->getFontEntryId() != style->getFontEntryId()) return {};
  // Bit 4 of the direction marks a vertical style: a direction of 5 has it set, 3 does not. It
  // must agree with the element's own flag.
  if (((int(style->getTextDirection()) & 4) != 0) != element->getVerticalFlag()) return {};
  // Bold and italic are compared for TrueType only, since shape fonts drop them. The style's
  // italic follows the same rule as the element's: slant flag set and no angle.
  if (!font.isNull() && isTrueType(font) &&
      (style->getBoldFlag() != bold || italic != (style->getItalicsFlag() && std::fabs(style->getSlant()) <= kZero)))
    return {};
  return getObjectId(id);
}

}  // namespace dgnstyles

// Gives a single-line text its style: first the one its DGN style was imported as, then an
// existing style named after the font, and last a new record. Where none of these can be had, the
// text keeps the style it came with.
template <class Text>
void setTextStyle(const Text* element, ZaDbText* text) {
  namespace d = dgnstyles;
  ZaDgDatabase* dgn = d::dgnOf(element);
  ZaDgFontTableRecordPtr font = d::fontOf(dgn, element->getFontEntryId());
  const bool bold = element->getBoldFlag(), italic = d::italicOf(element);
  if (ZaDbObjectId imported = d::importedDgnStyle(element, dgn, font, bold, italic); !imported.isNull()) {
    text->setTextStyle(imported);
    return;
  }
  if (font.isNull()) return;
  ZaString mapped;
  if (d::isRsc(font)) {
    // The mapping is read before the font may be replaced, because the exchange map is keyed by
    // the resource font's name.
    mapped = d::rscMapping(font->getName());
    font = d::unfilled(dgn, font);
  }
  const bool trueType = d::isTrueType(font);
  ZaString name = d::styleName(font->getName(), element->getVerticalFlag(), trueType, bold, italic);
  // A text not yet added to a drawing has no database, so the import's target drawing is used.
  ZaDbDatabase* db = text->database();
  if (!db && currentImportContext()) db = currentImportContext()->database;
  ZaSmartPtr<ZaDbSymbolTable> table = d::styleTable(db);
  if (table.isNull()) return;
  // May lengthen `name` with a suffix, which the new record below then takes over.
  if (ZaDbObjectId id = d::existingStyle(table.get(), db, name, trueType); !id.isNull()) {
    text->setTextStyle(id);
    return;
  }
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = ZaDbTextStyleTableRecord::createObject();
  // Leaves before the record reaches the table, so a font of an unsupported type creates no empty
  // style.
  if (!d::setSingleLineFont(record.get(), font, mapped, bold, italic)) return;
  record->setIsVertical(element->getVerticalFlag());
  record->setName(name);
  text->setTextStyle(table->add(record.get()));
}

void registerDbTextStyle(const ZaGiTextStyle& style, const ZaDbObjectId& id) {
  DgnImportContext* context = currentImportContext();
  if (!context) return;
  // One entry is kept per style id: registering an id again replaces its graphics style in place
  // and does not change the search order.
  for (auto& entry : context->textStyles)
    if (entry.first == id) {
      entry.second = style;
      return;
    }
  context->textStyles.emplace_back(id, style);
}

ZaDbObjectId getRegisteredDbTextStyle(const ZaGiTextStyle& style, bool compareWidth) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return {};
  // The first registered match wins. The oblique angle must be equal exactly here, unlike in the
  // search through the drawing's styles.
  for (const auto& entry : context->textStyles)
    if (dgnstyles::drawAlike(entry.second, style, compareWidth, 0.0)) return entry.first;
  return {};
}

// The new record is filled in completely first, so that it can be compared with the existing ones;
// a matching record is returned and the new one dropped. Only a style added here is registered for
// the run.
ZaDbObjectId createStyleForDbText(ZaDbDatabase* db, const ZaGiTextStyle& style, bool compareSize, bool zeroSize) {
  namespace d = dgnstyles;
  ZaSmartPtr<ZaDbSymbolTable> table = d::styleTable(db);
  if (table.isNull()) return {};
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = ZaDbTextStyleTableRecord::createObject();
  // This may have a shape file written, even if an existing record is returned in the end.
  d::setRecordFont(record.get(), style);
  record->setBigFontFileName(style.bigFontFileName());
  record->setIsVertical(style.isVertical());
  record->setIsUpsideDown(style.isUpsideDown());
  record->setIsBackwards(style.isBackward());
  record->setTextSize(style.textSize());
  record->setXScale(style.xScale());
  record->setObliquingAngle(style.obliquingAngle());
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> other = ZaDbTextStyleTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    // The existing record goes first, because the zero-size exception applies to that argument.
    if (!other.isNull() && d::sameRecord(other.get(), record.get(), compareSize, zeroSize)) return it->getRecordId();
  }
  // The size is cleared only after the comparison, which needs the real one. The graphics style
  // registered below keeps its size.
  if (zeroSize) record->setTextSize(0.0);
  const ZaDbObjectId id = d::addNumbered(table.get(), record.get());
  if (!id.isNull()) registerDbTextStyle(style, id);
  return id;
}

namespace dgnstyles {

/// The fraction glyphs of a resource font, cached per run.
void fractionInterval(const ZaDgDatabase* dgn, std::uint32_t number, wchar_t& first, wchar_t& last) {
  // Two zeros mean that the font has no known fraction glyphs, and the conversion of the text then
  // leaves out that range.
  first = last = 0;
  DgnImportContext* context = currentImportContext();
  if (context) {
    const auto it = context->rscFractionIntervals.find(number);
    if (it != context->rscFractionIntervals.end()) {
      first = it->second.first;
      last = it->second.second;
      return;
    }
  }
  ZaSmartPtr<ZaDgFontTable> table = dgn ? dgn->getFontTable() : ZaSmartPtr<ZaDgFontTable>();
  if (!table.isNull()) {
    auto* pe = dynamic_cast<ZaDgFontTablePE*>(table->queryX(ZaDgFontTablePE::desc()));
    if (!pe) throw ZaError(eNotThatKindOfClass);
    // A failed lookup may have left values behind, so both ends are reset to mean "none".
    if (!pe->getRscFontFractionInterval(table.get(), number, first, last)) first = last = 0;
  }
  // The empty answer is stored too, so a font without fractions is not searched again for each
  // text.
  if (context) context->rscFractionIntervals[number] = {first, last};
}

}  // namespace dgnstyles

ZaString convertTextSymbolsFromRscToShx(const ZaDgDatabase* dgn, const ZaString& text, std::uint32_t fontNumber,
                                        bool hasFont) {
  wchar_t first = 0, last = 0;
  if (hasFont) dgnstyles::fractionInterval(dgn, fontNumber, first, last);
  std::wstring s = text.c_str();
  for (wchar_t& c : s) {
    // The fixed replacements are tested before the fraction range, so they win where the two
    // overlap. Fractions move to the range from 0xE000 by their offset: with a first glyph of 100,
    // character 103 becomes 0xE003.
    if (c == 200) c = 0x00B4;
    else if (c == 201) c = 0x2205;
    else if (c == L'^') c = 0x00B0;
    else if ((first != 0 || last != 0) && c >= first && c <= last) c = wchar_t(0xE000 + (c - first));
  }
  return ZaString(s.c_str());
}

void substituteCharsWithUnicode(std::uint32_t fontNumber, ZaString& text) {
  if (fontNumber != 102) return;
  static const std::pair<wchar_t, wchar_t> pairs[] = {
      {L'B', 0x276D}, {L'b', 0x276D}, {L'C', 0x25BA}, {L'c', 0x25BA}, {L'D', 0x25BB}, {L'd', 0x25BB},
      {L'E', 0x02C3}, {L'e', 0x02C3}, {L'F', 0x25BA}, {L'f', 0x25BA}, {L'g', 0x25BB}, {L'G', 0x25BB},
      {L'H', 0x02C3}, {L'h', 0x02C3}, {L'I', 0x27C5}, {L'i', 0x27C5}, {L'J', 0x2205}, {L'j', 0x2205},
      {L'M', 0x21E5}, {L'm', 0x21E5}, {L'N', 0x2981}, {L'n', 0x2981}};
  std::wstring s = text.c_str();
  // The replacements run one after another over the whole text. This works because no target is
  // itself a source character, so nothing is replaced twice. Letters not listed, such as 'A',
  // stay.
  for (const auto& [from, to] : pairs) std::replace(s.begin(), s.end(), from, to);
  text = ZaString(s.c_str());
}

// A font counts as missing when the table answers with the host's fast font; a text that really
// names that font is therefore reported as well. An unknown record gives false.
bool fontIsMissing(const ZaDgDatabase* dgn, std::uint32_t fontNumber) {
  const ZaDgFontTableRecordPtr record = dgnstyles::fontOf(dgn, fontNumber);
  if (record.isNull()) return false;
  // `dgn` is not null at this point: a null database would have given a null record and returned
  // above.
  ZaDgHostAppServices* host = dgn->appServices();
  return host && record->getName() == host->getFAST_FONT();
}

template <class Text>
bool getBold(const Text* element, bool& bold) {
  bold = element->getBoldFlag();
  return true;
}

template <class Text>
bool getItalic(const Text* element, bool& italic) {
  // Text slanted by an angle reports false here, since that slant is expressed as an oblique
  // angle.
  italic = dgnstyles::italicOf(element);
  return true;
}

bool isFontsEqual(const ZaFont* a, const ZaFont* b) {
  // Two absent fonts are equal, and one absent font differs from any present one, which suits
  // styles without a big font.
  if (!a || !b) return !a && !b;
  return a->getFileName() == b->getFileName() && a->getFlags() == b->getFlags();
}

namespace dgnstyles {

bool sameFlagsAndSize(const ZaGiTextStyle& a, const ZaGiTextStyle& b) {
  // Sizes must match exactly. Width factor and oblique angle are not looked at, so styles that
  // differ in those still pass.
  return a.textSize() == b.textSize() && a.isVertical() == b.isVertical() && a.isBackward() == b.isBackward() &&
         a.isUpsideDown() == b.isUpsideDown();
}

/// The record named like the style when it holds the style's very fonts.
ZaDbObjectId namedStyleFor(ZaDbSymbolTable* table, const ZaGiTextStyle& style) {
  if (style.styleName().isEmpty() || !table->has(style.styleName())) return {};
  const ZaDbObjectId id = table->getAt(style.styleName());
  ZaGiTextStyle named;
  giFromDbTextStyle(id, named);
  // Compares the font objects themselves, which is stricter than the file name and flags used by
  // the search in getStyleForDbText.
  const bool same = named.getFont() == style.getFont() && named.getBigFont() == style.getBigFont();
  return same && sameFlagsAndSize(named, style) ? id : ZaDbObjectId();
}

}  // namespace dgnstyles

// Finds a style without creating one: the record of the same name is preferred, then the first in
// the table that matches. Returns null when there is none.
ZaDbObjectId getStyleForDbText(ZaDbDatabase* db, const ZaGiTextStyle& style) {
  ZaSmartPtr<ZaDbSymbolTable> table = dgnstyles::styleTable(db);
  if (table.isNull()) return {};
  ZaDbObjectId found = dgnstyles::namedStyleFor(table.get(), style);
  for (auto it = table->newIterator(true, true); found.isNull() && !it->done(); it->step()) {
    ZaGiTextStyle candidate;
    giFromDbTextStyle(it->getRecordId(), candidate);
    if (isFontsEqual(candidate.getFont(), style.getFont()) && isFontsEqual(candidate.getBigFont(), style.getBigFont()) &&
        dgnstyles::sameFlagsAndSize(candidate, style))
      found = it->getRecordId();
  }
  // The style found is reported as used before its id is handed out; a null id is not reported.
  if (!found.isNull()) setResourceUsage(found);
  return found;
}

// The templates are defined in this source file, so other sources can link only the element types
// listed here. Another element type needs its own line. Text nodes appear only for getDbTextStyle,
// as the other functions serve single texts.
template bool getBold(const ZaDgText2d*, bool&);
template bool getBold(const ZaDgText3d*, bool&);
template bool getItalic(const ZaDgText2d*, bool&);
template bool getItalic(const ZaDgText3d*, bool&);
template ZaString getDgnTextFontName(const ZaDgText2d*, bool&);
template ZaString getDgnTextFontName(const ZaDgText3d*, bool&);
template ZaDbObjectId getDbTextStyle(const ZaDgTextNode2d*, double, ZaDbDatabase*, ZaDgTextNodeImportData&, bool);
template ZaDbObjectId getDbTextStyle(const ZaDgTextNode3d*, double, ZaDbDatabase*, ZaDgTextNodeImportData&, bool);
template ZaDbObjectId getDbTextStyle(const ZaDgText2d*, double, ZaDbDatabase*, ZaDgTextNodeImportData&, bool);
template ZaDbObjectId getDbTextStyle(const ZaDgText3d*, double, ZaDbDatabase*, ZaDgTextNodeImportData&, bool);
template void setTextStyle(const ZaDgText2d*, ZaDbText*);
template void setTextStyle(const ZaDgText3d*, ZaDbText*);

}  // namespace KV_DGN_IMPORT
