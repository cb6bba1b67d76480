// The W2D opcode walk: a bounded cursor over the stream, the binary and
// ASCII operand forms, the attribute state and the geometry handed to the
// sink. Opcodes whose layout is known but that draw nothing are read and
// counted as skipped; extended opcodes of unknown name are skipped by the
// stream's own nesting rule.
#include "dwf/w2d/DwfW2dReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace KV_DWF_IMPORT {
namespace dwfw2dreader {

// Decodes a W2D byte stream into calls on a W2dSink. decodeW2d builds a Decoder, whose run()
// checks the header and then takes one opcode at a time; opcode() sends it to the single-byte,
// extended ASCII or extended binary branch. Three things carry over between opcodes: the cursor,
// the current point that relative coordinates build on, and the rendition passed along with the
// geometry. Operands are therefore read in stream order and in full even when nothing is drawn, or
// the opcodes after them would be misread. Malformed input ends the walk with a W2dError.
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxDepth = 64;
// 256 + 65535, the largest number the binary form in count() can express, so both forms share one
// limit.
constexpr std::size_t kMaxAsciiCount = 65791;
constexpr std::size_t kMaxViewportEdges = 64;

// Between opcodes a zero byte counts as padding too; inside ASCII operands, where isAsciiSpace is
// used, it does not.
bool isSpace(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }
bool isAsciiSpace(std::uint8_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }
// 65536 units make a full turn, so 16384 is a quarter turn.
double angleOf(std::uint32_t units) { return double(units) * kTwoPi / 65536.0; }

/// The default colour map of streams of version 38 and later.
void defaultColour(int i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // The index must be 0 to 255: the first ten and the last ten come from tables, the rest are
  // computed.
  static const std::uint8_t low[10][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},    {128, 128, 0},
                                          {0, 0, 128},     {128, 0, 128},   {0, 128, 128},  {192, 192, 192},
                                          {192, 220, 192}, {166, 202, 240}};
  static const std::uint8_t high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                           {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                           {0, 255, 255},   {255, 255, 255}};
  if (i < 10) {
    r = low[i][0], g = low[i][1], b = low[i][2];
  } else if (i < 226) {
    const int k = i - 10;
    // k is a three-digit number in base 6, one digit per channel in steps of 51. Index 100 gives k
    // = 90, digits 2, 3, 0 and the colour 102, 153, 0.
    r = std::uint8_t(51 * (k / 36)), g = std::uint8_t(51 * (k / 6 % 6)), b = std::uint8_t(51 * (k % 6));
  } else if (i < 246) {
    // Twenty greys: 226 is black, 227 is 13 and 245 is 255.
    r = g = b = std::uint8_t((i - 226) * 255 / 19);
  } else {
    r = high[i - 246][0], g = high[i - 246][1], b = high[i - 246][2];
  }
}

