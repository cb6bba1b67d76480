// Raster images reaching the PDF geometry: placed by their pixel vectors,
// bottom scan line at the origin, true-colour and palette pixels decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GiRasterImage.h"
#include "PDF2dExportDevice.h"
#include "PdfContentStream.h"
#include "PdfPages.h"
#include "PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "RxTestRuntime.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"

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
  // Four entries of four bytes each give the 16 bytes that paletteDataSize() reports and
  // paletteData() copies; the BGRA form has no palette, so both sizes are 0.
  std::uint32_t numColors() const override { return m_paletted ? 4 : 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return m_paletted ? 16 : 0; }
  void paletteData(std::uint8_t* bytes) const override {
    // Blue, green, red, reserved: red, green, blue, yellow.
    const std::uint8_t quads[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0};
    std::copy(quads, quads + 16, bytes);
  }
  // Offers no direct pointer, so the pixels can be had only through the copying overload below.
  const std::uint8_t* scanLines() const override { return nullptr; }
  // Copies count rows starting at row first, each placed scanLineSize() bytes after the one
  // before. There is no range check: first + count must not exceed 2.
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    // Bottom row red, green; top row blue, yellow.
    static const std::uint8_t bgra[2][8] = {{0, 0, 255, 255, 0, 255, 0, 255}, {255, 0, 0, 255, 0, 255, 255, 255}};
    // Two 8-bit pixels need two bytes; the two zeros after them pad the row to the 4-byte
    // alignment. Indices 0 and 1 pick red and green, 2 and 3 blue and yellow, so both forms show
    // the same picture.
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

// Returns the pixel packed as 0xRRGGBB, or -1 for another format, a position past the right or
// bottom edge, or truncated data. x and y count from the top left and must not be negative.
long pixelOf(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // The stream stops right after the maximum value, and one whitespace byte separates it from the
  // data. With the 15-byte header of a 300 x 300 image, pixel (125, 175) starts at 15 + 3 * (175 *
  // 300 + 125) = 157890.
  const std::size_t at = std::size_t(in.tellg()) + 1 + 3 * (std::size_t(y) * width + x);
  if (magic != "P6" || x >= width || y >= height || at + 2 >= ppm.size()) return -1;
  // The casts keep bytes of 0x80 and above from turning negative where char is signed.
  return long(std::uint8_t(ppm[at])) << 16 | long(std::uint8_t(ppm[at + 1])) << 8 | std::uint8_t(ppm[at + 2]);
}

// Catches images upside down, mirrored, misplaced or with wrong colours.
TEST(PdfExportImage, QuadrantsLandWhereTheirPixelsAre) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  // The process id keeps test processes running at the same time out of each other's folder.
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
    // At the 72 dpi used below, 300 points become 300 pixels, so probes can be given in points.
    box->set(0, 0, 300, 300);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    auto content = KV_PDF::PDFContentStream::createObject(doc, true);
    page->AddItem("Contents", content);
    root->AddKids(page);
    PdfExportParamsHolder holder(doc);
    // The geometry draws through this holder, so page and content stream are set before the image
    // is drawn.
    holder.setCurrentPage(page.get());
    holder.setContentCommands(content.get());
    PDF2dExportGeometry geometry;
    geometry.setParams(&holder);
    QuadImage image(paletted);
    // Each vector spans one pixel: two steps of 50 from (100, 100) make the image cover 100 to 200
    // both ways.
    geometry.rasterImageProc(ZaGePoint3d(100, 100, 0), ZaGeVector3d(50, 0, 0), ZaGeVector3d(0, 50, 0), &image, nullptr,
                             0, false, 50, 50, 0);
    auto out = pdftest::memoryOut();
    ASSERT_TRUE(doc.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::kPDFv1_7)));
    // The temporary stream closes at the end of this statement, so the file is complete before
    // pdftoppm reads it.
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
      // Exact colours can be expected because each image probe sits in the middle of a 50-point
      // square, away from blended edges. Red, bottom left, is centred 125 points up, which is row
      // 300 - 125 = 175.
      EXPECT_EQ(pixelOf(ppm, p.x, p.y), p.rgb);
    }
  }
  // A failed ASSERT returns before this line, which leaves the folder and its files in place.
  fs::remove_all(dir);
}

}  // namespace zatest_PdfExportImageTest
