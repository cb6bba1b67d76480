// A multileader tidied after loading: the override bits old files leave
// implied, the block content of old files placed at the landing, the
// attribute labels tied to their definitions, the per-scale text or block
// content brought in step with the default context, the round-trip data
// of older files taken back, and one default among the per-scale data.
#include <algorithm>
#include <cmath>
#include <set>

#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttributeDefinition.h"

namespace ZaDbMLeaderComposeDetail {
bool same(double a, double b) { return std::fabs(a - b) <= 1e-10; }

/// The attribute definition at a 1-based position among those of a block.
ZaDbObjectId attDefByIndex(const ZaDbObjectId& blockId, std::int16_t index) {
  ZaSmartPtr<ZaDbObject> obj;
  if (blockId.isNull() || blockId.openObject(obj, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
  if (!block || !block->hasAttributeDefinitions()) return ZaDbObjectId();
  std::int16_t n = 0;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (ZaDbAttributeDefinition::cast(e.get()) && ++n == index) return e->objectId();
  }
  return ZaDbObjectId();
}

bool isAttDef(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  return !id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk && ZaDbAttributeDefinition::cast(obj.get());
}

/// Labels tied to their definitions, each index once.
void repairLabels(ZaDbMLeaderImpl* m, const MLContent_Block* block) {
  std::set<std::int16_t> seen;
  for (unsigned i = 0; i < m->m_labels.length();) {
    ML_Label& l = m->m_labels[i];
    bool drop = false;
    if (isAttDef(l.m_attDefId)) {
      drop = !seen.insert(l.m_index).second;
    } else if (!block || block->m_blockId.isNull()) {
      drop = true;
    } else if (ZaDbObjectId found = attDefByIndex(block->m_blockId, l.m_index); !found.isNull()) {
      drop = !seen.insert(l.m_index).second;
      if (!drop) l.m_attDefId = found;
    }
    if (drop) m->m_labels.removeAt(i);
    else ++i;
  }
}

/// Old files keep a disabled landing and dog-leg without their override
/// bits; a block of a file up to R2007 without dog-leg sits at the
/// landing's end.
void repairOldFields(ZaDbMLeaderImpl* m, ZaDb::DwgVersion version, MLContent_Block* block) {
  if (!m->isOverride(ZaDbMLeader::kEnableLanding) && !m->m_enableLanding) m->setOverride(ZaDbMLeader::kEnableLanding, true);
  if (!m->isOverride(ZaDbMLeader::kEnableDogleg) && !m->m_enableDogleg) m->setOverride(ZaDbMLeader::kEnableDogleg, true);
  ZaDbMLeaderAnnotContextImpl& d = m->m_defaultContext;
  if (version > ZaDb::kDHL_1021 || m->m_enableDogleg || !same(d.m_scale, 1.0) ||
      m->m_leaderLineType == ZaDbMLeaderStyle::kSplineLeader || !block)
    return;
  if (!d.m_leaderRoots.isEmpty()) {
    const ML_LeaderRoot& r = d.m_leaderRoots[0];
    d.m_contentBasePoint = r.m_lastLeaderPoint + r.m_doglegDirection * m->m_doglegLength;
  }
  block->m_location = d.m_contentBasePoint;
}

/// The per-scale record in use, when it is multileader data.
ZaDbMLeaderObjectContextData* currentData(ZaDbObject* object, ZaDbMLeaderImpl* m,
                                          ZaSmartPtr<ZaDbObjectContextData>& keep) {
  keep = m->getCurrentContextData(object);
  return ZaDbMLeaderObjectContextData::cast(keep.get()).get();
}

/// The round-trip xrecord of the extension dictionary, open for write.
ZaSmartPtr<ZaDbXrecord> roundTripOf(const ZaDbObject* object) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  if (dictId.isNull() || dictId.isErased()) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return ZaSmartPtr<ZaDbXrecord>();
  return ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
}

const MLContent_Text* textOf(const ZaDbMLeaderAnnotContextImpl& c) {
  return static_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent));
}
}  // namespace ZaDbMLeaderComposeDetail

