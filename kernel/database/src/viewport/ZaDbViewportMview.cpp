// The MVIEW record that files of R14 and older keep in a viewport's "ACAD"
// extended data: built from the viewport's fields when its extended data is
// asked for or an older file is saved, applied to the fields when such data
// is set or an older file is loaded.
//
//   1001 ACAD  1000 MVIEW  1002 {  1070 16  1010 target  1010 direction
//   1040 twist  1040 height  1040 centre x  1040 centre y  1040 lens
//   1040 front  1040 back  1070 view mode ...  1070 hidden  1002 {
//   1003 Walls  1003 Doors  1002 }  1002 }
#include <cmath>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportRoundTrip.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaResBuf.h"

namespace zadb_mview {

/// The values of one record, as read.
struct Record {
  ZaGePoint3d target;
  ZaGeVector3d direction;
  double reals1[7] = {};  // twist, height, centre x, centre y, lens, front, back
  std::int16_t flags[8] = {};  // view mode, circle sides, fast zoom, icon, snap, grid, iso, iso pair
  double reals2[7] = {};  // snap angle, base x, base y, snap x, snap y, grid x, grid y
  std::int16_t hidden = 0;
  std::vector<ZaSmartPtr<ZaResBuf>> layers;
  ZaSmartPtr<ZaResBuf> end;  // the closing "}" of the record
};

/// Reads items of the chain in order, each with the group code asked for.
class Reader {
 public:
  explicit Reader(const ZaResBuf* first) : m_at(first ? first->next() : ZaSmartPtr<ZaResBuf>()) {}
  ZaSmartPtr<ZaResBuf> take(int code) {
    if (!m_at || m_at->restype() != code) throw ZaError_InvalidResBuf();
    ZaSmartPtr<ZaResBuf> rb = m_at;
    m_at = m_at->next();
    return rb;
  }
  double real() { return take(1040)->getDouble(); }
  std::int16_t int16() { return take(1070)->getInt16(); }
  bool at(int code) const { return m_at && m_at->restype() == code; }
  /// Skips to the next 1002 item, which must close a brace.
  ZaSmartPtr<ZaResBuf> close() {
    while (m_at && m_at->restype() != 1002) m_at = m_at->next();
    ZaSmartPtr<ZaResBuf> rb = take(1002);
    if (rb->getString() != ZaString(L"}")) throw ZaError_InvalidResBuf();
    return rb;
  }

 private:
  ZaSmartPtr<ZaResBuf> m_at;
};

/// Parses the record from its 1000 "MVIEW" item; a missing item, another
/// group code or a closing item that is not "}" throws ZaError_InvalidResBuf.
Record parse(const ZaResBuf* mview) {
  Record r;
  Reader in(mview);
  in.take(1002);
  in.take(1070);
  r.target = in.take(1010)->getPoint3d();
  r.direction = in.take(1010)->getPoint3d().asVector();
  for (double& v : r.reals1) v = in.real();
  for (std::int16_t& v : r.flags) v = in.int16();
  for (double& v : r.reals2) v = in.real();
  r.hidden = in.int16();
  in.take(1002);
  while (in.at(1003)) r.layers.push_back(in.take(1003));
  in.close();
  r.end = in.close();
  return r;
}

/// The first 1000 "MVIEW" item of a chain and the item before it.
ZaSmartPtr<ZaResBuf> findMview(ZaResBuf* head, ZaSmartPtr<ZaResBuf>& before) {
  before = nullptr;
  for (ZaSmartPtr<ZaResBuf> rb(head); rb; before = rb, rb = rb->next())
    if (rb->restype() == 1000 && rb->getString() == ZaString(ZaDbFileLiterals::kViewportMview)) return rb;
  return {};
}

ZaSmartPtr<ZaResBuf> append(ZaSmartPtr<ZaResBuf>& tail, int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  tail = tail->setNext(rb.get());
  return rb;
}

/// A copy of the chain, node by node.
ZaSmartPtr<ZaResBuf> copyChain(const ZaResBuf* chain) {
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get()) {
    ZaSmartPtr<ZaResBuf> node = ZaResBuf::newRb(rb->restype());
    node->copyFrom(rb);
    if (tail) tail = tail->setNext(node.get());
    else head = tail = node;
  }
  return head;
}

