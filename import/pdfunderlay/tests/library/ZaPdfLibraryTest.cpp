#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PdfUnderlayTestSupport.h"
#include "pdfunderlay/library/ZaPdfDevice.h"
#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "pdfunderlay/library/zav_functions.h"
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"

namespace zatest_ZaPdfLibraryTest {

using namespace zatest_pdfunderlay;

struct OpenDocument {
  explicit OpenDocument(const std::string& path, const char* password = "") {
    doc = FPDF_LoadDocument(path.c_str(), password);
  }
  ~OpenDocument() {
    for (FPDF_PAGE p : pages) FPDF_ClosePage(p);
    FPDF_CloseDocument(doc);
  }
  FPDF_PAGE page(int i) {
    pages.push_back(FPDF_LoadPage(doc, i));
    return pages.back();
  }
  FPDF_DOCUMENT doc = nullptr;
  std::vector<FPDF_PAGE> pages;
};

// Catches passwords that are ignored, or a wrong one reported as a damaged file.
TEST(ZaPdfLibrary, PasswordsOfAnEncryptedFile) {
  std::string pdf = makePdf("locked", sampleObjects(), "--encrypt user owner 256 --");
  struct Case {
    const char* password;
    unsigned long error;
  } cases[] = {
      {"", FPDF_ERR_PASSWORD}, {"wrong", FPDF_ERR_PASSWORD}, {"user", FPDF_ERR_SUCCESS}, {"owner", FPDF_ERR_SUCCESS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    OpenDocument d(pdf, c.password);
    EXPECT_EQ(d.doc != nullptr, c.error == FPDF_ERR_SUCCESS);
    EXPECT_EQ(FPDF_GetLastError(), c.error);
    if (d.doc) {
      EXPECT_EQ(FPDF_GetPageCount(d.doc), 3);
    }
  }
}

// Catches a missing or non-PDF file opened as an empty document.
TEST(ZaPdfLibrary, UnreadableFiles) {
  EXPECT_EQ(FPDF_LoadDocument(scratch("absent.pdf").c_str(), ""), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), FPDF_ERR_FILE);
  std::string junk = scratch("junk.pdf");
  std::ofstream(junk) << "not a pdf at all";
  EXPECT_EQ(FPDF_LoadDocument(junk.c_str(), ""), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), FPDF_ERR_FORMAT);
}

// Catches sizes read without the page's rotation, or a media box read rotated.
TEST(ZaPdfLibrary, PageSizesAndBoxes) {
  OpenDocument d(makePdf("sizes", sampleObjects()));
  FPDF_PAGE p1 = d.page(0), p2 = d.page(1);
  EXPECT_DOUBLE_EQ(FPDF_GetPageWidth(p1), 612);
  EXPECT_DOUBLE_EQ(FPDF_GetPageHeight(p1), 792);
  EXPECT_DOUBLE_EQ(FPDF_GetPageWidth(p2), 612);
  EXPECT_DOUBLE_EQ(FPDF_GetPageHeight(p2), 792);
  EXPECT_EQ(FPDFPage_GetRotation(p2), 1);
  float l, b, r, t;
  ASSERT_TRUE(FPDFPage_GetMediaBox(p2, &l, &b, &r, &t));
  EXPECT_EQ(r, 792);
  EXPECT_EQ(t, 612);
  EXPECT_EQ(FPDFPage_GetAnnotCount(p1), 1);
  EXPECT_EQ(FPDFPage_GetAnnotCount(p2), 0);
  EXPECT_EQ(FPDF_LoadPage(d.doc, 3), nullptr);
}

// Catches groups listed in another order or under other names than the file's.
TEST(ZaPdfLibrary, PageLayersEqualAPlainScanOfTheFile) {
  std::string pdf = makePdf("layers", sampleObjects());
  OpenDocument d(pdf);
  FPDF_PageLayerInfo info;
  ASSERT_TRUE(FPDF_GetPageLayers(d.doc, d.page(0), 0, info));
  std::vector<std::string> scanned = scanGroupNames(pdf);
  ASSERT_EQ(info.names.size(), scanned.size());
  for (std::size_t i = 0; i < scanned.size(); ++i)
    EXPECT_EQ(info.names[i], std::wstring(scanned[i].begin(), scanned[i].end()));
  EXPECT_EQ(info.objNums.size(), 2u);
}

