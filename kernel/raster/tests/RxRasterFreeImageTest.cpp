// The glue to the image library: the stream adapter's reads and seeks, the
// save flags of each type and option, the transparent index, resolutions
// handed over, and GIF reduction of deeper images.
#include <gtest/gtest.h>

#include <vector>

#include "RxRasterFreeImage.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RxRasterFreeImageTest {
ZaSmartPtr<ZaMemoryStream> streamOfSize(std::uint32_t n) {
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  const std::vector<std::uint8_t> bytes(n, 7);
  if (n) s->putBytes(bytes.data(), n);
  s->rewind();
  return s;
}
ZaRxRasterServices::Flags flagsOf(std::vector<std::uint32_t> words) {
  ZaRxRasterServices::Flags f;
  for (std::uint32_t w : words) f.append(w);
  f.append(0);
  return f;
}
constexpr std::uint32_t code(const char* c) {
  return std::uint8_t(c[0]) | std::uint8_t(c[1]) << 8 | std::uint8_t(c[2]) << 16 | std::uint32_t(std::uint8_t(c[3])) << 24;
}
}  // namespace zatest_RxRasterFreeImageTest
namespace zatest_RxRasterFreeImageTest {

// Catches reads that count bytes instead of items or run past the end, and
// a seek beyond the end that extends a stream being read or fails one
// being written.
TEST(RasterFreeImage, StreamAdapter) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaMemoryStream> s = streamOfSize(46);
  zaStreamFIAdapter reader(s.get());
  reader.seekTo(40);
  std::uint8_t buffer[40];
  EXPECT_EQ(zaStreamFIAdapter::ReadProc(buffer, 4, 10, reader.handle()), 1u);  // 6 bytes left
  EXPECT_EQ(zaStreamFIAdapter::TellProc(reader.handle()), 46);
  s = streamOfSize(40);
  zaStreamFIAdapter read(s.get());
  EXPECT_EQ(zaStreamFIAdapter::SeekProc(read.handle(), 100, SEEK_SET), 0);
  EXPECT_EQ(s->length(), 40u);
  EXPECT_EQ(zaStreamFIAdapter::TellProc(read.handle()), 100);
  EXPECT_EQ(zaStreamFIAdapter::ReadProc(buffer, 1, 1, read.handle()), 0u);
  zaStreamFIAdapter write(s.get(), true);
  EXPECT_EQ(zaStreamFIAdapter::SeekProc(write.handle(), 100, SEEK_SET), 0);
  EXPECT_EQ(s->length(), 100u);
  EXPECT_EQ(s->tell(), 100u);
  s->seek(99, ZaDb::kSeekFromStart);
  EXPECT_EQ(s->getByte(), 0);
  EXPECT_EQ(zaStreamFIAdapter::WriteProc(buffer, 2, 3, write.handle()), 3u);
}

// Catches a compression or quality band mapped to the wrong flags, and an
// unsaveable type answered with a format.
TEST(RasterFreeImage, SaveFlags) {
  const struct {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint32_t> options;
    int format, flags;
  } rows[] = {
      {"TIFF plain", code("TIFF"), {}, FIF_TIFF, 0x0800},
      {"TIFF LZW", code("TIFF"), {code("TCMP"), code("LZW ")}, FIF_TIFF, 0x4000},
      {"TIFF deflate", code("TIFF"), {code("TCMP"), code("ZIP ")}, FIF_TIFF, 0x0200},
      {"TIFF group 4", code("TIFF"), {code("TCMP"), code("FAX4")}, FIF_TIFF, 0x2000},
      {"TIFF embedded", code("TIFF"), {code("TCMP"), code("EMBD")}, FIF_TIFF, 0x8800},
      {"TIFF unknown", code("TIFF"), {code("TCMP"), code("ABCD")}, FIF_TIFF, 0x0800},
      {"JPEG default", code("JPEG"), {}, FIF_JPEG, 0},
      {"JPEG 10", code("JPEG"), {code("JQTY"), 10}, FIF_JPEG, 0x4800},
      {"JPEG 50", code("JPEG"), {code("JQTY"), 50}, FIF_JPEG, 0x4200},
      {"JPEG 85", code("JPEG"), {code("JQTY"), 85}, FIF_JPEG, 0x4080},
      {"PNG", code("PNG "), {}, FIF_PNG, 0},
      {"BMP", code("BMP "), {}, FIF_BMP, 0},
      {"ICO", code("ICO "), {}, FIF_UNKNOWN, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int flags = -1;
    const ZaRxRasterServices::Flags options = flagsOf(r.options);
    EXPECT_EQ(mapImageTypeToFIFormat(r.type, flags, &options), r.format);
    EXPECT_EQ(flags, r.flags);
  }
  EXPECT_EQ(mapFiFormatToImageType(FIF_TIFF), code("TIFF"));
  EXPECT_EQ(mapFiFormatToImageType(35), 0xFFFFFFFFu);  // WebP has no code
}

// Catches the resolution handed over in the wrong unit, the transparent
// index not cut to a byte, and a deep image saved as GIF unreduced.
TEST(RasterFreeImage, BitmapsForSaving) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  const std::vector<std::uint8_t> rgb(4 * 3 * 3, 90);
  image->setRgb(4, 3, rgb.data());
  image->setResolution(300, 300, 5);  // inches
  ZaFiBitmap dib(fiImageFromGiRasterImage(*image, FIF_PNG, nullptr));
  ASSERT_TRUE(dib.get());
  EXPECT_EQ(FreeImage_GetDotsPerMeterX(dib.get()), unsigned(300 / 2.54 * 100 + 0.5));
  EXPECT_EQ(FreeImage_GetBPP(dib.get()), 24u);
  const ZaRxRasterServices::Flags nnq = flagsOf({code("NNQ "), 1});
  ZaFiBitmap gif(fiImageFromGiRasterImage(*image, FIF_GIF, &nnq));
  ASSERT_TRUE(gif.get());
  EXPECT_EQ(FreeImage_GetBPP(gif.get()), 8u);
  const ZaRxRasterServices::Flags tclr = flagsOf({code("TCLR"), 300});
  ASSERT_TRUE(fiImageTransform(gif, &tclr));
  EXPECT_EQ(FreeImage_GetTransparentIndex(gif.get()), 44);
  const ZaRxRasterServices::Flags huge = flagsOf({code("RSCL"), code("BOX "), code("WDTH"), 1 << 13, code("HGHT"), 1 << 13});
  EXPECT_FALSE(fiImageTransform(dib, &huge));
}

}  // namespace zatest_RxRasterFreeImageTest
