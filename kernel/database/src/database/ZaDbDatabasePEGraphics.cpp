// The graphics set-up operations of the drawing database's extension: the
// layout helpers with their views, the palette, and the placing of the plot
// of the current layout on the device.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/gicontext/ZaGiFilteredContextForDbDatabase.h"
#include "runtime/ed/ZaSelectionSet.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace zadb_pe_graphics {

// A null context throws as well, since the cast of null gives null.
ZaGiContextForDbDatabase* forDb(ZaGiDefaultContext* context) {
  auto* forDb = dynamic_cast<ZaGiContextForDbDatabase*>(context);
  if (!forDb) throw ZaError(eNotThatKindOfClass);
  return forDb;
}

// The error tells the two failures apart: a null pointer gives eNullObjectId, an object of another
// class eNotThatKindOfClass.
ZaDbDatabase* database(ZaRxObject* db) {
  auto* database = dynamic_cast<ZaDbDatabase*>(db);
  if (!database) throw ZaError(db ? eNotThatKindOfClass : eNullObjectId);
  return database;
}

bool isModelDevice(ZaGsDevice* device) { return ZaGsModelLayoutHelper::cast(device).get() != nullptr; }

// The view the plot is set up in: the model helper's active view or the
// paper helper's overall view.
ZaSmartPtr<ZaGsView> plotView(ZaGsDevice* device) {
  // The paper helper is tested first, so that a device passing both casts gives its overall view
  // and not its active one.
  if (auto paper = ZaGsPaperLayoutHelper::cast(device)) return paper->overallView();
  if (auto helper = ZaGsLayoutHelper::cast(device)) return helper->activeView();
  // A device that is no layout helper offers its first view, or null when it has none;
  // zoomToExtents and applyLayoutSettings throw on that null.
  return device->numViews() > 0 ? ZaSmartPtr<ZaGsView>(device->viewAt(0)) : ZaSmartPtr<ZaGsView>();
}

// The geometric extents of the entities of model space (or paper space);
// false when none has any.
bool spaceExtents(ZaDbDatabase* db, bool model, ZaGeExtents3d& extents) {
  // `extents` is only ever widened here, never reset, so the callers pass a fresh one; it is
  // unchanged when the result is false.
  auto block = ZaDbBlockTableRecord::cast((model ? db->modelSpaceId() : db->paperSpaceId()).openObject().get());
  if (!block) return false;
  bool found = false;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    ZaGeExtents3d e;
    // An entity that reports no extents, or invalid ones, must not reach the union, nor count as
    // found.
    if (!entity || entity->getGeomExtents(e) != eOk || !e.isValidExtents()) continue;
    extents.addExt(e);
    found = true;
  }
  return found;
}

