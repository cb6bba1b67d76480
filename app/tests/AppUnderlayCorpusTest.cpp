// The corpus drawing Underlay (DXF and DWG, 2004 format) places page 1 of
// "../../../dxf.pdf" three times: rotated, scaled by 1.1, faded, with less
// contrast, two of them clipped by inverted boundaries. Where that file is
// missing the converter draws the three text lines of a missing reference
// for each of them. In a scratch tree where the name resolves to a page
// made here (7 by 9 inches, black with one white window) the converted
// page, rendered by pdftoppm, shows that page (as pdftoppm renders it) at
// each reference's place, shaded as its fade and contrast ask, and the
// background inside the holes of the inverted clips.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppJobFixture.h"

namespace zatest_AppUnderlayCorpusTest {
namespace fs = std::filesystem;

const fs::path kDrawings = fs::path(ZA_CORPUS_DIR) / "dwg" / "2004";

struct Point {
  double x, y;
};

/// One underlay reference of the drawing, as its DXF text gives it (groups
/// 10, 20, 41 and 50); the hole is the boundary kept in the round-trip
/// record of an inverted clip, in page inches. The grey is a black page
/// pixel after the reference's fade (282) and contrast (281) on white
/// paper: fade + (0.2 + 0.75 fade)(1 - contrast), times 255, truncated.
struct Reference {
  const char* handle;
  Point position;
  double scale, degrees;
  int grey;
  std::vector<Point> hole;
};

const std::vector<Reference>& references() {
  static const std::vector<Reference> table = {
      {"276", {1508.487568332031, 1954.811392707071}, 1.1, 5.0, 55, {}},  // fade 12, contrast 67, not clipped
      {"405", {1516.597972682245, 1953.917302167138}, 1.1, 0.0, 119,      // fade 33, contrast 69
       {{0.3549294727022243, 1.093536661750931}, {1.907802309016005, 1.093536661750931},
        {1.907802309016005, 7.635167295046812}, {0.3549294727022243, 7.635167295046812}}},
      {"406", {1503.050152518346, 1952.07702599187}, 1.1, 10.0, 170,  // fade 45, contrast 59
       {{2.191885736127233, 4.577875369828461}, {0.0, 2.56916000000001}, {1.667859507433377, 1.039931542770091},
        {5.389510587253653, 2.950369273684827}}},
  };
  return table;
}

constexpr double kPageWidth = 7, kPageHeight = 9;  // inches
constexpr double kMargin = 0.15;                    // page inches kept clear of every edge

/// The page: black, with a white window off its centre, so that a mirrored,
/// turned or shifted placement moves the window.
std::string pagePdf() {
  const std::string content = "0 g 0 0 504 648 re f 1 g 252 216 180 324 re f\n";
  return "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 504 648] /Contents 4 0 R >> endobj\n"
         "4 0 obj << /Length " +
         std::to_string(content.size()) + " >> stream\n" + content +
         "endstream endobj\ntrailer << /Root 1 0 R >>\n";
}

/// A pdftoppm rendering of page 1 in grey, without smoothing (which would
/// show the seams between the strips of a large picture).
struct Grey {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  int at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[std::size_t(y) * w + x] : 255; }
};

