// DWFx pages: the XPS page decoder over pages written here (paths in the
// abbreviated syntax and as figures, canvas transforms, fills, glyph runs,
// pictures), and a DWFx package made here with libzip imported as one
// layout per page at the page's size.
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <fstream>

#include "DwfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/layout/ZaDbLayout.h"
#include "dwf/package/DwfLiterals.h"
#include "dwf/package/DwfPackage.h"
#include "dwf/package/DwfToolkitError.h"
#include "dwf/xps/DwfXpsPage.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfXpsPageTest {

using namespace KV_DWF_IMPORT;

/// What the decoder hands over, in page units with y down again.
class PageRecorder : public W2dSink {
 public:
  void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
    lines.push_back(page(p));
    weights.push_back(s.lineWeight);
  }
  void polygon(const std::vector<std::vector<W2dPoint>>& c, const W2dRendition& s) override {
    for (const auto& p : c) fills.push_back(page(p));
    fillState = s;
  }
  void triangles(const std::vector<W2dPoint>&, const W2dRendition&) override {}
  void ellipse(const W2dPoint&, double, double, double, double, double, const W2dRendition&) override {}
  void text(const W2dPoint& at, const std::wstring& t, const W2dRendition& s) override {
    clips.push_back(s.viewport ? s.viewport->size() : 0);
    styles.push_back(s.fontStyle);
    if (s.viewport) clip = page(s.viewport->front());
    texts.push_back(t);
    textAt = page({at}).front();
    textState = s;
  }
  void image(const W2dImage& i) override {
    imageBox = page({i.min, i.max});
    imageBytes = std::string(reinterpret_cast<const char*>(i.file), i.fileSize);
  }
  std::vector<std::vector<std::array<double, 2>>> lines, fills;
  std::vector<std::int32_t> weights;
  std::vector<std::wstring> texts;
  std::vector<std::size_t> clips;  // contours of each text's clip
  std::vector<int> styles;
  std::vector<std::array<double, 2>> clip;
  std::array<double, 2> textAt{};
  W2dRendition fillState, textState;
  std::vector<std::array<double, 2>> imageBox;
  std::string imageBytes;
  double height = 100;

 private:
  std::vector<std::array<double, 2>> page(const std::vector<W2dPoint>& p) const {
    std::vector<std::array<double, 2>> out;
    for (const W2dPoint& q : p) out.push_back({q.x / 100.0, height - q.y / 100.0});
    return out;
  }
};

std::string pageOf(const std::string& body, int width = 200, int height = 100) {
  return "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"" + std::to_string(width) +
         "\" Height=\"" + std::to_string(height) + "\" xml:lang=\"en\">" + body + "</FixedPage>";
}

using Points = std::vector<std::array<double, 2>>;

void expectPoints(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-9) << i;
    EXPECT_NEAR(got[i][1], want[i][1], 1e-9) << i;
  }
}