/// The walk over one stream.
class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t size, W2dSink& sink) : m_p(data), m_size(size), m_sink(sink) {}
  W2dStats run();

 private:
  // The offset is the cursor's place when the fault is noticed, which may lie well past the start
  // of the opcode.
  [[noreturn]] void fail(const char* what) const {
    throw W2dError(std::string("W2D stream: ") + what + " at offset " + std::to_string(m_pos));
  }
  bool atEnd() const { return m_pos >= m_size; }
  // Cannot wrap, because each step forward is checked first and m_pos stays at or below m_size.
  // New code that moves the cursor must keep to this.
  std::size_t left() const { return m_size - m_pos; }
  void need(std::size_t n) const {
    if (n > left()) fail("opcode runs past the end of the stream");
  }
  std::uint8_t u8() {
    need(1);
    return m_p[m_pos++];
  }
  // The end of the stream reads as 0, so compare the result with non-zero characters only.
  std::uint8_t peek() const { return atEnd() ? 0 : m_p[m_pos]; }
  std::uint16_t u16() {
    need(2);
    // Low byte first, whatever the host's byte order: 34 12 gives 0x1234.
    std::uint16_t v = std::uint16_t(m_p[m_pos] | (m_p[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  std::int32_t i32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_p[m_pos + i];
    m_pos += 4;
    return std::int32_t(v);
  }
  std::int16_t i16() { return std::int16_t(u16()); }
  std::size_t count();
  // Call this before reserving memory for n items, so that a count cannot ask for more than the
  // remaining bytes could fill. Dividing instead of multiplying keeps the test free of overflow.
  std::size_t checkedCount(std::size_t n, std::size_t bytesEach) const {
    if (bytesEach && n > left() / bytesEach) fail("count runs past the end of the stream");
    return n;
  }
  W2dPoint relative(std::int64_t dx, std::int64_t dy);
  W2dPoint p16() {
    // x is read in a statement of its own because C++ does not fix the order in which arguments
    // are evaluated.
    const std::int16_t x = i16();
    return relative(x, i16());
  }
  W2dPoint p32() {
    const std::int32_t x = i32();
    return relative(x, i32());
  }
  std::vector<W2dPoint> points(std::size_t n, bool wide);

  // ASCII operands.
  void skipAsciiSpace() {
    while (!atEnd() && isAsciiSpace(m_p[m_pos])) ++m_pos;
  }
  std::int64_t asciiInt();
  std::size_t asciiCount() {
    const std::int64_t n = asciiInt();
    if (n < 0 || std::size_t(n) > kMaxAsciiCount) fail("ASCII count out of range");
    return std::size_t(n);
  }
  double asciiReal();
  W2dPoint asciiPoint();
  std::vector<W2dPoint> asciiPoints(std::size_t n);
  std::wstring string();
  std::wstring asciiString();
  std::wstring quoted();
  std::wstring hexString();

  void opcode();
  bool singleByte(std::uint8_t op);
  bool geometryByte(std::uint8_t op);
  bool attributeByte(std::uint8_t op);
  void extendedAscii();
  void extendedBinary();
  void pictureFile(W2dImage& image, std::size_t end);
  void skipExtended(int depth);
  void namedAscii(const std::string& name);
  void setFont();
  void textWithOptions();
  void scoreList();
  void gouraud(bool wide, bool strip);
  void contourSet(std::size_t n, bool wide, bool ascii);
  std::vector<std::vector<W2dPoint>> contours(std::size_t n, bool wide, bool ascii);
  void viewport();
  void colourIndex(int index);
  std::array<std::uint8_t, 4> rgba();
  void colourMap(std::size_t end);
  void asciiColour();
  void asciiUnits();
  void ellipse(const W2dPoint& c, double major, double minor, std::uint32_t start, std::uint32_t end,
               std::uint32_t tilt);
  void polyOrPolygon(const std::vector<W2dPoint>& pts);
  void strip(const std::vector<W2dPoint>& pts);
  // Counts a geometry opcode, also when nothing reached the sink because visibility is off.
  void drawn() { ++m_stats.opcodes; }
  void skipped() {
    ++m_stats.opcodes;
    ++m_stats.skipped;
  }

  // Borrowed, not copied: the bytes must outlive the Decoder.
  const std::uint8_t* m_p;
  std::size_t m_size;
  std::size_t m_pos = 0;
  W2dSink& m_sink;
  // The attributes in force. Attribute opcodes change it, and it goes to the sink with each shape.
  W2dRendition m_state;
  std::vector<std::array<std::uint8_t, 4>> m_colourMap;  // empty: the default map
  // The current point, moved by relative binary points and by the 'O' opcode, but not by ASCII
  // points, which are absolute.
  std::int64_t m_x = 0, m_y = 0;
  W2dStats m_stats;
};

std::size_t Decoder::count() {
  const std::size_t n = u8();
  // A zero byte announces the long form: 00 05 00 means 256 + 5 = 261.
  return n ? n : 256 + std::size_t(u16());
}

W2dPoint Decoder::relative(std::int64_t dx, std::int64_t dy) {
  // Summed in 64 bits, so two 32-bit values cannot overflow before the range test; the current
  // point changes only once the test has passed.
  const std::int64_t x = m_x + dx, y = m_y + dy;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  if (x < lo || x > hi || y < lo || y > hi) fail("relative point leaves the 32-bit range");
  m_x = x, m_y = y;
  return W2dPoint{double(x), double(y)};
}

std::vector<W2dPoint> Decoder::points(std::size_t n, bool wide) {
  checkedCount(n, wide ? 8 : 4);
  std::vector<W2dPoint> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(wide ? p32() : p16());
  return out;
}

std::int64_t Decoder::asciiInt() {
  skipAsciiSpace();
  bool negative = false;
  if (peek() == '-' || peek() == '+') negative = u8() == '-';
  if (atEnd() || m_p[m_pos] < '0' || m_p[m_pos] > '9') fail("ASCII number expected");
  std::int64_t v = 0;
  while (!atEnd() && m_p[m_pos] >= '0' && m_p[m_pos] <= '9') {
    // Tested before the multiplication: at most 2^40 times ten plus a digit, which fits 64 bits
    // easily.
    if (v > (std::int64_t(1) << 40)) fail("ASCII number out of range");
    v = v * 10 + (m_p[m_pos++] - '0');
  }
  return negative ? -v : v;
}

double Decoder::asciiReal() {
  skipAsciiSpace();
  // The loop's extra test for a zero byte is needed because strchr also finds the string's own
  // terminator.
  const std::size_t start = m_pos;
  while (!atEnd() && std::strchr("+-.0123456789eE", m_p[m_pos]) && m_p[m_pos]) ++m_pos;
  if (m_pos == start || m_pos - start > 40) fail("ASCII real expected");
  // Built by hand so the user's locale never decides what a point means.
  const std::string text(reinterpret_cast<const char*>(m_p + start), m_pos - start);
  double mantissa = 0.0, scale = 1.0;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) mantissa = mantissa * 10 + (text[i] - '0');
  // Each fraction digit weighs a tenth of the one before. "12.5e1" builds 12, then 12.5, and the
  // exponent makes it 125.
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      mantissa += (text[i] - '0') * (scale /= 10.0);
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) eneg = text[i++] == '-';
    // No more digits are taken once the exponent reaches 400, so it stays at or below 3999 and the
    // int cannot overflow.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && exponent < 400; ++i)
      exponent = exponent * 10 + (text[i] - '0');
    if (eneg) exponent = -exponent;
  }
  const double v = mantissa * std::pow(10.0, exponent);
  return negative ? -v : v;
}

