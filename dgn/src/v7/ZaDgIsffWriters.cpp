// The writers of the V7 element records: each writes its record header,
// its headers and fields in the order its reader reads them, its attribute
// linkages and, for complex records, its components one level deeper.
#include <algorithm>
#include <cmath>

#include "dgn/v7/ZaDgIsffLibrary.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "runtime/rx/ZaError.h"
#include "ZaDgIsffWriteHelpers.h"

namespace {
// Writes element records as header, fields, linkages and, for complex elements, nested components.
// A length or count known only afterwards gets a zero slot first; once the components are out, the
// writer seeks back, fills the slot and returns to the end. Shapes, lines, arcs and shared cell
// instances pass their points through storedVertices, which subtracts the fractions held in the
// linkage with this number. The stream carries the shared state: position, depth, scale, dimension
// and the running record count.
constexpr std::uint16_t kWriterVertexLinkage = 20905;
}  // namespace

// Reached for a record type that has no writer of its own; the save ends with eInvalidInput.
void CRecHeader::write(CIsffOutStream&) const { throw ZaError(eInvalidInput); }

void CIsffBSplineCurve::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  // Remembers the 32-bit length slot, which is filled in after the last component.
  const std::uint64_t p = out.GetFilePosition();
  out.writeInt(0);
  out.writeWord(m_curveWord);
  out.writeWord(std::uint16_t(m_poles.size()));
  out.writeWord(std::uint16_t(m_knots.size()));
  out.WriteAttributes(*this);
  ++out.m_depth;
  // The knots, poles and weights follow as components without linkages.
  auto component = [&](unsigned type, auto&& body) {
    // Keeps the low byte and top bit of the curve's header word and replaces the type bits between
    // them: 0x0B05 with type 26 becomes 0x1A05.
    CDispHeader part(std::uint16_t((m_headerWord & 0x80FF) | type << 8));
    VN_VERTEX low, high;
    GetRange(low, high);
    part.SetRange(low, high);
    part.SetGGroup(GetGGroup());
    part.SetLineSymb(GetLineSymb());
    // Clears the bit that announces linkages, because the part has none; the curve's own linkages
    // are already written.
    part.SetProperties(std::uint16_t(GetProperties() & ~0x0800u));
    out.WriteRecHeader(part);
    out.writeDisplayHeader(part);
    body();
    out.WriteAttributes(part);
  };
  // Knots are optional, poles are written even when there are none, and weights only for a
  // rational curve. The knot component carries no count of its own, so a reader needs the one in
  // the curve header.
  if (!m_knots.empty())
    component(26, [&] {
      for (std::int32_t k : m_knots) out.writeInt(k);
    });
  component(21, [&] {
    out.writeWord(std::uint16_t(m_poles.size()));
    for (const VN_VERTEX& v : m_poles) out.writeVertex(v);
  });
  if (IsRational())
    component(28, [&] {
      for (std::int32_t w : m_weights) out.writeInt(w);
    });
  --out.m_depth;
  const std::uint64_t end = out.GetFilePosition();
  out.SetFilePosition(p);
  // Counts the words after the 4-byte slot, components included: a slot at 100 and an end at 304
  // give 100.
  out.writeInt(std::int32_t((end - p - 4) / 2));
  // Without this seek the next record would overwrite the curve.
  out.SetFilePosition(end);
}

// Returns copies of the points with the linkage's fractions taken off, leaving the record
// untouched. If the linkage is absent, too short or made for another number of coordinates, the
// points come back unchanged.
std::vector<VN_VERTEX> CDispHeader::storedVertices(const CIsffOutStream& out, const VN_VERTEX* points,
                                                   std::size_t count) const {
  std::vector<VN_VERTEX> stored(points, points + count);
  const CIsffLinkage* link = m_attribs.FindAttribute(kWriterVertexLinkage);
  if (!link || link->body.size() < 4) return stored;
  const int perVertex = out.m_b3D ? 3 : 2;
  // The first two bytes are a signed word count, low byte first. Two 3D points need exactly 6
  // words and a body of at least 4 + 12 = 16 bytes.
  const int words = std::int16_t(link->body[0] | link->body[1] << 8);
  if (words < 0 || std::size_t(words) != count * perVertex || 4 + 2 * std::size_t(words) > link->body.size())
    return stored;
  for (std::size_t i = 0; i < count; ++i) {
    double* c[3] = {&stored[i].x, &stored[i].y, &stored[i].z};
    for (int k = 0; k < perVertex; ++k) {
      // Fractions start at byte 4, point by point: y of the second 3D point is at 4 + 2 * (1 * 3 +
      // 1) = 12. A stored 16384 takes about 0.5 off the coordinate. In 2D, z is left alone.
      const std::size_t at = 4 + 2 * (i * perVertex + std::size_t(k));
      *c[k] -= std::int16_t(link->body[at] | link->body[at + 1] << 8) / 32767.0;
    }
  }
  return stored;
}

