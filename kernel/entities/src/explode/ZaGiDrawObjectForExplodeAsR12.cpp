// The R12 explode vectorizer: text as single-line text in R12 styles,
// rays and construction lines as lines, curves sampled densely enough for
// an R12 file, lightweight polylines reduced by the simplifier.
#include "entities/explode/ZaGiDrawObjectForExplodeAsR12.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbLine.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "explode/ZaGiExplodeNew.h"

namespace za_gi_explode_r12_detail {
constexpr double kPi = 3.14159265358979323846;

/// `points` replaced by `n` points evenly spaced in parameter when it has
/// fewer; one short (a closed curve) gets its first point again.
void atLeast(const ZaGeCurve3d& curve, int n, ZaGePoint3dArray& points) {
  // A list that is already dense enough is left alone, so sampling by deviation wins whenever it
  // gave at least `n` points; otherwise its points are thrown away and the curve is sampled
  // afresh.
  if (int(points.length()) >= n) return;
  points.setLogicalLength(0);
  curve.getSamplePoints(n, points);
  if (int(points.length()) == n - 1 && !points.isEmpty()) points.append(points[0]);
}

// Null when there is no database, when the table does not open in `mode`, or when the opened
// object is not a symbol table; the caller has to test the result before using it.
ZaSmartPtr<ZaDbSymbolTable> openStyleTable(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!db || db->getTextStyleTableId().openObject(obj, mode) != eOk) return ZaSmartPtr<ZaDbSymbolTable>();
  return ZaDbSymbolTable::cast(obj.get());
}
}  // namespace za_gi_explode_r12_detail

void ZaGiDrawObjectForExplodeAsR12::pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex,
                                          std::uint32_t numSegs) {
  // Goes straight to the base vectorizer, past ZaGiDrawObjectForExplode::pline, which would add a
  // copy of the whole lightweight polyline as one entity.
  ZaGiBaseVectorizer::pline(polyline, fromIndex, numSegs);
}

void ZaGiDrawObjectForExplodeAsR12::text(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                         const ZaGeVector3d& direction, const wchar_t* msg, std::int32_t length,
                                         bool raw, const ZaGiTextStyle* pTextStyle) {
  if (!msg) return;
  // A negative length means the text ends at its null. Otherwise counting stops at the null or at
  // `length`, whichever comes first, so the buffer need not be terminated: "ABCDEF" with length 3
  // gives 3 characters.
  const std::size_t n = length < 0 ? std::wcslen(msg) : wcsnlen(msg, std::size_t(length));
  const ZaGiTextStyle defaultStyle;
  // The wstring copy supplies the terminating null that c_str() needs when only part of the buffer
  // is used.
  textToDbText(position, normal, direction, ZaString(std::wstring(msg, n).c_str()), raw,
               pTextStyle ? *pTextStyle : defaultStyle);
}

void ZaGiDrawObjectForExplodeAsR12::xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) {
  // A construction line gets the same treatment as a ray, so it becomes the segment between its
  // two points.
  ray(firstPoint, secondPoint);
}

void ZaGiDrawObjectForExplodeAsR12::ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) {
  // The line ends at the through point: only the stretch between the two given points is kept, not
  // the endless part beyond.
  ZaSmartPtr<ZaDbLine> line = zaGiExplodeNew<ZaDbLine>(L"ZaDbLine");
  line->setStartPoint(basePoint);
  line->setEndPoint(throughPoint);
  addEntity(line, true);
}

bool ZaGiDrawObjectForExplodeAsR12::worldDrawEntity(const ZaDbEntity* entity) {
  // The entity draws itself into this vectorizer through saveAs with the R12 version, which lets
  // it choose geometry that suits that format. The answer is true whatever the entity did.
  entity->saveAs(this, ZaDb::kDHL_1009);
  return true;
}

ZaDbObjectId ZaGiDrawObjectForExplodeAsR12::getStyleForDbText(const ZaGiTextStyle& style) const {
  // The base class looks for a fitting style first; a record is created only when that search
  // returns a null id.
  const ZaDbObjectId found = ZaGiDrawObjectForExplode::getStyleForDbText(style);
  return found.isNull() ? createStyleForDbText(style) : found;
}

