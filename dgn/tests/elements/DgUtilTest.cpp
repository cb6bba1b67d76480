// The shared element utilities: integer ranges grown by points and built
// from boxes and arcs, matrices and rotation angles, numeric guards, text
// decoding, DGN times and chunk names.
#include <cmath>
#include <numbers>
#include <vector>

#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgUtil.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgUtilTest {
using Dgn8::SIntRange3D;

// The last three numbers are sizes, not the high corner: {-5, -2, 0, 7, 3, 0} spans x from -5 to 2
// and y from -2 to 1.
void expectRange(const SIntRange3D& r, std::vector<std::int64_t> expected) {
  std::vector<std::int64_t> got{r.lowX, r.lowY, r.lowZ, r.extX, r.extY, r.extZ};
  EXPECT_EQ(got, expected);
}

TEST(DgIntRange, PointsAreTruncatedAndGrowTheRange) {
  SIntRange3D r;
  r.assign(ZaGePoint3d(0, 0, 0));
  // Truncation is toward zero, so 2.9 becomes 2 and -2.9 becomes -2. Rounding down would give a
  // low y of -3.
  r.update(ZaGePoint3d(2.9, -2.9, 0));
  expectRange(r, {0, -2, 0, 2, 2, 0});
  // -5.5 becomes -5, and x now runs from -5 to 2, a size of 7; y runs from -2 to 1, a size of 3.
  r.update(ZaGePoint2d(-5.5, 1.0));
  expectRange(r, {-5, -2, 0, 7, 3, 0});
  SIntRange3D other;
  other.assign(ZaGeVector3d(10, 10, -3));
  // The merge spans both ranges: x from -5 to 10 is 15, y from -2 to 10 is 12, z from -3 to 0 is
  // 3.
  r.merge(other);
  expectRange(r, {-5, -2, -3, 15, 12, 3});
  // The bounding box holds low and high corners as doubles, so highY is -2 + 12 = 10. Despite its
  // name, SetRange3D fills the range passed to it from the box.
  Dgn8::BoundingBox box;
  r.set_bounding_box(box);
  EXPECT_EQ(box.lowX, -5.0);
  EXPECT_EQ(box.highY, 10.0);
  SIntRange3D back;
  box.SetRange3D(back);
  expectRange(back, {-5, -2, -3, 15, 12, 3});
}

TEST(DgIntRange, ValidityAndOverflow) {
  SIntRange3D r;
  EXPECT_TRUE(r.validate());
  // A size may be zero, as in a new range, but not negative.
  r.extY = -1;
  EXPECT_FALSE(r.validate());
  SIntRange3D z;
  z.lowZ = INT64_MAX;
  // True means no overflow. The flag says whether z takes part: the extreme lowZ is ignored with
  // false and found with true.
  EXPECT_TRUE(z.checkForOverflow(false));
  EXPECT_FALSE(z.checkForOverflow(true));
  // Coordinates beyond 64 bits throw before they change the range.
  SIntRange3D a;
  a.assign(ZaGePoint3d(1, 2, 3));
  EXPECT_ZA_ERROR(a.update(ZaGePoint3d(1e19, 0, 0)), eArithmeticOverflow);
  EXPECT_ZA_ERROR(a.update(ZaGePoint3d(0, std::nan(""), 0)), eArithmeticOverflow);
  expectRange(a, {1, 2, 3, 0, 0, 0});
  // A range whose size does not fit grows no further.
  SIntRange3D wide;
  // Both ends fit in 64 bits, but the size between them, 1.8e19, is above the limit of about
  // 9.22e18. The range must stay as it was before the failed update.
  wide.assign(ZaGePoint3d(-9e18, 0, 0));
  EXPECT_ZA_ERROR(wide.update(ZaGePoint3d(9e18, 0, 0)), eArithmeticOverflow);
  expectRange(wide, {-9000000000000000000, 0, 0, 0, 0, 0});
}

