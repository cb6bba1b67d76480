// A multileader under annotation scaling: switched between annotative and
// not, its per-scale data made for a scale, MLEADERSCALE and the database
// defaults of a new multileader, posting to a database and the copy of
// another multileader.
#include "entities/mleader/ZaDbMLeaderAnnotativePE.h"

#include <cmath>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderAnnotativeDetail {
using Style = ZaDbMLeaderStyle;

// The tolerance keeps callers from dividing by a factor or scale that is only nominally non-zero;
// the test is absolute, so 1e-11 counts as zero.
bool isZero(double v) { return std::fabs(v) <= 1e-10; }
// An object counts as resident once it has an object id; a null pointer does not.
bool resident(const ZaDbObject* object) { return object && !object->objectId().isNull(); }

/// The factor of `scale`; 0 when it has none.
double factorOf(const ZaDbAnnotationScale* scale) {
  double f = 1.0;
  // A missing scale and a failed getScale both give 0, which callers test with isZero before
  // taking the inverse.
  if (!scale || scale->getScale(f) != eOk) return 0.0;
  return f;
}

// Finds the annotation scale collection of `manager`, adding an empty one only if `create` is set.
// With `create` false the result may be null even for a valid manager, so the caller has to check
// it.
ZaDbContextDataSubManager* scaleStore(ZaDbObjectContextDataManager* manager, bool create) {
  if (!manager) return nullptr;
  ZaDbContextDataSubManager* store = manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (store || !create) return store;
  store = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  manager->addSubManager(store);
  return store;
}

ZaDbObjectContextMLeaderPE& contextPE() {
  // One instance serves every multileader. Its address is handed to the class in
  // zadbAttachMLeaderAnnotationPEs, so it must be a static and not a local object.
  static ZaStaticRxObject<ZaDbObjectContextMLeaderPE> pe;
  return pe;
}
ZaDbAnnotativeMLeaderPEImpl& annotativePE() {
  static ZaStaticRxObject<ZaDbAnnotativeMLeaderPEImpl> pe;
  return pe;
}

ZaSmartPtr<ZaDbAnnotationScale> currentScale(const ZaDbDatabase* db) {
  // A missing database is an exception here, not a null result; callers test the returned pointer
  // only for a database that yields no current scale.
  if (!db) throw ZaError(eNoDatabase);
  return db->getCANNOSCALE();
}

/// The context in use given `1 / factor` as its scale; no change for a
/// factor of 0.
void setInverseScale(ZaDbMLeaderAnnotContextImpl* ctx, double factor) {
  // A factor of 0.02, one unit on paper for fifty in the model, gives a context scale of 50.
  if (!isZero(factor)) ctx->m_scale = 1.0 / factor;
}

/// Data for the current annotation scale in `store`, made its default.
void addCurrentScale(ZaDbMLeader* m, ZaDbObjectContextDataManager* manager, ZaDbContextDataSubManager* store) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaSmartPtr<ZaDbAnnotationScale> scale = currentScale(m->database());
  if (!scale) return;
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(m, nullptr);
  // For text content the scale goes into the context in use first, because createContextData below
  // starts from a copy of the multileader.
  if (ctx->m_contentType == Style::kMTextContent) setInverseScale(ctx, factorOf(scale.get()));
  ZaSmartPtr<ZaDbObjectContextData> data = contextPE().createContextData(m, *scale, *scale);
  if (!data) return;
  store->addContextData(data.get());
  // Only a multileader with an object id has its manager saved to the extension dictionary, and
  // this happens after the new data has joined the store.
  if (resident(m)) manager->saveToExtensionDictionary(m);
  store->setDefaultContext(*scale);
}
}  // namespace ZaDbMLeaderAnnotativeDetail
using namespace ZaDbMLeaderAnnotativeDetail;

// ----- the object context extension -----

ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextMLeaderPE::createContextData(const ZaDbObject* object,
                                                                               const ZaDbObjectContext& context,
                                                                               const ZaDbObjectContext&) const {
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(object);
  if (!m) return {};
  ZaSmartPtr<ZaDbMLeaderObjectContextData> data(new ZaDbMLeaderObjectContextData, kZaRxObjAttach);
  // The copy comes first and the context is set after it, so the data ends up tied to the
  // requested scale whatever the multileader was tied to.
  data->copyFrom(m.get());
  data->setContext(context);
  // A context that is not an annotation scale casts to null and yields 0; the data then keeps the
  // sizes it was copied with. A factor of 0.1 passes 10 to setScale.
  const double f = factorOf(dynamic_cast<const ZaDbAnnotationScale*>(&context));
  if (!isZero(f))
    ZaDbMLeaderObjectContextData::getImpl(data.get())
        ->setScale(const_cast<ZaDbMLeader*>(m.get()), m->mleaderImpl(), 1.0 / f, true);
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}

ZaResult ZaDbObjectContextMLeaderPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(object);
  // The manager is created before the base class adds the context, so that the multileader already
  // has one to receive it.
  if (m) m->mleaderImpl()->createContextDataManager();
  const ZaResult result = ZaDbObjectContextPE::addContext(object, context);
  if (result != eOk) return result;
  // For a multileader in a database, the data just added is fetched back and adjusted so that its
  // connection point stays where it was. Data that cannot be found is passed over, and the result
  // is still eOk.
  if (m && resident(object)) {
    ZaSmartPtr<ZaDbObjectContextData> data = getContextData(object, context);
    ZaDbMLeaderImpl* impl = m->mleaderImpl();
    if (ZaDbMLeaderAnnotContextImpl* ctx = data ? impl->getContextData(object, data.get()) : nullptr)
      impl->adjustContextToKeepConnectionPoint(object, ctx);
  }
  if (auto* entity = ZaDbEntity::cast(object).get()) entity->recordGraphicsModified(true);
  return result;
}

bool ZaDbObjectContextMLeaderPE::isValidContextData(const ZaDbObject*, const ZaDbObjectContextData* data) const {
  return ZaDbMLeaderObjectContextData::cast(data) != nullptr;
}

// ----- the annotative extension -----

bool ZaDbAnnotativeMLeaderPEImpl::annotative(const ZaDbObject* object) const {
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(object);
  return m && m->enableAnnotationScale();
}

ZaResult ZaDbAnnotativeMLeaderPEImpl::setAnnotative(ZaDbObject* object, bool on) {
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(object);
  if (!m) return eNotApplicable;
  // Asking for the present state changes nothing: no override is set and no scale is touched.
  if (on == annotative(object)) return eOk;
  m->assertWriteEnabled();
  // The four sizes are marked as overrides, so that they count as the multileader's own and not as
  // values of its style.
  for (auto bit : {ZaDbMLeader::kArrowSize, ZaDbMLeader::kDoglegLength, ZaDbMLeader::kLandingGap,
                   ZaDbMLeader::kTextHeight})
    m->setOverride(bit);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  if (ZaSmartPtr<ZaDbAnnotationScale> scale = currentScale(m->database())) {
    const double f = factorOf(scale.get());
    // When switching off, the entity's own scale also takes the inverse of the current factor: at
    // a factor of 0.5 it becomes 2.
    if (!on && !isZero(f)) impl->m_scale = 1.0 / f;
    setInverseScale(impl->getCurContextData(m.get(), nullptr), f);
  }
  // This comes last because switching off copies the context in use into the default context,
  // which must by then carry the scale set above.
  m->setEnableAnnotationScale(on);
  return eOk;
}

ZaResult ZaDbAnnotativeMLeaderPEImpl::setFromStyle(ZaDbObject* object, bool& ok) {
  ok = false;
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(object);
  if (!m) return eNotApplicable;
  ZaSmartPtr<ZaDbMLeaderStyle> style =
      ZaDbMLeaderStyle::cast(m->mleaderStyle().openObject(ZaDb::kForRead).get());
  // The same error covers a null style id, a style that does not open and an object of another
  // type.
  if (!style) return eNullObjectId;
  m->setEnableAnnotationScale(style->annotative());
  // A style that is not annotative has the multileader's present scale applied again through
  // setScale, and that call decides both the result and `ok`.
  const ZaResult result = style->annotative() ? eOk : m->setScale(m->scale());
  ok = result == eOk;
  return result;
}

bool ZaDbAnnotativeMLeaderPEImpl::forceAnnoAllVisible(const ZaDbObject*) const { return false; }
ZaResult ZaDbAnnotativeMLeaderPEImpl::setForceAnnoAllVisible(ZaDbObject*, bool) const { return eNotImplementedYet; }
ZaResult ZaDbAnnotativeMLeaderPEImpl::resetScaleDependentProperties(ZaDbObject*) { return eNotImplementedYet; }

