// The full colour value of drawing objects: a packed colour word with an
// optional colour name and colour-book name, and its DWG and DXF forms.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/color/ZaCmColorBase.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/text/ZaString.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaAuditInfo;
class ZaDbFiler;
class ZaDbObject;
class ZaDbBaseHostAppServices;

/// Colour books as the lookups see them: books of pages of named colours.
namespace ZaColorBook {
/// A named colour of a book: its packed word and its name.
struct ColorRGB8 {
  std::uint32_t color = 0;
  ZaString name;
};
/// One page of a book, its colours in order.
struct ZaColorPageRGB8 {
  std::vector<ColorRGB8> colors;
};
/// A book, its pages in order.
struct ZaColorBookRGB8 {
  std::vector<ZaColorPageRGB8> pages;
};
}  // namespace ZaColorBook

/// Books by name, ordered without regard to case.
using ZaColorBooksMap = std::map<ZaString, ZaSharedPtr<ZaColorBook::ZaColorBookRGB8>, ZaString::lessnocase>;

/// Copies the first colour of the pages (in order) whose name equals
/// `colorName` ignoring case to `out`; false, and `out` untouched, when none.
bool findColor(ZaCmEntityColor& out, const std::vector<ZaColorBook::ZaColorPageRGB8>& pages,
               const ZaString& colorName);

/// Leaves 0..257 alone; repairs any other index read from a file to 256 (by
/// layer) with one report through the filer's audit or, without one, one
/// warning to the host services of the filer's database.
void fixColorIndex(std::int16_t& index, ZaDbFiler* filer, ZaDbObject* obj);
/// True for 0..256; otherwise counts the error, reports it when `services`
/// is given, repairs the index to 256 when the audit fixes errors, and
/// returns false.
bool zaDbAuditColorIndex(std::int16_t& index, ZaAuditInfo* info, ZaDbBaseHostAppServices* services,
                         ZaDbObject* obj = nullptr, unsigned msgId = 0, unsigned msgArg = 0);

/// A colour as layers and entities store it: the packed word of
/// ZaCmEntityColor (method in the top byte), the colour name and the name of
/// the colour book it comes from. The default is by layer, unnamed.
///
/// Names travel in DXF as one dictionary key: book "B1" and colour "C7" give
/// "B1$C7"; a colour without a book gives "UNNAMED$C7".
class ZaCmColor : public ZaCmColorBase {
 public:
  /// The largest colour index: 257, none.
  static constexpr std::int16_t MaxColorIndex = 257;

  ZaCmColor() = default;
  /// Word 0, then setColorMethod(method); throws as that does.
  explicit ZaCmColor(ZaCmEntityColor::ColorMethod method);
  ZaCmColor(const ZaCmColor&) = default;
  ZaCmColor& operator=(const ZaCmColor&) = default;
  /// Takes word and names through the other colour's virtual operations.
  ZaCmColor(const ZaCmColorBase& other);
  ZaCmColor& operator=(const ZaCmColorBase& other);

  ZaCmEntityColor::ColorMethod colorMethod() const override { return ZaCmEntityColor::colorMethod(&m_RGBM); }
  void setColorMethod(ZaCmEntityColor::ColorMethod method) override { ZaCmEntityColor::setColorMethod(&m_RGBM, method); }
  bool isByColor() const override { return ZaCmEntityColor::isByColor(&m_RGBM); }
  bool isByLayer() const override { return ZaCmEntityColor::isByLayer(&m_RGBM); }
  bool isByBlock() const override { return ZaCmEntityColor::isByBlock(&m_RGBM); }
  bool isByACI() const override { return ZaCmEntityColor::isByACI(&m_RGBM); }
  bool isForeground() const override { return ZaCmEntityColor::isForeground(&m_RGBM); }
  /// Always false: this colour class does not answer for DGN indexes.
  bool isByDgnIndex() const override { return false; }
  bool isNone() const { return ZaCmEntityColor::isNone(&m_RGBM); }
  std::uint32_t color() const override { return ZaCmEntityColor::color(&m_RGBM); }
  void setColor(std::uint32_t color) override { ZaCmEntityColor::setColor(&m_RGBM, color); }
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override { ZaCmEntityColor::setRGB(&m_RGBM, red, green, blue); }
  void setRed(std::uint8_t red) override;
  void setGreen(std::uint8_t green) override;
  void setBlue(std::uint8_t blue) override;
  /// The channel of a true colour, of the palette entry of an index colour,
  /// 0 for any other method.
  std::uint8_t red() const override;
  std::uint8_t green() const override;
  std::uint8_t blue() const override;
  std::int16_t colorIndex() const override { return ZaCmEntityColor::colorIndex(&m_RGBM); }
  void setColorIndex(std::int16_t index) override { ZaCmEntityColor::setColorIndex(&m_RGBM, index); }
  /// Stores the colour name; an empty one also clears the book name and the
  /// result says whether `bookName` was empty.
  bool setNames(const ZaString& colorName, const ZaString& bookName = ZaString::kEmpty) override;
  ZaString colorName() const override { return m_colorName; }
  ZaString bookName() const override { return m_bookName; }
  /// The colour name, or a text for the method: "BYLAYER", "BYBLOCK",
  /// "r,g,b", "red".."white" for indexes 1..7, the index number, "None".
  ZaString colorNameForDisplay() override;

