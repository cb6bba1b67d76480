#include <gtest/gtest.h>

#include <cmath>

#include "PdfUnderlayTestSupport.h"
#include "pdfunderlay/import/ZaPdfImport.h"

namespace zatest_PdfImportLayersTest {

using namespace zatest_pdfunderlay;

std::string narrow(const wchar_t* w) {
  std::string out;
  for (; w && *w; ++w) out.push_back(*w < 128 ? char(*w) : '?');
  return out;
}

/// Records every object as "kind x=<left in points> <layer> on|off", clip
/// calls, and shadings taken as gradients with their alpha.
struct LayerGrabber : ZaPdfImportBaseObjectGrabber {
  std::vector<std::string> lines;
  bool needToAddGraphics(bool*) override { return true; }
  bool needToAddImage(bool*) override { return true; }
  bool needToAddText(bool*) override { return true; }
  bool ImportShadingAsGradientHatch() const override { return true; }
  bool needToAddShading(bool*) override { return true; }
  void note(const char* kind, double x, bool visible, const wchar_t* layer) {
    lines.push_back(std::string(kind) + " x=" + std::to_string(std::lround(x * 72)) + " " + narrow(layer) +
                    (visible ? " on" : " off"));
  }
  void addPath(const ZaPdfImportPathData* points, unsigned long, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool visible, const wchar_t* layer, bool, const LineTypeInfo*, const char*,
               bool) override {
    note("path", points[0].point.x, visible, layer);
  }
  void addText(const wchar_t*, const PdfImportFontParams*, const ZaPdfImportColor*, const ZaPdfImportMatrix* m,
               bool visible, const wchar_t* layer, const char*) override {
    note("text", m->e, visible, layer);
  }
  void addImage(const BmiHeaderInfo*, const unsigned char*, const ZaPdfImportRect*, const ZaPdfImportMatrix* m,
                bool visible, const wchar_t* layer, const char*, const ImageIndexInfo*) override {
    note("image", m->e, visible, layer);
  }
  bool addShadingAsHatch(const ZaPdfImportRect* area, ImportShadingType, const ZaPdfImportColor (&)[2],
                         const double (&)[2], double, double, const ZaPdfImportColor* background, bool visible,
                         const wchar_t* layer, int alpha, const char*) override {
    note("shading", area->left, visible, layer);
    lines.back() += " alpha=" + std::to_string(alpha);
    if (background) lines.back() += " background";
    return true;
  }
  void addClipPath(const ZaPdfImportPathData*, unsigned long count) override {
    lines.push_back("clip n=" + std::to_string(count));
  }
  void SaveClipState() override { lines.push_back("save"); }
  void RestoreClipState(bool) override { lines.push_back("restore"); }
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return 612; }
  float getHeight() override { return -792; }
};

// A page with three optional-content groups (Walls and Inner on, Doors off)
// named in its property lists, forms F1 (plain), F2 (a transparency group)
// and Off (its own optional content off), an image, an axial shading, a
// soft mask whose group draws a square at x=500, and graphics states for
// blending and alpha.
std::vector<std::string> layerObjects(const std::string& content, const std::string& extraObjects = "") {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R 7 0 R] "
      "/D << /ON [5 0 R 7 0 R] /OFF [6 0 R] >> >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
      "/Properties << /W 5 0 R /D 6 0 R /I 7 0 R >> "
      "/XObject << /F1 8 0 R /F2 9 0 R /Off 10 0 R /Im 11 0 R >> /Shading << /Sh 12 0 R >> "
      "/Pattern << /P << /PatternType 2 /Shading 12 0 R >> >> "
      "/ExtGState << /Half << /ca 0.5 >> /Mul << /BM /Multiply >> /Mask << /SMask << /S /Luminosity /G 13 0 R >> >> >> "
      "/Font << /F 14 0 R >> >> >>",
      stream("", content),
      "<< /Type /OCG /Name (Walls) >>",
      "<< /Type /OCG /Name (Doors) >>",
      "<< /Type /OCG /Name (Inner) >>",
      stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Shading << /Sh 12 0 R >> >>",
             "/Sh sh"),
      stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency >> "
             "/Resources << /Shading << /Sh 12 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>",
             "/Half gs /Sh sh"),
      stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /OC 6 0 R", "400 0 10 10 re f"),
      stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/Filter /ASCIIHexDecode",
             "FF0000>"),
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 200 0] /Background [0 1 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
      stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceGray >>",
             "1 g 500 0 50 50 re f"),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  if (!extraObjects.empty()) objects.push_back(extraObjects);
  return objects;
}