// Catches commands misread (relative taken as absolute, implicit repeats
// lost, H/V moving the wrong axis, a close not returning to the start),
// curves through the wrong control points (their middle points by hand:
// t = 1/2 of the cubic (0,0) (0,10) (10,10) (10,0) is (5, 7.5), of the
// quadratic (0,0) (10,10) (20,0) is (10, 5)), canvas transforms applied
// in the wrong order, path figures ignored, and arcs bent the wrong way.
TEST(XpsPage, PathsKeepTheirPoints) {
  struct Row {
    std::string element;
    std::size_t index;  // the point checked with `at`, besides first and last
    Points ends;
    std::array<double, 2> at;
    std::size_t count;
  };
  const Row rows[] = {
      {"<Path Stroke=\"#FF000000\" Data=\"M 10,10 L 20,10 h 5 v 5 Z\"/>", 2, {{10, 10}, {10, 10}}, {25, 10}, 5},
      {"<Path Stroke=\"#000000\" Data=\"m10,10 l10,0 10,10\"/>", 1, {{10, 10}, {30, 20}}, {20, 10}, 3},
      {"<Path Stroke=\"#000000\" Data=\"F1 M0,0 C 0,10 10,10 10,0\"/>", 8, {{0, 0}, {10, 0}}, {5, 7.5}, 17},
      {"<Path Stroke=\"#000000\" Data=\"M0,0 Q 10,10 20,0\"/>", 8, {{0, 0}, {20, 0}}, {10, 5}, 17},
      {"<Canvas RenderTransform=\"1,0,0,1,5,0\"><Canvas RenderTransform=\"2,0,0,2,0,0\">"
       "<Path Stroke=\"#000000\" Data=\"M1,1 L2,1\"/></Canvas></Canvas>",
       0, {{7, 2}, {9, 2}}, {7, 2}, 2},
      {"<Path Stroke=\"#000000\"><Path.RenderTransform><MatrixTransform Matrix=\"1,0,0,1,0,50\"/>"
       "</Path.RenderTransform><Path.Data><PathGeometry><PathFigure StartPoint=\"0,0\" IsClosed=\"true\">"
       "<PolyLineSegment Points=\"10,0 10,10\"/></PathFigure></PathGeometry></Path.Data></Path>",
       2, {{0, 50}, {0, 50}}, {10, 60}, 4},
      // Half circles about (5, 0): clockwise on the page (y down) passes
      // above, at (5, -5); radii too short to reach grow to reach.
      {"<Path Stroke=\"#000000\" Data=\"M0,0 A 5,5 0 0 1 10,0\"/>", 16, {{0, 0}, {10, 0}}, {5, -5}, 33},
      {"<Path Stroke=\"#000000\" Data=\"M0,0 a 1,1 0 0 1 10,0\"/>", 16, {{0, 0}, {10, 0}}, {5, -5}, 33},
      {"<Path Stroke=\"#000000\"><Path.Data><PathGeometry><PathFigure StartPoint=\"0,0\"><ArcSegment "
       "Point=\"10,0\" Size=\"5,5\" SweepDirection=\"Counterclockwise\"/></PathFigure></PathGeometry></Path.Data></Path>",
       16, {{0, 0}, {10, 0}}, {5, 5}, 33},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.element);
    PageRecorder r;
    const XpsPageStats stats = decodeXpsPage(pageOf(row.element), r);
    ASSERT_EQ(r.lines.size(), 1u);
    const Points& got = r.lines[0];
    ASSERT_EQ(got.size(), row.count);
    expectPoints({got.front(), got.back()}, row.ends);
    expectPoints({got[row.index]}, {row.at});
    EXPECT_EQ(stats.paths, 1u);
  }
}

// Catches a fill drawn as an outline, its colour's alpha lost, the
// stroke weight not scaled by the canvas, text not at its origin or
// turned the wrong way (a page whose y runs down: the map (0,-1,1,0)
// turns a run a quarter counter-clockwise), and pictures of a path not
// read or not over its box.
TEST(XpsPage, FillsGlyphsAndPicturesReachTheSink) {
  PageRecorder r;
  std::string asked;
  const XpsPartReader parts = [&](const std::string& name) {
    asked = name;
    return std::vector<std::uint8_t>{'P', 'N', 'G'};
  };
  const std::string body =
      "<Canvas RenderTransform=\"2,0,0,2,0,0\"><Path Fill=\"#80FF0000\" Stroke=\"#FF00FF00\" StrokeThickness=\"0.5\" "
      "Data=\"M 0,0 L 10,0 10,10 Z\"/></Canvas>"
      "<Canvas RenderTransform=\"0,-1,1,0,0,100\"><Glyphs OriginX=\"10\" OriginY=\"90\" FontRenderingEmSize=\"12\" "
      "UnicodeString=\"{}T-01\" Fill=\"#FF0000FF\"/></Canvas>"
      "<Path Data=\"M 0,0 L 10,0 10,20 0,20 Z\"><Path.Fill><ImageBrush ImageSource=\"/Resources/a.png\" "
      "Viewbox=\"0,0,8,16\" Viewport=\"0,0,10,20\"/></Path.Fill></Path>";
  const XpsPageStats stats = decodeXpsPage(pageOf(body), r, parts);
  EXPECT_EQ(stats.width, 200.0);
  ASSERT_EQ(r.fills.size(), 1u);
  expectPoints(r.fills[0], {{0, 0}, {20, 0}, {20, 20}, {0, 0}});
  EXPECT_TRUE(r.fillState.fill);
  EXPECT_EQ(r.fillState.r, 255);
  EXPECT_EQ(r.fillState.a, 128);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.weights[0], 100);  // 0.5 x 2, in hundredths
  ASSERT_EQ(r.texts, std::vector<std::wstring>{L"T-01"});
  expectPoints({r.textAt}, {{90, 90}});
  EXPECT_EQ(r.textState.fontHeight, 1200);
  EXPECT_EQ(r.textState.fontRotation, 16384);
  EXPECT_EQ(r.textState.b, 255);
  EXPECT_EQ(asked, "/Resources/a.png");
  expectPoints(r.imageBox, {{0, 20}, {10, 0}});
  EXPECT_EQ(r.imageBytes, "PNG");
  EXPECT_EQ(stats.pictures, 1u);
  EXPECT_EQ(stats.glyphs, 1u);
}

