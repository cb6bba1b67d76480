// DXF items kept in DWG bit streams: values, texts apart or joined, ids,
// push-back, look-ahead and the sequence errors.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"

namespace zatest_proxy_dxf_filer {
// Gives the filers a place to keep data bits, string bits and references without any database
// object behind it. Tests set m_dataVersion before opening a filer, since it decides where texts
// go.
class Stuff : public ZaProxyStuff {
 public:
  const ZaDbObject* getObject() const override { return nullptr; }
};

using OrigFiler = ZaStaticRxObject<ZaProxy2OrigDxfFiler>;

// Ids are carried, never opened: distinct stub addresses stand for them.
ZaDbObjectId fakeId(std::uintptr_t n) { return ZaDbObjectId(reinterpret_cast<ZaDbStub*>(n * 16)); }
// Turns an id into its stub address, so that two ids are compared as pointers and no stub is ever
// read. For example fakeId(1) is address 16 and fakeId(2) is address 32.
ZaDbStub* stubOf(const ZaDbObjectId& id) { return id; }

// Writes one item of each of several value kinds, with the four id codes mixed in between.
// expectSample reads in exactly this order, so an item added or moved here must be changed there
// too, as must the reference kinds in the round trip test.
void writeSample(Stuff& stuff) {
  OrigFiler out;
  out.openW(nullptr, &stuff);
  out.wrString(1, L"first");
  out.wrInt16(70, -5);
  out.wrObjectId(340, fakeId(1));
  out.wrDouble(40, 2.5);
  out.wrObjectId(330, fakeId(2));
  out.wrPoint2d(10, ZaGePoint2d(1, 2));
  out.wrObjectId(360, fakeId(3));
  out.wrInt32(90, 123456);
  out.wrObjectId(350, fakeId(4));
  out.wrString(100, L"Sub");
  out.wrInt64(160, -7);
  out.wrBool(290, true);
  out.close();
}

void expectSample(Stuff& stuff) {
  OrigFiler in;
  in.openR(nullptr, &stuff);
  EXPECT_EQ(in.nextItem(), 1);
  EXPECT_EQ(in.rdString(), ZaString(L"first"));
  EXPECT_EQ(in.nextItem(), 70);
  EXPECT_EQ(in.rdInt16(), -5);
  EXPECT_EQ(in.nextItem(), 340);
  EXPECT_EQ(stubOf(in.rdObjectId()), stubOf(fakeId(1)));
  EXPECT_EQ(in.nextItem(), 40);
  EXPECT_EQ(in.rdDouble(), 2.5);
  EXPECT_EQ(in.nextItem(), 330);
  EXPECT_EQ(stubOf(in.rdObjectId()), stubOf(fakeId(2)));
  // The point was written with two coordinates under code 10 and is read as a 3D point, with z
  // filled in as 0.
  ZaGePoint3d p;
  EXPECT_EQ(in.nextItem(), 10);
  in.rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(in.nextItem(), 360);
  EXPECT_EQ(stubOf(in.rdObjectId()), stubOf(fakeId(3)));
  EXPECT_EQ(in.nextItem(), 90);
  EXPECT_EQ(in.rdInt32(), 123456);
  EXPECT_EQ(in.nextItem(), 350);
  EXPECT_EQ(stubOf(in.rdObjectId()), stubOf(fakeId(4)));
  // A matching subclass marker is consumed by this call: the next item is 160, not 100.
  EXPECT_TRUE(in.atSubclassData(L"Sub"));
  EXPECT_EQ(in.nextItem(), 160);
  EXPECT_EQ(in.rdInt64(), -7);
  EXPECT_EQ(in.nextItem(), 290);
  EXPECT_TRUE(in.rdBool());
  EXPECT_TRUE(in.atEndOfObject());
  in.close();
}
}  // namespace zatest_proxy_dxf_filer
namespace zatest_proxy_dxf_filer {

TEST(ProxyDxfFiler, ItemsRoundTripWithTextsJoinedOrApart) {
  for (std::int16_t version : {std::int16_t(25), std::int16_t(27)}) {
    SCOPED_TRACE(version);
    Stuff stuff;
    stuff.m_dataVersion = version;
    writeSample(stuff);
    // Version 25 keeps texts among the data bits and leaves the string bits empty; version 27 puts
    // them in the string bits.
    EXPECT_EQ(stuff.m_stringBits.empty(), version <= 25);
    // The byte store is the bit count rounded up to whole bytes, so 17 bits would need 3 bytes.
    EXPECT_EQ(stuff.m_dataBitCount % 8 == 0 ? stuff.m_dataBitCount / 8 : stuff.m_dataBitCount / 8 + 1,
              stuff.m_dataBits.size());
    ASSERT_EQ(stuff.m_references.size(), 4u);
    // References are kept in writing order, and the kind follows from the group code: 340 gives 1,
    // 330 gives 0, 360 gives 3 and 350 gives 2.
    const int kinds[] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stuff.m_references[std::size_t(i)].kind, kinds[i]);
    expectSample(stuff);
  }
}

