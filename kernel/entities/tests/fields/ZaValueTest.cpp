// Typed values: setters, getters and flags, conversions between data types,
// the result-buffer form, and the format codes as one table of cases run in
// the classic locale and again under Turkish and German locales.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaValueTest {

// Exercises typed values in memory, without a drawing: setting and getting, conversion, the
// result-buffer chain, text made from format codes and the 16-byte form of a time stamp. Expected
// texts are mostly plain literals, so results first pass through a helper that cuts each wide
// character to one char, which suits ASCII text only. Where the public getters do not show enough,
// the tests read or change the implementation's flags and datum directly.
std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

TEST(ZaValue, NewValueAndTypedSetters) {
  ZaValue v;
  int i = 0;
  EXPECT_FALSE(v.isValid());
  EXPECT_EQ(v.dataType(), ZaValue::kUnknown);
  EXPECT_FALSE(v.get(i));
  EXPECT_EQ(v.impl()->flags, 3u);
  v.set(5);
  double d = 0;
  // Getters do not convert: a long is refused as a double until convertTo has changed the type,
  // after which the same 5 is read as 5.0.
  EXPECT_FALSE(v.get(d));
  EXPECT_TRUE(v.get(i));
  EXPECT_EQ(i, 5);
  // Setting a value clears the lowest flag bit and keeps the next one, so 3 becomes 2.
  EXPECT_EQ(v.impl()->flags, 2u);
  EXPECT_TRUE(v.convertTo(ZaValue::kDouble, ZaValue::kDistance));
  EXPECT_TRUE(v.get(d));
  EXPECT_EQ(d, 5.0);
  EXPECT_EQ(v.unitType(), ZaValue::kDistance);
  v.reset();
  EXPECT_FALSE(v.get(d));
}

