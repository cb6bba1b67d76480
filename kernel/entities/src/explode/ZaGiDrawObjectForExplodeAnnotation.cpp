// Explode variants of annotation: leaders (splines kept), MText (text
// fragments as single-line text, its background mask as a wipeout when
// exploded into geometry) and dimensions (block entities without
// definition points, by-block properties resolved).
#include <cwchar>
#include <string>

#include "runtime/gi/GiTextStyle.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "explode/ZaGiExplodeNew.h"
#include "runtime/rx/ZaError.h"

// Specializes the explode vectorizer by changing what certain drawing calls turn into: splines,
// database text, wipeouts, or nothing for a dimension's points. Splines and wipeouts go through
// the shared addEntity, which places them and gives them the current traits. Text style lookup
// asks the base class first and creates a style only when none is found and a database is set;
// without a database the null id is returned. The variants keep the base class's explode call, so
// its rules on errors and empty results hold for them too.
ZaDbObjectId ZaGiDrawObjectForExplodeGeometry::getStyleForDbText(const ZaGiTextStyle& style) const {
  const ZaDbObjectId found = ZaGiDrawObjectForExplode::getStyleForDbText(style);
  return found.isNull() && database() ? createStyleForDbText(style) : found;
}

void ZaGiDrawObjectForExplodeLeader::nurbs(const ZaGeNurbCurve3d& nurbsCurve) {
  // The curve arrives in the coordinates of the drawable being drawn, so addEntity is asked to
  // apply the model-to-world transform.
  addEntity(makeSpline(nurbsCurve), true);
}

ZaSmartPtr<ZaDbEntity> ZaGiDrawObjectForExplodeLeader::makeSpline(const ZaGeNurbCurve3d& curve) {
  ZaSmartPtr<ZaDbSpline> spline = zaGiExplodeNew<ZaDbSpline>(L"ZaDbSpline");
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
  ZaGePoint3dArray controlPoints;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
  // Closedness is not among the definition data fetched above, so it is asked of the curve itself.
  spline->setNurbsData(degree, rational, curve.isClosed(), periodic, controlPoints, knots, weights,
                       ZaGeContext::gTol.equalPoint());
  return spline;
}

void ZaGiDrawObjectForExplodeMText::text(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                         const ZaGeVector3d& direction, const wchar_t* msg, std::int32_t length,
                                         bool raw, const ZaGiTextStyle* pTextStyle) {
  if (!msg) return;
  // A negative length means the text runs to its terminator. Otherwise the length is an upper
  // bound and an earlier terminator wins: for "abc", length 10 gives 3 characters and length 2
  // gives 2.
  const std::size_t n = length < 0 ? std::wcslen(msg) : wcsnlen(msg, std::size_t(length));
  const ZaGiTextStyle defaultStyle;
  textToDbText(position, normal, direction, ZaString(std::wstring(msg, n).c_str()), raw,
               pTextStyle ? *pTextStyle : defaultStyle);
}

ZaDbObjectId ZaGiDrawObjectForExplodeMText::getStyleForDbText(const ZaGiTextStyle& style) const {
  const ZaDbObjectId found = ZaGiDrawObjectForExplode::getStyleForDbText(style);
  return found.isNull() && database() ? createStyleForDbText(style) : found;
}

namespace zagi_explode_mtext {
/// The draw flags a background mask in the drawing's background colour
/// is drawn with.
constexpr std::uint32_t kMaskFlags = 0x2010080;
}  // namespace zagi_explode_mtext

void ZaGiDrawObjectForExplodeMTextGeometry::polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) {
  // Only the low 12 bits of the packed colour are tested. A quadrilateral with those bits zero
  // counts as a mask without any flag, while a coloured one needs at least one bit of kMaskFlags.
  const bool coloured = (trueColor().color() & 0xFFF) != 0;
  const bool masked = (drawFlags() & zagi_explode_mtext::kMaskFlags) != 0;
  // The mask is always a quadrilateral; other polygons are no mask.
  if ((coloured && !masked) || numVertices != 4 || !vertexList) {
    ZaGiDrawObjectForExplodeMText::polygon(numVertices, vertexList);
    return;
  }
  // The descriptor is null until the wipeout class is registered, so this is tested before an
  // object is requested.
  if (!ZaDbWipeout::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbWipeout> wipeout = ZaDbWipeout::createObject();
  if (!wipeout) throw ZaError(eNotInitializedYet);
  ZaArray<ZaGePoint3d> boundary;
  // The outline starts at the second vertex and repeats it at the end to close the loop: four
  // corners give the five points 1, 2, 3, 0, 1.
  for (int i : {1, 2, 3, 0, 1}) boundary.push_back(vertexList[i]);
  wipeout->setBoundary(boundary);
  wipeout->setDisplayOpt(ZaDbRasterImage::kDisplayImage, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kDisplayClipped, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kDisplayWhenNotAligned, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kDisplayTransparent, false);
  addEntity(wipeout, true);
}

void ZaGiDrawObjectForExplodeDimension::draw(const ZaGiDrawable* pDrawable) {
  // The match is on the exact class, so classes derived from the point class are still drawn, and
  // it is skipped while the point class is unregistered. Because the base draw calls back here for
  // the parts of nested explodes, points among those are dropped too.
  if (!pDrawable || (ZaDbPoint::desc() && pDrawable->isA() == ZaDbPoint::desc())) return;
  ZaGiDrawObjectForExplode::draw(pDrawable);
}

ZaResult exExplodeDimension(const ZaDbEntity* dimension, ZaArray<ZaRxObjectPtr>& pieces) {
  ZaStaticRxObject<ZaGiDrawObjectForExplodeDimension> vectorizer;
  return vectorizer.explode(dimension, pieces);
}
