// The proxy graphics player: the record loop and the geometry records.
#include <cstring>

#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "proxy/ZaGiProxyGraphicsPlayerImpl.h"

using namespace ZaGiProxyGraphics;

GrDataDrawer::GrDataDrawer(const std::uint8_t* data, std::size_t length, ZaDbDatabase* db)
    : m_data(data), m_length(data ? length : 0), m_db(db) {}

GrDataDrawer::~GrDataDrawer() = default;

bool GrDataDrawer::worldDraw(ZaGiWorldDraw* wd) {
  if (m_length == 0 || !wd) return true;
  m_pushed = 0;
  m_dotsLeft = kMaxDotsPerStream;
  m_damaged = false;
  if (!m_db && wd->context()) m_db = ZaDbDatabase::cast(wd->context()->database()).get();
  playRecords(wd);
  // A stream that played cleanly keeps what it left open.
  if (m_damaged) popLeftTransforms(wd);
  return true;
}

void GrDataDrawer::popLeftTransforms(ZaGiWorldDraw* wd) {
  for (; m_pushed > 0; --m_pushed) wd->geometry().popModelTransform();
}

void GrDataDrawer::playRecords(ZaGiWorldDraw* wd) {
  std::size_t pos = kHeaderSize;
  if (m_length < kHeaderSize) return;
  while (pos < m_length) {
    ZaByteReader head(m_data + pos, m_length - pos);
    const std::int32_t size = head.i32le();
    const std::int32_t opcode = head.i32le();
    if (head.failed()) break;  // the record head is cut off
    const std::int64_t next = std::int64_t(pos) + size;
    Impl record(*this, wd, head, opcode, std::size_t(size < 0 ? 0 : size));
    const bool played = opcode >= 0 && opcode <= kLastOpcode && record.play();
    const std::int64_t reached = std::int64_t(pos + record.r.position());
    if (played && reached == next) {
      pos = std::size_t(next);
      continue;
    }
    // Read past its own size, a size that cannot frame a record, or an
    // end past the stream: nothing after it can be trusted.
    if ((played && reached > next) || next < std::int64_t(pos + kRecordHeadSize) || next > std::int64_t(m_length))
      break;
    m_damaged = true;
    pos = std::size_t(next);
  }
  if (pos != m_length) m_damaged = true;
}

// ----- Reading -----

double GrDataDrawer::Impl::dbl() {
  const std::uint64_t bits = r.u64le();
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

ZaGePoint3d GrDataDrawer::Impl::point() {
  const double x = dbl(), y = dbl(), z = dbl();
  return ZaGePoint3d(x, y, z);
}

ZaGeVector3d GrDataDrawer::Impl::vector() {
  const double x = dbl(), y = dbl(), z = dbl();
  return ZaGeVector3d(x, y, z);
}

ZaGePoint2d GrDataDrawer::Impl::point2d() {
  const double x = dbl(), y = dbl();
  return ZaGePoint2d(x, y);
}

ZaGeMatrix3d GrDataDrawer::Impl::matrix() {
  ZaGeMatrix3d m;
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned col = 0; col < 4; ++col) m[row][col] = dbl();
  return m;
}

bool GrDataDrawer::Impl::fits(std::int64_t count, std::size_t width) {
  if (count < 0 || std::uint64_t(count) > r.remaining() / width) {
    r.fail();
    return false;
  }
  return true;
}

bool GrDataDrawer::Impl::points(std::int32_t n, std::vector<ZaGePoint3d>& out) {
  if (!fits(n, 24)) return false;
  out.resize(std::size_t(n));
  for (ZaGePoint3d& p : out) p = point();
  return !bad();
}

std::string GrDataDrawer::Impl::string8() {
  const std::size_t start = r.position();
  std::string text(r.cString());
  if (bad()) return text;
  const std::size_t total = (text.size() + 4) / 4 * 4;
  r.seek(start + total);
  return text;
}

std::u16string GrDataDrawer::Impl::string16() {
  std::u16string text;
  const std::size_t start = r.position();
  for (std::uint16_t unit = r.u16le(); unit != 0 && !bad(); unit = r.u16le()) text.push_back(char16_t(unit));
  if (bad()) return text;
  const std::size_t n = text.size();
  r.seek(start + (n % 2 ? 2 * n + 2 : 2 * n + 4));
  return text;
}

ZaGiWorldGeometry& GrDataDrawer::Impl::geometry() const { return wd->geometry(); }
ZaGiSubEntityTraits& GrDataDrawer::Impl::traits() const { return wd->subEntityTraits(); }

// ----- Dispatch -----