void CIsffUnknown::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  // The body is written back as held, so no display header or linkages are added around it.
  ZaDgIsffWrite::writeBytes(out, body);
}

void CIsffDispHeaderUnknown::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  ZaDgIsffWrite::writeBytes(out, data);
  // Held data already ends with its linkages; only a record without data has them written here.
  ZaDgIsffWrite::finishHeld(out, *this, !data.empty());
}

void CIsffShape::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeWord(std::uint16_t(m_vertices.size()));
  for (const VN_VERTEX& v : storedVertices(out, m_vertices.data(), m_vertices.size())) out.writeVertex(v);
  out.WriteAttributes(*this);
}

void CIsffLine::write(CIsffOutStream& out) const {
  // Checked before the header goes out, so a refused line leaves no partial record. Points after
  // the second are not written.
  if (m_vertices.size() < 2) throw ZaError_InvalidIndex();
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  for (const VN_VERTEX& v : storedVertices(out, m_vertices.data(), 2)) out.writeVertex(v);
  out.WriteAttributes(*this);
}

void CIsffPointString::write(CIsffOutStream& out) const {
  // Each vertex needs an orientation, since the loop below indexes both lists together; surplus
  // orientations are ignored.
  if (m_orientations.size() < m_vertices.size()) throw ZaError_InvalidIndex();
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeWord(std::uint16_t(m_vertices.size()));
  for (const VN_VERTEX& v : m_vertices) out.writeVertex(v);
  // All orientations follow all vertices. Each value is clamped before the cast, because
  // converting a double outside the 32-bit range is undefined: 3e9 is written as 2147483647.
  for (std::size_t i = 0; i < m_vertices.size(); ++i)
    for (double c : m_orientations[i]) out.writeInt(std::int32_t(std::clamp(c, -2147483648.0, 2147483647.0)));
  out.WriteAttributes(*this);
}

void CIsffArc::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  // Only type 16 stores the two angles; for other types the axes follow the display header
  // directly.
  if (GetType() == 16) {
    out.writeInt(m_startAngle);
    out.writeInt(std::int32_t(m_sweepAngle));
  }
  out.writeDouble(m_primary * out.m_scale);
  out.writeDouble(m_secondary * out.m_scale);
  out.writeMatrix33(m_rotation);
  // With a single point, the linkage applies only if it holds 3 words in 3D or 2 in 2D.
  out.writeFPoint(storedVertices(out, &m_origin, 1)[0]);
  out.WriteAttributes(*this);
}

namespace {
/// The complex chains, shapes, surfaces and solids: the total length and
/// the count of every record written below the header, patched at `p`.
void writeComplexTail(CIsffOutStream& out, const CIsffComplexRecord& record, std::uint64_t p) {
  // The counter belongs to the stream, so the difference takes in nested descendants as well as
  // direct components.
  const std::int32_t before = out.m_recordsWritten;
  const std::uint64_t end = ZaDgIsffWrite::writeComponents(out, record);
  const std::int32_t count = out.m_recordsWritten - before;
  out.SetFilePosition(p);
  // The length leaves out its own word but includes the count word, linkages and components: p =
  // 100 and end = 160 give 29.
  out.writeWord(std::uint16_t((end - p) / 2 - 1));
  out.writeWord(std::uint16_t(count));
  out.SetFilePosition(end);
}
}  // namespace

void CIsffComplexShape::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  const std::uint64_t p = out.GetFilePosition();
  // One 32-bit zero reserves both the length word and the count word that writeComplexTail fills.
  out.writeInt(0);
  out.WriteAttributes(*this, m_read ? 1 : 0);
  writeComplexTail(out, *this, p);
}

void CIsffSurface3D::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  const std::uint64_t p = out.GetFilePosition();
  out.writeInt(0);
  // These two bytes lie after the slot, so the patched length covers them.
  out.putByte(m_surfaceType);
  out.putByte(m_boundaryCount);
  out.WriteAttributes(*this, m_read ? 1 : 0);
  writeComplexTail(out, *this, p);
}

void CIsffText::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.putByte(m_font);
  out.putByte(m_justification);
  // Clamped before rounding, so the result always fits the 32-bit field.
  out.writeInt(std::int32_t(std::llround(std::clamp(m_width * out.m_scale, -2147483648.0, 2147483647.0))));
  out.writeInt(std::int32_t(std::llround(std::clamp(m_height * out.m_scale, -2147483648.0, 2147483647.0))));
  out.writeMatrix33(m_rotation);
  out.writeVertex(m_origin);
  // The characters as stored (a 16-bit form stays one); a count is a byte.
  const std::size_t chars = std::min<std::size_t>(m_text.size(), 255);
  // Fields past 255 are dropped so that the count byte matches the 3-byte entries that follow.
  const std::size_t fields = std::min<std::size_t>(m_edFields.size(), 255);
  out.putByte(std::uint8_t(chars));
  out.putByte(std::uint8_t(fields));
  out.putBytes(m_text.data(), chars);
  for (std::size_t i = 0; i < fields; ++i) out.putBytes(m_edFields[i].data(), 3);
  out.WriteAttributes(*this);
}

