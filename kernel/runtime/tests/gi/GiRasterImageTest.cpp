// Tests of raster images: scan-line sizes, masks, cropping, the change
// functions and their wrappers, and conversion through the raster processor.
#include "runtime/gi/GiRasterImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiRasterImageTest {

// An image over a byte buffer, with settable parameters when asked.
class MemoryImage : public ZaGiRasterImageParam {
 public:
  // The byte buffer is declared ahead of the size fields and so is initialised before them. It can
  // be sized only in the body, once scanLineSize() can read width, depth and alignment through the
  // overrides below.
  MemoryImage(std::uint32_t w, std::uint32_t h, std::uint32_t depth, std::uint32_t align,
              std::uint32_t settable = 0)
      : m_w(w), m_h(h), m_depth(depth), m_align(align), m_settable(settable) {
    m_bytes.resize(std::size_t(scanLineSize()) * h);
    // The cast keeps the low eight bits, giving 0x5A, 0x7F and so on. As 37 is odd, no value
    // repeats within 256 bytes, so data taken from a wrong offset is noticeable.
    for (std::size_t i = 0; i < m_bytes.size(); ++i) m_bytes[i] = std::uint8_t(0x5A + 37 * i);
  }
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return m_depth; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return m_bytes.data(); }
  // Nothing is checked here: first + count must not exceed the height, and out needs count whole
  // rows, padding included. With 3-byte rows, first 1 and count 2 copy bytes 3 to 8.
  void scanLines(std::uint8_t* out, std::uint32_t first, std::uint32_t count) const override {
    const std::size_t row = scanLineSize();
    std::copy_n(m_bytes.begin() + std::ptrdiff_t(first * row), count * row, out);
  }
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return m_align; }
  // These bits tell the change functions which setters they may call on this image. With 0 they
  // have to wrap it instead.
  std::uint32_t supportedParams() const override { return m_settable; }
  TransparencyMode transparencyMode() const override { return m_mode; }
  void setTransparencyMode(TransparencyMode mode) override { m_mode = mode; }
  ImageSource imageSource() const override { return m_source; }
  void setImageSource(ImageSource source) override { m_source = source; }
  // The copy constructor duplicates the byte vector, so a clone has its own pixels as well as the
  // current mode and source.
  ZaRxObjectPtr clone() const override {
    return ZaRxObjectPtr(ZaRxObjectImpl<MemoryImage>::createObject(*this).get());
  }

  std::vector<std::uint8_t> m_bytes;

 private:
  std::uint32_t m_w, m_h, m_depth, m_align, m_settable;
  // The change tests rely on this starting mode, and on the source below: asking for either again
  // must count as no change.
  TransparencyMode m_mode = TransparencyMode(5);
  ImageSource m_source = kFromFile;
};

// By default a row is exactly w bytes without padding, and no parameter can be set in place.
ZaSmartPtr<MemoryImage> image(std::uint32_t w, std::uint32_t h, std::uint32_t depth = 8,
                              std::uint32_t align = 1, std::uint32_t settable = 0) {
  return ZaRxObjectImpl<MemoryImage>::createObject(w, h, depth, align, settable);
}

// The runtime comes first and the base class before the derived one. Declare this before any
// image, so that images are released before the classes are unregistered.
struct RasterClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiRasterImage> raster;
  ScopedRxClass<ZaGiRasterImageParam> param;
};

