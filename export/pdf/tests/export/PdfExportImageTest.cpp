// Raster images reaching the PDF geometry: placed by their pixel vectors,
// bottom scan line at the origin, true-colour and palette pixels decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/gi/GiRasterImage.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParams.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "raster/RasterProcessingServices.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zatest_PdfExportImageTest {

using namespace KV_PDF_2D_EXPORT;
namespace fs = std::filesystem;

/// A 2 x 2 image, scan line 0 first: 32-bit BGRA or 8-bit with a palette.
class QuadImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  explicit QuadImage(bool paletted) : m_paletted(paletted) {}
  std::uint32_t pixelWidth() const override { return 2; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return m_paletted ? 8 : 32; }
  std::uint32_t numColors() const override { return m_paletted ? 4 : 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return m_paletted ? 16 : 0; }
  void paletteData(std::uint8_t* bytes) const override {
    // Blue, green, red, reserved: red, green, blue, yellow.
    const std::uint8_t quads[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0};
    std::copy(quads, quads + 16, bytes);
  }
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    // Bottom row red, green; top row blue, yellow.
    static const std::uint8_t bgra[2][8] = {{0, 0, 255, 255, 0, 255, 0, 255}, {255, 0, 0, 255, 0, 255, 255, 255}};
    static const std::uint8_t indices[2][4] = {{0, 1, 0, 0}, {2, 3, 0, 0}};
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* row = m_paletted ? indices[first + i] : bgra[first + i];
      std::copy(row, row + (m_paletted ? 4 : 8), bytes + i * scanLineSize());
    }
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    if (m_paletted)
      f.bitsPerPixel = 8;
    else
      f.setBGRA();
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  bool m_paletted;
};

long pixelOf(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  const std::size_t at = std::size_t(in.tellg()) + 1 + 3 * (std::size_t(y) * width + x);
  if (magic != "P6" || x >= width || y >= height || at + 2 >= ppm.size()) return -1;
  return long(std::uint8_t(ppm[at])) << 16 | long(std::uint8_t(ppm[at + 1])) << 8 | std::uint8_t(ppm[at + 2]);
}

// Catches images upside down, mirrored, misplaced or with wrong colours.
TEST(PdfExportImage, QuadrantsLandWhereTheirPixelsAre) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  const fs::path dir = fs::temp_directory_path() / ("pdf_export_image_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (bool paletted : {false, true}) {
    SCOPED_TRACE(paletted ? "palette" : "BGRA");
    pdftest::ScopedDocument d;
    KV_PDF::PDFDocument& doc = d.doc;
    auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
    auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", root);
    doc.setRoot(catalog);
    auto page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    auto box = KV_PDF::PDFRectangle::createObject(doc, false);
    box->set(0, 0, 300, 300);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    auto content = KV_PDF::PDFContentStream::createObject(doc, true);
    page->AddItem("Contents", content);
    root->AddKids(page);
    PdfExportParamsHolder holder(doc);
    holder.setCurrentPage(page.get());
    holder.setContentCommands(content.get());
    PDF2dExportGeometry geometry;
    geometry.setParams(&holder);
    QuadImage image(paletted);
    geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(50, 0, 0), ZaGeVector3d(0, 50, 0), &image, nullptr,
                             0, false, 50, 50, 0);
    auto out = pdftest::memoryOut();
    ASSERT_TRUE(doc.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::kPDFv1_7)));
    std::ofstream(dir / "image.pdf", std::ios::binary) << pdftest::contents(out.get());
    const std::string cmd = "cd '" + dir.string() + "' && pdftoppm -r 72 -singlefile image.pdf image 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "image.ppm", std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Probe {
      int x, y;
      long rgb;
    };
    // Rows from the top of the 300-point page.
    for (const Probe& p : {Probe{125, 175, 0xFF0000}, Probe{175, 175, 0x00FF00}, Probe{125, 125, 0x0000FF},
                           Probe{175, 125, 0xFFFF00}, Probe{50, 50, 0xFFFFFF}}) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      EXPECT_EQ(pixelOf(ppm, p.x, p.y), p.rgb);
    }
  }
  fs::remove_all(dir);
}

