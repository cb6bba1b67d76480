// The base protocol extensions through which export and graphics code
// read a layout's page set-up and change a page setup.
#include <cstdint>

#include "database/layout/ZaDbAbstractPlotData.h"
#include "database/database/ZaDbBasePEsImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

// Gives code that knows only the base layout interfaces access to a layout's page set-up, and lets
// it change a page setup. The reading half checks that the object is a ZaDbLayout and forwards to
// it, converting enums on the way. The changing half sends each setter through changePlotSettings,
// which finds the ZaDbSetPlotSettingsPE attached to the page setup, makes the object writable and
// runs the direct write. That extension must therefore be registered before any setter is called.
// An object of the wrong class throws in both halves.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLayoutPEImpl, ZaBaseLayoutPEImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSetBasePlotSettingsPEImpl, ZaSetBasePlotSettingsPEImpl)

namespace zadb_base_layout_pe {

// A null pointer fails the cast too, so it throws the same error as a wrong class. The reference
// returned is valid only while the caller keeps the layout open.
const ZaDbLayout& layoutOf(const ZaRxObject* object) {
  const ZaDbLayout* layout = dynamic_cast<const ZaDbLayout*>(object);
  if (!layout) throw ZaError(eNotThatKindOfClass);
  return *layout;
}

// Compares block ids, not layout names. A layout that belongs to no database counts as not being
// model space.
bool isModelSpaceLayout(const ZaDbLayout& layout) {
  ZaDbDatabase* db = layout.database();
  return db && layout.getBlockTableRecordId() == db->modelSpaceId();
}

/// Runs one change through the page setup's set-up extension, opening the
/// page setup for write first when it is open for read.
template <class Change>
ZaResult changePlotSettings(ZaRxObject* object, Change change) {
  // A wrong object or an unregistered extension is thrown, while the write itself reports through
  // the returned ZaResult, so callers have to expect both.
  ZaDbPlotSettings* settings = dynamic_cast<ZaDbPlotSettings*>(object);
  if (!settings) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbSetPlotSettingsPE> pe = ZaDbSetPlotSettingsPE::cast(settings);
  if (!pe) throw ZaError(eNotThatKindOfClass);
  // Must come before the change, because the direct setters assert that the page setup is open for
  // write. The object is not returned to read mode afterwards.
  if (!settings->isWriteEnabled()) settings->upgradeOpen();
  return change(*pe, settings);
}

}  // namespace zadb_base_layout_pe

using zadb_base_layout_pe::layoutOf;
using Layout = ZaDbBaseLayoutPE;
using PS = ZaDbPlotSettings;