void CIsffTextNode::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  const std::uint64_t p = out.GetFilePosition();
  out.writeWord(0);
  out.writeWord(std::uint16_t(GetCount()));
  out.writeWord(m_nodeNumber);
  out.putByte(m_maxLength);
  out.putByte(GetMaxUsedLength());
  out.putByte(m_font);
  out.putByte(m_justification);
  for (std::int32_t v : {m_lineSpacing, m_lengthMult, m_heightMult}) out.writeInt(v);
  out.writeMatrix33(m_rotation);
  out.writeVertex(m_origin);
  out.WriteAttributes(*this);
  // The argument is evaluated first, so the components are complete and their end is known before
  // patchLength seeks back. A slot at 200 and an end at 262 give (262 - 200 - 2) / 2 = 30 words.
  ZaDgIsffWrite::patchLength(out, p, ZaDgIsffWrite::writeComponents(out, *this));
}

void CIsffCellInst::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  const std::uint64_t p = out.GetFilePosition();
  out.writeWord(0);
  out.writeUnsigned(m_name.value);
  out.writeWord(m_class);
  ZaDgIsffWrite::writeLevelMask(out, m_levels);
  out.writeVertex(m_rangeLow);
  out.writeVertex(m_rangeHigh);
  out.writeTransformation(m_transformation);
  out.writeVertex(m_origin);
  out.WriteAttributes(*this);
  ZaDgIsffWrite::patchLength(out, p, ZaDgIsffWrite::writeComponents(out, *this));
}

void CIsffCellHeader::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeElementHeader(*this);
  out.writeWord(m_kept[0]);
  out.writeWord(m_kept[1]);
  out.writeUnsigned(m_name.value);
  // The slot comes after the first two kept words and the name, so they are not part of the
  // length; the remaining kept words, levels, description and components are.
  const std::uint64_t p = out.GetFilePosition();
  out.writeWord(0);
  for (int i = 2; i < 5; ++i) out.writeWord(m_kept[i]);
  for (std::uint16_t l : m_levels) out.writeWord(l);
  for (std::uint16_t d : m_description) out.writeWord(d);
  ZaDgIsffWrite::patchLength(out, p, ZaDgIsffWrite::writeComponents(out, *this));
}

void CIsffSharedCellDef::write(CIsffOutStream& out) const {
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  const std::uint64_t p = out.GetFilePosition();
  out.writeWord(0);
  out.writeUnsigned(m_storedName.value);
  out.writeWord(m_class);
  ZaDgIsffWrite::writeLevelMask(out, m_levels);
  out.writeL1Point3D(m_rangeLow);
  out.writeL1Point3D(m_rangeHigh);
  out.writeTransformation3D(m_rotation);
  out.writeL1Point3D(m_origin);
  out.writeNativeInt(std::int32_t(m_assocId));
  // The short field is limited to 6 bytes; the unique name follows as a zero-ended string of free
  // length, so the linkages start at a varying offset.
  out.writeLimitedString(ZaDgIsffWrite::narrow(m_name), 6);
  out.writeCString(ZaDgIsffWrite::narrow(m_uniqueId));
  out.WriteAttributes(*this);
  ZaDgIsffWrite::patchLength(out, p, ZaDgIsffWrite::writeComponents(out, *this));
}

void CIsffSharedCellInst::write(CIsffOutStream& out) const {
  VN_VERTEX_A origin = m_origin;
  const VN_VERTEX plain{m_origin.x, m_origin.y, m_origin.z};
  const std::vector<VN_VERTEX> stored = storedVertices(out, &plain, 1);
  // An associated origin is left as it is; only a plain one has the linkage fractions removed.
  if (!flag(kAssocOrigin)) origin.x = stored[0].x, origin.y = stored[0].y, origin.z = stored[0].z;
  // Encodes the origin into the byte block that is written between the rotation and the element
  // number.
  const CAssocPoint point(origin, flag(kAssocOrigin), out.m_scale);
  out.WriteRecHeader(*this);
  out.writeDisplayHeader(*this);
  out.writeWord(m_overrides);
  out.writeInt(std::int32_t(m_rad50.value));
  out.writeWord(m_classMap);
  ZaDgIsffWrite::writeLevelMask(out, m_levels);
  out.writePoint3D(m_rangeLow);
  out.writePoint3D(m_rangeHigh);
  out.writeTransformation3D(m_rotation);
  out.putBytes(point.bytes.data(), point.bytes.size());
  out.writeNativeInt(std::int32_t(m_elementId));
  out.writeLimitedString(ZaDgIsffWrite::narrow(m_name), 6);
  out.writeCString(ZaDgIsffWrite::narrow(m_uniqueId));
  out.WriteAttributes(*this);
}