/// A picture of one colour, 24-bit BGR, or with two palette colours.
class PlainImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  PlainImage(std::uint32_t w, std::uint32_t h, bool twoColours = false) : m_w(w), m_h(h), m_bitonal(twoColours) {}
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return m_bitonal ? 8 : 24; }
  std::uint32_t numColors() const override { return m_bitonal ? 2 : 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return m_bitonal ? 8 : 0; }
  void paletteData(std::uint8_t* bytes) const override {
    const std::uint8_t quads[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    std::copy(quads, quads + 8, bytes);
  }
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t, std::uint32_t count) const override {
    for (std::uint32_t i = 0; i < count * scanLineSize(); ++i) bytes[i] = m_bitonal ? 0 : (i % 3 == 0 ? 200 : 40);
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    if (m_bitonal) f.bitsPerPixel = 8;
    else f = {16, 8, 8, 8, 0, 8, 0, 0, 24};
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w, m_h;
  bool m_bitonal;
};

/// The raster services, which resample images, and the raster processor,
/// which adjusts their pixels.
const STATIC_MODULE_DESC* imageModules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {L"RasterProcessor", zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl},
      {nullptr, nullptr},
  };
  return map;
}

/// One page of 300 points and the geometry that draws on it at 600 units
/// per inch, the world being device units.
struct ImagePage {
  explicit ImagePage(const PDFExportParams& params) : holder(d.doc) {
    zarxInitStaticModuleMap(imageModules());
    KV_PDF::PDFDocument& doc = d.doc;
    auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
    auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", root);
    doc.setRoot(catalog);
    auto page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    auto box = KV_PDF::PDFRectangle::createObject(doc, false);
    box->set(0, 0, 300, 300);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    content = KV_PDF::PDFContentStream::createObject(doc, true);
    page->AddItem("Contents", content);
    root->AddKids(page);
    holder.params() = params;
    holder.setCurrentPage(page.get());
    holder.setContentCommands(content.get());
    geometry.setParams(&holder);
  }
  std::string written() {
    auto out = pdftest::memoryOut();
    EXPECT_TRUE(d.doc.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::kPDFv1_7)));
    return pdftest::contents(out.get());
  }
  pdftest::ScopedDocument d;
  PdfExportParamsHolder holder;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream> content;
  PDF2dExportGeometry geometry;
};

// Catches images kept at any resolution, or resampled where they should
// not be: a 30-pixel image whose pixels are `step` device units (600 per
// inch) apart is resampled towards 400 dots per inch (its monochrome
// target for two colours), unless it lies within 10 % of it or is coarser
// without upsampling allowed.
TEST(PdfExportImage, ResampledTowardsTheTargetResolution) {
  struct Row {
    double step;
    bool upsample, bitonal;
    std::uint16_t monoTarget;
    int width;
  } rows[] = {
      {1.0, false, false, 400, 20},    // 600 dpi: 2/3
      {600.0 / 430, false, false, 400, 30},  // 430 dpi: within 10 %
      {6.0, false, false, 400, 30},     // 100 dpi, no upsampling
      {6.0, true, false, 400, 120},     // 100 dpi enlarged four times
      {1.0, false, true, 300, 15},      // two colours: the monochrome target
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    PDFExportParams params;
    params.allowImageUpsampling = r.upsample;
    params.monochromeImageResolution = r.monoTarget;
    ImagePage page(params);
    PlainImage image(30, 30, r.bitonal);
    page.geometry.rasterImageProc(ZaGePoint3d(10, 10, 0), ZaGeVector3d(r.step, 0, 0), ZaGeVector3d(0, r.step, 0),
                                  &image, nullptr, 0, false, 50, 50, 0);
    const std::string pdf = page.written();
    EXPECT_NE(pdf.find("/Width " + std::to_string(r.width)), std::string::npos);
    EXPECT_NE(pdf.find("/Height " + std::to_string(r.width)), std::string::npos);
  }
}

