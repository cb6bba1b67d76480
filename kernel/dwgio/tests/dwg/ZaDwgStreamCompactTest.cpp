// The compact forms of the bit stream: exact bits for file streams of R2000
// and later, the plain codings for older files and in-memory streams.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgStreamCompactTest {

using zatest::Bytes;
using zatest::bytesOf;

/// The bit stream as a file filer of `version`, or as the in-memory stream.
class KindStream : public ZaDwgStream {
 public:
  KindStream(bool file, ZaDb::DwgVersion version) : m_file(file), m_version(version) {}
  ZaDb::FilerType filerType() const override { return m_file ? ZaDb::kFileFiler : ZaDb::kCopyFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return m_version; }

 private:
  bool m_file;
  ZaDb::DwgVersion m_version;
};

/// A compact form: what is written, the bytes and bits of an R2000 file,
/// the bits of the plain form, and a read that must get the value back.
struct Case {
  const char* name;
  std::function<void(ZaDbDwgFiler&)> write;
  Bytes compact;
  std::uint64_t compactBits;
  std::uint64_t plainBits;
  std::function<void(ZaDbDwgFiler&)> read;
};

/// Writes `c` to `s`, checks the bit count (and the bytes when given) and
/// reads it back.
void check(KindStream& s, const Case& c, std::uint64_t bits, const Bytes* bytes) {
  ZaBinaryData data;
  s.openW(data);
  c.write(s);
  EXPECT_EQ(s.length(), bits);
  s.close();
  if (bytes) {
    EXPECT_EQ(bytesOf(data), *bytes);
  }
  s.openR(&data);
  c.read(s);
  EXPECT_EQ(s.tell(), std::int64_t(bits));
}

// Catches a compact form taken by a stream that must file plainly (R14
// files, the in-memory stream) or the plain form in R2000 files, and any
// compact coding off by a bit.
TEST(ZaDwgStreamCompact, FileStreamsOfR2000CodeCompactlyOthersPlainly) {
  const ZaGePoint3d p(1, 2, 0), q(1, 5, 0), r(1, 2, 3);
  const std::vector<Case> cases = {
      {"default bit", [](ZaDbDwgFiler& w) { w.wrDefaultBit(true); }, {0x80}, 1, 0,
       [](ZaDbDwgFiler& rd) { rd.rdDefaultBit(); }},
      {"default flags", [](ZaDbDwgFiler& w) { w.wrDefaultFlags(0x5A); }, {0x5A}, 8, 0,
       [](ZaDbDwgFiler& rd) { rd.rdDefaultFlags(); }},
      {"full double", [](ZaDbDwgFiler& w) { w.wrFullDouble(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 64, 66,
       [](ZaDbDwgFiler& rd) { EXPECT_EQ(rd.rdFullDouble(), 1.5); }},
      {"2d point with default",
       [](ZaDbDwgFiler& w) { w.wrPoint2dWithDefault(ZaGePoint2d(1, 3), ZaGePoint2d(1, 1)); },
       {0x30, 0, 0, 0, 0, 0, 0, 0x84, 0x00}, 68, 128,
       [](ZaDbDwgFiler& rd) { EXPECT_EQ(rd.rdPoint2dWithDefault(ZaGePoint2d(1, 1)), ZaGePoint2d(1, 3)); }},
      {"3d point at its default", [r](ZaDbDwgFiler& w) { w.wrPoint3dWithDefault(r, r); }, {0x00}, 6, 134,
       [r](ZaDbDwgFiler& rd) { EXPECT_EQ(rd.rdPoint3dWithDefault(r), r); }},
      {"point with flagged z", [p](ZaDbDwgFiler& w) { w.wrPoint3dFlaggedZ(p); }, {}, 129, 70,
       [p](ZaDbDwgFiler& rd) { EXPECT_EQ(rd.rdPoint3dFlaggedZ(), p); }},
      {"point pair", [p, q](ZaDbDwgFiler& w) { w.wrPoint3dPair(p, q); }, {}, 197, 140,
       [p, q](ZaDbDwgFiler& rd) {
         ZaGePoint3d a, b;
         rd.rdPoint3dPair(a, b);
         EXPECT_EQ(a, p);
         EXPECT_EQ(b, q);
       }},
  };
  ZaStaticRxObject<KindStream> r2000(true, ZaDb::kDHL_1015), r14(true, ZaDb::kDHL_1014),
      memory(false, ZaDb::kDHL_CURRENT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(r2000, c, c.compactBits, c.compact.empty() ? nullptr : &c.compact);
    check(r14, c, c.plainBits, nullptr);
    check(memory, c, c.plainBits, nullptr);
  }
}
// Catches default bits and flags that claim fields left out where the
// plain form keeps them all, or that read back otherwise than written.
TEST(ZaDwgStreamCompact, DefaultBitsAnswerWhatTheFormLeavesOut) {
  ZaStaticRxObject<KindStream> r2000(true, ZaDb::kDHL_1015), r14(true, ZaDb::kDHL_1014);
  for (KindStream* s : {static_cast<KindStream*>(&r2000), static_cast<KindStream*>(&r14)}) {
    const bool compact = s == &r2000;
    SCOPED_TRACE(compact ? "R2000" : "R14");
    ZaBinaryData data;
    s->openW(data);
    EXPECT_EQ(s->wrDefaultBit(true), compact);
    EXPECT_EQ(s->wrDefaultBit(false), false);
    EXPECT_EQ(s->wrDefaultFlags(0xA5), compact ? 0xA5 : 0);
    s->close();
    s->openR(&data);
    EXPECT_EQ(s->rdDefaultBit(), compact);
    EXPECT_FALSE(s->rdDefaultBit());
    EXPECT_EQ(s->rdDefaultFlags(), compact ? 0xA5 : 0);
  }
}
}  // namespace zatest_ZaDwgStreamCompactTest
