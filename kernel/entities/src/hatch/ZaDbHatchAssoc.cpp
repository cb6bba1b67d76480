// Associative boundaries: loops built from boundary entities, the hatch
// tied to its sources through persistent reactors, marked loops rebuilt
// from their sources.
#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbHandle.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchBoundary.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaDbHatchAssocDetail {
/// Text, MText, attributes and feature control frames are boxed: their
/// loops are text boxes.
bool isTextBoxSource(const ZaDbObject* o) {
  return ZaDbText::cast(o).get() || ZaDbMText::cast(o).get() || ZaDbFcf::cast(o).get();
}

/// Appends the edges of `source` to `edges`.
void appendEdges(const ZaDbObject* source, const ZaGePlane& plane, ZaArray<ZaGeCurve2d*>& edges) {
  const ZaDbEntity* ent = ZaDbEntity::cast(source).get();
  // An object that is no entity adds nothing and raises no error; callers notice only when the
  // whole edge list stays empty.
  if (!ent) return;
  // The curves are new, and the loop whose array receives them becomes their owner.
  ZaArray<ZaGeCurve2d*> more = zadbCreateEdgesFromEntity(ent, plane, true);
  for (ZaGeCurve2d* c : more) edges.append(c);
}

/// Ties `hatch` to the source `id` unless it is tied already; false when
/// the source does not open.
bool tieTo(const ZaDbObjectId& id, const ZaDbObjectId& hatch) {
  ZaSmartPtr<ZaDbObject> source;
  if (id.isNull() || id.openObject(source, ZaDb::kForRead) != eOk) return false;
  // The source is opened for reading and upgraded only when the reactor is missing, so tying again
  // neither lists the hatch twice nor modifies the source.
  if (!source->hasPersistentReactor(hatch)) {
    source->upgradeOpen();
    source->addPersistentReactor(hatch);
  }
  return true;
}

bool databaseLoading(const ZaDbObject* o) {
  ZaDbDatabase* db = o->database();
  // An object outside any database counts as loading, which makes subClose and openedForModify
  // leave it alone.
  return !db || ZaDbDatabaseImpl::getImpl(db)->isDatabaseLoading();
}

bool listsHandle(const ZaDbHatchImpl::Loop& loop, const ZaDbHandle& handle) {
  for (const ZaDbObjectId& id : loop.m_sourceIds)
    if (!id.isNull() && id.getHandle() == handle) return true;
  return false;
}
}  // namespace ZaDbHatchAssocDetail

using namespace ZaDbHatchAssocDetail;

// ----- Loops from entities -----

void ZaDbHatchImpl::Loop::setFromIds(const ZaArray<ZaDbObjectId>& ids, const ZaGePlane& plane, std::int32_t loopType,
                                     bool associative, const ZaDbObjectId& hatchId, bool order) {
  if (ids.isEmpty()) return;
  bool firstIsText = false;
  // Sources are opened for writing only when a reactor will be added to them below. Without a
  // hatch id there is nothing to tie yet, so reading is enough.
  const ZaDb::OpenMode mode = associative && !hatchId.isNull() ? ZaDb::kForWrite : ZaDb::kForRead;
  ZaArray<ZaGeCurve2d*>& edges = segments();
  for (unsigned i = 0; i < ids.length(); ++i) {
    ZaSmartPtr<ZaDbObject> source = ids[i].safeOpenObject(mode);
    appendEdges(source.get(), plane, edges);
    // The first source alone decides whether the loop is a text box, whatever follows it.
    if (i == 0) firstIsText = isTextBoxSource(source.get());
  }
  if (edges.isEmpty()) throw ZaError(eInvalidInput);
  if (order) orderToBeClosed();
  // The boundary is stored as edges, so kPolyline is removed even if the caller passed it;
  // otherwise segments() would refuse the loop.
  m_flags = (loopType | (firstIsText ? ZaDbHatch::kTextbox : 0)) & ~ZaDbHatch::kPolyline;
  if (!associative) return;
  m_sourceIds = ids;
  if (!hatchId.isNull())
    for (const ZaDbObjectId& id : ids) tieTo(id, hatchId);
}

