// The section and cut-away outputs: traits imposed per primitive, the
// drawable filter, section shells as outlines.
#include "gi/clip/GiClippedGeometryOutput.h"

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/rx/ZaError.h"

// Imposes a chosen set of traits on the primitives of a section or cut-away output, and can draw
// section shells as outlines. A mask selects the traits, and one table drives reading them into a
// record, imposing them and copying them between traits objects. A scope object saves the
// context's values and imposes the output's own, then puts the saved ones back when it ends.
// Context and destination come from the attached interface, and asking for either without one
// throws.
ZA_CONS_DEFINE_MEMBERS(ZaGiSectionGeometryOutput, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaGiCuttedGeometryOutput, ZaRxObject)

/// Every trait an output can impose, by value.
struct ZaGiClippedGeometryOutput::Traits {
  ZaCmEntityColor trueColor{ZaCmEntityColor::ColorMethod(0xC5)};
  ZaDbStub* layer = nullptr;
  ZaDbStub* lineType = nullptr;
  ZaGiFillType fillType = kZaGiFillNever;
  ZaDb::LineWeight lineWeight = ZaDb::LineWeight(0);
  double lineTypeScale = 1.0;
  double thickness = 0.0;
  ZaDb::PlotStyleNameType plotStyleNameType = ZaDb::PlotStyleNameType(2);
  ZaDbStub* plotStyleNameId = nullptr;
  ZaDbStub* material = nullptr;
  // The record keeps pointers as they are given and frees none of them, so a mapper, line style or
  // fill must stay alive for as long as the record may be applied.
  const ZaGiMapper* mapper = nullptr;
  ZaDbStub* visualStyle = nullptr;
  ZaCmTransparency transparency{std::uint8_t(255)};
  std::uint32_t drawFlags = 0;
  std::uint32_t lockFlags = 0;
  bool selectionGeom = false;
  ZaGiSubEntityTraits::ShadowFlags shadowFlags = ZaGiSubEntityTraits::ShadowFlags(0);
  bool sectionable = false;
  ZaGiSubEntityTraits::SelectionFlags selectionFlags = ZaGiSubEntityTraits::kNoSelectionFlags;
  ZaCmEntityColor secondaryTrueColor{ZaCmEntityColor::ColorMethod(0xC5)};
  const ZaGiDgLinetypeModifiers* lineStyleModifiers = nullptr;
  const ZaGiFill* fill = nullptr;
};

