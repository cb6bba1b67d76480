// The fixed numbers of the built-in database classes: a DWG object's type
// number 1 to 82 names its class directly, and every built-in class finds
// its own run-time class record in its slot.
//
//   type 19 in a DWG file  ->  getClass(19)  ->  "AcDbLine" ("LINE")
//   dwgType(ZaDbLayout::desc())  ->  82
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

/// Slot pointers of the built-in classes: slot i holds the class record of
/// slot i while it is registered, null otherwise.
extern ZaRxClass* g_zaDbRegistredDwgClasses[87];

/// The fixed values of one slot.
struct ZaDbDwgClassRow {
  std::uint16_t slot;
  /// Run-time class name (as files carry it) and DXF name; null for the
  /// slots no class uses.
  const wchar_t* className;
  const wchar_t* dxfName;
  /// The run-time class name of the parent.
  const wchar_t* parentName;
  int dwgVersion;
  int maintVersion;
  std::uint32_t proxyFlags;
  std::uint32_t customFlags;
};

/// The map of slots 0 to 86: 1 to 82 are DWG type numbers (9, 54, 55, 58,
/// 59 and 75 unused), 83 the proxy object, 84 the proxy entity, 85 the
/// vertex base and 86 the dimension base. No lock of its own: classes
/// register while modules load.
class ZaDbDwgClassMap {
 public:
  static constexpr std::uint16_t kSlots = 87;
  static constexpr std::uint16_t kLastTypeNumber = 82;

  /// Clears every slot pointer.
  ZaDbDwgClassMap();
  ~ZaDbDwgClassMap();
  ZaDbDwgClassMap(const ZaDbDwgClassMap&) = delete;
  ZaDbDwgClassMap& operator=(const ZaDbDwgClassMap&) = delete;

  /// Registers a class in `slot` under `className`, with the map's
  /// application name, and enters it in the class dictionary. Throws
  /// ZaError(eInvalidIndex) above slot 86, ZaError(eDuplicateKey) for a
  /// slot already taken; nothing changes then.
  void initEntry(std::uint16_t slot, ZaRxClass* parent, ZaPseudoConstructor pseudoConstructor,
                 const ZaString& className, const ZaString& dxfName, int dwgVersion, int maintVersion,
                 std::uint32_t proxyFlags, std::uint32_t customFlags);
  /// initEntry with the values of the slot's row.
  void initBuiltIn(std::uint16_t slot, ZaRxClass* parent, ZaPseudoConstructor pseudoConstructor);
  /// Throws ZaError(eInvalidIndex) above 86, ZaError(eNotInitializedYet)
  /// for a slot not registered.
  void uninitEntry(std::uint16_t slot);
  /// The slot (1 to 82) of a class of this map; 0 for any other class.
  std::uint16_t dwgType(const ZaRxClass* cls) const;
  bool has(const ZaRxClass* cls) const { return dwgType(cls) != 0; }
  /// The class record of a type number 0 to 82: the registered one, or the
  /// empty record of the slot. Above 82 throws ZaError(eInvalidInput).
  ZaRxClass* getClass(std::uint16_t typeNumber) const;
  /// The address of the slot's pointer; above 86 throws
  /// ZaError(eInvalidInput).
  ZaRxClass** getDesc(std::uint16_t slot) const;
  const ZaString& appName() const { return m_appName; }
  /// The fixed row of a slot (slots 0 to 86); null above.
  static const ZaDbDwgClassRow* row(std::uint16_t slot);

 private:
  ZaString m_appName;
  ZaRxClass* m_empty[kLastTypeNumber + 1] = {};
};

/// The process-wide map, made on first use.
ZaDbDwgClassMap* zaDbDwgClassMap();
/// getDesc on the process-wide map.
ZaRxClass** zadbDwgClassMapDesc(std::uint16_t slot);
