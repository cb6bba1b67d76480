// The DGN services the module publishes in the system registry while it is
// loaded: the event source and editor, the extra element customization
// services and the long-transaction manager. Their operations come with the
// editor, customization and long-transaction code; here they are the
// objects the registry holds.
#pragma once

#include <cstdint>
#include <map>

#include "runtime/rx/RxClass.h"

class ZaDgRxEvent : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgRxEvent);
};

class ZaDgEditor : public ZaDgRxEvent {
 public:
  ZA_DECLARE_MEMBERS(ZaDgEditor);
};

class ZaDgRxEventImpl : public ZaDgEditor {
 public:
  ZA_DECLARE_MEMBERS(ZaDgRxEventImpl);
};

/// The one object kept under both "ZaDgEditor" and "ZaDgRxEvent".
class ZaDgEditorImpl : public ZaDgRxEventImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDgEditorImpl);
};

class ZaDgExtraElementCustomizationServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgExtraElementCustomizationServices);
  /// Creates one object through the class record and keeps it under
  /// "ZaDgExtraElementCustomizationServices"; throws
  /// ZaError(eNotInitializedYet) while the class is not registered.
  static void registerExtraElementCustomizationServices();
  static void unregisterExtraElementCustomizationServices();
};

class ZaDgExtraElementCustomizationServicesImpl : public ZaDgExtraElementCustomizationServices {
 public:
  ~ZaDgExtraElementCustomizationServicesImpl() override = default;

 private:
  std::map<std::uint64_t, ZaSmartPtr<ZaRxClass>> m_classes;
};

class ZaDgApLongTransactionManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgApLongTransactionManager);
};

class ZaDgApLongTransactionManagerImpl : public ZaDgApLongTransactionManager {};

/// The registry keys of the services.
extern const wchar_t* const kZaDgEditorKey;
extern const wchar_t* const kZaDgRxEventKey;
extern const wchar_t* const kZaDgCustomizationKey;
extern const wchar_t* const kZaDgLongTransactionKey;
