// The plot data of a viewport entity: its own scale (translated between
// the viewport's and the page setup's scale types), style sheet and
// shading; transparency and lineweights through its layout. Also the
// viewport's wireframe test and its plot data object.
#include "database/layout/ZaDbAbstractPlotData.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vp_plot_data {

using VS = ZaDbViewport::StandardScaleType;
using PS = ZaDbPlotSettings::StdScaleType;

/// The scales both kinds name, as (viewport, page setup) pairs.
constexpr std::pair<VS, PS> kScales[] = {
    {ZaDbViewport::kScaleToFit, ZaDbPlotSettings::kScaleToFit}, {ZaDbViewport::k1_1, ZaDbPlotSettings::k1_1},
    {ZaDbViewport::k1_2, ZaDbPlotSettings::k1_2}, {ZaDbViewport::k1_4, ZaDbPlotSettings::k1_4},
    {ZaDbViewport::k1_5, ZaDbPlotSettings::k1_5}, {ZaDbViewport::k1_8, ZaDbPlotSettings::k1_8},
    {ZaDbViewport::k1_10, ZaDbPlotSettings::k1_10}, {ZaDbViewport::k1_16, ZaDbPlotSettings::k1_16},
    {ZaDbViewport::k1_20, ZaDbPlotSettings::k1_20}, {ZaDbViewport::k1_30, ZaDbPlotSettings::k1_30},
    {ZaDbViewport::k1_40, ZaDbPlotSettings::k1_40}, {ZaDbViewport::k1_50, ZaDbPlotSettings::k1_50},
    {ZaDbViewport::k1_100, ZaDbPlotSettings::k1_100}, {ZaDbViewport::k2_1, ZaDbPlotSettings::k2_1},
    {ZaDbViewport::k4_1, ZaDbPlotSettings::k4_1}, {ZaDbViewport::k8_1, ZaDbPlotSettings::k8_1},
    {ZaDbViewport::k10_1, ZaDbPlotSettings::k10_1}, {ZaDbViewport::k100_1, ZaDbPlotSettings::k100_1},
    {ZaDbViewport::k1_128in_1ft, ZaDbPlotSettings::k1_128in_1ft},
    {ZaDbViewport::k1_64in_1ft, ZaDbPlotSettings::k1_64in_1ft},
    {ZaDbViewport::k1_32in_1ft, ZaDbPlotSettings::k1_32in_1ft},
    {ZaDbViewport::k1_16in_1ft, ZaDbPlotSettings::k1_16in_1ft},
    {ZaDbViewport::k3_32in_1ft, ZaDbPlotSettings::k3_32in_1ft},
    {ZaDbViewport::k1_8in_1ft, ZaDbPlotSettings::k1_8in_1ft},
    {ZaDbViewport::k3_16in_1ft, ZaDbPlotSettings::k3_16in_1ft},
    {ZaDbViewport::k1_4in_1ft, ZaDbPlotSettings::k1_4in_1ft},
    {ZaDbViewport::k3_8in_1ft, ZaDbPlotSettings::k3_8in_1ft},
    {ZaDbViewport::k1_2in_1ft, ZaDbPlotSettings::k1_2in_1ft},
    {ZaDbViewport::k3_4in_1ft, ZaDbPlotSettings::k3_4in_1ft}, {ZaDbViewport::k1in_1ft, ZaDbPlotSettings::k1in_1ft},
    {ZaDbViewport::k1and1_2in_1ft, ZaDbPlotSettings::k1and1_2in_1ft},
    {ZaDbViewport::k3in_1ft, ZaDbPlotSettings::k3in_1ft}, {ZaDbViewport::k6in_1ft, ZaDbPlotSettings::k6in_1ft},
    {ZaDbViewport::k1ft_1ft, ZaDbPlotSettings::k1ft_1ft}};

/// A custom scale, or a value the page setup does not name, reads as 1:1.
PS toPageSetup(VS scale) {
  // A linear search over the pairs; the first match wins, so each scale should stand in the table
  // once on either side.
  for (const auto& [vp, ps] : kScales)
    if (vp == scale) return ps;
  return ZaDbPlotSettings::k1_1;
}
/// A value the viewport does not name writes 1:1.
VS toViewport(PS scale) {
  // The inverse search over the same table, so a pair added there serves both directions at once.
  for (const auto& [vp, ps] : kScales)
    if (ps == scale) return vp;
  return ZaDbViewport::k1_1;
}

