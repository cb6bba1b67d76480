// Typed values in DWG and DXF records: each data type written and read back
// in the 2007 format and in older ones, invalid values, long texts cut into
// pieces and general texts.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaValue.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaValueFilingTest {

// Files values through in-memory filers and reads them back, checking both the value and the way
// it was laid out. A round trip sets the version on the shared controller, writes into one filer,
// hands its bytes or items to a second filer on the same controller and reads them into a fresh
// value. The tests compare that value, the recorded group codes or the implementation's own
// fields. The runtime and class registration are declared before the controller, so they are set
// up before it and outlive it.
struct ValueFilingFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  TestController ctrl;

  ZaValue dwgRoundTrip(const ZaValue& v, ZaDb::DwgVersion version, ZaDb::FilerType type = ZaDb::kFileFiler) {
    ctrl.version = version;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    out.type = type;
    v.dwgOutFields(&out);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.type = type;
    in.bytes = out.bytes;
    ZaValue back;
    EXPECT_EQ(back.dwgInFields(&in), eOk);
    // Reading must end exactly at the last byte written; a field skipped at the end would
    // otherwise go unnoticed while the value itself still looks right.
    EXPECT_EQ(in.pos, in.bytes.size());
    return back;
  }
  std::vector<int> dxfCodes(const TestDxfFiler& f) {
    std::vector<int> codes;
    for (const auto& rb : f.items) codes.push_back(rb->restype());
    return codes;
  }
  ZaValue dxfRoundTrip(const ZaValue& v, ZaDb::DwgVersion version, std::vector<int>* codes = nullptr) {
    ctrl.version = version;
    TestDxfFiler out;
    out.ctrl = &ctrl;
    v.dxfOutFields(&out);
    if (codes) *codes = dxfCodes(out);
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.items = out.items;
    ZaValue back;
    EXPECT_EQ(back.dxfInFields(&in), eOk);
    return back;
  }
};

std::vector<ZaValue> samples() {
  ZaTimeStamp stamp;
  stamp.setDate(5, 13, 2020);
  stamp.setTime(10, 20, 30, 0);
  std::vector<ZaValue> values{ZaValue(7), ZaValue(2.5), ZaValue(ZaString(L"Plan \u00e9")), ZaValue(stamp),
                              ZaValue(1.0, 2.0), ZaValue(1.0, 2.0, 3.0)};
  // Only the real carries a format and a unit type, so it is the sample that shows whether those
  // two fields are filed.
  values[1].setFormat(L"%lu2%pr2");
  values[1].setUnitType(ZaValue::kDistance);
  return values;
}

// The data are compared as expression text, so one comparison serves numbers, texts, dates and
// points alike. Format and unit type are left out for older versions.
void expectSame(const ZaValue& a, const ZaValue& b, bool withFormat) {
  EXPECT_EQ(a.dataType(), b.dataType());
  EXPECT_EQ(a.isValid(), b.isValid());
  ZaString ta = a.format(ZaString(L""), ZaValue::kForExpression, nullptr);
  ZaString tb = b.format(ZaString(L""), ZaValue::kForExpression, nullptr);
  EXPECT_TRUE(ta == tb);
  if (withFormat) {
    EXPECT_TRUE(a.getFormat() == b.getFormat());
    EXPECT_EQ(a.unitType(), b.unitType());
  }
}

TEST_F(ValueFilingFixture, EveryDataTypeInBothFormatsAndVersions) {
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1032, ZaDb::kDHL_1024, ZaDb::kDHL_1021, ZaDb::kDHL_1015}) {
    const bool isNew = version > 25;
    for (const ZaValue& v : samples()) {
      SCOPED_TRACE(int(version) * 100 + v.dataType());
      expectSame(v, dwgRoundTrip(v, version), isNew);
      expectSame(v, dxfRoundTrip(v, version), isNew);
    }
  }
}