// Catches JPEG compression that is not asked for, or unreadable: with the
// document's JPEG switch the image is a DCT stream that renders in its
// colour; a two-point boundary clips it to the rectangle of those pixels.
TEST(PdfExportImage, JpegCompressedAndClippedToItsBoundary) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  const fs::path dir = fs::temp_directory_path() / ("pdf_export_jpeg_" + std::to_string(getpid()));
  fs::create_directories(dir);
  PDFExportParams params;
  params.geometryResolution = 72;
  params.colorImageResolution = 72;
  ImagePage page(params);
  page.d.doc.dctEncode = true;
  PlainImage image(100, 100);
  // Pixels 0 to 49 across and 0 to 99 down: the left half.
  const ZaGePoint2d boundary[2] = {ZaGePoint2d(-0.5, -0.5), ZaGePoint2d(49.5, 99.5)};
  page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), &image,
                                boundary, 2, false, 50, 50, 0);
  const std::string pdf = page.written();
  EXPECT_NE(pdf.find("/DCTDecode"), std::string::npos);
  std::ofstream(dir / "jpeg.pdf", std::ios::binary) << pdf;
  const std::string cmd = "cd '" + dir.string() + "' && pdftoppm -r 72 -singlefile jpeg.pdf jpeg 2> err.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "jpeg.ppm", std::ios::binary);
  const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long inside = pixelOf(ppm, 120, 150);
  // Blue 200, green and red 40 in the picture's BGR bytes.
  EXPECT_NEAR((inside >> 16) & 0xFF, 40, 8);
  EXPECT_NEAR(inside & 0xFF, 200, 8);
  EXPECT_EQ(pixelOf(ppm, 175, 150), 0xFFFFFF);  // right half clipped away
  fs::remove_all(dir);
}

// Catches images that ignore the colour policy: the picture of red 40,
// green 40, blue 200 becomes gray (30 * 40 + 59 * 40 + 11 * 200) / 100 = 57,
// and black under monochrome (57 is not above the threshold 127).
TEST(PdfExportImage, PixelsTakeTheColourPolicy) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  const fs::path dir = fs::temp_directory_path() / ("pdf_export_policy_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& [policy, expected] : {std::pair{2, 0x393939L}, std::pair{1, 0x000000L}, std::pair{0, 0x2828C8L}}) {
    SCOPED_TRACE(policy);
    PDFExportParams params;
    params.geometryResolution = 72;
    params.colorImageResolution = 72;
    params.colorPolicy = policy;
    ImagePage page(params);
    PlainImage image(100, 100);
    page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), &image,
                                  nullptr, 0, false, 50, 50, 0);
    std::ofstream(dir / "policy.pdf", std::ios::binary) << page.written();
    const std::string cmd = "cd '" + dir.string() + "' && pdftoppm -r 72 -singlefile policy.pdf policy 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "policy.ppm", std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pixelOf(ppm, 150, 150), expected);
  }
  fs::remove_all(dir);
}

