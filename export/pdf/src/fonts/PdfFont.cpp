/*
 * Sets up the font dictionaries and fills the small arrays and content streams that belong to
 * them. Type 3 glyphs are written as drawing operators and stored under names derived from their
 * character code. The matrix array gets its six numbers on creation, and later calls change those
 * objects in place. The width arrays are replaced as a whole.
 */
#include "pdf/fonts/PdfFont.h"

#include <cstdio>
#include <string>

#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

// --- PDFFont -------------------------------------------------------------------

void PDFFont::InitObject() {
  AddItem("Type", PDFName::createObject(*document(), "Font", false));
  m_PseudoBold = m_PseudoItalic = m_NonUnicodeTable = false;
}

// The base class cuts nothing and says so with false.
bool PDFFont::truncateFont(std::uint16_t, std::uint16_t) { return false; }

bool PDFFont::truncateFont(std::uint16_t, std::uint16_t, const ZaUInt16Array&, bool) { return false; }

// --- PDFType3Font ----------------------------------------------------------------

void PDFType3Font::InitObject() {
  PDFFont::InitObject();
  PDFDocument& doc = *document();
  AddItem("Subtype", PDFName::createObject(doc, "Type3", false));
  AddItem("FontBBox", PDFRectangle::createObject(doc, false));
  AddItem("FontMatrix", PDFFontMatrix::createObject(doc, false));
  m_LineWeight = 0.0;
  m_Scale = 1.0;
}

// --- PDFContentStream4Type3 --------------------------------------------------------

void PDFContentStream4Type3::numbers(std::initializer_list<double> values, const char* op) {
  char buffer[512];
  // The result of format is taken as the text length. The operands come first, then the operator,
  // as in "500 0 d0".
  std::string text(buffer, format(buffer, sizeof buffer, values, 6));
  text += ' ';
  text += op;
  putString(text.c_str());
}

void PDFContentStream4Type3::d0(double wx, double wy) { numbers({wx, wy}, "d0"); }

void PDFContentStream4Type3::d1(double wx, double wy, double llx, double lly, double urx, double ury) {
  numbers({wx, wy, llx, lly, urx, ury}, "d1");
}

// The coordinates are written as given; the processing argument is ignored here and in l.
void PDFContentStream4Type3::m(double x, double y, CoordinatesProcessing) {
  checkTraits();
  numbers({x, y}, "m");
}

void PDFContentStream4Type3::l(double x, double y, CoordinatesProcessing) { numbers({x, y}, "l"); }

// --- PDFCharProcDictionary ------------------------------------------------------------

ZaAnsiString PDFCharProcDictionary::getUnicodeName(std::uint16_t code) {
  // A 16-bit code takes at most four hex digits, so "U", digits and the terminator need 6 of the 8
  // bytes: 0x41 becomes "U0041".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "U%04X", static_cast<unsigned>(code));
  return ZaAnsiString(buffer);
}

// Returns the key the procedure was stored under; the same code gives the same key again.
ZaAnsiString PDFCharProcDictionary::addChar(std::uint16_t code, const PDFSmartPtr<PDFObject>& proc) {
  ZaAnsiString name = getUnicodeName(code);
  AddItem(name.c_str(), proc);
  return name;
}

// --- PDFFontMatrix -------------------------------------------------------------------

void PDFFontMatrix::InitObject() {
  reserve(6);
  // Six entries must exist from the start, since set and get cast and use them by position. The
  // factor 0.001 turns 500 glyph units into 0.5.
  for (double v : {0.001, 0.0, 0.0, 0.001, 0.0, 0.0}) push_number(v);
}

void PDFFontMatrix::set(double a, double b, double c, double d, double e, double f) {
  if (length() < 6) throw ZaError_InvalidIndex();
  const double values[6] = {a, b, c, d, e, f};
  for (std::uint32_t i = 0; i < 6; ++i) static_cast<PDFNumber*>(getAt(i).get())->setValue(values[i]);
}

void PDFFontMatrix::get(double& a, double& b, double& c, double& d, double& e, double& f) const {
  if (length() < 6) throw ZaError_InvalidIndex();
  double* values[6] = {&a, &b, &c, &d, &e, &f};
  for (std::uint32_t i = 0; i < 6; ++i) *values[i] = static_cast<PDFNumber*>(getAt(i).get())->value();
}

// --- PDFFontWidthsArray -----------------------------------------------------------------

void PDFFontWidthsArray::FillWidthsArray(const double* widths, std::uint32_t count) {
  // Null or empty input leaves the former widths in place instead of clearing them.
  if (widths == nullptr || count == 0) return;
  clear();
  reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) push_number(widths[i]);
}

void PDFFontWidthsArray::FillWidthsArray(const std::int32_t* widths, std::uint32_t count) {
  if (widths == nullptr || count == 0) return;
  clear();
  reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) push_int(widths[i]);
}

// --- encoding ----------------------------------------------------------------------------

void PDFEncodingDictionary::InitObject() { AddItem("Type", PDFName::createObject(*document(), "Encoding", false)); }

// Writes a code before each name, so entries need not be consecutive: 65 and "U0041" add 65
// /U0041.
bool PDFDifferencesArray::add(std::int32_t code, const char* glyphName) {
  push_back(PDFInteger::createObject(*document(), code, false));
  push_back(PDFName::createObject(*document(), glyphName, false));
  return true;
}

}  // namespace KV_PDF