namespace clippedoutput_detail {
using Traits = ZaGiClippedGeometryOutput::Traits;
using Sub = ZaGiSubEntityTraits;

// One trait: its mask bit, how it is read into a record and how a record
// imposes it.
struct TraitCopy {
  // The bits follow the mask, not the row order: 0x200000 is copied between 0x1000 and 0x2000. The
  // 0x80 row carries two fields, because the plot style type and id are set by one call.
  std::uint32_t bit;
  void (*save)(const Sub&, Traits&);
  void (*apply)(const Traits&, Sub&);
};

// In the order the traits are copied.
const TraitCopy kTraitCopies[] = {
    {0x1, [](const Sub& t, Traits& r) { r.trueColor = t.trueColor(); },
     [](const Traits& r, Sub& t) { t.setTrueColor(r.trueColor); }},
    {0x2, [](const Sub& t, Traits& r) { r.layer = t.layer(); }, [](const Traits& r, Sub& t) { t.setLayer(r.layer); }},
    {0x4, [](const Sub& t, Traits& r) { r.lineType = t.lineType(); },
     [](const Traits& r, Sub& t) { t.setLineType(r.lineType); }},
    {0x8, [](const Sub& t, Traits& r) { r.fillType = t.fillType(); },
     [](const Traits& r, Sub& t) { t.setFillType(r.fillType); }},
    {0x10, [](const Sub& t, Traits& r) { r.lineWeight = t.lineWeight(); },
     [](const Traits& r, Sub& t) { t.setLineWeight(r.lineWeight); }},
    {0x20, [](const Sub& t, Traits& r) { r.lineTypeScale = t.lineTypeScale(); },
     [](const Traits& r, Sub& t) { t.setLineTypeScale(r.lineTypeScale); }},
    {0x40, [](const Sub& t, Traits& r) { r.thickness = t.thickness(); },
     [](const Traits& r, Sub& t) { t.setThickness(r.thickness); }},
    {0x80,
     [](const Sub& t, Traits& r) { r.plotStyleNameType = t.plotStyleNameType(), r.plotStyleNameId = t.plotStyleNameId(); },
     [](const Traits& r, Sub& t) { t.setPlotStyleName(r.plotStyleNameType, r.plotStyleNameId); }},
    {0x100, [](const Sub& t, Traits& r) { r.material = t.material(); },
     [](const Traits& r, Sub& t) { t.setMaterial(r.material); }},
    {0x200, [](const Sub& t, Traits& r) { r.mapper = t.mapper(); }, [](const Traits& r, Sub& t) { t.setMapper(r.mapper); }},
    {0x400, [](const Sub& t, Traits& r) { r.visualStyle = t.visualStyle(); },
     [](const Traits& r, Sub& t) { t.setVisualStyle(r.visualStyle); }},
    {0x800, [](const Sub& t, Traits& r) { r.transparency = t.transparency(); },
     [](const Traits& r, Sub& t) { t.setTransparency(r.transparency); }},
    {0x1000, [](const Sub& t, Traits& r) { r.drawFlags = t.drawFlags(); },
     [](const Traits& r, Sub& t) { t.setDrawFlags(r.drawFlags); }},
    {0x200000, [](const Sub& t, Traits& r) { r.lockFlags = t.lockFlags(); },
     [](const Traits& r, Sub& t) { t.setLockFlags(r.lockFlags); }},
    {0x2000, [](const Sub& t, Traits& r) { r.selectionGeom = t.selectionGeom(); },
     [](const Traits& r, Sub& t) { t.setSelectionGeom(r.selectionGeom); }},
    {0x4000, [](const Sub& t, Traits& r) { r.shadowFlags = t.shadowFlags(); },
     [](const Traits& r, Sub& t) { t.setShadowFlags(r.shadowFlags); }},
    {0x8000, [](const Sub& t, Traits& r) { r.sectionable = t.sectionable(); },
     [](const Traits& r, Sub& t) { t.setSectionable(r.sectionable); }},
    {0x10000, [](const Sub& t, Traits& r) { r.selectionFlags = t.selectionFlags(); },
     [](const Traits& r, Sub& t) { t.setSelectionFlags(r.selectionFlags); }},
    {0x20000, [](const Sub& t, Traits& r) { r.secondaryTrueColor = t.secondaryTrueColor(); },
     [](const Traits& r, Sub& t) { t.setSecondaryTrueColor(r.secondaryTrueColor); }},
    {0x40000, [](const Sub& t, Traits& r) { r.lineStyleModifiers = t.lineStyleModifiers(); },
     [](const Traits& r, Sub& t) { t.setLineStyleModifiers(r.lineStyleModifiers); }},
    {0x80000, [](const Sub& t, Traits& r) { r.fill = t.fill(); }, [](const Traits& r, Sub& t) { t.setFill(r.fill); }},
};

// Fields outside the mask keep what they held before. A mask of 0x12, for instance, reads the
// layer (0x2) and the line weight (0x10) and nothing else.
void save(const Sub& from, Traits& to, std::uint32_t mask) {
  for (const TraitCopy& c : kTraitCopies)
    if (mask & c.bit) c.save(from, to);
}

// The record should have been saved with at least the same mask, as a field that was never read
// imposes its default from Traits.
void apply(const Traits& from, Sub& to, std::uint32_t mask) {
  for (const TraitCopy& c : kTraitCopies)
    if (mask & c.bit) c.apply(from, to);
}
}  // namespace clippedoutput_detail

ZaGiClippedGeometryOutput::ZaGiClippedGeometryOutput()
    : m_pOutputTraits(std::make_unique<Traits>()), m_pSavedTraits(std::make_unique<Traits>()) {}

