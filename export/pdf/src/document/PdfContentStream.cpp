/*
 * Writes drawing calls as PDF operators in text form. Width, colours, cap and join collect in
 * m_Pending; checkTraits compares them with the top of m_Stack, which mirrors what the written
 * operators have set, and writes only the differences. It therefore has to run before a path
 * starts, before `q` and before text is shown. Dashes, fonts and extended states are written at
 * once and noted in the mirror directly. coordsOp hands back the text of the point it wrote, which
 * the path tracking in m_Path compares as a string. Form XObjects reuse all this and also track
 * their widest line.
 */
#include "pdf/document/PdfContentStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "pdf/document/PdfDocument.h"
#include "runtime/text/ZaDToStr.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace {
bool fitsInt32(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }

/// Truncation toward zero, saturated at the 32-bit range (NaN gives 0).
std::int32_t truncInt32(double v) {
  if (std::isnan(v)) return 0;
  // Casting a double outside the target range is undefined in C++, so the limits are returned
  // instead.
  if (!fitsInt32(v)) return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Whole values in the 32-bit range print as integers; others print with `precision` decimals and
// lose their trailing zeros, so 2.5 at precision 6 gives "2.5".
std::string numberText(double value, int precision) {
  if (fitsInt32(value) && static_cast<double>(static_cast<std::int32_t>(value)) == value) {
    return std::to_string(static_cast<std::int32_t>(value));
  }
  // The buffer below is sized for 40 decimals, so the precision must not go past that.
  precision = std::clamp(precision, 0, 40);
  char buffer[zaFltToFBufferSize(40)];
  zaDToStr(buffer, value, 'f', precision, 0);
  std::string text(buffer);
  // Without a point the final zeros are part of the value: stripping them would turn 100 into 1.
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Past the 32-bit range the bare point stays, which still marks the number as a real and not an
  // integer.
  if (fitsInt32(value) && !text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// All or nothing: if the text and its terminator do not fit, the buffer is left untouched and the
// result is 0. "2.5" needs 4 bytes and returns 3.
std::size_t copyOut(char* buffer, std::size_t size, const std::string& text) {
  if (buffer == nullptr || size == 0 || text.size() + 1 > size) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return text.size();
}

std::uint8_t colorByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0); }

// Red sits in the low byte and fractions are cut: (1, 0.5, 0) gives bytes 255, 127, 0 and the
// value 32767, which colorText writes as "1 0.498039 0".
std::uint32_t packColor(double r, double g, double b) {
  return colorByte(r) + 256u * colorByte(g) + 65536u * colorByte(b);
}

/// "r g b" of a packed colour, each byte / 255 in number text.
std::string colorText(std::uint32_t rgb) {
  std::string text;
  for (int shift = 0; shift <= 16; shift += 8) {
    if (shift) text += ' ';
    text += numberText(((rgb >> shift) & 0xFF) / 255.0, 6);
  }
  return text;
}
}  // namespace

// --- number formatting -------------------------------------------------------

std::size_t PDFContentStream::format(char* buffer, std::size_t size, double value, int precision) {
  return copyOut(buffer, size, numberText(value, precision));
}

std::size_t PDFContentStream::format(char* buffer, std::size_t size, std::initializer_list<double> values,
                                     int precision) {
  std::string text;
  for (double v : values) {
    if (!text.empty()) text += ' ';
    text += numberText(v, precision);
  }
  return copyOut(buffer, size, text);
}

std::size_t PDFContentStream::format(char* buffer, std::size_t size, std::uint32_t value) {
  return copyOut(buffer, size, std::to_string(value));
}

// --- set-up and plumbing -----------------------------------------------------

void PDFContentStream::InitObject() {
  PDFStream::InitObject();
  addDocumentFilters();
  initGraphicState();
}

void PDFContentStream::addDocumentFilters() {
  if (document()->flateEncode) AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if (document()->asciiHexEncode) AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
}

void PDFContentStream::initGraphicState() {
  // These start values stand for "not set yet": a real width, cap or join differs from them and
  // gets written, and the NaN text size equals nothing. Pending and stack start out the same, so
  // nothing is written until a trait is set.
  m_Pending = GState{-std::numeric_limits<double>::infinity(), Colour{}, Colour{}, -1, -1, false, true,
                     std::string(), std::numeric_limits<double>::quiet_NaN()};
  // The stack keeps at least this one entry, since most methods read its back without a check; `Q`
  // refuses to pop it.
  m_Stack.assign(1, m_Pending);
  m_Path = PathShape{};
  m_Run = StrokeRun{};
  m_AsideOpen = false;
}