namespace ZaDbMLeaderComposeDetail {
bool inAnonymousBlock(const ZaDbObject* object) {
  ZaSmartPtr<ZaDbObject> owner;
  if (object->ownerId().isNull() || object->ownerId().openObject(owner, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(owner.get());
  return block && block->isAnonymous();
}

/// Whether the first leader points of one root pair leave it open which
/// context moved: at scale 1 with equal scales a moved point, at another
/// scale an unmoved one.
bool undecided(const ML_LeaderRoot& a, const ML_LeaderRoot& b, double s, bool sameScales) {
  if (!a.m_hasLastLeaderPoint || !b.m_hasLastLeaderPoint) return true;
  if (a.m_leaderLines.length() != b.m_leaderLines.length() || a.m_leaderLines.isEmpty()) return true;
  const ZaGePoint3dArray &pa = a.m_leaderLines[0].m_points, &pb = b.m_leaderLines[0].m_points;
  if (pa.length() != 1 || pb.length() != 1) return true;
  if (pa[0].isEqualTo(pb[0])) return !same(s, 1.0);
  return same(s, 1.0) && sameScales;
}

/// After loading, whether the text repair waits for a later check (the
/// check then stays pending).
bool repairWaits(ZaDbMLeaderImpl* m, const ZaDbObject* object, const ZaDbMLeaderAnnotContextImpl& d,
                 const ZaDbMLeaderAnnotContextImpl& p, double s) {
  m->m_loadedWithDefaultContext = true;
  if (inAnonymousBlock(object)) return true;
  const unsigned n = std::min(d.m_leaderRoots.length(), p.m_leaderRoots.length());
  for (unsigned i = 0; i < n; ++i)
    if (undecided(d.m_leaderRoots[i], p.m_leaderRoots[i], s, same(d.m_scale, p.m_scale))) return true;
  m->m_loadedWithDefaultContext = false;
  return false;
}

/// A block content that lags behind the default context's takes it.
void repairBlock(const ZaDbMLeaderAnnotContextImpl& d, ZaDbMLeaderAnnotContextImpl& p) {
  const auto* db = static_cast<const MLContent_Block*>(d.getContent(ZaDbMLeaderStyle::kBlockContent));
  const auto* pb = static_cast<const MLContent_Block*>(p.getContent(ZaDbMLeaderStyle::kBlockContent));
  if (!pb || d.m_leaderRoots.length() != p.m_leaderRoots.length()) return;
  if (!d.m_leaderRoots.isEmpty() && !same(d.m_scale, p.m_scale)) return;
  if (!db->m_location.isEqualTo(pb->m_location)) p.copyFrom(d);
}
}  // namespace ZaDbMLeaderComposeDetail

// A file saved while the default context was current may leave the
// per-scale record in use behind it, or the other way round.
void ZaDbMLeaderImpl::checkForAnnoBug(ZaDbObject* object, bool deferAllowed) {
  using namespace ZaDbMLeaderComposeDetail;
  if (!object) return;
  ZaSmartPtr<ZaDbObjectContextData> keep;
  ZaDbMLeaderObjectContextData* x = currentData(object, this, keep);
  ZaDbMLeaderAnnotContextImpl* p = x ? ZaDbMLeaderObjectContextData::getImpl(x) : nullptr;
  ZaDbMLeaderAnnotContextImpl& d = m_defaultContext;
  if (!m_loadedWithDefaultContext) {
    const MLContent_Text* pt = p && p != &d ? textOf(*p) : nullptr;
    const MLContent_Text* dt = textOf(d);
    if (x && !x->isDefaultContextData() && pt && dt && !pt->m_text.isEmpty() && pt->m_text != dt->m_text) d.copyFrom(*p);
    return;
  }
  m_loadedWithDefaultContext = false;
  double s = 1.0;
  if (!m_enableAnnotationScale || !p || x->getScale(s) != eOk) return;
  if (d.getContent(ZaDbMLeaderStyle::kBlockContent)) return repairBlock(d, *p);
  if (!textOf(d)) return;
  if (!textOf(*p)) return p->copyFrom(d);
  if (d.m_leaderRoots.length() != 1 || p->m_leaderRoots.length() != 1) return;
  if (d.m_leaderRoots[0].m_lastLeaderPoint.isEqualTo(p->m_leaderRoots[0].m_lastLeaderPoint)) return;
  if (deferAllowed && repairWaits(this, object, d, *p, s)) return;
  if (same(d.m_scale, p->m_scale)) p->copyFrom(d);
}

void ZaDbMLeaderImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMLeaderComposeDetail;
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  ZaDbMLeaderStyleImpl::clearVersionXData(object);
  auto* block = static_cast<MLContent_Block*>(m_defaultContext.getContent(ZaDbMLeaderStyle::kBlockContent));
  repairOldFields(this, version, block);
  repairLabels(this, block);
  checkForAnnoBug(object, true);
  if (ZaSmartPtr<ZaDbXrecord> xrec = roundTripOf(object)) composeForLoadXrec(object, saveType, version, &m_defaultContext, xrec.get());
  const bool duplicates = hasDuplicatedDefaultContextData(object);
  syncDefaultAnnotationContextData(object, saveType, version, true);
  if (duplicates && contextDataManager()) contextDataManager()->saveToExtensionDictionary(object);
}

bool ZaDbMLeaderImpl::hasDuplicatedDefaultContextData(ZaDbObject* object) const {
  ZaDbObjectContextDataManager* manager = contextDataManager();
  if (!object || !m_enableAnnotationScale || !manager) return false;
  ZaDbContextDataSubManager* store = manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!store) return false;
  int defaults = 0;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
    if (ZaSmartPtr<ZaDbObjectContextData> data = it.contextData(); data && data->isDefaultContextData()) ++defaults;
  return defaults > 1;
}