// Defined here because Traits is complete only in this source, and deleting the two records needs
// the complete type.
ZaGiClippedGeometryOutput::~ZaGiClippedGeometryOutput() = default;

// The result may be null even with an interface attached, since the connector passes on whatever
// draw context it has. Callers test for that.
ZaGiConveyorContext* ZaGiClippedGeometryOutput::drawContext() const {
  if (!m_pInterface) throw ZaError(eInvalidContext);
  return m_pInterface->conveyorContext();
}

ZaGiConveyorGeometry& ZaGiClippedGeometryOutput::destGeometry() const {
  if (!m_pInterface) throw ZaError(eInvalidContext);
  return m_pInterface->destinationGeometry();
}

// The filter's answer is kept as a flag, so the filter is asked here and not for each primitive.
// Without a filter the flag stays as it was.
void ZaGiClippedGeometryOutput::setupDrawableProcessing() {
  if (!m_pFilter) return;
  const bool wanted = m_pFilter->isDrawableProcessed(*this, drawContext());
  m_flags = wanted ? (m_flags | kDrawableWanted) : (m_flags & ~std::uint32_t(kDrawableWanted));
}

// Reads only the traits in the current mask, so the mask has to be set first. A bit added
// afterwards would impose a default or an older value.
void ZaGiClippedGeometryOutput::setOutputTraits(const ZaGiSubEntityTraits& from) {
  clippedoutput_detail::save(from, *m_pOutputTraits, m_traitsMask);
}

void ZaGiClippedGeometryOutput::setupTraits(ZaGiConveyorContext& context) {
  if (!m_traitsMask) return;
  // Saving must come before imposing, as both work on the same traits object. There is one saved
  // record per output, so scopes on one output must not nest: the inner one would save the imposed
  // values over the context's own.
  clippedoutput_detail::save(context.subEntityTraits(), *m_pSavedTraits, m_traitsMask);
  clippedoutput_detail::apply(*m_pOutputTraits, context.subEntityTraits(), m_traitsMask);
  context.onTraitsModified();
}

// Uses the mask as it is now. It must not change between setupTraits and this call, or some traits
// would stay imposed and others would be overwritten with values that were not saved.
void ZaGiClippedGeometryOutput::releaseTraits(ZaGiConveyorContext& context) {
  if (m_traitsMask) clippedoutput_detail::apply(*m_pSavedTraits, context.subEntityTraits(), m_traitsMask);
}

void ZaGiClippedGeometryOutput::copyTraits(const ZaGiSubEntityTraits& from, ZaGiSubEntityTraits& to,
                                           std::uint32_t mask) {
  for (const clippedoutput_detail::TraitCopy& c : clippedoutput_detail::kTraitCopies)
    if (mask & c.bit) {
      // A fresh record for each trait keeps this copy apart from the output's own two records, so
      // it can run while traits are imposed.
      Traits value;
      c.save(from, value);
      c.apply(value, to);
    }
}

// The context is looked up once and remembered, so the traits are put back on the object they were
// taken from even if the interface changes meanwhile. With a null context the scope does nothing.
ZaGiClippedGeometryOutput::WrapTraitsProc::WrapTraitsProc(ZaGiClippedGeometryOutput* pOutput)
    : m_pOutput(pOutput), m_pContext(pOutput->drawContext()) {
  if (m_pContext) m_pOutput->setupTraits(*m_pContext);
}

ZaGiClippedGeometryOutput::WrapTraitsProc::~WrapTraitsProc() {
  if (m_pContext) m_pOutput->releaseTraits(*m_pContext);
}

void ZaGiClippedGeometryOutput::copyFrom(const ZaRxObject* pSource) {
  // The cast gives null for a null source as well as for a wrong type, and both throw before a
  // member is changed.
  const auto* source = dynamic_cast<const ZaGiClippedGeometryOutput*>(pSource);
  if (!source) throw ZaError(eInvalidInput);
  // Only the settings are copied. The saved traits and the attached interface belong to the
  // running state of this object and stay as they are.
  m_pFilter = source->m_pFilter;
  m_flags = source->m_flags;
  m_traitsMask = source->m_traitsMask;
  *m_pOutputTraits = *source->m_pOutputTraits;
}