// The box's extents in the view's eye coordinates.
ZaGeExtents3d eyeExtents(const ZaGsView& view, const ZaGePoint3d& lo, const ZaGePoint3d& hi) {
  const ZaGeMatrix3d toEye = view.viewingMatrix();
  ZaGeExtents3d eye;
  // The bits of `i` pick the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z. All eight
  // corners are needed, because after a rotation the two given ones no longer bound the box.
  for (int i = 0; i < 8; ++i)
    eye.addPoint(toEye * ZaGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
  return eye;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and clamps to the 64-bit range,
// because converting a double beyond that range to an integer is undefined.
std::int64_t safeRound(double x) {
  // This is 2^63, one more than the largest int64. A double holds it exactly, which it cannot do
  // for the maximum itself, hence the `>=` in the upper test.
  constexpr double kLimit = 9223372036854775808.0;
  if (x >= 0) return x + 0.5 >= kLimit ? std::numeric_limits<std::int64_t>::max() : std::int64_t(x + 0.5);
  return x - 0.5 < -kLimit ? std::numeric_limits<std::int64_t>::min() : std::int64_t(x - 0.5);
}

}  // namespace zadb_pe_graphics

ZaSmartPtr<ZaGsDevice> ZaDbDatabasePE::setupActiveLayoutViews(ZaGsDevice* device, ZaGiDefaultContext* context) {
  return ZaSmartPtr<ZaGsDevice>(
      ZaDbGsManager::setupActiveLayoutViews(device, zadb_pe_graphics::forDb(context)).get());
}

ZaSmartPtr<ZaGsDevice> ZaDbDatabasePE::setupLayoutView(ZaGsDevice* device, ZaGiDefaultContext* context,
                                                       ZaDbStub* layoutId) {
  return ZaSmartPtr<ZaGsDevice>(
      ZaDbGsManager::setupLayoutViews(layoutId, device, zadb_pe_graphics::forDb(context)).get());
}

void ZaDbDatabasePE::setupPalette(ZaGsDevice* device, ZaGiDefaultContext* context, ZaDbStub* layoutId,
                                  std::uint32_t background) {
  ZaDbGsManager::setupPalette(device, zadb_pe_graphics::forDb(context), layoutId, background);
}

ZaDbStub* ZaDbDatabasePE::getNextViewForActiveLayout(ZaGiDefaultContext*, ZaDbStub*) { return nullptr; }

namespace zadb_pe_graphics {
/// The style sheet of the active layout when it plots with styles; empty
/// otherwise.
ZaString activeStyleSheet(ZaDbDatabase& db) {
  // This one pointer holds first the block and then the layout. The second open replaces the
  // block, so the layout id is copied out before it and `block` must not be used after it.
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId blockId = db.getActiveLayoutBTRId();
  if (blockId.isNull() || blockId.openObject(object, ZaDb::kForRead) != eOk) return ZaString();
  auto* block = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
  const ZaDbObjectId layoutId = block ? block->getLayoutId() : ZaDbObjectId();
  if (layoutId.isNull() || layoutId.openObject(object, ZaDb::kForRead) != eOk) return ZaString();
  auto* layout = dynamic_cast<ZaDbLayout*>(object.get());
  return layout && layout->plotPlotStyles() ? layout->getCurrentStyleSheet() : ZaString();
}
}  // namespace zadb_pe_graphics

// A wrong or null `db` throws even when nothing is plotted; every later obstacle, such as no
// sheet, no host or no file, just returns and leaves the context as it was.
void ZaDbDatabasePE::loadPlotstyleTableForActiveLayout(ZaGiDefaultContext* context, ZaRxObject* db) {
  auto* forDb = dynamic_cast<ZaGiContextForDbDatabase*>(context);
  ZaDbDatabase* database = zadb_pe_graphics::database(db);
  if (forDb == nullptr || !forDb->isPlotGeneration()) return;
  const ZaString sheet = zadb_pe_graphics::activeStyleSheet(*database);
  ZaDbBaseHostAppServices* host = database->appServices();
  if (sheet.isEmpty() || host == nullptr) return;
  const ZaString path = host->findFile(sheet, database);
  if (path.isEmpty()) return;
  ZaSmartPtr<ZaStreamBuf> stream;
  try {
    stream = zarxSystemServices()->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (...) {
    return;  // a table that cannot be opened plots without styles
  }
  if (!stream.isNull()) forDb->loadPlotStyleTable(stream.get());
}

// Bit 4 of `flags` means that the caller supplies `plotExtents`: the box is fitted as given,
// without margin, and comes back unchanged. Without it the entities are measured, and
// `plotExtents` returns their box with the margin included.
void ZaDbDatabasePE::zoomToExtents(const ZaGsDCRectDouble& outputRect, ZaGsDevice* device, ZaRxObject* db,
                                   ZaGeBoundBlock3d& plotExtents, std::uint32_t flags, ZaDbStub*) {
  ZaDbDatabase* database = zadb_pe_graphics::database(db);
  if (!device) throw ZaError(eNullObjectId);
  // The device gets its new size before anything else is decided, so it is resized even when an
  // empty space ends the call early.
  device->onSize(outputRect);
  const bool model = zadb_pe_graphics::isModelDevice(device);
  ZaSmartPtr<ZaGsView> view = zadb_pe_graphics::plotView(device);
  if (!view) throw ZaError(eNullObjectId);
  ZaGeExtents3d extents;
  if (!(flags & 4)) {
    // An empty space keeps its view: there is nothing to fit.
    if (!zadb_pe_graphics::spaceExtents(database, model, extents)) return;
    plotExtents.set(extents.minPoint(), extents.maxPoint());
  }
  double factor = (flags & 4) ? 1.0 : 1.02;
  if ((flags & 1) && !(flags & 4)) {
    // Bit 1 asks for a narrower margin: half a unit on the larger field side, at most 0.1 percent.
    // A field of 1000 gives 1000.5 / 1000 = 1.0005; a field of 100 would give 1.005 and is held at
    // 1.001. The field is read here because zoomExtents below changes it.
    const double m = std::max(view->fieldWidth(), view->fieldHeight());
    factor = std::min((m + 0.5) / m, 1.001);
  }
  if (model) view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  view->zoomExtents(plotExtents.minPoint(), plotExtents.maxPoint());
  // zoomExtents fits the bare box, and zooming by the inverse of the factor then leaves the margin
  // around it. The returned box grows by the same factor about its centre, so it matches what the
  // view shows.
  view->zoom(1.0 / factor);
  if (!(flags & 4)) plotExtents.scaleBy(factor, plotExtents.center());
}

namespace zadb_pe_graphics {

// The plot settings of a layout in the units the placing works in.
struct PlotFrame {
  // Pixels per millimetre, taken from the dpi; multiplying by them turns paper lengths into
  // pixels.
  double sx = 1.0, sy = 1.0;
  double paperW = 0.0, paperH = 0.0;  // pixels
  // Plot origin and paper image origin, in paper units; plotArea zeroes both pairs for a layout
  // plot.
  double ox = 0.0, oy = 0.0, ix = 0.0, iy = 0.0;
  // Margins in pixels once readFrame has returned; during its work they are still millimetres.
  double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
  // Paper millimetres per drawing unit, or per drawing unit turned into millimetres when the
  // layout plots in inches.
  double scale = 1.0;
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;  // printable area, mm
  bool fit = false, centered = false, inches = false, layoutMode = false;
  int rotation = 0;
  ZaDbPlotSettings::PlotType type = ZaDbPlotSettings::kDisplay;
};

// Collects the layout's settings and brings them to the plot's orientation. At 254 dpi sx is 10,
// so paper 210 mm wide becomes 2100 pixels.
PlotFrame readFrame(const ZaDbLayout& layout, std::uint32_t dpi) {
  PlotFrame f;
  f.sx = f.sy = dpi / 25.4;
  f.fit = layout.useStandardScale() && layout.stdScaleType() == ZaDbPlotSettings::kScaleToFit;
  f.centered = layout.plotCentered();
  f.inches = layout.plotPaperUnits() == ZaDbPlotSettings::kInches;
  layout.getPlotPaperSize(f.paperW, f.paperH);
  f.paperW *= f.sx, f.paperH *= f.sy;
  layout.getPlotOrigin(f.ox, f.oy);
  f.ix = layout.getPaperImageOrigin().x, f.iy = layout.getPaperImageOrigin().y;
  layout.getPlotPaperMargins(f.left, f.bottom, f.right, f.top);
  f.type = layout.plotType();
  f.rotation = int(layout.plotRotation());
  // A quarter turn, codes 1 and 3, exchanges width and height, and moves each margin one side on:
  // the right one becomes the top, the bottom the right, the left the bottom and the old top the
  // left.
  if (f.rotation == 1 || f.rotation == 3) {
    const double oldTop = f.top;
    f.top = f.right, f.right = f.bottom, f.bottom = f.left, f.left = oldTop;
    std::swap(f.paperW, f.paperH);
    std::swap(f.ox, f.oy);
  }
  double num = 1.0, den = 1.0;
  if (layout.useStandardScale())
    layout.getStdScale(f.scale);
  else
    layout.getCustomPrintScale(num, den), f.scale = num / den;
  // The scale is a divisor in plotArea, so a value of about zero is replaced by 1.
  if (std::fabs(f.scale) <= 1e-10) f.scale = 1.0;
  // The printable area must be worked out before the margins are turned into pixels below, since
  // it mixes them with the paper size converted back to millimetres. Paper 210 mm wide with
  // margins of 5 gives 5 to 205.
  f.xMin = f.left, f.xMax = f.paperW / f.sx - f.right;
  f.yMin = f.bottom, f.yMax = f.paperH / f.sy - f.top;
  f.top *= f.sy, f.right *= f.sx, f.bottom *= f.sy, f.left *= f.sx;
  return f;
}

/// The camera the plot is set up with.
struct PlotCamera {
  ZaGePoint3d centre;
  // `direction` runs from the target to the eye and keeps its length, so centre + direction is the
  // eye position.
  ZaGeVector3d direction, up;
  double w = 0.0, h = 0.0;
  bool perspective = false;
};

PlotCamera cameraOf(const ZaGsView& view) {
  return PlotCamera{view.target(), view.position() - view.target(), view.upVector(), view.fieldWidth(),
                    view.fieldHeight(), view.isPerspective()};
}

/// The object whose view a plot shows: the named view of a "view" plot,
/// else the paper layout's overall viewport or the active viewport record.
ZaSmartPtr<ZaDbObject> layoutViewObject(ZaDbDatabase* db, const ZaDbLayout& layout, bool model) {
  // A "view" plot takes its named view whether model or paper space is current, so `model` matters
  // only for the other plot types.
  if (layout.plotType() == ZaDbPlotSettings::kView) {
    auto views = ZaDbSymbolTable::cast(db->getViewTableId().safeOpenObject().get());
    if (!views) throw ZaError(eNotThatKindOfClass);
    return views->getAt(layout.getPlotViewName()).safeOpenObject();
  }
  if (!model) return layout.overallVportId().safeOpenObject();
  auto vports = ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get());
  if (!vports) throw ZaError(eNotThatKindOfClass);
  return vports->getActiveViewportId().safeOpenObject();
}

ZaAbstractViewPE* viewProtocolOf(const ZaDbObject* object) {
  return ZaAbstractViewPE::cast(object).get();
}

// The named view's camera.
void namedViewCamera(ZaDbDatabase* db, const ZaDbLayout& layout, PlotCamera& c) {
  // The `true` has no effect: plotArea calls this for "view" plots only, and for those
  // layoutViewObject returns before it looks at the flag.
  ZaSmartPtr<ZaDbObject> view = layoutViewObject(db, layout, true);
  const ZaAbstractViewPE* pe = viewProtocolOf(view.get());
  if (!pe) throw ZaError_NotThatKindOfClass(view->isA(), ZaAbstractViewPE::desc());
  // The whole camera is replaced, with direction, up vector and projection, and not just the
  // centre and field as for the other plot types.
  c = PlotCamera{pe->target(view.get()), pe->direction(view.get()), pe->upVector(view.get()), pe->fieldWidth(view.get()),
                 pe->fieldHeight(view.get()), pe->isPerspective(view.get())};
}

// The plot extents of the layout's view object in its eye coordinates, as
// a centre and field size; false without any. A view object without the
// view protocol measures the entities of its space.
bool extentsArea(ZaDbDatabase* db, const ZaDbLayout& layout, bool model, const ZaGsView& view, PlotCamera& c) {
  ZaSmartPtr<ZaDbObject> object = layoutViewObject(db, layout, model);
  const ZaAbstractViewPE* pe = viewProtocolOf(object.get());
  if (!pe) {
    ZaGeExtents3d ext;
    if (!spaceExtents(db, model, ext)) return false;
    // The field size must follow the view's axes, so it is measured on the box turned into eye
    // coordinates, while the centre is taken from the world box.
    const ZaGeExtents3d eye = eyeExtents(view, ext.minPoint(), ext.maxPoint());
    c.w = std::fabs(eye.maxPoint().x - eye.minPoint().x), c.h = std::fabs(eye.maxPoint().y - eye.minPoint().y);
    c.centre = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2.0;
    return true;
  }
  ZaGeBoundBlock3d box;
  if (!pe->plotExtents(object.get(), box, false, true, nullptr)) return false;
  ZaGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  // The size is read while the box is still in eye coordinates. After the transform below its
  // sides would lie along other axes; only the centre is wanted in world coordinates.
  c.w = std::fabs(hi.x - lo.x), c.h = std::fabs(hi.y - lo.y);
  box.transformBy(pe->eyeToWorld(object.get()));
  c.centre = box.center();
  return true;
}

// The area the plot type names, as a centre and field size; the view's
// own camera stands for the layout's view object, except for the named
// view of a "view" plot and the extents of an extents plot.
void plotArea(PlotFrame& f, ZaDbDatabase* db, const ZaDbLayout& layout, bool model, const ZaGsView& view,
              PlotCamera& c) {
  // True when the view looks straight down the Z axis. Limits are a rectangle in XY and fit the
  // field only then; from another direction a limits plot is handled as an extents plot.
  const bool plan = (view.position() - view.target()).normal().isEqualTo(ZaGeVector3d::kZAxis);
  using PS = ZaDbPlotSettings;
  // A plot type that matches no branch, such as kDisplay, keeps the camera of the device's view.
  if (f.type == PS::kWindow || (f.type == PS::kLimits && plan)) {
    ZaGePoint2d lo, hi;
    if (f.type == PS::kWindow) layout.getPlotWindowArea(lo.x, lo.y, hi.x, hi.y);
    else lo = layout.getLIMMIN(), hi = layout.getLIMMAX();
    c.w = hi.x - lo.x, c.h = hi.y - lo.y;
    // A window from (10, 20) to (110, 70) gives a field of 100 by 50 around (60, 45); the depth
    // stays that of the view's target.
    c.centre = ZaGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, c.centre.z);
  } else if (f.type == PS::kExtents || f.type == PS::kLimits) {
    // A false result is ignored on purpose of the default: the camera is then unchanged and the
    // view's own area is plotted.
    extentsArea(db, layout, model, view, c);
  } else if (f.type == PS::kView) {
    namedViewCamera(db, layout, c);
  } else if (f.type == PS::kLayout) {
    f.layoutMode = true;
    // The field is the printable area at the plot scale: 200 mm at a scale of 2 show 100 units.
    c.w = (f.xMax - f.xMin) / f.scale, c.h = (f.yMax - f.yMin) / f.scale;
    // The plot origin is a paper length and is divided by the scale; the image origin is
    // subtracted as it is. Both move the centre, and so the drawing, in the opposite direction.
    c.centre = ZaGePoint3d(c.w / 2 - f.ix - f.ox / f.scale, c.h / 2 - f.iy - f.oy / f.scale, 0.0);
    // The values so far are in millimetres, while the drawing units of such a layout are inches.
    if (f.inches) c.centre = ZaGePoint3d(c.centre.x / 25.4, c.centre.y / 25.4, 0.0), c.w /= 25.4, c.h /= 25.4;
    // The offsets are now part of the centre. They are cleared, with fit and centring, so that
    // fitPlot, outputArea and deviceArea do not apply them again or change the scale.
    f.ix = f.iy = f.ox = f.oy = 0.0;
    f.fit = f.centered = false;
  }
}

// Needs the final field size, and narrows the printable area in `f` to the part the plot covers.
// The field is brought to millimetres first, to match that area.
void fitPlot(PlotFrame& f, double w, double h) {
  if (f.inches) w *= 25.4, h *= 25.4;
  // The smaller ratio lets both sides fit: an area of 200 by 287 and a field of 100 by 100 give
  // min(2, 2.87) = 2. A field side of about zero gives scale 0 instead of a division by zero.
  if (f.fit)
    f.scale = (std::fabs(w) <= 1e-10 || std::fabs(h) <= 1e-10) ? 0.0
                                                              : std::min((f.xMax - f.xMin) / w, (f.yMax - f.yMin) / h);
  // Centring overwrites the layout's plot origin with half the space left over: 200 mm of area and
  // 150 mm of plot give an offset of 25.
  if (f.centered) f.ox = ((f.xMax - f.xMin) - f.scale * w) / 2, f.oy = ((f.yMax - f.yMin) - f.scale * h) / 2;
  // Rotation codes 2 and 3 anchor the plot at the maximum corner, so the area shrinks from its
  // minimum side and the offsets change sign; the other codes anchor it at the minimum corner.
  if (f.rotation >= 2) {
    f.xMin = f.xMax - f.scale * w, f.yMin = f.yMax - f.scale * h, f.ox = -f.ox, f.oy = -f.oy;
  } else {
    f.xMax = f.xMin + f.scale * w, f.yMax = f.yMin + f.scale * h;
  }
}

// The plotted rectangle in pixels, cut to the printable area of the paper. Both `f.scale` and the
// narrowed area must be set by fitPlot before.
ZaGsDCRect outputArea(const PlotFrame& f) {
  ZaGsDCRect out{std::int64_t(f.left), std::int64_t(f.bottom), safeRound(f.paperW - f.right),
                 safeRound(f.paperH - f.top)};
  // A layout plot fills the printable area, so there is nothing to cut.
  if (f.layoutMode) return out;
  ZaGsDCRect r = out;
  // The plot's rectangle grows from the same corner that fitPlot anchored it to.
  if (f.rotation >= 2) {
    r.m_minX = std::int64_t(r.m_maxX - (f.xMax - f.xMin) * f.sx);
    r.m_minY = std::int64_t(r.m_maxY - (f.yMax - f.yMin) * f.sy);
  } else {
    r.m_maxX = std::int64_t(r.m_minX + (f.xMax - f.xMin) * f.sx);
    r.m_maxY = std::int64_t(r.m_minY + (f.yMax - f.yMin) * f.sy);
  }
  // The offset is made a whole number of pixels first, so that both edges move by the same amount
  // and the size stays as computed.
  const std::int64_t dx = std::int32_t(f.ox * f.sx), dy = std::int32_t(f.oy * f.sy);
  r.m_minX += dx, r.m_maxX += dx, r.m_minY += dy, r.m_maxY += dy;
  out.m_minX = std::max(out.m_minX, r.m_minX), out.m_minY = std::max(out.m_minY, r.m_minY);
  out.m_maxX = std::min(out.m_maxX, r.m_maxX), out.m_maxY = std::min(out.m_maxY, r.m_maxY);
  return out;
}

// Unlike outputArea this is not cut to the paper, so the view keeps its full size and scale when
// part of the plot falls outside. At 10 pixels per mm, ox = 5 and xMin = 5 give x0 = 100.
ZaGsDCRect deviceArea(const PlotFrame& f) {
  const std::int64_t x0 = std::int64_t((f.ox + f.xMin) * f.sx), x1 = std::int64_t((f.ox + f.xMax) * f.sx);
  const std::int64_t y0 = std::int64_t((f.oy + f.yMin) * f.sy), y1 = std::int64_t((f.oy + f.yMax) * f.sy);
  // For rotation codes 2 and 3 the corners are exchanged, so the minimum fields hold the larger
  // values.
  return f.rotation >= 2 ? ZaGsDCRect{x1, y1, x0, y0} : ZaGsDCRect{x0, y0, x1, y1};
}

}  // namespace zadb_pe_graphics