// Catches attributes left out read as anything but their defaults: a
// glyph run without origin starts at the page's corner, a figure without
// start point at (0, 0).
TEST(XpsPage, MissingAttributesTakeTheirDefaults) {
  PageRecorder r;
  decodeXpsPage(pageOf("<Glyphs FontRenderingEmSize=\"10\" UnicodeString=\"A\"/><Path Stroke=\"#000000\"><Path.Data>"
                       "<PathGeometry><PathFigure><LineSegment Point=\"3,4\"/></PathFigure></PathGeometry></Path.Data>"
                       "</Path>"),
                r);
  expectPoints({r.textAt}, {{0, 0}});
  ASSERT_EQ(r.lines.size(), 1u);
  expectPoints(r.lines[0], {{0, 0}, {3, 4}});
}

// Catches a clip lost, left in force after its element, not moved by the
// element's transform, or a simulated style not passed on.
TEST(XpsPage, ClipsHoldForWhatTheyHold) {
  PageRecorder r;
  decodeXpsPage(pageOf("<Canvas RenderTransform=\"1,0,0,1,10,0\" Clip=\"M 0,0 L 50,0 50,50 Z\">"
                       "<Glyphs UnicodeString=\"in\" StyleSimulations=\"BoldSimulation\"/></Canvas>"
                       "<Glyphs UnicodeString=\"out\"/>"),
                r);
  ASSERT_EQ(r.clips, (std::vector<std::size_t>{1, 0}));
  expectPoints(r.clip, {{10, 0}, {60, 0}, {60, 50}});
  EXPECT_EQ(r.styles, (std::vector<int>{1, 0}));
}

// Catches geometries, brushes and transforms named as resources (of the
// page or of a dictionary part) not found, and gradient fills lost (their
// stops mixed: black and white give grey 128, 127.5 rounded up).
TEST(XpsPage, ResourcesAreFoundByTheirKey) {
  const XpsPartReader parts = [](const std::string& name) {
    const std::string xml = name == "/r.dict" ? "<ResourceDictionary xmlns:x=\"x\"><SolidColorBrush x:Key=\"R\" "
                                                "Color=\"#FFFF0000\"/></ResourceDictionary>"
                                              : "";
    return std::vector<std::uint8_t>(xml.begin(), xml.end());
  };
  struct Red : PageRecorder {
    void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
      PageRecorder::polyline(p, s);
      reds.push_back(s.r);
    }
    std::vector<int> reds;
  } red;
  decodeXpsPage(
      "<FixedPage xmlns:x=\"x\" Width=\"200\" Height=\"100\"><FixedPage.Resources><ResourceDictionary>"
      "<PathGeometry x:Key=\"G\" Figures=\"M 0,0 L 5,5\"/><SolidColorBrush x:Key=\"B\" Color=\"#FF00FF00\"/>"
      "<MatrixTransform x:Key=\"M\" Matrix=\"1,0,0,1,10,0\"/></ResourceDictionary><ResourceDictionary "
      "Source=\"/r.dict\"/></FixedPage.Resources>"
      "<Path Data=\"{StaticResource G}\" Stroke=\"{StaticResource B}\" RenderTransform=\"{StaticResource M}\"/>"
      "<Path Data=\"M 0,0 L 1,1\" Stroke=\"{StaticResource R}\"/>"
      "<Path Data=\"M 0,0 L 1,0 1,1 Z\"><Path.Fill><LinearGradientBrush><LinearGradientBrush.GradientStops>"
      "<GradientStop Color=\"#FF000000\" Offset=\"0\"/><GradientStop Color=\"#FFFFFFFF\" Offset=\"1\"/>"
      "</LinearGradientBrush.GradientStops></LinearGradientBrush></Path.Fill></Path></FixedPage>",
      red, parts);
  ASSERT_EQ(red.lines.size(), 2u);
  expectPoints(red.lines[0], {{10, 0}, {15, 5}});
  EXPECT_EQ(red.reds, (std::vector<int>{0, 255}));
  ASSERT_EQ(red.fills.size(), 1u);
  EXPECT_EQ(red.fillState.r, 128);
  EXPECT_EQ(red.fillState.b, 128);
}