/// The page rendered at 72 dots per inch as PPM bytes; empty without
/// pdftoppm.
std::string renderedPage(const std::string& pdf, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("pdf_export_" + name + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "page.pdf", std::ios::binary) << pdf;
  const std::string cmd = "cd '" + dir.string() + "' && pdftoppm -r 72 -singlefile page.pdf page 2> err.txt";
  std::string ppm;
  if (std::system(cmd.c_str()) == 0) {
    std::ifstream in(dir / "page.ppm", std::ios::binary);
    ppm.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return ppm;
}

// Catches pixels kept that cannot show, or cropped pixels landing in the
// wrong place: the 2 x 2 quadrant image of 50-unit pixels reaches past the
// page's clip outline (right edge 300) by one column, straight and turned a
// quarter; the column left keeps its colours where they were. Images are
// cut to the page, not to the view drawing them (its right edge at 200);
// before any view began they are cut even with cropping switched off.
TEST(PdfExportImage, CroppedToThePage) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  struct Probe {
    int x, y;
    long rgb;
  };
  struct Row {
    const char* name;
    ZaGePoint3d origin;
    ZaGeVector3d u, v;
    bool cropping, outline;
    int width;
    Probe red, blue;
    bool viewBegun = true;
  } rows[] = {
      {"straight", {275, 100, 0}, {50, 0, 0}, {0, 50, 0}, true, true, 1, {290, 175, 0xFF0000}, {290, 125, 0x0000FF}},
      {"quarter turn", {100, 275, 0}, {0, 50, 0}, {-50, 0, 0}, true, true, 1, {75, 12, 0xFF0000}, {25, 12, 0x0000FF}},
      {"switched off", {275, 100, 0}, {50, 0, 0}, {0, 50, 0}, false, true, 2, {290, 175, 0xFF0000}, {290, 125, 0x0000FF}},
      {"no outline", {275, 100, 0}, {50, 0, 0}, {0, 50, 0}, true, false, 2, {290, 175, 0xFF0000}, {290, 125, 0x0000FF}},
      {"inside", {150, 100, 0}, {50, 0, 0}, {0, 50, 0}, true, true, 2, {175, 175, 0xFF0000}, {175, 125, 0x0000FF}},
      {"before any view", {275, 100, 0}, {50, 0, 0}, {0, 50, 0}, false, true, 1, {290, 175, 0xFF0000},
       {290, 125, 0x0000FF}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PDFExportParams params;
    params.imageCropping = r.cropping;
    ImagePage page(params);
    page.geometry.setViewRect(ZaGsDCRectDouble{0, 0, 200, 300});
    // The page's corners from the top left, counter-clockwise; the fraction
    // is cut off.
    if (r.outline) page.geometry.setPageClipOutline({{0, 300}, {0, 0}, {300.9, 0}, {300.9, 300}});
    if (r.viewBegun) page.geometry.viewVectorizationBegins();
    QuadImage image(false);
    page.geometry.rasterImageProc(r.origin, r.u, r.v, &image, nullptr, 0, false, 50, 50, 0);
    const std::string pdf = page.written();
    const std::size_t at = pdf.find("/Width " + std::to_string(r.width));
    ASSERT_NE(at, std::string::npos);
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(pdf[at + 8])));
    const std::string ppm = renderedPage(pdf, "crop");
    ASSERT_FALSE(ppm.empty());
    EXPECT_EQ(pixelOf(ppm, r.red.x, r.red.y), r.red.rgb);
    EXPECT_EQ(pixelOf(ppm, r.blue.x, r.blue.y), r.blue.rgb);
  }
}

// Catches a crossing boundary clipped by the non-zero rule: the five-point
// star's centre is enclosed twice and stays empty, its arms show.
TEST(PdfExportImage, CrossingBoundaryClipsToItsOddArea) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  PDFExportParams params;
  params.geometryResolution = 72;
  params.colorImageResolution = 72;
  ImagePage page(params);
  PlainImage image(100, 100);
  // Pixel coordinates: column across, row down from the top.
  std::vector<ZaGePoint2d> star;
  for (int k = 0; k < 5; ++k) {
    const double a = (90.0 + 144.0 * k) * 3.14159265358979323846 / 180.0;
    star.emplace_back(50 + 45 * std::cos(a), 50 - 45 * std::sin(a));
  }
  star.push_back(star.front());
  page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), &image,
                                star.data(), std::uint32_t(star.size()), false, 50, 50, 0);
  const std::string ppm = renderedPage(page.written(), "star");
  ASSERT_FALSE(ppm.empty());
  EXPECT_EQ(pixelOf(ppm, 150, 150), 0xFFFFFF);  // the centre
  EXPECT_EQ(pixelOf(ppm, 150, 120), 0x2828C8);  // the upper arm
  EXPECT_EQ(pixelOf(ppm, 120, 150), 0xFFFFFF);  // between two arms
}

/// A one-bit image with a black and a white palette colour; `dark` says
/// which pixels (column, row from the bottom) are black.
class TwoColourImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  TwoColourImage(std::uint32_t w, std::uint32_t h, bool (*dark)(std::uint32_t, std::uint32_t))
      : m_w(w), m_h(h), m_dark(dark) {}
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return 1; }
  std::uint32_t numColors() const override { return 2; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 8; }
  void paletteData(std::uint8_t* bytes) const override {
    // White first, so that the darker colour is the second.
    const std::uint8_t quads[8] = {255, 255, 255, 0, 0, 0, 0, 0};
    std::copy(quads, quads + 8, bytes);
  }
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    std::fill(bytes, bytes + count * scanLineSize(), 0);
    for (std::uint32_t i = 0; i < count; ++i)
      for (std::uint32_t x = 0; x < m_w; ++x)
        if (m_dark(x, first + i)) bytes[i * scanLineSize() + x / 8] |= std::uint8_t(0x80 >> (x % 8));
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.bitsPerPixel = 1;
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w, m_h;
  bool (*m_dark)(std::uint32_t, std::uint32_t);
};

