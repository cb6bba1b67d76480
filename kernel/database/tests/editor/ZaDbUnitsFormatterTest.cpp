// The drawing's units formatter: colour texts, lengths and angles by the
// drawing's unit settings, user angles, points and the texts of variable
// values, against the documented examples.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "database/database/ZaDbHostAppServices.h"
#include "database/editor/ZaDbUnitsFormatter.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbUnitsFormatterTest {

using CM = ZaCmEntityColor;

// Members are built in the order written and destroyed in reverse, so the classes are registered
// before the database is created and are still there when it goes. f is a reference got from db;
// it reads the variables at each call, so a test may change them between two calls.
struct FormatterFixture {
  DrawingRuntimeClasses classes;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaDbUnitsFormatter& f = zaDbFormatter(db.get());
};

std::string narrow(const ZaString& s) { return zatest_sysvar_support::narrow(s); }

// The casts keep the low eight bits, so callers pass 0 to 255; 256 would turn into 0.
ZaCmColor rgb(int r, int g, int b) {
  ZaCmColor c;
  c.setRGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
  return c;
}

}  // namespace zatest_ZaDbUnitsFormatterTest
namespace zatest_ZaDbUnitsFormatterTest {

// formatColor and unformatColor are static, so no drawing is needed here.
TEST(ZaDbUnitsFormatter, ColourTexts) {
  ZaCmColor aci, pen, none;
  aci.setColorIndex(7);
  pen.setColorMethod(CM::kByPen);
  none.setColorMethod(CM::kNone);
  EXPECT_EQ(narrow(ZaDbUnitsFormatter::formatColor(rgb(255, 128, 0))), "RGB:255,128,0");
  EXPECT_EQ(narrow(ZaDbUnitsFormatter::formatColor(aci)), "7");
  EXPECT_EQ(narrow(ZaDbUnitsFormatter::formatColor(pen)), "");
  EXPECT_EQ(narrow(ZaDbUnitsFormatter::formatColor(none)), "NONE");
  struct Row {
    const wchar_t* text;
    int method;  // 0: refused
    int value;   // index, or 0xRRGGBB (index 256 is by layer)
  };
  // Quotes around the text and a missing prefix are accepted, blanks after the commas are not. The
  // two directions do not mirror each other: formatColor writes NONE for a colour of no method,
  // yet unformatColor refuses that word and takes "." for it.
  const Row rows[] = {
      {L"\"rgb:1,2,3\"", CM::kByColor, 0x010203}, {L"1,2,3", CM::kByColor, 0x010203}, {L"RGB:1,2", 0, 0},
      {L"1, 2, 3", 0, 0},  {L"red", CM::kByACI, 1},   {L"256", CM::kByLayer, 256},   {L"257", 0, 0},
      {L".", CM::kNone, 0}, {L"NONE", 0, 0},        {L"", 0, 0},                 {L"bylayer", CM::kByLayer, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.text));
    if (row.method == 0) {
      EXPECT_ZA_ERROR(ZaDbUnitsFormatter::unformatColor(row.text), eInvalidInput);
      continue;
    }
    const ZaCmColor c = ZaDbUnitsFormatter::unformatColor(row.text);
    EXPECT_EQ(int(c.colorMethod()), row.method);
    // Red, green and blue are packed as in the table: 1 << 16 | 2 << 8 | 3 is 0x010203. For the
    // other methods a row value of 0 means that the index is not compared, as for "bylayer" and
    // ".".
    const int value = row.method == CM::kByColor ? c.red() << 16 | c.green() << 8 | c.blue()
                      : row.value != 0              ? c.colorIndex()
                                                   : 0;
    EXPECT_EQ(value, row.value);
  }
}

// Lengths by LUNITS and LUPREC; points join three lengths.
TEST(ZaDbUnitsFormatter, LengthsAndPoints) {
  FormatterFixture fx;
  fx.db->setLUNITS(2);
  fx.db->setLUPREC(2);
  EXPECT_EQ(narrow(fx.f.formatLinear(2.5)), "2.50");
  EXPECT_EQ(narrow(fx.f.formatPoint(ZaGePoint3d(1, 2.5, 0))), "1.00,2.50,0.00");
  // A formatter bound to no drawing falls back to four decimals, whatever LUPREC says in fx.db.
  ZaStaticRxObject<ZaDbUnitsFormatterImpl> unbound;
  EXPECT_EQ(narrow(unbound.formatLinear(2.5)), "2.5000");
  // Missing coordinates become 0 and a fourth one is dropped without an error.
  EXPECT_EQ(fx.f.unformatPoint(L"5"), ZaGePoint3d(5, 0, 0));
  EXPECT_EQ(fx.f.unformatPoint(L"1,2,3,4"), ZaGePoint3d(1, 2, 3));
}

