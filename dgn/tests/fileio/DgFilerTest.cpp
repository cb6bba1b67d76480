// The filers of DGN records: the stream filer's byte images, its checked
// double reads, its string forms, the 2D/3D conversion filers and the id
// filer that reads nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "dgn/fileio/ZaDgFiler.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgFilerTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

class DgFiler : public DgModuleTest {
 protected:
  /// A stream filer of kind `F` over `bytes`, at offset 0.
  template <class F = ZaDgFileFiler>
  ZaDgFilerPtr over(const Bytes& bytes) {
    m_stream = ZaMemoryStream::createNew(64);
    if (!bytes.empty()) m_stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
    m_stream->seek(0, ZaDb::kSeekFromStart);
    return ZaRxObjectImpl<F, ZaDgFiler>::createObject(m_stream.get(), nullptr);
  }
  Bytes written() {
    Bytes out(std::size_t(m_stream->length()));
    m_stream->seek(0, ZaDb::kSeekFromStart);
    if (!out.empty()) m_stream->getBytes(out.data(), std::uint32_t(out.size()));
    return out;
  }
  static Bytes doubles(std::initializer_list<double> values) {
    Bytes out;
    for (double v : values) {
      std::uint8_t b[8];
      std::memcpy(b, &v, 8);
      out.insert(out.end(), b, b + 8);
    }
    return out;
  }
  ZaSmartPtr<ZaMemoryStream> m_stream;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSub = std::numeric_limits<double>::denorm_min();

// Catches a double check on the wrong bits (an infinity, NaN or subnormal
// coming through) and a flag set or cleared where it must stay.
TEST_F(DgFiler, DoublesOutsideTheNormalRangeReadAsZero) {
  struct Row {
    double stored, read;
    bool flagBefore, flagAfter;
  } rows[] = {{kInf, 0.0, false, true}, {kNaN, 0.0, false, true}, {kSub, 0.0, true, true},
              {kSub, 0.0, false, false}, {-0.0, 0.0, true, true}, {2.5, 2.5, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    ZaDgFilerPtr f = over(doubles({row.stored, row.stored}));
    EXPECT_EQ(f->rdDouble(), row.read);
    bool flag = row.flagBefore;
    double flagged = f->rdDouble(flag);
    EXPECT_EQ(flagged, row.read);
    EXPECT_FALSE(std::signbit(flagged));
    EXPECT_EQ(flag, row.flagAfter);
  }
  bool invalid = false;
  ZaGePoint3d p = over(doubles({1, 2, kNaN}))->rdPoint3d(invalid);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
  EXPECT_TRUE(invalid);
  EXPECT_EQ(over(doubles({0, 0, 0, 0}))->rdQuaternion(), ZaGeQuaternion::kIdentity);
  EXPECT_EQ(over(doubles({0, 0, 0, kNaN}))->rdQuaternion(), ZaGeQuaternion::kIdentity);
}

// Catches strings written with a length or terminator, sized reads that
// show what follows a zero, and terminated reads that stop at the wrong
// place or take units as signed.
TEST_F(DgFiler, StringsAreStoredWithoutLengthOrTerminator) {
  ZaDgFilerPtr w = over({});
  w->wrUnicodeString(ZaString(L"AB"));
  w->wrAnsiString(ZaAnsiString("cd"));
  w->wrUnicodeString(ZaString());
  EXPECT_EQ(written(), (Bytes{0x41, 0, 0x42, 0, 'c', 'd'}));

  EXPECT_STREQ(over({0x41, 0, 0, 0, 0x42, 0})->rdUnicodeString(6).c_str(), L"A");
  ZaDgFilerPtr r = over({0x41, 0, 0, 0x80, 0, 0, 0x99});
  EXPECT_EQ(std::wstring(r->rdUnicodeString(-1).c_str()), (std::wstring{L'A', wchar_t(0x8000)}));
  EXPECT_EQ(r->tell(), 6u);
  ZaDgFilerPtr a = over({'a', 'b', 'c', 0, 'x'});
  EXPECT_STREQ(a->rdAnsiString(-1).c_str(), "abc");
  EXPECT_EQ(a->tell(), 4u);
  ZaDgFilerPtr s = over({'a', 'b', 0, 'y', 'z', '!'});
  EXPECT_STREQ(s->rdAnsiString(5).c_str(), "ab");
  EXPECT_EQ(s->tell(), 5u);
  // A size beyond the data fails before anything is sized by it.
  EXPECT_ZA_ERROR(over({'a'})->rdAnsiString(0x7FFFFFFF), eEndOfFile);
  EXPECT_ZA_ERROR(over({'a'})->rdUnicodeString(0x7FFFFFFF), eEndOfFile);
}

// Catches little-endian images, handles and quaternions in another layout,
// and id operations that touch the stream.
TEST_F(DgFiler, ValuesAreLittleEndianImagesAndIdsAreRefused) {
  ZaDgFilerPtr w = over({});
  w->wrInt16(0x0102);
  w->wrInt32(0x03040506);
  w->wrDbHandle(ZaDbHandle(0x0708));
  w->wrQuaternion(ZaGeQuaternion(1, 2, 3, 4));
  Bytes expected{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x08, 0x07, 0, 0, 0, 0, 0, 0};
  Bytes q = doubles({1, 2, 3, 4});
  expected.insert(expected.end(), q.begin(), q.end());
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(w->filerType(), ZaDg::kFileFiler);
  std::uint64_t at = w->tell();
  EXPECT_ZA_ERROR(w->wrHardOwnershipId(ZaDgElementId()), eNotApplicable);
  EXPECT_ZA_ERROR(w->rdSoftPointerId(), eNotApplicable);
  EXPECT_EQ(w->tell(), at);
  ZaDgFilerPtr r = over(expected);
  EXPECT_EQ(r->rdInt16(), 0x0102);
  EXPECT_EQ(r->rdInt32(), 0x03040506);
  EXPECT_EQ(std::uint64_t(r->rdDbHandle()), 0x0708u);
  EXPECT_EQ(r->rdQuaternion(), ZaGeQuaternion(1, 2, 3, 4));
  EXPECT_ZA_ERROR(r->rdInt8(), eEndOfFile);
}

// Catches a conversion filer that writes or reads the wrong width, or keeps
// a z it should drop.
TEST_F(DgFiler, ConversionFilersChangeThePointWidth) {
  ZaDgFilerPtr up = over<ZaDg2dTo3dFiler>({});
  EXPECT_EQ(up->filerType(), ZaDg::kTo3dFiler);
  up->wrPoint2d(ZaGePoint2d(1, 2));
  EXPECT_EQ(written(), doubles({1, 2, 0}));
  EXPECT_EQ(over<ZaDg2dTo3dFiler>(doubles({1, 2, 3}))->rdPoint2d(), ZaGePoint2d(1, 2));

  ZaDgFilerPtr down = over<ZaDg3dTo2dFiler>({});
  EXPECT_EQ(down->filerType(), ZaDg::kTo2dFiler);
  down->wrPoint3d(ZaGePoint3d(1, 2, 3));
  down->wrVector3d(ZaGeVector3d(4, 5, 6));
  EXPECT_EQ(written(), doubles({1, 2, 4, 5}));
  ZaDgFilerPtr back = over<ZaDg3dTo2dFiler>(doubles({1, 2, 4, 5}));
  EXPECT_EQ(back->rdPoint3d(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(back->rdVector3d(), ZaGeVector3d(4, 5, 0));
  static_cast<ZaDg3dTo2dFiler*>(back.get())->rewind();
  EXPECT_EQ(back->tell(), 0u);
}

// Catches an id filer that raises, reads anything but neutral values, or
// has no controller slot.
TEST_F(DgFiler, TheIdFilerReadsNeutralValuesAndWritesNothing) {
  ZaDgFilerPtr f = ZaDgIdFiler::createObject(nullptr);
  EXPECT_EQ(f->filerType(), ZaDg::kIdFiler);
  EXPECT_EQ(f->rdQuaternion(), ZaGeQuaternion::kIdentity);
  EXPECT_EQ(f->rdPoint3d(), ZaGePoint3d::kOrigin);
  EXPECT_TRUE(f->rdHardOwnershipId().isNull());
  EXPECT_EQ(f->rdInt64(), 0);
  f->wrInt32(5);
  f->wrHardPointerId(ZaDgElementId());
  EXPECT_EQ(f->tell(), 0u);
  EXPECT_EQ(f->getController(), nullptr);
  EXPECT_NE(ZaDgFiler::desc(), nullptr);
}
}  // namespace zatest_DgFilerTest