const ZaDbViewport* viewport(const ZaRxObject* object) {
  // The caller holds the object; the cast's own reference ends here.
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  // Every accessor below that reaches its viewport through this function therefore throws on a
  // wrong object instead of returning a default. The null test keeps the error itself from
  // dereferencing a null object.
  if (!vp) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewport::desc());
  return vp.get();
}
// Casting const away is sound here because the object came in as non-const; the overload only
// reuses the type check above.
ZaDbViewport* viewport(ZaRxObject* object) {
  return const_cast<ZaDbViewport*>(viewport(static_cast<const ZaRxObject*>(object)));
}

/// The viewport's layout, or null when it does not open.
ZaSmartPtr<ZaDbLayout> layoutOf(const ZaRxObject* object, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> layout;
  // The layout is reached through the viewport's owner, not through the viewport itself. An object
  // that is not a viewport still throws here; only a missing or unopenable layout gives null.
  const ZaDbObjectId id = ZaDbViewportImpl::layoutId(viewport(object)->ownerId());
  if (id.isNull() || id.openObject(layout, mode) != eOk) return {};
  return ZaDbLayout::cast(layout.get());
}

// Turns a result code into an exception, for setters that return void and could not report a
// failure otherwise.
void throwIfFailed(ZaResult result) {
  if (result != eOk) throw ZaError(result);
}

// One shared instance serves all viewports: its methods get the viewport as an argument and are
// const.
ZaStaticRxObject<ZaDbAbstractPlotDataForDbViewport> g_viewportPlotData;

}  // namespace zadb_vp_plot_data

// A valid shade plot object decides alone, whatever the render mode is. Without one, only the 2D
// optimized and wireframe modes count as wireframe, so a viewport in a hidden or shaded mode
// answers false.
bool ZaDbViewport::plotWireframe() const {
  assertReadEnabled();
  const ZaDbObjectId id = shadePlotId();
  if (id.isValid()) return zadbShadePlotDrawsWireframe(id);
  return renderMode() == ZaDb::k2DOptimized || renderMode() == ZaDb::kWireframe;
}
// Defined as the exact opposite of plotWireframe, so one of the two holds for any viewport; a
// change to the wireframe test changes this answer too.
bool ZaDbViewport::plotAsRaster() const { return !plotWireframe(); }

using PDVP = ZaDbAbstractPlotDataForDbViewport;