// ----- Reading a layout -----
ZaString ZaDbBaseLayoutPEImpl::name(const ZaRxObject* layout) { return layoutOf(layout).getLayoutName(); }
bool ZaDbBaseLayoutPEImpl::isModelLayout(const ZaRxObject* layout) {
  return zadb_base_layout_pe::isModelSpaceLayout(layoutOf(layout));
}
bool ZaDbBaseLayoutPEImpl::printLineweights(const ZaRxObject* layout) { return layoutOf(layout).printLineweights(); }
bool ZaDbBaseLayoutPEImpl::showPlotStyles(const ZaRxObject* layout) { return layoutOf(layout).showPlotStyles(); }
ZaString ZaDbBaseLayoutPEImpl::paperName(const ZaRxObject* layout) {
  return layoutOf(layout).getCanonicalMediaName();
}
void ZaDbBaseLayoutPEImpl::getPaperSize(const ZaRxObject* layout, double& width, double& height) const {
  layoutOf(layout).getPlotPaperSize(width, height);
}
// Converted by numeric value, so the base interface's enum and the page setup's enum must keep the
// same numbering. The same holds for the plot type, paper units and standard scale type, and for
// the setters that convert the other way.
Layout::PlotRotation ZaDbBaseLayoutPEImpl::plotRotation(const ZaRxObject* layout) {
  return PlotRotation(layoutOf(layout).plotRotation());
}
double ZaDbBaseLayoutPEImpl::getTopMargin(const ZaRxObject* layout) { return layoutOf(layout).getTopMargin(); }
double ZaDbBaseLayoutPEImpl::getRightMargin(const ZaRxObject* layout) { return layoutOf(layout).getRightMargin(); }
double ZaDbBaseLayoutPEImpl::getBottomMargin(const ZaRxObject* layout) { return layoutOf(layout).getBottomMargin(); }
double ZaDbBaseLayoutPEImpl::getLeftMargin(const ZaRxObject* layout) { return layoutOf(layout).getLeftMargin(); }
// A layout that has no overall viewport at all is reported the same way as one whose viewport was
// erased.
bool ZaDbBaseLayoutPEImpl::isOverallVPortErased(const ZaRxObject* layout) {
  const ZaDbObjectId overall = layoutOf(layout).overallVportId();
  return overall.isNull() || overall.isErased();
}
void ZaDbBaseLayoutPEImpl::getGeomExtents(const ZaRxObject* layout, ZaGeExtents3d& extents) {
  // Asks the layout's block for the extents of its contents, which means opening the block.
  // getApproxExtents is the cheaper route, since it only reads stored values.
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layoutOf(layout).getBlockTableRecordId().safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  block->getGeomExtents(extents);
}
bool ZaDbBaseLayoutPEImpl::useStandardScale(const ZaRxObject* layout) { return layoutOf(layout).useStandardScale(); }
void ZaDbBaseLayoutPEImpl::getStdScale(const ZaRxObject* layout, double& scale) {
  layoutOf(layout).getStdScale(scale);
}
void ZaDbBaseLayoutPEImpl::getCustomPrintScale(const ZaRxObject* layout, double& numerator, double& denominator) {
  layoutOf(layout).getCustomPrintScale(numerator, denominator);
}
Layout::PlotType ZaDbBaseLayoutPEImpl::plotType(const ZaRxObject* layout) {
  return PlotType(layoutOf(layout).plotType());
}
ZaString ZaDbBaseLayoutPEImpl::getPlotViewName(const ZaRxObject* layout) { return layoutOf(layout).getPlotViewName(); }
void ZaDbBaseLayoutPEImpl::getPlotWindowArea(const ZaRxObject* layout, double& xmin, double& ymin, double& xmax,
                                             double& ymax) {
  layoutOf(layout).getPlotWindowArea(xmin, ymin, xmax, ymax);
}
void ZaDbBaseLayoutPEImpl::getPlotOrigin(const ZaRxObject* layout, double& x, double& y) {
  layoutOf(layout).getPlotOrigin(x, y);
}
// Reads the same values as getPaperSize; the interface offers both names.
void ZaDbBaseLayoutPEImpl::getPlotPaperSize(const ZaRxObject* layout, double& width, double& height) {
  layoutOf(layout).getPlotPaperSize(width, height);
}
Layout::PlotPaperUnits ZaDbBaseLayoutPEImpl::plotPaperUnits(const ZaRxObject* layout) {
  return PlotPaperUnits(layoutOf(layout).plotPaperUnits());
}
ZaDbStub* ZaDbBaseLayoutPEImpl::getBlockId(const ZaRxObject* layout) {
  return layoutOf(layout).getBlockTableRecordId();
}
bool ZaDbBaseLayoutPEImpl::scalePSLinetypes(const ZaRxObject* layout) { return layoutOf(layout).getPSLTSCALE(); }

// Returns stored extents without measuring any geometry, so they are only as current as the last
// time they were saved there.
bool ZaDbBaseLayoutPEImpl::getApproxExtents(const ZaRxObject* object, ZaGePoint3d& extMin, ZaGePoint3d& extMax) {
  const ZaDbLayout& layout = layoutOf(object);
  // The extents of model space are kept in the database header, those of a paper layout on the
  // layout itself. The test is true only for a layout with a database, so the header access below
  // it has one to work with.
  if (zadb_base_layout_pe::isModelSpaceLayout(layout)) {
    const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(layout.database());
    extMin = header->getEXTMIN();
    extMax = header->getEXTMAX();
  } else {
    extMin = layout.getEXTMIN();
    extMax = layout.getEXTMAX();
  }
  // The two points are filled in either way, and the result tells whether they form a real box.
  // Corners (0,0,0) and (100,50,0) give true; a minimum of 1e20 with a maximum of -1e20, as for an
  // empty space, gives false.
  return ZaGeExtents3d(extMin, extMax).isValidExtents();
}

