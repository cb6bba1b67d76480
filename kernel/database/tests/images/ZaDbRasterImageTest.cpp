// The raster image's own record and clip helpers: DWG and DXF forms of its
// fields by file version, the boundary kinds, the whole-image and clamped
// rectangles, the inverted-clip polygon, the outline and the pixel
// transform, the percentage setters; and the definition's records.
#include <gtest/gtest.h>

#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRasterImageTest {
using namespace zatest_sysvar_support;

struct ImageRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbRasterImageDef> def;
  ScopedRxClass<ZaDbRasterImageDefReactor> reactor;
};

ZaArray<ZaGePoint2d> points(std::initializer_list<ZaGePoint2d> list) {
  ZaArray<ZaGePoint2d> out;
  for (const ZaGePoint2d& p : list) out.push_back(p);
  return out;
}

/// A closed pentagon of six stored points.
void fillPentagon(ZaDbRasterImageImpl& r) {
  r.m_imageSize = ZaGeVector2d(200, 100);
  r.m_clipBoundary = points({{10, 10}, {50, 5}, {90, 40}, {60, 90}, {20, 70}, {10, 10}});
  r.m_clipped = true, r.m_clipInverted = true;
  r.m_brightness = 70, r.m_contrast = 40, r.m_fade = 10, r.m_displayOptions = 15;
  r.m_origin = ZaGePoint3d(1, 2, 3);
}

void expectSame(const ZaDbRasterImageImpl& a, const ZaDbRasterImageImpl& b, bool inversion) {
  EXPECT_EQ(a.m_clipBoundary.size(), b.m_clipBoundary.size());
  for (std::size_t i = 0; i < a.m_clipBoundary.size() && i < b.m_clipBoundary.size(); ++i)
    EXPECT_TRUE(a.m_clipBoundary[i].isEqualTo(b.m_clipBoundary[i])) << i;
  EXPECT_EQ(a.m_brightness, b.m_brightness);
  EXPECT_EQ(a.m_contrast, b.m_contrast);
  EXPECT_EQ(a.m_fade, b.m_fade);
  EXPECT_EQ(a.m_displayOptions, b.m_displayOptions);
  EXPECT_TRUE(a.m_origin.isEqualTo(b.m_origin));
  EXPECT_TRUE(a.m_imageSize.isEqualTo(b.m_imageSize));
  EXPECT_EQ(b.m_clipInverted, inversion);
}

}  // namespace zatest_ZaDbRasterImageTest
namespace zatest_ZaDbRasterImageTest {

// Catches a polygon written with its closing point or read back unclosed,
// the inversion written to versions that cannot hold it, and DXF counts
// that leave out the closing point.
TEST(ZaDbRasterImage, RecordsByVersion) {
  ImageRuntime rt;
  ZaDbRasterImageImpl image;
  fillPentagon(image);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1021, ZaDb::kDHL_1024}) {
    SCOPED_TRACE(int(version));
    const bool inversion = version > ZaDb::kDHL_1021;
    TestController ctrl;
    ctrl.version = version;
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &ctrl;
    image.dwgOutFields(&out);
    in.bytes = out.bytes;
    ZaDbRasterImageImpl back;
    ASSERT_EQ(back.dwgInFields(&in), eOk);
    expectSame(image, back, inversion);
    TestDxfFiler dxfOut;
    dxfOut.ctrl = &ctrl;
    image.dxfOutFields(&dxfOut);
    const std::vector<int> codes = dxfOut.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 14), 6);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 290), inversion ? 1 : 0);
    TestDxfFiler dxfIn;
    dxfIn.ctrl = &ctrl;
    dxfIn.items = dxfOut.items;
    ZaDbRasterImageImpl dxfBack;
    ASSERT_EQ(dxfBack.dxfInFields(&dxfIn), eOk);
    expectSame(image, dxfBack, inversion);
  }
}

