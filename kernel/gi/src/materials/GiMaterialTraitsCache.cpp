/*
 * Fetches a material's traits, from the cache where the mode allows, otherwise by opening the
 * drawable.
 */
#include "gi/materials/GiMaterialTraitsCache.h"

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"

void ZaGiMaterialTraitsCache::load(ZaDbStub* materialId, ZaGiContext& context) {
  if (!materialId) {
    m_current = ZaGiMaterialTraitsData();
    return;
  }
  if (m_mode != kNoCache) {
    const auto found = m_cache.find(materialId);
    if (found != m_cache.end()) {
      m_lastFlags = found->second.flags;
      // Entries with pseudo flags refresh only m_lastFlags; m_current stays untouched.
      if (!(m_lastFlags & kPseudoMask)) m_current = found->second.data;
      return;
    }
  }
  ZaSmartPtr<ZaGiDrawable> material = context.openDrawable(materialId);
  // A failed open changes neither data nor flags.
  if (material.isNull()) return;
  m_lastFlags = material->setAttributes(&m_taker);
  if (m_mode == kAllMaterials || (m_mode != kNoCache && (m_lastFlags & kPseudoMask)))
    m_cache[materialId] = CacheEntry{m_current, m_lastFlags};
}
