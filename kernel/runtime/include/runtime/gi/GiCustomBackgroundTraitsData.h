// The property record behind a custom background's traits: named variants,
// kept in code-point order of their names.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "runtime/gi/GiVariant.h"
#include "runtime/text/ZaString.h"

/// Traits data of a custom background: a kind tag (17 marks this kind; the
/// owner sets it) and a map of named variants, created on the first
/// setProperty.
class ZaGiCustomBackgroundTraitsData {
 public:
  std::int32_t type() const { return m_type; }
  void setType(std::int32_t type) { m_type = type; }

  /// The stored variant (no reference added), or null.
  ZaGiVariant* property(const ZaString& name) const;
  /// Stores `value` under `name` with a reference; null is stored as null.
  void setProperty(const ZaString& name, const ZaGiVariant* value);
  /// Drops the map and all its entries.
  void clear() { m_pProperties.reset(); }
  /// Equal maps: the same names in order with equivalent variants (both
  /// null counts as equal); both without a map are equal.
  bool compare(const ZaGiCustomBackgroundTraitsData& other) const;

 private:
  struct CodePointLess {
    bool operator()(const ZaString& a, const ZaString& b) const { return a.compare(b) < 0; }
  };
  using Map = std::map<ZaString, ZaSmartPtr<ZaGiVariant>, CodePointLess>;

  std::int32_t m_type = 0;
  std::unique_ptr<Map> m_pProperties;
};
