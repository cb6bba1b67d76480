#include <gtest/gtest.h>

#include "PdfUnderlayTestSupport.h"
#include "pdfunderlay/import/ZaPdfImport.h"

namespace zatest_PdfImportDriverTest {

using namespace zatest_pdfunderlay;

/// Records each path's clip flag, cosmetic lines, clip calls and images.
struct ClipGrabber : ZaPdfImportBaseObjectGrabber {
  bool clipping = true;
  std::string dashes;
  bool imageClipping = false;
  std::vector<ZaPdfImportPathData> boundary;
  std::vector<std::string> lines;
  bool needToAddGraphics(bool*) override { return true; }
  bool needToAddImage(bool*) override { return true; }
  void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor* fill,
               const ZaPdfImportColor* stroke, const float* width, bool, const wchar_t*, bool crossesClip,
               const LineTypeInfo* lineType, const char*, bool) override {
    for (int i = 0; lineType && i < lineType->count; ++i) dashes += std::to_string(lineType->pattern[i] * 72) + " ";
    if (lineType) dashes += "phase " + std::to_string(lineType->phase);
    char text[160];
    std::snprintf(text, sizeof text, "path n=%lu first=%.4f,%.4f fill=%d stroke=%d w=%s %s", count,
                  points[0].point.x, points[0].point.y, fill->alpha, stroke->alpha, width ? "set" : "none",
                  crossesClip ? "crossing" : "inside");
    lines.push_back(text);
  }
  void addCosmeticLine(const ZaPdfImportPoint* from, const ZaPdfImportPoint* to, const ZaPdfImportColor* color, bool,
                       const wchar_t*, const char*, bool crossesClip) override {
    char text[160];
    std::snprintf(text, sizeof text, "line %.4f,%.4f %.4f,%.4f color=%d,%d,%d %s", from->x, from->y, to->x, to->y,
                  color->red, color->green, color->blue, crossesClip ? "crossing" : "inside");
    lines.push_back(text);
  }
  void addClipPath(const ZaPdfImportPathData*, unsigned long count) override {
    lines.push_back("clip n=" + std::to_string(count));
  }
  void SaveClipState() override { lines.push_back("save"); }
  void RestoreClipState(bool) override { lines.push_back("restore"); }
  bool getClipBoundary(std::vector<ZaPdfImportPathData>& out) override {
    out = boundary;
    return !boundary.empty();
  }
  bool isImageClippingEnabled() const override { return imageClipping; }
  std::vector<std::string> indexes;
  void addImage(const BmiHeaderInfo* header, const unsigned char* pixels, const ZaPdfImportRect* rect,
                const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*, const ImageIndexInfo* index) override {
    if (index)
      indexes.push_back(std::to_string(index->objectNumber) + "/" + std::to_string(index->clipIndex) +
                        (index->seenBefore ? " seen" : " new"));
    // The pixel in the middle of the picture, blue green red alpha.
    const unsigned char* mid = pixels + (header->height / 2) * header->pitch + (header->width / 2) * 4;
    char text[200];
    std::snprintf(text, sizeof text, "image %dx%d size=%.4f,%.4f at=%.4f,%.4f mid=%d,%d,%d,%d", header->width,
                  header->height, m->a * rect->right, m->d * rect->bottom, m->e, m->f, mid[0], mid[1], mid[2],
                  mid[3]);
    lines.push_back(text);
  }
  bool isClippingEnabled() const override { return clipping; }
  float getWidth() override { return 612; }
  float getHeight() override { return -792; }
};

std::vector<std::string> pageObjects(const std::string& content) {
  return {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /XObject << /Im1 5 0 R /Mk 6 0 R >> >> >>",
      stream("", content),
      // 2 x 2 pixels: red, green / blue, white.
      stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/Filter /ASCIIHexDecode",
             "FF0000 00FF00 0000FF FFFFFF>"),
      // An 8 x 1 stencil: the left half paints.
      stream("/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1 "
             "/Decode [1 0] /Filter /ASCIIHexDecode",
             "F0>"),
  };
}