TEST(ZaValue, ConversionsFromNumbersAndText) {
  // Conversion to kLong cuts towards zero. Rounding would give 3 and -3, and rounding down would
  // give -3 for the negative value.
  ZaValue a(2.75), b(-2.75);
  int i = 0;
  ASSERT_TRUE(a.convertTo(ZaValue::kLong, ZaValue::kUnitless));
  a.get(i);
  EXPECT_EQ(i, 2);
  ASSERT_TRUE(b.convertTo(ZaValue::kLong, ZaValue::kUnitless));
  b.get(i);
  EXPECT_EQ(i, -2);

  ZaValue t(ZaString(L"12.5"));
  double d = 0;
  ASSERT_TRUE(t.convertTo(ZaValue::kDouble, ZaValue::kDistance));
  t.get(d);
  EXPECT_EQ(d, 12.5);
  EXPECT_EQ(t.unitType(), ZaValue::kDistance);
  // Converting text to a number also installs the default format of the requested unit type; the
  // area below gets a different one.
  EXPECT_EQ(narrow(t.getFormat()), "%lu6");
  ZaValue area(ZaString(L"12.5"));
  ASSERT_TRUE(area.convertTo(ZaValue::kDouble, ZaValue::kArea));
  EXPECT_EQ(narrow(area.getFormat()), "%lu2%ps[, SQ. FT.]%ct8[0.006944444444444444]");

  ZaValue bad(ZaString(L"abc"));
  EXPECT_FALSE(bad.convertTo(ZaValue::kDouble, ZaValue::kAngle));
  EXPECT_EQ(bad.dataType(), ZaValue::kString);
  // A failed conversion keeps the text and its type, but the unit type has already been changed,
  // so a caller cannot count on an untouched value.
  EXPECT_EQ(bad.unitType(), ZaValue::kAngle);

  ZaValue p(ZaString(L"3,4")), p3(ZaString(L"3,4"));
  // z starts at 9 so that the 0 supplied for the missing third coordinate is seen to be written.
  double x = 0, y = 0, z = 9;
  ASSERT_TRUE(p.convertTo(ZaValue::kPoint, ZaValue::kUnitless));
  ASSERT_TRUE(p.get(x, y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  ASSERT_TRUE(p3.convertTo(ZaValue::k3dPoint, ZaValue::kUnitless));
  ASSERT_TRUE(p3.get(x, y, z));
  EXPECT_EQ(z, 0);
}

TEST(ZaValue, DatesFromTextSearchTheOrders) {
  // The classic locale reads month-day-year.
  struct Row {
    const wchar_t* text;
    int month, day, year;
  } rows[] = {{L"13/5/2020", 5, 13, 2020}, {L"5/13/2020", 5, 13, 2020}, {L"2020-05-13", 5, 13, 2020}};
  // 13 cannot be a month, so "13/5/2020" has to be read day first, and "2020-05-13" year first;
  // only the middle row fits the locale's own order.
  for (const Row& r : rows) {
    ZaValue v{ZaString(r.text)};
    ASSERT_TRUE(v.convertTo(ZaValue::kDate, ZaValue::kUnitless)) << narrow(ZaString(r.text));
    ZaTimeStamp stamp;
    ASSERT_TRUE(v.get(stamp));
    EXPECT_EQ(stamp.month(), r.month);
    EXPECT_EQ(stamp.day(), r.day);
    EXPECT_EQ(stamp.year(), r.year);
    EXPECT_EQ(narrow(v.getFormat()), "%x");
  }
  ZaValue none(ZaString(L"no date"));
  EXPECT_FALSE(none.convertTo(ZaValue::kDate, ZaValue::kUnitless));
  ZaValue marker;
  marker.set(ZaTimeStamp());
  // The raw datum of a date is overwritten with -1; such a value must refuse conversion to text
  // instead of producing some date.
  marker.impl()->setInt64(-1);
  EXPECT_FALSE(marker.convertTo(ZaValue::kString, ZaValue::kUnitless));
}

TEST(ZaValue, UnitTypeChanges) {
  ZaValue t(ZaString(L"x"));
  t.setFormat(L"%tc1");
  // Text takes no unit: the type stays kUnitless and the format set just before is dropped.
  t.setUnitType(ZaValue::kAngle);
  EXPECT_EQ(t.unitType(), ZaValue::kUnitless);
  EXPECT_TRUE(t.getFormat().isEmpty());
  ZaValue d(1.0);
  d.setUnitType(ZaValue::UnitType(64));
  EXPECT_EQ(d.unitType(), ZaValue::kUnitless);
  d.setUnitType(ZaValue::kPercentage);
  EXPECT_EQ(narrow(d.getFormat()), "%lu2%pr2%ps[,%]");
}

// The chain is built from ZaResBuf objects, so this test needs the runtime and that class
// registered. The order of the members matters, as the class goes into a running runtime and
// leaves before it ends.
struct ValueResBufFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
};

TEST_F(ValueResBufFixture, ResultBufferForm) {
  ZaValue invalid;
  ZaSmartPtr<ZaResBuf> chain;
  ASSERT_TRUE(invalid.get(chain));
  std::vector<int> codes;
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) codes.push_back(rb->restype());
  // An invalid value still yields a chain, but one without a datum group between 90 and 94.
  EXPECT_EQ(codes, (std::vector<int>{93, 90, 94, 300, 302}));

  ZaValue point(1.0, 2.0);
  point.setFormat(L"%lu2");
  ASSERT_TRUE(point.get(chain));
  ZaValue back;
  ASSERT_TRUE(back.set(chain));
  // The data type is not read back: a 2D point returns as a 3D point.
  EXPECT_EQ(back.dataType(), ZaValue::k3dPoint);
  EXPECT_TRUE(back.isValid());
  EXPECT_EQ(narrow(back.getFormat()), "%lu2");
  ZaValue empty;
  // A null chain is accepted and leaves a valid value of unknown type, unlike a newly constructed
  // value, which is invalid.
  ASSERT_TRUE(empty.set(ZaSmartPtr<ZaResBuf>()));
  EXPECT_TRUE(empty.isValid());
  EXPECT_EQ(empty.dataType(), ZaValue::kUnknown);
}

// The format codes: each row's text follows from the format-code rules
// (decimal layouts are plain digits, so the units formatter's own layouts
// do not decide them).
struct FormatRow {
  const char* what;
  ZaValue value;
  const wchar_t* format;
  const char* text;
};