// Catches layers missed when only the content's marked sections name them.
TEST(ZaPdfLibrary, PageLayersFromMarkedContent) {
  std::vector<std::string> objects = sampleObjects();
  // Properties keyed by names whose dictionaries are direct, not OCG references.
  objects[2] =
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
      "/Resources << /Font << /F1 9 0 R >> /XObject << /Im1 10 0 R >> "
      "/Properties << /oc1 << /Name (Walls) >> /oc2 << /Name (Doors) >> >> >> >>";
  OpenDocument d(makePdf("marked", objects));
  FPDF_PageLayerInfo info;
  ASSERT_TRUE(FPDF_GetPageLayers(d.doc, d.page(0), 0, info));
  EXPECT_EQ(info.names, (std::vector<std::wstring>{L"Walls", L"Doors"}));
  EXPECT_TRUE(info.objNums.empty());
}

// Catches a configuration whose missing ON/OFF array is not made from the base state.
TEST(ZaPdfLibrary, OptionalContentConfigurations) {
  struct Case {
    const char* config;
    bool wallsOn, doorsOn;
  } cases[] = {
      {"/D << /OFF [] >>", true, true},
      {"/D << /BaseState /OFF /ON [6 0 R] >>", true, false},
      {"/D << /BaseState /OFF /ON [6 0 R] /OFF [] >>", true, true},
      {"/D << /OFF [7 0 R] >>", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    OpenDocument d(makePdf("config", sampleObjects(c.config)));
    FPDF_OBJECT groups = nullptr, on = nullptr, off = nullptr;
    ASSERT_TRUE(FPDF_LoadLayers(d.doc, &groups, &on, &off));
    EXPECT_EQ(FPDF_IsLayerEnabled(d.doc, -1, off, L"Walls"), c.wallsOn);
    EXPECT_EQ(FPDF_IsLayerEnabled(d.doc, -1, off, L"Doors"), c.doorsOn);
    EXPECT_FALSE(FPDF_LoadLayers(d.doc, &groups, &on, &off));
  }
}

// Catches a switch that leaves the group in both arrays, or duplicates it.
TEST(ZaPdfLibrary, SwitchingAGroupMovesItBetweenTheArrays) {
  OpenDocument d(makePdf("switch", sampleObjects()));
  FPDF_OBJECT groups = nullptr, on = nullptr, off = nullptr;
  ASSERT_TRUE(FPDF_LoadLayers(d.doc, &groups, &on, &off));
  EXPECT_TRUE(FPDF_EnableLayer(d.doc, groups, -1, on, off, L"Walls", false));
  EXPECT_FALSE(FPDF_IsLayerEnabled(d.doc, -1, off, L"Walls"));
  EXPECT_TRUE(FPDF_EnableLayer(d.doc, groups, -1, on, off, L"Walls", false));
  EXPECT_TRUE(FPDF_EnableLayer(d.doc, groups, -1, on, off, L"Walls", true));
  EXPECT_TRUE(FPDF_IsLayerEnabled(d.doc, -1, off, L"Walls"));
  EXPECT_TRUE(FPDF_EnableLayer(d.doc, groups, -1, on, off, L"Nowhere", false));
  EXPECT_FALSE(FPDF_EnableLayer(d.doc, nullptr, -1, on, off, L"Walls", false));
}

// Catches a document without optional content reported as a failure.
TEST(ZaPdfLibrary, NoOptionalContent) {
  std::vector<std::string> objects = sampleObjects();
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  OpenDocument d(makePdf("nooc", objects));
  FPDF_OBJECT groups = nullptr, on = nullptr, off = nullptr;
  EXPECT_TRUE(FPDF_LoadLayers(d.doc, &groups, &on, &off));
  EXPECT_EQ(groups, nullptr);
  EXPECT_TRUE(FPDF_IsLayerEnabled(d.doc, -1, off, L"Walls"));
}

// Catches measures, links or 3D streams read from the wrong page or entry.
TEST(ZaPdfLibrary, MeasuresAndLinks) {
  OpenDocument d(makePdf("measures", sampleObjects()));
  std::vector<FPDF_PageMeasureDictInfo> m;
  FPDF_GetMeasureDictInfo(d.doc, 1, m);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FLOAT_EQ(m[0].scale, 0.5f);
  EXPECT_FLOAT_EQ(m[0].bbox[2], 100);
  FPDF_GetMeasureDictInfo(d.doc, 0, m);
  EXPECT_TRUE(m.empty());
  std::vector<LinkInfo> links;
  getLinkInfoFromPDFPage(d.page(0), links);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].uri, "https://example.com/a");
  EXPECT_FLOAT_EQ(links[0].rect[0], 50);
  EXPECT_FLOAT_EQ(links[0].rect[3], 700);
  std::vector<std::vector<Stream3DInfo>> streams;
  FPDF_Fill_3D_StreamsInfo(d.doc, streams);
  EXPECT_EQ(streams.size(), 3u);
  EXPECT_FALSE(FPDF_DocumentHasXFA(d.doc));
}