// The rebuilding counterpart of setFromIds, which bears lost sources. False means the loop cannot
// be kept; sources that yield no edges throw eInvalidInput; edges that cannot be ordered leave a
// loop flagged kNotClosed. No reactors are added.
bool ZaDbHatchImpl::Loop::setFromIdsProjected(const ZaArray<ZaDbObjectId>& ids, const ZaGePlane& plane,
                                              std::int32_t loopType, bool order) {
  if (ids.isEmpty()) return false;
  ZaArray<ZaDbObjectId> kept;
  ZaArray<ZaGeCurve2d*>& edges = segments();
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> source;
    if (id.isNull() || id.openObject(source, ZaDb::kForRead) != eOk) {
      if (loopType & ZaDbHatch::kExternal) return false;
      // A lost source of an inner loop keeps its place as a null id: {A, lost, C} becomes {A,
      // null, C}. An external loop is given up at once instead.
      kept.append(ZaDbObjectId());
      continue;
    }
    appendEdges(source.get(), plane, edges);
    kept.append(id);
  }
  bool anyLive = false;
  for (const ZaDbObjectId& id : kept) anyLive = anyLive || !id.isNull();
  if (!anyLive) return false;
  // An earlier kNotClosed verdict is dropped first, since the ordering below decides it anew.
  // Flags and ids are set before the throw, so updateAssociativeLoops can keep the loop after
  // catching it.
  m_flags = loopType & ~ZaDbHatch::kPolyline & ~ZaDbHatch::kNotClosed;
  m_sourceIds = kept;
  if (edges.isEmpty()) throw ZaError(eInvalidInput);
  try {
    if (order) orderToBeClosed();
  } catch (const ZaError&) {
    m_flags |= ZaDbHatch::kNotClosed;
  }
  return true;
}

ZaGePlane ZaDbHatchImpl::plane() const { return ZaGePlane(ZaGePoint3d::kOrigin + m_normal * m_elevation, m_normal); }

void ZaDbHatch::appendLoop(std::int32_t loopType, const ZaArray<ZaDbObjectId>& ids, bool ordered) {
  insertLoopAt(numLoops(), loopType, ids, ordered);
}

void ZaDbHatch::insertLoopAt(int index, std::int32_t loopType, const ZaArray<ZaDbObjectId>& ids, bool ordered) {
  assertReadEnabled();
  ZaDbHatchImpl& h = *hatchImpl();
  // A new hatch passes no id, so its sources are not tied here; subClose ties them when the hatch
  // is first closed.
  const ZaDbObjectId hatchId = isNewObject() ? ZaDbObjectId() : objectId();
  ZaDbHatchImpl::Loop loop;
  // A solid fill has its edges ordered even if the caller did not ask for it.
  loop.setFromIds(ids, h.plane(), loopType, h.m_associative, hatchId, ordered || h.m_solidFill);
  assertWriteEnabled();
  h.clearStrokeCache();
  if (index < 0 || index > numLoops()) throw ZaError_InvalidIndex();
  h.m_loops.insertAt(index, loop);
}

// ----- Sources -----

void ZaDbHatch::setAssocObjIdsAt(int index, const ZaArray<ZaDbObjectId>& ids) {
  assertWriteEnabled();
  if (index < 0 || index >= numLoops()) throw ZaError_InvalidIndex();
  hatchImpl()->m_loops[index].m_sourceIds = ids;
  // The sources of a new associative hatch are tied in subClose.
  if (isNewObject()) return;
  for (const ZaDbObjectId& id : ids) tieTo(id, objectId());
}

// On the first close an associative hatch is tied to its sources; on later closes marked loops are
// rebuilt through updateAtClose. Nothing happens while the database is loading or before the hatch
// has an id.
void ZaDbHatch::subClose() {
  ZaDbEntity::subClose();
  ZaDbHatchImpl& h = *hatchImpl();
  if (!h.m_associative || databaseLoading(this) || objectId().isNull()) return;
  if (!isNewObject()) return updateAtClose();
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops)
    for (const ZaDbObjectId& id : loop.m_sourceIds)
      if (!tieTo(id, objectId())) {
        // One source that cannot be tied ends the association of the whole hatch, not just of its
        // loop, so no loop is left following only some of its sources.
        h.m_associative = false;
        for (ZaDbHatchImpl::Loop& each : h.m_loops) each.m_sourceIds.clear();
        return;
      }
}

