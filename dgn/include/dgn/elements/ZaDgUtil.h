// Small shared pieces of the DGN element records, the design-file header
// and the file controller: 3x3 matrices and rotation angles, numeric
// guards, text decoding, DGN times, the internal result record, chunk names
// and child counts. Everything here is stateless or a plain value.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDgElement;

namespace Dgn8 {
/// A 2x2 matrix, row by row.
struct Matrix2D {
  double m00 = 1.0, m01 = 0.0;
  double m10 = 0.0, m11 = 1.0;
};

/// A 3x3 matrix, row by row.
struct Matrix3D {
  double m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

  static Matrix3D Identity() { return Matrix3D(); }
  /// Expanded along the first row.
  double Determinant() const;
  /// The 2x2 determinant left when `row` and `column` are struck out; 0
  /// for an index outside 0 to 2.
  double Minor(int row, int column) const;
  /// The adjugate divided by the determinant; the identity for a
  /// determinant of exactly 0.
  Matrix3D GetInverse() const;
  /// The upper-left 2x2 block.
  Matrix2D Get2D() const;
  /// `block` upper left, zeros beside it, 1 at m22.
  static Matrix3D MakeFrom2D(const Matrix2D& block);
};

/// The orientation code of a text: 0, 1 and 3 are valid, 2 and every value
/// above 3 are not.
enum TextOrientation : std::int32_t {};
bool IsTextOrientationValid(TextOrientation orientation);

/// The angles (x, y, z) of a rotation, about the X, Y and Z axes in turn:
/// getMatrixByXYZRotations of the result gives the rotation back.
ZaGePoint3d getXYZRotations(const ZaGeMatrix3d& matrix);
/// rotation(x about X) x rotation(y about Y) x rotation(z about Z).
ZaGeMatrix3d getMatrixByXYZRotations(const ZaGePoint3d& angles);

/// 0 for an angle beyond 1e10 in magnitude (or not a number), otherwise the
/// remainder by 2 pi with the sign of the angle.
double normalizeDgnAngle(double angle);
/// Values beyond 1e100 in magnitude (and not-a-number) become 0; the point
/// and vector forms correct every coordinate in place, the const forms give
/// a corrected copy.
void fixDoubleOverflow(double& value);
void fixDoubleOverflow(ZaGePoint2d& point);
void fixDoubleOverflow(ZaGePoint3d& point);
void fixDoubleOverflow(ZaGeVector2d& vector);
void fixDoubleOverflow(ZaGeVector3d& vector);
ZaGePoint2d fixDoubleOverflow(const ZaGePoint2d& point);
ZaGePoint3d fixDoubleOverflow(const ZaGePoint3d& point);
ZaGeVector2d fixDoubleOverflow(const ZaGeVector2d& vector);
ZaGeVector3d fixDoubleOverflow(const ZaGeVector3d& vector);

/// The wide text of a zero-terminated UTF-8 byte string.
ZaString getUTF8String(const char* bytes);
/// The UTF-8 form of a wide string.
ZaAnsiString getUTF8AnsiString(const ZaString& text);
/// Characters up to 255 as one byte each, every other as "&#x%04X;" of its
/// low 16 bits.
ZaAnsiString getXmlAnsiString(const ZaString& text);
/// Text stored in binary data: an 8-bit string, or after the marker FF FE
/// (or FF FD) UTF-16 units, or after FF FD 01 00 (or FF FE 01 00) an 8-bit
/// string; never fails.
ZaString getString(const ZaBinaryData& data);

/// A stamp as 100-nanosecond ticks counted by way of a 1969-year shift of
/// its year, and back. The shifted year is never a leap year when the year
/// is one, so 29 February comes back as 1 March.
std::int64_t timeStampToInt64(const ZaTimeStamp& stamp);
ZaTimeStamp int64ToTimeStamp(std::int64_t ticks);

/// An internal result, numbered like ZaResult (0 success, 5 invalid input);
/// the source place it is made at is not kept.
class Error {
 public:
  explicit Error(std::uint32_t code = 0, const char* file = nullptr, int line = 0);
  std::uint32_t code() const { return m_code; }
  /// True for the codes 0, 5 and 9.
  bool _isFiltered() const { return m_code == 0 || m_code == 5 || m_code == 9; }

 private:
  std::uint32_t m_code;
};
}  // namespace Dgn8

/// Rounding, DGN times and the file controller's chunk names and counts.
class CDGUtil {
 public:
  /// Half away from zero.
  static double Round(double x);
  static double Abs(double x) { return x < 0.0 ? -x : x; }
  /// |Round(x) - x| <= tolerance.
  static bool IsWhole(double x, double tolerance);
  /// The current universal time as whole seconds since 1970 times 1000.
  static double GetCurrentDGNTime();
  /// The stamp read as local time, in seconds since 1970 (the platform's
  /// mktime, milliseconds dropped); -1 when the platform cannot tell.
  static std::int64_t GetFileTime(const ZaTimeStamp& stamp);
  /// A stamp from 100-nanosecond ticks since 1601-01-01: the zero stamp for
  /// ticks before 1970, whole seconds otherwise.
  static ZaTimeStamp GetSysTime(std::int64_t ticks);
  /// "$" and index + 1: index 0 gives "$1".
  static ZaString BuildEntityChunkName(std::uint32_t index);
  /// 1, plus the descendants of a complex element.
  static std::int32_t getEntityChildCount(const ZaDgElement* element);
};
