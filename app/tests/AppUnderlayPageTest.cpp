// PDF underlays on the page: a drawing written here places page 1 of a PDF
// made here with qpdf (its left half black) and clips it by the rectangle
// (2,1)-(6,3) of the page's own units (inches); two points mark the
// corners (0,0) and (10,5) of the drawing's extents. The converted page,
// rendered by pdftoppm, is dark exactly where the clip keeps the page's
// black half, as pdftoppm renders the PDF itself there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zatest_AppUnderlayPageTest {
namespace fs = std::filesystem;

const char* kPdf =
    "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 720 360] /Contents 4 0 R >> endobj\n"
    "4 0 obj << /Length 21 >> stream\n0 g 0 0 360 360 re f\nendstream endobj\n"
    "trailer << /Root 1 0 R >>\n";

/// Group code and value lines of a DXF file.
std::string dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string out;
  for (const auto& [code, value] : groups) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

std::string drawing(const std::string& pdfPath) {
  return dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1024"}, {9, "$PDFFRAME"}, {70, "0"},
              {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
              {0, "POINT"}, {5, "A0"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPoint"},
              {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
              {0, "POINT"}, {5, "A1"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbPoint"},
              {10, "10.0"}, {20, "5.0"}, {30, "0.0"},
              {0, "PDFUNDERLAY"}, {5, "A2"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbUnderlayReference"},
              {340, "B2"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {280, "3"}, {281, "100"}, {282, "0"},
              {11, "2.0"}, {21, "1.0"}, {11, "6.0"}, {21, "3.0"},
              {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
              {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {3, "ACAD_PDFDEFINITIONS"},
              {350, "B1"},
              {0, "DICTIONARY"}, {5, "B1"}, {330, "C"}, {100, "AcDbDictionary"}, {3, "sheet"}, {350, "B2"},
              {0, "PDFDEFINITION"}, {5, "B2"}, {330, "B1"}, {100, "AcDbUnderlayDefinition"}, {1, pdfPath},
              {2, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
}

/// A pdftoppm rendering of page 1 in grey, as rows of dark flags.
struct Dark {
  int w = 0, h = 0;
  std::vector<bool> px;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[std::size_t(y) * w + x]; }
};

Dark render(const fs::path& dir, const std::string& pdf, int dpi) {
  Dark d;
  const std::string run = "cd '" + dir.string() + "' && pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 " +
                          pdf + " render > /dev/null 2>&1";
  if (std::system(run.c_str()) != 0) return d;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".pgm" || entry.path().filename().string().rfind("render", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> d.w >> d.h >> max;
    in.get();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (unsigned char c : bytes) d.px.push_back(c < 128);
    fs::remove(entry.path());
    break;
  }
  return d;
}

}  // namespace zatest_AppUnderlayPageTest
namespace zatest_AppUnderlayPageTest {

// Catches a PDF underlay left off the page (no module, no definition
// class, the record read as a stand-in), drawn unclipped, clipped to the
// wrong corner, or placed away from its position and scale.
TEST(AppUnderlayPage, PdfPageDrawsInsideItsClip) {
  if (std::system("qpdf --version > /dev/null 2>&1") != 0 || std::system("pdftoppm -v > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "qpdf or pdftoppm missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_underlay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  std::ofstream(dir / "raw.pdf", std::ios::binary) << kPdf;
  // qpdf writes the file with its cross-reference table.
  std::system(("cd '" + dir.string() + "' && qpdf raw.pdf page.pdf > /dev/null 2>&1").c_str());
  ASSERT_TRUE(fs::exists(dir / "page.pdf"));
  std::ofstream(dir / "underlay.dxf", std::ios::binary) << drawing((dir / "page.pdf").string());
  std::ofstream(dir / "job.json")
      << R"({"Input-options":{"Input-file":"underlay.dxf","Output-file":"out.pdf","Output-json":"report.json",)"
      << R"("Temp-path":"tmp"},"User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
  const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const Dark page = render(dir, "out.pdf", 60), source = render(dir, "page.pdf", 20);
  ASSERT_GT(page.w, 0);
  ASSERT_EQ(source.w, 200);
  // The two points are the outermost dark pixels: they fix the mapping of
  // drawing units to pixels.
  int left = page.w, right = -1, top = page.h, bottom = -1;
  for (int y = 0; y < page.h; ++y)
    for (int x = 0; x < page.w; ++x)
      if (page.at(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                         bottom = std::max(bottom, y);
  ASSERT_GT(right - left, 100);
  const double sx = (right - left) / 10.0, sy = (bottom - top) / 5.0;
  int compared = 0, wrong = 0;
  for (double u = 0.25; u < 10; u += 0.25) {
    for (double v = 0.25; v < 5; v += 0.25) {
      // Skip samples near an edge of the clip or of the page's black half.
      auto nearLine = [](double a, std::initializer_list<double> lines) {
        for (double l : lines)
          if (std::abs(a - l) < 0.1) return true;
        return false;
      };
      if (nearLine(u, {2, 5, 6}) || nearLine(v, {1, 3})) continue;
      const bool inside = u > 2 && u < 6 && v > 1 && v < 3;
      const bool expected = inside && source.at(int(u * 20), int((5 - v) * 20));
      const bool got = page.at(left + int(u * sx + 0.5), bottom - int(v * sy + 0.5));
      ++compared;
      wrong += got != expected;
    }
  }
  EXPECT_GT(compared, 500);
  EXPECT_EQ(wrong, 0);
  fs::remove_all(dir);
}

}  // namespace zatest_AppUnderlayPageTest