TEST(DgIntRange, BoxesAndEllipses) {
  const double quarter = std::numbers::pi / 2;
  // One range is reused throughout, which also shows that each calculation starts afresh: the
  // turned box below holds no trace of the earlier one at (10, 20, 5).
  SIntRange3D r;
  // A flat box uses the four base corners; a height of 1e-300 all eight.
  r.calculate(ZaGeVector3d(10, 20, 5), ZaGePoint3d(4, 3, 0), ZaGeMatrix3d());
  expectRange(r, {10, 20, 5, 4, 3, 0});
  r.calculate(ZaGeVector3d(10, 20, 5), ZaGePoint3d(4, 3, 7), ZaGeMatrix3d());
  expectRange(r, {10, 20, 5, 4, 3, 7});
  // The quaternion of a quarter turn about Z, (w, 0, 0, z), is taken
  // transposed: the box turns a quarter the other way.
  ZaGeQuaternion turn(std::cos(quarter / 2), 0, 0, std::sin(quarter / 2));
  r.calculate(ZaGeVector3d(0, 0, 0), ZaGePoint3d(4, 3, 0), turn);
  // The corner (4, 0) goes to (0, -4) and (0, 3) goes to (3, 0), so x spans 0 to 3 and y spans -4
  // to 0.
  expectRange(r, {0, -4, 0, 3, 4, 0});
  // The overload with an angle turns counterclockwise, against the quaternion case above: the end
  // (10, 0) goes to (0, 10), giving no width and a height of 10 from (1, 1).
  r.calculate(ZaGeVector2d(1, 1), ZaGePoint2d(10, 0), quarter);
  expectRange(r, {1, 1, 0, 0, 10, 0});
  // calculate2 takes the centre of the box where calculate takes its corner, so a 4 by 2 box at
  // the origin starts at (-2, -1).
  r.calculate2(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 2, 0), ZaGeMatrix3d());
  expectRange(r, {-2, -1, 0, 4, 2, 0});
  r.calculate2(ZaGePoint2d(10, 10), ZaGePoint2d(4, 2), quarter);
  // The quarter turn swaps the sides: 2 wide and 4 high about (10, 10) starts at (9, 8).
  expectRange(r, {9, 8, 0, 2, 4, 0});
  EXPECT_EQ(r.calculateEllipse(ZaGePoint3d(0, 0, 0), 1, 1, ZaGeQuaternion()).code(), 0u);
  expectRange(r, {-1, -1, 0, 2, 2, 0});
  // The upper half of a circle of radius 100, and the same arc given
  // backwards.
  r.calculateArc(ZaGePoint3d(0, 0, 0), 100, 100, ZaGeQuaternion(), 0, std::numbers::pi);
  expectRange(r, {-100, 0, 0, 200, 100, 0});
  r.calculateArc(ZaGePoint3d(0, 0, 0), 100, 100, ZaGeQuaternion(), std::numbers::pi, 0);
  expectRange(r, {-100, 0, 0, 200, 100, 0});
  // A quarter from 90 to 180 degrees, start angle past a whole turn.
  r.calculateArc(ZaGePoint3d(0, 0, 0), 100, 50, ZaGeQuaternion(), quarter + 4 * std::numbers::pi,
                 2 * quarter + 4 * std::numbers::pi);
  // The arc runs from (0, 50) to (-100, 0); the two extra turns in both angles must not widen it
  // to the full ellipse.
  expectRange(r, {-100, 0, 0, 100, 50, 0});
}

TEST(DgMatrix3D, InverseMinorsAndBlocks) {
  Dgn8::Matrix3D m;
  const double rows[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] = rows[i][j];
  // Along the first row: 2 * (3 * 4 - 0) + 1 * (1 * 1 - 0) = 25. The minor without row 1 and
  // column 1 is 2 * 4 - 1 * 0 = 8, and an index out of range gives 0.
  EXPECT_DOUBLE_EQ(m.Determinant(), 25.0);
  EXPECT_DOUBLE_EQ(m.Minor(1, 1), 8.0);
  EXPECT_EQ(m.Minor(3, 0), 0.0);
  Dgn8::Matrix3D inverse = m.GetInverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double product = 0;
      for (int k = 0; k < 3; ++k) product += m.m[i][k] * inverse.m[k][j];
      EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12);
    }
  // A matrix without an inverse does not throw. The 5 tells the result apart from a copy of the
  // input, which would give 5, and from a plain reciprocal, 0.2.
  Dgn8::Matrix3D singular;
  singular.m[2][2] = 0.0;
  singular.m[0][0] = 5.0;
  EXPECT_EQ(singular.GetInverse().m[0][0], 1.0);
  // Going through the 2D form keeps the upper left block and resets the rest: the 1 at [0][2]
  // becomes 0 and the 4 at [2][2] becomes 1.
  Dgn8::Matrix3D block = Dgn8::Matrix3D::MakeFrom2D(m.Get2D());
  EXPECT_EQ(block.m[1][1], 3.0);
  EXPECT_EQ(block.m[0][2], 0.0);
  EXPECT_EQ(block.m[2][2], 1.0);
}