void ZaGiSectionGeometryOutput::copyFrom(const ZaRxObject* pSource) {
  const auto* source = dynamic_cast<const ZaGiSectionGeometryOutput*>(pSource);
  // Checked before the base copy, which would accept other kinds of output and leave this one half
  // changed.
  if (!source) throw ZaError(eInvalidInput);
  ZaGiClippedGeometryOutput::copyFrom(source);
  m_tolerance = source->m_tolerance;
}

void ZaGiCuttedGeometryOutput::copyFrom(const ZaRxObject* pSource) {
  if (!dynamic_cast<const ZaGiCuttedGeometryOutput*>(pSource)) throw ZaError(eInvalidInput);
  ZaGiClippedGeometryOutput::copyFrom(pSource);
}

void ZaGiSectionGeometryOutput::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                          std::int32_t faceListSize, const std::int32_t* faceList,
                                          const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                          const ZaGiVertexData* pVertexData) {
  // Opened before the branch so that both ways of drawing run under the imposed traits. The
  // outline path also reads its thickness from the context, and so sees an imposed one.
  const WrapTraitsProc scope(this);
  if (!(m_flags & kShellsAsPolylines))
    return destGeometry().shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData,
                                    pVertexData);
  shellProcAsPolylineProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

// Walks the face list loop by loop and sends each loop, holes included, as a closed polyline. Edge
// and vertex attributes have no place in the outlines and are ignored.
void ZaGiSectionGeometryOutput::shellProcAsPolylineProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                                        std::int32_t faceListSize, const std::int32_t* faceList,
                                                        const ZaGiEdgeData*, const ZaGiFaceData* pFaceData,
                                                        const ZaGiVertexData*) {
  ZaGiConveyorGeometry& dest = destGeometry();
  ZaGiConveyorContext* context = drawContext();
  const double thickness = context ? context->subEntityTraits().thickness() : 0.0;
  const bool extrude = thickness < -1e-10 || thickness > 1e-10;
  const ZaGeVector3d* normals = pFaceData ? pFaceData->normals() : nullptr;
  std::int32_t face = -1;  // a hole takes the normal of the face it belongs to
  for (std::int32_t i = 0; i < faceListSize;) {
    // Widened before the sign is changed, because negating the smallest 32-bit value would
    // overflow.
    const std::int64_t loop = faceList[i] < 0 ? -std::int64_t(faceList[i]) : faceList[i];
    // A loop needs its count entry and then its indices. With 5 entries left, a count of 4 just
    // fits and a count of 5 ends the walk, as does a count of zero.
    if (loop <= 0 || loop >= faceListSize - i) break;  // a face past the list's end ends the shell
    const std::int32_t n = std::int32_t(loop);
    // Loops of 4, -4 and 3 corners take normals 0, 0 and 1. The second test gives a list that
    // starts with a hole normal 0 instead of the entry before the array.
    if (faceList[i] > 0 || face < 0) ++face;
    m_points.setLogicalLength(0);
    for (std::int32_t k = 1; k <= n; ++k)
      if (faceList[i + k] >= 0 && faceList[i + k] < numVertices) m_points.append(vertexList[faceList[i + k]]);
    // Repeating the first point closes the outline, so four corners give five points.
    if (!m_points.isEmpty()) m_points.append(m_points.first());
    const ZaGeVector3d* pNormal = normals ? normals + face : nullptr;
    const ZaGeVector3d extrusion = pNormal ? *pNormal * thickness : ZaGeVector3d();
    dest.polylineProc(std::int32_t(m_points.length()), m_points.asArrayPtr(), pNormal,
                      pNormal && extrude ? &extrusion : nullptr, -1);
    // Steps over the count entry as well as the n indices.
    i += n + 1;
  }
}