TEST(ProxyDxfFiler, TextsApartLeaveOnlyCodesAndNumbersInData) {
  Stuff joined, apart;
  joined.m_dataVersion = 25;
  apart.m_dataVersion = 27;
  for (Stuff* s : {&joined, &apart}) {
    OrigFiler out;
    out.openW(nullptr, s);
    out.wrString(1, L"a fairly long text for the stream");
    out.close();
  }
  // The 33 characters sit in the data bits or in the string bits only.
  EXPECT_LT(apart.m_dataBitCount, 8u * 8u);
  // The bounds are loose on purpose of encoding: 33 characters take more than 264 bits wherever
  // they are stored, while a stream without them stays below 64.
  EXPECT_GT(apart.m_stringBitCount, 8u * 33u);
  EXPECT_GT(joined.m_dataBitCount, 8u * 33u);
  EXPECT_EQ(joined.m_stringBitCount, 0u);
}

TEST(ProxyDxfFiler, PushBackRereadsTextsAndNumbers) {
  for (std::int16_t version : {std::int16_t(25), std::int16_t(27)}) {
    SCOPED_TRACE(version);
    Stuff stuff;
    stuff.m_dataVersion = version;
    {
      OrigFiler out;
      out.openW(nullptr, &stuff);
      out.wrString(3, L"text");
      out.wrDouble(41, 0.75);
      out.close();
    }
    OrigFiler in;
    in.openR(nullptr, &stuff);
    EXPECT_EQ(in.nextItem(), 3);
    EXPECT_EQ(in.rdString(), ZaString(L"text"));
    // Pushing back after the value was read returns to before the group code. With version 27 the
    // position in the string bits has to go back as well, or the second rdString would start after
    // the text.
    in.pushBackItem();
    EXPECT_EQ(in.nextItem(), 3);
    EXPECT_EQ(in.rdString(), ZaString(L"text"));
    EXPECT_EQ(in.nextItem(), 41);
    EXPECT_EQ(in.rdDouble(), 0.75);
    in.pushBackItem();
    EXPECT_EQ(in.nextItem(), 41);
    EXPECT_EQ(in.rdDouble(), 0.75);
    EXPECT_TRUE(in.atEndOfObject());
  }
}

TEST(ProxyDxfFiler, UnreadValuesAreSkippedByTheirKind) {
  Stuff stuff;
  stuff.m_dataVersion = 27;
  {
    OrigFiler out;
    out.openW(nullptr, &stuff);
    out.wrString(1, L"skip me");
    out.wrPoint3d(10, ZaGePoint3d(1, 2, 3));
    const std::uint8_t bytes[] = {1, 2, 3};
    out.wrBinaryChunk(310, bytes, 3);
    out.wrObjectId(340, fakeId(9));
    out.wrInt16(70, 42);
    out.close();
  }
  OrigFiler in;
  in.openR(nullptr, &stuff);
  // No value is read in this loop, so each nextItem first has to step over the one before it: a
  // text in the string bits, three doubles, a counted byte chunk and a reference. A wrong step
  // would spoil the codes that follow or the final 42.
  for (int code : {1, 10, 310, 340}) EXPECT_EQ(in.nextItem(), code);
  EXPECT_EQ(in.nextItem(), 70);
  EXPECT_EQ(in.rdInt16(), 42);
  EXPECT_TRUE(in.atEOF());
}

TEST(ProxyDxfFiler, OnlyTheClosingCodeIsAtEndOfObjectAtOnce) {
  Stuff stuff;
  OrigFiler out;
  out.openW(nullptr, &stuff);
  out.close();
  OrigFiler in;
  in.openR(nullptr, &stuff);
  // The end is seen without a call to nextItem first, which lets a reading loop test for it before
  // its first item.
  EXPECT_TRUE(in.atEndOfObject());
  EXPECT_TRUE(in.atEOF());
  EXPECT_FALSE(in.atExtendedData());
}

