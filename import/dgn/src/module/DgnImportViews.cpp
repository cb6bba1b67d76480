// DGN views as drawing views: the view that stands for model space goes
// into the drawing's active viewport record (camera or orthographic view,
// clip planes), and the DGN named views become view table records. View
// coordinates are in the model's storage units, like its elements, and
// come into drawing units the same way.
#include <algorithm>
#include <cmath>

#include "DgnImportContext.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgnimport/module/DgnProperties.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgnviews {

// Lengths and sizes not above this count as zero and are not divided by.
constexpr double kZero = 1e-10;

/// The factor from the view's model's storage units to drawing units.
double scaleOf(const ZaDgView& view) {
  // A view whose model cannot be opened keeps its coordinates unscaled.
  ZaDgModelPtr model = ZaDgModel::cast(view.getModelId().openObject(ZaDg::kForRead).get());
  return model.isNull() ? 1.0 : toMasterUnits(model.get()).scale();
}

/// The part of the viewport a camera rectangle's side takes, clamped to
/// 0..1.
void rangeOf(double a0, double a1, double& lower, double& upper) {
  // Both branches divide by a1 - a0, so the two ends must differ; copyCamera tests this before it
  // calls.
  if (std::fabs(a1) > std::fabs(a0)) {
    upper = 1.0;
    lower = 1.0 - 2.0 * a1 / (a1 - a0);
  } else {
    lower = 0.0;
    upper = -2.0 * a0 / (a1 - a0);
  }
  normalizeMinMax(lower, upper);
}

/// A camera view; the front and back clip distances come back.
void copyCamera(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target, double s, double& front,
                double& back) {
  ZaGeMatrix3d m;
  view.getCameraRotation(m);
  // The transpose of a rotation is its inverse. It turns the view's axes into world directions, so
  // that Y gives the up vector and Z the view direction below.
  m.transposeIt();
  ZaGePoint3d eye;
  view.getCameraPosition(eye);
  const ZaGeVector3d up = ZaGeVector3d(ZaGeVector3d::kYAxis).transformBy(m);
  const ZaGeVector3d dir = ZaGeVector3d(ZaGeVector3d::kZAxis).transformBy(m);
  // Only the eye point is scaled. The two directions have no units and keep their length of one.
  pe.setView(target, ZaGePoint3d::kOrigin + eye.asVector() * s, dir, up, 1.0, 1.0, true, ZaGeVector2d::kIdentity);
  ZaGeExtents2d r;
  view.getCameraVisibleRectangle(r);
  const double x0 = r.minPoint().x, x1 = r.maxPoint().x, y0 = r.minPoint().y, y1 = r.maxPoint().y;
  const double f = view.getCameraFocalLength();
  // A rectangle without width or height has no usable proportions, so the lens length and the
  // viewport rectangle stay as the target has them.
  if (std::fabs(x1 - x0) > kZero && std::fabs(y1 - y0) > kZero) {
    // Each side gives a lens length from its farther edge, and the shorter one is kept so that
    // both sides fit. With a focal length of 1, x from -0.36 to 0.36 and y from -0.24 to 0.24,
    // both come to 0.05, which is passed on as 50.
    const double lens = std::min(f * 0.018 / std::max(std::fabs(x0), std::fabs(x1)),
                                 f * 0.012 / std::max(std::fabs(y0), std::fabs(y1)));
    double xl = 0, xu = 1, yl = 0, yu = 1;
    rangeOf(x0, x1, xl, xu);
    rangeOf(y0, y1, yl, yu);
    // The side tests above already exclude a zero divisor, so this catches infinite or NaN values
    // read from the view.
    if (std::isfinite(lens)) pe.setLensLength(target, lens * 1000.0);
    pe.setViewport(target, ZaGePoint2d(xl, yl), ZaGePoint2d(xu, yu));
  }
  front = view.getCameraFrontClippingDistance();
  back = view.getCameraBackClippingDistance();
}

