// Reads what a PDF font needs from a TrueType font's tables: metrics, flags,
// embedding permission, character maps, widths and names, all through the
// font's table access (`PDFFontDataSource`), scaled to 1000 units per em.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaBasicArrays.h"

class ZaGiTextStyle;

namespace KV_PDF {

/// Table access of one font: the seam the font subsystem fills
/// (`ZaFont::getFontData`); `PDFMemoryFontDataSource` serves font bytes.
class PDFFontDataSource {
 public:
  virtual ~PDFFontDataSource() = default;
  /// Copies `size` bytes of table `tag` from `offset` into `buffer` and
  /// returns `size`; with a null buffer returns the table's size. The tag's
  /// first letter is its lowest byte; tag 0 is the whole font file and
  /// "ttcf" the whole collection. 0xFFFFFFFF when the table is absent.
  virtual std::uint32_t getFontData(std::uint32_t tag, std::uint32_t offset, void* buffer,
                                    std::uint32_t size) const = 0;
};

/// Table access over font file bytes; for a collection, the tables of face
/// `face` (none when the collection has no such face). A table whose
/// directory entry reaches past the end of the file is absent; bytes asked
/// for beyond a table's end read as 0.
class PDFMemoryFontDataSource : public PDFFontDataSource {
 public:
  explicit PDFMemoryFontDataSource(std::vector<std::uint8_t> bytes, std::uint32_t face = 0)
      : m_Bytes(std::move(bytes)), m_Face(face) {}
  std::uint32_t getFontData(std::uint32_t tag, std::uint32_t offset, void* buffer, std::uint32_t size) const override;

 private:
  bool findTable(std::uint32_t tag, std::uint32_t& start, std::uint32_t& length) const;
  /// Offset of the face's table directory; false for a missing face.
  bool faceDirectory(std::size_t& at) const;
  std::vector<std::uint8_t> m_Bytes;
  std::uint32_t m_Face = 0;
};

struct pdf_tt_head {
  std::uint16_t unitsPerEm;
  std::int16_t xMin, yMin, xMax, yMax;
};
struct pdf_tt_hhea {
  std::int16_t ascender, descender;
  std::uint16_t numberOfHMetrics;
};
struct pdf_tt_hmtx_elem {
  std::uint16_t advanceWidth;
  std::int16_t lsb;
};
struct pdf_tt_post {
  std::uint32_t italicAngle;
};
struct pdf_tt_pclt {
  std::uint16_t xHeight, capHeight;
};
struct pdf_tt_os2 {
  std::uint16_t usWeightClass, usWidthClass;
  std::int16_t fsType;
  std::uint8_t bSerifStyle;
};
struct pdf_tt_cmap {
  std::uint16_t version, numTables;
};
struct pdf_tt_cmap_sub {
  std::uint16_t platformID, encodingID;
  std::uint32_t offset;
};
struct pdf_tt_name {
  std::uint16_t format, count, stringOffset;
};
struct pdf_tt_nameRecord {
  std::uint16_t platformID, encodingID, languageID, nameID, length, offset;
};
/// Holds the value `getWidthClass` gives (the OS/2 weight class).
struct TFFWidthClass {
  std::uint32_t value = 0;
};

/// The TrueType reader of the PDF font code: one instance per font made.
/// Reads take their tables anew each call; a missing table gives false or
/// the neutral value (0, 255 for the permission word, an empty name).
class PDFTTFontData {
 public:
  static const std::uint32_t nHEAD, nHHEA, nHMTX, nPOST, nPCLT, nOS2, nCMAP, nNAME, nGLYF;

  PDFTTFontData() = default;
  PDFTTFontData(const PDFTTFontData&) = delete;
  PDFTTFontData& operator=(const PDFTTFontData&) = delete;

  /// Binds the font and the style; reads nothing.
  void init(const PDFFontDataSource* font, const ZaGiTextStyle* textStyle);
  /// Binds and computes box, ascent, descent and character set: 0, or 3
  /// without head or hhea. ZaError(eArithmeticOverflow) for a box beyond range.
  int set(const PDFFontDataSource* font, const ZaGiTextStyle* textStyle);

  bool getHEAD(pdf_tt_head& out) const;
  bool getHHEA(pdf_tt_hhea& out) const;
  /// A new array of `count` elements in `out` (delete[] it); false without hmtx.
  bool getHMTX(pdf_tt_hmtx_elem*& out, std::uint16_t count) const;
  bool getPOST(pdf_tt_post& out) const;
  bool getPCLT(pdf_tt_pclt& out) const;
  bool getOS2(pdf_tt_os2& out) const;

  void getItalicAngle(double& angle) const;
  void getCapHeight(double& height) const;
  void getXHeight(double& height) const;
  bool getWidthClass(TFFWidthClass& weight) const;
  bool isBold() const;
  bool isItalic() const;
  ZaAnsiString getFontStretch() const;
  std::int32_t getCopyright() const;
  bool fontCanBeEmbedded(bool& editable) const;
  bool FontDescriptorFlags(int& flags) const;

  int getEncodingByCharSet() const;
  /// Header and a new array of records (delete[] it); false without cmap.
  bool getCMAP(pdf_tt_cmap& header, pdf_tt_cmap_sub*& records) const;
  /// Results of `getCmapSubTable`.
  enum CmapResult { kCmapLoaded = 0, kCmapMissing = 3 };
  /// Selects and loads a subtable: kCmapLoaded, or kCmapMissing when none
  /// could be loaded.
  int getCmapSubTable();
  bool parseCmapSubTable(const pdf_tt_cmap_sub* records, std::uint32_t index);
  bool isUnicodeTable() const { return !nonUnicodeTable; }
  bool getCID2GIDMap(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes);
  bool CID2GIDMap4(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes);
  bool CID2GIDMap12(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes);
  bool getCID2W(std::uint16_t maxCode, ZaInt16Array& widths);
  bool getWidthsByCharSet(ZaInt32Array& widths, std::uint8_t first, std::uint8_t last);
  bool getFontNameFromNameTable(ZaAnsiString& name, std::uint16_t nameID) const;
  bool fontNameFromRecord(ZaAnsiString& name, const pdf_tt_name& header, const pdf_tt_nameRecord& record) const;
  bool getFontName(ZaAnsiString& name) const;

  const PDFFontDataSource* font = nullptr;
  const ZaGiTextStyle* textStyle = nullptr;
  std::int32_t bbox[4] = {0, 0, 0, 0};
  double descent = 0.0;
  double ascent = 0.0;
  double stemV = 0.0;
  double unitsPerEm = 0.0;
  std::int32_t charSet = 1;
  std::vector<std::uint8_t> cmapSubTable;  // big-endian as read; every lookup is bounded
  std::uint16_t cmapFormat = 0;
  bool nonUnicodeTable = false;

 private:
  bool read(std::uint32_t tag, std::uint32_t offset, std::vector<std::uint8_t>& bytes, std::uint32_t size) const;
  std::uint32_t ttfFlags() const;
  std::uint16_t sub16(std::uint32_t offset) const;
  std::uint32_t sub32(std::uint32_t offset) const;
  std::int16_t scaledWidth(const pdf_tt_hmtx_elem* metrics, std::uint16_t count, std::uint16_t glyph) const;
  bool readMetrics(std::vector<pdf_tt_hmtx_elem>& metrics) const;
  bool parseRecordsIf(const pdf_tt_cmap_sub* records, std::uint16_t count, bool (*pick)(const pdf_tt_cmap_sub&));
  void moveSymbolPage(ZaUInt16Array& map, bool swapBytes);
};

}  // namespace KV_PDF
