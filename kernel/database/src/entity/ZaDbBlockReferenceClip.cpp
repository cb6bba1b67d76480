// The clip boundary of a block reference's spatial filter, pushed while its
// block draws. A frame that XCLIPFRAME hides is still emitted, transparent
// and for selection only.
#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blkref_clip {
/// Switches the traits to transparent selection geometry for its lifetime,
/// unless they produce selection geometry already.
class SelectionGeometryGuard {
 public:
  SelectionGeometryGuard(ZaGiCommonDraw* cd, ZaGiClipBoundary& boundary) {
    if (boundary.m_bDrawBoundary) return;
    boundary.m_bDrawBoundary = true;
    m_traits = &cd->subEntityTraits();
    if (m_traits->selectionGeom()) {
      m_traits = nullptr;
      return;
    }
    m_saved = m_traits->transparency();
    m_traits->setTransparency(ZaCmTransparency(std::uint8_t(0)));
    m_traits->setSelectionGeom(true);
  }
  ~SelectionGeometryGuard() {
    if (!m_traits) return;
    m_traits->setSelectionGeom(false);
    m_traits->setTransparency(m_saved);
  }
  SelectionGeometryGuard(const SelectionGeometryGuard&) = delete;
  SelectionGeometryGuard& operator=(const SelectionGeometryGuard&) = delete;

 private:
  ZaGiSubEntityTraits* m_traits = nullptr;
  ZaCmTransparency m_saved;
};

/// Pushes `boundary`, with the filter's plain boundary as the kept outside
/// for an inverted filter.
void push(ZaGiGeometry& geom, const ZaDbSpatialFilter* filter, ZaGiClipBoundary& boundary) {
  if (!filter->isFilterInverted()) {
    geom.pushClipBoundary(&boundary);
    return;
  }
  ZaGiInvertedClipBoundary inverted;
  ZaGeVector3d normal;
  double elevation = 0.0, front = 0.0, back = 0.0;
  bool enabled = true;
  filter->getDefinition(inverted.m_invBoundary, normal, elevation, front, back, enabled);
  geom.pushClipBoundary(&boundary, &inverted);
}
}  // namespace zadb_blkref_clip

bool ZaDbBlockReferenceImpl::applyClipBoundary(ZaGiCommonDraw* cd, ZaGiGeometry& geom) const {
  if (extDictionaryId().isNull() || !isDBRO()) return false;
  ZaSmartPtr<ZaDbSpatialFilter> filter = zadbGetSpatialFilterFromXdictionary(extDictionaryId(), ZaDb::kForRead);
  if (!filter || !filter->isEnabled()) return false;
  ZaGiClipBoundary boundary;
  bool enabled = true;
  const bool forPlot = cd->context() && cd->context()->isPlotGeneration();
  filter->getDefinition(boundary, enabled, forPlot);
  zadb_blkref_clip::SelectionGeometryGuard guard(cd, boundary);
  try {
    zadb_blkref_clip::push(geom, filter.get(), boundary);
  } catch (const ZaError&) {
    return false;
  }
  return true;
}
