// Page geometry rules: coordinates with one decimal at 72 units per inch,
// shapes below the optimizer's size written as segments, polygons filled
// in their secondary colour, and the colour policies.
#include <gtest/gtest.h>

#include <string>

#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParams.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zatest_PdfExportGeometryRulesTest {

using namespace KV_PDF_2D_EXPORT;

/// A page whose geometry draws in device units (the world is the device).
struct RulesPage {
  explicit RulesPage(const PDFExportParams& params) : holder(d.doc) {
    KV_PDF::PDFDocument& doc = d.doc;
    auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
    auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", root);
    doc.setRoot(catalog);
    page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    content = KV_PDF::PDFContentStream::createObject(doc, true);
    page->AddItem("Contents", content);
    root->AddKids(page);
    holder.params() = params;
    holder.setCurrentPage(page.get());
    holder.setContentCommands(content.get());
    geometry.setParams(&holder);
  }
  /// The operators written so far (the open path written out first), one
  /// a line.
  std::string operators() {
    geometry.endPage();
    KV_PDF::PDFIStream* data = content->getStreamData().get();
    const auto size = std::uint32_t(data->length());
    std::string text(size, '\0');
    data->rewind();
    data->getBytes(text.data(), size);
    std::erase(text, '\r');
    return text;
  }
  pdftest::ScopedDocument d;
  PdfExportParamsHolder holder;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFPageDictionary> page;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream> content;
  PDF2dExportGeometry geometry;
};

// Catches one-decimal coordinates not written so, or rounded the wrong
// way: the same polyline written plainly in whole device units, with one
// decimal, and through the optimizer in whole units and in tenths (halves
// away from zero).
TEST(PdfExportGeometryRules, CoordinatesInTheirMode) {
  struct Row {
    bool tenths, optimize;
    const char* expected;
  } rows[] = {
      {false, false, "10 20 m\n-3 7 l\nS"},
      {true, false, "10.3 20 m\n-3.3 7 l\nS"},
      {false, true, "10 20 m\n-3 7 l\nS"},
      {true, true, "10.3 20 m\n-3.3 7 l\nS"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    PDFExportParams params;
    params.useNativeResolution = r.tenths;
    if (r.optimize) params.flags |= kGeometryOptimization;
    RulesPage page(params);
    const ZaGePoint3d points[2] = {ZaGePoint3d(10.26, 20.04, 0), ZaGePoint3d(-3.25, 7, 0)};
    page.geometry.polylineOut(2, points);
    EXPECT_NE(page.operators().find(r.expected), std::string::npos) << page.operators();
  }
}

// Catches small circles and arcs drawn as curves by the optimizer, or
// large ones cut down: below one device unit (a tenth with one-decimal
// coordinates) a circle is a dot and an arc a segment across its extents.
TEST(PdfExportGeometryRules, SmallShapesBecomeSegments) {
  struct Row {
    bool tenths;
    double radius;
    bool curves;
  } rows[] = {{false, 0.3, false}, {false, 5.0, true}, {true, 0.3, true}, {true, 0.04, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.radius) + (r.tenths ? " tenths" : ""));
    PDFExportParams params;
    params.flags |= kGeometryOptimization;
    params.useNativeResolution = r.tenths;
    RulesPage page(params);
    page.geometry.circleProc(ZaGePoint3d(50, 50, 0), r.radius, ZaGeVector3d::kZAxis, nullptr);
    page.geometry.circularArcProc(ZaGePoint3d(80, 50, 0), r.radius, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1.0,
                                  kZaGiArcSimple, nullptr);
    const std::string ops = page.operators();
    EXPECT_EQ(ops.find(" c\n") != std::string::npos, r.curves) << ops;
    EXPECT_EQ(ops.find("80 50 l") != std::string::npos || ops.find("79.9 50 l") != std::string::npos, !r.curves)
        << ops;
  }
}

// Catches the secondary-fill flag ignored: the polygon is filled in its
// secondary colour and the entity's colour is in force again for the
// line drawn next.
TEST(PdfExportGeometryRules, PolygonFilledInItsSecondaryColour) {
  RulesPage page{PDFExportParams()};
  ZaGiSubEntityTraitsData traits;
  traits.setTrueColor(ZaCmEntityColor(0, 0, 255));
  traits.setSecondaryTrueColor(ZaCmEntityColor(255, 0, 0));
  traits.setDrawFlags(0x8000);
  page.geometry.setTraits(traits, ZaString());
  const ZaGePoint3d square[4] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(10, 10, 0),
                                 ZaGePoint3d(0, 10, 0)};
  page.geometry.polygonOut(4, square, nullptr);
  page.geometry.polylineOut(2, square);  // drawn in the entity's colour
  const std::string ops = page.operators();
  const std::size_t red = ops.find("1 0 0 rg"), fill = ops.find("\nb\n"), blue = ops.rfind("0 0 1 rg");
  ASSERT_NE(red, std::string::npos) << ops;
  ASSERT_NE(fill, std::string::npos) << ops;
  ASSERT_NE(blue, std::string::npos) << ops;
  EXPECT_LT(red, fill);
  EXPECT_GT(blue, fill);
}

// Catches colours written past the colour policy: grayscale weighs red,
// green and blue 30, 59 and 11 (an indexed colour too, taken as RGB),
// monochrome keeps white and blackens the rest.
TEST(PdfExportGeometryRules, ColourPolicies) {
  struct Row {
    std::int32_t policy;
    ZaCmEntityColor color;
    const char* expected;
  } rows[] = {
      {2, ZaCmEntityColor(0, 0, 255), "0.109804 0.109804 0.109804 RG"},
      {2, ZaCmEntityColor(0, 255, 0), "0.588235 0.588235 0.588235 RG"},
      {2, ZaCmEntityColor(), "0.298039 0.298039 0.298039 RG"},  // colour index 1, red
      {1, ZaCmEntityColor(255, 0, 0), "0 0 0 RG"},
      {1, ZaCmEntityColor(255, 255, 255), "1 1 1 RG"},
      {0, ZaCmEntityColor(0, 255, 0), "0 1 0 RG"},
  };
  rows[2].color.setColorIndex(1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    PDFExportParams params;
    params.colorPolicy = r.policy;
    RulesPage page(params);
    ZaGiSubEntityTraitsData traits;
    traits.setTrueColor(r.color);
    page.geometry.setTraits(traits, ZaString());
    const ZaGePoint3d line[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)};
    page.geometry.polylineOut(2, line);
    EXPECT_NE(page.operators().find(r.expected), std::string::npos) << page.operators();
  }
}

}  // namespace zatest_PdfExportGeometryRulesTest