TEST_F(ValueFilingFixture, InvalidValues) {
  ZaValue v(5);
  // This makes the value invalid but leaves its type kLong and the number 5 in place, which is why
  // 5 can turn up again after the DXF trip.
  v.resetValue();
  const ZaValue back = dwgRoundTrip(v, ZaDb::kDHL_1032);
  EXPECT_FALSE(back.isValid());
  EXPECT_EQ(back.dataType(), ZaValue::kLong);
  // DXF writes the datum anyway; reading resets it at group 90 then takes it.
  std::vector<int> codes;
  const ZaValue fromDxf = dxfRoundTrip(v, ZaDb::kDHL_1032, &codes);
  EXPECT_EQ(codes, (std::vector<int>{93, 90, 91, 94, 300, 302, 304}));
  EXPECT_FALSE(fromDxf.isValid());
  EXPECT_EQ(fromDxf.impl()->getInt32(), 5);
}

TEST_F(ValueFilingFixture, GeneralTextInOldAndNewFiles) {
  ZaValue g(ZaString(L"abc"));
  // The string constructor gives kString, so the type is changed in the implementation. With the
  // text in both the datum and formattedValue, the later checks can tell which of the two came
  // back.
  g.impl()->dataType = ZaValue::kGeneral;
  g.impl()->formattedValue = L"abc";
  std::vector<int> codes;
  const ZaValue oldDxf = dxfRoundTrip(g, ZaDb::kDHL_1015, &codes);
  EXPECT_EQ(codes, (std::vector<int>{90, 91}));
  EXPECT_EQ(oldDxf.dataType(), ZaValue::kUnknown);
  EXPECT_EQ(dwgRoundTrip(g, ZaDb::kDHL_1015).impl()->flags, 3u);
  const ZaValue newDxf = dxfRoundTrip(g, ZaDb::kDHL_1032, &codes);
  // No datum group stands between 90 and 94 here, yet get() still returns the text, so it travels
  // in one of the text groups that follow.
  EXPECT_EQ(codes, (std::vector<int>{93, 90, 94, 300, 302, 304}));
  ZaString text;
  EXPECT_TRUE(newDxf.get(text));
  EXPECT_TRUE(text == L"abc");
  const ZaValue newDwg = dwgRoundTrip(g, ZaDb::kDHL_1032);
  EXPECT_TRUE(newDwg.impl()->getString().isEmpty());
  EXPECT_TRUE(newDwg.impl()->formattedValue == L"abc");
}

TEST_F(ValueFilingFixture, LongTextsAreCutAndJoined) {
  std::vector<int> codes;
  ZaValue exact(ZaString(L'a', 249));
  dxfRoundTrip(exact, ZaDb::kDHL_1032, &codes);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 1);
  ZaValue longer(ZaString(L'b', 600));
  const ZaValue back = dxfRoundTrip(longer, ZaDb::kDHL_1032, &codes);
  // Group 2 holds a piece with more to come and group 1 the last one: 600 characters give two
  // pieces and a rest, while 249 above need a single group 1.
  EXPECT_EQ(codes, (std::vector<int>{93, 90, 2, 2, 1, 94, 300, 302, 304}));
  ZaString text;
  ASSERT_TRUE(back.get(text));
  EXPECT_EQ(text.getLength(), 600);
}

TEST_F(ValueFilingFixture, CopyFilerOfOldVersionUsesUtf16) {
  // Many code pages lack these two characters, so they survive only if the text is not squeezed
  // through such a page.
  ZaValue v(ZaString(L"\u4e2d\u6587"));
  const ZaValue back = dwgRoundTrip(v, ZaDb::kDHL_1015, ZaDb::kCopyFiler);
  ZaString text;
  ASSERT_TRUE(back.get(text));
  EXPECT_TRUE(text == v.impl()->getString());
}

TEST_F(ValueFilingFixture, HostileDwgCountsAreRefused) {
  ctrl.version = ZaDb::kDHL_1032;
  TestDwgFiler in;
  in.ctrl = &ctrl;
  // The record is a leading 0, the type kString and a count of 2147483647 with no bytes behind it;
  // the reader has to throw rather than believe the count.
  for (std::int32_t word : {0, std::int32_t(ZaValue::kString), 0x7fffffff}) in.wr(word);
  ZaValue v;
  EXPECT_THROW(v.dwgInFields(&in), ZaError);
}
}  // namespace zatest_ZaValueFilingTest