/// The record unlinked from the chain; the new head of the chain.
ZaSmartPtr<ZaResBuf> unlink(ZaSmartPtr<ZaResBuf> head, ZaResBuf* before, ZaResBuf* end) {
  ZaSmartPtr<ZaResBuf> after = end ? end->next() : ZaSmartPtr<ZaResBuf>();
  if (!before) return after;
  before->setNext(after.get());
  return head;
}

/// The chain cut before the record; the new head.
ZaSmartPtr<ZaResBuf> cut(ZaSmartPtr<ZaResBuf> head, ZaResBuf* before) {
  if (!before) return {};
  before->setNext(nullptr);
  return head;
}

}  // namespace zadb_mview

using zadb_mview::append;

ZaSmartPtr<ZaResBuf> ZaDbViewportImpl::getZevuMviewXdata(bool handles) const {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(ZaDbFileLiterals::kRegAppAcad);
  append(tail, 1000)->setString(ZaDbFileLiterals::kViewportMview);
  append(tail, 1002)->setString(L"{");
  append(tail, 1070)->setInt16(16);
  append(tail, 1010)->setPoint3d(m_viewTarget);
  append(tail, 1010)->setPoint3d(ZaGePoint3d::kOrigin + m_viewDirection);
  for (double v : {m_twist, m_viewHeight, m_viewCenter.x, m_viewCenter.y, m_lensLength, m_frontZ, m_backZ})
    append(tail, 1040)->setDouble(v);
  const int mode = (bit(kPerspective) ? 1 : 0) | (bit(kFrontClip) ? 2 : 0) | (bit(kBackClip) ? 4 : 0) |
                   (bit(kUcsFollow) ? 8 : 0) | (bit(kFrontClipNotAtEye) ? 16 : 0);
  const int icon = (bit(kUcsIcon) ? 1 : 0) | (bit(kUcsAtOrigin) ? 2 : 0);
  for (int v : {mode, int(m_circleSides), int(bit(kFastZoom)), icon, int(bit(kSnapOn)), int(bit(kGridOn)),
                int(bit(kSnapIso)), int(m_snapIsoPair)})
    append(tail, 1070)->setInt16(std::int16_t(v));
  for (double v : {m_snapAngle, m_snapBase.x, m_snapBase.y, m_snapIncrement.x, m_snapIncrement.y, m_gridIncrement.x,
                   m_gridIncrement.y})
    append(tail, 1040)->setDouble(v);
  append(tail, 1070)->setInt16(bit(kHiddenInPlot) ? 1 : 0);
  append(tail, 1002)->setString(L"{");
  for (const ZaDbObjectId& id : m_frozenLayers) {
    ZaSmartPtr<ZaDbObject> obj;
    if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(obj.get());
    if (!layer) continue;
    if (handles) append(tail, 1003)->setHandle(id.getHandle());
    else append(tail, 1003)->setString(layer->getName());
  }
  append(tail, 1002)->setString(L"}");
  append(tail, 1002)->setString(L"}");
  return head;
}

ZaSmartPtr<ZaResBuf> ZaDbViewportImpl::prepareXDataResBuf(bool include, const ZaString& appName, bool handles) const {
  ZaSmartPtr<ZaResBuf> record = include ? getZevuMviewXdata(handles) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> stored = ZaDbEntityImpl::xData(appName, handles);
  if (!record || !stored) return record ? record : stored;
  for (ZaSmartPtr<ZaResBuf> rb = stored; rb; rb = rb->next()) {
    if (rb->restype() != 1001 || rb->getString() != ZaString(ZaDbFileLiterals::kRegAppAcad)) continue;
    rb->insert(record->next().get());
    return stored;
  }
  record->last()->setNext(stored.get());
  return record;
}