/// The objects the grabber received, without the clip calls (every form
/// clips by its box).
std::vector<std::string> import(const std::string& name, const std::vector<std::string>& objects,
                                std::int64_t flags = 0, bool withClips = false) {
  LayerGrabber grabber;
  FPDF_DOCUMENT doc = FPDF_LoadDocument(makePdf(name, objects).c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  EXPECT_TRUE(FPDF_ImportPage(page, &grabber, flags));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  std::vector<std::string> lines;
  for (const std::string& l : grabber.lines)
    if (withClips || (l != "save" && l != "restore" && l.rfind("clip", 0) != 0)) lines.push_back(l);
  return lines;
}

// Catches hidden content left out, a layer named by an outer group instead
// of the innermost, a hidden outer group not hiding what it holds, a direct
// dictionary taken for a group, and a form's own optional content hiding
// it or lending its objects a layer.
TEST(PdfImportLayers, EveryObjectTaggedWithItsOptionalContent) {
  const std::string content =
      "/OC /W BDC 0 0 10 10 re f EMC "
      "/OC /D BDC 20 0 10 10 re f EMC "
      "/OC /W BDC /OC /I BDC 40 0 10 10 re f EMC 60 0 10 10 re f EMC "
      "/OC /D BDC /OC /I BDC 80 0 10 10 re f EMC EMC "
      "/OC << /Type /OCG /Name (Direct) >> BDC 100 0 10 10 re f EMC "
      "/Span << /ActualText (x) >> BDC /OC /D BDC 120 0 10 10 re f EMC EMC "
      "140 0 10 10 re f "
      "/OC /D BDC /Off Do q 10 0 0 10 160 0 cm /Im Do Q BT /F 12 Tf 180 0 Td (A) Tj ET EMC";
  const std::vector<std::string> expected = {
      "path x=0 Walls on",   "path x=20 Doors off",  "path x=40 Inner on",   "path x=60 Walls on",
      "path x=80 Inner off", "path x=100  on",       "path x=120 Doors off", "path x=140  on",
      "path x=400  on",      "image x=160 Doors off", "text x=180 Doors off",
  };
  EXPECT_EQ(import("layers", layerObjects(content)), expected);
}

// Catches nesting without a bound, or one that cuts off too early: the
// objects of 64 nested forms are drawn, those of a 65th are not.
TEST(PdfImportLayers, FormsNestSixtyFourDeep) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /XObject << /N 5 0 R >> >> >>",
      stream("", "/N Do"),
  };
  // Form k (object 4 + k) draws a square at x = 2k and calls form k + 1.
  for (int k = 1; k <= 66; ++k) {
    const std::string draw = std::to_string(2 * k) + " 0 1 1 re f";
    const std::string dict = "/Type /XObject /Subtype /Form /BBox [0 0 612 792]" +
                             (k < 66 ? " /Resources << /XObject << /N " + std::to_string(5 + k) + " 0 R >> >>"
                                     : std::string());
    objects.push_back(stream(dict, k < 66 ? draw + " /N Do" : draw));
  }
  const std::vector<std::string> lines = import("nested", objects);
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines.back(), "path x=128  on");
}

// Catches a shading object in a transparency group drawn with its own
// alpha, or the group's alpha leaking to shadings elsewhere: on the page
// and in a plain form a shading keeps its alpha (1, or 0.5 from its
// graphics state); in a group it is drawn at 0.6 whatever its own.
TEST(PdfImportLayers, ShadingsInTransparencyGroups) {
  const std::vector<std::string> lines =
      import("shadings", layerObjects("/Sh sh q /Half gs /Sh sh Q /F1 Do /F2 Do"));
  const std::vector<std::string> expected = {
      "shading x=0  on alpha=255",
      "shading x=0  on alpha=128",
      "shading x=0  on alpha=255",
      "shading x=0  on alpha=153",
  };
  EXPECT_EQ(lines, expected);
}