bool leftHalfDark(std::uint32_t x, std::uint32_t) { return x < 50; }
bool oneInFourDark(std::uint32_t x, std::uint32_t y) { return x % 2 == 0 && y % 2 == 0; }

// Catches two-colour images drawn in their file's colours, or with the
// wrong pixels transparent: black pixels take the entity's red, white ones
// the background (green here, white under the monochrome policy) unless
// the image is transparent, where the page shows through; a stencil paints
// the black pixels in the entity colour.
TEST(PdfExportImage, TwoColourImagesInTheDrawingsColours) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  struct Row {
    const char* name;
    bool transparent, stencil;
    std::int32_t policy;
    const char* key;
    long dark, light;
  } rows[] = {
      {"opaque", false, false, 0, "/Indexed", 0xFF0000, 0x00FF00},
      {"transparent", true, false, 0, "/Mask", 0xFF0000, 0xFFFFFF},
      {"stencil", true, true, 0, "/ImageMask true", 0xFF0000, 0xFFFFFF},
      {"monochrome", false, false, 1, "/DeviceGray", 0x000000, 0xFFFFFF},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PDFExportParams params;
    params.geometryResolution = 72;
    params.monochromeImageResolution = 72;
    params.bitonalStencil = r.stencil;
    params.colorPolicy = r.policy;
    params.backgroundColor = 0x00FF00;
    ImagePage page(params);
    ZaGiSubEntityTraitsData traits;
    traits.setTrueColor(ZaCmEntityColor(255, 0, 0));
    page.geometry.setTraits(traits, ZaString());
    TwoColourImage image(100, 100, leftHalfDark);
    page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), &image,
                                  nullptr, 0, r.transparent, 50, 50, 0);
    const std::string pdf = page.written();
    EXPECT_NE(pdf.find(r.key), std::string::npos);
    EXPECT_NE(pdf.find("/BitsPerComponent 1"), std::string::npos);
    const std::string ppm = renderedPage(pdf, "bitonal");
    ASSERT_FALSE(ppm.empty());
    EXPECT_EQ(pixelOf(ppm, 125, 150), r.dark);
    EXPECT_EQ(pixelOf(ppm, 175, 150), r.light);
  }
}

// Catches a reduced two-colour image thresholded instead of dithered: one
// pixel in four black, reduced to 2/3, averages to a light gray that a
// threshold turns all white; dithering keeps about a quarter black.
TEST(PdfExportImage, ReducedTwoColourImageIsDithered) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  PDFExportParams params;  // 600 units per inch, target 400
  ImagePage page(params);
  TwoColourImage image(90, 90, oneInFourDark);
  page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), &image,
                                nullptr, 0, false, 50, 50, 0);
  const std::string pdf = page.written();
  EXPECT_NE(pdf.find("/Width 60"), std::string::npos);
  const std::string ppm = renderedPage(pdf, "dither");
  ASSERT_FALSE(ppm.empty());
  int dark = 0, all = 0;
  for (int y = 300 - 185; y < 300 - 105; ++y)
    for (int x = 105; x < 185; ++x, ++all) dark += ((pixelOf(ppm, x, y) >> 16) & 0xFF) < 128 ? 1 : 0;
  EXPECT_NEAR(double(dark) / all, 0.25, 0.1);
}