// Compares a region of page 1 with poppler's rendering of the same region.
void expectCloseToPoppler(const ZaPdfRegionPicture& ours, const RgbPicture& theirs) {
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  std::size_t differing = 0;
  double sum = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const unsigned char* o = &ours.pixels[std::size_t(y) * ours.stride + x * 4];
      const unsigned char* t = &theirs.rgb[(std::size_t(y) * theirs.width + x) * 3];
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        // Our picture over white: straight colours with their alpha.
        int v = (o[2 - c] * o[3] + 255 * (255 - o[3]) + 127) / 255;
        int diff = std::abs(v - t[c]);
        worst = std::max(worst, diff);
        sum += diff;
      }
      if (worst > 64) ++differing;
    }
  double pixels = double(ours.width) * ours.height;
  // Glyph outlines (different font programs) and edge rounding differ.
  EXPECT_LT(double(differing) / pixels, 0.01);
  EXPECT_LT(sum / (pixels * 3), 2.0);
}

// Catches a region drawn shifted, flipped, scaled or with the wrong colours.
TEST(ZaPdfLibrary, RegionRenderMatchesPoppler) {
  std::string pdf = makePdf("render", sampleObjects());
  OpenDocument d(pdf);
  FPDF_PAGE page = d.page(0);
  struct Case {
    ZaPdfRegion region;
    int dpi;
  } cases[] = {{{0, 0, 612, 792}, 72}, {{40, 180, 560, 720}, 100}, {{290, 440, 410, 560}, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    ZaPdfRegionPicture ours;
    ASSERT_EQ(zaPdfRenderPageRegion(page, 612, 792, c.region, c.dpi, FPDF_RENDER_NO_SMOOTHPATH, 0x00FFFFFF, ours), eOk);
    double s = c.dpi / 72.0;
    RgbPicture theirs = popplerRender(pdf, 1, c.dpi, int(std::trunc(s * c.region.x0)),
                                      int(std::trunc(s * (792 - c.region.y1))), ours.width, ours.height);
    expectCloseToPoppler(ours, theirs);
  }
}

// Counts the pause questions and answers yes from the given one on.
struct CountingPause : IFSDK_PAUSE {
  int asked = 0;
  int pauseFrom = 0;
  CountingPause() {
    NeedToPauseNow = [](IFSDK_PAUSE* self) {
      auto* me = static_cast<CountingPause*>(self);
      return ++me->asked > me->pauseFrom ? 1 : 0;
    };
  }
};

// Catches a progressive render that draws everything in one step, loses or
// repeats bands when it continues, or ends with other pixels than the
// one-step render: 1200 rows of 1000 pixels make two bands of 1048 and
// 152 rows; a pause asked before drawing draws nothing yet.
TEST(ZaPdfLibrary, ProgressiveRenderPausesBetweenBands) {
  OpenDocument d(makePdf("progressive", sampleObjects()));
  FPDF_PAGE page = d.page(0);
  FPDF_BITMAP whole = FPDFBitmap_Create(1000, 1200, 1);
  ASSERT_TRUE(FPDF_RenderPageBitmap(whole, page, 0, 0, 1000, 1200, 0, 0));
  struct Case {
    int pauseFrom;
    std::vector<int> statuses;
  } cases[] = {
      {0, {FPDF_RENDER_TOBECONTINUED, FPDF_RENDER_TOBECONTINUED, FPDF_RENDER_DONE}},
      {1, {FPDF_RENDER_TOBECONTINUED, FPDF_RENDER_DONE}},
      {5, {FPDF_RENDER_DONE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pauseFrom);
    FPDF_BITMAP bitmap = FPDFBitmap_Create(1000, 1200, 1);
    CountingPause pause;
    pause.pauseFrom = c.pauseFrom;
    std::vector<int> statuses = {FPDF_RenderPageBitmap_Start(bitmap, page, 0, 0, 1000, 1200, 0, 0, &pause)};
    if (c.pauseFrom == 0) {
      const std::uint8_t* px = FPDFBitmap_GetBuffer(bitmap);
      EXPECT_EQ(std::count(px, px + 1000 * 1200 * 4, 0), 1000 * 1200 * 4);
    }
    while (statuses.back() == FPDF_RENDER_TOBECONTINUED && statuses.size() < 10)
      statuses.push_back(FPDF_RenderPage_Continue(page, &pause));
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(std::memcmp(FPDFBitmap_GetBuffer(bitmap), FPDFBitmap_GetBuffer(whole), 1000 * 1200 * 4), 0);
    FPDF_RenderPage_Close(page);
    FPDFBitmap_Destroy(bitmap);
  }
  // A render closed half-way leaves nothing to continue.
  FPDF_BITMAP bitmap = FPDFBitmap_Create(1000, 1200, 1);
  CountingPause pause;
  EXPECT_EQ(FPDF_RenderPageBitmap_Start(bitmap, page, 0, 0, 1000, 1200, 0, 0, &pause), FPDF_RENDER_TOBECONTINUED);
  FPDF_RenderPage_Close(page);
  EXPECT_EQ(FPDF_RenderPage_Continue(page, &pause), FPDF_RENDER_FAILED);
  FPDFBitmap_Destroy(bitmap);
  FPDFBitmap_Destroy(whole);
}

// Catches an oversized render allocated before it is capped.
TEST(ZaPdfLibrary, RenderSizeIsCappedBeforeAllocating) {
  double scale;
  int w, h;
  zaPdfRegionBitmapSize({0, 0, 612, 792}, 2400, scale, w, h);
  EXPECT_LE(double(w) * h, kZaPdfRegionMaxPixels);
  EXPECT_GT(double(w) * h, kZaPdfRegionMaxPixels * 0.9 * 0.9);
  zaPdfRegionBitmapSize({0, 0, 612, 792}, 1e300, scale, w, h);
  EXPECT_LE(double(w) * h, kZaPdfRegionMaxPixels);
  zaPdfRegionBitmapSize({0, 0, 0.5, 792}, 300, scale, w, h);
  EXPECT_EQ(w, 0);
  // An unbounded region (a page that claims an infinite size) gives nothing
  // instead of shrinking the scale for ever.
  zaPdfRegionBitmapSize({0, 0, HUGE_VAL, 792}, 300, scale, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(FPDFBitmap_Create(100000, 100000, 1), nullptr);
}

// Records what the device delivers, one line per item.
struct RecordingSink : ZaPdfDeviceSink {
  std::vector<std::string> lines;
  std::vector<ZaPdfDevicePath> paths;
  static std::string color(const ZaPdfDeviceColor& c) {
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", c.r, c.g, c.b);
    return text;
  }
  static std::string box(const ZaPdfDevicePath& p) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& s : p.segments)
      for (int i = 0; i < (s.kind == ZaPdfDevicePath::kCurveTo ? 3 : s.kind == ZaPdfDevicePath::kClose ? 0 : 1); ++i)
        x0 = std::min(x0, s.p[i].x), y0 = std::min(y0, s.p[i].y), x1 = std::max(x1, s.p[i].x),
        y1 = std::max(y1, s.p[i].y);
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g %g", x0, y0, x1, y1);
    return text;
  }
  void fillPath(const ZaPdfDevicePath& p, bool, const ZaPdfDeviceColor& c) override {
    lines.push_back("fill " + box(p) + " " + color(c));
    paths.push_back(p);
  }
  void strokePath(const ZaPdfDevicePath& p, const ZaPdfDeviceStroke& s, const ZaPdfDeviceColor& c) override {
    char w[16];
    std::snprintf(w, sizeof w, "%g", s.width);
    lines.push_back("stroke " + box(p) + " w" + w + " " + color(c));
    paths.push_back(p);
  }
  void fillText(const ZaPdfDeviceText& t, const ZaPdfDeviceColor& c) override {
    std::string text;
    for (const auto& g : t.glyphs) text += char(g.unicode);
    char at[64];
    std::snprintf(at, sizeof at, "%g %g size %g", t.glyphs[0].origin.x, t.glyphs[0].origin.y, t.size);
    lines.push_back("text " + text + " " + at + " " + color(c));
  }
  void fillImage(const ZaPdfDeviceImage& i) override {
    char text[96];
    std::snprintf(text, sizeof text, "image %dx%d %g %g %g %g %g %g", i.width, i.height, i.origin.x, i.origin.y,
                  i.uCorner.x, i.uCorner.y, i.vCorner.x, i.vCorner.y);
    lines.push_back(text);
  }
  void beginLayer(const std::string& name) override { lines.push_back("layer " + name); }
  void endLayer() override { lines.push_back("end layer"); }
};

// Catches paths, text or images delivered with other coordinates, widths or
// colours than the page's content states.
TEST(ZaPdfLibrary, DeviceDeliversThePageContent) {
  OpenDocument d(makePdf("device", sampleObjects()));
  RecordingSink sink;
  ASSERT_TRUE(zaPdfRunPageDevice(d.page(0), sink));
  // Written from the content stream of the sample page (y up, points).
  const std::vector<std::string> golden = {
      "fill 50 600 250 700 255,0,0",
      "stroke 50 500 550 500 w4 0,0,255",
      "text Hello 60 400 size 36 0,0,0",
      "layer Walls",
      "fill 300 600 500 700 0,255,0",
      "end layer",
      "layer Doors",
      "fill 300 450 400 550 0,0,0",
      "end layer",
      "image 2x2 50 200 150 200 50 300",
      "stroke 300 200 500 400 w2 128,128,128",
  };
  EXPECT_EQ(sink.lines, golden);
  const ZaPdfDevicePath& curve = sink.paths.back();
  ASSERT_EQ(curve.segments.size(), 2u);
  EXPECT_EQ(curve.segments[1].kind, ZaPdfDevicePath::kCurveTo);
  EXPECT_DOUBLE_EQ(curve.segments[1].p[0].x, 350);
  EXPECT_DOUBLE_EQ(curve.segments[1].p[0].y, 400);
}

// A page filled with tiling patterns: cells of 100 points over a strip 50
// points wide (content per cell), cells of 4 and of 3 points (pictures) and
// a pattern of tiny steps.
std::vector<std::string> tilingObjects() {
  const std::string cell = "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /Resources << >>";
  return {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
      "/Resources << /Pattern << /Big 4 0 R /Small 5 0 R /Tiny 6 0 R /Dense 7 0 R >> >> >>",
      stream(cell + " /BBox [0 0 100 100] /XStep 100 /YStep 100", "1 0 0 rg 10 10 10 10 re f"),
      stream(cell + " /BBox [0 0 4 4] /XStep 4 /YStep 4", "1 0 0 rg 0 0 2 2 re f"),
      stream(cell + " /BBox [0 0 3 3] /XStep 3 /YStep 3", "1 0 0 rg 0 0 3 3 re f"),
      stream(cell + " /BBox [0 0 100 100] /XStep 0.0001 /YStep 0.0001", "0 0 1 rg 0 0 100 100 re f"),
      stream("", "/Pattern cs /Big scn 0 0 50 250 re f /Small scn 300 300 40 40 re f "
                 "/Tiny scn 400 300 30 30 re f /Dense scn 500 300 40 40 re f"),
  };
}

struct TilingSink : RecordingSink {
  std::vector<std::vector<std::uint8_t>> pictures;
  bool wantImagePixels() const override { return true; }
  void fillImage(const ZaPdfDeviceImage& i) override {
    RecordingSink::fillImage(i);
    pictures.push_back(i.bgra);
  }
};

// Catches a tiling pattern drawn as its first cell alone (what the
// interpreter hands over), cells repeated at other steps, and small cells
// tiled with gaps or in other places than their pattern puts them.
TEST(ZaPdfLibrary, TilingPatternsRepeatTheirCells) {
  OpenDocument d(makePdf("tiling", tilingObjects()));
  TilingSink sink;
  ASSERT_TRUE(zaPdfRunPageDevice(d.page(0), sink));
  // Cells of columns -1 and 0 and rows -1 to 2 meet the strip, each with
  // its 10-point box at (10, 10) of the cell; column outer, row inner.
  const std::vector<std::string> golden = {
      "fill -90 -90 -80 -80 255,0,0", "fill -90 10 -80 20 255,0,0",  "fill -90 110 -80 120 255,0,0",
      "fill -90 210 -80 220 255,0,0", "fill 10 -90 20 -80 255,0,0",  "fill 10 10 20 20 255,0,0",
      "fill 10 110 20 120 255,0,0",   "fill 10 210 20 220 255,0,0",  "image 40x40 300 300 340 300 300 340",
      "image 30x30 400 300 430 300 400 330",
  };
  EXPECT_EQ(sink.lines, golden);
  ASSERT_EQ(sink.pictures.size(), 2u);
  // 4-point cells: red in the lower-left quarter of each cell (rows run
  // top-down from y 340, so a cell's rows 2 and 3 are its lower half).
  const std::vector<std::uint8_t>& small = sink.pictures[0];
  ASSERT_EQ(small.size(), 40u * 40 * 4);
  int wrong = 0;
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 40; ++col) {
      const std::uint8_t* p = &small[(std::size_t(row) * 40 + col) * 4];
      const bool red = col % 4 < 2 && row % 4 >= 2;
      wrong += red ? !(p[2] == 255 && p[0] == 0 && p[3] == 255) : p[3] != 0;
    }
  EXPECT_EQ(wrong, 0);
  // 3-point cells drawn at 8 x 8 and averaged down cover the box without gaps.
  const std::vector<std::uint8_t>& tiny = sink.pictures[1];
  ASSERT_EQ(tiny.size(), 30u * 30 * 4);
  int gaps = 0;
  for (std::size_t i = 0; i < tiny.size(); i += 4) gaps += !(tiny[i + 2] == 255 && tiny[i + 3] == 255);
  EXPECT_EQ(gaps, 0);
}