  /// The word normalised through ZaCmEntityColor::setColor.
  ZaCmEntityColor entityColor() const;
  /// "book$colour" ("UNNAMED" for no book); empty for an unnamed colour.
  ZaString getDictionaryKey() const;
  /// Splits a key at its first "$" and stores the names; false, and no
  /// change, for a key without "$".
  bool setNamesFromDictionaryKey(const ZaString& key);
  /// Back to index 7 when this is an unnamed true white read beside a
  /// group 62 of `index` 7: some writers give every colour 7 its palette
  /// white as a true colour, and 7 plots black on white paper where a true
  /// white would not show.
  void keepForegroundOverWhite(std::int16_t index);
  ZaString getDescription() const { return ZaString(); }
  ZaString getExplanation() const { return ZaString(); }
  void audit(ZaAuditInfo*) {}

  /// Before R2004 the index alone; from R2004 on the true-colour form.
  /// Throws what the filer throws.
  void dwgOut(ZaDbDwgFiler* filer) const;
  /// Index 0, the whole word, a flags byte (bit 0 colour name, bit 1 book
  /// name; names of true and index colours) and the names.
  void dwgOutAsTrueColor(ZaDbDwgFiler* filer) const;
  /// Reads the form of the filer's version; a bad index read from a file is
  /// repaired to by layer (fixColorIndex), one read through another filer
  /// throws ZaError_DwgObjectImproperlyRead. Throws what the filer throws.
  void dwgIn(ZaDbDwgFiler* filer);
  /// Takes the word as stored, without checks, then the names.
  void dwgInAsTrueColor(ZaDbDwgFiler* filer);
  /// Groups 62 + o; from R2004 on 420 + o for true colours and 430 + o for
  /// named true and index colours.
  void dxfOut(ZaDbDxfFiler* filer, int groupOffset = 0) const;
  /// Reads whichever of 62 + o, 420 + o and 430 + o follow, in that order;
  /// other groups are pushed back. `forceTrueColor` makes a 420 value a
  /// true colour whatever its top byte.
  void dxfIn(ZaDbDxfFiler* filer, int groupOffset = 0) { dxfIn(filer, groupOffset, true); }
  void dxfIn(ZaDbDxfFiler* filer, int groupOffset, bool forceTrueColor);
  /// The xrecord form: 62 + o, 420 + o, then 430 + o or 291 + 2o.
  void dxfOutXRec(ZaDbDxfFiler* filer, int groupOffset = 0) const;
  /// False when the groups do not follow the xrecord form; the items read
  /// so far stay consumed.
  bool dxfInXRec(ZaDbDxfFiler* filer, int groupOffset = 0);

  /// Sets `color` to the named colour of the named book of `books`:
  /// eInvalidInput for a null map or an empty name, eKeyNotFound for an
  /// unknown book, eBadColor for a colour the book lacks. Never throws.
  static ZaResult zacmGetColorFromColorBookName(ZaCmColor& color, const ZaColorBooksMap* books,
                                                const ZaString& bookName, const ZaString& colorName);
  /// The same through the host's colour-books service
  /// "ZARX_COLOR_BOOKS_CACHE"; eQxError (450) when no host registered one.
  static ZaResult zacmGetColorFromColorBookName(ZaCmColor& color, const ZaString& bookName,
                                                const ZaString& colorName);

  /// Words and both names equal (names compared exactly).
  bool operator==(const ZaCmColor& other) const;
  bool operator!=(const ZaCmColor& other) const { return !(*this == other); }
  bool operator==(const ZaCmColorBase& other) const { return *this == ZaCmColor(other); }
  bool operator!=(const ZaCmColorBase& other) const { return !(*this == other); }

 private:
  // The packed word, worked on by the static operations of ZaCmEntityColor.
  std::uint32_t m_RGBM = std::uint32_t(ZaCmEntityColor::kByLayer) << 24;
  ZaString m_colorName;
  ZaString m_bookName;

  void setFromBook(std::uint32_t word, const ZaString& bookName, const ZaString& colorName);
};

/// True unless an index colour fails zaDbAuditColorIndex; a fixing audit
/// then makes the colour by layer.
bool zaDbAuditColor(ZaCmColor& color, ZaAuditInfo* info, ZaDbBaseHostAppServices* services,
                    ZaDbObject* obj = nullptr, unsigned msgId = 0, unsigned msgArg = 0);
