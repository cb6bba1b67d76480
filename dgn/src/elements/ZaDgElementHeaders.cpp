// Reading, writing and the accessors of the element and display headers.
#include "dgn/elements/ZaDgElementHeaders.h"

#include <chrono>
#include <limits>

namespace {
// Moves element and display headers between DGN records and memory, and guards the display values
// callers may set. On reading, the element header comes first; its type, flags and attributeOffset
// then decide whether a display header follows. On writing, the presence of m_display decides
// instead, so outside the implicit type 35 case kHdrDisplayHeader and m_display must agree for a
// record to read back the same way. Without a display header the getters return fixed fallback
// values and the display setters a nonzero code.
constexpr std::int64_t kDgHdrMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kDgHdrMax = std::numeric_limits<std::int64_t>::max();

bool zadgHeadersSound(std::int64_t v) { return v != kDgHdrMin && v != kDgHdrMax; }
}  // namespace

namespace Dgn8 {
// Returns true when the range is usable, despite the name: no tested value is the int64 minimum or
// maximum and no tested extent is negative. Z counts for 3D elements only.
bool SIntRange3D::checkForOverflow(bool is3d) const {
  bool xy = zadgHeadersSound(lowX) && zadgHeadersSound(lowY) && zadgHeadersSound(extX) &&
            zadgHeadersSound(extY) && extX >= 0 && extY >= 0;
  if (!is3d) return xy;
  return xy && zadgHeadersSound(lowZ) && zadgHeadersSound(extZ) && extZ >= 0;
}

const SIntRange3D& wholeSpaceRange() {
  static const SIntRange3D whole{kDgHdrMin, kDgHdrMin, kDgHdrMin, kDgHdrMax, kDgHdrMax, kDgHdrMax};
  return whole;
}

// The order and widths are the record layout, 4+2+2+4+4+4+8+8 = 36 bytes, so a change here needs
// the same change in writeElementHeader.
void readElementHeader(ZaDgRecordReader& in, SElementHeader& h) {
  h.word0 = in.rdInt32();
  h.type = in.rdInt16();
  h.flags = in.rdUInt16();
  h.wordsToFollow = in.rdInt32();
  h.attributeOffset = in.rdInt32();
  h.level = in.rdUInt32();
  h.elementId = in.rdUInt64();
  h.lastModified = in.rdDouble();
}

void writeElementHeader(ZaDgRecordWriter& out, const SElementHeader& h) {
  out.wrInt32(h.word0);
  out.wrInt16(std::int16_t(h.type));
  out.wrUInt16(h.flags);
  out.wrInt32(h.wordsToFollow);
  out.wrInt32(h.attributeOffset);
  out.wrUInt32(h.level);
  out.wrUInt64(h.elementId);
  out.wrDouble(h.lastModified);
}

void readDisplayHeader(ZaDgRecordReader& in, SDisplayHeader& d) {
  d.graphicsGroup = in.rdUInt32();
  d.priority = in.rdInt32();
  d.properties = in.rdUInt16();
  d.spare = in.rdInt16();
  d.lineStyle = in.rdInt32();
  d.lineWeight = in.rdUInt32();
  d.color = in.rdUInt32();
  std::int64_t* values[6] = {&d.range.lowX, &d.range.lowY, &d.range.lowZ,
                             &d.range.extX, &d.range.extY, &d.range.extZ};
  for (std::int64_t* v : values) *v = in.rdInt64();
}

void writeDisplayHeader(ZaDgRecordWriter& out, const SDisplayHeader& d) {
  // Changing a copy lets a save to the other dimension leave the header in memory as it was. The z
  // values are still written, so the layout keeps its size.
  std::uint16_t props = d.properties;
  if (out.filerType() == ZaDg::kTo2dFiler) props &= std::uint16_t(~kProp3d);
  if (out.filerType() == ZaDg::kTo3dFiler) props |= kProp3d;
  out.wrUInt32(d.graphicsGroup);
  out.wrInt32(d.priority);
  out.wrUInt16(props);
  out.wrInt16(d.spare);
  out.wrInt32(d.lineStyle);
  out.wrUInt32(d.lineWeight);
  out.wrUInt32(d.color);
  for (std::int64_t v : {d.range.lowX, d.range.lowY, d.range.lowZ, d.range.extX, d.range.extY, d.range.extZ})
    out.wrInt64(v);
}

bool hasDisplayHeader(std::int32_t type, std::uint16_t flags, std::uint32_t fixedBytes) {
  // Type 100 gets no display header even with the flag set, because the implicit test below
  // accepts type 35 alone.
  if ((flags & kHdrDisplayHeader) && type != 100) return true;
  return CDGDispHeader::isImplicitDisplayHeader(type, fixedBytes);
}
}  // namespace Dgn8

