// The plot data that follow from a page setup and the view it plots: the
// paper image origin, the scale to fit and the centred plot origin.
#include <cmath>

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettingsTables.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zadb_psv_recalc {

using PS = ZaDbPlotSettings;

// A null id throws eNullObjectId instead of yielding a null pointer. What the lookups here throw
// ends in recalculatePlotData, which turns it into a result code.
ZaSmartPtr<ZaDbObject> openOrNull(const ZaDbObjectId& id) {
  if (id.isNull()) throw ZaError(eNullObjectId);
  return id.safeOpenObject();
}

/// The plotted view: an opened object, its view protocol and target.
struct Source {
  ZaSmartPtr<ZaDbObject> object;
  ZaAbstractViewPE* view = nullptr;
  ZaGePoint3d target;
};

ZaAbstractViewPE* viewOf(const ZaDbObject* object) {
  ZaAbstractViewPE* view = ZaAbstractViewPE::cast(object).get();
  if (!view) throw ZaError(eNotThatKindOfClass);
  return view;
}

Source modelSource(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(openOrNull(db->getViewportTableId()).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  Source s;
  s.object = openOrNull(table->getAt(ZaDbFileLiterals::kViewportActive));
  s.view = viewOf(s.object.get());
  s.target = s.view->target(s.object.get());
  return s;
}

// The overall viewport of the layout the page setup is; a page setup that
// is no layout plots through the current paper-space layout's.
Source paperSource(ZaDbDatabase* db, PS* ps) {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(ps);
  if (!layout) {
    ZaDbObjectId paper = ZaDbDatabaseImpl::getImpl(db)->dbIds().paperSpace;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(openOrNull(paper).get());
    if (!block) throw ZaError(eNotThatKindOfClass);
    layout = ZaDbLayout::cast(openOrNull(block->getLayoutId()).get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
  }
  Source s;
  s.object = openOrNull(layout->overallVportId());
  s.view = viewOf(s.object.get());
  s.target = s.view->target(s.object.get());
  return s;
}

// The named view the page setup plots, in place of the space's view.
Source viewSource(ZaDbDatabase* db, const ZaDbPlotSettingsImpl& d) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(openOrNull(db->getViewTableId()).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  Source s;
  s.object = openOrNull(table->getAt(d.plotViewName()));
  s.view = viewOf(s.object.get());
  s.target = s.view->target(s.object.get());
  return s;
}

/// The page setup's paper after rotation, and its scale.
struct Paper {
  // paperOf fills this by position, so the order of the members matters: left, right, top, bottom,
  // unlike the left, bottom, right, top of the DWG stream.
  double width, height, left, right, top, bottom, scale;
  double printableWidth() const { return width - left - right; }
  double printableHeight() const { return height - top - bottom; }
};

Paper paperOf(const ZaDbPlotSettingsImpl& d) {
  Paper p{d.m_paperWidth, d.m_paperHeight, d.m_leftMargin, d.m_rightMargin, d.m_topMargin, d.m_bottomMargin, 1.0};
  // A custom scale of 1 paper unit to 50 drawing units gives 0.02.
  p.scale = (d.m_plotFlags & PS::kUseStandardScale) ? d.m_stdScaleFactor : d.m_customPaperUnits / d.m_customDrawingUnits;
  if (d.m_plotRotation == PS::k90degrees || d.m_plotRotation == PS::k270degrees) {
    // A quarter turn exchanges the sides, and the margins go along. A 210 x 297 sheet with 7.5 at
    // left and right and 20 at top and bottom becomes 297 x 210 with 20 and 7.5, so its printable
    // area is 257 x 195.
    p = Paper{p.height, p.width, p.top, p.bottom, p.right, p.left, p.scale};
  }
  return p;
}

/// The plotted area in eye coordinates and the origin of the view.
struct Area {
  ZaGePoint3d min, max, origin;
};

// The window's corners can come in either order, so they are sorted per axis: (5, 1) and (2, 8)
// give (2, 1) and (5, 8). The origin is left to the caller.
void orderedWindow(Area& a, double x1, double y1, double x2, double y2) {
  a.min = ZaGePoint3d(std::min(x1, x2), std::min(y1, y2), 0);
  a.max = ZaGePoint3d(std::max(x1, x2), std::max(y1, y2), 0);
}

// Without extents the area is left untouched; for a paper page setup, recalculate then returns eOk
// and writes nothing.
bool extentsArea(Area& a, const Source& s) {
  ZaGeBoundBlock3d box;
  if (!s.view->viewExtents(s.object.get(), box)) return false;
  a.min = box.minPoint();
  a.max = box.maxPoint();
  a.origin = s.target;
  return true;
}

// The field is centred on the eye origin: 20 wide and 10 high gives (-10, -5) to (10, 5).
void displayArea(Area& a, const Source& s) {
  double fw = s.view->fieldWidth(s.object.get()), fh = s.view->fieldHeight(s.object.get());
  a.max = ZaGePoint3d(fw / 2, fh / 2, 0);
  a.min = ZaGePoint3d(-fw / 2, -fh / 2, 0);
  a.origin = s.target;
}

void modelArea(Area& a, const Source& s, const ZaDbPlotSettingsImpl& d, ZaDbDatabase* db) {
  const PS::PlotType type = PS::PlotType(d.m_plotType);
  // The limits are a rectangle in the XY plane, so they are used only when the view direction is
  // +Z; for another direction kLimits goes on to the extents branch.
  const bool alongZ = s.view->direction(s.object.get()).normal().isEqualTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol);
  if (type == PS::kDisplay || type == PS::kView) return displayArea(a, s);
  if (type == PS::kWindow) {
    orderedWindow(a, d.m_windowMin.x, d.m_windowMin.y, d.m_windowMax.x, d.m_windowMax.y);
    a.origin = s.target;
  } else if (type == PS::kLimits && alongZ) {
    const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
    orderedWindow(a, h->getLIMMIN().x, h->getLIMMIN().y, h->getLIMMAX().x, h->getLIMMAX().y);
    a.origin = s.target;
  } else if (type == PS::kExtents || type == PS::kLimits) {
    extentsArea(a, s);
  }
}

// False when the paper page setup leaves the data as they are.
bool paperArea(Area& a, const Source& s, const ZaDbPlotSettingsImpl& d) {
  switch (PS::PlotType(d.m_plotType)) {
    case PS::kDisplay:
    case PS::kView: displayArea(a, s); return true;
    case PS::kWindow:
      orderedWindow(a, d.m_windowMin.x, d.m_windowMin.y, d.m_windowMax.x, d.m_windowMax.y);
      a.origin = s.view->target(s.object.get());
      return true;
    case PS::kExtents: return extentsArea(a, s);
    case PS::kLimits: return true;
    default: return false;
  }
}

void fitScale(ZaDbPlotSettingsImpl& d, Paper& p, const Area& a) {
  const double pw = p.printableWidth(), ph = p.printableHeight();
  d.m_stdScaleType = PS::kScaleToFit;
  d.m_plotFlags |= PS::kUseStandardScale;
  d.m_customPaperUnits = 1.0;
  double den = 1.0;
  if (std::fabs(ph) > 1e-10 && std::fabs(pw) > 1e-10) {
    // The larger ratio wins, so both sides fit. An area of 2000 x 1000 on 200 x 200 printable
    // gives 10 and 5, hence 10 drawing units to 1 paper unit. Paper sizes are in millimetres, so
    // for inches the 10 becomes 254. An area without size falls back to 1, which keeps the
    // division below from dividing by zero.
    den = std::max(std::fabs(a.max.x - a.min.x) / pw, std::fabs(a.max.y - a.min.y) / ph);
    den = std::fabs(den) <= 1e-10 ? 1.0 : den * (d.m_paperUnits == PS::kInches ? plotsettings::kMmPerInch : 1.0);
  }
  d.m_customDrawingUnits = den;
  d.m_stdScaleFactor = d.m_customPaperUnits / den;
  // writeResult centres with p, so it must see the new scale.
  p.scale = d.m_stdScaleFactor;
}

void writeResult(ZaDbPlotSettingsImpl& d, Paper p, Area a, bool fit) {
  const double inch = d.m_paperUnits == PS::kInches ? plotsettings::kMmPerInch : 1.0;
  if (fit) fitScale(d, p, a);
  // The distance from the area's lower-left corner to the view's origin: a corner at (-10, -5) and
  // an origin at (0, 0) give (10, 5), or (254, 127) with inch units.
  d.m_paperImageOrigin = ZaGePoint2d((a.origin.x - a.min.x) * inch, (a.origin.y - a.min.y) * inch);
  if (!(d.m_plotFlags & PS::kPlotCentered)) return;
  const double s = p.scale * inch;
  // This reduces to half of what the scaled area leaves free, (printable - s * (max - min)) / 2.
  // With 200 printable and an area that scales to 100, the offset is 50 whatever the area's
  // position.
  const double ox = s * a.min.x - (s * a.max.x + s * a.min.x - p.printableWidth()) / 2;
  const double oy = s * a.min.y - (s * a.max.y + s * a.min.y - p.printableHeight()) / 2;
  const bool turned = d.m_plotRotation == PS::k90degrees || d.m_plotRotation == PS::k270degrees;
  // paperOf exchanged the paper's axes for these rotations, so the offsets are exchanged back.
  d.m_plotOrigin = turned ? ZaGePoint2d(oy, ox) : ZaGePoint2d(ox, oy);
}

ZaResult recalculate(PS* ps) {
  ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(ps);
  ZaDbDatabase* db = ps->database();
  if (!db) return eNoDatabase;
  const bool model = d.isModelLayout();
  const bool fit = (d.m_plotFlags & PS::kUseStandardScale) && d.m_stdScaleType == PS::kScaleToFit;
  Source s = model ? modelSource(db) : paperSource(db, ps);
  if (d.m_plotType == PS::kView) s = viewSource(db, d);
  Area a;
  if (model) {
    modelArea(a, s, d, db);
  } else if (!paperArea(a, s, d)) {
    return eOk;
  }
  // The area's corners are in eye coordinates, so the origin must be brought there before
  // writeResult subtracts them.
  a.origin.transformBy(s.view->worldToEye(s.object.get()));
  writeResult(d, paperOf(d), a, fit);
  return eOk;
}

}  // namespace zadb_psv_recalc

// assertWriteEnabled stands outside the try block, so what it throws reaches the caller. Inside, a
// ZaError becomes its own code and anything else eInvalidInput. The page setup is changed only in
// writeResult, the last step, so a lookup that throws leaves it as it was.
ZaResult ZaDbPlotSettingsValidatorImpl::recalculatePlotData(PS* ps) {
  ps->assertWriteEnabled();
  try {
    return zadb_psv_recalc::recalculate(ps);
  } catch (const ZaError& e) {
    return e.code();
  } catch (...) {
    return eInvalidInput;
  }
}
