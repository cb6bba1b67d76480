// Reactive text drawing: the text produced anew, laid out as MText (kept in
// a transient MText until the next change; an expression is laid out again
// at every draw) and drawn through the MText engine.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaMutexPool.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/rtext/RText.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

namespace RTextDraw {
// The text height: the entity's, else the style's prior size (0 when the
// style does not open).
double textHeight(RTextImpl& r) {
  // A height within 1e-10 of zero counts as not set.
  if (std::fabs(r.m_height) > 1e-10) return r.m_height;
  const ZaDbObjectId id = r.styleIdOrStandard();
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return 0.0;
  const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get());
  if (!rec) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbTextStyleTableRecord::desc());
  return rec->priorSize();
}

ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw) {
  ZaRxObject* object = draw->context() ? draw->context()->database() : nullptr;
  if (!object) return nullptr;
  ZaDbDatabase* db = ZaDbDatabase::cast(object);
  if (!db) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDatabase::desc());
  return db;
}

ZaDbMTextImpl& mtextImpl(ZaDbMText& m) { return *static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(&m)); }

bool hasDirection(const ZaGeVector3d& normal) {
  ZaGeVector3d n = normal;
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  // The form with a flag reports a vector too short to normalize instead of throwing, which lets
  // the caller skip the draw.
  n.normalize(ZaGeContext::gTol, flag);
  return flag == ZaGe::kConditionOk;
}
}  // namespace RTextDraw

// Throws for a normal without a direction, so subWorldDraw tests the normal beforehand. The text
// direction is a perpendicular of the normal turned about it by the rotation.
void RTextImpl::rendererData(ZaMTextRendererData& data, ZaGeVector3d& direction) {
  ZaGeVector3d n = m_normal;
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  n.normalize(ZaGeContext::gTol, flag);
  if (flag != ZaGe::kConditionOk) throw ZaError(eInvalidInput);
  direction = m_normal.perpVector().rotateBy(m_rotation, m_normal);
  data.definedWidth = 0.0;
  data.direction = direction;
  data.location = m_point;
  data.normal = n;
  data.lineSpacingStyle = 1;
  data.lineSpacingFactor = 1.0;
  data.attachment = 1;
  data.textHeight = RTextDraw::textHeight(*this);
}

ZaDbMText& RTextImpl::makeFragments(ZaDbDatabase* db) {
  // While a layout is cached, db goes unused and a text file is not read again.
  if (m_fragments) return *m_fragments;
  ZaSmartPtr<ZaDbMText> mtext(new ZaDbMText, kZaRxObjAttach);
  ZaDbMTextImpl& m = RTextDraw::mtextImpl(*mtext);
  ZaGeVector3d direction;
  rendererData(m.renderData, direction);
  const ZaString text = loadString(db);
  m.renderData.contents = (m_flags & kMTextSequences) ? text : mtextSafe(text);
  m.m_textStyle = styleIdOrStandard();
  m.makeFragments(db);
  // The sizes are known once the layout is done; they are copied here for the extents branch of
  // subWorldDraw.
  m_actualHeight = m.renderData.actualHeight;
  m_actualWidth = m.renderData.actualWidth;
  // Stored last, so a throw on the way leaves no half-built MText in the cache.
  m_fragments = mtext;
  return *m_fragments;
}

bool RText::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace RTextDraw;
  assertReadEnabled();
  RTextImpl* r = rtextImpl();
  // Drawing is const yet writes the shared cache, sizes and style, so the lock is held until the
  // method returns.
  ZaMutexAutoLockPtr lock(r, database());
  // A normal without a direction (a damaged record) draws nothing rather
  // than failing the whole view.
  if (!hasDirection(r->m_normal)) return true;
  ZaDbDatabase* db = drawDatabase(wd);
  if (wd->regenType() == kZaGiForExtents) {
    // Called for the sizes it leaves in the record; the MText itself is not needed here.
    r->makeFragments(db);
    const ZaGeVector3d d = r->m_normal.perpVector().rotateBy(r->m_rotation, r->m_normal);
    // With d along X and the normal along Z this gives -Y, so the box hangs below the insertion
    // point.
    const ZaGeVector3d down = d.crossProduct(r->m_normal);
    const ZaGePoint3d& p = r->m_point;
    const double w = r->m_actualWidth, h = r->m_actualHeight;
    ZaGeExtents3d box;
    // At the origin with w 10 and h 3 the corners span (0,-3) to (10,0). All four are added
    // because a rotated text's box is not set by two of them.
    for (const ZaGePoint3d& q : {p, p + w * d, p + h * down, p + w * d + h * down}) box.addPoint(q);
    const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    wd->geometry().setExtents(corners);
    return true;
  }
  // An expression's value can change while the record does not, so its layout is dropped at each
  // real draw. The extents branch returns earlier and reuses a layout that is there.
  if (r->m_flags & RTextImpl::kExpression) r->clearCache();
  ZaDbMText& mtext = r->makeFragments(db);
  ZaDbMTextImpl& m = mtextImpl(mtext);
  m.drawLayout(wd->geometry(), wd, m.makeFragments(db));
  return true;
}
