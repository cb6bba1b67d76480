// The views of a V7 design file in the V8 database: the eight saved views
// of the design-file header (with the cameras of the control block and the
// window rectangles of the views layout record) into the views of the
// active view group, and the named views into the named view table.
#include <cmath>
#include <cstdint>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "geometry/basics/ZaGeContext.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
/// The rotation of a saved view; a singular one stands for the identity.
ZaGeMatrix3d viewRotation(const CIsffViewInfo& info) {
  const ZaGeMatrix3d m = ConvertMatrix3D(info.rotation);
  return m.isSingular(ZaGeContext::gTol) ? ZaGeMatrix3d() : m;
}

/// The view box in view axes: the rotated origin and the delta's size.
void applyOrthography(ZaDgView& view, const CIsffViewInfo& info, const ZaGeMatrix3d& m) {
  view.setOrthographyRotation(m);
  const ZaGePoint3d delta = ConvertPoint3D(info.delta);
  const ZaGePoint3d low = m * ConvertPoint3D(info.origin);
  const ZaGePoint3d high(low.x + std::fabs(delta.x), low.y + std::fabs(delta.y), low.z + std::fabs(delta.z));
  view.setOrthographyVisibleBox(ZaGeExtents3d(low, high));
}

/// The view through the camera of the control block's extended view.
void applyCamera(ZaDgView& view, const CIsffViewInfo& info, const ZaGeMatrix3d& m, const CExtViewInfo& ext) {
  view.setUseCameraFlag(true);
  const ZaGePoint3d eye = ConvertPoint3D(ext.position);
  view.setCameraPosition(eye);
  view.setCameraRotation(m);
  if (ext.lensAngle > 1e-10 || ext.lensAngle < -1e-10) view.setCameraLensAngle(ext.lensAngle);
  const double f = ext.focalLength;
  view.setCameraFocalLength(f);
  const ZaGeVector3d v = m * (ConvertPoint3D(info.origin) - eye);
  const ZaGePoint3d d = ConvertPoint3D(info.delta);
  const ZaGePoint2d a(v.x, v.y), b(v.x + d.x, v.y + d.y);
  const ZaGeExtents2d rect(ZaGePoint2d(std::fmin(a.x, b.x), std::fmin(a.y, b.y)),
                           ZaGePoint2d(std::fmax(a.x, b.x), std::fmax(a.y, b.y)));
  view.setCameraVisibleRectangle(rect);
  const double cx = (rect.minPoint().x + rect.maxPoint().x) / 2, cy = (rect.minPoint().y + rect.maxPoint().y) / 2;
  // A focal length of 0 has no perspective to correct for.
  const double ratio = f != 0.0 ? std::hypot(cx, cy) / f : 0.0;
  const double s = std::sqrt(ratio * ratio + 1.0);
  view.setCameraBackClippingDistance(v.z < 0 ? -v.z : -v.z / s);
  view.setCameraFrontClippingDistance(d.z > 0 ? -v.z - d.z : d.z / s);
}

/// The view flags of a saved view's flag word; the clip flags off.
void applyFlags(ZaDgView& view, std::uint16_t flags) {
  auto bit = [flags](int n) { return (flags >> n & 1) != 0; };
  view.setFastCurveFlag(bit(0));
  view.setShowLineWeightsFlag(bit(3));
  view.setShowPatternsFlag(bit(4));
  view.setShowTextNodesFlag(bit(5));
  view.setShowDataFieldsFlag(bit(6));
  view.setVisibleFlag(bit(7));
  view.setShowGridFlag(bit(9));
  view.setShowLevelSymbologyFlag(bit(10));
  view.setShowConstructionFlag(bit(12));
  view.setShowDimensionsFlag(bit(13));
  view.setFastCellsFlag(bit(14));
  view.setShowClipVolumeFlag(false);
  view.setShowClipBackFlag(false);
  view.setShowClipFrontFlag(false);
}

/// The first views layout record (type 66, level 7) of the list; null
/// when there is none.
const I_dgMSViewsLayout* viewsLayout(const CIsffRecordsList& records) {
  for (std::uint32_t i = 0; i < records.GetCount(); ++i) {
    CRecHeader* r = records.GetRecordAt(i);
    if (r && r->GetType() == 66 && r->GetLevel() == 7) return dynamic_cast<const I_dgMSViewsLayout*>(r->GetEntityItf());
  }
  return nullptr;
}

/// The control block's fields; false when the file has none.
bool controlBlock(const CIsffRecordsList& records, I_dgMicroStationTCB::MSTCB& block) {
  CRecHeader* r = records.GetMicroStationTCB();
  const auto* tcb = r ? dynamic_cast<const I_dgMicroStationTCB*>(r->GetEntityItf()) : nullptr;
  if (tcb) tcb->GetMSTCB(block);
  return tcb != nullptr;
}