// Catches pages that are no page taken as drawings, and path data that
// cannot be read run past or read as zeros.
TEST(XpsPage, DamagedPagesGiveAClearError) {
  const std::string cases[] = {
      pageOf("<Path Data=\"M 0,0 X 1,1\" Stroke=\"#000000\"/>"),
      pageOf("<Path Data=\"M 0\" Stroke=\"#000000\"/>"),
      pageOf("<Path Data=\"10,10\" Stroke=\"#000000\"/>"),
      pageOf("<Path Data=\"M 0,0 L 1e999,0\" Stroke=\"#000000\"/>"),
      pageOf("<Path Data=\"M 0,0 L 1e300,0\" Stroke=\"#000000\"/>"),
      "<Canvas/>",
      pageOf("", 0, 100),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    PageRecorder r;
    EXPECT_THROW(decodeXpsPage(c, r), W2dError);
  }
  PageRecorder r;
  EXPECT_THROW(decodeXpsPage(pageOf("<Path>"), r), DwfToolkitError);
}

// Catches part names resolved from the wrong folder, "%20" left encoded,
// and names that climb above the package root.
TEST(XpsPage, PartNamesResolveFromTheirPart) {
  struct Row {
    const char* base;
    const char* target;
    const char* part;
  };
  const Row rows[] = {
      {"Documents/1/FixedDocument.fdoc", "Pages/1.fpage", "Documents/1/Pages/1.fpage"},
      {"Documents/1/Pages/1.fpage", "/Resources/a%20b.png", "Resources/a b.png"},
      {"Documents/1/Pages/1.fpage", "../../../Resources/./a.png", "Resources/a.png"},
      {"Documents/1/Pages/1.fpage", "../../Resources/a.png", "Documents/Resources/a.png"},
      {"", "/FixedDocumentSequence.fdseq", "FixedDocumentSequence.fdseq"},
      {"Documents/1.fdoc", "../../x.fpage", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    EXPECT_EQ(dwfResolvePart(row.base, row.target), row.part);
  }
}

// ----- A DWFx package made with libzip -----

std::vector<std::uint8_t> makeDwfx(const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string path = zatest_dwf::scratch("made.dwfx");
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, data] : entries) {
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW);
  }
  zip_close(z);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return out;
}

const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\xe2\x23"
    "\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