TEST(DgRotations, AnglesGiveTheirRotationBack) {
  ZaGePoint3d x = Dgn8::getXYZRotations(ZaGeMatrix3d::rotation(0.3, ZaGeVector3d::kXAxis));
  EXPECT_NEAR(x.x, 0.3, 1e-12);
  EXPECT_NEAR(x.y, 0.0, 1e-12);
  EXPECT_NEAR(x.z, 0.0, 1e-12);
  for (ZaGePoint3d angles : {ZaGePoint3d(0.3, 1.1, -2.0), ZaGePoint3d(2.5, 0.2, 0.7), ZaGePoint3d(0, 1.5707, 0),
                             ZaGePoint3d(0, 0, 3.0)}) {
    ZaGeMatrix3d rotation = Dgn8::getMatrixByXYZRotations(angles);
    // Matrices are compared, not angles, because different angle triples can describe the same
    // rotation. The 1.5707 case lies just short of a quarter turn about y, where the x and z turns
    // nearly act about one axis and are hard to tell apart.
    ZaGeMatrix3d back = Dgn8::getMatrixByXYZRotations(Dgn8::getXYZRotations(rotation));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(back[i][j], rotation[i][j], 1e-9) << angles.x << " " << i << j;
  }
}

TEST(DgUtil, NumericGuards) {
  // An angle past a whole turn is reduced, a small negative one is kept, and a huge value or NaN
  // becomes 0.
  EXPECT_DOUBLE_EQ(Dgn8::normalizeDgnAngle(7.0), 7.0 - 2 * std::numbers::pi);
  EXPECT_EQ(Dgn8::normalizeDgnAngle(2e10), 0.0);
  EXPECT_EQ(Dgn8::normalizeDgnAngle(-1.0), -1.0);
  EXPECT_EQ(Dgn8::normalizeDgnAngle(std::nan("")), 0.0);
  // Huge components are replaced by 0 one by one, whatever their sign, and the others stay. This
  // overload changes its argument; the one for a const vector returns the result.
  ZaGePoint3d p(1e101, -2.0, -1e200);
  Dgn8::fixDoubleOverflow(p);
  EXPECT_EQ(p, ZaGePoint3d(0, -2.0, 0));
  const ZaGeVector2d v(3.0, 1e150);
  EXPECT_EQ(Dgn8::fixDoubleOverflow(v), ZaGeVector2d(3.0, 0));
  // Halves round away from zero, so -2.5 gives -3 and not -2.
  EXPECT_EQ(CDGUtil::Round(-2.5), -3.0);
  EXPECT_EQ(CDGUtil::Round(2.5), 3.0);
  EXPECT_EQ(CDGUtil::Round(-2.4), -2.0);
  // The distance to the nearest whole number is 1e-7 here, above the tolerance of 1e-8; in the
  // next line it is 1e-9, below it.
  EXPECT_FALSE(CDGUtil::IsWhole(2.0000001, 1e-8));
  EXPECT_TRUE(CDGUtil::IsWhole(2.000000001, 1e-8));
  EXPECT_EQ(CDGUtil::Abs(-4.0), 4.0);
  std::vector<bool> valid;
  for (int o : {0, 1, 2, 3, 4}) valid.push_back(Dgn8::IsTextOrientationValid(Dgn8::TextOrientation(o)));
  EXPECT_EQ(valid, (std::vector<bool>{true, true, false, true, false}));
  EXPECT_TRUE(Dgn8::Error(5, __FILE__, __LINE__)._isFiltered());
  EXPECT_FALSE(Dgn8::Error(3)._isFiltered());
  // The number in a chunk name is one more than the zero-based index.
  EXPECT_STREQ(CDGUtil::BuildEntityChunkName(41).c_str(), L"$42");
  EXPECT_STREQ(CDGUtil::BuildEntityChunkName(0).c_str(), L"$1");
}