/// The view's level mask: the first of its own elements that is one,
/// else a new one added to the view.
ZaDgLevelMaskPtr levelMaskOf(ZaDgView& view) {
  for (ZaDgElementIteratorPtr it = view.createIterator(); !it.isNull() && !it->done(); it->step()) {
    ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForWrite).get());
    if (!mask.isNull()) return mask;
  }
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::createObject();
  view.add(mask.get());
  return mask;
}

/// Levels 1 to 63 shown in the view as the saved view's displayed-levels
/// word says (bit n - 1 for level n; bit 63 is not used).
void applyDisplayedLevels(ZaDgView& view, std::uint64_t levels) {
  ZaDgLevelMaskPtr mask = levelMaskOf(view);
  for (std::uint32_t n = 1; n <= 63; ++n) mask->setLevelIsVisible(n, (levels >> (n - 1) & 1) != 0);
}

/// View n of the group from saved view n of the header.
void convertGroupView(ZaDgView& view, unsigned n, const CIsffSettings& settings,
                      const I_dgMicroStationTCB::MSTCB* tcb, const I_dgMSViewsLayout* layout) {
  const CIsffViewInfo& info = settings.viewInfos[n];
  const ZaGeMatrix3d m = viewRotation(info);
  if (view.getUseCameraFlag()) view.setUseCameraFlag(false);
  if (tcb && tcb->views[n].usesCamera()) applyCamera(view, info, m, tcb->views[n]);
  else applyOrthography(view, info, m);
  applyFlags(view, info.flags);
  view.setShowFillsFlag(tcb && (tcb->views[n].flags >> 16 & 1) != 0);
  // The window's rectangle, its values unsigned: lower left (first,
  // fourth), upper right (third, second); a closed window's is zero.
  if (const I_dgMSViewsLayout::RECT* r = layout ? layout->GetViewRectAt(int(n)) : nullptr) {
    auto value = [r](int k) { return std::int64_t(std::uint16_t(r->v[k])); };
    ZaGsDCRect rect;
    rect.m_minX = value(0), rect.m_minY = value(3), rect.m_maxX = value(2), rect.m_maxY = value(1);
    view.setViewRectangle(rect);
  }
  applyDisplayedLevels(view, info.levels);
}
}  // namespace

void ConvertViews(ZaDgDatabase* database, CIsffRecordsList* records) {
  if (!database || !records) throw ZaError(eInvalidInput);
  const auto* settings = dynamic_cast<const CIsffSettings*>(records->GetFileSettings());
  if (!settings) throw ZaError(eInvalidInput);
  ZaDgElementPtr element = zadgActiveViewGroupId(database).safeOpenObject(ZaDg::kForWrite);
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(element.get());
  if (group.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgViewGroup::desc());
  const I_dgMSViewsLayout* layout = viewsLayout(*records);
  I_dgMicroStationTCB::MSTCB block;
  const bool hasBlock = controlBlock(*records, block);
  group->setName(ZaString(L"Default view group"));
  group->setDescription(ZaString(L"Created by Dgn7 converter"));
  unsigned n = 0;
  for (ZaDgElementIteratorPtr it = group->createIterator(true); !it->done() && n < 8; it->step(), ++n) {
    ZaDgElementPtr child = it->item().safeOpenObject(ZaDg::kForWrite);
    ZaDgViewPtr view = ZaDgView::cast(child.get());
    if (view.isNull()) throw ZaError_NotThatKindOfClass(child->isA(), ZaDgView::desc());
    convertGroupView(*view, n, *settings, hasBlock ? &block : nullptr, layout);
  }
}

void convertNamedViews(DG7Context&, CIsffRecordsList* records, ZaDgDatabase* database) {
  if (!database || !records) throw ZaError(eInvalidInput);
  if (records->GetNamedViewCount() == 0) return;
  ZaDgNamedViewTablePtr table = zadgNamedViewTable(database);
  for (std::uint32_t i = 0; i < records->GetNamedViewCount(); ++i) {
    const auto* named = dynamic_cast<const CIsffNamedViewInfo*>(records->GetNamedView(i));
    if (!named) continue;
    ZaDgViewPtr view = createObjectOf<ZaDgView>();
    view->setName(named->getName());
    view->setDescription(named->getDescription());
    applyOrthography(*view, named->view(), viewRotation(named->view()));
    applyFlags(*view, named->view().flags);
    view->setUseCameraFlag(false);
    view->setShowFillsFlag(true);
    table->add(view.get());
  }
}
}  // namespace Dgn7to8
