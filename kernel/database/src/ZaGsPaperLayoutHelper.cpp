#include <algorithm>

#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbEntity.h"
#include "ZaDbEntityContainer.h"
#include "ZaDbFileLiterals.h"
#include "ZaGeMatrix3d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaGsLayoutHelperImpl.h"

ZaSmartPtr<ZaGsPaperLayoutHelper> ZaGsPaperLayoutHelperImpl::createObject(ZaGsDevice* device,
                                                                          const ZaDbObjectId& layoutId) {
  auto helper = ZaRxObjectImpl<ZaGsPaperLayoutHelperImpl, ZaGsPaperLayoutHelper>::createObject();
  static_cast<ZaGsPaperLayoutHelperImpl*>(helper.get())->m_core.init(device, layoutId);
  return helper;
}

ZaGsPaperLayoutHelperImpl::~ZaGsPaperLayoutHelperImpl() { detachLinkReactors(); }

void ZaGsPaperLayoutHelperImpl::attachLinkReactors() { attachLinks(); }

void ZaGsPaperLayoutHelperImpl::detachLinkReactors() { detachLinks(); }

void ZaGsPaperLayoutHelperImpl::addView(ZaGsView* view) {
  ZaGsLayoutHelperImpl::addView(view);
  m_records.resize(std::size_t(numViews()));
}

void ZaGsPaperLayoutHelperImpl::insertView(int index, ZaGsView* view) {
  const int before = numViews();
  ZaGsLayoutHelperImpl::insertView(index, view);
  if (numViews() == before) return;
  const std::size_t at = index < 0 || index >= before ? m_records.size() : std::size_t(index);
  m_records.insert(m_records.begin() + std::ptrdiff_t(at), ZaGsPaperViewInfo{});
  if (int(at) <= m_overallIndex && before > 0 && index >= 0 && index < before) ++m_overallIndex;
}

bool ZaGsPaperLayoutHelperImpl::eraseView(int index) {
  if (index < 0 || index >= numViews()) return false;
  if (!ZaGsLayoutHelperImpl::eraseView(viewAt(index))) return false;
  m_records.erase(m_records.begin() + index);
  if (index < m_overallIndex) --m_overallIndex;
  return true;
}

bool ZaGsPaperLayoutHelperImpl::eraseView(ZaGsView* view) {
  unsigned index = 0;
  return m_core.viewIndex(view, index) && eraseView(int(index));
}

void ZaGsPaperLayoutHelperImpl::eraseAllViews() {
  ZaGsLayoutHelperImpl::eraseAllViews();
  m_records.clear();
}

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::overallView() const {
  return m_overallIndex < numViews() ? ZaSmartPtr<ZaGsView>(viewAt(m_overallIndex)) : ZaSmartPtr<ZaGsView>();
}

void ZaGsPaperLayoutHelperImpl::makeViewOverall(ZaGsView* view) {
  unsigned index = 0;
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  m_overallIndex = int(index);
}

bool ZaGsPaperLayoutHelperImpl::setActiveViewport(const ZaGePoint2d& point) {
  return ZaGsLayoutHelperImpl::setActiveViewport(point, m_overallIndex, -1);
}

void ZaGsPaperLayoutHelperImpl::viewPsCoordinates(int index, ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  if (index < 0 || index >= int(m_records.size())) return;
  lowerLeft = m_records[std::size_t(index)].lowerLeft;
  upperRight = m_records[std::size_t(index)].upperRight;
}

void ZaGsPaperLayoutHelperImpl::setViewPsCoordinates(int index, const ZaGePoint2d& lowerLeft,
                                                     const ZaGePoint2d& upperRight) {
  if (index < 0 || index >= int(m_records.size())) return;
  m_records[std::size_t(index)].lowerLeft = lowerLeft;
  m_records[std::size_t(index)].upperRight = upperRight;
}

namespace zadb_paper_helper {
// The camera of a viewport: looking along -direction at the target shifted
// by the view centre, the field as high as the view height and as wide as
// the viewport's aspect makes it.
void setViewportCamera(ZaGsView& view, const ZaGsPaperViewportData& vp) {
  ZaGeVector3d dir(vp.direction[0], vp.direction[1], vp.direction[2]);
  if (dir.length() < 1e-12) dir = ZaGeVector3d::kZAxis;
  dir.normalize();
  ZaGeVector3d up = dir.isParallelTo(ZaGeVector3d::kYAxis) ? ZaGeVector3d::kZAxis : ZaGeVector3d::kYAxis;
  up = (up - dir * up.dotProduct(dir)).normal();
  up.rotateBy(-vp.twist, dir);
  const ZaGeVector3d x = up.crossProduct(dir);
  const ZaGePoint3d target =
      ZaGePoint3d(vp.target[0], vp.target[1], vp.target[2]) + x * vp.viewCenterX + up * vp.viewCenterY;
  const double h = vp.viewHeight, w = vp.height > 0.0 ? h * vp.width / vp.height : h;
  view.setView(target + dir, target, up, w, h);
}
}  // namespace zadb_paper_helper

