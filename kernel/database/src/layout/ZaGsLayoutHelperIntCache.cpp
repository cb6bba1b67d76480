// The models layout helpers share on a database, and the forwarding model
// that reaches all of them.
#include "database/layout/ZaGsLayoutHelperIntCache.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// ----- forwarding -----

template <class F>
void ZaGsModelRedirectionWrapper::all(F&& f) const {
  // With no client set the loop does not run, and the call has no effect.
  for (unsigned i = 0; m_client && i < m_client->numModels(); ++i) f(m_client->gsModelAt(i));
}

// Asks each model and returns true if at least one says yes; with no models the answer is false.
template <class F>
bool ZaGsModelRedirectionWrapper::any(F&& f) const {
  bool result = false;
  // The call stands to the left of the or, so it runs even when the result is already true.
  // Swapping the operands would skip the remaining models, which matters for setSectioning, where
  // the call changes the model.
  for (unsigned i = 0; m_client && i < m_client->numModels(); ++i) result = f(m_client->gsModelAt(i)) || result;
  return result;
}

// Getters that return one value cannot merge several answers, so they ask the model at index 0.
// With no client or no models there is nothing to return, and this throws eNullPtr.
ZaGsModel* ZaGsModelRedirectionWrapper::first() const {
  if (!m_client || m_client->numModels() == 0) throw ZaError(eNullPtr);
  return m_client->gsModelAt(0);
}

// Defines a method that repeats the call on the models held at that moment. Nothing is remembered,
// so a model that joins the cache later does not receive settings forwarded earlier.
#define ZA_GS_FWD_ALL(Sig, Call) \
  void ZaGsModelRedirectionWrapper::Sig { all([&](ZaGsModel* m) { m->Call; }); }
// Defines a yes or no getter through any: models answering false and true together give true.
#define ZA_GS_FWD_ANY(Name) \
  bool ZaGsModelRedirectionWrapper::Name() const { return any([](ZaGsModel* m) { return m->Name(); }); }

ZA_GS_FWD_ALL(setOpenDrawableFn(ZaGsOpenDrawableFn fn), setOpenDrawableFn(fn))
ZA_GS_FWD_ALL(onAdded(ZaGiDrawable* d, ZaGiDrawable* p), onAdded(d, p))
ZA_GS_FWD_ALL(onAdded(ZaGiDrawable* d, ZaDbStub* p), onAdded(d, p))
ZA_GS_FWD_ALL(onModified(ZaGiDrawable* d, ZaGiDrawable* p), onModified(d, p))
ZA_GS_FWD_ALL(onModified(ZaGiDrawable* d, ZaDbStub* p), onModified(d, p))
ZA_GS_FWD_ALL(onModifiedGraphics(const ZaGiDrawable* d, ZaDbStub* p), onModifiedGraphics(d, p))
ZA_GS_FWD_ALL(onErased(ZaGiDrawable* d, ZaGiDrawable* p), onErased(d, p))
ZA_GS_FWD_ALL(onErased(ZaGiDrawable* d, ZaDbStub* p), onErased(d, p))
ZA_GS_FWD_ALL(onUnerased(ZaGiDrawable* d, ZaGiDrawable* p), onUnerased(d, p))
ZA_GS_FWD_ALL(onUnerased(ZaGiDrawable* d, ZaDbStub* p), onUnerased(d, p))
ZA_GS_FWD_ALL(invalidate(InvalidationHint hint), invalidate(hint))
ZA_GS_FWD_ALL(invalidate(ZaGsView* view), invalidate(view))
ZA_GS_FWD_ALL(invalidateVisible(ZaGsDevice* device), invalidateVisible(device))
ZA_GS_FWD_ALL(setTransform(const ZaGeMatrix3d& t), setTransform(t))
ZA_GS_FWD_ALL(highlight(const ZaGiPathNode& p, bool on, std::uint32_t s, const ZaGsView* v), highlight(p, on, s, v))
ZA_GS_FWD_ALL(highlight(const ZaGiPathNode& p, const std::int64_t* mk, std::uint32_t n, bool on, std::uint32_t s,
                        const ZaGsView* v),
              highlight(p, mk, n, on, s, v))
ZA_GS_FWD_ALL(hide(const ZaGiPathNode& p, bool on, bool f, const ZaGsView* v), hide(p, on, f, v))
ZA_GS_FWD_ALL(hide(const ZaGiPathNode& p, const std::int64_t* mk, std::uint32_t n, bool on, bool f,
                   const ZaGsView* v),
              hide(p, mk, n, on, f, v))