/// An orthographic view; the front and back clip distances come back.
void copyOrthography(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target, double s, double& front,
                     double& back) {
  ZaGeMatrix3d m;
  view.getOrthographyRotation(m);
  m.transposeIt();
  const ZaGeVector3d up = ZaGeVector3d(ZaGeVector3d::kYAxis).transformBy(m);
  const ZaGeVector3d dir = ZaGeVector3d(ZaGeVector3d::kZAxis).transformBy(m);
  ZaGeExtents3d box;
  view.getOrthographyVisibleBox(box);
  // The box is in view axes, so its centre is turned into world axes by the transposed rotation
  // and then moved back by one view direction.
  const ZaGePoint3d centre = m * (box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5) - dir;
  const double width = std::fabs(box.maxPoint().x - box.minPoint().x);
  const double height = std::fabs(box.maxPoint().y - box.minPoint().y);
  const ZaGePoint3d p = view.getOrthographyPosition();
  // q is the foot of the view position on the plane through the centre at right angles to the
  // direction. With direction (0,0,1), centre (10,20,-1) and position (0,0,5), q is (0,0,-1) and
  // the distance d is 6. The lower limit on the divisor guards against a direction of zero length.
  const ZaGePoint3d q = p - dir * ((p - centre).dotProduct(dir) / std::max(dir.lengthSqrd(), kZero));
  double d = (p - q).length();
  ZaGeVector3d n = dir;
  // A position lying in the plane gives no side to take the normal from. The direction with a
  // distance of 1 then stands in, and the point below comes out as the centre itself.
  if (d > kZero) n = (p - q) / d;
  else d = 1.0;
  // Keeps the centre's place across the view but takes the depth from the view position. In the
  // example above this is (10,20,-1) plus 6 minus 1 along Z, so (10,20,4).
  const ZaGePoint3d at = centre + n * d - dir;
  // The point and the field size go into drawing units; the directions do not.
  pe.setView(target, ZaGePoint3d::kOrigin + at.asVector() * s, dir, up, width * s, height * s, false,
             ZaGeVector2d::kIdentity);
  front = view.getOrthographyFrontClippingDistance();
  back = view.getOrthographyBackClippingDistance();
}

/// The view group of the model: the active one when it shows the model,
/// else the first of the table that does, else the active one.
ZaDgElementId groupFor(ZaDgDatabase* dgn, const ZaDgModel* model) {
  const ZaDgElementId active = zadgActiveViewGroupId(dgn);
  ZaDgViewGroupTablePtr table = zadgViewGroupTable(dgn);
  const auto shows = [&](const ZaDgElementId& id) {
    auto group = ZaDgViewGroup::cast(id.openObject(ZaDg::kForRead).get());
    return !group.isNull() && model && group->getModelId() == model->elementId();
  };
  if (shows(active)) return active;
  // Without a table to search or a model to look for, the active group is the only answer left.
  if (table.isNull() || !model) return active;
  for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step())
    if (shows(it->item())) return it->item();
  // When no group shows the model the id is null, not that of the active group.
  return {};
}

}  // namespace dgnviews

// Raises the lower bound to at least 0 and cuts the upper one to at most 1. The two are not
// compared or swapped.
void normalizeMinMax(double& lower, double& upper) {
  lower = std::max(lower, 0.0);
  upper = std::min(upper, 1.0);
}

// Writes the view through the protocol extension, so the target can be any object that offers one.
// The camera flag picks the branch, and that branch also returns the clip distances used below.
void copyViewport(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target) {
  const double s = dgnviews::scaleOf(view);
  double front = 0.0, back = 0.0;
  if (view.getUseCameraFlag()) dgnviews::copyCamera(view, pe, target, s, front, back);
  else dgnviews::copyOrthography(view, pe, target, s, front, back);
  // A clip plane that is not shown is not touched, so the target keeps the clip setting it has.
  if (view.getShowClipFrontFlag()) {
    pe.setFrontClipOn(target, true);
    // The distance is turned round against the view direction, which is one unit long: 0.25
    // becomes 0.75 and 3 becomes -2.
    pe.setFrontClipDistance(target, 1.0 - front);
    pe.setFrontClipAtEyeOn(target, false);
  }
  if (view.getShowClipBackFlag()) {
    pe.setBackClipOn(target, true);
    pe.setBackClipDistance(target, 1.0 - back);
  }
  copyDisplayStyle(view, pe, target);
}

// An index of 0 to 7 asks for that view; anything else, such as -1 read as 255, asks for the first
// visible one. In that case the index found is written back to the properties, where
// copySpaceBlock reads it for the level mask. The viewport therefore has to be copied before model
// space, as run does.
ZaSmartPtr<ZaDgView> DgnImporter::chooseView(ZaDgDatabase* dgn, const ZaDgModel* model) {
  auto group = ZaDgViewGroup::cast(dgnviews::groupFor(dgn, model).openObject(ZaDg::kForRead).get());
  if (group.isNull()) return {};
  const std::uint8_t index = std::uint8_t(m_properties->importViewIndex);
  ZaSmartPtr<ZaDgView> first;
  for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
    if (view.isNull()) continue;
    if (first.isNull()) first = view;
    if (index > 7 && view->getVisibleFlag()) {
      m_properties->importViewIndex = std::int8_t(view->getIndex());
      return view;
    }
    if (index <= 7 && view->getIndex() == index) return view;
  }
  // With no match the first readable view of the group serves, and the index in the properties
  // stays as it was. The result is null when the group has no readable view.
  return first;
}