// The rows are built anew on each call, so nothing a value may keep from a run under one locale
// reaches the next run.
std::vector<FormatRow> formatRows() {
  std::vector<FormatRow> rows;
  auto add = [&](const char* what, const ZaValue& v, const wchar_t* f, const char* t) {
    rows.push_back({what, v, f, t});
  };
  add("lu6 without database: decimal, LUPREC 4", ZaValue(12.5), L"%lu6", "12.5000");
  add("percentage", ZaValue(12.5), L"%lu2%pr2%ps[,%]", "12.50%");
  add("currency", ZaValue(3.0), L"%lu2%pr2%ps[$,]", "$3.00");
  // The factor is 1/144, square inches to square feet: 288 / 144 = 2, shown with one decimal by
  // %pr1. In %ps the text before the comma is the prefix and the text after it the suffix.
  add("area conversion", ZaValue(288.0), L"%lu2%pr1%ps[, SQ. FT.]%ct8[0.006944444444444444]", "2.0 SQ. FT.");
  add("empty format: precision 6", ZaValue(2.5), L"", "2.500000");
  add("printf picture", ZaValue(2.5), L"%.3f m", "2.500 m");
  add("precision alone fails the picture check", ZaValue(2.5), L"%pr2", "2.5");
  add("negative in parentheses", ZaValue(-2.0), L"%lu2%pr1%nn1", "(2.0)");
  add("negative as absolute", ZaValue(-2.0), L"%lu2%pr1%nn2", "2.0");
  // 44 is the character code of the comma.
  add("decimal separator by code", ZaValue(2.5), L"%lu2%pr1%ds44", "2,5");
  add("text around the code", ZaValue(2.5), L"L=%lu2%pr1 m", "L=2.5 m");
  // Reals lose single backslashes before the codes are read; points keep
  // the escape.
  add("escaped comma in the prefix", ZaValue(1.0, 2.0), L"%lu2%pr0%pt1%ps[Total\\, net: ,]", "Total, net: 1");
  // The angle is given in radians and shown in degrees.
  add("au5 without database: decimal degrees", ZaValue(M_PI / 2), L"%au5", "90");
  add("hex", ZaValue(255), L"%x", "ff");
  add("upper hex drops the rest", ZaValue(255), L"Hex: %X", "FF");
  add("front text", ZaValue(7), L"%tf[Total: ]", "Total: 7");
  // The order of the codes counts: with %tc1 ahead of %bl1 the word True is put in upper case,
  // while the reverse order two rows down leaves it as it is.
  add("truth then case", ZaValue(7), L"%tc1%bl1", "TRUE");
  add("truth then case, false", ZaValue(0), L"%tc1%bl1", "FALSE");
  add("case after truth is not applied", ZaValue(7), L"%bl1%tc1", "True");
  add("yes/no", ZaValue(0), L"%bl2", "No");
  // 1536 / 1024 = 1.5; the picture then supplies the decimal and the unit text.
  add("kilobytes", ZaValue(1536), L"%.1f KB%by2", "1.5 KB");
  add("bytes picture fails", ZaValue(1536), L"%s%by2", "");
  // Lineweights are stored in hundredths of a millimetre, so 25 becomes 0.25; negative numbers
  // name special settings, and -4, which names none, gives empty text.
  add("lineweight in mm", ZaValue(25), L"%lw1%.2f mm", "0.25 mm");
  add("lineweight by layer", ZaValue(-1), L"%lw1", "ByLayer");
  add("lineweight below default", ZaValue(-4), L"%lw1", "");
  add("long plain", ZaValue(42), L"", "42");
  // The %fn numbers add up: 2 is the name, 4 adds the extension and 1 the folder, so 6 gives
  // plan.dwg and 7 the whole path. 0 gives the folder alone.
  add("file name", ZaValue(ZaString(L"C:\\dwg\\plan.dwg")), L"%fn2", "plan");
  add("file name and extension", ZaValue(ZaString(L"C:\\dwg\\plan.dwg")), L"%fn6", "plan.dwg");
  add("whole path", ZaValue(ZaString(L"C:\\dwg\\plan.dwg")), L"%fn7", "C:\\dwg\\plan.dwg");
  add("folder", ZaValue(ZaString(L"C:\\dwg\\plan.dwg")), L"%fn0", "C:\\dwg");
  add("title case", ZaValue(ZaString(L"hello world")), L"%tc4", "Hello World");
  add("first upper", ZaValue(ZaString(L"hello world")), L"%tc3", "Hello world");
  add("2D point", ZaValue(1.0, 2.0), L"%lu2%pr1", "1.0, 2.0");
  // The %pt number is a sum as well: 1 for x and 2 for y, so 3 leaves out z.
  add("3D point x and y only", ZaValue(1.0, 2.0, 3.0), L"%lu2%pr1%pt3", "1.0, 2.0");
  add("3D point own separator", ZaValue(1.0, 2.0, 3.0), L"%lu2%pr0%ls[;]", "1; 2; 3");
  add("date picture", ZaValue(ZaTimeStamp()), L"", "");
  return rows;
}

void checkFormats() {
  for (FormatRow& row : formatRows()) {
    // The date row is passed over here; the text of dates is checked in a test of its own below.
    if (row.value.dataType() == ZaValue::kDate) continue;
    EXPECT_EQ(narrow(row.value.format(ZaString(row.format), ZaValue::kFormatOptionNone, nullptr)), row.text)
        << row.what;
  }
}