// The order matters: plotArea may change the frame as well as the camera, fitPlot needs the
// camera's final field, and outputArea and deviceArea need the fitted frame.
void ZaDbDatabasePE::applyLayoutSettings(ZaGsDCRect& outputRect, ZaGsDevice* device, ZaRxObject* db,
                                         std::uint32_t, std::uint32_t dpi) {
  using namespace zadb_pe_graphics;
  ZaDbDatabase* database = zadb_pe_graphics::database(db);
  if (!device) throw ZaError(eNullObjectId);
  auto layout = ZaDbLayout::cast(ZaDbObjectId(database->currentLayoutId()).safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  PlotFrame f = readFrame(*layout, dpi);
  ZaSmartPtr<ZaGsView> view = plotView(device);
  if (!view) throw ZaError(eNullObjectId);
  PlotCamera c = cameraOf(*view);
  plotArea(f, database, *layout, isModelDevice(device), *view, c);
  if (f.type != ZaDbPlotSettings::kView) {
    const ZaGeVector3d n = c.direction.normal();
    // Takes out the part of the shift along the view direction, so the new target stays in the
    // plane through the old one. Looking down Z at a target of height 0, a centre of (60, 45, 7)
    // becomes (60, 45, 0). A named view brings its own target and is left alone.
    c.centre -= n * n.dotProduct(c.centre - view->target());
  }
  view->setView(c.centre + c.direction, c.centre, c.up, c.w, c.h,
                c.perspective ? ZaGsView::kPerspective : ZaGsView::kParallel);
  fitPlot(f, c.w, c.h);
  outputRect = outputArea(f);
  view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  device->onSize(deviceArea(f));
}

ZaSmartPtr<ZaGiDefaultContext> ZaDbDatabasePE::createFilteredGiContextForExport(ZaRxObject* db,
                                                                                 ZaRxObject* filter) const {
  ZaDbDatabase* database = zadb_pe_graphics::database(db);
  auto* selection = dynamic_cast<ZaSelectionSet*>(filter);
  // A null filter, one of another class or an empty selection gives the ordinary context of the
  // database, unfiltered.
  if (!selection || selection->numEntities() == 0) return createGiContext(db);
  // With TILEMODE off a paper layout is current.
  const bool paperCurrent = !ZaDbDatabaseImpl::getImpl(database)->getTILEMODE();
  auto context = ZaGiFilteredContextForDbDatabase::createObject(selection, paperCurrent);
  context->setDatabase(database, true);
  return ZaSmartPtr<ZaGiDefaultContext>(context.get());
}
