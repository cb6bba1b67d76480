// The fall-back decompositions of the conveyor geometry: primitives a sink
// does not draw natively become polylines and polygons sent back through
// the sink's own virtual operations.
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace {
// Sets the per-point traits of point i through the context; the marker
// then travels in the traits, not in the call.
void zaGiFallbackSetPointTraits(ZaGiConveyorContext& context, std::int32_t i, const ZaCmEntityColor* pColors,
                                const ZaCmTransparency* pTransparency, const std::int64_t* pMarkers) {
  // A null array leaves its trait as it is. The context is notified once, after all the setters,
  // so it sees the point's traits complete.
  ZaGiSubEntityTraits& traits = context.subEntityTraits();
  if (pColors) traits.setTrueColor(pColors[i]);
  if (pTransparency) traits.setTransparency(pTransparency[i]);
  if (pMarkers) traits.setSelectionMarker(pMarkers[i]);
  context.onTraitsModified();
}

// Restores draw flag 0x8000 on every exit of polyPolygonProc2.
class ZaGiFallbackDrawFlagsRestorer {
 public:
  // Does nothing without traits, when not needed, or when the bit is already set; m_pTraits then
  // stays null and the destructor has nothing to undo.
  ZaGiFallbackDrawFlagsRestorer(ZaGiSubEntityTraits* traits, bool needed) {
    if (!traits || !needed) return;
    const std::uint32_t flags = traits->drawFlags();
    if (flags & 0x8000) return;
    m_pTraits = traits;
    m_oldFlags = flags;
    traits->setDrawFlags(flags | 0x8000);
  }
  // Puts back the whole saved flag word, not just the one bit, so other draw flag changes made
  // during the guard's life are undone too.
  ~ZaGiFallbackDrawFlagsRestorer() {
    if (m_pTraits) m_pTraits->setDrawFlags(m_oldFlags);
  }
  // A copy would restore the flags a second time, at the end of its own life.
  ZaGiFallbackDrawFlagsRestorer(const ZaGiFallbackDrawFlagsRestorer&) = delete;
  ZaGiFallbackDrawFlagsRestorer& operator=(const ZaGiFallbackDrawFlagsRestorer&) = delete;

 private:
  ZaGiSubEntityTraits* m_pTraits = nullptr;
  std::uint32_t m_oldFlags = 0;
};
}  // namespace

// Draws each point as a polyline of two equal points. With a context, colours, transparencies and
// markers go through the traits; without one, the marker is the only one of the three that can
// still be passed on.
void ZaGiConveyorGeometry::polypointProc2(ZaGiConveyorContext* pContext, std::int32_t numPoints,
                                          const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                                          const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                                          const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                                          std::int32_t /*pointSize*/) {
  const bool perPointTraits = pColors || pTransparency || pSubEntMarkers;
  for (std::int32_t i = 0; i < numPoints; ++i) {
    std::int64_t marker = -1;
    // When the context takes the marker, the call itself carries -1.
    if (perPointTraits && pContext) zaGiFallbackSetPointTraits(*pContext, i, pColors, pTransparency, pSubEntMarkers);
    else if (perPointTraits && pSubEntMarkers) marker = pSubEntMarkers[i];
    const ZaGePoint3d segment[2] = {vertexList[i], vertexList[i]};
    // The pointers are moved to entry i, so the sink reads this point's own normal and extrusion.
    polylineProc(2, segment, pNormals ? pNormals + i : nullptr, pExtrusions ? pExtrusions + i : nullptr, marker);
  }
}

void ZaGiConveyorGeometry::rowOfDotsProc2(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                          const ZaGeVector3d& dirToNextPoint) {
  for (std::int32_t i = 0; i < numPoints; ++i) {
    // Multiplying from the start point avoids the rounding that repeated addition would pile up. A
    // start of x = 0 and a step of 2 put three dots at 0, 2 and 4.
    const ZaGePoint3d p = startPoint + dirToNextPoint * double(i);
    const ZaGePoint3d segment[2] = {p, p};
    polylineProc(2, segment, nullptr, nullptr, -1);
  }
}

// Draws polygon k once at each of its pNumPositions[k] positions. Positions and vertices of all
// polygons lie packed one after another: with position counts {2, 1} and vertex counts {4, 3}, the
// second polygon starts at position 2 and vertex 4, and polygonProc runs three times.
void ZaGiConveyorGeometry::polyPolygonProc2(ZaGiConveyorContext* pContext, std::uint32_t numIndicators,
                                            const std::uint32_t* pNumPositions, const ZaGePoint3d* pPositions,
                                            const std::uint32_t* pNumPolygonPoints,
                                            const ZaGePoint3d* pPolygonPoints, const ZaCmEntityColor* pOutlineColors,
                                            const std::uint32_t* /*pOutlinePsLinetypes*/,
                                            const ZaCmEntityColor* pFillColors,
                                            const ZaCmTransparency* pFillTransparencies) {
  ZaGiSubEntityTraits* traits = pContext ? &pContext->subEntityTraits() : nullptr;
  bool fillTypeChanged = false;
  const ZaGiFillType oldFillType = traits ? traits->fillType() : kZaGiFillNever;
  // Fill transparencies force the fill on; the flag records that the old type has to be put back.
  if (traits && pFillTransparencies && oldFillType != kZaGiFillAlways) {
    traits->setFillType(kZaGiFillAlways);
    fillTypeChanged = true;
  }
  // The guard acts until the method is left, also when polygonProc throws.
  ZaGiFallbackDrawFlagsRestorer flags(traits, pOutlineColors || pFillColors);
  ZaCmEntityColor savedSecondary, savedColor;
  if (traits) {
    savedSecondary = traits->secondaryTrueColor();
    traits->setSecondaryTrueColor(savedSecondary);
    savedColor = traits->trueColor();
  }
  std::vector<ZaGePoint3d> scratch;
  for (std::uint32_t k = 0; k < numIndicators; ++k) {
    const std::uint32_t n = pNumPolygonPoints[k];
    // One notification per polygon is enough, as all its positions share the same traits.
    if (traits && (pOutlineColors || pFillColors || pFillTransparencies)) {
      if (pOutlineColors) traits->setTrueColor(pOutlineColors[k]);
      if (pFillColors) traits->setSecondaryTrueColor(pFillColors[k]);
      if (pFillTransparencies) traits->setTransparency(pFillTransparencies[k]);
      pContext->onTraitsModified();
    }
    // The buffer is reused from polygon to polygon, which saves an allocation when the size does
    // not grow.
    scratch.resize(n);
    for (std::uint32_t j = 0; j < pNumPositions[k]; ++j) {
      // Vertices are offsets from the position: vertex (1,0,0) at position (5,5,0) is drawn at
      // (6,5,0).
      for (std::uint32_t i = 0; i < n; ++i) scratch[i] = pPolygonPoints[i] + pPositions[j].asVector();
      polygonProc(std::int32_t(n), n ? scratch.data() : nullptr, nullptr, nullptr);
    }
    // Both pointers must advance even when a polygon has no positions or no vertices, or the later
    // ones would read the wrong entries.
    pPositions += pNumPositions[k];
    pPolygonPoints += n;
  }
  // The fill type is written back just when it was changed above.
  if (traits) {
    traits->setTrueColor(savedColor);
    traits->setSecondaryTrueColor(savedSecondary);
    if (fillTypeChanged) traits->setFillType(oldFillType);
  }
}