// Called before the source changes, so loops are only marked here. The flag set at the end makes
// the next updateAtClose skip the rebuild, which would read the old geometry; a later close does
// it.
void ZaDbHatch::openedForModify(const ZaDbObject* source) {
  assertNotifyEnabled();
  if (!source || databaseLoading(this) || source->isNewObject() || !source->isModified()) return;
  if (isNewObject() || !hatchImpl()->m_associative) return;
  assertWriteEnabled();
  hatchImpl()->findAssociativeLoop(source->objectId().getHandle());
  hatchImpl()->m_markedInNotification = true;
}

void ZaDbHatch::updateAtClose() {
  ZaDbHatchImpl& h = *hatchImpl();
  if (h.m_markedInNotification) {
    h.m_markedInNotification = false;  // the source has not changed yet
    return;
  }
  // The rebuild runs as the last condition, so it is reached only for a modified hatch with marked
  // loops. The lines below run only when it fails: the hatch then keeps its present boundary and
  // stops being associative.
  if (!isModified() || h.m_modifiedLoops.empty() || h.updateAssociativeLoops()) return;
  setAssociative(false);
  h.m_modifiedLoops.clear();
}

// ----- Marked loops -----

void ZaDbHatchImpl::findAssociativeLoop(const ZaDbHandle& handle) {
  for (unsigned i = 0; i < m_loops.length(); ++i)
    if (!m_loops[i].isDerived() && listsHandle(m_loops[i], handle)) m_modifiedLoops.insert(std::uint16_t(i));
}

ZaResult ZaDbHatch::markModifiedLoop(std::uint16_t index) {
  assertWriteEnabled();
  if (index >= numLoops()) return eInvalidInput;
  hatchImpl()->m_modifiedLoops.insert(index);
  return eOk;
}

ZaResult ZaDbHatch::markModifiedLoop(const ZaDbHandle& handle) {
  if (handle.isNull()) return eInvalidInput;
  assertWriteEnabled();
  const std::size_t before = hatchImpl()->m_modifiedLoops.size();
  hatchImpl()->findAssociativeLoop(handle);
  // Success means that at least one new mark was set. A handle whose loops were all marked before
  // gives eInvalidInput, just like one that no loop lists.
  return hatchImpl()->m_modifiedLoops.size() > before ? eOk : eInvalidInput;
}

ZaResult ZaDbHatch::unmarkModifiedLoop(std::uint16_t index) {
  assertWriteEnabled();
  return hatchImpl()->m_modifiedLoops.erase(index) ? eOk : eInvalidInput;
}

ZaResult ZaDbHatch::unmarkModifiedLoop(const ZaDbHandle& handle) {
  if (handle.isNull()) return eInvalidInput;
  assertWriteEnabled();
  bool removed = false;
  ZaDbHatchImpl& h = *hatchImpl();
  for (unsigned i = 0; i < h.m_loops.length(); ++i)
    if (listsHandle(h.m_loops[i], handle)) removed = h.m_modifiedLoops.erase(std::uint16_t(i)) > 0 || removed;
  return removed ? eOk : eInvalidInput;
}

void ZaDbHatch::getMarkedModifiedLoops(ZaArray<std::uint16_t>& loops) const {
  assertReadEnabled();
  loops.clear();
  // The marks are kept in a std::set, so the indices come out ascending and without repeats.
  for (std::uint16_t i : hatchImpl()->m_modifiedLoops) loops.append(i);
}

void ZaDbHatch::clearMarkModifiedLoops() {
  assertWriteEnabled();
  hatchImpl()->m_modifiedLoops.clear();
}

// Rebuilds on request instead of at close. A failure is only reported as eInvalidInput; the
// association stays, whereas updateAtClose would end it.
ZaResult ZaDbHatch::updateMarkedLoops() {
  if (hatchImpl()->m_modifiedLoops.empty()) return eEmptySet;
  assertWriteEnabled();
  try {
    return hatchImpl()->updateAssociativeLoops() ? eOk : eInvalidInput;
  } catch (const ZaError&) {
    return eInvalidInput;
  }
}