TEST(ZaValueFormat, CodesTable) { checkFormats(); }

TEST(ZaValueFormat, CodesTableUnderOtherLocales) {
  // Turkish pairs upper and lower case i differently, and both locales use a decimal comma;
  // neither habit may reach the texts in the table.
  for (const char* name : {"tr_TR.utf8", "de_DE.utf8"}) {
    std::locale loc;
    try {
      loc = std::locale(name);
    } catch (const std::runtime_error&) {
      continue;  // not installed here
    }
    const std::locale old = std::locale::global(loc);
    std::setlocale(LC_ALL, name);
    checkFormats();
    // The table uses non-fatal checks, so a mismatch still gets here and the locale is put back
    // for the tests that follow.
    std::setlocale(LC_ALL, "C");
    std::locale::global(old);
  }
}

TEST(ZaValueFormat, ExpressionForms) {
  struct Row {
    double v;
    const char* text;
  } rows[] = {{0, "0.000000000000000"}, {2.5, "2.500000000000000"}, {-2.5, "-2.500000000000000"},
              {0.05, "0.0500000000000000"}};
  // Leading zeros after the point do not count as digits: 2.5 gets 15 decimals, but 0.05 gets 16.
  for (const Row& r : rows) {
    ZaValue v(r.v);
    EXPECT_EQ(narrow(v.format(ZaValue::kForExpression, nullptr)), r.text) << r.v;
  }
  ZaValue p(1.0, 2.0, 3.0);
  EXPECT_EQ(narrow(p.format(ZaString(L"%lu2"), ZaValue::kForExpression, nullptr)),
            "[1.000000000000000, 2.000000000000000, 3.000000000000000]");
}

TEST(ZaValueFormat, InvalidAndUnknownValues) {
  ZaValue unknown;
  // The text starts as "x" to show that an invalid value empties it and does not merely leave it
  // alone.
  ZaString out(L"x");
  unknown.set(1);
  unknown.resetValue();
  EXPECT_TRUE(unknown.impl()->formatDatum(out, ZaString(), ZaValue::kFormatOptionNone, nullptr));
  EXPECT_TRUE(out.isEmpty());
  ZaValue none;
  // With the flags cleared the value no longer carries the marks of a new one, but its type is
  // still unknown, so formatting must fail rather than return empty text.
  none.impl()->flags = 0;
  EXPECT_FALSE(none.impl()->formatDatum(out, ZaString(), ZaValue::kFormatOptionNone, nullptr));
}

TEST(ZaValueFormat, CachedText) {
  ZaValue v(2.5);
  v.setFormat(L"%lu2%pr1");
  EXPECT_EQ(narrow(v.format()), "2.5");
  EXPECT_TRUE(v.impl()->flags & ZaValue::kFormattedValueValid);
  v.set(3.5);
  // Setting a new number has to drop the kept text, or the next format() would still answer 2.5.
  // The format itself stays.
  EXPECT_FALSE(v.impl()->flags & ZaValue::kFormattedValueValid);
  EXPECT_EQ(narrow(v.format()), "3.5");
}

TEST(ZaValueFormat, DateUnderXPicture) {
  ZaTimeStamp stamp;
  stamp.setDate(5, 13, 2020);
  ZaValue v(stamp);
  // The same %x that writes a long in hexadecimal writes a date as month, day and four-digit year.
  EXPECT_EQ(narrow(v.format(ZaString(L"%x"), ZaValue::kFormatOptionNone, nullptr)), "05/13/2020");
  EXPECT_EQ(narrow(v.format(ZaString(L"yyyy"), ZaValue::kFormatOptionNone, nullptr)).size(), 4u);
}

TEST(ZaValue, TimeStampBuffer) {
  ZaTimeStamp stamp;
  stamp.setDate(2, 3, 2021);
  stamp.setTime(4, 5, 6, 7);
  ZaBinaryData bytes;
  bytes.resize(16, 0);
  setTimeStampToBuffer(stamp, bytes);
  // Fields are 16-bit words with the low byte first: 2021 is stored as 229 and 7, since 7 * 256 +
  // 229 = 2021.
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 2021);
  EXPECT_EQ(bytes[4], 0);  // day of week is written 0
  ZaTimeStamp back;
  ASSERT_TRUE(getTimeStampFromBuffer(bytes, back));
  EXPECT_EQ(back, stamp);
  // A buffer that is too short is reported by an exception, not by a false result.
  EXPECT_THROW(getTimeStampFromBuffer(ZaBinaryData(), back), ZaError_InvalidIndex);
}
}  // namespace zatest_ZaValueTest