std::vector<std::pair<std::string, std::string>> dwfxEntries(const std::string& pageSource = "Pages/1.fpage") {
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"fpage\" "
       "ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/></Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"/FixedDocumentSequence.fdseq\" "
       "Id=\"R1\"/></Relationships>"},
      {"FixedDocumentSequence.fdseq",
       "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><DocumentReference "
       "Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>"},
      {"Documents/1/FixedDocument.fdoc",
       "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><PageContent Source=\"" + pageSource +
           "\"/><PageContent Source=\"Pages/2.fpage\"/></FixedDocument>"},
      {"Documents/1/Pages/1.fpage",
       pageOf("<Path Stroke=\"#FF000000\" Data=\"M 96,96 L 192,96\"/><Glyphs OriginX=\"96\" OriginY=\"720\" "
              "FontRenderingEmSize=\"24\" UnicodeString=\"T-01\"/><Path Data=\"M 0,0 L 48,0 48,24 0,24 Z\">"
              "<Path.Fill><ImageBrush ImageSource=\"../../../Resources/a.png\"/></Path.Fill></Path>",
              1056, 816)},
      {"Documents/1/Pages/2.fpage", pageOf("<Path Stroke=\"#FF000000\" Data=\"M 0,0 L 96,192\"/>", 96, 192)},
      {"Resources/a.png", kPng},
  };
}

class DwfxImport : public zatest_dwf::ImportFixture {
 protected:
  /// Imports the package made of `entries` through a scratch file; the
  /// importer's code, its messages in `errors`.
  int importPackage(const std::vector<std::pair<std::string, std::string>>& entries, ZaString& errors) {
    const std::vector<std::uint8_t> bytes = makeDwfx(entries);
    const std::string path = zatest_dwf::scratch("page.dwfx");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const int code = importFile(path, &errors);
    std::remove(path.c_str());
    return code;
  }
  /// The space of the layout `name` after checking its paper (mm); null,
  /// with a failure, when the layout or its space cannot be opened.
  ZaSmartPtr<ZaDbBlockTableRecord> layoutSpace(const wchar_t* name, double width, double height, double tol) {
    ZaSmartPtr<ZaDbObject> o, b;
    if (db->findLayoutNamed(ZaString(name)).openObject(o, ZaDb::kForRead) != eOk) {
      ADD_FAILURE() << "no layout";
      return ZaSmartPtr<ZaDbBlockTableRecord>();
    }
    auto& layout = dynamic_cast<ZaDbLayout&>(*o);
    double w = 0, h = 0;
    layout.getPlotPaperSize(w, h);
    EXPECT_NEAR(w, width, tol);
    EXPECT_NEAR(h, height, tol);
    if (layout.getBlockTableRecordId().openObject(b, ZaDb::kForRead) != eOk) ADD_FAILURE() << "no space";
    return ZaDbBlockTableRecord::cast(b.get());
  }
};

// Catches pages lost or out of document order, paper not the page's size
// (1/96 inch), drawings not on their own page's layout, a picture of the
// page not read from its part, and text not where the page puts it
// (x 96/96 = 1 in; y from the top 720 of 816 -> 1 in from the bottom).
TEST_F(DwfxImport, EachPageIsALayoutAtItsSize) {
  ZaString errors;
  ASSERT_EQ(importPackage(dwfxEntries(), errors), 0) << (const char*)errors;
  struct Want {
    const wchar_t* name;
    double width, height;  // mm
    int entities;
  };
  for (const Want& want : {Want{L"Page 1", 279.4, 215.9, 3}, Want{L"Page 2", 25.4, 50.8, 1}}) {
    SCOPED_TRACE(std::string(want.name, want.name + 6));
    const ZaSmartPtr<ZaDbBlockTableRecord> space = layoutSpace(want.name, want.width, want.height, 1e-9);
    ASSERT_TRUE(space);
    int entities = 0, images = 0;
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      const ZaSmartPtr<ZaDbEntity> e = it->entity();
      ++entities;
      images += dynamic_cast<ZaDbRasterImage*>(e.get()) != nullptr;
      if (auto* text = dynamic_cast<ZaDbText*>(e.get())) {
        EXPECT_EQ(std::string((const char*)text->textString()), "T-01");
        EXPECT_NEAR(text->position().x, 1.0, 1e-9);
        EXPECT_NEAR(text->position().y, 1.0, 1e-9);
      }
    }
    EXPECT_EQ(entities, want.entities);
    EXPECT_EQ(images, want.entities == 3 ? 1 : 0);
  }
}