// Catches a page count taken from a page tree that claims billions of pages
// (the lists sized from it would exhaust memory).
TEST(ZaPdfLibrary, ClaimedPageCountIsBounded) {
  std::vector<std::string> objects = sampleObjects();
  objects[1] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3888888888888 >>";
  OpenDocument d(makePdf("count", objects));
  ASSERT_NE(d.doc, nullptr);
  EXPECT_LE(FPDF_GetPageCount(d.doc), int(objects.size()) + 1);
  EXPECT_NE(d.page(0), nullptr);
}

// Catches hostile inputs that crash, hang or allocate without bound (the seeds
// of the fuzz target, replayed here with truncations).
TEST(ZaPdfLibrary, TruncatedFilesEndInAResult) {
  std::string pdf = makePdf("truncate", sampleObjects());
  std::ifstream in(pdf, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t cut : {std::size_t(0), std::size_t(10), bytes.size() / 3, bytes.size() / 2, bytes.size() - 20}) {
    SCOPED_TRACE(cut);
    FPDF_DOCUMENT doc = FPDF_LoadMemDocument(bytes.data(), cut, "", std::size_t(64) << 20);
    if (!doc) continue;
    for (int i = 0; i < FPDF_GetPageCount(doc); ++i) {
      FPDF_PAGE page = FPDF_LoadPage(doc, i);
      ZaPdfRegionPicture picture;
      if (page) zaPdfRenderPageRegion(page, 612, 792, {0, 0, 612, 792}, 36, 0, 0x00FFFFFF, picture);
      FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(doc);
  }
}

}  // namespace zatest_ZaPdfLibraryTest