PDFIStream* PDFContentStream::data() const {
  PDFIStream* stream = getStreamData().get();
  if (stream == nullptr) throw ZaError(eNullPtr);
  return stream;
}

void PDFContentStream::putString(const char* text) {
  putString(text, static_cast<std::uint32_t>(std::strlen(text)));
}

void PDFContentStream::putString(const char* text, std::uint32_t length) {
  // While a path is held aside for joining to the previous stroke, out() is that side buffer and
  // not the stream data.
  PDFIStream* to = out();
  to->putBytes(text, length);
  to->putEOL();
}

void PDFContentStream::objectOp(PDFObject* operand, const char* name) {
  // A missing operand would make the operator unreadable: the line is left out.
  if (operand == nullptr) return;
  operand->Export(out(), PDFVersion());
  std::string rest = std::string(" ") + name;
  putString(rest.c_str());
}

void PDFContentStream::numbersOp(std::initializer_list<double> values, const char* name) {
  std::string text;
  for (double v : values) text += numberText(v, 6) + ' ';
  text += name;
  putString(text.c_str());
}

namespace {
/// One coordinate as `mode` writes it; integer paths keep curve control
/// points exact and cut only vertices.
std::string coordText(double v, CoordinatesProcessing mode, bool vertex) {
  // Vertices are cut toward zero, 2.9 to 2 and -2.9 to -2.
  if (mode == kIntegerCoords && vertex) return std::to_string(truncInt32(v));
  // Doubles of 9e15 and more have no fraction left to round.
  if (mode == kDeviceCoords) return numberText(std::isfinite(v) && std::fabs(v) < 9e15 ? std::round(v) : v, 6);
  return numberText(mode == kTenthCoords ? pdfRoundToTenth(v) : v, 6);
}
}  // namespace

// Must give the same text as coordsOp gives for a single point, because path code compares the two
// as strings.
std::string PDFContentStream::pointText(double x, double y, CoordinatesProcessing mode) {
  return coordText(x, mode, true) + ' ' + coordText(y, mode, true);
}

std::string PDFContentStream::coordsOp(std::initializer_list<double> values, CoordinatesProcessing mode,
                                       const char* name) {
  const std::size_t count = values.size();
  std::string text;
  std::size_t lastPair = 0, i = 0;
  for (double v : values) {
    if (i + 2 == count) lastPair = text.size();
    text += coordText(v, mode, count == 2 || i + 2 >= count);
    text += ' ';
    ++i;
  }
  // Leaves out the space that follows the last coordinate.
  std::string point = text.substr(lastPair, text.size() - lastPair - 1);
  text += name;
  putString(text.c_str());
  return point;
}

// --- graphics state ----------------------------------------------------------

void PDFContentStream::setTraits(double width, std::uint32_t strokeRgb, std::uint32_t fillRgb,
                                 std::uint16_t strokeIndex, std::uint16_t fillIndex, PDFLineCap cap,
                                 PDFLineJoin join) {
  // A nonzero index wins over the RGB value. Either way the colour space named by an earlier CS or
  // cs is carried over.
  auto colour = [](std::uint32_t rgb, std::uint16_t index, const Colour& was) {
    return index != 0 ? Colour{Colour::kIndex, index, was.space} : Colour::ofRgb(rgb, was.space);
  };
  m_Pending = GState{width, colour(strokeRgb, strokeIndex, m_Pending.stroke),
                     colour(fillRgb, fillIndex, m_Pending.fill), cap, join, m_Pending.dashed, m_Pending.opaque,
                     m_Pending.textFont, m_Pending.textSize};
}