// Catches a package without pages or with a page outside it imported as
// if whole: both are errors of the package layer.
TEST_F(DwfxImport, BrokenPackagesGiveClearErrors) {
  const std::vector<std::pair<std::string, std::string>> good = dwfxEntries();
  std::vector<std::pair<std::string, std::string>> noPages = good;
  noPages[3].second = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\"/>";
  const std::vector<std::vector<std::uint8_t>> cases = {makeDwfx(noPages), makeDwfx(dwfxEntries("../../../x.fpage"))};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_THROW(DwfPackageReader(c, ""), DwfToolkitError);
  }
  // A page's part by the rules of the page reader: "./" and bare names
  // from the section, names with folders refused.
  DwfPackageReader reader(makeDwfx(good), "");
  ASSERT_EQ(reader.sections().size(), 2u);
  DwfSection section = reader.sections()[0];
  section.resources.push_back(section.resources[0]);
  section.resources.back().href = "Documents/1/Pages/a.png";
  std::vector<std::uint8_t> out;
  EXPECT_EQ(reader.partInput(section, "Pages/a.png", out), 15);
  EXPECT_EQ(reader.partInput(section, "b.png", out), 17);
  EXPECT_EQ(reader.partInput(section, "./a.png", out), 10);  // listed, but the package lacks it
  EXPECT_EQ(reader.partInput(section, "./1.fpage", out), 0);
  EXPECT_FALSE(out.empty());
}

// ----- A DWFx package with its DWF manifest -----

std::string f32(std::initializer_list<float> v) {
  std::string s;
  for (float x : v) s.append(reinterpret_cast<const char*>(&x), 4);
  return s;
}

/// A 3D stream of one segment holding one ellipse.
std::string modelStream() {
  const std::string body = "(" + std::string(1, char(3)) + "top" + "E" + f32({10, 0, 0, 12, 0, 0, 10, 1, 0}) + ")z";
  uLongf size = compressBound(uLong(body.size()));
  std::string z(size, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()));
  z.resize(size);
  const auto i32 = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  return std::string(";; HSF V11.70 ") + std::string(1, '\0') + "I" + i32(0x1A06) + ";W3D V01.00\n" + "I" + i32(0) +
         "Z" + z + std::string(1, '\0');
}

const std::string kDwfxRel = "http://schemas.autodesk.com/dwfx/2007/relationships/";
const std::string kFixedPageMime = "application/vnd.ms-package.xps-fixedpage+xml";