// Catches a shading's background given to a shading object, which has
// none, or lost for the fill of a shading pattern, which keeps it.
TEST(PdfImportLayers, BackgroundOnlyForShadingPatterns) {
  const std::vector<std::string> lines =
      import("background", layerObjects("/Sh sh /Pattern cs /P scn 300 300 50 50 re f"));
  const std::vector<std::string> expected = {
      "shading x=0  on alpha=255",
      "shading x=300  on alpha=255 background",
  };
  EXPECT_EQ(lines, expected);
}

// Catches a soft mask's group delivered as content (the square at x=500),
// and blending, group alpha or a soft mask keeping an object from the
// grabber: each is drawn as it stands, a shading included.
TEST(PdfImportLayers, BlendsAndSoftMasksDrawTheirContent) {
  const std::string content =
      "q /Mask gs 0 0 10 10 re f Q "
      "q /Mul gs 20 0 10 10 re f /Sh sh Q "
      "q /Half gs /F2 Do Q "
      "q /Mask gs /Sh sh Q";
  const std::vector<std::string> lines = import("blends", layerObjects(content));
  const std::vector<std::string> expected = {
      "path x=0  on",
      "path x=20  on",
      "shading x=0  on alpha=255",
      "shading x=0  on alpha=153",
      "shading x=0  on alpha=255",
  };
  EXPECT_EQ(lines, expected);
}

// Catches a clip applied again for every object under it, or one lost
// after an image: two paths and an image between them share one clip.
TEST(PdfImportLayers, ClipKeptAcrossObjectsAndImages) {
  const std::vector<std::string> lines = import(
      "clipkept", layerObjects("q 0 0 300 300 re W n 10 10 5 5 re f q 10 0 0 10 20 20 cm /Im Do Q 30 30 5 5 re f Q"),
      0, true);
  const std::vector<std::string> expected = {
      "save", "clip n=4", "path x=10  on", "image x=20  on", "path x=30  on", "restore",
  };
  EXPECT_EQ(lines, expected);
}

// Catches the import flags lost inside forms: with plain text colours,
// clip-only text in a form is filled; without, it draws nothing.
TEST(PdfImportLayers, FlagsReachFormContent) {
  const std::string form = stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F 14 0 R >> >>",
                                  "BT 7 Tr /F 12 Tf 200 0 Td (A) Tj ET");
  // The extra form is object 15; the page's resources name it /T.
  std::vector<std::string> objects = layerObjects("/OC /W BDC /T Do EMC", form);
  const std::string page = objects[2];
  objects[2] = page.substr(0, page.find("/XObject << ") + 12) + "/T 15 0 R " + page.substr(page.find("/XObject << ") + 12);
  std::vector<std::string> filled;
  for (const std::string& l : import("flagsform", objects, 32))
    if (l.rfind("text", 0) == 0) filled.push_back(l);
  EXPECT_EQ(filled, (std::vector<std::string>{"text x=200  on"}));
  std::vector<std::string> plain;
  for (const std::string& l : import("flagsform0", objects, 0))
    if (l.rfind("text", 0) == 0) plain.push_back(l);
  EXPECT_TRUE(plain.empty());
}

// Catches form fields imported without being asked for, or left out when
// asked for: the field's appearance draws a square at x=250.
TEST(PdfImportLayers, WidgetsOnlyWithTheirFlag) {
  std::vector<std::string> objects = layerObjects("10 0 10 10 re f");
  objects[0].insert(objects[0].size() - 2, " /AcroForm << /Fields [15 0 R] >>");
  objects[2].insert(objects[2].size() - 2, " /Annots [15 0 R]");
  objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /Rect [250 0 260 10] /P 3 0 R "
                    "/AP << /N 16 0 R >> >>");
  objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f"));
  EXPECT_EQ(import("nowidgets", objects, 0), (std::vector<std::string>{"path x=10  on"}));
  EXPECT_EQ(import("widgets", objects, 8), (std::vector<std::string>{"path x=10  on", "path x=250  on"}));
}

}  // namespace zatest_PdfImportLayersTest
