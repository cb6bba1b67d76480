// Matrices, rotation angles, numeric guards, text decoding, DGN times and
// the file controller's chunk names and counts.
#include "dgn/elements/ZaDgUtil.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "runtime/text/ZaCharMapper.h"

namespace Dgn8 {
namespace {
// Gathers the numeric, text and time conversions that element code shares. Rotations are split
// into X, Y and Z angles and rebuilt in the same order, and out-of-range or NaN numbers are
// replaced by zero. Text helpers recognise marked sixteen-bit strings or fall back to eight-bit
// ones, and the time helpers convert between time stamps and tick counts. The functions keep no
// state between calls.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double det2(double a, double b, double c, double d) { return a * d - b * c; }
}  // namespace

double Matrix3D::Determinant() const {
  return m[0][0] * Minor(0, 0) - m[0][1] * Minor(0, 1) + m[0][2] * Minor(0, 2);
}

// Drops the given row and column and takes the determinant of the remaining 2x2 block; for row 1
// the rows kept are 0 and 2. An index outside 0 to 2 gives 0.0.
double Matrix3D::Minor(int row, int column) const {
  if (row < 0 || row > 2 || column < 0 || column > 2) return 0.0;
  int r[2], c[2];
  for (int i = 0, n = 0; i < 3; ++i)
    if (i != row) r[n++] = i;
  for (int i = 0, n = 0; i < 3; ++i)
    if (i != column) c[n++] = i;
  return det2(m[r[0]][c[0]], m[r[0]][c[1]], m[r[1]][c[0]], m[r[1]][c[1]]);
}

Matrix3D Matrix3D::GetInverse() const {
  double det = Determinant();
  // Only an exactly zero determinant counts as singular, and the caller gets the identity with no
  // sign of failure.
  if (det == 0.0) return Identity();
  Matrix3D inverse;
  // The minor is taken at (j, i), not (i, j), because the inverse is the transposed cofactor
  // matrix divided by the determinant.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse.m[i][j] = (((i + j) % 2) ? -1.0 : 1.0) * Minor(j, i) / det;
  return inverse;
}

Matrix2D Matrix3D::Get2D() const { return Matrix2D{m[0][0], m[0][1], m[1][0], m[1][1]}; }

Matrix3D Matrix3D::MakeFrom2D(const Matrix2D& block) {
  Matrix3D result;
  result.m[0][0] = block.m00;
  result.m[0][1] = block.m01;
  result.m[1][0] = block.m10;
  result.m[1][1] = block.m11;
  return result;
}

bool IsTextOrientationValid(TextOrientation orientation) {
  return orientation == 0 || orientation == 1 || orientation == 3;
}

namespace {
// Step 3 of the decomposition: the X angle from the projection of z' on
// the YZ plane, then the Y angle; z' and y' turned back by each.
void xThenY(ZaGeVector3d u, ZaGeVector3d& zAxis, ZaGeVector3d& yAxis, double& ax, double& ay) {
  u.normalize();
  ax = ZaGeVector3d::kZAxis.angleTo(u, ZaGeVector3d::kXAxis);
  if (std::fabs(ax) > 1e-10) {
    zAxis.rotateBy(-ax, ZaGeVector3d::kXAxis);
    yAxis.rotateBy(-ax, ZaGeVector3d::kXAxis);
  }
  ay = zAxis.isZeroLength() ? 0.0 : ZaGeVector3d::kZAxis.angleTo(zAxis, ZaGeVector3d::kYAxis);
  yAxis.rotateBy(-ay, ZaGeVector3d::kYAxis);
}
}  // namespace

// Works from the images of the Y and Z axes. The turns about X and then Y are found from the Z
// axis and undone on both vectors, so what is left of the Y axis is the turn about Z. This undoes
// the X * Y * Z product of getMatrixByXYZRotations, and the two must keep the same order.
ZaGePoint3d getXYZRotations(const ZaGeMatrix3d& matrix) {
  ZaGeVector3d yAxis = matrix * ZaGeVector3d::kYAxis;
  ZaGeVector3d zAxis = matrix * ZaGeVector3d::kZAxis;
  ZaGeVector3d u(0.0, zAxis.y, zAxis.z);
  double ax = 0.0, ay = 0.0;
  // When the Z axis lands on the X axis it has no projection on the YZ plane. The X angle then
  // stays 0 and the Z angle takes up the remaining turn; a pure 90 degree turn about Y gives 0,
  // 90, 0 degrees.
  if (!u.isZeroLength()) {
    xThenY(u, zAxis, yAxis, ax, ay);
  } else {
    if (zAxis.isZeroLength()) return ZaGePoint3d(0.0, 0.0, 0.0);
    zAxis.normalize();
    ay = ZaGeVector3d::kZAxis.angleTo(zAxis, ZaGeVector3d::kYAxis);
    if (std::fabs(ay) > 1e-10) {
      zAxis.rotateBy(-ay, ZaGeVector3d::kYAxis);
      yAxis.rotateBy(-ay, ZaGeVector3d::kYAxis);
    }
  }
  double az = yAxis.isZeroLength() ? 0.0 : ZaGeVector3d::kYAxis.angleTo(yAxis, ZaGeVector3d::kZAxis);
  return ZaGePoint3d(ax, ay, az);
}

ZaGeMatrix3d getMatrixByXYZRotations(const ZaGePoint3d& angles) {
  return ZaGeMatrix3d::rotation(angles.x, ZaGeVector3d::kXAxis) *
         ZaGeMatrix3d::rotation(angles.y, ZaGeVector3d::kYAxis) *
         ZaGeMatrix3d::rotation(angles.z, ZaGeVector3d::kZAxis);
}

double normalizeDgnAngle(double angle) {
  // Written as a negated range test so that NaN, for which both comparisons are false, also gives
  // 0.0.
  if (!(angle <= 1e10 && angle >= -1e10)) return 0.0;
  // The sign is kept, so results lie between minus and plus one full turn: 7.0 becomes about 0.717
  // and -7.0 about -0.717.
  return std::fmod(angle, kTwoPi);
}

void fixDoubleOverflow(double& value) {
  // The negated test also catches NaN; values of exactly plus or minus 1e100 are kept.
  if (!(value <= 1e100 && value >= -1e100)) value = 0.0;
}
void fixDoubleOverflow(ZaGePoint2d& point) {
  fixDoubleOverflow(point.x);
  fixDoubleOverflow(point.y);
}
void fixDoubleOverflow(ZaGePoint3d& point) {
  fixDoubleOverflow(point.x);
  fixDoubleOverflow(point.y);
  fixDoubleOverflow(point.z);
}
void fixDoubleOverflow(ZaGeVector2d& vector) {
  fixDoubleOverflow(vector.x);
  fixDoubleOverflow(vector.y);
}
void fixDoubleOverflow(ZaGeVector3d& vector) {
  fixDoubleOverflow(vector.x);
  fixDoubleOverflow(vector.y);
  fixDoubleOverflow(vector.z);
}
// The parameter is a non-const copy, so the call inside picks the in-place overload. Called on a
// const value it would pick the copying overload and recurse without end.
template <class T>
static T fixedCopy(T value) {
  fixDoubleOverflow(value);
  return value;
}
ZaGePoint2d fixDoubleOverflow(const ZaGePoint2d& point) { return fixedCopy(point); }
ZaGePoint3d fixDoubleOverflow(const ZaGePoint3d& point) { return fixedCopy(point); }
ZaGeVector2d fixDoubleOverflow(const ZaGeVector2d& vector) { return fixedCopy(vector); }
ZaGeVector3d fixDoubleOverflow(const ZaGeVector3d& vector) { return fixedCopy(vector); }

ZaString getUTF8String(const char* bytes) {
  if (!bytes) return ZaString();
  ZaArray<wchar_t> chars;
  ZaCharMapper::utf8ToUnicode(bytes, 0, chars);
  // Trailing zero units are trimmed so that a terminator among the converted characters does not
  // count as text.
  int count = int(chars.length());
  while (count > 0 && chars[count - 1] == 0) --count;
  return count ? ZaString(chars.getPtr(), count) : ZaString();
}

ZaAnsiString getUTF8AnsiString(const ZaString& text) {
  if (text.isEmpty()) return ZaAnsiString("", CP_UTF_8);
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  int count = int(bytes.length());
  while (count > 0 && bytes[count - 1] == 0) --count;
  return ZaAnsiString(bytes.getPtr(), count, CP_UTF_8);
}

// Characters up to 255 become one byte each, and higher ones become a hexadecimal character
// reference: 0x20AC turns into "&#x20AC;".
ZaAnsiString getXmlAnsiString(const ZaString& text) {
  std::string out;
  for (int i = 0; i < text.getLength(); ++i) {
    unsigned ch = unsigned(text.getAt(i));
    if (ch <= 255) {
      out.push_back(char(ch));
      continue;
    }
    char escaped[16];
    std::snprintf(escaped, sizeof escaped, "&#x%04X;", ch & 0xFFFFu);
    out += escaped;
  }
  return ZaAnsiString(out.data(), int(out.size()));
}

namespace {
// Bytes from `from` up to the first zero or the end, in the default code page.
ZaString eightBit(const ZaBinaryData& data, unsigned from) {
  unsigned end = from;
  while (end < data.length() && data[end] != 0) ++end;
  if (end == from) return ZaString();
  return ZaString(reinterpret_cast<const char*>(data.asArrayPtr()) + from, int(end - from));
}

// Needs at least the two marker bytes, which getString ensures, or the unsigned subtraction would
// wrap. Units are read low byte first, and zero units are dropped wherever they occur, not just at
// the end.
ZaString utf16(const ZaBinaryData& data) {
  ZaString out;
  unsigned count = (data.length() - 2) / 2;
  for (unsigned i = 0; i < count; ++i) {
    wchar_t unit = wchar_t(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    if (unit != 0) out += unit;
  }
  return out;
}
}  // namespace

// FF followed by FD or FE marks sixteen-bit text, unless 01 00 comes next and announces eight-bit
// text from byte 4. FF FD 41 00 gives "A", and so does FF FE 01 00 41.
ZaString getString(const ZaBinaryData& data) {
  unsigned n = data.length();
  if (n <= 2 || data[0] != 0xFF) return eightBit(data, 0);
  if (data[1] != 0xFD && data[1] != 0xFE) return eightBit(data, 0);
  if (n > 4 && data[2] == 0x01 && data[3] == 0x00) return eightBit(data, 4);
  return utf16(data);
}

std::int64_t timeStampToInt64(const ZaTimeStamp& stamp) {
  short month, day, year, hour, minute, second, millisecond;
  stamp.getDate(month, day, year);
  stamp.getTime(hour, minute, second, millisecond);
  ZaTimeStamp shifted;
  shifted.setDate(month, day, year + 1969);
  shifted.setTime(hour, minute, second, millisecond);
  // A packed value of 3 with 250 milliseconds gives 32500000 ticks; int64ToTimeStamp splits that
  // back into 3 and 250 and takes off the 1969 years added above.
  return (shifted.packedValue() * 1000 + millisecond) * 10000;
}

ZaTimeStamp int64ToTimeStamp(std::int64_t ticks) {
  ZaTimeStamp packed;
  packed.setPackedValue(ticks / 10000000);
  short month, day, year, hour, minute, second, millisecond;
  packed.getDate(month, day, year);
  packed.getTime(hour, minute, second, millisecond);
  ZaTimeStamp result;
  result.setDate(month, day, year - 1969);
  result.setTime(hour, minute, second, int((ticks / 10000) % 1000));
  return result;
}

Error::Error(std::uint32_t code, const char*, int) : m_code(code) {}
}  // namespace Dgn8

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double CDGUtil::Round(double x) { return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

bool CDGUtil::IsWhole(double x, double tolerance) { return Abs(Round(x) - x) <= tolerance; }

double CDGUtil::GetCurrentDGNTime() {
  ZaTimeStamp now(ZaTimeStamp::kInitToUniversalTime);
  return double(now.packedValue()) * 1000.0;
}

std::int64_t CDGUtil::GetFileTime(const ZaTimeStamp& stamp) {
  short month, day, year, hour, minute, second, millisecond;
  stamp.getDate(month, day, year);
  stamp.getTime(hour, minute, second, millisecond);
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // mktime reads the fields as local time, and zero here tells it that daylight saving is not in
  // effect.
  parts.tm_isdst = 0;
  return std::int64_t(std::mktime(&parts));
}

ZaTimeStamp CDGUtil::GetSysTime(std::int64_t ticks) {
  ZaTimeStamp result;
  // Ticks are 100 nanosecond steps counted from 1601, and times before 1970 return a default time
  // stamp. The first value accepted, 116444736000000000, becomes midnight on 1 January 1970.
  if (ticks <= 116444735999999999LL) return result;
  std::time_t seconds = std::time_t((ticks - 116444736000000000LL) / 10000000);
  std::tm parts{};
  if (!::gmtime_r(&seconds, &parts)) return result;
  result.setDate(parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
  result.setTime(parts.tm_hour, parts.tm_min, parts.tm_sec, result.millisecond());
  return result;
}

ZaString CDGUtil::BuildEntityChunkName(std::uint32_t index) {
  ZaString name;
  // Names count from one, so index 0 gives "$1".
  name.format(L"$%u", index + 1);
  return name;
}

// The element itself counts as one, and a complex element adds its total count. A null or simple
// element gives 1.
std::int32_t CDGUtil::getEntityChildCount(const ZaDgElement* element) {
  const auto* complex = element ? dynamic_cast<const CDGComplexGeneral*>(element->impl()) : nullptr;
  return 1 + (complex ? complex->getTotalCount(true) : 0);
}