ZA_GS_FWD_ALL(externalTransform(const ZaGiPathNode& p, bool on, const ZaGeMatrix3d& x, const ZaGsView* v),
              externalTransform(p, on, x, v))
ZA_GS_FWD_ALL(externalTransform(const ZaGiPathNode& p, const std::int64_t* mk, std::uint32_t n, bool on,
                                const ZaGeMatrix3d& x, const ZaGsView* v),
              externalTransform(p, mk, n, on, x, v))
ZA_GS_FWD_ALL(setRenderType(RenderType type), setRenderType(type))
ZA_GS_FWD_ALL(setRenderModeOverride(int mode), setRenderModeOverride(mode))
ZA_GS_FWD_ALL(setViewClippingOverride(bool on), setViewClippingOverride(on))
ZA_GS_FWD_ALL(setBackground(ZaDbStub* id), setBackground(id))
ZA_GS_FWD_ALL(setVisualStyle(ZaDbStub* id), setVisualStyle(id))
ZA_GS_FWD_ALL(setVisualStyle(const ZaGiVisualStyle& style), setVisualStyle(style))
ZA_GS_FWD_ALL(addModelReactor(ZaGsModelReactor* r), addModelReactor(r))
ZA_GS_FWD_ALL(removeModelReactor(ZaGsModelReactor* r), removeModelReactor(r))
ZA_GS_FWD_ALL(setEnableSectioning(bool on), setEnableSectioning(on))
ZA_GS_FWD_ALL(setSectioningVisualStyle(ZaDbStub* id), setSectioningVisualStyle(id))
ZA_GS_FWD_ALL(setEnableLinetypes(bool on), setEnableLinetypes(on))
ZA_GS_FWD_ALL(setSelectable(bool on), setSelectable(on))
ZA_GS_FWD_ALL(setEnableViewExtentsCalculation(bool on), setEnableViewExtentsCalculation(on))
ZA_GS_FWD_ALL(setEnableLightsInBlocks(bool on), setEnableLightsInBlocks(on))
ZA_GS_FWD_ALL(setViewSectioningOverride(bool on), setViewSectioningOverride(on))
ZA_GS_FWD_ANY(viewClippingOverride)
ZA_GS_FWD_ANY(isSectioningEnabled)
ZA_GS_FWD_ANY(isLinetypesEnabled)
ZA_GS_FWD_ANY(isSelectable)
ZA_GS_FWD_ANY(isViewExtentsCalculationEnabled)
ZA_GS_FWD_ANY(isLightsInBlocksEnabled)
ZA_GS_FWD_ANY(viewSectioningOverride)
#undef ZA_GS_FWD_ALL
#undef ZA_GS_FWD_ANY

ZaGeMatrix3d ZaGsModelRedirectionWrapper::transform() const { return first()->transform(); }
// This and the getters below speak for the first model only. If the models were set up
// individually, the others may differ.
ZaGsModel::RenderType ZaGsModelRedirectionWrapper::renderType() const { return first()->renderType(); }
int ZaGsModelRedirectionWrapper::renderModeOverride() const { return first()->renderModeOverride(); }
ZaDbStub* ZaGsModelRedirectionWrapper::background() const { return first()->background(); }
ZaDbStub* ZaGsModelRedirectionWrapper::visualStyle() const { return first()->visualStyle(); }
bool ZaGsModelRedirectionWrapper::visualStyle(ZaGiVisualStyle& style) const { return first()->visualStyle(style); }

// A transform may be known to one model and not to the others, so the models are asked in order
// and the first that has it fills the matrix.
bool ZaGsModelRedirectionWrapper::getExternalTransform(const ZaGiPathNode& path, ZaGeMatrix3d& matrix,
                                                       const ZaGsView* view) const {
  for (unsigned i = 0; m_client && i < m_client->numModels(); ++i)
    if (m_client->gsModelAt(i)->getExternalTransform(path, matrix, view)) return true;
  return false;
}

// The section is handed to each model, and success means that at least one accepted it. A true
// result does not prove that all of them did.
bool ZaGsModelRedirectionWrapper::setSectioning(const ZaGePoint3d* points, std::uint32_t count,
                                                const ZaGeVector3d& up) {
  return any([&](ZaGsModel* m) { return m->setSectioning(points, count, up); });
}

bool ZaGsModelRedirectionWrapper::setSectioning(const ZaGePoint3d* points, std::uint32_t count,
                                                const ZaGeVector3d& up, double top, double bottom) {
  return any([&](ZaGsModel* m) { return m->setSectioning(points, count, up, top, bottom); });
}

// ----- the cache node -----