// Catches an enlarged two-colour image thresholded, or graded in other
// colours than the drawing's: 10 pixels of 24 units, the left half black,
// enlarged four times (3 to 12 dots per inch) by the bicubic filter; its
// two middle columns (gray 93 and 162 there, computed outside with the
// Mitchell-Netravali kernel) blend the entity's red into the background's
// green. A transparent image keeps one bit: its lighter half is masked.
TEST(PdfExportImage, EnlargedTwoColourImageGradedInTheDrawingsColours) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  struct Row {
    const char* name;
    bool transparent;
    const char* bits;
    long left, darkerMiddle, lighterMiddle, right;
  } rows[] = {
      {"opaque", false, "/BitsPerComponent 8", 0xFF0000, 0xA25D00, 0x5DA200, 0x00FF00},
      {"transparent", true, "/BitsPerComponent 1", 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PDFExportParams params;
    params.geometryResolution = 72;
    params.monochromeImageResolution = 12;
    params.allowImageUpsampling = true;
    params.backgroundColor = 0x00FF00;
    ImagePage page(params);
    ZaGiSubEntityTraitsData traits;
    traits.setTrueColor(ZaCmEntityColor(255, 0, 0));
    page.geometry.setTraits(traits, ZaString());
    TwoColourImage image(10, 10, [](std::uint32_t x, std::uint32_t) { return x < 5; });
    page.geometry.rasterImageProc(ZaGePoint3d(30, 30, 0), ZaGeVector3d(24, 0, 0), ZaGeVector3d(0, 24, 0), &image,
                                  nullptr, 0, r.transparent, 50, 50, 0);
    const std::string pdf = page.written();
    EXPECT_NE(pdf.find("/Width 40"), std::string::npos);
    EXPECT_NE(pdf.find(r.bits), std::string::npos);
    const std::string ppm = renderedPage(pdf, "graded");
    ASSERT_FALSE(ppm.empty());
    // Columns of 6 points from x = 30 (drawn unsmoothed at six times); the
    // middle ones start at 144 and 150.
    const long probes[4][2] = {{40, r.left}, {147, r.darkerMiddle}, {153, r.lighterMiddle}, {260, r.right}};
    for (const auto& probe : probes) {
      SCOPED_TRACE(probe[0]);
      const long got = pixelOf(ppm, int(probe[0]), 150);
      for (int shift : {16, 8, 0}) EXPECT_NEAR((got >> shift) & 0xFF, (probe[1] >> shift) & 0xFF, 3);
    }
  }
}

// Catches brightness, contrast or fade ignored, or faded towards another
// colour than the background: the quadrant image's red (bottom left) and
// yellow (top right) through the raster processor's published curves.
TEST(PdfExportImage, BrightnessContrastAndFade) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  struct Row {
    const char* name;
    double brightness, contrast, fade;
    long red, yellow;
  } rows[] = {
      {"neutral", 50, 50, 0, 0xFF0000, 0xFFFF00},
      {"darkest", 0, 50, 0, 0x000000, 0x000000},
      {"brightness 75", 75, 50, 0, 0xFF3F3F, 0xFFFF3F},
      {"no contrast", 50, 0, 0, 0x7F7F7F, 0x7F7F7F},
      {"half faded to blue", 50, 50, 50, 0x800080, 0x808080},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PDFExportParams params;
    params.geometryResolution = 72;
    params.colorImageResolution = 72;
    params.backgroundColor = 0xFF0000;  // blue, red in the low byte
    ImagePage page(params);
    QuadImage image(false);
    page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(50, 0, 0), ZaGeVector3d(0, 50, 0), &image,
                                  nullptr, 0, false, r.brightness, r.contrast, r.fade);
    const std::string ppm = renderedPage(page.written(), "adjust");
    ASSERT_FALSE(ppm.empty());
    EXPECT_EQ(pixelOf(ppm, 125, 175), r.red);
    EXPECT_EQ(pixelOf(ppm, 175, 125), r.yellow);
  }
}

/// A 2 x 2 BGRA image, bottom row red and green, top row blue and yellow,
/// with an alpha per pixel in that order.
class AlphaQuadImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  explicit AlphaQuadImage(std::array<std::uint8_t, 4> alpha) : m_alpha(alpha) {}
  std::uint32_t pixelWidth() const override { return 2; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return 32; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    const std::uint8_t bgr[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 0, 255, 255}};
    for (std::uint32_t i = 0; i < count; ++i)
      for (int x = 0; x < 2; ++x) {
        std::uint8_t* px = bytes + i * scanLineSize() + 4 * x;
        std::copy_n(&bgr[first + i][3 * x], 3, px);
        px[3] = m_alpha[(first + i) * 2 + x];
      }
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.setBGRA();
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::array<std::uint8_t, 4> m_alpha;
};