// Ask this before standardScale: a custom scale reads there as 1:1 and cannot be told from a real
// 1:1.
bool PDVP::useStandardScale(const ZaRxObject* o) const {
  return zadb_vp_plot_data::viewport(o)->standardScale() != ZaDbViewport::kCustomScale;
}
double PDVP::customScale(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->customScale(); }
void PDVP::setCustomScale(ZaRxObject* o, double scale) const { zadb_vp_plot_data::viewport(o)->setCustomScale(scale); }
ZaDbPlotSettings::StdScaleType PDVP::standardScale(const ZaRxObject* o) const {
  return zadb_vp_plot_data::toPageSetup(zadb_vp_plot_data::viewport(o)->standardScale());
}
// Lossy for page setup scales without a partner in kScales: they are stored as 1:1, and
// standardScale then reads back 1:1 rather than the value passed in.
void PDVP::setStandardScale(ZaRxObject* o, PS::StdScaleType type) const {
  zadb_vp_plot_data::viewport(o)->setStandardScale(zadb_vp_plot_data::toViewport(type));
}
ZaString PDVP::styleSheet(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->plotStyleSheet(); }
void PDVP::setStyleSheet(ZaRxObject* o, const ZaString& name) const { zadb_vp_plot_data::viewport(o)->setPlotStyleSheet(name); }
ZaDbPlotSettings::ShadePlotType PDVP::shadePlot(const ZaRxObject* o) const {
  // The two shade plot enums are converted by number, not through a table as the scales are, so
  // their values must stay equal on both sides. The setters below rely on the same match.
  return PS::ShadePlotType(zadb_vp_plot_data::viewport(o)->shadePlot());
}
void PDVP::setShadePlot(ZaRxObject* o, PS::ShadePlotType type) const {
  zadb_vp_plot_data::throwIfFailed(zadb_vp_plot_data::viewport(o)->setShadePlot(ZaDbViewport::ShadePlotType(type)));
}
ZaDbObjectId PDVP::shadePlotId(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->shadePlotId(); }
// The variant that also passes the id of a shade plot object, the one shadePlotId returns and
// plotWireframe looks at first.
void PDVP::setShadePlot(ZaRxObject* o, PS::ShadePlotType type, const ZaDbObjectId& id) const {
  zadb_vp_plot_data::throwIfFailed(zadb_vp_plot_data::viewport(o)->setShadePlot(ZaDbViewport::ShadePlotType(type), id));
}
bool PDVP::plotHiddenLines(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->hiddenLinesRemoved(); }
void PDVP::setPlotHiddenLines(ZaRxObject* o, bool on) const {
  if (on)
    zadb_vp_plot_data::viewport(o)->removeHiddenLines();
  else
    zadb_vp_plot_data::viewport(o)->showHiddenLines();
}
bool PDVP::plotWireframe(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->plotWireframe(); }
bool PDVP::plotAsRaster(const ZaRxObject* o) const { return zadb_vp_plot_data::viewport(o)->plotAsRaster(); }
// The setting belongs to the layout, so viewports of one layout share the answer. It is false when
// the layout does not open.
bool PDVP::plotTransparency(const ZaRxObject* o) const {
  ZaSmartPtr<ZaDbLayout> layout = zadb_vp_plot_data::layoutOf(o, ZaDb::kForRead);
  return layout && layout->plotTransparency();
}
void PDVP::setPlotTransparency(ZaRxObject* o, bool on) const {
  // Without a layout that opens for writing the call does nothing and reports nothing. When it
  // succeeds, the change applies to the whole layout, not just to this viewport.
  if (ZaSmartPtr<ZaDbLayout> layout = zadb_vp_plot_data::layoutOf(o, ZaDb::kForWrite)) layout->setPlotTransparency(on);
}
bool PDVP::plotLineweights(const ZaRxObject* o) const {
  ZaSmartPtr<ZaDbLayout> layout = zadb_vp_plot_data::layoutOf(o, ZaDb::kForRead);
  return layout && layout->printLineweights();
}
void PDVP::setPlotLineweights(ZaRxObject* o, bool on) const {
  // Follows the same rule as setPlotTransparency: it changes the layout, and is silently skipped
  // when there is none to write to.
  if (ZaSmartPtr<ZaDbLayout> layout = zadb_vp_plot_data::layoutOf(o, ZaDb::kForWrite)) layout->setPrintLineweights(on);
}

// The sheet's own viewport plots with its layout's data, the others with
// their own; a viewport outside a block has none.
ZaRxObjectPtr ZaDbAbstractViewportDataForDbViewport::plotDataObject(const ZaRxObject* v, bool forWrite) const {
  const ZaDbViewport* vp = zadb_vp_plot_data::viewport(v);
  ZaSmartPtr<ZaDbObject> owner;
  // The owner is opened for reading even when forWrite is set, since it is only asked for its
  // layout id.
  if (vp->ownerId().openObject(owner, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(owner.get());
  if (!block) return {};
  // Number 1 marks the sheet's own viewport. Any other viewport is returned as its own plot data
  // object, in the open state the caller gave it; forWrite has no effect on this path.
  if (vp->number() != 1) return ZaRxObjectPtr(const_cast<ZaRxObject*>(v));
  ZaSmartPtr<ZaDbObject> layout = block->getLayoutId().safeOpenObject(forWrite ? ZaDb::kForWrite : ZaDb::kForRead);
  return ZaRxObjectPtr(layout.get());
}

// Attaches the shared instance to the viewport class, so that asking a viewport for
// ZaDbAbstractPlotData reaches the methods above.
void zadbRegisterViewportPlotData() {
  ZaDbViewport::desc()->addX(ZaDbAbstractPlotData::desc(), &zadb_vp_plot_data::g_viewportPlotData);
}
void zadbUnregisterViewportPlotData() {
  // The class descriptor may already be gone at shutdown, hence the test before the removal.
  if (ZaDbViewport::desc()) ZaDbViewport::desc()->delX(ZaDbAbstractPlotData::desc());
}