// The result is eOk whenever it returns; an object that is not a layout throws from layoutOf
// instead.
ZaResult ZaDbBaseLayoutPEImpl::getStdScaleType(const ZaRxObject* layout, StdScaleType& type) {
  type = StdScaleType(layoutOf(layout).stdScaleType());
  return eOk;
}
bool ZaDbBaseLayoutPEImpl::scaleLineweights(const ZaRxObject* layout) { return layoutOf(layout).scaleLineweights(); }

// ----- Changing a page setup -----
#define ZA_DB_BASE_SET_PLOT_SETTINGS(signature, call)                                                          \
  ZaResult ZaDbSetBasePlotSettingsPEImpl::signature {                                                          \
    return zadb_base_layout_pe::changePlotSettings(                                                            \
        settings, [&](const ZaDbSetPlotSettingsPE& pe, PS* ps) { return pe.call; });                           \
  }

// In each use the first argument is the public signature, whose object parameter must be called
// settings, and the second is the call made on the extension, where ps is the checked and writable
// page setup. The lambda captures by reference, which is fine because changePlotSettings runs it
// before returning. The layout flags arrive signed and are stored unsigned with the same bits, so
// -1 becomes 65535 and a set top bit survives.
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotCfgName(ZaRxObject* settings, const ZaString& name), setPlotCfgName(ps, name))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotLayoutFlags(ZaRxObject* settings, std::int16_t flags),
                             setPlotLayoutFlags(ps, std::uint16_t(flags)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setMargins(ZaRxObject* settings, double left, double bottom, double right, double top),
                             setMargins(ps, left, bottom, right, top))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotPaperSize(ZaRxObject* settings, double width, double height),
                             setPlotPaperSize(ps, width, height))
ZA_DB_BASE_SET_PLOT_SETTINGS(setMediaName(ZaRxObject* settings, const ZaString& name), setMediaName(ps, name))
ZA_DB_BASE_SET_PLOT_SETTINGS(setOrigin(ZaRxObject* settings, const ZaGePoint2d& origin), setOrigin(ps, origin))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotPaperUnits(ZaRxObject* settings, Layout::PlotPaperUnits units),
                             setPlotPaperUnits(ps, PS::PlotPaperUnits(units)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotRotation(ZaRxObject* settings, Layout::PlotRotation rotation),
                             setPlotRotation(ps, PS::PlotRotation(rotation)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotType(ZaRxObject* settings, Layout::PlotType type),
                             setPlotType(ps, PS::PlotType(type)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotWindowArea(ZaRxObject* settings, double xmin, double ymin, double xmax,
                                               double ymax),
                             setPlotWindowArea(ps, xmin, ymin, xmax, ymax))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPlotView(ZaRxObject* settings, ZaDbStub* viewId),
                             setPlotView(ps, ZaDbObjectId(viewId)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setPrintScale(ZaRxObject* settings, double numerator, double denominator),
                             setPrintScale(ps, numerator, denominator))
ZA_DB_BASE_SET_PLOT_SETTINGS(setStyleSheet(ZaRxObject* settings, const ZaString& name), setStyleSheet(ps, name))
ZA_DB_BASE_SET_PLOT_SETTINGS(setStdScaleType(ZaRxObject* settings, Layout::StdScaleType type),
                             setScaleType(ps, PS::StdScaleType(type)))
ZA_DB_BASE_SET_PLOT_SETTINGS(setScaleFactor(ZaRxObject* settings, double factor), setScaleFactor(ps, factor))
#undef ZA_DB_BASE_SET_PLOT_SETTINGS