// Only ZaError is held back here; any other exception goes on to the caller.
void DgnImporter::copyViewports(ZaDgDatabase* dgn, ZaDbDatabase* database, const ZaDgModel* model) {
  try {
    copyViewportOf(dgn, database, model);
  } catch (const ZaError&) {
    // A view that cannot be read leaves the drawing's view as it is.
  }
}

// Writes to the active viewport record only. If the view, the table, the record or its extension
// is missing, it ends without an error.
void DgnImporter::copyViewportOf(ZaDgDatabase* dgn, ZaDbDatabase* database, const ZaDgModel* model) {
  ZaSmartPtr<ZaDgView> view = chooseView(dgn, model);
  if (view.isNull()) return;
  auto table = ZaDbViewportTable::cast(database->getViewportTableId().openObject(ZaDb::kForRead).get());
  if (!table) return;
  ZaSmartPtr<ZaDbObject> record = table->getActiveViewportId().openObject(ZaDb::kForWrite);
  if (record.isNull()) return;
  // The static cast relies on queryX giving either null or an object of the class asked for.
  if (const auto* pe = static_cast<const ZaAbstractViewPE*>(record->queryX(ZaAbstractViewPE::desc())))
    copyViewport(*view, *pe, record.get());
}

// Has to follow copyLayouts, because addNamedView looks up the layout of a sheet's view by name.
void DgnImporter::copyNamedViews(ZaDgDatabase* dgn, ZaDbDatabase* database) {
  ZaDgNamedViewTablePtr views = zadgNamedViewTable(dgn);
  auto table = ZaDbSymbolTable::cast(database->getViewTableId().openObject(ZaDb::kForWrite).get());
  if (views.isNull() || !table) return;
  for (ZaDgElementIteratorPtr it = views->createIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
    if (view.isNull()) continue;
    ZaString name = view->getName();
    if (ZaString repaired; ZaDbSymUtil::repairSymbolName(repaired, name, database, false, L'_', true) == eOk &&
                           !repaired.isEmpty())
      name = repaired;
    // The name is tested after the repair, as that is the form stored. A view already in the
    // drawing wins over a DGN view of the same name, and among DGN views the first one wins.
    if (name.isEmpty() || table->has(name)) continue;
    addNamedView(*view, name, database, table.get());
  }
}

void DgnImporter::addNamedView(const ZaDgView& view, const ZaString& name, ZaDbDatabase* database,
                               ZaDbSymbolTable* table) {
  ZaSmartPtr<ZaDbViewTableRecord> record = ZaDbViewTableRecord::createObject();
  record->setName(name);
  const ZaDbHandle handle = view.elementId().getHandle();
  // The record takes the DGN view's handle if no drawing object has it. This is done ahead of
  // table->add, as for the text styles.
  if (database->getZaDbObjectId(handle).isNull()) database->addZaDbObject(record.get(), table->objectId(), handle);
  table->add(record.get());
  ZaDgModelPtr model = ZaDgModel::cast(view.getModelId().openObject(ZaDg::kForRead).get());
  if (!model.isNull() && model->getType() == ZaDgModel::kSheetModel) {
    record->setIsPaperspaceView(true);
    ZaString layout = model->getName();
    if (ZaString repaired; ZaDbSymUtil::repairSymbolName(repaired, layout, database, false, L'_', true) == eOk &&
                           !repaired.isEmpty())
      layout = repaired;
    // The model name gets the same repair as a view name before the lookup.
    record->setLayout(database->findLayoutNamed(layout));
  }
  const double s = dgnviews::scaleOf(view);
  if (view.getUseCameraFlag()) {
    record->setPerspectiveEnabled(true);
    record->setLensLength(view.getCameraFocalLength());
    record->setFrontClipDistance(view.getCameraFrontClippingDistance());
    record->setBackClipDistance(view.getCameraBackClippingDistance());
  } else {
    record->setPerspectiveEnabled(false);
    record->setFrontClipDistance(view.getOrthographyFrontClippingDistance());
    record->setBackClipDistance(view.getOrthographyBackClippingDistance());
    // Only the target is a point in the model's storage units that needs scaling here; it is set
    // for orthographic views alone.
    record->setTarget(ZaGePoint3d::kOrigin + view.getOrthographyPosition().asVector() * s);
  }
}

}  // namespace KV_DGN_IMPORT
