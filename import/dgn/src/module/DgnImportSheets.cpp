// A DGN sheet model as a paper-space layout: the paper of the sheet (size
// with margins, in millimetres), its margins, rotation, origin and scale
// as the layout's plot settings, and the sheet's elements in the layout
// block (turned back by a rotation that is not a quarter turn).
#include <cmath>
#include <numbers>

#include "DgnImportContext.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbAbstractPlotData.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/viewport/ZaDbViewport.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/models/ZaDgModelSheetInfo.h"
#include "dgn/views/ZaDgView.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace KV_DGN_IMPORT {

namespace dgnsheets {

// Tolerance for angles in radians as well as for lengths, and the least annotation scale accepted
// as a divisor.
constexpr double kZero = 1e-10;

/// The sheet in the model's master units, the millimetres per master
/// unit and the annotation scale.
struct Sheet {
  ZaDgModelSheetInfo info;
  double f = 1.0, a = 1.0;
  // Width, height and the left, right, top and bottom margins; the rotation is in radians, since
  // rotationCode compares it with multiples of pi.
  double w = 0, h = 0, l = 0, r = 0, t = 0, b = 0, rotation = 0;
  ZaGePoint2d offset;
};

Sheet sheetOf(const ZaDgModel& model) {
  Sheet s;
  s.info = zadgReadSheetInfo(model);
  // The sheet info gives its lengths in units of resolution; this one factor takes them all to
  // master units, while the rotation is taken over as it is.
  const double toMaster = model.getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
  const Dgn8::MeasureUnit master = model.getMasterUnit();
  // With a numerator of 1000 and a denominator of 1, f is 1 / 1000 * 1000 = 1 millimetre per
  // master unit. A zero numerator keeps the default of 1 and avoids the division.
  if (master.numerator != 0.0) s.f = master.denominator / master.numerator * 1000.0;
  // plotOrigin and setPlotSettings divide by a, so a zero or negative scale leaves it at 1.
  if (s.info.getAnnotationScale() > kZero) s.a = s.info.getAnnotationScale();
  s.w = s.info.getSheetWidth() * toMaster;
  s.h = s.info.getSheetHeight() * toMaster;
  s.l = s.info.getSheetLeftMargin() * toMaster;
  s.r = s.info.getSheetRightMargin() * toMaster;
  s.t = s.info.getSheetTopMargin() * toMaster;
  s.b = s.info.getSheetBottomMargin() * toMaster;
  s.offset = ZaGePoint2d(s.info.getSheetXOffset() * toMaster, s.info.getSheetYOffset() * toMaster);
  s.rotation = s.info.getSheetRotationAngle();
  return s;
}

/// The quarter turn code of the rotation; 0 for any other angle.
ZaDbPlotSettings::PlotRotation rotationCode(double r) {
  // The angle is not brought into one turn first: -pi/2 matches none of the cases and counts as no
  // quarter turn, so copyLayout turns the elements instead.
  const double pi = std::numbers::pi;
  if (std::fabs(r - pi / 2) <= kZero) return ZaDbPlotSettings::k90degrees;
  if (std::fabs(r - pi) <= kZero) return ZaDbPlotSettings::k180degrees;
  if (std::fabs(r - 3 * pi / 2) <= kZero) return ZaDbPlotSettings::k270degrees;
  return ZaDbPlotSettings::k0degrees;
}

/// The plot origin: the sheet offset in paper millimetres, turned with the
/// sheet.
ZaGePoint2d plotOrigin(const Sheet& s, ZaDbPlotSettings::PlotRotation code) {
  // An offset of 2 master units with f = 1000 and a = 50 becomes -2 * 1000 / 50 = -40 millimetres.
  const ZaGePoint2d p(-s.offset.x * s.f / s.a, -s.offset.y * s.f / s.a);
  const auto turned = [&](double angle) { return ZaGeVector2d(p.x, p.y).rotateBy(angle); };
  switch (code) {
    // A quarter turn takes (x, y) to (-y, x), so the result is (p.y, h * f + p.x). The sheet size
    // goes in with f alone, as the paper size does in setPlotSettings.
    case ZaDbPlotSettings::k90degrees: {
      const ZaGeVector2d v = turned(std::numbers::pi / 2);
      return ZaGePoint2d(-v.x, s.h * s.f + v.y);
    }
    // The half turn negates both parts of p, which makes this (w * f + p.x, h * f + p.y).
    case ZaDbPlotSettings::k180degrees: {
      const ZaGeVector2d v = turned(std::numbers::pi);
      return ZaGePoint2d(s.w * s.f - v.x, s.h * s.f - v.y);
    }
    // Three quarter turns take (x, y) to (y, -x), which makes this (w * f + p.y, p.x).
    case ZaDbPlotSettings::k270degrees: {
      const ZaGeVector2d v = turned(3 * std::numbers::pi / 2);
      return ZaGePoint2d(s.w * s.f + v.x, -v.y);
    }
    default:
      return p;
  }
}

void setPlotSettings(ZaDbLayout* layout, const Sheet& s) {
  auto* pe = static_cast<ZaDbSetPlotSettingsPE*>(layout->queryX(ZaDbSetPlotSettingsPE::desc()));
  if (!pe) return;
  if (!s.info.getPaperName().isEmpty()) pe->setMediaName(layout, s.info.getPaperName());
  pe->setPlotPaperSize(layout, (s.w + s.l + s.r) * s.f, (s.h + s.t + s.b) * s.f);
  pe->setMargins(layout, s.l * s.f, s.b * s.f, s.r * s.f, s.t * s.f);
  double width = 0, height = 0;
  // Read back from the layout, so the test sees the size it really holds; a sheet with no width
  // and no side margins fails it.
  layout->getPlotPaperSize(width, height);
  if (width < 1 || height < 1) {
    pe->setMediaName(layout, ZaString(L"Letter_(8.50_x_11.00_Inches)"));
    pe->setPlotPaperSize(layout, 11 * s.f, 8.5 * s.f);
  }
  const ZaDbPlotSettings::PlotRotation code = rotationCode(s.rotation);
  pe->setPlotRotation(layout, code);
  pe->setOrigin(layout, plotOrigin(s, code));
  pe->setPlotPaperUnits(layout, ZaDbPlotSettings::kMillimeters);
  // Paper millimetres per master unit: f = 1000 and a = 50 give 20.
  pe->setScaleFactor(layout, s.f / s.a);
}

/// The print scale through the host's plot settings validator, when it
/// has one.
void setCustomPrintScale(ZaDbLayout* layout, const Sheet& s, ZaRxObject* services) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(services);
  // The same ratio as the scale factor in setPlotSettings, given as f paper units to a drawing
  // units. Null services or a host of another type leave the layout as it is.
  if (ZaDbPlotSettingsValidator* validator = host ? host->plotSettingsValidator() : nullptr)
    validator->setCustomPrintScale(layout, s.f, s.a);
}

