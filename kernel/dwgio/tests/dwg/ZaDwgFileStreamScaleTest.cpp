// Scale factors in the file stream: the flagged compact form of R2000 and
// later files (bit counts from the layout: two flag bits, a raw double of
// 64 bits, doubles with default of 2 bits when equal to their default and
// 66 bits when their high bytes differ) and the three bit-coded doubles of
// R14 files.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileStream.h"

namespace zatest_ZaDwgFileStreamScaleTest {

struct ScaleRow {
  const char* name;
  ZaGeScale3d scale;
  std::uint64_t bits;
};

struct FileStreamScale : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDwgStream> streamClass;
  ScopedRxClass<ZaDwgFileStream> fileStreamClass;
  ScopedRxClass<ZaDbFilerControllerImpl> controllerClass;

  /// Writes `scale` under `version`; reads it back and checks the value
  /// and that the read ends where the write did.
  std::uint64_t roundTrip(ZaDb::DwgVersion version, const ZaGeScale3d& scale) {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = ZaRxObjectImpl<ZaDbFilerControllerImpl>::createObject();
    controller->setDwgVer(version, ZaDb::MaintReleaseVer(0));
    ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    s->setFileController(controller.get());
    ZaBinaryData data;
    s->openW(data);
    s->wrScale3d(scale);
    const std::uint64_t bits = s->length();
    s->close();
    ZaBitBinaryData in;
    static_cast<ZaBinaryData&>(in) = data;
    in.setBitSize(bits);
    s->openR(&in);
    const ZaGeScale3d back = s->rdScale3d();
    EXPECT_EQ(back.sx, scale.sx);
    EXPECT_EQ(back.sy, scale.sy);
    EXPECT_EQ(back.sz, scale.sz);
    EXPECT_EQ(std::uint64_t(s->tell()), bits);
    return bits;
  }
};

TEST_F(FileStreamScale, CompactFormFromR2000) {
  const ScaleRow rows[] = {
      {"unit", {1.0, 1.0, 1.0}, 2},
      {"x one, y and z free", {1.0, 2.0, 3.0}, 2 + 66 + 66},
      {"x one, y and z one but z", {1.0, 1.0, -1.0}, 2 + 2 + 66},
      {"uniform", {2.5, 2.5, 2.5}, 2 + 64},
      {"y as x, z free", {2.0, 2.0, 3.0}, 2 + 64 + 2 + 66},
      {"mirrored", {-1.0, 1.0, 1.0}, 2 + 64 + 66 + 66},
  };
  for (const ScaleRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(roundTrip(ZaDb::kDHL_1015, row.scale), row.bits);
    EXPECT_EQ(roundTrip(ZaDb::kDHL_1032, row.scale), row.bits);
  }
}

TEST_F(FileStreamScale, ThreeBitCodedDoublesUpToR14) {
  // Bit-coded 1.0 takes 2 bits, any other value 66.
  EXPECT_EQ(roundTrip(ZaDb::kDHL_1014, {1.0, 1.0, 1.0}), 6u);
  EXPECT_EQ(roundTrip(ZaDb::kDHL_1012, {2.0, 2.0, 2.0}), 3u * 66u);
}

TEST_F(FileStreamScale, ReadsTheFlagsFirst) {
  // Flags 1, 0 then the raw double 0.5 (bytes 00 .. 00 E0 3F, little end
  // first), shifted by the two flag bits.
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = ZaRxObjectImpl<ZaDbFilerControllerImpl>::createObject();
  controller->setDwgVer(ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
  ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  s->setFileController(controller.get());
  const std::uint8_t bytes[] = {0x80, 0, 0, 0, 0, 0, 0x38, 0x0F, 0xC0};
  ZaBitBinaryData in;
  for (std::uint8_t b : bytes) in.append(b);
  in.setBitSize(66);
  s->openR(&in);
  const ZaGeScale3d scale = s->rdScale3d();
  EXPECT_EQ(scale.sx, 0.5);
  EXPECT_EQ(scale.sy, 0.5);
  EXPECT_EQ(scale.sz, 0.5);
}

}  // namespace zatest_ZaDwgFileStreamScaleTest