Grey render(const fs::path& dir, const std::string& pdf, int dpi) {
  Grey g;
  const std::string run = "cd '" + dir.string() + "' && pdftoppm -gray -aa no -aaVector no -r " +
                          std::to_string(dpi) + " -f 1 -l 1 -singlefile " + pdf + " render > /dev/null 2>&1";
  if (std::system(run.c_str()) != 0) return g;
  std::ifstream in(dir / "render.pgm", std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> g.w >> g.h >> max;
  in.get();
  g.px.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (g.px.size() != std::size_t(g.w) * std::size_t(g.h)) g = Grey{};
  fs::remove(dir / "render.pgm");
  return g;
}

Point toWorld(const Reference& r, Point p) {
  const double a = r.degrees * std::numbers::pi / 180, x = p.x * r.scale, y = p.y * r.scale;
  return {r.position.x + x * std::cos(a) - y * std::sin(a), r.position.y + x * std::sin(a) + y * std::cos(a)};
}

Point toPage(const Reference& r, Point w) {
  const double a = r.degrees * std::numbers::pi / 180, x = w.x - r.position.x, y = w.y - r.position.y;
  return {(x * std::cos(a) + y * std::sin(a)) / r.scale, (-x * std::sin(a) + y * std::cos(a)) / r.scale};
}

bool onPage(Point p, double grow) {
  return p.x > -grow && p.y > -grow && p.x < kPageWidth + grow && p.y < kPageHeight + grow;
}

double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

/// 1 inside the polygon, 0 outside, -1 within the margin of its outline.
int polygonSide(Point p, const std::vector<Point>& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if (segmentDistance(p, a, b) < kMargin) return -1;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? 1 : 0;
}

/// The world box of the three placed pages.
void worldBox(Point& min, Point& max) {
  min = {1e300, 1e300}, max = {-1e300, -1e300};
  for (const Reference& r : references())
    for (Point corner : {Point{0, 0}, Point{kPageWidth, 0}, Point{0, kPageHeight}, Point{kPageWidth, kPageHeight}}) {
      const Point w = toWorld(r, corner);
      min = {std::min(min.x, w.x), std::min(min.y, w.y)}, max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
}

/// The grey expected at a world point: -1 where it is not one reference's
/// alone or lies near an edge of its page, its clip or the page's window.
int expectedGrey(Point world, const Grey& source, int sourceDpi, std::size_t& owner) {
  std::size_t near = 0;
  for (std::size_t i = 0; i < references().size(); ++i) {
    const Point p = toPage(references()[i], world);
    if (onPage(p, kMargin)) ++near, owner = i;
  }
  const Reference& r = references()[owner];
  const Point p = toPage(r, world);
  if (near != 1 || !onPage(p, -kMargin)) return -1;
  const int side = r.hole.empty() ? 0 : polygonSide(p, r.hole);
  if (side != 0) return side < 0 ? -1 : 255;
  // The source's pixels around the point must agree: no window edge there.
  const int cx = int(p.x * sourceDpi), cy = int((kPageHeight - p.y) * sourceDpi), reach = int(kMargin * sourceDpi);
  const bool dark = source.at(cx, cy) < 128;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if ((source.at(cx + dx, cy + dy) < 128) != dark) return -1;
  return dark ? r.grey : 255;
}

/// Counts of compared and wrong pixels per reference.
struct Tally {
  std::vector<int> compared = std::vector<int>(3), wrong = std::vector<int>(3), holes = std::vector<int>(3);
};

/// Compares the converted page with the source page placed by the table.
/// The drawing's extents (the three placed pages) fill the rendering's
/// non-white box, which fixes the mapping of world units to pixels.
Tally compare(const Grey& page, const Grey& source, int sourceDpi) {
  Tally t;
  int left = page.w, right = -1, top = page.h, bottom = -1;
  for (int y = 0; y < page.h; ++y)
    for (int x = 0; x < page.w; ++x)
      if (page.at(x, y) < 250) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                               bottom = std::max(bottom, y);
  Point min, max;
  worldBox(min, max);
  const double k = (right + 1 - left) / (max.x - min.x);
  EXPECT_NEAR(bottom + 1 - top, k * (max.y - min.y), 3.0) << "the page is not the drawing's extents";
  for (double wy = min.y; wy < max.y; wy += 0.05) {
    for (double wx = min.x; wx < max.x; wx += 0.05) {
      std::size_t owner = 0;
      const int expected = expectedGrey({wx, wy}, source, sourceDpi, owner);
      if (expected < 0) continue;
      const int got = page.at(left + int((wx - min.x) * k), top + int((max.y - wy) * k));
      ++t.compared[owner];
      t.holes[owner] += expected == 255 && !references()[owner].hole.empty() &&
                        polygonSide(toPage(references()[owner], {wx, wy}), references()[owner].hole) == 1;
      t.wrong[owner] += std::abs(got - expected) > 8;
    }
  }
  return t;
}

bool toolsPresent() {
  return std::system("qpdf --version > /dev/null 2>&1") == 0 && std::system("pdftoppm -v > /dev/null 2>&1") == 0 &&
         std::system("pdftotext -v > /dev/null 2>&1") == 0;
}

}  // namespace zatest_AppUnderlayCorpusTest
namespace zatest_AppUnderlayCorpusTest {
using zatest_support::AppJobFixture;
using zatest_support::convertInto;
using zatest_support::runCommand;

class AppUnderlayCorpus : public AppJobFixture {};

// Catches a missing underlay file drawn as nothing, as a page, or with the
// wrong sheet or file name, for either reader of the drawing, and a report
// that does not name it (once, though three references use it).
TEST_F(AppUnderlayCorpus, MissingPdfLeavesTheMissingReferenceText) {
  if (!fs::exists(kDrawings / "Underlay.dxf") || !fs::exists(kDrawings / "Underlay.dwg"))
    GTEST_SKIP() << "corpus drawing Underlay absent";
  if (!toolsPresent()) GTEST_SKIP() << "qpdf or poppler tools missing";
  if (fs::exists(kDrawings / "../../../dxf.pdf")) GTEST_SKIP() << "the referenced PDF is present";
  for (const char* name : {"Underlay.dxf", "Underlay.dwg"}) {
    SCOPED_TRACE(name);
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(convertInto(dir, kDrawings / name), 0);
    std::string text = runCommand("pdftotext -raw '" + (dir / "out.pdf").string() + "' -").out;
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    const std::string lines = "Sheet:1File:../../../dxf.pdfMissingorinvalidreference";
    int found = 0;
    for (std::size_t at = text.find(lines); at != std::string::npos; at = text.find(lines, at + 1)) ++found;
    EXPECT_EQ(found, 3) << text;
    std::ifstream in(dir / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    std::vector<std::string> underlays;
    for (const auto& w : report["export_warnings"])
      if (w.get<std::string>().find("Underlay") != std::string::npos) underlays.push_back(w.get<std::string>());
    EXPECT_EQ(underlays, (std::vector<std::string>{"Warning: Underlay file '../../../dxf.pdf' was not found."}));
  }
}

// Catches an underlay page left off, placed away from its position,
// rotation or scale, mirrored, drawn without its fade and contrast, its
// inverted clip drawn as a plain clip (page only inside the hole) or
// ignored (page over the hole), for either reader of the drawing.
TEST_F(AppUnderlayCorpus, PageDrawsAtEachReferenceShadedAndClipped) {
  if (!fs::exists(kDrawings / "Underlay.dxf") || !fs::exists(kDrawings / "Underlay.dwg"))
    GTEST_SKIP() << "corpus drawing Underlay absent";
  if (!toolsPresent()) GTEST_SKIP() << "qpdf or poppler tools missing";
  // The drawings three folders down, so that "../../../dxf.pdf" is the page.
  fs::create_directories(dir / "a" / "b" / "c");
  for (const char* name : {"Underlay.dxf", "Underlay.dwg"}) fs::copy_file(kDrawings / name, dir / "a/b/c" / name);
  std::ofstream(dir / "raw.pdf", std::ios::binary) << pagePdf();
  runCommand("cd '" + dir.string() + "' && qpdf raw.pdf dxf.pdf > /dev/null 2>&1");
  ASSERT_TRUE(fs::exists(dir / "dxf.pdf"));
  constexpr int kSourceDpi = 20;
  const Grey source = render(dir, "dxf.pdf", kSourceDpi);
  ASSERT_EQ(source.w, 140);
  for (const char* name : {"a/b/c/Underlay.dxf", "a/b/c/Underlay.dwg"}) {
    SCOPED_TRACE(name);
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(convertInto(dir, name), 0);
    std::string text = runCommand("pdftotext -raw '" + (dir / "out.pdf").string() + "' -").out;
    EXPECT_EQ(text.find("Missing"), std::string::npos);
    const Grey page = render(dir, "out.pdf", 50);
    ASSERT_GT(page.w, 0);
    const Tally t = compare(page, source, kSourceDpi);
    for (std::size_t i = 0; i < references().size(); ++i) {
      SCOPED_TRACE(references()[i].handle);
      EXPECT_GT(t.compared[i], 10000);
      if (!references()[i].hole.empty()) {
        EXPECT_GT(t.holes[i], 1000);
      }
      EXPECT_EQ(t.wrong[i], 0);
    }
  }
}

}  // namespace zatest_AppUnderlayCorpusTest