// Catches the kinds taken from anything but the point count, a boundary
// shorter than two points accepted, and percentages above 100 stored.
TEST(ZaDbRasterImage, BoundaryKindsAndSettings) {
  ImageRuntime rt;
  ZaSmartPtr<ZaDbRasterImage> image(new ZaDbRasterImage, kZaRxObjAttach);
  EXPECT_EQ(image->clipBoundaryType(), ZaDbRasterImage::kClipNone);
  EXPECT_EQ(thrownCode([&] { image->setClipBoundary(points({{0, 0}})); }), eInvalidInput);
  EXPECT_FALSE(image->isClipped());
  image->setClipBoundary(points({{5, 5}, {1, 1}}));
  EXPECT_EQ(image->clipBoundaryType(), ZaDbRasterImage::kClipRectangle);
  EXPECT_TRUE(image->isClipped());
  image->setClipBoundary(points({{0, 0}, {4, 0}, {4, 4}}));
  EXPECT_EQ(image->clipBoundaryType(), ZaDbRasterImage::kClipPolygon);
  EXPECT_EQ(image->setBrightness(100), eOk);
  EXPECT_EQ(image->setBrightness(101), eInvalidInput);
  EXPECT_EQ(image->setContrast(-1), eInvalidInput);
  EXPECT_EQ(image->brightness(), 100);
  EXPECT_EQ(image->contrast(), 50);
  // A new image has no size: the orientation cannot be set.
  EXPECT_FALSE(image->setOrientation(ZaGePoint3d(), ZaGeVector3d(10, 0, 0), ZaGeVector3d(0, 5, 0)));
}