// Absolute coordinates: the current point is neither used nor moved. Blanks may stand before
// either number, but the comma must follow the first one directly.
W2dPoint Decoder::asciiPoint() {
  const std::int64_t x = asciiInt();
  if (u8() != ',') fail("ASCII point lacks its comma");
  const std::int64_t y = asciiInt();
  return W2dPoint{double(x), double(y)};
}

std::vector<W2dPoint> Decoder::asciiPoints(std::size_t n) {
  // Each ASCII point takes at least three bytes ("x,y").
  checkedCount(n, 3);
  std::vector<W2dPoint> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(asciiPoint());
  return out;
}

// Starts after the opening quote. A backslash takes the next byte as it is, so a\'b reads as a'b;
// a missing closing quote ends in the error from u8().
std::wstring Decoder::quoted() {
  std::wstring out;
  for (;;) {
    const std::uint8_t c = u8();
    if (c == '\'') return out;
    out.push_back(wchar_t(c == '\\' ? u8() : c));
  }
}

std::wstring Decoder::hexString() {
  std::wstring out;
  unsigned unit = 0;
  int digits = 0;
  for (;;) {
    const std::uint8_t c = u8();
    if (c == '"') return out;
    const int d = std::isdigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) fail("hex string holds a byte that is no hex digit");
    unit = unit * 16 + unsigned(d);
    // Four digits make one character: 00410042 reads as "AB". Digits that do not fill a group of
    // four are dropped at the closing quote.
    if (++digits == 4) out.push_back(wchar_t(unit)), unit = 0, digits = 0;
  }
}

// The first byte picks the form: quoted, hexadecimal or a bare word. A bare word stops before a
// blank or ')' and leaves it unread, since skipExtended() still has to see that parenthesis. It
// may be empty.
std::wstring Decoder::asciiString() {
  skipAsciiSpace();
  if (peek() == '\'') return ++m_pos, quoted();
  if (peek() == '"') return ++m_pos, hexString();
  std::wstring out;
  while (!atEnd() && !isAsciiSpace(m_p[m_pos]) && m_p[m_pos] != ')') out.push_back(wchar_t(m_p[m_pos++]));
  return out;
}

std::wstring Decoder::string() {
  skipAsciiSpace();
  if (peek() != '{') return asciiString();
  ++m_pos;
  const std::int32_t n = i32();
  // The length counts 16-bit units, hence the halved remainder. The bytes 7B 01 00 00 00 41 00 7D
  // read as "A".
  if (n < 0 || std::size_t(n) > left() / 2) fail("string length runs past the end of the stream");
  std::wstring out;
  out.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint16_t unit = u16();
    if (unit) out.push_back(wchar_t(unit));
  }
  if (u8() != '}') fail("binary string lacks its closing brace");
  return out;
}

