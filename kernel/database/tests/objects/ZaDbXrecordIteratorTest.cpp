#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXrecordIteratorTest {

using zatest::bytesOf;
struct ItemRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbXrecordIterator> iterator;
};

ZaSmartPtr<ZaResBuf> textRb(int code, const ZaString& text) {
  auto rb = ZaResBuf::newRb(code);
  rb->setString(text);
  return rb;
}

/// Appends one buffer to `data` in the given layout and returns the result.
ZaResult append(ZaBinaryData& data, const ZaResBuf* rb, bool r15) {
  ZaDbXrecordIteratorImpl r15It(&data);
  ZaDbXrecordR21IteratorImpl r21It(&data);
  ZaDbXrecordIteratorImpl& it = r15 ? r15It : static_cast<ZaDbXrecordIteratorImpl&>(r21It);
  it.setPosition(data.size());
  return zaDbXrecordAddItem(it, rb);
}

/// The first item of `data` decoded in the R21 layout.
ZaSmartPtr<ZaResBuf> first(ZaBinaryData& data) {
  ZaStaticRxObject<ZaDbXrecordIterator> it(new ZaDbXrecordR21IteratorImpl(&data));
  return it.getCurResbuf();
}

// Text, handles and chunks laid out in the wrong byte order or size.
TEST(ZaDbXrecordItems, ByteLayouts) {
  ItemRuntime rt;
  ZaBinaryData r15, r21, handle, chunk;
  ASSERT_EQ(append(r15, textRb(300, L"abc").get(), true), eOk);
  ASSERT_EQ(r15.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(r15.begin(), r15.begin() + 4), (std::vector<std::uint8_t>{0x2C, 0x01, 0x03, 0x00}));
  EXPECT_EQ(std::vector<std::uint8_t>(r15.begin() + 5, r15.end()), (std::vector<std::uint8_t>{0x61, 0x62, 0x63}));
  ASSERT_EQ(append(r21, textRb(300, L"abc").get(), false), eOk);
  EXPECT_EQ(bytesOf(r21), (std::vector<std::uint8_t>{0x2C, 0x01, 0x03, 0x00, 0x61, 0, 0x62, 0, 0x63, 0}));
  auto ref = ZaResBuf::newRb(360);
  ref->setHandle(ZaDbHandle(0x1A));
  ASSERT_EQ(append(handle, ref.get(), false), eOk);
  EXPECT_EQ(bytesOf(handle), (std::vector<std::uint8_t>{0x68, 0x01, 0x1A, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::uint64_t(first(handle)->getHandle()), 0x1Au);
  auto bin = ZaResBuf::newRb(310);
  ZaBinaryData payload;
  for (int i = 0; i < 255; ++i) payload.append(std::uint8_t(i));
  bin->setBinaryChunk(payload);
  ASSERT_EQ(append(chunk, bin.get(), false), eOk);
  EXPECT_EQ(chunk.size(), 2u + 1u + 255u);
  EXPECT_EQ(chunk[2], 0xFF);
  EXPECT_EQ(first(chunk)->getBinaryChunk().size(), 255u);
  // The layouts size their buffers as they are written.
  EXPECT_EQ(zaDbXrecordRbSize(textRb(300, L"abc").get(), true), 8u);
  EXPECT_EQ(zaDbXrecordRbSize(textRb(300, L"abc").get(), false), 10u);
  EXPECT_EQ(zaDbXrecordRbSize(ref.get(), false), 10u);
}

// Codes that cannot be stored leaving an item, or good ones refused.
TEST(ZaDbXrecordItems, GroupCodeRules) {
  ItemRuntime rt;
  struct Case {
    int code;
    ZaResult result;
    std::size_t bytes;
  };
  const Case cases[] = {
      {0, eInvalidGroupCode, 6},     // stored as text anyway
      {80, eInvalidGroupCode, 0},    // no kind
      {5006, eInvalidGroupCode, 0},  // reference above 4999
      {-3, eInvalidGroupCode, 0},    // cannot be stored in 16 bits
      {1002, eOk, 6},                // ordinary text
  };
  for (const Case& c : cases) {
    ZaBinaryData data;
    auto rb = ZaResBuf::newRb(c.code);
    if (c.code == 0 || c.code == 1002) rb->setString(L"{");
    EXPECT_EQ(append(data, rb.get(), false), c.result) << c.code;
    EXPECT_EQ(data.size(), c.bytes) << c.code;
  }
  ZaBinaryData brace;
  append(brace, textRb(1002, L"{").get(), false);
  EXPECT_EQ(first(brace)->getString(), ZaString(L"{"));
  ZaBinaryData tooLong;
  auto bin = ZaResBuf::newRb(310);
  ZaBinaryData big;
  big.resize(256, 7);
  bin->setBinaryChunk(big);
  EXPECT_EQ(append(tooLong, bin.get(), false), eInvalidInput);
  EXPECT_TRUE(tooLong.isEmpty());
  EXPECT_EQ(append(tooLong, textRb(1, ZaString(L'x', 0x10000)).get(), false), eInvalidInput);
  EXPECT_TRUE(tooLong.isEmpty());
}

// Damaged arrays read past their end, or invalid reals passed through.
TEST(ZaDbXrecordItems, DamagedArraysAndInvalidReals) {
  ItemRuntime rt;
  ZaBinaryData empty;
  ZaStaticRxObject<ZaDbXrecordIterator> none(new ZaDbXrecordR21IteratorImpl(&empty));
  EXPECT_TRUE(none.done());
  EXPECT_FALSE(none.next());

  ZaBinaryData reals;
  for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    auto rb = ZaResBuf::newRb(40);
    rb->setDouble(v);
    append(reals, rb.get(), false);
  }
  ZaStaticRxObject<ZaDbXrecordIterator> it(new ZaDbXrecordR21IteratorImpl(&reals));
  EXPECT_EQ(it.getCurResbuf()->getDouble(), 0.0);
  EXPECT_TRUE(it.next());
  EXPECT_EQ(it.getCurResbuf()->getDouble(), 0.0);
  EXPECT_FALSE(it.next());

  ZaBinaryData text;  // count says 9 characters, 2 are there
  for (std::uint8_t b : {0x01, 0x00, 0x09, 0x00, 0x61, 0x00, 0x62, 0x00}) text.append(b);
  EXPECT_EQ(first(text)->getString(), ZaString(L"ab"));
  ZaBinaryData cut;  // a 32-bit item with two of its four bytes
  for (std::uint8_t b : {0x5A, 0x00, 0x01, 0x02}) cut.append(b);
  EXPECT_EQ(thrownCode([&] { first(cut); }), eInvalidGroupCode);
  ZaBinaryData noKind;
  for (std::uint8_t b : {0x50, 0x00, 0x01}) noKind.append(b);  // code 80
  EXPECT_FALSE(first(noKind));
  ZaStaticRxObject<ZaDbXrecordIterator> bad(new ZaDbXrecordR21IteratorImpl(&noKind));
  EXPECT_EQ(thrownCode([&] { bad.next(); }), eInvalidGroupCode);
}

}  // namespace zatest_ZaDbXrecordIteratorTest