// Catches rectangles not clamped to the pixels, the whole-image rectangle
// off by the half pixel, and the inverted-clip polygon built from another
// vertex, edge or frame walk than the nearest pair.
TEST(ZaDbRasterImage, ClipRectanglesAndInvertedPolygon) {
  ZaDbRasterImageImpl r;
  r.m_imageSize = ZaGeVector2d(10, 8);
  r.m_clipBoundary = points({{-3, 2}, {12, 9}});
  r.verifyClipBoundary();
  EXPECT_TRUE(r.m_clipBoundary[0].isEqualTo(ZaGePoint2d(-0.5, 2)));
  EXPECT_TRUE(r.m_clipBoundary[1].isEqualTo(ZaGePoint2d(9.5, 7.5)));
  r.m_clipInverted = true;
  r.setClipBoundaryToWholeImage();
  EXPECT_FALSE(r.m_clipInverted);
  EXPECT_TRUE(r.m_clipBoundary[1].isEqualTo(ZaGePoint2d(9.5, 7.5)));
  // The rectangle's corner (0, 0) is nearest to the left frame edge.
  r.m_clipBoundary = points({{0, 0}, {4, 3}});
  ZaArray<ZaGePoint2d> out;
  r.convertInvertedClip(out);
  const ZaGePoint2d expected[] = {{0, 0},   {-0.5, 0},   {-0.5, -0.5}, {9.5, -0.5}, {9.5, 7.5}, {-0.5, 7.5},
                                  {-0.5, 0}, {0, 0},     {0, 3},       {4, 3},      {4, 0},     {0, 0}};
  ASSERT_EQ(out.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(out[i].isEqualTo(expected[i])) << i;
}

// Catches the pixel transform mapping pixel centres anywhere but the
// centres (rows count down from the top), and an outline of the whole
// image that does not run origin, +U, +U+V, +V.
TEST(ZaDbRasterImage, PixelTransformAndOutline) {
  ImageRuntime rt;
  ZaSmartPtr<ZaDbRasterImage> image(new ZaDbRasterImage, kZaRxObjAttach);
  ZaDbRasterImageImpl* r = static_cast<ZaDbRasterImageImpl*>(ZaDbSystemInternals::getImpl(image.get()));
  r->m_imageSize = ZaGeVector2d(4, 2);
  r->m_origin = ZaGePoint3d(10, 20, 0);
  r->m_uPixel = ZaGeVector3d(2, 0, 0), r->m_vPixel = ZaGeVector3d(0, 3, 0);
  const ZaGeMatrix3d m = image->getPixelToModelTransform();
  EXPECT_TRUE((m * ZaGePoint3d(0, 0, 0)).isEqualTo(ZaGePoint3d(11, 24.5, 0)));
  EXPECT_TRUE((m * ZaGePoint3d(3, 1, 0)).isEqualTo(ZaGePoint3d(17, 21.5, 0)));
  r->m_displayOptions = ZaDbRasterImage::kDisplayImage;
  ZaArray<ZaGePoint3d> outline;
  image->getVertices(outline);
  const ZaGePoint3d expected[] = {{10, 20, 0}, {18, 20, 0}, {18, 26, 0}, {10, 26, 0}, {10, 20, 0}};
  ASSERT_EQ(outline.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(outline[i].isEqualTo(expected[i])) << i;
}

// Catches definition fields filed out of order, the active name kept from
// a file, and the resolution of a picture without one not taken as one
// millimetre across.
TEST(ZaDbRasterImageDef, RecordsAndDefaults) {
  ImageRuntime rt;
  ZaSmartPtr<ZaDbRasterImageDef> def(new ZaDbRasterImageDef, kZaRxObjAttach);
  EXPECT_TRUE(def->isLoaded());
  EXPECT_TRUE(def->size().isEqualTo(ZaGeVector2d(1, 1)));
  ZaDbRasterImageDefImpl* d = static_cast<ZaDbRasterImageDefImpl*>(ZaDbSystemInternals::getImpl(def.get()));
  d->m_sourceFileName = L".\\image1.jpg";
  d->m_activeFileName = L"/elsewhere/image1.jpg";
  d->m_size = ZaGeVector2d(1000, 667);
  d->m_resolutionUnits = 5, d->m_loaded = false;
  TestDwgFiler out, in;
  def->dwgOutFields(&out);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbRasterImageDef> back(new ZaDbRasterImageDef, kZaRxObjAttach);
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(back->sourceFileName(), ZaString(L".\\image1.jpg"));
  EXPECT_EQ(back->activeFileName(), ZaString(L".\\image1.jpg"));
  EXPECT_TRUE(back->size().isEqualTo(ZaGeVector2d(1000, 667)));
  EXPECT_EQ(back->resolutionUnits(), 5);
  EXPECT_FALSE(back->isLoaded());
  TestDxfFiler dxfOut;
  def->dxfOutFields(&dxfOut);
  TestDxfFiler dxfIn;
  dxfIn.items = dxfOut.items;
  ZaSmartPtr<ZaDbRasterImageDef> dxfBack(new ZaDbRasterImageDef, kZaRxObjAttach);
  ASSERT_EQ(dxfBack->dxfInFields(&dxfIn), eOk);
  EXPECT_EQ(dxfBack->sourceFileName(), ZaString(L".\\image1.jpg"));
  EXPECT_TRUE(dxfBack->size().isEqualTo(ZaGeVector2d(1000, 667)));
  EXPECT_FALSE(dxfBack->isLoaded());
  // A missing file fails once and is not searched for again.
  ZaSmartPtr<ZaDbRasterImageDef> missing(new ZaDbRasterImageDef, kZaRxObjAttach);
  EXPECT_EQ(missing->setSourceFileName(L"/no/such/picture.png"), eFileAccessErr);
  EXPECT_EQ(missing->load(), eFileNotFound);
  EXPECT_TRUE(missing->image(true).isNull());
  EXPECT_DOUBLE_EQ(zadbRasterUnitMillimetres(6), 304.79999999999995);
  EXPECT_DOUBLE_EQ(zadbRasterUnitMillimetres(25), 1.0);
}

}  // namespace zatest_ZaDbRasterImageTest
