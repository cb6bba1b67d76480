// The element class map: from a stored element's type and key to the
// run-time class that makes an empty element of that kind.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/rx/RxClass.h"

/// 128 rows of fixed slots, one row per element type, and an overflow map
/// for registrations outside them. Owned by the "VN_Db" module object.
class ZaDgnClassMap {
 public:
  static constexpr std::uint32_t kRowCount = 128;
  /// The pair abstract classes register under; it is ignored.
  static constexpr std::uint16_t kAbstractType = 0xFFFF;
  static constexpr std::uint8_t kAbstractKey = 0xFF;

  ZaDgnClassMap();
  ~ZaDgnClassMap() = default;
  ZaDgnClassMap(const ZaDgnClassMap&) = delete;
  ZaDgnClassMap& operator=(const ZaDgnClassMap&) = delete;

  void registerClass(std::uint16_t type, std::uint8_t key, ZaRxClass* cls);
  void unregisterClass(std::uint16_t type, std::uint8_t key);
  /// The class of (type, key) by the fixed slot, else the overflow map; null
  /// when none.
  ZaRxClass* findClass(std::uint16_t type, std::uint8_t key) const;
  /// The number of slots of a type's row (0 beyond the rows).
  std::uint32_t slotCount(std::uint16_t type) const;
  /// Every class held, fixed slots and overflow together.
  std::uint32_t classCount() const;

  /// The key the reader looks a stored element up with: the 3D flag for
  /// the 2D/3D kinds, the subtype for the kinds split by subtype, else 0.
  static std::uint8_t lookupKey(std::uint16_t type, std::uint32_t subtype, bool is3d);

 private:
  struct SubClassArray {
    std::vector<ZaSmartPtr<ZaRxClass>> slots;
  };
  ZaSmartPtr<ZaRxClass>* slot(std::uint16_t type, std::uint8_t key);

  std::vector<SubClassArray> m_rows;
  std::map<std::uint32_t, ZaSmartPtr<ZaRxClass>> m_overflow;
};

/// The process's map while the "VN_Db" module object exists, else null.
ZaDgnClassMap* zaDgnClassMap();
/// Set by the module object's constructor and cleared by its destructor.
void zaDgnSetClassMap(ZaDgnClassMap* map);