// The points were decoded before this call, so the current point has moved even if the shape is
// invisible. Two points stay a line even with fill on.
void Decoder::polyOrPolygon(const std::vector<W2dPoint>& pts) {
  if (!m_state.visible || pts.size() < 2) return;
  if (m_state.fill && pts.size() >= 3)
    m_sink.polygon({pts}, m_state);
  else
    m_sink.polyline(pts, m_state);
}

void Decoder::strip(const std::vector<W2dPoint>& pts) {
  if (!m_state.visible || pts.size() < 3) return;
  std::vector<W2dPoint> tri;
  tri.reserve((pts.size() - 2) * 3);
  // Each point from the third on closes a triangle with the two before it: points 0 to 3 give
  // (0,1,2) and (1,2,3). The size test above also keeps size() - 2 from wrapping.
  for (std::size_t i = 2; i < pts.size(); ++i) tri.insert(tri.end(), {pts[i - 2], pts[i - 1], pts[i]});
  m_sink.triangles(tri, m_state);
}

void Decoder::ellipse(const W2dPoint& c, double major, double minor, std::uint32_t start, std::uint32_t end,
                      std::uint32_t tilt) {
  if (!m_state.visible) return;
  // The stream's angles run 0..65535; an end at or before the start wraps.
  if (end <= start) end += 65536;
  m_sink.ellipse(c, major, minor, angleOf(start), angleOf(end), angleOf(tilt), m_state);
}

void Decoder::colourIndex(int index) {
  if (!m_colourMap.empty()) {
    // Indices beyond a short map wrap round: with 16 colours, index 20 picks colour 4.
    const auto& c = m_colourMap[std::size_t(index & 0xFF) % m_colourMap.size()];
    m_state.r = c[0], m_state.g = c[1], m_state.b = c[2], m_state.a = c[3];
    return;
  }
  defaultColour(index & 0xFF, m_state.r, m_state.g, m_state.b);
  m_state.a = 255;
}

/// A colour of four bytes: red, green, blue, alpha; blue first in streams
/// before version 33.
std::array<std::uint8_t, 4> Decoder::rgba() {
  std::array<std::uint8_t, 4> c{};
  for (std::uint8_t& v : c) v = u8();
  if (m_stats.version < 33) std::swap(c[0], c[2]);
  return c;
}

/// The stream's own colour map (a count, 0 meaning 256, then the colours):
/// colour indices pick from it from then on.
void Decoder::colourMap(std::size_t end) {
  std::size_t n = u8();
  if (n == 0) n = 256;
  // The byte at end - 1 is the closing brace, so the colours must stop before it.
  if (m_pos + 4 * n > end - 1) fail("colour map runs past its opcode");
  m_colourMap.clear();
  for (std::size_t i = 0; i < n; ++i) m_colourMap.push_back(rgba());
}

// The contours are read before visibility is tested, because the cursor and the current point must
// advance either way.
void Decoder::contourSet(std::size_t n, bool wide, bool ascii) {
  const std::vector<std::vector<W2dPoint>> set = contours(n, wide, ascii);
  if (m_state.visible && !set.empty()) m_sink.polygon(set, m_state);
}

// All counts come first, then all points: counts 4 and 3 are followed by seven points, the first
// four for the first contour. Relative points run on from one contour to the next.
std::vector<std::vector<W2dPoint>> Decoder::contours(std::size_t n, bool wide, bool ascii) {
  checkedCount(n, 1);
  std::vector<std::size_t> counts;
  std::size_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A negative ASCII count is taken as 0.
    const std::size_t c = ascii ? std::size_t(std::max<std::int64_t>(0, asciiInt())) : count();
    if (c > kMaxAsciiCount) fail("contour count out of range");
    counts.push_back(c), total += c;
  }
  checkedCount(total, ascii ? 3 : (wide ? 8 : 4));
  std::vector<std::vector<W2dPoint>> out;
  // If all counts are 0 the set is empty; otherwise a contour with count 0 stays in it as an empty
  // one.
  if (total)
    for (std::size_t c : counts) out.push_back(ascii ? asciiPoints(c) : points(c, wide));
  return out;
}