// Reports what has been written at this level, not what is pending: values from setTraits show up
// only after checkTraits. A colour that is not RGB reads as 0xFFFFFFFF, one that is not indexed as
// index 0.
void PDFContentStream::getTraits(double& width, std::uint32_t& strokeRgb, std::uint32_t& fillRgb,
                                 std::uint16_t& strokeIndex, std::uint16_t& fillIndex, PDFLineCap& cap,
                                 PDFLineJoin& join) const {
  if (m_Stack.empty()) throw ZaError_InvalidIndex();
  const GState& top = m_Stack.back();
  width = top.width;
  auto rgb = [](const Colour& c) { return c.kind == Colour::kRgb ? c.value : 0xFFFFFFFFu; };
  auto index = [](const Colour& c) { return std::uint16_t(c.kind == Colour::kIndex ? c.value : 0); };
  strokeRgb = rgb(top.stroke), fillRgb = rgb(top.fill);
  strokeIndex = index(top.stroke), fillIndex = index(top.fill);
  cap = static_cast<PDFLineCap>(top.cap);
  join = static_cast<PDFLineJoin>(top.join);
}

void PDFContentStream::CS(const PDFSmartPtr<PDFName>& name) {
  // Only remembers the name; writeColour puts out the operator once an indexed colour needs it.
  if (!name.isNull()) m_Pending.stroke.space = name->str().c_str();
}

void PDFContentStream::cs(const PDFSmartPtr<PDFName>& name) {
  if (!name.isNull()) m_Pending.fill.space = name->str().c_str();
}

void PDFContentStream::writeColour(const Colour& pending, Colour& current, bool stroke) {
  if (pending.kind == Colour::kRgb) {
    if (current.kind == Colour::kRgb && current.value == pending.value) return;
    putString((colorText(pending.value) + (stroke ? " RG" : " rg")).c_str());
    // RG and rg also switch the colour space to DeviceRGB, so the remembered space is dropped and
    // the next indexed colour names its space again.
    current = Colour{Colour::kRgb, pending.value, std::string()};
    return;
  }
  // An indexed colour means nothing without its space, so it is held back until one is named.
  if (pending.kind != Colour::kIndex || pending.space.empty()) return;
  const bool sameSpace = current.kind == Colour::kIndex && current.space == pending.space;
  if (sameSpace && current.value == pending.value) return;
  // The space is written only when it changes: index 5 and then 7 in one space give the space, "5
  // SC" and then just "7 SC".
  if (!sameSpace) putString(("/" + pending.space + (stroke ? " CS" : " cs")).c_str());
  putString((std::to_string(pending.value) + (stroke ? " SC" : " sc")).c_str());
  current = pending;
}

void PDFContentStream::checkTraits() {
  GState& top = m_Stack.back();
  if (!(m_Pending.width == top.width)) {
    numbersOp({m_Pending.width}, "w");
    top.width = m_Pending.width;
  }
  writeColour(m_Pending.stroke, top.stroke, true);
  writeColour(m_Pending.fill, top.fill, false);
  if (m_Pending.cap != top.cap) {
    putString((std::to_string(m_Pending.cap) + " J").c_str());
    top.cap = m_Pending.cap;
  }
  if (m_Pending.join != top.join) {
    putString((std::to_string(m_Pending.join) + " j").c_str());
    top.join = m_Pending.join;
  }
}

void PDFContentStream::q() {
  // Pending traits belong to the outer level. Written after `q`, they would be undone by the
  // matching `Q`.
  checkTraits();
  m_Stack.push_back(m_Stack.back());
  op("q");
}

void PDFContentStream::Q() {
  // A `Q` without its `q` is dropped, which keeps the output balanced.
  if (m_Stack.size() <= 1) return;
  op("Q");
  m_Stack.pop_back();
  // Goes back to the traits in force before the `q`; those set since then but never written are
  // lost.
  m_Pending = m_Stack.back();
}

void PDFContentStream::RG(double r, double g, double b) { RG(packColor(r, g, b)); }
void PDFContentStream::rg(double r, double g, double b) { rg(packColor(r, g, b)); }
void PDFContentStream::g(double gray) { numbersOp({std::clamp(gray, 0.0, 1.0)}, "g"); }
void PDFContentStream::G(double gray) { numbersOp({std::clamp(gray, 0.0, 1.0)}, "G"); }

// --- path, text and other operators ------------------------------------------

void PDFContentStream::re(double x, double y, double width, double height) {
  beginPathOp();
  numbersOp({x, y, width, height}, "re");
  if (!m_Path.open) return;
  // A rectangle is a closed subpath of its own that ends where it began.
  const bool first = m_Path.ops == 0;
  moveOp(numberText(x, 6) + ' ' + numberText(y, 6));
  // moveOp counted the bytes of an "m" line, but none was written here. Zero tells the joining
  // code that there is no such line to skip.
  if (first) m_Path.firstMoveBytes = 0;
  m_Path.segments = 4;
  m_Path.lastClosed = true;
  if (m_Path.subpaths == 1) m_Path.firstClosed = true;
}