// Lengths and angles in each unit style the drawing's LUNITS and AUNITS
// name, at its LUPREC and AUPREC, zero suppression off.
TEST(ZaDbUnitsFormatter, EachUnitStyle) {
  struct Row {
    int units, precision;
    double value;
    const char* text;
  };
  const double pi = std::numbers::pi;
  // In fractional styles precision 4 means sixteenths: 11.99 is 191.84 sixteenths, rounds to 192
  // and so carries over to a full foot. 14.5 splits into 12 + 2 1/2. A value that rounds to zero
  // loses its minus sign.
  const Row lengths[] = {
      {1, 0, 1000, "1E+03"},        {1, 4, 12345, "1.2345E+04"},  {2, 2, 2.5, "2.50"},
      {2, 4, -0.00001, "0.0000"},   {3, 2, 14.5, "1'-2.50\""},     {4, 4, 14.5, "1'-2 1/2\""},
      {4, 4, 12, "1'"},             {4, 4, 6, "6\""},              {4, 4, 11.99, "1'"},
      {5, 4, 2.5, "2 1/2"},
  };
  // Style 4 is a bearing, counted from north or south towards east or west: pi/2 points due north
  // and needs no angle, while 0 points east and reads as 90 degrees from north.
  const Row angles[] = {
      {0, 2, pi / 4, "45.00"},     {1, 0, pi / 4, "45d"},        {1, 4, 45.5 * pi / 180, "45d30'0\""},
      {2, 0, pi / 2, "100g"},      {3, 4, pi, "3.1416r"},        {4, 2, pi / 2, "N"},
      {4, 0, 0, "N 90d E"},
  };
  FormatterFixture fx;
  // Both are set here because the expected texts keep their trailing zeros, as in "2.50" and
  // "45.00".
  fx.db->setDimzin(0);
  fx.db->setDimazin(0);
  for (const Row& row : lengths) {
    SCOPED_TRACE(row.text);
    fx.db->setLUNITS(std::int16_t(row.units));
    fx.db->setLUPREC(std::int16_t(row.precision));
    EXPECT_EQ(narrow(fx.f.formatLinear(row.value)), row.text);
  }
  for (const Row& row : angles) {
    SCOPED_TRACE(row.text);
    fx.db->setAUNITS(std::int16_t(row.units));
    fx.db->setAUPREC(std::int16_t(row.precision));
    EXPECT_EQ(narrow(fx.f.formatAngle(row.value)), row.text);
  }
}

// A bare angle is in AUNITS; an explicit unit is taken as it stands; the
// result lies in one turn.
TEST(ZaDbUnitsFormatter, AnglesByTheirUnits) {
  FormatterFixture fx;
  const double pi = std::numbers::pi;
  fx.db->setAUNITS(3);
  EXPECT_NEAR(fx.f.unformatAngle(L"1"), 1.0, 1e-12);
  EXPECT_NEAR(fx.f.unformatAngle(L"1r"), 1.0, 1e-12);
  fx.db->setAUNITS(0);
  // -90 + 360 is 270 degrees, 1.5 pi; 450 - 360 is 90 degrees, 0.5 pi.
  EXPECT_NEAR(fx.f.unformatAngle(L"-90"), 1.5 * pi, 1e-12);
  EXPECT_NEAR(fx.f.unformatAngle(L"450"), 0.5 * pi, 1e-12);
  fx.db->setAUPREC(0);
  fx.db->setANGBASE(pi / 2);
  // formatAngle leaves ANGBASE out of account: pi still reads 180. The base enters through the
  // user angle, here pi - pi/2, and fromUserAngle adds it back.
  EXPECT_EQ(narrow(fx.f.formatAngle(pi)), "180");
  EXPECT_NEAR(fx.f.toUserAngle(pi), pi / 2, 1e-12);
  EXPECT_NEAR(fx.f.fromUserAngle(pi / 2), pi, 1e-12);
  // With ANGDIR set the difference changes sign: -(pi - pi/2) is -pi/2. Unlike unformatAngle,
  // toUserAngle does not bring the result into one turn.
  fx.db->setANGDIR(true);
  EXPECT_NEAR(fx.f.toUserAngle(pi), -pi / 2, 1e-12);
  EXPECT_NEAR(fx.f.fromUserAngle(-pi / 2), pi, 1e-12);
}

// The variable texts: user angles for 5004 only, booleans as ON and OFF.
TEST(ZaDbUnitsFormatter, VariableTexts) {
  FormatterFixture fx;
  const double pi = std::numbers::pi;
  fx.db->setAUNITS(0);
  fx.db->setAUPREC(0);
  fx.db->setANGBASE(pi / 2);
  // The same value pi goes into codes 5004 and 5008, so that the differing texts come from the
  // code alone: 180 less the base of 90 gives "90" for the first, the second stays "180". The 280
  // value must keep its sign and not read as 255.
  ZaSmartPtr<ZaResBuf> angle = ZaResBuf::newRb(5004), plain = ZaResBuf::newRb(5008), flag = ZaResBuf::newRb(290),
                       small = ZaResBuf::newRb(280), text = ZaResBuf::newRb(5005);
  angle->setDouble(pi);
  plain->setDouble(pi);
  flag->setBool(false);
  small->setInt8(-1);
  text->setString(L"abc");
  EXPECT_EQ(narrow(ZaAutoFormatVariable(fx.db.get(), angle.get())), "90");
  EXPECT_EQ(narrow(ZaAutoFormatVariable(fx.db.get(), plain.get())), "180");
  EXPECT_EQ(narrow(ZaAutoFormatVariable(fx.db.get(), flag.get())), "OFF");
  EXPECT_EQ(narrow(ZaAutoFormatVariable(fx.db.get(), small.get())), "-1");
  EXPECT_EQ(narrow(ZaAutoFormatVariable(fx.db.get(), text.get())), "abc");
}

}  // namespace zatest_ZaDbUnitsFormatterTest