double zadgCurrentDgnTime() {
  using namespace std::chrono;
  // Whole seconds, in milliseconds.
  return double(duration_cast<seconds>(system_clock::now().time_since_epoch()).count()) * 1000.0;
}

CDGElmHeader::CDGElmHeader() { m_header.lastModified = zadgCurrentDgnTime(); }

void CDGElmHeader::dgnInFields(ZaDgRecordReader& in) {
  Dgn8::readElementHeader(in, m_header);
  // The id is cleared after reading, which keeps the stream in step while the copy drops the id of
  // its source.
  if (in.filerType() == ZaDg::kCopyFiler || in.filerType() == ZaDg::kWblockCloneFiler) m_header.elementId = 0;
}

void CDGElmHeader::dgnOutFields(ZaDgRecordWriter& out) const { Dgn8::writeElementHeader(out, m_header); }

std::uint32_t CDGElmHeader::SetLocked(Dgn8::Bool locked) {
  // Exactly 1 locks; another value, such as 2, unlocks.
  if (locked == 1)
    m_header.flags |= Dgn8::kHdrLocked;
  else
    m_header.flags &= std::uint16_t(~Dgn8::kHdrLocked);
  return 0;
}

CDGDispHeader::CDGDispHeader(const CDGDispHeader& other)
    : CDGElmHeader(other), m_take3dFromOwner(other.m_take3dFromOwner) {
  if (other.m_display) m_display = std::make_unique<Dgn8::SDisplayHeader>(*other.m_display);
}

CDGDispHeader& CDGDispHeader::operator=(const CDGDispHeader& other) {
  if (this == &other) return *this;
  CDGElmHeader::operator=(other);
  m_take3dFromOwner = other.m_take3dFromOwner;
  // An existing allocation is reused, so a pointer from GetRange stays valid here but shows the
  // new values.
  if (!other.m_display)
    m_display.reset();
  else if (m_display)
    *m_display = *other.m_display;
  else
    m_display = std::make_unique<Dgn8::SDisplayHeader>(*other.m_display);
  return *this;
}

bool CDGDispHeader::isImplicitDisplayHeader(std::int32_t type, std::uint32_t fixedBytes) {
  return type == 35 && fixedBytes >= 36 + 152 + 72;
}

void CDGDispHeader::dgnInFields(ZaDgRecordReader& in) {
  CDGElmHeader::dgnInFields(in);
  // An attributeOffset of 128 gives 260 bytes, the least isImplicitDisplayHeader accepts; 127
  // gives 258 and fails.
  std::uint32_t fixed = 2u * std::uint32_t(m_header.attributeOffset) + 4u;
  if (!Dgn8::hasDisplayHeader(m_header.type, m_header.flags, fixed)) {
    // Drops a header left from an earlier read, which dgnOutFields would otherwise write out
    // again.
    m_display.reset();
    return;
  }
  if (!m_display) m_display = std::make_unique<Dgn8::SDisplayHeader>();
  Dgn8::readDisplayHeader(in, *m_display);
  m_display->rangeValid = false;
  m_take3dFromOwner = false;
}

void CDGDispHeader::dgnOutFields(ZaDgRecordWriter& out) const {
  CDGElmHeader::dgnOutFields(out);
  if (m_display) Dgn8::writeDisplayHeader(out, *m_display);
}

