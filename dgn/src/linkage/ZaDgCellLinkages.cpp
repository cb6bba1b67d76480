// The OLE, shared cell flags, boundary clip, seed point and associative
// region linkages and their readers.
#include "dgn/linkage/ZaDgCellLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_MEMBERS_EX(ZaDgOleLinkage, ZaDgAttributeLinkage, L"ZaDgOleLinkage", ::zaRxNewObject<ZaDgOleLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgSharedCellFlagsLinkage, ZaDgAttributeLinkage, L"ZaDgSharedCellFlagsLinkage",
                     ::zaRxNewObject<ZaDgSharedCellFlagsLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgBoundaryClipLinkage, ZaDgAttributeLinkage, L"ZaDgBoundaryClipLinkage",
                     ::zaRxNewObject<ZaDgBoundaryClipLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgSeedPointsLinkage, ZaDgAttributeLinkage, L"ZaDgSeedPointsLinkage",
                     ::zaRxNewObject<ZaDgSeedPointsLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgAssocRegionLinkage, ZaDgAttributeLinkage, L"ZaDgAssocRegionLinkage",
                     ::zaRxNewObject<ZaDgAssocRegionLinkageImpl>)

namespace {
/// The record length that holds all ten reserved OLE words.
constexpr std::uint32_t kOleFullRecord = 72;
/// Points a seed point record may lack and still read, as origins.
constexpr std::uint32_t kMaxMissingSeedPoints = 256;
constexpr std::uint32_t kRegionFromElements = 0x4000, kRegionWrittenBits = 0x1880;
constexpr std::uint32_t kRegionLocate = 0x200, kRegionAlternating = 0x300, kRegionTexts = 0x400;

/// A coordinate cut toward zero to a whole 32-bit number.
double wholeCoordinate(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return v < 0 ? -2147483648.0 : v > 0 ? 2147483647.0 : 0.0;
  return double(std::int32_t(v));
}

template <class Interface>
ZaDgAttributeLinkagePtr readThrough(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<Interface> linkage = zadg_linkage::createThrough<Interface>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}
}  // namespace

// ----- OLE linkage -----
// Older records end early: each of the seven leading words is read while the
// record holds it, the reserved words only all together.
void ZaDgOleLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  for (int i = 0; i < kFixedWords && in.remaining() >= 4; ++i) m_words[i] = in.rdUInt32();
  if (size < kOleFullRecord) return;
  for (int i = kFixedWords; i < kWords; ++i) m_words[i] = in.rdUInt32();
}

void ZaDgOleLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  for (std::uint32_t word : m_words) out.wrUInt32(word);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkagePtr readOleLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readThrough<ZaDgOleLinkage>(record, size);
}

// ----- Shared cell flags linkage -----
void ZaDgSharedCellFlagsLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  const std::uint32_t word = in.rdUInt32();
  m_flags = in.rdUInt32();
  m_header.setLinkageHeaderValue(word);
}

void ZaDgSharedCellFlagsLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_flags);
  zadg_linkage::copyOut(out, data);
}

void ZaDgSharedCellFlagsLinkageImpl::setAnnotationScaleFlag(bool on) {
  m_flags = on ? (m_flags | kAnnotationScale) : (m_flags & ~kAnnotationScale);
}

ZaDgAttributeLinkagePtr readSharedCellFlagsLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readThrough<ZaDgSharedCellFlagsLinkage>(record, size);
}

// ----- Boundary clip linkage -----
void ZaDgBoundaryClipLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 3; ++column) m_matrix[row][column] = in.rdDouble();
  m_origin.x = in.rdDouble();
  m_origin.y = in.rdDouble();
  m_origin.z = in.rdDouble();
  m_reserved[0] = in.rdDouble();
  m_reserved[1] = in.rdDouble();
  m_reservedWord = in.rdUInt32();
  const std::uint32_t count = in.rdUInt32();
  // The count is checked against the bytes left before anything grows.
  if (count > in.remaining() / 16) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < count; ++i) {
    const double x = in.rdDouble();
    m_points.append(ZaGePoint2d(x, in.rdDouble()));
  }
}

void ZaDgBoundaryClipLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 3; ++column) out.wrDouble(m_matrix[row][column]);
  for (double v : {m_origin.x, m_origin.y, m_origin.z, m_reserved[0], m_reserved[1]}) out.wrDouble(v);
  out.wrUInt32(m_reservedWord);
  out.wrUInt32(getPointCount());
  for (const ZaGePoint2d& point : m_points) {
    out.wrDouble(point.x);
    out.wrDouble(point.y);
  }
  zadg_linkage::copyOut(out, data);
}

ZaGePoint2d ZaDgBoundaryClipLinkageImpl::getPoint(std::uint32_t index) const {
  return index < getPointCount() ? m_points[index] : ZaGePoint2d(0, 0);
}

void ZaDgBoundaryClipLinkageImpl::setPoint(const ZaGePoint2d& point, std::uint32_t index) {
  if (index < getPointCount()) m_points.setAt(index, point);
}

void ZaDgBoundaryClipLinkageImpl::deletePoint(std::uint32_t index) {
  if (index < getPointCount()) m_points.removeAt(index);
}

ZaDgAttributeLinkagePtr readBoundaryClipLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readThrough<ZaDgBoundaryClipLinkage>(record, size);
}

// ----- Seed points -----
void ZaDgSeedPointsLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  const std::uint32_t count = in.rdUInt32();
  // A short record is padded with origins, but never with more than a few
  // beyond the points it holds.
  if (count > in.remaining() / 24 + kMaxMissingSeedPoints) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZaGePoint3d point(0, 0, 0);
    if (in.remaining()) {
      point.x = in.rdDouble();
      point.y = in.rdDouble();
      point.z = in.rdDouble();
    }
    m_points.append(point);
  }
}

void ZaDgSeedPointsLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(getPointsCount());
  for (const ZaGePoint3d& point : m_points)
    for (double v : {point.x, point.y, point.z}) out.wrDouble(wholeCoordinate(v));
  zadg_linkage::copyOut(out, data);
}

ZaGePoint3d ZaDgSeedPointsLinkageImpl::getPointAt(std::uint32_t index) const {
  return index < getPointsCount() ? m_points[index] : ZaGePoint3d(0, 0, 0);
}

void ZaDgSeedPointsLinkageImpl::setPointAt(std::uint32_t index, const ZaGePoint3d& point) {
  if (index < getPointsCount()) m_points.setAt(index, point);
}

void ZaDgSeedPointsLinkageImpl::deletePoint(std::uint32_t index) {
  if (index < getPointsCount()) m_points.removeAt(index);
}

ZaDgAttributeLinkagePtr readSeedPointsLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readThrough<ZaDgSeedPointsLinkage>(record, size);
}

// ----- Associative region -----
void ZaDgAssocRegionLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  const std::uint32_t flags = in.rdUInt32();
  if (size > 8) m_maxGap = in.rdDouble();
  m_type = (flags & kRegionFromElements) ? kFromElements : ZaDgAssocRegionType(kHatchFill + (flags & 3));
  if ((flags & kRegionAlternating) == kRegionAlternating) m_fillMode = kIdentifyAlternating;
  else m_fillMode = (flags & kRegionLocate) ? kLocate : kIgnore;
  m_locateTexts = (flags & kRegionTexts) != 0;
}

void ZaDgAssocRegionLinkageImpl::getData(ZaBinaryData& data) const {
  std::uint32_t flags = kRegionWrittenBits;
  if (m_type == kFromElements) flags |= kRegionFromElements;
  else if (m_type >= kUnion && m_type <= kDifference) flags |= std::uint32_t(m_type - kHatchFill);
  if (m_fillMode == kLocate) flags |= kRegionLocate;
  else if (m_fillMode == kIdentifyAlternating) flags |= kRegionAlternating;
  if (m_locateTexts) flags |= kRegionTexts;
  ZaDgRecordWriter out;
  out.wrUInt32(flags);
  out.wrDouble(m_maxGap);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkagePtr readAssocRegionLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readThrough<ZaDgAssocRegionLinkage>(record, size);
}