// Off-by-one rounding of scan lines and masks.
TEST(GiRasterImage, ScanLineSizesAndMasks) {
  // Bits are rounded up to bytes and then to the alignment: 3 bits take 1 byte, padded to 4.
  // Below, 9 bits need 2 bytes, and 5 pixels of 24 bits take 15 bytes, padded to 16.
  EXPECT_EQ(image(3, 1, 1, 4)->scanLineSize(), 4u);
  EXPECT_EQ(image(9, 1, 1, 1)->scanLineSize(), 2u);
  EXPECT_EQ(image(5, 1, 24, 4)->scanLineSize(), 16u);
  EXPECT_EQ(ZaGiRasterImage::calcBMPScanLineSize(0, 24), 0u);
  // BMP rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes, so 12.
  EXPECT_EQ(ZaGiRasterImage::calcBMPScanLineSize(3, 24), 12u);
  EXPECT_EQ(ZaGiRasterImage::calcBMPScanLineSize(1, 1), 4u);
  EXPECT_EQ(ZaGiRasterImage::calcColorMask(8, 16), 0x00FF0000u);
  EXPECT_EQ(ZaGiRasterImage::calcColorMask(0, 5), 0u);
  // Shifting a 32-bit value by 32 is undefined in C++, so a full-width mask cannot come from a
  // plain shift. A count of 40 is treated as 32 before the shift by 4.
  EXPECT_EQ(ZaGiRasterImage::calcColorMask(32, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ZaGiRasterImage::calcColorMask(40, 4), 0xFFFFFFF0u);
}

// Crops that wrap around, overrun the image or hand out the wrong block.
TEST(GiRasterImage, CropCutsBackToTheImage) {
  RasterClasses classes;
  ZaSmartPtr<MemoryImage> src = image(10, 10);
  struct Case {
    // Each axis is cut by itself, so a start at x 20 gives width 0 while the height stays 3. With
    // x 2 and the largest width, x + w would wrap to 1 in 32 bits, so the width has to be limited
    // to what remains, 10 - 2 = 8.
    std::uint32_t x, y, w, h, expectW, expectH;
  } cases[] = {{0, 0, 0, 0, 0, 0}, {5, 5, 100, 100, 5, 5}, {20, 0, 3, 3, 0, 3},
               {2, 3, 0xFFFFFFFF, 0xFFFFFFFF, 8, 7}, {0, 0, 10, 10, 10, 10}, {1, 1, 4, 2, 4, 2}};
  for (const Case& c : cases) {
    ZaSmartPtr<ZaGiRasterImage> crop = src->crop(c.x, c.y, c.w, c.h);
    EXPECT_EQ(crop->pixelWidth(), c.expectW) << c.x << "," << c.w;
    EXPECT_EQ(crop->pixelHeight(), c.expectH) << c.y << "," << c.h;
    EXPECT_EQ(crop->isA(), ZaGiRasterImageParam::desc());
  }
  // Only the crop of the whole image can lend out the source's block. Even one column less gives
  // null, because its 9-byte rows are not adjacent in the source, and callers must then use the
  // copying overload.
  EXPECT_EQ(src->crop(0, 0, 10, 10)->scanLines(), src->scanLines());
  EXPECT_EQ(src->crop(0, 0, 9, 10)->scanLines(), nullptr);
  std::uint8_t untouched[4] = {1, 2, 3, 4};
  // Asking an empty crop for a line must write nothing to the buffer.
  src->crop(0, 0, 0, 0)->scanLines(untouched, 0, 1);
  EXPECT_EQ(untouched[0], 1);
}

// Bits of a 1-bit crop shifted the wrong way or taken from beyond the row.
TEST(GiRasterImage, CropOfOneBitImageShiftsBits) {
  RasterClasses classes;
  ZaSmartPtr<MemoryImage> src = image(24, 2, 1, 1);  // 3 bytes a row
  src->m_bytes = {0b10110011, 0b01011100, 0b11110000, 0b00000001, 0b10000000, 0b01010101};
  ZaSmartPtr<ZaGiRasterImage> crop = src->crop(3, 0, 21, 2);  // also 3 bytes a row
  // The filler 0xEE ends in bits 110, so unwritten low bits would show up in the comparison.
  std::vector<std::uint8_t> out(6, 0xEE);
  crop->scanLines(out.data(), 0, 2);
  // Each output byte joins the low five bits of one source byte to the top three of the next:
  // 10110011 and 01011100 give 10011010. The last byte of a row has no successor and is filled
  // with zeros, so 01010101 becomes 10101000.
  const std::vector<std::uint8_t> expected = {0b10011010, 0b11100111, 0b10000000,
                                              0b00001100, 0b00000010, 0b10101000};
  EXPECT_EQ(out, expected);
  // A byte-aligned crop copies whole bytes and leaves the rest of the row.
  ZaSmartPtr<ZaGiRasterImage> aligned = src->crop(8, 1, 8, 1);
  std::uint8_t one[1] = {0};
  aligned->scanLines(one, 0, 1);
  EXPECT_EQ(one[0], 0b10000000);
}

// A change that rewrites an image others hold, or a wrapper reporting the old value.
TEST(GiRasterImage, ChangeFunctionsWrapOrChangeInPlace) {
  RasterClasses classes;
  ZaSmartPtr<MemoryImage> fixed = image(2, 2);
  // Asking for the value already present returns the image itself, with no wrapper around it.
  EXPECT_EQ(fixed->changeTransparencyMode(ZaGiRasterImage::TransparencyMode(5)).get(), fixed.get());
  ZaSmartPtr<ZaGiRasterImage> w = fixed->changeTransparencyMode(ZaGiRasterImage::TransparencyMode(1));
  EXPECT_NE(w.get(), fixed.get());
  EXPECT_EQ(w->transparencyMode(), 1);
  EXPECT_EQ(fixed->transparencyMode(), 5);
  EXPECT_EQ(w->pixelWidth(), 2u);

  ZaSmartPtr<ZaGiRasterImage> named = fixed->changeSourceFileName(L"a.png");
  EXPECT_EQ(named->sourceFileName(), ZaString(L"a.png"));
  EXPECT_EQ(fixed->sourceFileName(), ZaString());
  EXPECT_EQ(fixed->changeSourceFileName(L"").get(), fixed.get());

  ZaSmartPtr<ZaGiRasterImage> both = fixed->changeImageSource(ZaGiRasterImage::kFromPixelData, L"b");
  EXPECT_EQ(both->imageSource(), ZaGiRasterImage::kFromPixelData);
  EXPECT_EQ(both->sourceFileName(), ZaString(L"b"));
  ZaSmartPtr<ZaGiRasterImageParam> p(both.get());
  // Name is bit 4 and source is bit 1: the wrapper offers just the two parameters it was made to
  // replace.
  EXPECT_EQ(p->supportedParams(), 5u);
  // A null name leaves the name alone, and the source is already kFromFile, so nothing changes and
  // no wrapper is made.
  EXPECT_EQ(fixed->changeImageSource(ZaGiRasterImage::kFromFile, nullptr).get(), fixed.get());

  // The value 3 makes source and transparency mode settable, so the next two changes are made in
  // place and return the same pointer.
  ZaSmartPtr<MemoryImage> settable = image(2, 2, 8, 1, 3);
  EXPECT_EQ(settable->changeImageSource(ZaGiRasterImage::kFromBitmapDevice, nullptr).get(), settable.get());
  EXPECT_EQ(settable->imageSource(), ZaGiRasterImage::kFromBitmapDevice);
  EXPECT_EQ(settable->changeTransparencyMode(ZaGiRasterImage::TransparencyMode(2)).get(), settable.get());
  // A name needs bit 4 too, which this image lacks.
  EXPECT_NE(settable->changeImageSource(ZaGiRasterImage::kFromFile, L"c").get(), settable.get());
}

// A wrapper clone sharing its source, or dropping its own fields.
TEST(GiRasterImage, WrapperCloneCopiesSourceAndFields) {
  RasterClasses classes;
  ZaSmartPtr<MemoryImage> src = image(4, 4);
  ZaSmartPtr<ZaGiRasterImage> crop = src->crop(1, 1, 2, 3)->changeSourceFileName(L"x");
  // Cloning has to reach through both changes: the name set last and the cropped size beneath it
  // must survive.
  ZaSmartPtr<ZaGiRasterImage> copy(crop->clone());
  EXPECT_EQ(copy->sourceFileName(), ZaString(L"x"));
  EXPECT_EQ(copy->pixelWidth(), 2u);
  EXPECT_EQ(copy->pixelHeight(), 3u);
  EXPECT_EQ(src->numRefs(), 2);  // the original crop holds it; the copy holds a clone
}

// The raster processor stand-in: attaches a conversion extension that
// answers the source itself.
class TestConvertPE : public ZaRasterConvertPE {
 public:
  ZaSmartPtr<ZaGiRasterImage> convertImage(const ZaGiRasterImage* src, bool, double brightness, double,
                                           double, std::uint32_t, bool, bool, bool,
                                           const ZaGiRasterImage*, bool) override {
    // Brightness is the one argument recorded, as evidence that the caller's values arrive here.
    lastBrightness = brightness;
    // Returning the source itself lets the test recognise by pointer that the result came from
    // this extension.
    return ZaSmartPtr<ZaGiRasterImage>(src);
  }
  void setAdjustmentsBehaviour(AdjustmentsBehaviour) override {}
  AdjustmentsBehaviour adjustmentsBehaviour() const override { return AdjustmentsBehaviour(0); }
  static inline double lastBrightness = 0;
};
// A static object outlives each start and stop of the runtime, so the address registered by
// initApp stays valid until uninitApp removes it.
ZaStaticRxObject<TestConvertPE> g_convertPE;

class TestRasterProcessor : public ZaRasterProcessingServices {
 public:
  void initApp() override { ZaGiRasterImage::desc()->addX(ZaRasterConvertPE::desc(), &g_convertPE); }
  void uninitApp() override { ZaGiRasterImage::desc()->delX(ZaRasterConvertPE::desc()); }
};
// Defines the zarxCreateModuleObject_For_ function that the module maps below refer to.
ZA_DEFINE_STATIC_MODULE_ENTRY(TestRasterProcessor)

// A processor that attaches nothing.
class SilentRasterProcessor : public ZaRasterProcessingServices {
 public:
  // The module loads normally but registers no extension, which separates this failure from that
  // of a missing module.
  void initApp() override {}
  void uninitApp() override {}
};
ZA_DEFINE_STATIC_MODULE_ENTRY(SilentRasterProcessor)

class GiRasterConvert : public ::testing::Test {
 protected:
  // The module map is installed before the runtime starts. Each test passes its own, so it alone
  // decides which modules can be found.
  void start(const STATIC_MODULE_DESC* map) {
    zarxInitStaticModuleMap(map);
    zarxInitialize(&services);
  }
  // GoogleTest runs this even after a fatal failure in the body, so the runtime does not stay up
  // for the next test. The map is cleared so that a later start does not search this test's table.
  void TearDown() override {
    zarxUninitialize();
    zarxInitStaticModuleMap(nullptr);
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  // A fixture member is destroyed after TearDown, so the services outlast the runtime that uses
  // them.
  StaticRecordingServices services;
};

// The module not loaded by name, or arguments not handed on.
TEST_F(GiRasterConvert, LoadsTheProcessorAndCallsItsExtension) {
  // The name must match the one convert() loads by, and the null pair ends the table.
  const STATIC_MODULE_DESC map[] = {{L"RasterProcessor", zarxCreateModuleObject_For_TestRasterProcessor},
                                    {nullptr, nullptr}};
  start(map);
  ZaSmartPtr<MemoryImage> src = image(2, 2);
  // The brightness 42 differs from the recorder's initial 0 and from the 50 used elsewhere, so
  // finding it below proves this call was handed on.
  ZaSmartPtr<ZaGiRasterImage> out = src->convert(false, 42.0, 50, 0, 0, false, false, false, nullptr, false);
  EXPECT_EQ(out.get(), src.get());
  EXPECT_EQ(TestConvertPE::lastBrightness, 42.0);
  // The module stays loaded after the conversion.
  EXPECT_FALSE(zarxDynamicLinker()->getModule(L"RasterProcessor").isNull());
}

// A missing module or extension reported as success.
TEST_F(GiRasterConvert, FailsWithoutModuleOrExtension) {
  // With nothing but the terminator, the lookup by name finds no module and convert() reports
  // eFileNotFound.
  const STATIC_MODULE_DESC empty[] = {{nullptr, nullptr}};
  start(empty);
  ZaSmartPtr<MemoryImage> src = image(2, 2);
  EXPECT_ZA_ERROR(src->convert(false, 50, 50, 0, 0, false, false, false, nullptr, false), eFileNotFound);
}

// A processor without its extension taken as a successful conversion.
TEST_F(GiRasterConvert, FailsWhenNoExtensionIsAttached) {
  const STATIC_MODULE_DESC map[] = {{L"RasterProcessor", zarxCreateModuleObject_For_SilentRasterProcessor},
                                    {nullptr, nullptr}};
  start(map);
  ZaSmartPtr<MemoryImage> src = image(2, 2);
  // The module is found this time, so the error concerns the extension missing from the class and
  // has a different type from the one for a missing module.
  EXPECT_THROW(src->convert(false, 50, 50, 0, 0, false, false, false, nullptr, false),
               ZaError_NotThatKindOfClass);
}

}  // namespace zatest_GiRasterImageTest
