#include <gtest/gtest.h>

#include <cmath>

#include "PdfUnderlayTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"

namespace zatest_PdfGeometryCacheTest {

using namespace zatest_pdfunderlay;

/// Takes every path and, when asked to, text; one line per call.
struct RecordingGrabber : ZaPdfImportBaseObjectGrabber {
  bool wantText = false;
  std::vector<std::string> lines;
  bool needToAddGraphics(bool*) override { return true; }
  bool needToAddText(bool*) override { return wantText; }
  void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor* fill,
               const ZaPdfImportColor* stroke, const float* width, bool visible, const wchar_t* layer, bool,
               const LineTypeInfo*, const char*, bool) override {
    char text[160];
    std::snprintf(text, sizeof text, "path n=%lu first=%.4f,%.4f fill=%d,%d,%d,%d stroke=%d,%d,%d,%d w=%.4f %s%s",
                  count, points[0].point.x, points[0].point.y, fill->red, fill->green, fill->blue, fill->alpha,
                  stroke->red, stroke->green, stroke->blue, stroke->alpha, width ? *width : -1.0,
                  visible ? "visible" : "hidden", layer && *layer ? " layer" : "");
    std::string line = text;
    if (layer && *layer) line += " " + std::string(layer, layer + std::wcslen(layer));
    lines.push_back(line);
  }
  void addText(const wchar_t* text, const PdfImportFontParams* font, const ZaPdfImportColor*,
               const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*) override {
    char at[96];
    std::snprintf(at, sizeof at, " h=%.4f w=%.4f at=%.4f,%.4f", font->height, font->width, m->e, m->f);
    lines.push_back("text " + std::string(text, text + std::wcslen(text)) + at);
  }
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return 612; }
  float getHeight() override { return -792; }
};