namespace zagi_proxy_player {
using Handler = void (GrDataDrawer::Impl::*)();
using I = GrDataDrawer::Impl;
// Indexed by opcode; null entries are read as nothing and skipped.
const Handler kHandlers[kLastOpcode + 1] = {
    nullptr,           &I::extents,        &I::circle,          &I::circle3pt,        &I::circArc,
    &I::circArc3pt,    &I::polyline,       &I::polygon,         &I::mesh,             &I::shell,
    &I::text,          &I::text2,          &I::xline,           &I::ray,              &I::color,
    nullptr,           &I::layer,          nullptr,             &I::linetype,         &I::marker,
    &I::fillOn,        nullptr,            &I::trueColor,       &I::lineWeight,       &I::ltScale,
    &I::thickness,     &I::plotStyleName,  &I::pushClip,        &I::popClip,          &I::pushModelTransform,
    &I::pushModelTransform2, &I::popModelTransform, &I::polyline, &I::pline,          &I::material,
    &I::mapper,        &I::unicodeText,    nullptr,             &I::unicodeText2,     &I::pushPosition2d,
    &I::pushScale2d,   &I::pushOrient,     &I::image,           &I::rowOfDots,        &I::ellipticalArc,
    nullptr,           &I::pushPosition3d, &I::pushScale3d,     &I::polyPolygon,      &I::polyline2,
    &I::polyPolyline,  &I::transparency};
}  // namespace zagi_proxy_player

bool GrDataDrawer::Impl::play() {
  const zagi_proxy_player::Handler handler = zagi_proxy_player::kHandlers[opcode];
  try {
    if (handler) (this->*handler)();
  } catch (const ZaError&) {
    return false;
  }
  return !bad();
}

// ----- Geometry -----

void GrDataDrawer::Impl::extents() {
  ZaGePoint3d corners[2] = {point(), point()};
  if (!bad()) geometry().setExtents(corners);
}

void GrDataDrawer::Impl::circle() {
  const ZaGePoint3d center = point();
  const double radius = dbl();
  const ZaGeVector3d normal = vector();
  if (!bad() && !normal.isZeroLength()) geometry().circle(center, radius, normal);
}

void GrDataDrawer::Impl::circle3pt() {
  const ZaGePoint3d a = point(), b = point(), c = point();
  if (!bad()) geometry().circle(a, b, c);
}

void GrDataDrawer::Impl::circArc() {
  const ZaGePoint3d center = point();
  const double radius = dbl();
  const ZaGeVector3d normal = vector(), start = vector();
  const double sweep = dbl();
  const std::int32_t type = i32();
  if (!bad()) geometry().circularArc(center, radius, normal, start, sweep, ZaGiArcType(type));
}

void GrDataDrawer::Impl::circArc3pt() {
  const ZaGePoint3d a = point(), b = point(), c = point();
  const std::int32_t type = i32();
  if (!bad()) geometry().circularArc(a, b, c, ZaGiArcType(type));
}

void GrDataDrawer::Impl::polyline() {
  std::vector<ZaGePoint3d> pts;
  if (!points(i32(), pts)) return;
  if (opcode == kPolyline) return geometry().polyline(std::int32_t(pts.size()), pts.data(), nullptr, -1);
  const ZaGeVector3d normal = vector();
  if (!bad()) geometry().polyline(std::int32_t(pts.size()), pts.data(), &normal, -1);
}

void GrDataDrawer::Impl::polygon() {
  std::vector<ZaGePoint3d> pts;
  if (points(i32(), pts)) geometry().polygon(std::int32_t(pts.size()), pts.data());
}

void GrDataDrawer::Impl::xline() {
  const ZaGePoint3d a = point(), b = point();
  if (!bad()) geometry().xline(a, b);
}

void GrDataDrawer::Impl::ray() {
  const ZaGePoint3d a = point(), b = point();
  if (!bad()) geometry().ray(a, b);
}

void GrDataDrawer::Impl::rowOfDots() {
  const std::int32_t count = i32();
  ZaGePoint3d dot = point();
  const ZaGeVector3d step = vector();
  if (bad()) return;
  if (count > player.m_dotsLeft) return r.fail();
  if (count > 0) player.m_dotsLeft -= count;
  for (std::int32_t i = 0; i < count; ++i, dot += step) {
    const ZaGePoint3d pts[2] = {dot, dot};
    geometry().polyline(2, pts, nullptr, -1);
  }
}

void GrDataDrawer::Impl::ellipticalArc() {
  const ZaGePoint3d center = point();
  const ZaGeVector3d normal = vector();
  const double major = dbl(), minor = dbl(), start = dbl(), end = dbl(), angle = dbl();
  i32();
  if (bad() || normal.isZeroLength()) return;
  const ZaGeVector3d unitNormal = normal.normal();
  ZaGeVector3d majorAxis = unitNormal.perpVector();
  majorAxis.rotateBy(angle, unitNormal);
  const ZaGeVector3d minorAxis = unitNormal.crossProduct(majorAxis);
  const ZaGeEllipArc3d arc(center, majorAxis, minorAxis, major, minor, start, end);
  geometry().ellipArc(arc, nullptr, kZaGiArcSimple);
}

void GrDataDrawer::Impl::polyline2() {
  std::vector<ZaGePoint3d> pts;
  if (!points(i32(), pts)) return;
  const bool noNormal = r.u8() != 0;
  r.skip(3);
  const ZaGeVector3d normal = noNormal ? ZaGeVector3d() : vector();
  const std::int64_t marker = r.i64le();
  if (!bad()) geometry().polyline(std::int32_t(pts.size()), pts.data(), noNormal ? nullptr : &normal, marker);
}

void GrDataDrawer::Impl::polyPolyline() {
  do {
    polyline2();
  } while (!bad() && r.position() < recordSize);
}