ZaSmartPtr<ZaResBuf> ZaDbViewportImpl::xData(const ZaString& appName, bool handles) const {
  const bool include = appName.isEmpty() || appName.iCompare(ZaString(ZaDbFileLiterals::kRegAppAcad)) == 0;
  return prepareXDataResBuf(include, appName, handles);
}

namespace zadb_mview {

/// The ids of the record's layer items that open, by handle or by name.
ZaDbObjectIdArray layerIds(const Record& r, ZaDbDatabase* db, bool handles) {
  ZaDbObjectIdArray ids;
  if (!db) return ids;
  for (const ZaSmartPtr<ZaResBuf>& rb : r.layers) {
    ZaDbObjectId id = handles ? db->getZaDbObjectId(rb->getHandle()) : db->layerIdOf(rb->getString());
    ZaSmartPtr<ZaDbObject> obj;
    if (!id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk) ids.append(id);
  }
  return ids;
}

}  // namespace zadb_mview

void ZaDbViewportImpl::applyMview(const zadb_mview::Record& r, bool handles) {
  m_viewTarget = r.target;
  m_viewDirection = r.direction;
  m_twist = r.reals1[0], m_viewHeight = r.reals1[1];
  m_viewCenter = ZaGePoint2d(r.reals1[2], r.reals1[3]);
  m_lensLength = r.reals1[4], m_frontZ = r.reals1[5], m_backZ = r.reals1[6];
  const int mode = r.flags[0];
  setBit(kPerspective, mode & 1), setBit(kFrontClip, mode & 2), setBit(kBackClip, mode & 4);
  setBit(kUcsFollow, mode & 8), setBit(kFrontClipNotAtEye, mode & 16);
  m_circleSides = std::uint16_t(r.flags[1]);
  setBit(kFastZoom, r.flags[2] != 0);
  setBit(kUcsIcon, r.flags[3] & 1), setBit(kUcsAtOrigin, r.flags[3] & 2);
  setBit(kSnapOn, r.flags[4] != 0), setBit(kGridOn, r.flags[5] != 0), setBit(kSnapIso, r.flags[6] != 0);
  m_snapIsoPair = r.flags[7];
  m_snapAngle = r.reals2[0];
  m_snapBase = ZaGePoint2d(r.reals2[1], r.reals2[2]);
  if (std::fabs(r.reals2[3]) > 1e-10 && std::fabs(r.reals2[4]) > 1e-10)
    m_snapIncrement = ZaGeVector2d(r.reals2[3], r.reals2[4]);
  m_gridIncrement = ZaGeVector2d(r.reals2[5], r.reals2[6]);
  setBit(kHiddenInPlot, r.hidden != 0);
  // A clone whose ids are not translated yet keeps its list.
  if (hasFlag(kIdsInFlux)) return;
  ZaDbObjectIdArray ids = zadb_mview::layerIds(r, database(), handles);
  m_frozenLayers.setLogicalLength(0);
  for (const ZaDbObjectId& id : ids)
    if (!m_frozenLayers.contains(id)) m_frozenLayers.append(id);
}

void ZaDbViewportImpl::setXData(const ZaResBuf* chain, bool handles, std::uint16_t maxBlockBytes, bool appAsId,
                                bool) {
  if (!chain) return;
  ZaSmartPtr<ZaResBuf> copy = zadb_mview::copyChain(chain), before;
  ZaSmartPtr<ZaResBuf> mview = zadb_mview::findMview(copy.get(), before);
  if (mview) {
    try {
      zadb_mview::Record r = zadb_mview::parse(mview.get());
      applyMview(r, handles);
      copy = zadb_mview::unlink(copy, before.get(), r.end.get());
    } catch (const ZaError_InvalidResBuf&) {
      copy = zadb_mview::cut(copy, before.get());
    }
  }
  // An application past the size limit is dropped with a warning.
  if (copy) ZaDbEntityImpl::setXData(copy.get(), handles, maxBlockBytes, appAsId, false);
}