ZaGsLayoutHelperIntCache::ZaGsLayoutHelperIntCache() { m_forward.setRedirectionClient(this); }

// Null without entries, the model itself when there is one, and the forwarding model from two
// entries on. The answer can thus change whenever a share is acquired or released, so callers
// should ask again and not keep the pointer.
ZaGsModel* ZaGsLayoutHelperIntCache::model() const {
  if (m_entries.empty()) return nullptr;
  return m_entries.size() == 1 ? m_entries.front().model.get() : &m_forward;
}

// The index follows the order of m_entries, which shifts down when an earlier entry is erased.
ZaGsModel* ZaGsLayoutHelperIntCache::gsModelAt(unsigned index) const {
  if (index >= m_entries.size()) throw ZaError_InvalidIndex();
  return m_entries[index].model.get();
}

namespace zags_helpercache {

// Null for a null database, for one without a node and for one whose node is of another class.
ZaGsLayoutHelperIntCache* nodeOf(const ZaDbDatabase* db) {
  return db ? dynamic_cast<ZaGsLayoutHelperIntCache*>(ZaDbDatabaseImpl::getImpl(db)->gsNode()) : nullptr;
}

void dropNode(ZaDbDatabase* db, ZaGsLayoutHelperIntCache* cache) {
  // The database forgets the node before the reference is given up, so it is not left pointing at
  // a destroyed cache.
  ZaDbDatabaseImpl::getImpl(db)->setGsNode(nullptr);
  cache->release();
}

}  // namespace zags_helpercache

// Shares a model among helpers that match in plot generation and in thread, provided that the
// device is model compatible. Each successful call counts as one use and needs one
// zaGsReleaseModelShare with the same model. A null return takes no share and must not be
// released.
ZaSmartPtr<ZaGsModel> zaGsAcquireModelShare(ZaDbDatabase* db, ZaGsDevice* device, bool plotGeneration,
                                            ZaGsOpenDrawableFn openDrawable) {
  ZaGsLayoutHelperIntCache* cache = zags_helpercache::nodeOf(db);
  if (!cache) {
    // The reference is detached from the smart pointer because the database keeps only the plain
    // node. dropNode gives that reference back.
    cache = ZaRxObjectImpl<ZaGsLayoutHelperIntCache>::createObject().detach();
    ZaDbDatabaseImpl::getImpl(db)->setGsNode(cache);
  }
  const std::thread::id thread = std::this_thread::get_id();
  for (ZaGsLayoutHelperIntCache::CacheEntry& entry : cache->m_entries) {
    // An incompatible device never matches, so it gets a model and an entry of its own on each
    // call. The thread is part of the match, so a helper on another thread does not join an
    // existing entry.
    if (device->isModelCompatible() && entry.plotGeneration == plotGeneration && entry.thread == thread) {
      ++entry.uses;
      return entry.model;
    }
  }
  ZaSmartPtr<ZaGsModel> model = device->createModel();
  if (model) {
    // The open function is set on new models only; a helper that joins an entry keeps the function
    // given by the first one.
    model->setOpenDrawableFn(openDrawable);
    cache->m_entries.push_back({model, plotGeneration, thread, 1});
    return model;
  }
  // The node may have been created a few lines above for this very model. Without entries it has
  // no purpose, and no later release would remove it.
  if (cache->m_entries.empty()) zags_helpercache::dropNode(db, cache);
  return model;
}

// Drops one use, and the entry goes with its last use: two acquires leave uses at 2, the first
// release makes it 1 and the second erases the entry. A database without a cache node throws
// eNullPtr, while a model that is not in the cache leaves the entries as they are.
void zaGsReleaseModelShare(ZaDbDatabase* db, const ZaGsModel* model) {
  ZaGsLayoutHelperIntCache* cache = zags_helpercache::nodeOf(db);
  if (!cache) throw ZaError(eNullPtr);
  auto& entries = cache->m_entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->model.get() != model) continue;
    if (--it->uses <= 0) entries.erase(it);
    // The erase has invalidated the iterator, so the loop must end here. A model has a single
    // entry, and nothing further is left to find.
    break;
  }
  // The node lives only as long as it has entries; the next acquire builds a new one.
  if (entries.empty()) zags_helpercache::dropNode(db, cache);
}

// Gives what serves the whole database, a single model or the forwarding one, without taking a
// share. Null when no helper holds a model.
ZaGsModel* zaGsBaseModel(const ZaDbDatabase* db) {
  ZaGsLayoutHelperIntCache* cache = zags_helpercache::nodeOf(db);
  return cache ? cache->model() : nullptr;
}