void zadbAttachMLeaderAnnotationPEs() {
  ZaRxClass* cls = ZaDbMLeader::desc();
  if (!cls) return;
  // Each extension is registered under the descriptor of its interface, the key by which it is
  // looked up. A descriptor that is still null is skipped, so this must run after the classes are
  // registered.
  if (ZaDbObjectContextInterface::desc()) cls->addX(ZaDbObjectContextInterface::desc(), &contextPE());
  if (ZaDbAnnotativeObjectPE::desc()) cls->addX(ZaDbAnnotativeObjectPE::desc(), &annotativePE());
}

// ----- the entity -----

void ZaDbMLeader::setEnableAnnotationScale(bool on) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // Leaving early when nothing changes also keeps the database's count of annotative objects
  // right, since each real switch moves it by one.
  if (on == impl->m_enableAnnotationScale) return;
  ZaDbObjectContextDataManager* manager = impl->createContextDataManager();
  ZaDbContextDataSubManager* store = scaleStore(manager, on);
  ZaDbDatabase* db = database();
  if (on) {
    // Scale data already in the store is kept; only an empty store receives data for the current
    // scale.
    if (store->getDataCount() == 0) addCurrentScale(this, manager, store);
    if (db) ZaDbDatabaseImpl::getImpl(db)->increaseAnnotativeObjectCount();
  } else {
    // The context in use is saved as the default before the store is emptied below; in the other
    // order the sizes on show could be lost with the scale data.
    impl->m_defaultContext.copyFrom(*impl->getCurContextData(this, nullptr));
    if (db) ZaDbDatabaseImpl::getImpl(db)->decreaseAnnotativeObjectCount();
    if (store) store->removeAllContextData(true);
  }
  // The flag changes last, so the getCurContextData calls above still run under the old state.
  impl->m_enableAnnotationScale = on;
}

bool ZaDbMLeader::enableAnnotationScale() const {
  assertReadEnabled();
  return mleaderImpl()->m_enableAnnotationScale;
}

void ZaDbMLeaderImpl::updateContentScale(const ZaDbObjectContextData* data) {
  ZaSmartPtr<ZaDbMLeaderObjectContextData> x = ZaDbMLeaderObjectContextData::cast(data);
  // Data of another class leaves the default context as it was.
  if (x) m_defaultContext.copyFrom(*ZaDbMLeaderObjectContextData::getImpl(x.get()));
}

void ZaDbMLeader::updateContentScale(const ZaDbObjectContextData* data) {
  assertWriteEnabled();
  mleaderImpl()->updateContentScale(data);
}

namespace ZaDbMLeaderAnnotativeDetail {
/// The inverse of the annotation scale of the active paper-space
/// viewport; 0 in model space or without one.
double paperScale(const ZaDbDatabase* db) {
  if (!db || db->getTILEMODE()) return 0.0;
  ZaSmartPtr<ZaDbObject> opened;
  if (db->activeViewportId().openObject(opened, ZaDb::kForRead) != eOk) return 0.0;
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(opened.get());
  // A viewport scale with a factor of 0.25 gives 4; an object that is not a viewport, or one
  // without a usable scale, gives 0.
  const double f = vp ? factorOf(vp->annotationScale().get()) : 0.0;
  return isZero(f) ? 0.0 : 1.0 / f;
}
}  // namespace ZaDbMLeaderAnnotativeDetail

double ZaDbMLeaderImpl::paperSpaceScale(const ZaDbDatabase* database) {
  const double s = ZaDbMLeaderAnnotativeDetail::paperScale(database);
  // The 0 that stands for "no paper-space scale" becomes 1, so callers can multiply or divide by
  // the result.
  return isZero(s) ? 1.0 : s;
}

void ZaDbMLeaderImpl::applyMLEADERSCALE(ZaDbObject* object, const ZaDbDatabase* database) {
  if (!database) return;
  double s = database->getMLEADERSCALE();
  // An MLEADERSCALE of 0 hands the choice to the active paper-space viewport, or to 1 when there
  // is none.
  if (isZero(s)) s = paperSpaceScale(database);
  if (s <= 1e-10) return;
  // The dog-leg grows by the ratio of new to old scale, so it must be computed before m_scale is
  // replaced: from scale 2 to 4, a length of 8 becomes 16. Afterwards the ratio would be 1.
  m_doglegLength = s / m_scale * m_doglegLength;
  m_scale = s;
  // An annotative multileader in a database keeps the scale of its context data; otherwise the
  // context in use follows the new scale.
  if (!(m_enableAnnotationScale && resident(object))) getCurContextData(object, nullptr)->setScale(object, this, s, false);
}

