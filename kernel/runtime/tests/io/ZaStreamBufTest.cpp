// Tests of the memory streams, the flat streams, the stream defaults and the
// little-endian streamer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/io/ZaPlatformStreamer.h"

namespace zatest_ZaStreamBufTest {

using ZaDb::kSeekFromCurrent;
using ZaDb::kSeekFromEnd;
using ZaDb::kSeekFromStart;

std::string readAll(ZaStreamBuf& s, std::uint32_t n) {
  std::string out(n, '\0');
  s.getBytes(out.data(), n);
  return out;
}

ZaMemoryStreamPtr eightBytes() {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(4);
  s->putBytes("abcdefgh", 8);
  return s;
}

ZaMemoryStreamImpl<ZaMemoryStream>& impl(ZaMemoryStream* s) {
  return *static_cast<ZaMemoryStreamImpl<ZaMemoryStream>*>(s);
}

// A stream that records what is written to it and the size of every write.
class RecordingStream : public ZaStreamBuf {
 public:
  void putBytes(const void* buffer, std::uint32_t n) override {
    data.append(static_cast<const char*>(buffer), n);
    slices.push_back(n);
  }
  std::string data;
  std::vector<std::uint32_t> slices;
};

// Pages of 4: the current page follows the position across page ends.
TEST(ZaMemoryStream, PagesFollowThePosition) {
  ZaMemoryStreamPtr s = eightBytes();
  EXPECT_EQ(s->tell(), 8u);
  EXPECT_EQ(s->length(), 8u);
  EXPECT_EQ(impl(s).pageDataAtPosition(0), nullptr);  // no current page
  EXPECT_EQ(s->seek(8, kSeekFromStart), 8u);
  EXPECT_EQ(impl(s).pageDataAtPosition(0), nullptr);
  s->seek(4, kSeekFromStart);
  EXPECT_EQ(s->getByte(), 'e');
  s->seek(-1, kSeekFromEnd);
  EXPECT_EQ(s->tell(), 7u);
  EXPECT_EQ(s->getByte(), 'h');
  s->rewind();
  EXPECT_EQ(readAll(*s, 8), "abcdefgh");
  EXPECT_TRUE(s->isEof());
}

// Failed reads and seeks must leave the position and read nothing.
TEST(ZaMemoryStream, ErrorsLeaveThePosition) {
  ZaMemoryStreamPtr s = eightBytes();
  s->seek(4, kSeekFromStart);
  char buf[5] = {};
  EXPECT_ZA_ERROR(s->getBytes(buf, 5), eEndOfFile);
  EXPECT_EQ(s->tell(), 4u);
  EXPECT_ZA_ERROR(s->seek(1, kSeekFromEnd), eEndOfFile);
  EXPECT_ZA_ERROR(s->seek(-5, kSeekFromCurrent), eEndOfFile);
  EXPECT_ZA_ERROR(s->seek(0, static_cast<ZaDb::FilerSeekType>(3)), eInvalidInput);
  EXPECT_EQ(s->tell(), 4u);
  s->seek(0, kSeekFromEnd);
  EXPECT_ZA_ERROR(s->getByte(), eEndOfFile);
  EXPECT_ZA_ERROR(ZaMemoryStream::createNew(0), eInvalidInput);
}

// Truncation cuts at the position only when there is a current page.
TEST(ZaMemoryStream, Truncate) {
  ZaMemoryStreamPtr s = eightBytes();
  s->truncate();  // position 8, no current page
  EXPECT_EQ(s->length(), 8u);
  s->seek(3, kSeekFromStart);
  s->truncate();
  EXPECT_EQ(s->length(), 3u);
  s->putBytes("XYZ", 3);
  s->rewind();
  EXPECT_EQ(readAll(*s, 6), "abcXYZ");
}

// Random writes, reads, seeks and truncations against a plain string, for
// page sizes that do and do not divide the transfer sizes.
TEST(ZaMemoryStream, MatchesAPlainBuffer) {
  for (std::uint32_t page : {1u, 3u, 4u, 64u, 1000u}) {
    std::mt19937 rng(page);
    ZaMemoryStreamPtr s = ZaMemoryStream::createNew(page);
    std::string model;
    std::size_t pos = 0;
    for (int step = 0; step < 2000; ++step) {
      const int op = static_cast<int>(rng() % 4);
      const std::uint32_t n = rng() % 40;
      if (op == 0) {
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        s->putBytes(bytes.data(), n);
        if (model.size() < pos + n) model.resize(pos + n);
        model.replace(pos, n, bytes);
        pos += n;
      } else if (op == 1 && pos + n <= model.size()) {
        ASSERT_EQ(readAll(*s, n), model.substr(pos, n)) << "page " << page << " step " << step;
        pos += n;
      } else if (op == 2) {
        pos = rng() % (model.size() + 1);
        s->seek(static_cast<std::int64_t>(pos) - static_cast<std::int64_t>(model.size()), kSeekFromEnd);
      } else if (op == 3 && rng() % 8 == 0 && pos % page != 0) {
        s->truncate();
        model.resize(pos);
      }
      ASSERT_EQ(s->tell(), pos);
      ASSERT_EQ(s->length(), model.size());
    }
  }
}

// The plain (non-run-time) memory stream of the filers pages the same way.
TEST(ZaMemoryStream, PlainBase) {
  ZaMemoryStreamImpl<ZaMemoryStreamDummyBase> s(4);
  s.putBytes("0123456789", 10);
  s.seek(5, kSeekFromStart);
  EXPECT_EQ(s.getByte(), '5');
  EXPECT_EQ(s.pageDataSize(), 4u);
  ZaMemoryStreamImpl<ZaMemoryStreamDummyBase> byDefault;
  EXPECT_EQ(byDefault.pageDataSize(), 8192u);
}

// reserve adds whole pages; the in-page pointer sees only written bytes.
TEST(ZaMemoryStream, ReserveAndInPageData) {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(4);
  s->reserve(9);
  EXPECT_EQ(s->length(), 0u);
  s->putBytes("abcdef", 6);
  s->seek(4, kSeekFromStart);
  ASSERT_NE(impl(s).pageDataAtPosition(2), nullptr);
  EXPECT_EQ(std::memcmp(impl(s).pageDataAtPosition(2), "ef", 2), 0);
  EXPECT_EQ(impl(s).pageDataAtPosition(3), nullptr);
}

// Each memory stream name is "MemoryStream_" + a new 36-character GUID + ".TMP".
TEST(ZaMemoryStream, FileNameIsFresh) {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(16);
  const ZaString a = s->fileName();
  EXPECT_EQ(a.getLength(), 13 + 36 + 4);
  EXPECT_EQ(std::wstring(a.c_str()).substr(0, 13), L"MemoryStream_");
  EXPECT_EQ(std::wstring(a.c_str()).substr(49), L".TMP");
  EXPECT_NE(a, s->fileName());
}

// The default copyDataTo copies tell()..length() in slices of at most 4096.
TEST(ZaStreamBuf, CopyDataToSlices) {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(2048);
  std::string bytes(10000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  s->putBytes(bytes.data(), 10000);
  s->seek(100, kSeekFromStart);
  ZaStaticRxObject<RecordingStream> dest;
  s->copyDataTo(&dest);
  EXPECT_EQ(dest.data, bytes.substr(100));
  EXPECT_EQ(dest.slices, (std::vector<std::uint32_t>{4096, 4096, 1708}));
  ZaStaticRxObject<RecordingStream> part;
  s->copyDataTo(&part, 10, 20);
  EXPECT_EQ(part.data, bytes.substr(10, 10));
  s->copyDataTo(&part, 30, 20);  // reversed range: nothing
  EXPECT_EQ(part.data.size(), 10u);
}

// A stream that overrides nothing refuses the unsupported operations.
TEST(ZaStreamBuf, DefaultsAreNotApplicable) {
  ZaStaticRxObject<RecordingStream> s;
  EXPECT_ZA_ERROR(s.length(), eNotApplicable);
  EXPECT_ZA_ERROR(s.tell(), eNotApplicable);
  EXPECT_ZA_ERROR(s.getByte(), eNotApplicable);
  EXPECT_ZA_ERROR(s.truncate(), eNotApplicable);
  EXPECT_TRUE(s.fileName().isEmpty());
  EXPECT_EQ(static_cast<const ZaStreamBuf&>(s).getShareMode(), 0u);
  s.putByte('x');
  EXPECT_EQ(s.data, "x");
}

// Start-up registers the three stream classes under their names; they cast
// to the base.
TEST(ZaStreamBuf, RunTimeClasses) {
  ScopedRxRuntime rt;
  EXPECT_NE(rt.classes()->getAt(L"ZaFlatMemStream").get(), nullptr);
  ZaMemoryStreamPtr m = ZaMemoryStream::createNew(8);
  EXPECT_EQ(m->isA()->name(), ZaString(L"ZaMemoryStream"));
  EXPECT_TRUE(m->isKindOf(ZaStreamBuf::desc()));
  ZaStreamBufPtr base = m;
  EXPECT_EQ(base.get(), m.get());
  EXPECT_TRUE(ZaFlatMemStream::cast(base.get()).isNull());
  EXPECT_TRUE(ZaStreamBuf::pseudoConstructor().isNull());
}

// Size 10 from start 5: length 15, position 5, and no byte past the end.
TEST(ZaFlatMemStream, BoundsOverCallerBlock) {
  char block[15] = "0123456789abcd";
  ZaFlatMemStreamPtr s = ZaFlatMemStream::createNew(block, 10, 5);
  EXPECT_EQ(s->length(), 15u);
  EXPECT_EQ(s->tell(), 5u);
  EXPECT_EQ(readAll(*s, 4), "5678");
  char buf[7];
  EXPECT_ZA_ERROR(s->getBytes(buf, 7), eEndOfFile);
  EXPECT_EQ(s->tell(), 9u);
  EXPECT_ZA_ERROR(s->putBytes("1234567", 7), eEndOfFile);
  EXPECT_EQ(block[9], '9');
  s->putBytes("XYZ", 3);
  EXPECT_EQ(std::string(block + 9, 3), "XYZ");
  EXPECT_ZA_ERROR(s->seek(-1, kSeekFromStart), eEndOfFile);
  EXPECT_ZA_ERROR(s->seek(1, kSeekFromEnd), eEndOfFile);
  EXPECT_ZA_ERROR(s->seek(0, static_cast<ZaDb::FilerSeekType>(7)), eInvalidInput);
  s->seek(0, kSeekFromEnd);
  EXPECT_TRUE(s->isEof());
  EXPECT_ZA_ERROR(s->getByte(), eEndOfFile);
  EXPECT_ZA_ERROR(s->putByte('!'), eEndOfFile);
  EXPECT_ZA_ERROR(s->truncate(), eNotApplicable);
  EXPECT_ZA_ERROR(s->append(1), eNotOpenForWrite);
  EXPECT_ZA_ERROR(ZaFlatMemStream::createNew(block, 1, ~std::uint64_t(0)), eInvalidInput);
}

// The flat copyDataTo passes the block in one write and checks the range.
TEST(ZaFlatMemStream, CopyDataTo) {
  char block[] = "abcdefghij";
  ZaFlatMemStreamPtr s = ZaFlatMemStream::createNew(block, 10);
  ZaStaticRxObject<RecordingStream> dest;
  s->seek(2, kSeekFromStart);
  s->copyDataTo(&dest);
  EXPECT_EQ(dest.data, "cdefghij");
  EXPECT_EQ(dest.slices.size(), 1u);
  EXPECT_EQ(s->tell(), 10u);
  EXPECT_ZA_ERROR(s->copyDataTo(&dest, 0, 11), eEndOfFile);
  s->copyDataTo(&dest, 5, 5);
  EXPECT_EQ(dest.slices.size(), 1u);
}

// The managed stream owns a writable block; size 0 is an empty stream.
TEST(ZaFlatMemStream, Managed) {
  ZaFlatMemStreamPtr s = ZaFlatMemStreamManaged::createNew(4);
  s->putBytes("wxyz", 4);
  s->rewind();
  EXPECT_EQ(readAll(*s, 4), "wxyz");
  ZaFlatMemStreamPtr empty = ZaFlatMemStreamManaged::createNew(0);
  EXPECT_EQ(empty->length(), 0u);
  EXPECT_TRUE(empty->isEof());
  EXPECT_ZA_ERROR(empty->getByte(), eEndOfFile);
}

// Integers are written little-endian and read back unchanged.
TEST(ZaPlatformStreamer, IntegerRoundTrip) {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(3);
  ZaPlatformStreamer::wrInt16(*s, -2);
  ZaPlatformStreamer::wrInt32(*s, 0x01020304);
  ZaPlatformStreamer::wrInt64(*s, -0x0102030405060708LL);
  ZaPlatformStreamer::wrDouble(*s, -2.5);
  s->rewind();
  EXPECT_EQ(readAll(*s, 6), std::string("\xFE\xFF\x04\x03\x02\x01", 6));
  s->rewind();
  EXPECT_EQ(ZaPlatformStreamer::rdInt16(*s), -2);
  EXPECT_EQ(ZaPlatformStreamer::rdInt32(*s), 0x01020304);
  EXPECT_EQ(ZaPlatformStreamer::rdInt64(*s), -0x0102030405060708LL);
  EXPECT_EQ(ZaPlatformStreamer::rdDouble(*s), -2.5);
  EXPECT_ZA_ERROR(ZaPlatformStreamer::rdInt16(*s), eEndOfFile);
}

// A value cut short by the end of the stream is an error, not a guess.
TEST(ZaPlatformStreamer, TruncatedReads) {
  char block[7] = {};
  ZaFlatMemStreamPtr s = ZaFlatMemStream::createNew(block, 7);
  EXPECT_ZA_ERROR(ZaPlatformStreamer::rdInt64(*s), eEndOfFile);
  EXPECT_ZA_ERROR(ZaPlatformStreamer::rdDouble(*s), eEndOfFile);
  double d[2];
  EXPECT_ZA_ERROR(ZaPlatformStreamer::rd2Doubles(*s, d), eEndOfFile);
  EXPECT_EQ(s->tell(), 0u);
  EXPECT_EQ(ZaPlatformStreamer::rdInt32(*s), 0);
}

// Zero, denormal, infinite and NaN doubles are read as +0.0.
TEST(ZaPlatformStreamer, InvalidDoublesBecomeZero) {
  const double cases[] = {0.0, -0.0, 4.9e-324, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::nan(""), 1.0};
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(64);
  for (double v : cases) ZaPlatformStreamer::wrDouble(*s, v);
  ZaPlatformStreamer::wr3Doubles(*s, cases + 4);
  s->rewind();
  for (int i = 0; i < 6; ++i) {
    const double v = ZaPlatformStreamer::rdDouble(*s);
    EXPECT_EQ(v, 0.0) << i;
    EXPECT_FALSE(std::signbit(v)) << i;
  }
  EXPECT_EQ(ZaPlatformStreamer::rdDouble(*s), 1.0);
  double three[3];
  ZaPlatformStreamer::rd3Doubles(*s, three);
  EXPECT_EQ(three[0], 0.0);
  EXPECT_EQ(three[1], 0.0);
  EXPECT_EQ(three[2], 1.0);
}

// UTF-16 units: -1 reads through the zero unit, which the string leaves out.
TEST(ZaPlatformStreamer, UnicodeBuffers) {
  const std::uint8_t units[] = {'A', 0, 'B', 0, 0, 0, 'C', 0};
  const std::uint8_t* cursor = units;
  EXPECT_EQ(ZaPlatformStreamer::getUnicodeStrFromBuffer(cursor, -1), ZaString(L"AB"));
  EXPECT_EQ(cursor, units + 6);
  cursor = units;
  EXPECT_EQ(ZaPlatformStreamer::getUnicodeStrFromBuffer(cursor, 2), ZaString(L"AB"));
  EXPECT_EQ(cursor, units + 4);
  std::uint8_t out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  std::uint8_t* w = out;
  ZaPlatformStreamer::putUnicodeStrToBuffer(ZaString(L"A\x20AC"), w);
  EXPECT_EQ(w, out + 4);
  const std::uint8_t expected[6] = {'A', 0, 0xAC, 0x20, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(out, expected, 6), 0);
}

}  // namespace zatest_ZaStreamBufTest