/// A new overall viewport on layer "0" over the paper-space limits (the
/// plot paper when they are empty), a little larger than them.
void addOverallViewport(ZaDbBlockTableRecord* block, ZaDbDatabase* database, const ZaGeVector2d& paper) {
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::createObject();
  // Appended before the rest is set, so that the viewport is already in the database whose
  // defaults and layer it takes.
  block->appendZaDbEntity(viewport.get());
  viewport->setDatabaseDefaults(database);
  viewport->setLayer(database->getLayerZeroId(), true, false);
  ZaGeVector2d size = database->getPLIMMAX() - database->getPLIMMIN();
  // Limits that are flat in just one direction also count as empty; the paper size is then laid
  // off from the lower limit.
  if (std::fabs(size.x) <= kZero || std::fabs(size.y) <= kZero) size = paper;
  const ZaGePoint2d centre = database->getPLIMMIN() + size / 2.0;
  viewport->setCenterPoint(ZaGePoint3d(centre.x, centre.y, 0));
  viewport->setViewCenter(centre);
  // The centre is computed before the enlargement, so the margin is equal on opposite sides:
  // limits of 420 by 297 give a viewport of 444.36 by 314.226 around (210, 148.5).
  size *= 1.058;
  viewport->setWidth(size.x);
  viewport->setHeight(size.y);
  // View height equal to the viewport height, with the view centre on the viewport centre, shows
  // paper space at 1:1 and in place.
  viewport->setViewHeight(size.y);
  // The close notification lists the viewport in its layout.
  viewport->downgradeOpen();
}

}  // namespace dgnsheets