namespace ZaDbMLeaderAnnotativeDetail {
/// An annotative multileader outside a database: its scale data made again
/// and sized by the current annotation scale.
void rescaleOutsideDatabase(ZaDbMLeader* m, ZaDbDatabase* db) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  m->setEnableAnnotationScale(false);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
  m->setEnableAnnotationScale(true);
  ZaSmartPtr<ZaDbAnnotationScale> scale = db ? db->getCANNOSCALE() : ZaSmartPtr<ZaDbAnnotationScale>();
  const double f = factorOf(scale.get());
  if (!style || isZero(f)) return;
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(m, nullptr);
  ctx->m_scale = 1.0 / f;
  ctx->m_textHeight = ctx->m_scale * style->textHeight();
  ctx->m_landingGap = ctx->m_scale * style->landingGap();
  ctx->m_arrowSize = ctx->m_scale * style->arrowSize();
}
}  // namespace ZaDbMLeaderAnnotativeDetail

void ZaDbMLeader::subSetDatabaseDefaults(ZaDbDatabase* database, bool) {
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // The style id is remembered before a null one is replaced by the database's current style, so
  // resetStyle receives the id held on entry.
  const ZaDbObjectId previous = impl->m_styleId;
  if (impl->m_styleId.isNull() && database) impl->m_styleId = database->mleaderstyle();
  if (color().colorIndex() == 257) setColorIndex(256);
  const ZaCmColor byBlock(ZaCmEntityColor::kByBlock);
  // Colours marked as overrides are left alone; the other ones start as ByBlock.
  if (!impl->isOverride(kLeaderLineColor)) impl->m_leaderLineColor = byBlock;
  if (!impl->isOverride(kTextColor)) impl->m_textColor = byBlock;
  if (!impl->isOverride(kBlockColor)) impl->m_blockColor = byBlock;
  impl->resetStyle(this, false, previous);
  if (!impl->m_enableAnnotationScale) return;
  if (this->database()) impl->applyMLEADERSCALE(this, database);
  else rescaleOutsideDatabase(this, database);
}

ZaResult ZaDbMLeader::postMLeaderToDb(ZaDbDatabase* database) {
  assertWriteEnabled();
  // A multileader can be posted once only; one that already has an object id is refused before
  // anything is opened.
  if (!objectId().isNull()) return eAlreadyInDb;
  if (!database) return eNoDatabase;
  ZaSmartPtr<ZaDbObject> opened;
  if (database->getActiveLayoutBTRId().openObject(opened, ZaDb::kForWrite) != eOk) return eNoDatabase;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(opened.get());
  if (!space) return eNotThatKindOfClass;
  space->appendZaDbEntity(this);
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // Defaults are filled in only when no style was chosen, and after the append, because
  // subSetDatabaseDefaults takes a different path for an entity without a database.
  if (impl->m_styleId.isNull()) subSetDatabaseDefaults(database, false);
  const ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  // Only the first leader root is looked at: the flag is set without roots or when its dog-leg
  // does not point towards negative x. A direction of (0, 1, 0) sets it, (-1, 0, 0) does not.
  if (ctx->m_leaderRoots.isEmpty() || ctx->m_leaderRoots[0].m_doglegDirection.x >= 0.0)
    impl->m_recomputeFlags |= 0x1000u;
  return eOk;
}

void ZaDbMLeader::copyFrom(const ZaRxObject* source) {
  ZaSmartPtr<ZaDbMLeader> other = ZaDbMLeader::cast(source);
  // The type is checked before the base class copies, so a wrong source throws with this
  // multileader unchanged.
  if (!other) throw ZaError(eNotThatKindOfClass);
  ZaDbEntity::copyFrom(source);
  if (!other->mleaderImpl()->m_loadedWithDefaultContext) return;
  mleaderImpl()->m_loadedWithDefaultContext = true;
  mleaderImpl()->checkForAnnoBug(const_cast<ZaDbMLeader*>(other.get()), false);
}

ZaResult ZaDbMLeader::updateLeaderLinePosition() { return eNotImplementedYet; }
ZaResult ZaDbMLeader::removeLeaderLineRefAssoc(std::int32_t) const { return eNotImplementedYet; }
