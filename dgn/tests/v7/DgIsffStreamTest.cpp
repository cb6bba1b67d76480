// The value encodings of V7 files: VAX doubles, middle-endian and
// sign-flipped ints, RAD50 and 40-symbol names, limited strings, points,
// transformations and quaternion-coded matrices, each against bit patterns
// and values worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "DgIsffFixtures.h"
#include "dgn/v7/ZaDgIsffAssocPoint.h"
#include "dgn/v7/ZaDgIsffStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgIsffStreamTest {
using namespace zatest_DgIsffFixtures;

double vaxOf(const Bytes& b) { return ZaDgIsff::decodeVaxDouble(b.data()); }

TEST(DgIsffStream, VaxDoublesFromBitPatterns) {
  struct Case {
    Bytes bytes;
    double value;
  };
  const Case cases[] = {
      {{0x80, 0x40, 0, 0, 0, 0, 0, 0}, 1.0},
      {{0x20, 0xC1, 0, 0, 0, 0, 0, 0}, -2.5},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
      // Exponent 0 with the sign clear is zero whatever the fraction holds.
      {{0x7F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},
      // The reserved operand (exponent 0, sign set) goes through the formula.
      {{0x00, 0x80, 0, 0, 0, 0, 0, 0}, -std::ldexp(0.5, -128)},
      // 0.75 * 2^1: the second fraction bit is byte 0 bit 6.
      {{0xC0, 0x40, 0, 0, 0, 0, 0, 0}, 1.5},
      // The lowest fraction byte is byte 6: 2^-56 * 2^1 more than 1.0.
      {{0x80, 0x40, 0, 0, 0, 0, 0x01, 0}, 1.0 + std::ldexp(1.0, -55)},
  };
  for (const Case& c : cases) EXPECT_EQ(vaxOf(c.bytes), c.value) << c.value;
}

TEST(DgIsffStream, VaxDoublesRoundTripThroughTheTestEncoder) {
  for (double v : {1.0, -1.0, 0.1, 1234.5678, -1e-5, 3.0e30, 6.02214076e23, 1.0 / 3.0}) {
    IsffWriter w;
    w.vax(v);
    EXPECT_EQ(vaxOf(w.b), v) << v;
  }
}

TEST(DgIsffStream, IntegerEncodings) {
  const Bytes b = {0x01, 0x00, 0x02, 0x00, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
  CIsffStream in(b.data(), b.size());
  EXPECT_EQ(in.readInt(), 0x00010002);
  EXPECT_EQ(in.readUnsigned(), 0u);
  EXPECT_EQ(in.readInt(), -1);
  EXPECT_EQ(in.readNativeInt(), 0x12345678);
  EXPECT_THROW(in.readWord(), ZaError);
  EXPECT_EQ(ZaDgIsff::decodeUnsigned(b.data()), 0x80010002u);
}

TEST(DgIsffStream, Rad50Names) {
  CIsffRad50 name;
  name.value = 0x32000000u;  // 12800 = 8 * 1600: H in the first place
  EXPECT_STREQ(name.GetString().c_str(), L"H     ");
  name.SetString(L"AB");
  EXPECT_STREQ(name.GetString().c_str(), L"   AB ");
  name.SetString(L"toolong");
  EXPECT_STREQ(name.GetString().c_str(), L"   AB ");
  name.SetString(L"C1$.Z9");
  const std::uint32_t hi = 3 * 1600 + 31 * 40 + 27, lo = 28 * 1600 + 26 * 40 + 39;
  EXPECT_EQ(name.value, hi << 16 | lo);
  EXPECT_STREQ(name.GetString().c_str(), L"C1$.Z9");
  name.value = 64000u << 16;  // a first code above 39 gives nothing
  EXPECT_STREQ(name.GetString().c_str(), L"     ");
}

TEST(DgIsffStream, FortySymbolNamesAndStrings) {
  EXPECT_STREQ(decompressString({0x93, 0x06, 0x00, 0x00}).c_str(), L"ABC");  // 1683
  EXPECT_EQ(symbol40ToChar(27), ':');
  EXPECT_EQ(symbol40ToChar(40), 0);
  const Bytes b = {0x41, 0x00, 0x42, 0x43, 'x', 'y', 0, 'z'};
  CIsffStream in(b.data(), b.size());
  EXPECT_EQ(in.readLimitedString(4), "A");
  EXPECT_EQ(in.tell(), 4u);
  EXPECT_EQ(in.readCString(), "xy");
  EXPECT_EQ(in.tell(), 7u);
  EXPECT_THROW(in.readCString(), ZaError);  // no zero byte before the end
}

TEST(DgIsffStream, PointsTakeTheFileDimension) {
  IsffWriter w;
  for (int v : {10, -20, 30, 40, 50, 60}) w.int32(v);
  CIsffStream in(w.b.data(), w.b.size());
  VN_VERTEX p = in.readVertex();
  EXPECT_EQ(in.tell(), 8u);
  EXPECT_EQ(p.x, 10.0);
  EXPECT_EQ(p.y, -20.0);
  EXPECT_EQ(p.z, 0.0);
  in.seek(0);
  in.m_b3D = true;
  p = in.readVertex();
  EXPECT_EQ(in.tell(), 12u);
  EXPECT_EQ(p.z, 30.0);
  in.m_b3D = false;
  in.seek(0);
  p = in.readPoint3D();
  EXPECT_EQ(in.tell(), 12u);
  EXPECT_EQ(p.z, 30.0);
}

TEST(DgIsffStream, MatricesAndTransformations) {
  IsffWriter w;
  w.int32(32400000);  // 90 degrees
  CIsffStream in(w.b.data(), w.b.size());
  const CMatrix33 r = in.readMatrix33();
  const double expected[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.m[i][j], expected[i][j], 1e-12);

  IsffWriter t;
  for (int i = 0; i < 4; ++i) t.vax(i + 1.0);
  t.zeros(40);
  t.b.push_back(0xAA);
  CIsffStream tin(t.b.data(), t.b.size());
  const CMatrix33 m = tin.readTransformation3D();
  EXPECT_EQ(tin.tell(), 72u);
  EXPECT_EQ(m.m[1][1], 4.0);
  EXPECT_EQ(m.m[2][2], 1.0);

  IsffWriter q;  // the quaternion (0, 0, 0, 1) scaled by 2^31 - 1: half a turn about z
  for (int v : {0, 0, 0, 2147483647}) q.int32(v);
  CIsffStream qin(q.b.data(), q.b.size());
  qin.m_b3D = true;
  const CMatrix33 h = qin.readMatrix33();
  EXPECT_EQ(h.m[0][0], -1.0);
  EXPECT_EQ(h.m[1][1], -1.0);
  EXPECT_EQ(h.m[2][2], 1.0);
}

TEST(DgIsffStream, QuaternionsBack) {
  double a, b, c, d;
  CMatrix33 identity;
  identity.TranslateToQuat(a, b, c, d);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b + c + d, 0.0);
  // A quarter turn about z has the quaternion (cos 45, 0, 0, -sin 45) in
  // the rows used here; the result keeps d not negative.
  CMatrix33 m;
  m.TranslateFromQuat(std::sqrt(0.5), 0, 0, -std::sqrt(0.5));
  m.TranslateToQuat(a, b, c, d);
  EXPECT_NEAR(a, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(d, std::sqrt(0.5), 1e-12);
}

TEST(DgIsffStream, RecordHeadersAndEndOfDesign) {
  Bytes file = {0x08, 0x09, 0x02, 0x00, 0, 0, 0, 0,   // level 8, type 9, two words
                0xFF, 0xFF, 0x03, 0x00, 1, 2, 3, 4, 5, 6,  // skipped with its three words
                0x01, 0x03, 0x00, 0x00, 0xFF, 0xFF};
  CIsffStream in(file.data(), file.size());
  EXPECT_EQ(in.GetNextRecHeader(false), 0x0908);
  EXPECT_EQ(in.m_nextPos, 8u);
  EXPECT_EQ(in.GetNextRecHeader(false), 0x0301);
  EXPECT_EQ(in.m_bodyPos, 22u);
  EXPECT_EQ(in.GetNextRecHeader(false), 0xFFFF);
  EXPECT_EQ(in.m_recordCounter, 2);
}
}  // namespace zatest_DgIsffStreamTest

namespace zatest_DgIsffStreamTest {
constexpr double kPi = 3.14159265358979323846;

// Catches coordinates rounded the wrong way, association data in the wrong
// bytes or scale, and associated points read where the record has none.
TEST(DgIsffAssocPoint, PlainAndAssociatedPoints) {
  // A plain point: halves away from zero, the scale both ways.
  VN_VERTEX_A plain;
  plain.x = 1.26, plain.y = -2.5, plain.z = 0.0;
  const CAssocPoint stored(plain, false, 10.0);
  const Bytes expected = {13, 0, 0, 0, 0xE7, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};  // 13, -25, 0
  EXPECT_EQ(Bytes(stored.bytes.begin(), stored.bytes.end()), expected);
  VN_VERTEX_A back;
  stored.Fill_VN_VERTEX_A(back, true, 10.0);
  EXPECT_EQ(back.kind, 0);
  EXPECT_DOUBLE_EQ(back.x, 1.3);
  EXPECT_DOUBLE_EQ(back.y, -2.5);
  // An arc point: the angle counts only at key point 0, in 1/360000 degree.
  VN_VERTEX_A arc;
  arc.kind = 3, arc.assocId = 500, arc.keyPoint = 0, arc.angle = kPi / 2;
  const CAssocPoint arcBytes(arc, true, 1.0);
  EXPECT_EQ(arcBytes.bytes[11], 3);
  const std::int32_t angle = std::int32_t(arcBytes.bytes[4] | arcBytes.bytes[5] << 8 | arcBytes.bytes[6] << 16 |
                                          std::uint32_t(arcBytes.bytes[7]) << 24);
  EXPECT_EQ(angle, 32400000);
  arc.keyPoint = 2;
  const CAssocPoint keyed(arc, true, 1.0);
  EXPECT_EQ(keyed.bytes[4] | keyed.bytes[5] | keyed.bytes[6] | keyed.bytes[7], 0);
  EXPECT_EQ(keyed.bytes[8], 2);
  // Bytes read through the stream: a native id, then the kind's bytes.
  struct Case {
    const char* name;
    Bytes bytes;
    bool associative;
    int kind;
  } cases[] = {
      {"linear", {0xF4, 1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1}, true, 1},
      {"second intersection form", {0xF4, 1, 0, 0, 7, 0, 0, 0, 9, 2, 3, 2}, true, 2},
      {"intersection", {0xF4, 1, 0, 0, 7, 0, 0, 0, 9, 2, 3, 8}, true, 8},
      {"projection", {0xF4, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0x85, 0, 0, 6}, true, 6},
      {"B-spline", {0xF4, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 5}, true, 5},
      {"kind 0 is plain", {0xF4, 1, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, true, 0},
      {"not associative", {0xF4, 1, 0, 0, 3, 0, 0, 0, 4, 0, 0, 1}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CIsffStream in(c.bytes.data(), c.bytes.size());
    CAssocPoint point;
    point.read(in);
    EXPECT_EQ(Bytes(point.bytes.begin(), point.bytes.end()), c.bytes);
    VN_VERTEX_A v;
    point.Fill_VN_VERTEX_A(v, c.associative, 1.0);
    EXPECT_EQ(v.kind, c.kind);
    if (c.kind != 0) {
      EXPECT_EQ(v.assocId, 500);
    }
    switch (c.kind) {
      case 0: EXPECT_EQ(v.x, 500.0); break;
      case 1:
        EXPECT_EQ(v.linearVertex, 3u);
        EXPECT_EQ(v.numerator, 1u);
        EXPECT_EQ(v.divisor, 4u);
        break;
      case 2:  // the index of the second form is always 0
        EXPECT_EQ(v.intersection2.secondId, 7);
        EXPECT_EQ(v.intersection2.index, 0u);
        EXPECT_EQ(v.intersection2.segment1, 2u);
        EXPECT_EQ(v.intersection2.segment2, 3u);
        break;
      case 8:
        EXPECT_EQ(v.intersection.index, 9u);
        EXPECT_EQ(v.intersection.segment2, 3u);
        break;
      case 6:
        EXPECT_EQ(v.projectionVertex, 5u);
        EXPECT_NEAR(v.fraction, 0.5, 1e-9);
        break;
      case 5: EXPECT_NEAR(v.parameter, 0.5, 1e-9); break;
      default: break;
    }
  }
}
}  // namespace zatest_DgIsffStreamTest