// Applies the matrix to every entity in the block that accepts it; one that cannot be opened or
// refuses the transform stays where it is, with its twist unchanged.
void transformDwgBlockDef(ZaDbBlockTableRecord* block, const ZaGeMatrix3d& m) {
  // The image of the X axis shows how far the matrix turns about Z; viewports need that angle for
  // their twist, which is adjusted separately from the transform.
  const ZaGeVector3d x = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(m);
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(it->objectId().openObject(ZaDb::kForWrite).get());
    if (entity.isNull() || entity->transformBy(m) != eOk) continue;
    if (auto* viewport = dynamic_cast<ZaDbViewport*>(entity.get()))
      viewport->setTwistAngle(viewport->twistAngle() - x.angleTo(ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis));
  }
}

// Gives the layout's active viewport the view chosen for the model. If the view, the layout, the
// viewport or its view extension is missing, the viewport stays as it was.
void DgnImporter::setLayoutViewport(ZaDgDatabase* dgn, const ZaDbObjectId& layoutId, const ZaDgModel* model) {
  ZaSmartPtr<ZaDgView> view = chooseView(dgn, model);
  // The layout is opened afresh by id, so the caller must have let go of its own write pointer, as
  // copyLayout does.
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId.openObject(ZaDb::kForRead).get());
  if (view.isNull() || !layout) return;
  ZaSmartPtr<ZaDbObject> viewport = layout->activeViewportId().openObject(ZaDb::kForWrite);
  if (viewport.isNull()) return;
  if (const auto* pe = static_cast<const ZaAbstractViewPE*>(viewport->queryX(ZaAbstractViewPE::desc())))
    copyViewport(*view, *pe, viewport.get());
}

ZaDbObjectId DgnImporter::copyLayout(const ZaDgModel* model, ZaDbDatabase* database) {
  namespace d = dgnsheets;
  ZaString name = model->getName();
  // The model name may hold characters a symbol name must not have; if the repair fails or yields
  // nothing, the name goes on unrepaired to freeLayoutName.
  if (ZaString repaired; ZaDbSymUtil::repairSymbolName(repaired, name, database, false, L'_', true) == eOk &&
                         !repaired.isEmpty())
    name = repaired;
  ZaDbObjectId blockId;
  const ZaDbObjectId layoutId = database->createLayout(freeLayoutName(database, name), &blockId);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForWrite).get());
  // The id is returned even when the layout or its block cannot be opened; the layout then stays
  // without sheet settings and elements.
  if (!layout || !block) return layoutId;
  const d::Sheet sheet = d::sheetOf(*model);
  d::setPlotSettings(layout.get(), sheet);
  d::setCustomPrintScale(layout.get(), sheet, m_properties->services.get());
  if (layout->overallVportId().isNull()) {
    // The paper size has to be read before the layout pointer is released below.
    ZaGeVector2d paper;
    layout->getPlotPaperSize(paper.x, paper.y);
    // Closed first, so that the layout lists the viewport the block takes.
    layout = ZaSmartPtr<ZaDbLayout>();
    d::addOverallViewport(block.get(), database, paper);
    setLayoutViewport(zadgDatabaseOf(model->database()), layoutId, model);
  }
  // Must come before the turn below, which reaches only entities already in the block.
  copySpaceBlock(model, block.get());
  // A sheet at 90 degrees is handled by the plot rotation alone; one at 30 degrees has plot
  // rotation 0, and its elements are turned by -30 degrees instead. The two never apply together.
  if (d::rotationCode(sheet.rotation) == ZaDbPlotSettings::k0degrees && std::fabs(sheet.rotation) > d::kZero) {
    // The pivot is the sheet offset in master units, not the plot origin, which is in paper
    // millimetres.
    const ZaGePoint3d around(sheet.offset.x, sheet.offset.y, 0);
    transformDwgBlockDef(block.get(), ZaGeMatrix3d::rotation(-sheet.rotation, ZaGeVector3d::kZAxis, around));
  }
  // Keeps the model's own name, which the layout name may differ from after the repair and the
  // search for a free name.
  block->setComments(model->getName());
  return layoutId;
}

}  // namespace KV_DGN_IMPORT