// Catches paths handed over in points instead of inches, widths in points
// instead of millimetres, or the layer of the content lost.
TEST(PdfImport, GrabberReceivesThePathsOfThePage) {
  std::string pdf = makePdf("import", sampleObjects());
  FPDF_DOCUMENT doc = FPDF_LoadDocument(pdf.c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  RecordingGrabber grabber;
  ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  // Written from the sample's content (points / 72; 4 points = 1.4111 mm).
  const std::vector<std::string> golden = {
      "path n=4 first=0.6944,8.3333 fill=255,0,0,255 stroke=0,0,0,0 w=-1.0000 visible",
      "path n=2 first=0.6944,6.9444 fill=0,0,0,0 stroke=0,0,255,255 w=1.4111 visible",
      "path n=4 first=4.1667,8.3333 fill=0,255,0,255 stroke=0,0,0,0 w=-1.0000 visible layer Walls",
      "path n=4 first=4.1667,6.2500 fill=0,0,0,255 stroke=0,0,0,0 w=-1.0000 visible layer Doors",
      "path n=4 first=4.1667,4.1667 fill=0,0,0,0 stroke=128,128,128,255 w=0.7056 visible",
  };
  EXPECT_EQ(grabber.lines, golden);
  grabber.lines.clear();
  grabber.wantText = true;
  FPDF_ImportPage(page, &grabber, 0);
  // Helvetica's widths of "Hello" (722 + 556 + 222 + 222 + 556 thousandths
  // of the size): 82.008 points.
  EXPECT_EQ(grabber.lines[2], "text Hello h=0.5000 w=1.1390 at=0.8333,5.5556");
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

/// Takes images only.
struct ImageGrabber : RecordingGrabber {
  bool needToAddImage(bool*) override { return true; }
  void addImage(const BmiHeaderInfo* header, const unsigned char* pixels, const ZaPdfImportRect* rect,
                const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*, const ImageIndexInfo*) override {
    char text[200];
    std::snprintf(text, sizeof text, "image %dx%d bpp%d rect=%.4f,%.4f m=%.4f,%.4f,%.4f,%.4f,%.4f,%.4f", header->width,
                  header->height, header->bitsPerPixel, rect->right, rect->bottom, m->a, m->b, m->c, m->d, m->e, m->f);
    lines.push_back(text);
    // Rows top-down, blue, green, red, alpha.
    std::string px;
    for (int i = 0; i < header->height * header->pitch; ++i) px += std::to_string(pixels[i]) + " ";
    lines.push_back(px);
  }
};

// Catches images handed over with rows or channels swapped or placed off
// their square on the page.
TEST(PdfImport, GrabberReceivesImages) {
  std::string pdf = makePdf("importimg", sampleObjects());
  FPDF_DOCUMENT doc = FPDF_LoadDocument(pdf.c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ImageGrabber grabber;
  ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  std::vector<std::string> images;
  for (std::size_t i = 0; i < grabber.lines.size(); ++i)
    if (grabber.lines[i].rfind("image", 0) == 0) images = {grabber.lines[i], grabber.lines[i + 1]};
  ASSERT_EQ(images.size(), 2u);
  // The 2 x 2 image drawn over (50, 200)-(150, 300) points: 1.3889 in a side,
  // lower-left corner at (0.6944, 2.7778) in; the first row is its top row
  // (red, green), the second (blue, white).
  EXPECT_EQ(images[0], "image 2x2 bpp32 rect=0.0278,0.0278 m=50.0000,0.0000,0.0000,50.0000,0.6944,2.7778");
  EXPECT_EQ(images[1], "0 0 255 255 0 255 0 255 255 0 0 255 255 255 255 255 ");
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

/// Declines text so that it arrives as outlines, and takes shadings.
struct OutlineGrabber : RecordingGrabber {
  std::size_t outlines = 0;
  std::vector<int> left, right;
  ZaPdfImportPoint low{1e9, 1e9}, high{-1e9, -1e9};
  bool needToAddText(bool* result) override {
    *result = false;
    return false;
  }
  bool needToAddShading(bool*) override { return true; }
  void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool, const wchar_t*, bool, const LineTypeInfo*, const char*,
               bool isTextOutline) override {
    if (!isTextOutline) return;
    ++outlines;
    for (unsigned long i = 0; i < count; ++i) {
      low.x = std::min(low.x, points[i].point.x), low.y = std::min(low.y, points[i].point.y);
      high.x = std::max(high.x, points[i].point.x), high.y = std::max(high.y, points[i].point.y);
    }
  }
  void addShading(const BmiHeaderInfo* header, const unsigned char* pixels, const ZaPdfImportRect*,
                  const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*) override {
    char text[160];
    std::snprintf(text, sizeof text, "shading %dx%d at %.4f,%.4f", header->width, header->height, m->e, m->f);
    lines.push_back(text);
    left = {pixels[2], pixels[1], pixels[0]};
    right = {pixels[header->pitch - 2], pixels[header->pitch - 3], pixels[header->pitch - 4]};
  }
};

// Catches declined text that is lost instead of arriving as glyph outlines,
// and shadings that do not reach a grabber asking for them.
TEST(PdfImport, TextOutlinesAndShadings) {
  std::vector<std::string> objects = sampleObjects();
  // An axial shading from red to blue over (100, 100)-(300, 200) points.
  objects[7] = stream("", std::string(kSamplePage1) + "\nq 100 100 200 100 re W n /Sh1 sh Q");
  objects[2] =
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
      "/Resources << /Font << /F1 9 0 R >> /XObject << /Im1 10 0 R >> /Properties << /oc1 6 0 R /oc2 7 0 R >> "
      "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 300 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >> >>";
  std::string pdf = makePdf("outlines", objects);
  FPDF_DOCUMENT doc = FPDF_LoadDocument(pdf.c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  OutlineGrabber grabber;
  ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  // "Hello" at (60, 400) in 36-point Helvetica: five glyphs, inside the run's box.
  EXPECT_EQ(grabber.outlines, 5u);
  EXPECT_GT(grabber.low.x, 60 / 72.0 - 0.01);
  EXPECT_GT(grabber.low.y, 400 / 72.0 - 0.02);
  EXPECT_LT(grabber.high.y, (400 + 36) / 72.0);
  ASSERT_EQ(grabber.lines.size(), 1u);
  EXPECT_EQ(grabber.lines[0], "shading 200x100 at 1.3889,1.3889");
  // Pixel centres 0.5 point inside the ramp's ends: 254.4 and 0.6 of red and
  // blue; MuPDF samples the function in steps of 1/256.
  const int left[] = {254, 0, 1}, right[] = {1, 0, 254};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(grabber.left[c], left[c], 2);
    EXPECT_NEAR(grabber.right[c], right[c], 2);
  }
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

/// Takes shadings as gradient hatches, or declines them when `take` is off.
struct GradientGrabber : OutlineGrabber {
  bool take = true;
  bool ImportShadingAsGradientHatch() const override { return true; }
  bool addShadingAsHatch(const ZaPdfImportRect* area, ImportShadingType kind, const ZaPdfImportColor (&colors)[2],
                         const double (&stops)[2], double angle, double radiusDelta, const ZaPdfImportColor* background,
                         bool, const wchar_t*, int alpha, const char*) override {
    char text[200];
    std::snprintf(text, sizeof text, "hatch %d %.4f,%.4f,%.4f,%.4f %d,%d,%d-%d,%d,%d stops %g,%g angle %.4f dr %g bg %d a %d",
                  int(kind), area->left, area->top, area->right, area->bottom, colors[0].red, colors[0].green,
                  colors[0].blue, colors[1].red, colors[1].green, colors[1].blue, stops[0], stops[1], angle,
                  radiusDelta, background != nullptr, alpha);
    lines.push_back(text);
    return take;
  }
};

// Catches axial and radial shadings that never reach a grabber taking them
// as gradients (or reach it with other ends, kinds or directions), and a
// declined gradient that is not drawn as pixels instead.
TEST(PdfImport, ShadingsOfferedAsGradients) {
  const std::string red2blue = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
  // Red to blue and back, stitched: the same colour at both ends and at the
  // quarter and three-quarter points.
  const std::string there2back =
      "/Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 1 0] /Functions ["
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> "
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>] >>";
  const std::string area = "1.3889,2.7778,4.1667,1.3889";
  struct Row {
    const char* name;
    std::string shading;
    bool take;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"axial along x", "/ShadingType 2 /Coords [100 0 300 0] " + red2blue, true,
       {"hatch 0 " + area + " 255,0,0-0,0,255 stops 0,1 angle 0.0000 dr 0 bg 0 a 255"}},
      {"axial up the page", "/ShadingType 2 /Coords [0 100 0 200] " + red2blue, true,
       {"hatch 0 " + area + " 255,0,0-0,0,255 stops 0,1 angle 1.5708 dr 0 bg 0 a 255"}},
      {"symmetric axial", "/ShadingType 2 /Coords [100 0 300 0] " + there2back, true,
       {"hatch 1 " + area + " 255,0,0-255,0,0 stops 0,1 angle 0.0000 dr 0 bg 0 a 255"}},
      {"radial", "/ShadingType 3 /Coords [200 150 0 250 150 50] " + red2blue, true,
       {"hatch 2 " + area + " 255,0,0-0,0,255 stops 0,1 angle 0.0000 dr 50 bg 0 a 255"}},
      {"declined: drawn as pixels", "/ShadingType 2 /Coords [100 0 300 0] " + red2blue, false,
       {"hatch 0 " + area + " 255,0,0-0,0,255 stops 0,1 angle 0.0000 dr 0 bg 0 a 255",
        "shading 200x100 at 1.3889,1.3889"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> objects = sampleObjects();
    objects[7] = stream("", "q 100 100 200 100 re W n /Sh1 sh Q");
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
                 "/Resources << /Shading << /Sh1 << /ColorSpace /DeviceRGB " + row.shading + " >> >> >> >>";
    std::string pdf = makePdf("gradient", objects);
    FPDF_DOCUMENT doc = FPDF_LoadDocument(pdf.c_str(), "");
    FPDF_PAGE page = FPDF_LoadPage(doc, 0);
    GradientGrabber grabber;
    grabber.take = row.take;
    ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
    EXPECT_EQ(grabber.lines, row.expected);
    FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);
  }
}

/// Records the hyperlink and clip flag of each path and the link regions.
struct LinkGrabber : RecordingGrabber {
  int method = 0;
  std::vector<std::string> links, regions;
  std::vector<bool> crossing;
  int getImportHyperlinkMethod() override { return method; }
  void addPath(const ZaPdfImportPathData*, unsigned long, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool, const wchar_t*, bool crossesClip, const LineTypeInfo*, const char* hyperlink,
               bool) override {
    links.push_back(hyperlink ? hyperlink : "-");
    crossing.push_back(crossesClip);
  }
  void addHyperlinkAsTransparentRegion(const ZaPdfImportPathData* points, unsigned long count,
                                       const char* hyperlink) override {
    char text[96];
    std::snprintf(text, sizeof text, "%lu %.4f,%.4f %s", count, points[2].point.x, points[2].point.y, hyperlink);
    regions.push_back(text);
  }
};

// Catches links attached to objects outside them, regions handed over for
// links that objects took, and objects outside the clip handed over.
TEST(PdfImport, HyperlinksAndClips) {
  std::string pdf = makePdf("links", sampleObjects());
  FPDF_DOCUMENT doc = FPDF_LoadDocument(pdf.c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  struct Case {
    int method;
    const char* redBoxLink;
    std::size_t regions;
  } cases[] = {{0, "https://example.com/a", 0}, {1, "-", 1}, {2, "https://example.com/a", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    LinkGrabber grabber;
    grabber.method = c.method;
    ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
    ASSERT_EQ(grabber.links.size(), 5u);
    EXPECT_EQ(grabber.links[0], c.redBoxLink);
    EXPECT_EQ(grabber.links[1], "-");
    EXPECT_EQ(grabber.regions.size(), c.regions);
    if (c.regions) {
      EXPECT_EQ(grabber.regions[0], "5 3.4722,9.7222 https://example.com/a");
    }
  }
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  // A clip around the red box only: the box lies inside it, everything else
  // outside, and is dropped.
  std::vector<std::string> objects = sampleObjects();
  objects[7] = stream("", std::string("q 40 590 220 120 re W n\n") + kSamplePage1 + "\nQ");
  doc = FPDF_LoadDocument(makePdf("clips", objects).c_str(), "");
  page = FPDF_LoadPage(doc, 0);
  LinkGrabber grabber;
  ASSERT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  EXPECT_EQ(grabber.crossing, (std::vector<bool>{false}));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

class PdfGeometry : public KernelFixture {
 protected:
  void load(const std::vector<std::string>& objects, const std::string& name) {
    std::string pdf = makePdf(name, objects);
    ZaSmartPtr<PdfDirectWrapper> w = PdfDirectWrapper::createObjectImpl();
    ASSERT_EQ(w->loadFile(ZaString(std::wstring(pdf.begin(), pdf.end()).c_str()), ZaString()), eOk);
    wrapper = PdfiumWrapperImpl::cast(w.get());
  }
  ~PdfGeometry() override { wrapper = ZaSmartPtr<PdfiumWrapperImpl>(); }
  ZaSmartPtr<PdfiumWrapperImpl> wrapper;
};

std::vector<std::string> onePage(const std::string& content) {
  std::vector<std::string> objects = sampleObjects();
  objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R >>";
  objects[7] = stream("", content);
  return objects;
}

// Catches runs split at the wrong point, or a spline that does not start at
// the end of the polyline before it.
TEST_F(PdfGeometry, PathsSplitIntoPolylinesAndSplines) {
  load(onePage("72 72 m 144 72 l 144 144 l 180 216 216 216 252 144 c 288 144 l S 360 360 m S"), "split");
  wrapper->createGeometryCache(0, {});
  const auto& polylines = wrapper->cachedPolylines();
  const auto& splines = wrapper->cachedSplines();
  ASSERT_EQ(polylines.length(), 2u);
  ASSERT_EQ(splines.length(), 1u);
  EXPECT_EQ(polylines[0].points.length(), 3u);
  EXPECT_EQ(polylines[1].points.length(), 2u);
  const ZaGeNurbCurve3d& curve = splines[0].curve;
  ASSERT_EQ(curve.numControlPoints(), 4);
  // In inches: the page has no measure.
  EXPECT_TRUE(curve.controlPointAt(0).isEqualTo(ZaGePoint3d(2, 2, 0)));
  EXPECT_TRUE(curve.controlPointAt(3).isEqualTo(ZaGePoint3d(3.5, 2, 0)));
  EXPECT_TRUE(polylines[1].points[0].isEqualTo(ZaGePoint3d(3.5, 2, 0)));
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  ASSERT_EQ(curve.knots().length(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(curve.knots()[i], knots[i]);
  EXPECT_EQ(curve.degree(), 3);
  EXPECT_DOUBLE_EQ(splines[0].extents.maxPoint().y, 3);
}

// Catches a two-segment run given the wrong knots or parameter range.
TEST_F(PdfGeometry, TwoSegmentSpline) {
  load(onePage("72 72 m 72 144 144 144 144 72 c 144 0 216 0 216 72 c S"), "spline2");
  wrapper->createGeometryCache(0, {});
  ASSERT_EQ(wrapper->cachedSplines().length(), 1u);
  const ZaGeNurbCurve3d& curve = wrapper->cachedSplines()[0].curve;
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
  ASSERT_EQ(curve.knots().length(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(curve.knots()[i], knots[i]);
  ZaGeInterval range;
  curve.getInterval(range);
  EXPECT_EQ(range.upperBound(), 2);
}

// Catches snapping that ignores the pick box or emits without a database.
TEST_F(PdfGeometry, SnapGeometryNearThePickPoint) {
  load(sampleObjects(), "snap");
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  GiDrawRecorder rec;
  ZaGiGeometry& g = rec.viewportDraw().geometry();
  auto count = [&](ZaDbDatabase* database, const ZaGePoint3d* pick) {
    rec.log.clear();
    EXPECT_EQ(wrapper->getSnapGeometry(database, 0, &g, {}, pick), eOk);
    return rec.geometryLines().size();
  };
  EXPECT_EQ(count(db.get(), nullptr), 5u);
  ZaGePoint3d far(-5, -5, 0), nearRed(0.6, 8.2, 0);
  EXPECT_EQ(count(db.get(), &far), 0u);
  EXPECT_EQ(count(nullptr, &nearRed), 0u);
  // The aperture of 10 points around (0.6, 8.2) in): the red box only.
  EXPECT_EQ(count(db.get(), &nearRed), 1u);
  EXPECT_EQ(wrapper->getSnapGeometry(db.get(), 3, &g, {}, nullptr), eInvalidInput);
  EXPECT_EQ(wrapper->getExplodeGeometry(0, &g, {}, false), eNotImplementedYet);
  wrapper = ZaSmartPtr<PdfiumWrapperImpl>();
  db = ZaSmartPtr<ZaDbDatabase>();
}

// Catches selection geometry left visible, or splines sampled outside the
// sampling tolerance of the true curve.
TEST_F(PdfGeometry, SelectionGeometry) {
  load(sampleObjects(), "select");
  GiDrawRecorder rec;
  ZaDbUnderlayDrawContext ctx;
  bool before = rec.viewportDraw().subEntityTraits().selectionGeom();
  ASSERT_EQ(wrapper->drawGeometryForSelection(0, &rec.viewportDraw(), ctx), eOk);
  EXPECT_EQ(rec.viewportDraw().subEntityTraits().selectionGeom(), before);
  // Four straight runs (three boxes and the line) and the sampled curve,
  // all as polylines; text and the image give no paths.
  EXPECT_EQ(rec.geometryLines().size(), 5u);
  EXPECT_EQ(wrapper->drawGeometryForSelection(3, &rec.viewportDraw(), ctx), eInvalidInput);
  // The samples lie on the Bezier curve of the content (in inches).
  ASSERT_EQ(wrapper->cachedSplinePolylines().length(), 1u);
  const ZaGePoint3dArray& samples = wrapper->cachedSplinePolylines()[0].points;
  EXPECT_GT(samples.length(), 4u);
  const double px[] = {300, 350, 450, 500}, py[] = {300, 400, 200, 300};
  for (const ZaGePoint3d& s : samples) {
    double best = 1e9;
    for (int i = 0; i <= 2000; ++i) {
      double t = i / 2000.0, u = 1 - t;
      double bx = (u * u * u * px[0] + 3 * u * u * t * px[1] + 3 * u * t * t * px[2] + t * t * t * px[3]) / 72;
      double by = (u * u * u * py[0] + 3 * u * u * t * py[1] + 3 * u * t * t * py[2] + t * t * t * py[3]) / 72;
      best = std::min(best, std::hypot(bx - s.x, by - s.y));
    }
    EXPECT_LT(best, 2e-3);
  }
}

}  // namespace zatest_PdfGeometryCacheTest