/// "(Viewport 'name' (Contour ...) ...)": what follows shows inside the
/// contours; a viewport without a contour set, "(Viewport)" too, clips
/// nothing. The caller skips the rest up to the closing parenthesis.
void Decoder::viewport() {
  // Cleared first, so each early return below leaves the stream without a clip.
  m_state.viewport.reset();
  skipAsciiSpace();
  if (peek() == ')') return;
  // The name is read only to step over it.
  asciiString();
  skipAsciiSpace();
  static const char kContour[] = "(Contour";
  // sizeof counts the terminating zero, so the test demands the eight characters and one byte
  // more, which must be a blank. A longer name that merely starts the same way does not match.
  if (left() < sizeof kContour || std::memcmp(m_p + m_pos, kContour, sizeof kContour - 1) != 0 ||
      !isAsciiSpace(m_p[m_pos + sizeof kContour - 1]))
    return;
  m_pos += sizeof kContour - 1;
  auto outline = std::make_shared<std::vector<std::vector<W2dPoint>>>(contours(asciiCount(), false, true));
  // Closes the inner "(Contour"; extendedAscii() closes the viewport's own parenthesis.
  skipExtended(1);
  if (outline->empty()) return;
  // Every piece of a cut shape is tested against every edge of the
  // outline, so the cost grows with the square of its edges: an outline of
  // more edges than a drawing's viewport needs (they are rectangles) clips
  // by its box.
  std::size_t edges = 0;
  // A closed contour has as many edges as points. 64 edges are kept as they are; 65 are replaced
  // by their box.
  for (const auto& c : *outline) edges += c.size();
  if (edges > kMaxViewportEdges) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& c : *outline)
      for (const W2dPoint& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    *outline = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  }
  // A new outline replaces the pointer and the old one is not altered, so a copied rendition keeps
  // the outline it was drawn with.
  m_state.viewport = std::move(outline);
}

void Decoder::gouraud(bool wide, bool isStrip) {
  // A vertex takes its coordinates, 8 or 4 bytes, and four colour bytes.
  const std::size_t n = checkedCount(count(), wide ? 12 : 8);
  std::vector<W2dPoint> pts;
  std::vector<std::array<std::uint8_t, 4>> colours(n);
  for (std::size_t i = 0; i < n; ++i) {
    pts.push_back(wide ? p32() : p16());
    for (std::uint8_t& channel : colours[i]) channel = u8();
  }
  // Per-vertex colours shade these only: the current colour of the stream
  // stays as it was.
  if (!m_state.visible || pts.size() < (isStrip ? 3u : 2u)) return;
  m_sink.gouraud(pts, colours, isStrip, m_state);
}

// Each mask bit announces one field, and the fields follow in rising bit order. Those with no use
// here are still read, as the next field starts right after them. Mask 0x0021 means a name and
// then a 32-bit height.
void Decoder::setFont() {
  const std::uint16_t mask = u16();
  if (mask & 0x0001) m_state.fontName = string();
  if (mask & 0x0002) u8();
  if (mask & 0x0004) u8();
  if (mask & 0x0008) u8();
  if (mask & 0x0010) m_state.fontStyle = u8();
  if (mask & 0x0020) m_state.fontHeight = i32();
  if (mask & 0x0040) m_state.fontRotation = u16();
  if (mask & 0x0080) m_state.fontWidthScale = u16();
  if (mask & 0x0100) u16();
  if (mask & 0x0200) m_state.fontOblique = u16();
  if (mask & 0x0400) i32();
  // A font named anew has no embedded face until a FontExtension says so.
  if (mask & 0x0001) m_state.fontLogfont.clear(), m_state.fontCanonical.clear();
}

void Decoder::scoreList() {
  // The number is one more than the entries that follow: 3 means two entries, 1 and 0 mean none.
  // Returning at 0 keeps n - 1 from wrapping.
  const std::size_t n = count();
  if (n == 0) return;
  checkedCount(n - 1, 1);
  for (std::size_t i = 1; i < n; ++i) count();
}

void Decoder::textWithOptions() {
  const W2dPoint at = p32();
  const std::wstring text = string();
  scoreList();
  scoreList();
  // The values are dropped, but reading them through p32() still moves the current point for the
  // opcodes after this one.
  for (int i = 0; i < 4; ++i) p32();
  // This third list is expected from version 600 (06.00) on; reading it in an older stream would
  // swallow the bytes of the next opcode.
  if (m_stats.version >= 600) scoreList();
  if (m_state.visible) m_sink.text(at, text, m_state);
}