std::uint32_t CDGDispHeader::GetColor() const { return m_display ? m_display->color : 0xFFFFFFFFu; }
std::uint32_t CDGDispHeader::GetGraphicsGroup() const { return m_display ? m_display->graphicsGroup : 0xFFFFFFFFu; }
std::int32_t CDGDispHeader::GetLineStyle() const { return m_display ? m_display->lineStyle : 0x7FFFFFFF; }
std::uint32_t CDGDispHeader::GetLineWeight() const { return m_display ? m_display->lineWeight : 0xFFFFFFFFu; }
std::uint32_t CDGDispHeader::GetClass() const { return m_display ? (m_display->properties & 0xF) : 0; }
std::uint16_t CDGDispHeader::GetProperties() const { return m_display ? m_display->properties : 0; }

// Never null: points into m_display or at the shared static range, so it must not be kept past a
// reset of m_display.
const Dgn8::SIntRange3D* CDGDispHeader::GetRange() const {
  return m_display ? &m_display->range : &Dgn8::wholeSpaceRange();
}

std::uint32_t CDGDispHeader::SetColor(std::uint32_t color) {
  if (!m_display) return 5;
  m_display->color = color;
  return 0;
}

std::uint32_t CDGDispHeader::SetLineStyle(std::int32_t style) {
  if (!m_display) return 5;
  m_display->lineStyle = style;
  return 0;
}

std::uint32_t CDGDispHeader::SetGraphicsGroup(std::uint32_t group) {
  if (!m_display || group > 65535) return 5;
  m_display->graphicsGroup = group;
  return 0;
}

std::uint32_t CDGDispHeader::SetLineWeight(std::uint32_t weight) {
  // Accepts 0 to 31 and the two top values 0xFFFFFFFE and 0xFFFFFFFF; 32 is refused and the old
  // weight stays.
  if (!m_display || (weight > 31 && weight < 0xFFFFFFFEu)) return 5;
  m_display->lineWeight = weight;
  return 0;
}

std::uint32_t CDGDispHeader::SetProperties(std::uint16_t properties) {
  if (!m_display) return 5;
  m_display->properties = properties;
  return 0;
}

std::uint32_t CDGDispHeader::GetBoundingBox(Dgn8::BoundingBox* box) const {
  if (!m_display || !box) return 5;
  // Converting to double before adding avoids int64 overflow; lowX 10 with extX 5 gives a high x
  // of 15.
  const Dgn8::SIntRange3D& r = m_display->range;
  *box = {double(r.lowX), double(r.lowY), double(r.lowZ), double(r.lowX) + double(r.extX),
          double(r.lowY) + double(r.extY), double(r.lowZ) + double(r.extZ)};
  return 0;
}

std::uint32_t CDGDispHeader::SetRange(const Dgn8::SIntRange3D& range, bool check) {
  if (!m_display) return 3;
  if (check && !range.validate()) return 5;
  // Once a range is valid, or with check off, checkForOverflow no longer decides. A range it turns
  // down leaves the old one in place while the result is still 0.
  bool accept = m_display->rangeValid ||
                range.checkForOverflow((m_display->properties & Dgn8::kProp3d) != 0) || !check;
  if (accept) {
    m_display->range = range;
    m_display->rangeValid = true;
  }
  return 0;
}

// A header already attached is reset to defaults too, losing its colour, style and range. Setting
// the flag keeps the written record readable through hasDisplayHeader.
std::uint32_t CDGDispHeader::AttachDisplayHeader() {
  if (!m_display) m_display = std::make_unique<Dgn8::SDisplayHeader>();
  m_header.flags |= Dgn8::kHdrDisplayHeader;
  *m_display = Dgn8::SDisplayHeader();
  m_display->lineWeight = 0;
  m_display->priority = std::int32_t(0x80000000u);
  m_display->rangeValid = true;
  m_header.level = 64;
  return 0;
}