TEST(ProxyDxfFiler, SequenceAndReferenceErrors) {
  Stuff stuff;
  {
    OrigFiler out;
    out.openW(nullptr, &stuff);
    out.wrObjectId(330, fakeId(1));
    out.wrObjectId(330, fakeId(2));
    out.close();
  }
  // The data still holds two items with code 330 but just one reference is left. The second
  // nextItem therefore succeeds, and the error comes from rdObjectId.
  stuff.m_references.pop_back();
  OrigFiler in;
  in.openR(nullptr, &stuff);
  try {
    in.rdInt16();
    ADD_FAILURE() << "a value read with no item pending";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eBadDxfSequence);
  }
  // The refused read has not moved the reader, so the first item is still delivered.
  EXPECT_EQ(in.nextItem(), 330);
  EXPECT_EQ(stubOf(in.rdObjectId()), stubOf(fakeId(1)));
  EXPECT_EQ(in.nextItem(), 330);
  EXPECT_THROW(in.rdObjectId(), ZaError_InvalidIndex);
}

TEST(ProxyDxfFiler, BinaryChunksUpToTheInt16Limit) {
  Stuff stuff;
  // One byte longer than the largest length a 16-bit count can hold, so that both sides of the
  // limit can be tried.
  std::vector<std::uint8_t> big(65536, 0xA5);
  {
    OrigFiler out;
    out.openW(nullptr, &stuff);
    out.wrBinaryChunk(310, big.data(), 65535);
    try {
      out.wrBinaryChunk(310, big.data(), 65536);
      ADD_FAILURE() << "65536 bytes accepted";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // The first filer went out of scope without close, so its partial recording is replaced by fresh
  // stores before the chunk is written for reading back.
  stuff = Stuff();
  {
    OrigFiler out;
    out.openW(nullptr, &stuff);
    out.wrBinaryChunk(310, big.data(), 65535);
    out.close();
  }
  OrigFiler in;
  in.openR(nullptr, &stuff);
  EXPECT_EQ(in.nextItem(), 310);
  ZaBinaryData chunk;
  in.rdBinaryChunk(chunk);
  // A length of 65535 must come back as unsigned; taken as a signed 16-bit number it would be -1.
  ASSERT_EQ(chunk.size(), 65535u);
  EXPECT_EQ(chunk[65534], 0xA5);
}

TEST(ProxyDxfFiler, TruncatedDataEndsReadingLoops) {
  Stuff stuff;
  stuff.m_dataVersion = 27;
  writeSample(stuff);
  // Bit count and byte store are cut together to 5 bytes, so they still agree. String bits and
  // references stay whole, and just the data runs out.
  stuff.m_dataBitCount = 40;
  stuff.m_dataBits.resize(5);
  OrigFiler in;
  in.openR(nullptr, &stuff);
  int items = 0;
  try {
    // The loop may stop at the end of the object or by a ZaError; both are accepted. The limit of
    // 100 keeps a reader that never reports the end from hanging the test.
    while (!in.atEndOfObject() && items < 100) {
      in.nextItem();
      ++items;
    }
  } catch (const ZaError&) {
  }
  EXPECT_LT(items, 3);
}

TEST(ProxyDxfFiler, ProxyWriterKeepsBareIdCodes) {
  Stuff stuff;
  stuff.m_dataVersion = 25;
  {
    OrigFiler out;
    out.openW(nullptr, &stuff);
    out.wrObjectId(340, fakeId(5));
    out.wrInt16(70, 3);
    out.close();
  }
  ZaBinaryData bytes;
  ZaStaticRxObject<ZaDwgStream> stream;
  stream.openW(bytes);
  {
    OrigFiler in;
    ZaStaticRxObject<ZaProxy2ProxyDxfFiler> out;
    in.openR(nullptr, &stuff);
    out.openW(&stream);
    while (!in.atEndOfObject()) out.copyItem(&in);
    out.close();
  }
  // The position counts bits and is taken before the stream is closed. The byte vector only knows
  // whole bytes, so this exact length is handed to the reading side for isEof to be checked right
  // after the last value.
  std::uint64_t bits = std::uint64_t(stream.tell());
  stream.close();
  ZaBitBinaryData read;
  read.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), read.begin());
  read.setBitSize(bits);
  ZaStaticRxObject<ZaDwgStream> check;
  check.openR(&read);
  // Code 340 is followed directly by code 70, so the id left no value in the stream. After 70
  // comes its value 3, then the closing 0.
  const std::int16_t expected[] = {340, 70, 3, 0};
  for (std::int16_t v : expected) EXPECT_EQ(check.rdInt16(), v);
  EXPECT_TRUE(check.isEof());
}

}  // namespace zatest_proxy_dxf_filer