namespace zadb_mview {

/// The record's values through the viewport's setters, as after loading an
/// older file: a view height of 0 or less and a zero snap increment keep
/// the old values; the layers named are added to the frozen ones.
void loadThroughSetters(ZaDbViewport* vp, const Record& r) {
  vp->setViewTarget(r.target);
  vp->setViewDirection(r.direction);
  vp->setTwistAngle(r.reals1[0]);
  if (r.reals1[1] > 1e-10) vp->setViewHeight(r.reals1[1]);
  vp->setViewCenter(ZaGePoint2d(r.reals1[2], r.reals1[3]));
  vp->setLensLength(r.reals1[4]);
  vp->setFrontClipDistance(r.reals1[5]);
  vp->setBackClipDistance(r.reals1[6]);
  const int mode = r.flags[0];
  (mode & 1) ? vp->setPerspectiveOn() : vp->setPerspectiveOff();
  (mode & 2) ? vp->setFrontClipOn() : vp->setFrontClipOff();
  (mode & 4) ? vp->setBackClipOn() : vp->setBackClipOff();
  (mode & 8) ? vp->setUcsFollowModeOn() : vp->setUcsFollowModeOff();
  (mode & 16) ? vp->setFrontClipAtEyeOff() : vp->setFrontClipAtEyeOn();
  vp->setCircleSides(std::uint16_t(r.flags[1]));
  ZaDbViewportImpl::getImpl(vp)->setBit(ZaDbViewportImpl::kFastZoom, r.flags[2] != 0);
  (r.flags[3] & 1) ? vp->setUcsIconVisible() : vp->setUcsIconInvisible();
  (r.flags[3] & 2) ? vp->setUcsIconAtOrigin() : vp->setUcsIconAtCorner();
  r.flags[4] ? vp->setSnapOn() : vp->setSnapOff();
  r.flags[5] ? vp->setGridOn() : vp->setGridOff();
  r.flags[6] ? vp->setSnapIsometric() : vp->setSnapStandard();
  vp->setSnapIsoPair(r.flags[7]);
  vp->setSnapAngle(r.reals2[0]);
  vp->setSnapBasePoint(ZaGePoint2d(r.reals2[1], r.reals2[2]));
  if (std::fabs(r.reals2[3]) > 1e-10 && std::fabs(r.reals2[4]) > 1e-10)
    vp->setSnapIncrement(ZaGeVector2d(r.reals2[3], r.reals2[4]));
  vp->setGridIncrement(ZaGeVector2d(r.reals2[5], r.reals2[6]));
  r.hidden ? vp->removeHiddenLines() : vp->showHiddenLines();
  vp->freezeLayersInViewport(layerIds(r, vp->database(), false));
}

}  // namespace zadb_mview

namespace zadb_mview {

// The oldest versions hold viewports only in layout blocks.
bool erasedForOldest(ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  const ZaDbObjectId owner = object->ownerId();
  if (db && owner == db->modelSpaceId()) return object->erase(true), true;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(owner.openObject().get());
  if (!block || !block->getLayoutId().isNull()) return false;
  block.release();
  object->erase(true);
  return true;
}

}  // namespace zadb_mview

void ZaDbViewportImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1006 && zadb_mview::erasedForOldest(object)) return;
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  if (ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object)) zaDbFreezeAnnoScaleLayers(vp.get(), saveType, version);
  if (version <= ZaDb::kDHL_1014) {
    ZaSmartPtr<ZaResBuf> record = getZevuMviewXdata(false);
    ZaSmartPtr<ZaResBuf> stored = ZaDbEntityImpl::xData(ZaDbFileLiterals::kRegAppAcad, false);
    if (stored) stored->last()->setNext(record->next().get());
    ZaDbEntityImpl::setXData(stored ? stored.get() : record.get(), false, 16383, false, false);
  }
  if (ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object)) zadbViewportRoundTripSave(vp.get(), saveType, version);
}

void ZaDbViewportImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaResBuf> stored = ZaDbEntityImpl::xData(ZaDbFileLiterals::kRegAppAcad, false), before;
  ZaSmartPtr<ZaResBuf> mview = zadb_mview::findMview(stored.get(), before);
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  if (mview && vp) {
    try {
      zadb_mview::Record r = zadb_mview::parse(mview.get());
      zadb_mview::loadThroughSetters(vp.get(), r);
      stored = zadb_mview::unlink(stored, before.get(), r.end.get());
    } catch (const ZaError_InvalidResBuf&) {
      stored = zadb_mview::cut(stored, before.get());
    }
    if (stored) vp->setXData(stored.get());
  }
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  if (vp) zadbViewportRoundTripLoad(vp.get());
}

// ----- Extended data through the result-buffer filer -----

namespace zadb_mview {

/// The name of the layer record a handle item names; empty otherwise.
ZaString layerNameOf(ZaDbDxfFiler* filer, const ZaResBuf* rb) {
  ZaDbDatabase* db = filer->database();
  if (!db) return ZaString();
  ZaSmartPtr<ZaDbLayerTableRecord> layer =
      ZaDbLayerTableRecord::cast(db->getZaDbObjectId(rb->getHandle()).openObject().get());
  return layer ? layer->getName() : ZaString();
}

/// Writes one item by the kind of its code; false for a kind it cannot.
bool writeItem(ZaDbDxfFiler* filer, const ZaResBuf* rb) {
  const int code = rb->restype();
  switch (ZaDxfCode::_getType(code)) {
    case ZaDxfCode::kKindName: return filer->wrName(code, rb->getString()), true;
    case ZaDxfCode::kKindString: return filer->wrString(code, rb->getString()), true;
    case ZaDxfCode::kKindBool: return filer->wrBool(code, rb->getBool()), true;
    case ZaDxfCode::kKindInt8: return filer->wrInt8(code, rb->getInt8()), true;
    case ZaDxfCode::kKindInt16: return filer->wrInt16(code, rb->getInt16()), true;
    case ZaDxfCode::kKindInt32: return filer->wrInt32(code, rb->getInt32()), true;
    case ZaDxfCode::kKindReal: return filer->wrDouble(code, rb->getDouble()), true;
    case ZaDxfCode::kKindAngle: return filer->wrAngle(code, rb->getDouble()), true;
    case ZaDxfCode::kKindPoint: return filer->wrPoint3d(code, rb->getPoint3d()), true;
    case ZaDxfCode::kKindBinaryChunk: return filer->wrBinaryChunk(code, rb->getBinaryChunk()), true;
    case ZaDxfCode::kKindHandle: return filer->wrHandle(code, rb->getHandle()), true;
    case ZaDxfCode::kKindLayerName: {
      const ZaString name = layerNameOf(filer, rb);
      if (!name.isEmpty()) filer->wrString(code, name);
      return true;
    }
    default: return false;
  }
}

}  // namespace zadb_mview

void ZaDbViewportImpl::dxfOutXdataResBuf(ZaDbDxfFiler* filer, const ZaResBuf* chain) {
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get())
    if (!zadb_mview::writeItem(filer, rb)) return;
}

// Files and every other filer write the stored data as they always do;
// the result-buffer filer also gets the MVIEW record.
void ZaDbViewportImpl::dxfOutXData(ZaDbDxfFiler* filer) {
  if (filer->filerType() != ZaDb::kBagFiler) return ZaDbEntityImpl::dxfOutXData(filer);
  ZaSmartPtr<ZaResBuf> chain = prepareXDataResBuf(true, ZaString(), true);
  dxfOutXdataResBuf(filer, chain.get());
}

bool ZaDbViewportImpl::hasXData(ZaDb::DwgVersion version, ZaDb::FilerType type) const {
  return type == ZaDb::kBagFiler || ZaDbEntityImpl::hasXData(version, type);
}