// ----- Rebuilding marked loops -----

namespace ZaDbHatchAssocDetail {
/// The flags of a rebuilt loop that is to go.
constexpr std::int32_t kLoopToRemove = -1;

using Fresh = std::vector<ZaDbHatchImpl::Loop>;

/// Whether no loop would be closed after the marked ones are replaced.
bool noneClosedAfter(const ZaArray<ZaDbHatchImpl::Loop>& loops, const std::set<std::uint16_t>& marked,
                     const Fresh& fresh) {
  auto next = fresh.begin();
  for (unsigned i = 0; i < loops.length(); ++i) {
    const bool isMarked = marked.count(std::uint16_t(i)) > 0;
    // The rebuilt loops are in the ascending order of the marks, one per mark, so the iterator
    // moves on only at a marked index. The caller checks that the counts agree.
    const ZaDbHatchImpl::Loop& loop = isMarked ? *next++ : loops[i];
    if (!loop.isNotClosed()) return false;
  }
  return true;
}

/// The marked loops replaced by their rebuilt ones, the ones to go
/// removed; false (nothing changed) when an external loop would go or no
/// loop would be left.
bool replaceForNewLoops(ZaArray<ZaDbHatchImpl::Loop>& loops, const std::set<std::uint16_t>& marked,
                        const Fresh& fresh) {
  const std::vector<std::uint16_t> at(marked.begin(), marked.end());
  std::vector<std::uint16_t> gone;
  for (std::size_t k = 0; k < at.size(); ++k) {
    if (fresh[k].m_flags != kLoopToRemove) continue;
    // This pass only collects and tests; loops are changed after both refusals are past, so a
    // false return leaves the array as it was.
    if (loops[at[k]].m_flags & ZaDbHatch::kExternal) return false;
    gone.push_back(at[k]);
  }
  if (gone.size() == loops.length()) return false;
  for (std::size_t k = 0; k < at.size(); ++k)
    if (fresh[k].m_flags != kLoopToRemove) loops[at[k]] = fresh[k];
  // Removal goes from the back so that earlier indices stay valid: with 1 and 3 to go, removing 1
  // first would move loop 3 to index 2.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) loops.removeAt(*it);
  return true;
}
}  // namespace ZaDbHatchAssocDetail

bool ZaDbHatchImpl::updateAssociativeLoops() {
  if (m_modifiedLoops.empty()) return true;
  // Rebuilt loops are gathered here first, so any failure on the way leaves the present loops and
  // the marks untouched.
  Fresh fresh;
  for (std::uint16_t i : m_modifiedLoops) {
    if (i >= m_loops.length()) return false;
    const Loop& old = m_loops[i];
    // A marked derived loop adds nothing to the list, so the size test after the loop refuses the
    // whole update.
    if (old.isDerived()) continue;
    Loop& loop = fresh.emplace_back();
    try {
      if (!loop.setFromIdsProjected(old.m_sourceIds, plane(), old.m_flags, m_solidFill)) {
        if (old.m_flags & ZaDbHatch::kExternal) return false;
        loop.m_flags = kLoopToRemove;
      }
    } catch (const ZaError& e) {
      // This code also comes from sources that open but yield no edges. Such a loop is kept as not
      // closed, with its ids, so it can be rebuilt later; other errors stop the update.
      if (e.code() != eInvalidInput) return false;
      loop.m_flags |= ZaDbHatch::kNotClosed;
    }
  }
  if (fresh.size() != m_modifiedLoops.size()) return false;
  // A solid fill, or a pattern found too dense, needs at least one closed loop to remain.
  if ((m_solidFill || m_tooDense) && noneClosedAfter(m_loops, m_modifiedLoops, fresh)) return false;
  const bool replaced = replaceForNewLoops(m_loops, m_modifiedLoops, fresh);
  // Marks and strokes are dropped even when the replacement is refused, so a repeated call finds
  // nothing marked and returns true.
  m_modifiedLoops.clear();
  clearStrokeCache();
  return replaced;
}