// Returns false without reading anything when the byte is not a geometry opcode, so singleByte()
// can try the next group.
bool Decoder::geometryByte(std::uint8_t op) {
  switch (op) {
    case 0x0C: case 'l': {
      const std::vector<W2dPoint> pts = points(2, op == 'l');
      if (m_state.visible) m_sink.polyline(pts, m_state);
      return true;
    }
    case 'L': {
      const W2dPoint a = asciiPoint();
      // The second point is read on both paths, or an invisible line would leave it behind as
      // opcodes.
      if (m_state.visible) m_sink.polyline({a, asciiPoint()}, m_state); else asciiPoint();
      return true;
    }
    case 0x10: case 'p': polyOrPolygon(points(count(), op == 'p')); return true;
    case 'P': polyOrPolygon(asciiPoints(asciiCount())); return true;
    case 0x14: case 't': strip(points(count(), op == 't')); return true;
    case 'T': strip(asciiPoints(asciiCount())); return true;
    case 0x07: gouraud(false, true); return true;
    case 'g': gouraud(true, true); return true;
    case 0x11: gouraud(false, false); return true;
    case 'q': gouraud(true, false); return true;
    case 0x0B: case 'k': contourSet(count(), op == 'k', false); return true;
    // Centre, then radius, in separate statements that fix the order of reading. Equal axes and
    // zero angles make a full circle.
    case 0x12: { const W2dPoint c = p16(); const double r = u16(); ellipse(c, r, r, 0, 0, 0); return true; }
    case 'r': { const W2dPoint c = p32(); const double r = i32(); ellipse(c, r, r, 0, 0, 0); return true; }
    case 'R': { const W2dPoint c = asciiPoint(); const double r = double(asciiInt()); ellipse(c, r, r, 0, 0, 0); return true; }
    case 0x92: {
      const W2dPoint c = p32();
      const double r = i32();
      const std::uint16_t s = u16();
      ellipse(c, r, r, s, u16(), 0);
      return true;
    }
    case 'e': {
      const W2dPoint c = p32();
      const double major = i32(), minor = i32();
      const std::uint16_t s = u16(), e = u16();
      ellipse(c, major, minor, s, e, u16());
      return true;
    }
    case 'E': {
      const W2dPoint c = asciiPoint();
      // The two axis lengths are written like a point, "major,minor"; asciiPoint() leaves the
      // current point alone, so it serves for them too.
      const W2dPoint axes = asciiPoint();
      ellipse(c, axes.x, axes.y, 0, 0, 0);
      return true;
    }
    case 'x': {
      const W2dPoint at = p32();
      const std::wstring text = string();
      if (m_state.visible) m_sink.text(at, text, m_state);
      return true;
    }
    case 0x18: textWithOptions(); return true;
    default: return false;
  }
}

bool Decoder::attributeByte(std::uint8_t op) {
  switch (op) {
    case 'F': m_state.fill = true; return true;
    case 'f': m_state.fill = false; return true;
    case 'V': m_state.visible = true; return true;
    case 'v': m_state.visible = false; return true;
    case 'c': colourIndex(u8()); return true;
    case 'C': colourIndex(int(asciiInt())); return true;
    case 0x03: {
      const std::array<std::uint8_t, 4> c = rgba();
      m_state.r = c[0], m_state.g = c[1], m_state.b = c[2], m_state.a = c[3];
      return true;
    }
    case 0x17: m_state.lineWeight = i32(); return true;
    case 0x06: setFont(); return true;
    default: return false;
  }
}

bool Decoder::singleByte(std::uint8_t op) {
  if (geometryByte(op)) return drawn(), true;
  if (attributeByte(op)) return skipped(), true;
  // What remains draws nothing and changes no attribute, but its operands must be consumed to
  // reach the next opcode.
  switch (op) {
    case 0x0E: break;
    case 'n': i16(); break;
    case 'N': i32(); break;
    // Sets the current point outright instead of adding to it.
    case 'O': { const std::int32_t x = i32(); m_y = i32(); m_x = x; break; }
    case 0xAC: case 0xCC: count(); break;
    // Unused points, yet relative ones: reading them moves the current point.
    case 0x8D: points(count(), false); break;
    case 'm': points(count(), true); break;
    case 'M': asciiPoints(asciiCount()); break;
    case 'G': case 'S': asciiInt(); break;
    case 's': i32(); break;
    default: return false;
  }
  skipped();
  return true;
}