std::vector<std::string> import(const std::string& name, const std::string& content, ClipGrabber& grabber) {
  FPDF_DOCUMENT doc = FPDF_LoadDocument(makePdf(name, pageObjects(content)).c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  EXPECT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return grabber.lines;
}

const char* kRectClip = "100 100 200 200 re W n ";
const char* kTriangleClip = "100 100 m 300 100 l 200 300 l h W n ";

// Catches objects classified against the wrong clip: a rectangle decides
// inside, crossing and outside (dropped); a clip that is not a rectangle
// makes everything crossing; without clipping nothing is dropped; the
// grabber's boundary is no rectangle, so nothing under it is inside.
TEST(PdfImportDriver, PathsAgainstTheClip) {
  const std::string inside = "150 150 50 50 re f ", partly = "250 250 100 100 re f ", outside = "400 400 50 50 re f ";
  const std::string three = inside + partly + outside;
  const std::string in = "path n=4 first=2.0833,2.0833 fill=255 stroke=0 w=none ";
  const std::string part = "path n=4 first=3.4722,3.4722 fill=255 stroke=0 w=none ";
  const std::string out = "path n=4 first=5.5556,5.5556 fill=255 stroke=0 w=none ";
  struct Case {
    const char* name;
    std::string content;
    bool clipping;
    bool boundary;
    std::vector<std::string> expected;
  } cases[] = {
      {"rect", kRectClip + three, true, false, {in + "inside", part + "crossing"}},
      {"triangle", kTriangleClip + three, true, false, {in + "crossing", part + "crossing", out + "crossing"}},
      {"noclipping", kRectClip + three, false, false, {in + "crossing", part + "crossing", out + "crossing"}},
      {"boundary", kRectClip + inside, true, true, {in + "crossing"}},
      {"unclipped", three, true, false, {in + "inside", part + "inside", out + "inside"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipGrabber grabber;
    grabber.clipping = c.clipping;
    if (c.boundary) grabber.boundary = {{{0, 0}, kMove, false}, {{8, 0}, kLine, false}, {{8, 8}, kLine, true}};
    std::vector<std::string> lines = import(c.name, c.content, grabber);
    std::vector<std::string> paths;
    for (const std::string& l : lines)
      if (l.rfind("path", 0) == 0) paths.push_back(l);
    EXPECT_EQ(paths, c.expected);
  }
}

// Catches clip calls the grabber cannot pair: each clip is saved, set and
// restored once, nested clips inside their parents.
TEST(PdfImportDriver, ClipCallsNest) {
  ClipGrabber grabber;
  import("nest", std::string("q ") + kRectClip + "q " + kTriangleClip + "150 150 10 10 re f Q Q", grabber);
  const std::vector<std::string> expected = {
      "save",    "clip n=4", "save", "clip n=3", "path n=4 first=2.0833,2.0833 fill=255 stroke=0 w=none crossing",
      "restore", "restore",
  };
  EXPECT_EQ(grabber.lines, expected);
}

// Catches filled paths that enclose nothing passed as fills: two points
// are a cosmetic line in the fill colour, a path that runs there and back
// is stroked in the fill colour without a width.
TEST(PdfImportDriver, ZeroAreaFills) {
  ClipGrabber grabber;
  import("zero", "1 0 0 rg 100 100 m 200 200 l f 100 100 m 200 100 l 100 100 l f", grabber);
  const std::vector<std::string> expected = {
      "line 1.3889,1.3889 2.7778,2.7778 color=255,0,0 inside",
      "path n=3 first=1.3889,1.3889 fill=0 stroke=255 w=none inside",
  };
  EXPECT_EQ(grabber.lines, expected);
}

// Catches dashes passed in points or without their gaps negated, and the
// phase lost.
TEST(PdfImportDriver, DashedStroke) {
  ClipGrabber grabber;
  import("dash", "[3 2] 1 d 100 100 m 200 100 l S", grabber);
  EXPECT_EQ(grabber.dashes, "3.000000 -2.000000 phase 1.000000");
}

// Catches image clipping ignored: off, a crossing image is passed whole;
// on, an image outside the clip is dropped and one crossing it arrives as
// the part inside (the image 100 x 100 points at 100,100, the clip its
// left half: 50 x 100 points of the red and blue pixels at 2 pixels per
// point), an image mask in its fill colour.
TEST(PdfImportDriver, ImageClippingAndMasks) {
  const std::string crossing = std::string("q 100 100 50 100 re W n q 100 0 0 100 100 100 cm /Im1 Do Q Q ");
  const std::string outsideImage = "q 100 100 50 100 re W n q 100 0 0 100 300 300 cm /Im1 Do Q Q ";
  ClipGrabber off;
  std::vector<std::string> lines = import("imgoff", crossing + outsideImage, off);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "image 2x2 size=1.3889,1.3889 at=1.3889,1.3889 mid=255,255,255,255");
  ClipGrabber on;
  on.imageClipping = true;
  lines = import("imgon", crossing + outsideImage, on);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2].substr(0, 41), "image 50x100 size=0.6944,1.3889 at=1.3889");
  // The middle of the left half: the lower-left pixel of the image, blue.
  EXPECT_NE(lines[2].find("mid=255,0,0,255"), std::string::npos) << lines[2];
  ClipGrabber mask;
  lines = import("mask", "0 1 0 rg q 80 0 0 10 100 100 cm /Mk Do Q", mask);
  ASSERT_EQ(lines.size(), 1u);
  // Its middle pixel is the first of the right half: green, not painted.
  EXPECT_EQ(lines[0], "image 8x1 size=1.1111,0.1389 at=1.3889,1.3889 mid=0,255,0,0");
}

// Catches an image drawn again under the same clips not recognised (the
// grabber would define it twice) or one under other clips taken for the
// same: without image clipping the clips do not count.
TEST(PdfImportDriver, ImagesDrawnAgainKeepTheirIdentity) {
  const std::string image = "q 100 0 0 100 100 100 cm /Im1 Do Q ";
  const std::string underA = std::string("q ") + kRectClip + image + "Q ";
  const std::string underB = std::string("q ") + kTriangleClip + image + "Q ";
  ClipGrabber off;
  import("sameoff", image + image + underA, off);
  EXPECT_EQ(off.indexes, (std::vector<std::string>{"1/0 new", "1/0 seen", "1/0 seen"}));
  ClipGrabber on;
  on.imageClipping = true;
  import("sameon", underA + underB + underA + image, on);
  EXPECT_EQ(on.indexes, (std::vector<std::string>{"1/0 new", "1/1 new", "1/0 seen", "1/2 new"}));
}

}  // namespace zatest_PdfImportDriverTest