/// Three sections in the manifest: a sheet whose descriptor alone lists
/// its page and links it to its extension stream by object id, a sheet
/// whose page part links its extension through the page's relationships,
/// and a model; the document's third page belongs to no section.
std::vector<std::pair<std::string, std::string>> manifestEntries() {
  const std::string d = "dwf/documents/1/";
  const auto section = [](const char* type, const char* name, const char* title, const std::string& toc) {
    return "<dwf:Section type=\"com.autodesk.dwf." + std::string(type) + "\" name=\"" + name + "\" title=\"" + title +
           "\"><dwf:Toc><dwf:Resource role=\"descriptor\" mime=\"text/xml\" href=\"" + name + "/descriptor.xml\"/>" +
           toc + "</dwf:Toc></dwf:Section>";
  };
  return {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"/FixedDocumentSequence.fdseq\" "
       "Id=\"R1\"/><Relationship Type=\"" + kDwfxRel + "documentsequence\" Target=\"/DWFDocumentSequence.dwfseq\" "
       "Id=\"R2\"/></Relationships>"},
      {"DWFDocumentSequence.dwfseq",
       "<DWFDocumentSequence xmlns=\"http://schemas.autodesk.com/dwfx/2007/documentsequence\"><ManifestReference "
       "Source=\"/" + d + "manifest.xml\"/></DWFDocumentSequence>"},
      {"FixedDocumentSequence.fdseq",
       "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><DocumentReference "
       "Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>"},
      {"Documents/1/FixedDocument.fdoc",
       "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><PageContent Source=\"/" + d +
           "s1/1.fpage\"/><PageContent Source=\"/" + d + "s2/2.fpage\"/><PageContent Source=\"Pages/3.fpage\"/>"
           "</FixedDocument>"},
      {d + "manifest.xml",
       "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\" version=\"6.0\"><dwf:Sections>" + section("ePlot", "s1", "Ground Floor", "") +
           section("ePlot", "s2", "Second",
                   "<dwf:Resource role=\"2d streaming graphics\" mime=\"" + kFixedPageMime + "\" href=\"s2/2.fpage\"/>") +
           section("eModel", "m", "Model", "") + "</dwf:Sections></dwf:Manifest>"},
      {d + "s1/descriptor.xml",
       "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"420\" height=\"297\" "
       "color=\"255 255 255\"/><ePlot:Properties><ePlot:Property name=\"Layout Name\" value=\"\"/></ePlot:Properties>"
       "<ePlot:Resources><ePlot:GraphicResource role=\"2d streaming graphics\" mime=\"" + kFixedPageMime +
           "\" href=\"1.fpage\" objectId=\"P1\" transform=\"0.01 0 0 0 0 0.01 0 0 0 0 1 0 10 20 0 1\">"
           "<ePlot:Relationships><ePlot:Relationship type=\"" + kDwfxRel +
           "graphics2dextensionresource\" objectId=\"X1\"/></ePlot:Relationships></ePlot:GraphicResource>"
           "<ePlot:GraphicResource role=\"2d streaming graphics\" mime=\"application/x-w2d\" href=\"1.w2d\" "
           "objectId=\"X1\"/></ePlot:Resources></ePlot:Page>"},
      {d + "s1/1.fpage", pageOf("<Path Stroke=\"#FF000000\" Data=\"M 0,0 L 96,0\"/>", 1587, 1123)},
      {d + "s1/1.w2d", "(W2D V06.00)L 0,0 1000,0 (EndOfDWF)"},
      {d + "s2/descriptor.xml",
       "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"in\" width=\"11\" height=\"8.5\"/>"
       "<ePlot:Properties><ePlot:Property name=\"Layout Name\" value=\"Roof\"/></ePlot:Properties><ePlot:Resources>"
       "<ePlot:GraphicResource role=\"2d streaming graphics\" mime=\"" + kFixedPageMime + "\" href=\"2.fpage\" "
       "transform=\"0.5 0 0 0 0 0.5 0 0 0 0 1 0 0 0 0 1\"/></ePlot:Resources></ePlot:Page>"},
      {d + "s2/2.fpage", pageOf("", 1056, 816)},
      {d + "s2/_rels/2.fpage.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Type=\"" +
           kDwfxRel + "graphics2dextensionresource\" Target=\"missing.w2d\" Id=\"E0\"/><Relationship Type=\"" +
           kDwfxRel + "graphics2dextensionresource\" Target=\"extension/2.w2dx\" Id=\"E1\"/></Relationships>"},
      {d + "s2/extension/2.w2dx", "(W2D V06.00)L 0,0 4,2 (EndOfDWF)"},
      {d + "m/descriptor.xml",
       "<eModel:Space xmlns:eModel=\"DWF-eModel:1.0\"><eModel:Units type=\"mm\"/><eModel:GraphicResource "
       "role=\"3d streaming graphics\" mime=\"application/x-w3d\" href=\"model.w3d\"/></eModel:Space>"},
      {d + "m/model.w3d", modelStream()},
      {"Documents/1/Pages/3.fpage", pageOf("<Path Stroke=\"#FF000000\" Data=\"M 0,0 L 96,192\"/>", 96, 192)},
  };
}

