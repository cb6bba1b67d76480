// CMap streams of the font structures: the CMap base stream, the ToUnicode
// map that ties character codes to Unicode values, and the CID-to-glyph map
// of a CIDFontType2 font.
#pragma once

#include <cstdint>

#include "pdf/document/PdfStream.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaBasicArrays.h"

namespace KV_PDF {

/// One mapping of a ToUnicode map: a character code and its UTF-16 unit.
struct PDFCharPair {
  std::uint16_t charCode;
  std::uint16_t unicode;
};

/// Orders pairs by their character codes alone.
struct PDFCharPairArrayComparer {
  bool operator()(const PDFCharPair& a, const PDFCharPair& b) const { return a.charCode < b.charCode; }
};

/// The pairs a ToUnicode map is written from.
class PDFCharPairArray : public ZaArray<PDFCharPair> {
 public:
  /// 0 when writable (codes rise strictly), 2 empty, 3 a code lower than the
  /// one before it, 4 a code equal to it; the first offending pair decides.
  int isValid4ToUnicodeCMap() const;
  /// Sorts by rising code (not stable).
  void sortByCharCode();
};

/// A CMap stream's dictionary: "Length", then "Type" /CMap.
class PDFCMapDictionary : public PDFStreamDictionary {
  PDF_DECLARE_TYPE(PDFStreamDictionary, kPDFCMapDictionary)
  PDF_DECLARE_CREATE(PDFCMapDictionary)
 public:
  void InitObject() override;
};

/// Base of CMap streams: a stream whose dictionary holds "Type" /CMap.
class PDFCMap : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFCMap)
  PDF_DECLARE_CREATE(PDFCMap)
 public:
  void InitObject() override;
};

/// The "ToUnicode" stream of a font.
///
/// Example: pairs (0, U+20AC), (1, U+0041) give the code space "<00> <01>"
/// and the lines "<00> <20AC>" and "<01> <0041>" in one "2 beginbfchar" block.
class PDFToUnicodeCMap : public PDFCMap {
  PDF_DECLARE_TYPE(PDFCMap, kPDFToUnicodeCMap)
  PDF_DECLARE_CREATE(PDFToUnicodeCMap)
 public:
  /// Replaces the stream's data by the CMap program of the pairs; returns
  /// `isValid4ToUnicodeCMap`, and for anything but 0 writes nothing. With
  /// `twoByteCodes` (the codes of an Identity-H composite font) every code
  /// takes four digits and the code space is <0000> <FFFF>.
  virtual int fillStream(const PDFCharPairArray& pairs, bool twoByteCodes = false);
  /// Replaces the data by a program mapping every two-byte code to the equal
  /// Unicode value (surrogate codes excepted): the map of a composite font
  /// whose codes are Unicode values.
  void fillIdentity();
};

/// The "CIDToGIDMap" stream: two bytes per CID from 0, high byte first. In
/// memory the table holds each entry in that stream byte order.
class PDFCID2GIDStream : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFCID2GIDStream)
  PDF_DECLARE_CREATE(PDFCID2GIDStream)
 public:
  /// The stream's own initialisation, then the document's filters.
  void InitObject() override;
  /// The table as held (entries in stream byte order).
  virtual void getData(ZaUInt16Array& out);
  /// Replaces the data by the table; an empty table changes nothing.
  virtual void fill(const ZaUInt16Array& table);
};

}  // namespace KV_PDF