void ZaGsPaperLayoutHelperImpl::initGsView(ZaGsView* view, const ZaGsPaperViewportData& vp) {
  unsigned index = 0;
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  zadb_paper_helper::setViewportCamera(*view, vp);
  setViewPsCoordinates(int(index), ZaGePoint2d(vp.centerX - vp.width / 2, vp.centerY - vp.height / 2),
                       ZaGePoint2d(vp.centerX + vp.width / 2, vp.centerY + vp.height / 2));
  if (int(index) == m_overallIndex) return;
  ZaGsPaperViewInfo& record = m_records[index];
  record.flags = vp.on ? (record.flags & ~1u) | 0x40u : (record.flags | 1u) & ~0x40u;
}

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::insertViewport(int index, const ZaGsPaperViewportData& vp) {
  ZaSmartPtr<ZaGsView> view = createView();
  view->setViewportObjectId(vp.id);
  view->setClientViewportFlags(view->clientViewportFlags() | 1u);
  if (index < 0)
    addView(view.get());
  else
    insertView(index, view.get());
  initGsView(view.get(), vp);
  if (ZaDbDatabase* db = m_core.database()) {
    ZaSmartPtr<ZaDbObject> ms = db->modelSpaceId().openObject();
    if (ms) view->add(ms.get(), gsModel());
  }
  makeViewActive(view.get());
  return view;
}

void ZaGsPaperLayoutHelperImpl::placeViewports() {
  ZaSmartPtr<ZaGsView> overall = overallView();
  if (!overall) return;
  const ZaGeMatrix3d m = overall->worldToDeviceMatrix();
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i) {
    if (i == m_overallIndex) continue;
    const ZaGePoint3d p1 = m * ZaGePoint3d(m_records[std::size_t(i)].lowerLeft.x, m_records[std::size_t(i)].lowerLeft.y, 0.0);
    const ZaGePoint3d p2 = m * ZaGePoint3d(m_records[std::size_t(i)].upperRight.x, m_records[std::size_t(i)].upperRight.y, 0.0);
    viewAt(i)->setViewport(ZaGsDCRectDouble{p1.x, p1.y, p2.x, p2.y});
  }
}

void ZaGsPaperLayoutHelperImpl::onSize(const ZaGsDCRect& rect) {
  dev().onSize(rect);
  if (numViews() > 1) placeViewports();
}

void ZaGsPaperLayoutHelperImpl::filterViewports() {
  ZaDbDatabase* db = m_core.database();
  const int limit = db ? ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP() : 64;
  int active = 1;
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i) {
    if (i == m_overallIndex) continue;
    ZaGsPaperViewInfo& record = m_records[std::size_t(i)];
    const bool within = (record.flags & 1u) == 0 && active < limit;
    if (within) ++active;
    record.flags = within ? (record.flags & ~8u) | 0x40u : (record.flags | ((record.flags & 1u) ? 0u : 8u)) & ~0x40u;
    if (within)
      viewAt(i)->show();
    else
      viewAt(i)->hide();
  }
}

void ZaGsPaperLayoutHelperImpl::update(ZaGsDCRect* updatedRect) {
  placeViewports();
  filterViewports();
  dev().update(updatedRect);
}

void zaGsFindPaperViewports(const ZaDbObjectId& blockId, std::vector<ZaGsPaperViewportData>& viewports) {
  viewports.clear();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject().get());
  if (!block) return;
  bool overall = true;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    if (!entity || entity->isA()->dxfName() != ZaDbFileLiterals::kViewportDxfName) continue;
    if (overall) {
      overall = false;
      continue;
    }
    // The entity's view data cannot be read yet: no floating viewport is
    // usable, and the sheet is drawn through its overall view alone.
  }
}

int ZaGsPaperLayoutHelperImpl::viewportIndex(const ZaGsView* view) const {
  unsigned index = 0;
  return m_core.viewIndex(view, index) ? int(index) : -1;
}

void ZaGsPaperLayoutHelperImpl::storeFlags(std::vector<std::uint32_t>& flags) const {
  flags.resize(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i) flags[i] = m_records[i].flags;
}

void ZaGsPaperLayoutHelperImpl::restoreFlags(const std::vector<std::uint32_t>& flags) {
  for (std::size_t i = 0; i < std::min(flags.size(), m_records.size()); ++i)
    m_records[i].flags = (flags[i] & ~0x40u) | (m_records[i].flags & 0x40u);
}

void ZaGsPaperLayoutHelperImpl::updateViewportsState(ZaGsView*) {
  filterViewports();
  invalidate();
}
