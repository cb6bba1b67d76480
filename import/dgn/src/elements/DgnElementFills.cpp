// The solid, background and gradient fills of closed DGN elements.
#include "DgnElementFills.h"

#include <array>
#include <cmath>
#include <memory>

#include "../module/DgnImportContext.h"
#include "DgnHatchHelpers.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/elements/ZaDgElementDrawing.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnfills {

// Gives closed elements their fill next to the boundary entity. importClosedElementFill reads the
// fill type and the view flags, then chooses a wipeout, a solid hatch, a gradient hatch or the
// bare boundary. The hatch goes into the block empty, the boundary follows, and just then can
// loopOver tie the two by object id. A wipeout instead takes points sampled from the boundary
// curve and needs no id. Colours are resolved through the element's level and its DGN database.
constexpr std::uint32_t kBackgroundFill = 255;
// The sampling tolerance scales with the curve: an extents diagonal of 300 gives 0.1, so large and
// small boundaries get a similar relative precision.
constexpr double kToleranceDivisor = 3000.0;

// Null stands both for no element and for an implementation of another kind; the callers test for
// it.
const CDGElementGeneral* recordOf(const ZaDgElement* element) {
  return element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
}

/// The drawing colour of a DGN fill colour index on the element's level
/// (its override colour when the view shows level symbology).
ZaCmColor fillColorOf(const CDGElementGeneral& record, std::uint32_t fill) {
  const std::uint32_t level = zadgEffectiveSymbology(record).level;
  // A record that resides in a database is asked through its object id, any other through the
  // database it keeps itself.
  ZaRxObject* dgn = record.isDBRO() ? record.elementId().database() : record.ownDatabase();
  // The level may replace the index, so both the index and the colour looked up below must come
  // from this result and not from `fill`.
  const std::uint32_t index = levelSymbologyColor(fill, level, dgn);
  return dwgColorOf(index, level, Dgn8::drawingColor(index, level, dgn));
}

/// The gradient names by DGN gradient type (1 to 5), plain and inverted.
const wchar_t* gradientName(ZaDgGradientFill::ZaDgGradientType type, bool invert) {
  static constexpr std::array<std::array<const wchar_t*, 2>, 5> kNames = {{
      {L"LINEAR", L"INVLINEAR"},
      {L"CURVED", L"INVCURVED"},
      {L"CYLINDER", L"INVCYLINDER"},
      {L"SPHERICAL", L"INVSPHERICAL"},
      {L"HEMISPHERICAL", L"INVHEMISPHERICAL"},
  }};
  // DGN types count from 1 and the rows from 0, so an inverted type 4 reads row 3, column 1,
  // INVSPHERICAL. Type 0 or 6 falls outside and gives null, which leaves the hatch's gradient name
  // unset.
  const int i = int(type) - 1;
  return i >= 0 && i < int(kNames.size()) ? kNames[std::size_t(i)][invert ? 1 : 0] : nullptr;
}

ZaCmColor rgbOf(std::uint32_t color) {
  ZaCmColor c;
  // Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255. Bits above the
  // third byte are ignored.
  c.setRGB(std::uint8_t(color & 0xFF), std::uint8_t((color >> 8) & 0xFF), std::uint8_t((color >> 16) & 0xFF));
  return c;
}

/// The grey of a white intensity (0 to 1) as an 8-bit level.
ZaCmColor greyOf(double whiteIntensity) {
  // The product is cut off, not rounded, so 0.5 gives 127 and 1.0 gives 255.
  const auto level = std::uint8_t(std::uint32_t(whiteIntensity * 255.0) & 0xFF);
  ZaCmColor c;
  c.setRGB(level, level, level);
  return c;
}

/// The hatch over the boundary entity (in the block already), in its
/// plane and tied to it.
void loopOver(ZaDbHatch& hatch, const ZaDbObjectId& boundary) {
  ZaArray<ZaDbObjectId> ids;
  ids.append(boundary);
  ZaGeVector3d normal = ZaGeVector3d::kZAxis;
  // When no normal can be found, the hatch keeps the one it has.
  if (getLoopNormal(ids, normal, false)) {
    normal.normalize();
    hatch.setNormal(normal);
  }
  // The elevation is the plane's distance from the origin along the hatch normal, so the normal
  // must be set first. A point (1,2,5) with normal Z gives 5; rounding noise is flattened to 0
  // below.
  const double elevation = getHatchPoint(ids).asVector().dotProduct(hatch.normal());
  hatch.setElevation(std::fabs(elevation) <= ZaGeContext::gTol.equalPoint() ? 0.0 : elevation);
  hatch.setHatchStyle(ZaDbHatch::kNormal);
  hatch.appendLoop(ZaDbHatch::kExternal, ids);
  hatch.setAssociative(true);
  hatch.setAssocObjIdsAt(0, ids);
}

/// A wipeout of the boundary's samples in place of the boundary; false
/// when the boundary gives no points or none in one plane.
bool appendWipeout(const ZaDgElement* base, const ZaDbEntity* boundary, ZaDbBlockTableRecord* block) {
  ZaArray<ZaGePoint3d> points = getWipeoutBoundary(boundary);
  if (points.isEmpty()) return false;
  // An open run of samples is closed by repeating its first point.
  if (!points.first().isEqualTo(points.last())) points.append(points.first());
  ZaSmartPtr<ZaDbWipeout> wipeout = ZaDbWipeout::createObject();
  // The wipeout isn't in the block yet, so a refused boundary needs no cleanup and the caller can
  // still go on to the hatch.
  try {
    wipeout->setBoundary(points);
  } catch (const ZaError&) {
    return false;  // samples off one plane: the solid hatch stands in
  }
  appendImportedEntity(wipeout.get(), base, block);
  return true;
}

}  // namespace dgnfills