TEST(DgUtil, TextFromBinaryData) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const wchar_t* text;
  };
  // Text without a marker ends at the first zero byte. After FF FE come two-byte units, low byte
  // first: a zero unit is skipped, so A and B join, and a lone last byte is dropped. After FF FD
  // two more bytes are passed over before the 8-bit text.
  const Case cases[] = {
      {{}, L""},
      {{'a', 'b'}, L"ab"},
      {{'a', 'b', 'c', 0, 'd'}, L"abc"},
      {{0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}, L"AB"},
      {{0xFF, 0xFD, 1, 0, 'x', 'y', 0}, L"xy"},
      {{0xFF, 0xFE, 'Q'}, L""},
      {{0xFF, 0xFE, 0x2D, 0x4E}, L"\u4E2D"},
  };
  for (const Case& c : cases) {
    ZaBinaryData data;
    for (std::uint8_t b : c.bytes) data.append(b);
    EXPECT_STREQ(Dgn8::getString(data).c_str(), c.text) << c.bytes.size();
  }
  // Any other marker: the whole data as an 8-bit string, marker included.
  ZaBinaryData other;
  for (std::uint8_t b : {0xFF, 0x41, 0x62, 0x00}) other.append(b);
  ZaString text = Dgn8::getString(other);
  // The marker byte counts as a character and the final zero ends the text, leaving three. What
  // the first one decodes to is not checked.
  ASSERT_EQ(text.getLength(), 3);
  EXPECT_STREQ(text.mid(1).c_str(), L"Ab");
}

TEST(DgUtil, Utf8AndXmlStrings) {
  EXPECT_STREQ(Dgn8::getUTF8String("caf\xC3\xA9").c_str(), L"caf\u00E9");
  EXPECT_STREQ(Dgn8::getUTF8AnsiString(L"\u00E9x").c_str(), "\xC3\xA9x");
  // A character that fits in one byte is kept as that byte, others become hexadecimal character
  // references.
  EXPECT_STREQ(Dgn8::getXmlAnsiString(L"\u00E9\u4E2D").c_str(), "\xE9&#x4E2D;");
  EXPECT_TRUE(Dgn8::getUTF8AnsiString(L"").isEmpty());
}

TEST(DgUtil, TicksAndSystemTimes) {
  ZaTimeStamp stamp;
  stamp.setDate(6, 15, 2024);
  stamp.setTime(10, 20, 30, 450);
  // The tick count, computed once outside: seconds from 1970 to
  // 3993-06-15 10:20:30, times 1000, plus 450, times 10000.
  EXPECT_EQ(Dgn8::timeStampToInt64(stamp), 638540436304500000LL);
  EXPECT_EQ(Dgn8::int64ToTimeStamp(Dgn8::timeStampToInt64(stamp)), stamp);
  ZaTimeStamp leap;
  // The conversion moves the year on by 1969, and 2024 becomes 3993, which has no 29 February. The
  // day therefore comes back as 1 March, with the hour unchanged.
  leap.setDate(2, 29, 2024);
  leap.setTime(8, 0, 0, 0);
  ZaTimeStamp back = Dgn8::int64ToTimeStamp(Dgn8::timeStampToInt64(leap));
  EXPECT_EQ(back.month(), 3);
  EXPECT_EQ(back.day(), 1);
  EXPECT_EQ(back.hour(), 8);

  // The argument counts steps of 100 nanoseconds from 1601, as Windows file times do, and this
  // value is the start of 1970. Zero is an exception: it gives a default time stamp, not a date in
  // 1601.
  ZaTimeStamp epoch = CDGUtil::GetSysTime(116444736000000000LL);
  EXPECT_EQ(epoch.year(), 1970);
  EXPECT_EQ(epoch.month(), 1);
  EXPECT_EQ(epoch.day(), 1);
  EXPECT_EQ(epoch.hour(), 0);
  EXPECT_EQ(CDGUtil::GetSysTime(0), ZaTimeStamp());
  // 1 000 000 000 seconds after 1970.
  ZaTimeStamp billion = CDGUtil::GetSysTime(126444736000000000LL);
  // The argument is 1e16 steps past the 1970 value, and at 1e7 steps a second that makes 1e9
  // seconds.
  EXPECT_EQ(billion.year(), 2001);
  EXPECT_EQ(billion.month(), 9);
  EXPECT_EQ(billion.day(), 9);
  EXPECT_EQ(billion.hour(), 1);
  EXPECT_EQ(billion.minute(), 46);
  EXPECT_EQ(billion.second(), 40);
  // Whole seconds, in milliseconds.
  double now = CDGUtil::GetCurrentDGNTime();
  EXPECT_EQ(std::fmod(now, 1000.0), 0.0);
  // Counted from 1970, this bound falls in November 2023, so the test relies on the machine's
  // clock being set later than that.
  EXPECT_GT(now, 1.7e12);
}
}  // namespace zatest_DgUtilTest