ZaDbObjectId ZaGiDrawObjectForExplodeAsR12::createStyleForDbText(const ZaGiTextStyle& style) const {
  // Opened for writing because a record may be added below. Without a table the result is a null
  // id.
  ZaSmartPtr<ZaDbSymbolTable> table = za_gi_explode_r12_detail::openStyleTable(database(), ZaDb::kForWrite);
  if (!table) return ZaDbObjectId();
  const ZaString name = getStyleNameR12(style);
  // The name is derived from the style, so a record already bearing it is taken as it stands, and
  // a second request for the same style adds no duplicate.
  if (const ZaDbObjectId existing = table->getAt(name); !existing.isNull()) return existing;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = zaGiExplodeNew<ZaDbTextStyleTableRecord>(L"ZaDbTextStyleTableRecord");
  rec->setName(name);
  const ZaString file = style.ttfdescriptor().fileName();
  // Only an SHX font with a known file name is kept. A TrueType style, or an SHX one without a
  // file, gets txt.shx instead.
  rec->setFileName(style.isShxFont() && !file.isEmpty() ? file : ZaString(L"txt.shx"));
  rec->setBigFontFileName(style.bigFontFileName());
  rec->styleImpl()->m_style.setVertical(style.isVertical());
  rec->styleImpl()->m_style.setUpsideDown(style.isUpsideDown());
  rec->styleImpl()->m_style.setBackward(style.isBackward());
  return table->add(rec.get());
}

int ZaGiDrawObjectForExplodeAsR12::r12Accuracy() const {
  ZaDbDatabase* db = database();
  // The accuracy is 8 when there is no database or when its application services are not of the
  // expected class.
  const auto* host = db ? dynamic_cast<const ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return host ? host->getR12SaveAccuracy() : 8;
}

void ZaGiDrawObjectForExplodeAsR12::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  const int controls = nurbsCurve.numControlPoints();
  if (controls <= 0) return;
  // The permitted deviation is taken at the first control point, which is why a curve without
  // control points has to return before this line.
  const double dev = ZaGiGeometrySimplifier::deviation(kZaGiMaxDevForCurve, nurbsCurve.controlPointAt(0));
  ZaGePoint3dArray points;
  // A deviation of zero or less skips this sampling; `points` is then empty and atLeast fills it.
  if (dev > 0) nurbsCurve.appendSamplePoints(nurbsCurve.startParam(), nurbsCurve.endParam(), dev, points);
  // The lower limit is one step count per control point interval plus the closing point. With 4
  // control points and accuracy 8 it is (4 - 1) * 8 + 1 = 25 points, and it is never below 2.
  za_gi_explode_r12_detail::atLeast(nurbsCurve, std::max((controls - 1) * r12Accuracy() + 1, 2), points);
  ZaGiGeometrySimplifier::polylineProc(std::int32_t(points.length()), points.asArrayPtr(), nullptr, nullptr, -1);
}

void ZaGiDrawObjectForExplodeAsR12::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                                 ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  const double dev = ZaGiGeometrySimplifier::deviation(kZaGiMaxDevForCurve, ellipArc.center());
  const double quarters = (ellipArc.endAng() - ellipArc.startAng()) / (za_gi_explode_r12_detail::kPi / 2);
  // The accuracy counts segments per quarter turn; the 1.5 adds the end point and rounds to
  // nearest. A quarter gives 9.5, hence 9 points, and a full turn 8 * 4 + 1.5 = 33.5, hence 33.
  const double wanted = r12Accuracy() * quarters + 1.5;
  // Converting a double that does not fit into an int is undefined, so infinite values and NaN are
  // caught and the rest capped at a million before the cast. A negative sweep ends at the minimum
  // of 2.
  const int n = std::isfinite(wanted) ? std::max(int(std::min(wanted, 1e6)), 2) : 2;
  ZaGePoint3dArray points;
  if (dev > 0) ellipArc.appendSamplePoints(ellipArc.startAng(), ellipArc.endAng(), dev, points);
  za_gi_explode_r12_detail::atLeast(ellipArc, n, points);
  // The overrides go in last, because atLeast may have rebuilt the list. They replace the first
  // and last samples so that the arc meets the exact ends given by the caller.
  if (endPointOverrides && !points.isEmpty()) {
    points[0] = endPointOverrides[0];
    points[points.length() - 1] = endPointOverrides[1];
  }
  const ZaGeVector3d normal = ellipArc.normal();
  // With a zero radius the arc spans no plane, so no normal is handed on.
  const bool hasNormal = ellipArc.majorRadius() > 0 && ellipArc.minorRadius() > 0;
  drawTypedArc(arcType, ellipArc.center(), points, hasNormal ? &normal : nullptr, pExtrusion);
}

void exExplodeAsR12(const ZaDbEntity* entity, const ZaGeDoubleArray& deviations, ZaArray<ZaRxObjectPtr>& pieces) {
  ZaStaticRxObject<ZaGiDrawObjectForExplodeAsR12> vectorizer;
  // The deviations must be in place before explode runs, since nurbsProc and ellipArcProc read
  // them while the entity draws.
  vectorizer.ZaGiGeometrySimplifier::setDeviation(deviations);
  vectorizer.explode(entity, pieces);
}