void importClosedElementFill(const ZaDgElement* element, const ZaDgElement* base, ZaDbEntity* boundary,
                             ZaDbBlockTableRecord* block) {
  const CDGElementGeneral* record = dgnfills::recordOf(element);
  const ZaDgnImportViewFlags flags = ZaDgnImportContext::getActualViewFlags();
  const std::uint32_t type = record ? record->getFillType() : 0;
  std::uint32_t fill = 0;
  // `fill` is set by the last test, and the record can't be null there because type 1 comes from a
  // record.
  const bool solid = type == 1 && flags.getShowFillsFlag() && zadgGetFillColor(*record, fill);
  const bool gradient = type == 2 && flags.getShowPatternsFlag();
  // On success the boundary is never appended; on failure the block is untouched and the code
  // falls through to a solid hatch in colour 255.
  if (solid && fill == dgnfills::kBackgroundFill && dgnfills::appendWipeout(base, boundary, block)) return;
  ZaSmartPtr<ZaDbHatch> hatch;
  if (solid || gradient) {
    hatch = ZaDbHatch::createObject();
    // Appending the hatch first puts it beneath the outline. It has no loop yet, because the
    // boundary gets its object id from the append that follows.
    appendImportedEntity(hatch.get(), base, block);
  }
  appendImportedEntity(boundary, base, block);
  if (hatch.isNull()) return;
  try {
    dgnfills::loopOver(*hatch, boundary->objectId());
    if (gradient) {
      importGradient(hatch.get(), record->getGradientFill());
    } else {
      hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"), ZaDbHatch::kCloseOnSolid);
      // This comes after the append, which gave the hatch the properties of `base`, so the fill
      // colour replaces that colour.
      hatch->setColor(dgnfills::fillColorOf(*record, fill), false);
    }
  } catch (const ZaError&) {
    hatch->erase();
  }
}

// The view's fill flag isn't consulted here and 255 gets no special treatment. `color` is left
// unchanged when the result is false.
bool importFillColor(const ZaDgElement* element, ZaCmColor& color) {
  const CDGElementGeneral* record = dgnfills::recordOf(element);
  std::uint32_t fill = 0;
  if (!record || !zadgGetFillColor(*record, fill)) return false;
  color = dgnfills::fillColorOf(*record, fill);
  return true;
}

void importGradient(ZaDbHatch* hatch, const ZaDgGradientFill& gradient) {
  hatch->setHatchObjectType(ZaDbHatch::kGradientObject);
  if (const wchar_t* name = dgnfills::gradientName(gradient.getGradientType(), gradient.getInvertFlag()))
    hatch->setGradient(ZaDbHatch::kPreDefinedGradient, ZaString(name));
  hatch->setGradientAngle(gradient.getAngle());
  const std::uint16_t keys = gradient.getKeyCount();
  hatch->setGradientOneColorMode(keys < 2);
  ZaArray<ZaCmColor> colors;
  // Without keys the hatch's current colour is used, so the hatch needs its properties first, as
  // importClosedElementFill arranges. Three keys give the colours of keys 0 and 2, and the middle
  // one is dropped; one key gives its colour and the grey.
  if (keys == 0) colors.append(hatch->color());
  else colors.append(dgnfills::rgbOf(gradient.getKey(0).color));
  colors.append(keys < 2 ? dgnfills::greyOf(gradient.getWhiteIntensity())
                         : dgnfills::rgbOf(gradient.getKey(std::uint16_t(keys - 1)).color));
  // The hatch spans its two colours over the whole gradient: a key placed
  // inside takes the near end.
  ZaArray<double> values;
  values.append(0.0);
  values.append(1.0);
  hatch->setGradientColors(colors, values);
}

double calculateCurveTolerance(const ZaDbCurve& curve) {
  ZaGeExtents3d extents;
  if (curve.getGeomExtents(extents) != eOk || !extents.isValidExtents()) return 0.0;
  return (extents.maxPoint() - extents.minPoint()).length() / dgnfills::kToleranceDivisor;
}

ZaArray<ZaGePoint3d> getWipeoutBoundary(const ZaDbEntity* entity) {
  ZaArray<ZaGePoint3d> out;
  const auto* curve = dynamic_cast<const ZaDbCurve*>(entity);
  if (!curve) return out;
  const double tol = calculateCurveTolerance(*curve);
  ZaGeCurve3d* made = nullptr;
  // A tolerance of zero, as for a curve without extents or with extents of no size, can't steer
  // the sampling, so no points come back and appendWipeout reports failure.
  if (!(tol > 0.0) || curve->getZaGeCurve(made, tol) != eOk || !made) return out;
  // The curve is handed over as a raw pointer that this function owns, so it is held here before
  // the early return below.
  std::unique_ptr<ZaGeCurve3d> geometry(made);
  ZaGeInterval range;
  geometry->getInterval(range);
  // An endless curve has no bounds to sample between.
  if (!range.isBounded()) return out;
  ZaGePoint3dArray samples;
  geometry->getSamplePoints(range.lowerBound(), range.upperBound(), tol, samples, nullptr);
  for (const ZaGePoint3d& p : samples) out.append(p);
  return out;
}

}  // namespace KV_DGN_IMPORT