void PDFContentStream::cm(double a, double b, double c, double d, double e, double f) {
  numbersOp({a, b, c, d, e, f}, "cm");
}

void PDFContentStream::Tm(double a, double b, double c, double d, double e, double f) {
  numbersOp({a, b, c, d, e, f}, "Tm");
}

void PDFContentStream::d(const PDFSmartPtr<PDFArray>& dashes, std::uint32_t phase) {
  if (dashes.isNull()) return;
  dashes->Export(out(), PDFVersion());
  putString((" " + std::to_string(phase) + " d").c_str());
  // An empty array means a solid line. The flag sits in the stack entry, so `Q` restores it
  // together with the real dash state.
  m_Stack.back().dashed = dashes->length() != 0;
}

// Strokes drawn after this are not joined, since under transparency overlapping strokes look
// different when merged. `Q` brings back the earlier flag, and with the font name cleared the next
// Tf is written even if it repeats the last one.
void PDFContentStream::gs(const PDFSmartPtr<PDFName>& name) {
  objectOp(name.get(), "gs");
  // An extended state may set anything, the font too.
  m_Stack.back().opaque = false;
  m_Stack.back().textFont.clear();
}

void PDFContentStream::Tf(const PDFSmartPtr<PDFName>& font, double size) {
  if (font.isNull()) return;
  GState& top = m_Stack.back();
  const std::string name = font->str().c_str();
  // Compares with the written state, so after a `Q` the font of the outer level counts as current
  // again.
  if (name == top.textFont && size == top.textSize) return;
  font->Export(out(), PDFVersion());
  putString((" " + numberText(size, 6) + " Tf").c_str());
  top.textFont = name;
  top.textSize = size;
}

void PDFContentStream::Tr(std::uint32_t mode) { putString((std::to_string(mode) + " Tr").c_str()); }

void PDFContentStream::BT() {
  checkTraits();
  op("BT");
}

void PDFContentStream::Tj(const PDFSmartPtr<PDFTextString>& text) {
  // Colours may have changed since BT, so they are brought up to date before each piece of text.
  checkTraits();
  objectOp(text.get(), "Tj");
}

void PDFContentStream::TJ(const PDFSmartPtr<PDFArray>& items) {
  checkTraits();
  objectOp(items.get(), "TJ");
}

void PDFContentStream::BDC(const PDFSmartPtr<PDFName>& tag, const PDFSmartPtr<PDFObject>& properties) {
  // Both operands are checked before anything is written, so a lone tag cannot end up in the
  // stream.
  if (tag.isNull() || properties.isNull()) return;
  tag->Export(out(), PDFVersion());
  out()->putByte(' ');
  objectOp(properties.get(), "BDC");
}

// --- form XObject ------------------------------------------------------------

void PDFXObjectForm::InitObject() {
  // Calls PDFStream directly because PDFContentStream::InitObject would add the filters before the
  // form's own dictionary is set.
  PDFStream::InitObject();
  setDictionary(PDFXObjectFormDictionary::createObject(*document(), false));
  addDocumentFilters();
  m_MaxLineWidth = 0.0;
  initGraphicState();
}

PDFSmartPtr<PDFXObjectFormDictionary> PDFXObjectForm::dictionary() const {
  return PDFSmartPtr<PDFXObjectFormDictionary>(getDictionary());
}

void PDFXObjectForm::w(double width) {
  PDFContentStream::w(width);
  // Tracks the widest width asked for, whether or not a stroke ever uses it. It starts at 0 and
  // never shrinks while drawing, not even after `Q`.
  m_MaxLineWidth = std::max(m_MaxLineWidth, width);
}

void PDFXObjectForm::setTraits(double width, std::uint32_t strokeRgb, std::uint32_t fillRgb,
                               std::uint16_t strokeIndex, std::uint16_t fillIndex, PDFLineCap cap,
                               PDFLineJoin join) {
  PDFContentStream::setTraits(width, strokeRgb, fillRgb, strokeIndex, fillIndex, cap, join);
  if (width > m_MaxLineWidth) m_MaxLineWidth = width;
}

}  // namespace KV_PDF
