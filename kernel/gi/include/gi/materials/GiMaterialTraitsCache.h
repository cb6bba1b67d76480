// The per-view cache of material traits: a material is opened once per
// id change, pseudo-materials (or every material) once per view.
#pragma once

#include <cstdint>
#include <map>

#include "gi/materials/GiMaterialTraitsData.h"
#include "gi/materials/GiMaterialTraitsTaker.h"

class ZaGiContext;

class ZaGiMaterialTraitsCache {
 public:
  /// 0 nothing cached (outside a view), 1 only the pseudo-materials, 2
  /// every material.
  enum CacheMode : std::uint32_t { kNoCache = 0, kPseudoMaterials = 1, kAllMaterials = 2 };
  /// The flags of the by-block and by-layer pseudo-materials.
  static constexpr std::uint32_t kPseudoMask = 0x60000;

  ZaGiMaterialTraitsCache() : m_taker(m_current) {}

  CacheMode cacheMode() const { return m_mode; }
  void setCacheMode(CacheMode mode) { m_mode = mode; }
  void clear() { m_cache.clear(); }
  /// The record being worked on.
  ZaGiMaterialTraitsData& current() { return m_current; }
  std::uint32_t lastFlags() const { return m_lastFlags; }
  /// Makes the traits of `materialId` current: from the cache, else by
  /// opening the material through `context` and letting it fill the record.
  void load(ZaDbStub* materialId, ZaGiContext& context);

 private:
  struct CacheEntry {
    ZaGiMaterialTraitsData data;
    std::uint32_t flags = 0;
  };
  ZaGiMaterialTraitsData m_current;
  ZaGiMaterialTraitsTaker m_taker;
  CacheMode m_mode = kNoCache;
  std::map<ZaDbStub*, CacheEntry> m_cache;
  std::uint32_t m_lastFlags = 0;
};