// Catches the alpha channel ignored or read as the wrong mask: a fully
// transparent pixel shows the page (white) either way; a half transparent
// one blends with it when the drawing honours transparency (a soft mask)
// and is painted fully otherwise (a stencil mask of the clear pixels); an
// opaque image gets no mask.
TEST(PdfExportImage, AlphaChannelBecomesAMask) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  struct Row {
    const char* name;
    std::array<std::uint8_t, 4> alpha;  // red, green, blue, yellow
    bool transparency;
    const char* key;
    long red, green, blue, yellow;
  } rows[] = {
      {"soft", {255, 0, 128, 255}, true, "/SMask", 0xFF0000, 0xFFFFFF, 0x7F7FFF, 0xFFFF00},
      {"stencil", {255, 0, 128, 255}, false, "/Mask", 0xFF0000, 0xFFFFFF, 0x0000FF, 0xFFFF00},
      {"clear only", {255, 0, 255, 255}, true, "/Mask", 0xFF0000, 0xFFFFFF, 0x0000FF, 0xFFFF00},
      {"opaque", {255, 255, 255, 255}, true, nullptr, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PDFExportParams params;
    params.geometryResolution = 72;
    params.colorImageResolution = 72;
    ImagePage page(params);
    AlphaQuadImage image(r.alpha);
    page.geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(50, 0, 0), ZaGeVector3d(0, 50, 0), &image,
                                  nullptr, 0, r.transparency, 50, 50, 0);
    const std::string pdf = page.written();
    if (r.key) EXPECT_NE(pdf.find(r.key), std::string::npos);
    else EXPECT_EQ(pdf.find("Mask"), std::string::npos);
    const std::string ppm = renderedPage(pdf, "alpha");
    ASSERT_FALSE(ppm.empty());
    const long probes[4][3] = {{125, 175, r.red}, {175, 175, r.green}, {125, 125, r.blue}, {175, 125, r.yellow}};
    for (const auto& probe : probes) {
      SCOPED_TRACE(probe[0] * 1000 + probe[1]);
      const long got = pixelOf(ppm, int(probe[0]), int(probe[1]));
      for (int shift : {16, 8, 0}) EXPECT_NEAR((got >> shift) & 0xFF, (probe[2] >> shift) & 0xFF, 2);
    }
  }
}

// Catches a rendered bitmap placed off its rectangle, resampled or
// JPEG-compressed when only drawing images are to be: the 100 x 100 bitmap
// fills the device rectangle (100, 100)-(300, 200), and is a DCT stream only
// when rendered bitmaps are asked to be one too.
TEST(PdfExportImage, RenderedBitmapFillsItsRectangle) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "jpeg for rendered bitmaps" : "flate for rendered bitmaps");
    PDFExportParams params;
    params.geometryResolution = 72;
    params.jpegForRenderedBitmaps = jpeg;
    ImagePage page(params);
    page.d.doc.dctEncode = true;
    PlainImage image(100, 100);
    page.geometry.dc_raster_image(image, ZaGsDCRectDouble{100, 100, 300, 200});
    const std::string pdf = page.written();
    EXPECT_EQ(pdf.find("/DCTDecode") != std::string::npos, jpeg);
    EXPECT_NE(pdf.find("/Width 100"), std::string::npos);
    EXPECT_TRUE(page.d.doc.dctEncode) << "the document's switch is restored";
    const std::string ppm = renderedPage(pdf, "rendered");
    ASSERT_FALSE(ppm.empty());
    // Rows counted from the top of the 300-point page.
    EXPECT_NEAR(pixelOf(ppm, 110, 190) & 0xFF, 200, 8) << "inside, near the lower left";
    EXPECT_NEAR(pixelOf(ppm, 290, 110) & 0xFF, 200, 8) << "inside, near the upper right";
    EXPECT_EQ(pixelOf(ppm, 200, 90), 0xFFFFFF) << "above";
    EXPECT_EQ(pixelOf(ppm, 90, 150), 0xFFFFFF) << "left of it";
  }
}

}  // namespace zatest_PdfExportImageTest