// depth is the number of parentheses still to be closed. With depth 1, the text 'a)b' (x) ) ends
// at its last character: the quotes hide the first parenthesis and the pair round x goes to 2 and
// back.
void Decoder::skipExtended(int depth) {
  bool quoted = false;
  while (depth > 0) {
    const std::uint8_t c = u8();
    if (c == '\\') {
      u8();
    } else if (c == '\'') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '(') {
      if (++depth > kMaxDepth) fail("extended opcodes nest too deep");
    } else if (c == ')') {
      --depth;
    } else if (c == '{') {
      const std::int32_t n = i32();
      if (n <= 0 || std::size_t(n) > left()) fail("binary run inside an ASCII opcode has a bad length");
      // Binary data may hold parentheses and quotes of any meaning, so it is jumped over by its
      // length and not scanned.
      m_pos += std::size_t(n);
    }
  }
}

void Decoder::asciiColour() {
  const std::int64_t first = asciiInt();
  skipAsciiSpace();
  // One number alone is an index into the colour map; a comma after it makes it the red of four
  // channels.
  if (peek() != ',') return colourIndex(int(first));
  const int r = int(first);
  ++m_pos;
  const int g = int(asciiInt());
  if (u8() != ',') fail("colour lacks its comma");
  const int b = int(asciiInt());
  if (u8() != ',') fail("colour lacks its comma");
  m_state.r = std::uint8_t(r), m_state.g = std::uint8_t(g), m_state.b = std::uint8_t(b);
  m_state.a = std::uint8_t(asciiInt());
}

void Decoder::asciiUnits() {
  const std::string name = [this] {
    const std::wstring w = asciiString();
    return std::string(w.begin(), w.end());
  }();
  // The identity, which goes to the sink when the opcode names a unit but gives no matrix.
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  skipAsciiSpace();
  if (peek() != '(') return m_sink.units(name, m);
  ++m_pos;
  for (int row = 0; row < 4; ++row) {
    skipAsciiSpace();
    if (u8() != '(') fail("units matrix row expected");
    // Stored row by row: the first value of the last row lands in m[12].
    for (int col = 0; col < 4; ++col) m[row * 4 + col] = asciiReal();
    skipAsciiSpace();
    if (u8() != ')') fail("units matrix row not closed");
  }
  skipAsciiSpace();
  if (u8() != ')') fail("units matrix not closed");
  m_sink.units(name, m);
}

/// Reads the operands of the names the import uses; the caller skips
/// whatever is left up to the closing parenthesis.
void Decoder::namedAscii(const std::string& name) {
  if (name == "Contour") {
    contourSet(asciiCount(), false, true);
    return drawn();
  }
  if (name == "EndOfDWF") {
    // Ends the loop in run() only after this opcode has been read to its closing parenthesis.
    m_stats.ended = true;
  } else if (name == "Color") {
    asciiColour();
  } else if (name == "LineWeight") {
    m_state.lineWeight = std::int32_t(asciiInt());
  } else if (name == "FontExtension") {
    m_state.fontLogfont = asciiString();
    m_state.fontCanonical = asciiString();
  } else if (name == "Layer") {
    asciiInt();
    skipAsciiSpace();
    // The name is optional; without it layerName stays as it was.
    if (peek() != ')') m_state.layerName = asciiString();
  } else if (name == "Units") {
    asciiUnits();
  } else if (name == "Viewport") {
    viewport();
  }
  // Unknown names arrive here too, with their operands still unread.
  skipped();
}

void Decoder::extendedAscii() {
  std::string name;
  // The range ends at 'z', so a '{' ends the name just as a blank or a parenthesis does.
  while (!atEnd() && m_p[m_pos] >= 0x21 && m_p[m_pos] <= 0x7A && m_p[m_pos] != '(' && m_p[m_pos] != ')') {
    name.push_back(char(m_p[m_pos++]));
    if (name.size() > 40) fail("extended opcode name longer than 40 bytes");
  }
  namedAscii(name);
  // The depth of 1 is the parenthesis that opcode() has already consumed.
  skipExtended(1);
}

/// The picture file of a PNG or JPEG image: identifier, byte count, the
/// bytes, all before the closing brace.
void Decoder::pictureFile(W2dImage& image, std::size_t end) {
  // Nine bytes are the least: identifier, byte count and the closing brace. The caller has made
  // sure that m_pos does not lie beyond end.
  if (end - m_pos < 9) fail("image data runs past its opcode");
  i32();
  const std::int32_t n = i32();
  if (n < 0 || std::size_t(n) > end - 1 - m_pos) fail("image data runs past its opcode");
  // Points into the stream itself, so it is valid only as long as the caller's data.
  image.file = m_p + m_pos;
  image.fileSize = std::size_t(n);
}

