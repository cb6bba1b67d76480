// The W3D opcode walk: the plain header opcodes, inflation of the
// compressed run under a size bound, and a bounded cursor over the opcodes
// whose layouts the import knows. W3D opcodes carry no length, so an
// opcode of unknown layout ends the walk with an error.
#include "dwf/w3d/DwfW3dReader.h"

#include "dwf/w3d/DwfEdgebreaker.h"

#include <zlib.h>

#include <cstring>

namespace KV_DWF_IMPORT {
namespace dwfw3dreader {

// Checked after each 64 KiB block is appended, so the vector can pass the bound by less than one
// block before the run is refused.
constexpr std::size_t kMaxInflated = 256u << 20;
constexpr int kMaxSegmentDepth = 1024;
// Caps the point count of the optioned form, where a few packed bits per point would otherwise let
// a small input ask for a huge vector.
constexpr std::size_t kMaxPackedPoints = std::size_t(1) << 24;

/// The compressed run inflated, up to its end or the bound.
std::vector<std::uint8_t> inflateRun(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw W3dError("W3D stream: zlib refused to start");
  z.next_in = const_cast<Bytef*>(data);
  // zlib's input count is an unsigned int, so at most 2,147,483,647 bytes are handed over; the
  // cast would otherwise wrap a larger size.
  z.avail_in = uInt(std::min<std::size_t>(size, 0x7FFFFFFF));
  std::uint8_t buf[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    // Z_MEM_ERROR only serves as a marker here: it ends the loop and lets inflateEnd run before
    // the throw below. It also overrides a stream end reached in the same block.
    if (out.size() > kMaxInflated) rc = Z_MEM_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the data end without the zlib trailer
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw W3dError("W3D stream: compressed part damaged or too large");
  return out;
}

/// The walk over the inflated opcodes.
class Walker {
 public:
  // The walker copies neither the data nor the sink nor the stats, so the caller must keep them
  // alive until run returns.
  Walker(const std::uint8_t* p, std::size_t n, int version, W3dSink& sink, W3dStats& stats)
      : m_p(p), m_n(n), m_version(version), m_sink(sink), m_stats(stats) {}
  void run();

 private:
  [[noreturn]] void fail(const char* what) const {
    throw W3dError(std::string("W3D stream: ") + what + " at offset " + std::to_string(m_pos) + " of the model");
  }
  // The cursor does not pass m_n, so the subtraction cannot wrap, whereas m_pos + k could for a
  // large k. Every read and skip rests on this check.
  void need(std::size_t k) const {
    if (k > m_n - m_pos) fail("opcode runs past the end of the model");
  }
  std::uint8_t u8() {
    need(1);
    return m_p[m_pos++];
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t v = std::uint16_t(m_p[m_pos] | m_p[m_pos + 1] << 8);
    m_pos += 2;
    return v;
  }
  std::int32_t i32() {
    need(4);
    std::uint32_t v;
    // Copied rather than cast, because the cursor may stand at any alignment.
    std::memcpy(&v, m_p + m_pos, 4);
    m_pos += 4;
    return std::int32_t(v);
  }
  double f32() {
    need(4);
    float v;
    std::memcpy(&v, m_p + m_pos, 4);
    m_pos += 4;
    return double(v);
  }
  W3dPoint point() {
    W3dPoint p;
    p.x = f32(), p.y = f32(), p.z = f32();
    return p;
  }
  void skip(std::size_t k) {
    need(k);
    m_pos += k;
  }
  // Turns a stored count into a size before it drives a loop or an allocation. bytesEach is the
  // least space one item takes, and dividing avoids an overflowing product: with 100 bytes left
  // and 12 per item, 100 / 12 = 8, so 8 items pass and 9 fail. The items themselves are not
  // consumed.
  std::size_t count(std::int64_t n, std::size_t bytesEach) const {
    if (n < 0 || (bytesEach && std::size_t(n) > (m_n - m_pos) / bytesEach)) fail("count runs past the end of the model");
    return std::size_t(n);
  }
  std::string text(std::size_t k) {
    need(k);
    std::string s(reinterpret_cast<const char*>(m_p + m_pos), k);
    m_pos += k;
    return s;
  }
  std::uint32_t mask();
  bool opcode(std::uint8_t op);
  bool geometry(std::uint8_t op);
  bool attribute(std::uint8_t op);
  void material();
  void shell();
  void nurbs();
  void nurbsSurface();
  void trims(bool inCollection);
  void mesh();
  void packedSamples(std::size_t samples, std::vector<double>* out);
  void shellOptionals();
  std::vector<W3dPoint> compressedPoints(std::size_t n);
  void view(bool named);
  void polypoint(bool polygon);
  void textOpcode(bool encoded);
  void textFont();
  bool skipOnly(std::uint8_t op);

  const std::uint8_t* m_p;
  std::size_t m_n;
  std::size_t m_pos = 0;
  int m_version;
  int m_depth = 0;
  bool m_inAttributes = false;
  W3dSink& m_sink;
  W3dStats& m_stats;
};

// Reads one to four bytes, lowest first; the top bit of each of the first three says that another
// follows. These marker bits stay in the result: bytes 0x81 0x02 give 0x281, and as 0x8000 is
// clear the reading stops there.
std::uint32_t Walker::mask() {
  std::uint32_t m = u8();
  if (m & 0x80) m |= std::uint32_t(u8()) << 8;
  if (m & 0x8000) m |= std::uint32_t(u8()) << 16;
  if (m & 0x800000) m |= std::uint32_t(u8()) << 24;
  return m;
}

void Walker::material() {
  // The value is dropped, but its bytes must be consumed to keep the cursor in step.
  mask();
  W3dColour colour;
  colour.channels = u8();
  if (colour.channels & 0x80) colour.channels |= std::uint32_t(u8()) << 8;
  // Bits 0 to 4 each announce one channel. A nonzero length byte is followed by a texture name, a
  // zero by three colour bytes. Only channel 0 has a long form, where 255 means that a 32-bit
  // length follows.
  for (std::size_t c = 0; c < 5; ++c) {
    if (!(colour.channels & (1u << c))) continue;
    std::size_t n = u8();
    if (c == 0 && n == 255) n = count(i32(), 1);
    if (n) {
      colour.texture[c] = text(n);
    } else {
      for (std::uint8_t& v : colour.rgb[c]) v = u8();
      colour.hasRgb[c] = true;
    }
  }
  if (colour.channels & 0x20) colour.gloss = f32();
  // Read only to move past it; the two optional strings follow.
  if (colour.channels & 0x40) f32();
  if (colour.channels & 0x100) skip(u8());
  if (colour.channels & 0x200) colour.bump = text(u8());
  m_sink.colour(colour);
}

void Walker::shell() {
  ++m_stats.shells;
  const std::uint8_t sub = u8();
  if (sub & 0x80) u16();
  if (!(sub & 0x10)) i32();
  u8();  // level of detail
  const std::uint8_t scheme = (sub & 0x41) ? u8() : 0;
  // The block is bounds-checked before the pointer into it goes to the point count and, later, to
  // the decoder. The pointer stays valid after the skip, as the walk only moves the cursor.
  const std::size_t w = count(i32(), 1);
  need(w);
  const std::uint8_t* connectivity = m_p + m_pos;
  // The stream gives no point count at this place, so it is derived from the connectivity block,
  // which therefore has to be located before the points can be read.
  const std::int64_t points = edgebreakerPointCount(connectivity, w);
  skip(w);
  std::vector<W3dPoint> vertices;
  if (!(sub & 0x01) && m_version >= 651 && points > 0) {
    // The limit is taken once, before the first point is read, since the bytes left shrink by 12
    // with each point.
    for (std::size_t i = 0, n = count(points, 12); i < n; ++i) vertices.push_back(point());
  }
  shellOptionals();
  // Edgebreaker connectivity over plain points; a shell whose faces
  // cannot be read is passed over.
  std::vector<W3dTriangle> faces;
  std::string why;
  // The cheap tests come first, so the decoder is not called without vertices. A failed decode is
  // no error: the cursor is already past the shell, and the shell is counted in shells but not in
  // shellsDecoded.
  if ((sub & 0x40) && scheme == 5 && !vertices.empty() &&
      decodeEdgebreaker(connectivity, w, vertices.size(), faces, why)) {
    ++m_stats.shellsDecoded;
    m_sink.shell(vertices, faces);
  }
}

/// The optionals after a shell's or a mesh's points: texture coordinates
/// (code 3) are the only ones of known layout.
void Walker::shellOptionals() {
  for (;;) {
    const std::uint8_t code = u8();
    if (code == 0) break;
    // Optionals carry no overall length, so an unknown code leaves no way to find the next one.
    if (code != 3) fail("shell optional of unknown layout");
    u8();
    const std::size_t width = m_version >= 1175 ? u8() : 3;
    // Two floats per coordinate: a width of 3 skips 2 * 3 * 4 = 24 bytes, after which come one
    // byte and a block with its own 32-bit length.
    skip(2 * width * 4);
    u8();
    skip(count(i32(), 1));
  }
}

/// Samples packed with `bits` bits each, most significant bit first;
/// with `out`, each as a fraction of the largest sample.
void Walker::packedSamples(std::size_t samples, std::vector<double>* out) {
  const unsigned bits = u8();
  if (bits < 1 || bits > 24) fail("packed points of unknown sample width");
  const std::size_t n = count(i32(), 1);
  // The division rounds down, so a partial sample at the end does not count: 5 bytes at 12 bits
  // give 40 / 12 = 3 samples and 4 unused bits.
  if (samples > n * 8 / bits) fail("packed points run past their data");
  need(n);
  const std::uint8_t* data = m_p + m_pos;
  // The cursor moves past the whole block, unused bits included, so a caller that passes no vector
  // simply skips the samples.
  m_pos += n;
  if (!out) return;
  // At least one bit keeps this divisor above zero. With 8 bits it is 255, so a sample of 255
  // becomes 1.0 and 0 stays 0.0.
  const double top = double((1u << bits) - 1);
  std::size_t bit = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    std::uint32_t q = 0;
    // Samples run across byte borders without padding. Bit 10, for example, is in byte 1 at shift
    // 7 - 2 = 5. At 4 bits, the byte 0xA5 yields 10 and then 5, stored as 10/15 and 5/15.
    for (unsigned b = 0; b < bits; ++b, ++bit) q = q << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
    out->push_back(double(q) / top);
  }
}

// Moves the cursor past a mesh and counts it; nothing goes to the sink. Each dimension is first
// bounded by the bytes left, which keeps the product small enough for the later check in skip or
// packedSamples to be meaningful.
void Walker::mesh() {
  ++m_stats.meshes;
  const std::int64_t rows = i32(), columns = i32();
  if (rows < 2 || columns < 2) fail("mesh of fewer than 2 rows or columns");
  const std::size_t points = count(rows, 12) * count(columns, 12);
  const std::uint8_t scheme = m_version >= 650 ? u8() : 0;
  if (scheme == 0) {
    skip(12 * points);
  } else {
    skip(6 * 4);
    packedSamples(3 * points, nullptr);
  }
  shellOptionals();
}

/// The points of a polyline or polygon stored with options: axes left
/// out (all zero or all one value) and the rest plain or packed into a box.
std::vector<W3dPoint> Walker::compressedPoints(std::size_t n) {
  const std::uint16_t options = u16();
  if (options & ~0x3F01u) fail("polypoint option of unknown layout");
  int axisMode[3];
  double same[3] = {0, 0, 0};
  std::size_t present = 0;
  for (int a = 0; a < 3; ++a) {
    // Two bits per axis from bit 8 up: 0 means stored values, 1 all zero, 2 one shared value.
    // Options 0x2001 thus mean packed data (bit 0), x and y stored, and one z for all points,
    // since 0x2001 >> 12 is 2.
    axisMode[a] = (options >> (8 + 2 * a)) & 3;
    if (axisMode[a] == 3) fail("polypoint option of unknown layout");
    if (axisMode[a] == 0) ++present;
  }
  // Points that carry no data of their own are a degenerate polyline: a
  // few are read, a flood of them is refused.
  if (present == 0 && n > 4096) fail("polypoint of more identical points than its data allow");
  if (n > kMaxPackedPoints) fail("polypoint of more than 16,777,216 points");
  for (int a = 0; a < 3; ++a)
    if (axisMode[a] == 2) same[a] = f32();
  std::vector<double> values;
  double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  const bool packed = options & 0x01;
  if (packed) {
    for (double& v : low) v = f32();
    for (double& v : high) v = f32();
    if (n > (m_n - m_pos) * 8) fail("packed points run past their data");
    packedSamples(n * present, &values);
  } else {
    for (std::size_t i = 0, k = count(std::int64_t(n * present), 4); i < k; ++i) values.push_back(f32());
  }
  std::vector<W3dPoint> points(n);
  std::size_t next = 0;
  for (W3dPoint& p : points) {
    double* xyz[3] = {&p.x, &p.y, &p.z};
    for (int a = 0; a < 3; ++a) {
      if (axisMode[a] != 0) {
        *xyz[a] = same[a];
        continue;
      }
      // Stored values are interleaved by point, and next moves only for axes that have data: with
      // z left out the order is x0, y0, x1, y1. A packed value is a fraction of the box: low 10,
      // high 20 and 0.5 give 15.
      const double v = values[next++];
      *xyz[a] = packed ? low[a] + (high[a] - low[a]) * v : v;
    }
  }
  return points;
}

void Walker::nurbs() {
  const std::uint8_t options = u8();
  const int degree = u8();
  const std::size_t n = count(i32(), 12);
  std::vector<W3dPoint> points;
  for (std::size_t i = 0; i < n; ++i) points.push_back(point());
  std::vector<double> weights, knots;
  if (options & 0x01)
    for (std::size_t i = 0; i < count(std::int64_t(n), 4); ++i) weights.push_back(f32());
  // A curve has points + degree + 1 knots, so 4 points of degree 3 bring 8. The sum is formed in
  // 64 bits, so a large point count cannot overflow it. Without this bit the sink gets an empty
  // knot list.
  if (options & 0x02)
    for (std::size_t i = 0, k = count(std::int64_t(n) + degree + 1, 4); i < k; ++i) knots.push_back(f32());
  if (options & 0x04) f32();
  if (options & 0x08) f32();
  m_sink.nurbsCurve(degree, points, weights, knots);
}

/// A NURBS surface's trims: polylines and curves in the surface's
/// parameters, and collections of them; read and counted.
void Walker::trims(bool inCollection) {
  for (;;) {
    // Only the low four bits select the kind, and zero closes the list. A collection is read by a
    // nested call, which refuses a further collection, so the recursion goes one level deep. The
    // collection is itself counted: one that holds two polylines adds 3 to trims.
    const std::uint8_t kind = u8() & 0x0F;
    if (kind == 0) return;
    ++m_stats.trims;
    if (kind == 1) {
      skip(8 * count(i32(), 8));
    } else if (kind == 2) {
      const std::uint8_t options = u8();
      const int degree = u8();
      const std::size_t n = count(i32(), 8);
      skip(8 * n);
      if (options & 0x01) skip(4 * n);
      if (options & 0x02) skip(4 * count(std::int64_t(n) + degree + 1, 4));
      if (options & 0x04) f32();
      if (options & 0x08) f32();
    } else if (kind == 3 && !inCollection) {
      trims(true);
    } else {
      fail("NURBS surface trim of unknown layout");
    }
  }
}

/// NURBS surface: read and not drawn.
void Walker::nurbsSurface() {
  const std::uint8_t options = u8();
  if (options & ~0x07u) fail("NURBS surface option of unknown layout");
  const int du = u8(), dv = u8();
  const std::int64_t nu = i32(), nv = i32();
  // Tested before multiplying, because two negative counts would give a positive product that
  // count accepts. Two 32-bit values cannot overflow the 64-bit product.
  if (nu < 0 || nv < 0) fail("count runs past the end of the model");
  const std::size_t n = count(nu * nv, 12);
  skip(12 * n);
  if (options & 0x01) skip(4 * count(std::int64_t(n), 4));
  // Both directions' knots are skipped together: a 4 by 4 net of degree 3 each way has 4 + 3 + 1
  // twice, 16 floats.
  if (options & 0x02) skip(4 * count(nu + du + 1 + nv + dv + 1, 4));
  if (options & 0x04) trims(false);
}

void Walker::polypoint(bool polygon) {
  // A negative count marks the form with options: -5 means five points read by compressedPoints.
  // Held in 64 bits, even the lowest 32-bit value can be negated.
  const std::int64_t n = i32();
  std::vector<W3dPoint> points;
  if (n < 0) {
    points = compressedPoints(std::size_t(-n));
  } else {
    for (std::size_t i = 0, k = count(n, 12); i < k; ++i) points.push_back(point());
  }
  m_sink.polypoint(polygon, points);
}

/// Text and Text_With_Encoding. From version 10.02 an options byte
/// follows the characters: a region the text is fitted to is read (the
/// text stays at its position); per-character attributes are of unknown
/// layout.
void Walker::textOpcode(bool encoded) {
  ++m_stats.texts;
  const W3dPoint at = point();
  const int encoding = encoded ? u8() : 0;
  const std::string bytes = text(count(i32(), 1));
  const std::uint8_t options = m_version >= 1002 ? u8() : 0;
  if (options & ~0x01u) fail("text options of unknown layout");
  if (options & 0x01) {
    ++m_stats.regions;
    u8();
    const std::size_t points = u8();
    if (points < 1 || points > 4) fail("text region of unknown layout");
    skip(12 * points);
  }
  // The characters go out as raw bytes with the encoding number beside them; the plain opcode
  // reports encoding 0.
  m_sink.text(at, bytes, encoding);
}

void Walker::textFont() {
  W3dFont font;
  font.mask = u8(), font.value = u8();
  // Mask and value pieces alternate in the stream, a mask byte and then its value byte, so the two
  // must be widened together. The marker bits 0x80 and 0x8000 are tested on the mask only.
  if (font.mask & 0x80) font.mask |= std::uint32_t(u8()) << 8, font.value |= std::uint32_t(u8()) << 8;
  if (font.mask & 0x8000) font.mask |= std::uint32_t(u16()) << 16, font.value |= std::uint32_t(u16()) << 16;
  if (font.mask & 0xFF000000u) fail("font option of unknown layout");
  if (font.sets(0x01)) font.names = text(u8());
  if (font.sets(0x02)) font.size = f32(), u8();  // the size and its units
  if (font.sets(0x04)) f32(), u8();              // size tolerance
  if (font.sets(0x08)) u8();                     // transforms
  if (font.sets(0x10)) font.rotation = f32();
  if (font.sets(0x20)) font.slant = f32();
  if (font.sets(0x40)) font.widthScale = f32();
  if (font.sets(0x100)) font.extraSpace = f32(), u8();
  if (font.sets(0x200)) f32();                       // line spacing
  if (font.sets(0x10000)) f32(), u8();               // greeking limit
  if (font.sets(0x200000)) u8();                     // greeking mode
  // The order of these tests is the order of the fields in the stream, not that of the bits:
  // 0x200000 comes before 0x100000. Sorting them would put the cursor out of step.
  if (font.sets(0x100000)) skip(8), f32(), u8();     // renderers and their cut-off
  if (font.sets(0x400000)) skip(8), f32(), u8();     // preferences and their cut-off
  if (font.sets(0x800000)) u8();                     // layout
  m_sink.textFont(font);
}

void Walker::view(bool named) {
  const std::uint8_t projection = u8();
  const W3dPoint position = point(), target = point(), up = point();
  const double width = f32(), height = f32();
  for (std::uint8_t bit : {0x04, 0x08, 0x10})
    if (projection & bit) f32();
  // The low two bits of the projection byte go to the sink, and the optional floats above are
  // dropped. A named view has a length-prefixed string still to be skipped before it is reported.
  if (!named) return m_sink.camera(position, target, up, width, height, projection & 0x03);
  skip(u8());
  m_sink.view(position, target, up, width, height, projection & 0x03);
}

bool Walker::geometry(std::uint8_t op) {
  switch (op) {
    // The first point is held in a local because C++ leaves the evaluation order of call arguments
    // open; two reads within one call could swap the ends. The cases below leave only the last
    // read inside the call for the same reason.
    case 'l': { const W3dPoint a = point(); m_sink.line(a, point()); return true; }
    case 'c': case 'C': {
      const W3dPoint a = point(), b = point();
      m_sink.circle(op == 'c', a, b, point());
      return true;
    }
    case '\\': case 'w': {
      const W3dPoint a = point(), b = point();
      m_sink.circleSection(a, b, point());
      return true;
    }
    case 'e': case 'E': {
      const W3dPoint c = point(), major = point(), minor = point();
      double l0 = 0, l1 = 1;
      // The opcode 'E' stores no limits, so the defaults 0 and 1 go to the sink.
      if (op == 'e') l0 = f32(), l1 = f32();
      m_sink.ellipse(op == 'e', c, major, minor, l0, l1);
      return true;
    }
    case 'N': nurbs(); return true;
    case 'L': case 'G': polypoint(op == 'G'); return true;
    case 'T': case 'x': textOpcode(op == 'x'); return true;
    default: return false;
  }
}

bool Walker::attribute(std::uint8_t op) {
  switch (op) {
    case '(': {
      if (++m_depth > kMaxSegmentDepth) fail("segments nest deeper than 1024");
      m_sink.openSegment(text(u8()));
      return true;
    }
    case ')':
      // A close without an open segment is ignored, so the sink does not get more closes than
      // opens.
      if (m_depth > 0) --m_depth, m_sink.closeSegment();
      return true;
    case '<': case '{': {
      std::size_t n = u8();
      // A zero length is the sign of the conditional form: the real length follows, then the name,
      // then a length-prefixed condition. The condition is skipped, so the sink gets the name in
      // either form.
      const bool conditional = n == 0;
      if (conditional) n = u8();
      const std::string name = text(n);
      if (conditional) skip(u8());
      m_sink.includeSegment(name);
      return true;
    }
    case '%': {
      // The stream holds 12 floats, three for each of four rows. The fourth column is not stored
      // and keeps 0, 0, 0, 1 from this initialiser; the last row read fills elements 12 to 14.
      std::array<double, 16> m{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) m[std::size_t(4 * row + col)] = f32();
      m_sink.modellingMatrix(m);
      return true;
    }
    case '~': {
      const std::uint32_t m = mask();
      const std::uint8_t r = u8(), g = u8();
      m_sink.colourRgb(m, r, g, u8());
      return true;
    }
    case 'F': textFont(); return true;
    case 'V': {
      std::uint32_t m = u8(), v = u8();
      // Mask and value grow from 8 to 24 bits together, again with the mask part first.
      if (m & 0x80) m |= std::uint32_t(u16()) << 8, v |= std::uint32_t(u16()) << 8;
      m_sink.visibility(m, v);
      return true;
    }
    default: return false;
  }
}

/// Opcodes the import reads and leaves: their own layout only.
bool Walker::skipOnly(std::uint8_t op) {
  switch (op) {
    case 's': i32(); break;  // reopen segment by its tag
    // Face and window patterns, marker symbol, text alignment, window
    // frame, handedness: one value each.
    case 'P': case 'p': case '@': case '*': case '#': case 'h': u8(); break;
    // Edge and line weight, marker size, text spacing: a size, negative
    // when a units byte follows.
    case 0x0E: case '=': case '+': case ' ':
      if (f32() < 0.0) u8();
      break;
    case 'o': u8(), skip(4 * 4); break;  // clip rectangle
    case 'O': { u8(); skip(12 * count(i32(), 12)); break; }  // clip region
    case 'A': nurbsSurface(); break;
    case 'M': mesh(); break;
    case '&': skip(5 * 4 + 12 * 4), ++m_stats.repeats; break;  // repeated object
    default: return false;
  }
  return true;
}

// The groups are tried in turn, and one that does not know the opcode reads nothing. False
// therefore means that only the opcode byte itself has been consumed, which run relies on for its
// error offset.
bool Walker::opcode(std::uint8_t op) {
  if (geometry(op) || attribute(op)) return true;
  if (skipOnly(op)) return ++m_stats.skipped, true;
  switch (op) {
    case 'q': break;
    case 'S': shell(); break;
    // The 16-bit length 65535 is an escape: the true length follows in 32 bits.
    case 'U': { std::int64_t n = u16(); if (n == 65535) n = i32(); skip(count(n, 1)); break; }
    case '}': view(true); break;
    case '>': view(false); break;
    case '"': material(); break;
    case '$': skip(12 * 4); break;
    case 'H': u16(), u16(); break;
    case 't': { skip(u8()); skip(u8()); if (u16() & 0x0001) u8(); break; }
    case 0xE0: skip(u8()); skip(9); break;
    case 'B': skip(u8() == 0 ? 24 : 16); break;
    case 'Y': skip(7 * 4 + 1), ++m_stats.solids; break;
    // The flag byte decides the size: bit 0 set leaves 16 bytes, bit 0 clear 16 + 24 = 40.
    case 0x1A: { const std::uint8_t f = u8(); skip(16 + ((f & 0x01) ? 0 : 24)), ++m_stats.solids; break; }
    case 'X': skip(12); break;
    case 'd': skip(12 + (m_version >= 1170 ? 1 : 0)); break;
    case ':': {
      // Attributes of the preceding geometry, closed by a zero byte; they
      // hold no attribute block of their own.
      if (m_inAttributes) fail("geometry attributes inside geometry attributes");
      m_inAttributes = true;
      // The inner opcodes go through the same dispatch, and the flag keeps this recursion to one
      // level. They do not add to the opcode count, which run alone keeps. An inner 'z' is
      // refused, as only run knows it.
      for (std::uint8_t inner; (inner = u8()) != 0;)
        if (!opcode(inner)) fail("unknown opcode inside geometry attributes");
      m_inAttributes = false;
      break;
    }
    case 'I': i32(); break;
    // A comment without its newline ends in the error from u8 instead of running past the data.
    case ';': while (u8() != '\n') {} break;
    default: return false;
  }
  ++m_stats.skipped;
  return true;
}

// The walk ends at 'z' or when the bytes run out between two opcodes. The second case is no error,
// but only the first sets ended, so a caller can tell them apart.
void Walker::run() {
  while (m_pos < m_n) {
    const std::uint8_t op = u8();
    ++m_stats.opcodes;
    if (op == 'z') {
      m_stats.ended = true;
      return;
    }
    if (!opcode(op)) {
      // Steps back so that the reported offset is that of the opcode byte.
      --m_pos;
      fail("opcode of unknown layout");
    }
  }
}

}  // namespace dwfw3dreader

W3dStats decodeW3d(const std::uint8_t* data, std::size_t size, W3dSink& sink) {
  W3dStats stats;
  if (size < 15 || std::memcmp(data, ";; HSF V", 8) != 0 || data[10] != '.')
    throw W3dError("W3D stream: no HSF header");
  for (int i : {8, 9, 11, 12})
    if (data[i] < '0' || data[i] > '9') throw W3dError("W3D stream: no HSF header");
  // Two digits on each side of the dot make one number that the layout tests compare with: "10.02"
  // becomes 1002.
  stats.version = (data[8] - '0') * 1000 + (data[9] - '0') * 100 + (data[11] - '0') * 10 + (data[12] - '0');
  // The plain opcodes before the compressed run: file info and comments.
  std::size_t pos = 15;
  while (pos < size && data[pos] != 'Z') {
    if (data[pos] == 'I' && size - pos >= 5) {
      pos += 5;
    } else if (data[pos] == ';') {
      while (pos < size && data[pos] != '\n') ++pos;
      // Without a newline the scan stops at the end and this step takes pos to size + 1, which is
      // why the test after the loop is >= and not ==.
      ++pos;
    } else if (data[pos] == 0 || data[pos] == '\n') {
      ++pos;
    } else {
      throw W3dError("W3D stream: unexpected opcode before the compressed part");
    }
  }
  if (pos >= size) throw W3dError("W3D stream: no compressed part");
  // The byte after 'Z' starts the zlib data. As pos is below size here, the length cannot wrap.
  // The inflated model is held in a local so that it outlives the walk.
  const std::vector<std::uint8_t> model = dwfw3dreader::inflateRun(data + pos + 1, size - pos - 1);
  dwfw3dreader::Walker(model.data(), model.size(), stats.version, sink, stats).run();
  return stats;
}

}  // namespace KV_DWF_IMPORT