// Catches the manifest inside a DWFx not read (sections lost, out of
// order, hrefs not taken from their part's folder), a page that only its
// descriptor lists made a sheet twice, and a page of no section lost.
TEST(DwfxManifest, SectionsComeFromTheManifestThenUnlistedPages) {
  DwfPackageReader reader(makeDwfx(manifestEntries()), "");
  ASSERT_TRUE(reader.isDwfx());
  std::vector<std::string> got;
  for (const DwfSection& s : reader.sections()) got.push_back(s.type.substr(s.type.rfind('.') + 1) + " " + s.title);
  EXPECT_EQ(got, (std::vector<std::string>{"ePlot Ground Floor", "ePlot Second", "eModel Model", "ePlot Page 3"}));
  std::vector<DwfSection>& sections = reader.sections();
  ASSERT_EQ(sections.size(), 4u);
  for (DwfSection& s : sections) ASSERT_NO_THROW(reader.readDescriptor(s));
  // The extension by its descriptor's object id, and by the page part's
  // relationships (the first whose target the package holds).
  const auto page = [](const DwfSection& s) { return s.resourcesByRole(DwfLiterals::kRole2dStreaming).front(); };
  EXPECT_EQ(reader.graphicsExtensionOf(sections[0], *page(sections[0])), "dwf/documents/1/s1/1.w2d");
  EXPECT_EQ(reader.graphicsExtensionOf(sections[1], *page(sections[1])), "dwf/documents/1/s2/extension/2.w2dx");
  EXPECT_EQ(reader.graphicsExtensionOf(sections[3], *page(sections[3])), "");
}

// Catches sheets not named by the rule of DWF sheets (an empty "Layout
// Name" gives the title), paper not the descriptor's, an extension stream
// not drawn, drawn twice, or not placed by its page's transform (logical
// 1000 x 0.01 + 10 = 20 mm; 4 x 0.5 = 2 in), and the model not loaded.
TEST_F(DwfxImport, ManifestSheetsTakeTheirNamesPaperExtensionsAndModel) {
  ZaString errors;
  ASSERT_EQ(importPackage(manifestEntries(), errors), 0) << (const char*)errors;
  struct Want {
    const wchar_t* name;
    double width, height;  // mm
    int entities;
    ZaGeExtents3d extension;  // the extension's line in paper units; empty for none
  };
  const std::vector<Want> wants = {
      {L"Ground Floor", 420, 297, 2, ZaGeExtents3d(ZaGePoint3d(10, 20, 0), ZaGePoint3d(20, 20, 0))},
      {L"Roof", 279.4, 215.9, 1, ZaGeExtents3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 1, 0))},
      {L"Page 3", 25.4, 50.8, 1, ZaGeExtents3d::kInvalid},
  };
  for (const Want& want : wants) {
    SCOPED_TRACE(std::string((const char*)ZaString(want.name)));
    const ZaSmartPtr<ZaDbBlockTableRecord> space = layoutSpace(want.name, want.width, want.height, 1e-6);
    ASSERT_TRUE(space);
    int entities = 0, extensions = 0;
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      ++entities;
      ZaGeExtents3d box;
      if (it->entity()->getGeomExtents(box) != eOk || !want.extension.isValidExtents()) continue;
      extensions += box.minPoint().distanceTo(want.extension.minPoint()) < 1e-9 &&
                    box.maxPoint().distanceTo(want.extension.maxPoint()) < 1e-9;
    }
    EXPECT_EQ(entities, want.entities);
    EXPECT_EQ(extensions, !want.extension.isValidExtents() ? 0 : 1);
  }
  ZaSmartPtr<ZaDbObject> model;
  ASSERT_EQ(db->modelSpaceId().openObject(model, ZaDb::kForRead), eOk);
  EXPECT_FALSE(dynamic_cast<ZaDbBlockTableRecord&>(*model).newIterator()->done());
}

// Catches an extension part that is no 2D stream read as one (or failing
// the sheet) instead of a warning.
TEST_F(DwfxImport, ExtensionThatIsNoStreamIsAWarning) {
  std::vector<std::pair<std::string, std::string>> entries = manifestEntries();
  for (auto& [name, data] : entries)
    if (name.ends_with("1.w2d")) data = "<W2X/>";
  ZaString errors;
  ASSERT_EQ(importPackage(entries, errors), 0);
  EXPECT_GE(errors.find(ZaString(L"not a 2D stream")), 0) << (const char*)errors;
  EXPECT_FALSE(db->findLayoutNamed(ZaString(L"Ground Floor")).isNull());
}

}  // namespace zatest_DwfXpsPageTest