void Decoder::extendedBinary() {
  const std::int32_t size = i32();
  const std::uint16_t code = u16();
  // Tested before the general size check, which would report size 0 as merely bad.
  if (size == 0 && (code == 0x10 || code == 0x11)) fail("compressed W2D streams are not supported");
  if (size < 3 || std::size_t(size - 2) > left()) fail("extended binary opcode has a bad size");
  // The size counts what follows it: two bytes of code, already read, the data and the brace. Size
  // 7 means four data bytes, and end lies just past the brace.
  const std::size_t end = m_pos + std::size_t(size) - 2;
  if (m_p[end - 1] != '}') fail("extended binary opcode lacks its closing brace");
  if (code == 0x01) colourMap(end);
  // Images (codes 2 to 9, 0x0C, 0x0D) move the current point by their
  // corners like any relative points.
  if ((code >= 2 && code <= 9) || code == 0x0C || code == 0x0D) {
    W2dImage image;
    image.kind = code;
    image.columns = u16(), image.rows = u16();
    image.min = p32();
    image.max = p32();
    // The reads above were checked against the stream only, so a short opcode is caught here.
    if (m_pos > end) fail("image header runs past its opcode");
    // For the other image codes only the header is handed on.
    if (code == 0x08 || code == 0x0C) pictureFile(image, end);
    ++m_stats.images;
    image.viewport = m_state.viewport;
    m_sink.image(image);
  }
  // Jumps over whatever was not read, so a partly understood opcode still leaves the cursor at the
  // next one.
  m_pos = end;
  skipped();
}

void Decoder::opcode() {
  const std::uint8_t op = u8();
  if (op == '(') return extendedAscii();
  if (op == '{') return extendedBinary();
  if (!singleByte(op)) {
    // Steps back so that the error gives the offset of the opcode byte. Its length is unknown, so
    // it cannot be skipped.
    --m_pos;
    fail("unknown opcode");
  }
}

W2dStats Decoder::run() {
  static const char* const kinds[] = {"(W2D V", "(DWF V"};
  if (m_size < 12 || (std::memcmp(m_p, kinds[0], 6) && std::memcmp(m_p, kinds[1], 6)) || m_p[8] != '.' ||
      m_p[11] != ')')
    fail("not a W2D stream");
  for (int i : {6, 7, 9, 10})
    if (m_p[i] < '0' || m_p[i] > '9') fail("not a W2D stream");
  // Four digits without the point: "(W2D V06.00)" gives 600. The version tests elsewhere use this
  // scale.
  m_stats.version = (m_p[6] - '0') * 1000 + (m_p[7] - '0') * 100 + (m_p[9] - '0') * 10 + (m_p[10] - '0');
  m_pos = 12;
  // Stops at an EndOfDWF opcode or at the end of the data; ended in the returned stats tells
  // which.
  while (!m_stats.ended) {
    while (!atEnd() && isSpace(m_p[m_pos])) ++m_pos;
    if (atEnd()) break;
    opcode();
  }
  return m_stats;
}

}  // namespace dwfw2dreader

// Replaces shading with one flat colour, the mean of the vertex colours channel by channel: reds
// of 0, 0 and 255 give 85. A strip goes on to triangles(), split as in Decoder::strip, and
// anything else to polyline().
void W2dSink::gouraud(const std::vector<W2dPoint>& points, const std::vector<std::array<std::uint8_t, 4>>& colours,
                      bool strip, const W2dRendition& state) {
  unsigned sum[4] = {0, 0, 0, 0};
  for (const auto& c : colours)
    for (int k = 0; k < 4; ++k) sum[k] += c[std::size_t(k)];
  W2dRendition mean = state;
  // At least 1, so an empty colour list does not divide by zero.
  const std::size_t n = std::max<std::size_t>(colours.size(), 1);
  mean.r = std::uint8_t(sum[0] / n), mean.g = std::uint8_t(sum[1] / n);
  mean.b = std::uint8_t(sum[2] / n), mean.a = std::uint8_t(sum[3] / n);
  if (!strip) return polyline(points, mean);
  std::vector<W2dPoint> tri;
  for (std::size_t i = 2; i < points.size(); ++i) tri.insert(tri.end(), {points[i - 2], points[i - 1], points[i]});
  triangles(tri, mean);
}

// Shapes reach the sink as they are decoded, so when a W2dError is thrown the sink has already
// received everything before the fault.
W2dStats decodeW2d(const std::uint8_t* data, std::size_t size, W2dSink& sink) {
  return dwfw2dreader::Decoder(data, size, sink).run();
}

}  // namespace KV_DWF_IMPORT
