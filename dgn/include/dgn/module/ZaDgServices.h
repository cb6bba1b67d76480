// The DGN services the module publishes in the system registry while it is
// loaded: the event source and editor, the extra element customization
// services and the long-transaction manager. Their operations come with the
// editor, customization and long-transaction code; here they are the
// objects the registry holds.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDgRxEvent : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgRxEvent);
};

class ZaDgEditor : public ZaDgRxEvent {
 public:
  ZA_DECLARE_MEMBERS(ZaDgEditor);
};

class ZaDgDatabase;
class ZaDgIdMapping;
class ZaGeMatrix3d;
class ZaGePoint3d;
class ZaDgElementId;

/// The receiver of database-level events; every operation does nothing here.
class ZaDgRxEventReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgRxEventReactor);
  virtual void dgnFileOpened(ZaDgDatabase*, const ZaString&) {}
  virtual void initialDgnFileOpenComplete(ZaDgDatabase*) {}
  virtual void databaseConstructed(ZaDgDatabase*) {}
  virtual void databaseToBeDestroyed(ZaDgDatabase*) {}
  virtual void beginSave(ZaDgDatabase*, const ZaString&) {}
  virtual void saveComplete(ZaDgDatabase*, const ZaString&) {}
  virtual void abortSave(ZaDgDatabase*) {}
  virtual void beginInsert(ZaDgDatabase*, const ZaString&, ZaDgDatabase*) {}
  virtual void beginInsert(ZaDgDatabase*, const ZaGeMatrix3d&, ZaDgDatabase*) {}
  virtual void otherInsert(ZaDgDatabase*, ZaDgIdMapping&, ZaDgDatabase*) {}
  virtual void abortInsert(ZaDgDatabase*) {}
  virtual void endInsert(ZaDgDatabase*) {}
  virtual void wblockNotice(ZaDgDatabase*) {}
  virtual void beginWblock(ZaDgDatabase*, ZaDgDatabase*, const ZaGePoint3d&) {}
  virtual void beginWblock(ZaDgDatabase*, ZaDgDatabase*, ZaDgElementId) {}
  virtual void beginWblock(ZaDgDatabase*, ZaDgDatabase*) {}
  virtual void otherWblock(ZaDgDatabase*, ZaDgIdMapping&, ZaDgDatabase*) {}
  virtual void abortWblock(ZaDgDatabase*) {}
  virtual void endWblock(ZaDgDatabase*) {}
  virtual void beginWblockObjects(ZaDgDatabase*, ZaDgIdMapping&) {}
  virtual void beginDeepClone(ZaDgDatabase*, ZaDgIdMapping&) {}
  virtual void beginDeepCloneXlation(ZaDgIdMapping&) {}
  virtual void abortDeepClone(ZaDgIdMapping&) {}
  virtual void endDeepClone(ZaDgIdMapping&) {}
  virtual void partialOpenNotice(ZaDgDatabase*) {}
};
using ZaDgRxEventReactorPtr = ZaSmartPtr<ZaDgRxEventReactor>;

/// The event object: its reactors in order of registration, each held once
/// with one reference. A notification calls, under the recursive mutex,
/// the reactors of the list as it was when it started that are still
/// registered; an exception of a reactor ends it and goes to the sender.
class ZaDgRxEventImpl : public ZaDgEditor {
 public:
  ZA_DECLARE_MEMBERS(ZaDgRxEventImpl);
  virtual void addReactor(ZaDgRxEventReactor* reactor);
  virtual void removeReactor(ZaDgRxEventReactor* reactor);
  void fire_dgnFileOpened(ZaDgDatabase* database, const ZaString& fileName);
  void fire_initialDgnFileOpenComplete(ZaDgDatabase* database);
  void fire_databaseConstructed(ZaDgDatabase* database);
  void fire_databaseToBeDestroyed(ZaDgDatabase* database);
  // The phases of a deep or wblock clone: `database` is the destination for
  // the begin, the source for a wblock of objects from another database.
  void fire_beginDeepClone(ZaDgDatabase* database, ZaDgIdMapping& idMap);
  void fire_beginWblockObjects(ZaDgDatabase* database, ZaDgIdMapping& idMap);
  void fire_beginDeepCloneXlation(ZaDgIdMapping& idMap);
  void fire_endDeepClone(ZaDgIdMapping& idMap);
  void fire_abortDeepClone(ZaDgIdMapping& idMap);

 private:
  template <class F>
  void fire(F call);
  bool isLive(const ZaDgRxEventReactor* reactor) const;

  std::vector<ZaDgRxEventReactorPtr> m_reactors;
  std::recursive_mutex m_mutex;
};

/// The event object of the system registry ("ZaDgRxEvent"), or null.
ZaSmartPtr<ZaDgRxEvent> zaDgRxEvent();
/// The event object as the implementation that fires; null without one,
/// the wrong-class error for an event object of another class.
ZaSmartPtr<ZaDgRxEventImpl> zadgRxEventImpl();

/// The one object kept under both "ZaDgEditor" and "ZaDgRxEvent".
class ZaDgEditorImpl : public ZaDgRxEventImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDgEditorImpl);
};

/// Maps an element's extended type to a class of the host application.
class ZaDgExtraElementCustomizationServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgExtraElementCustomizationServices);
  virtual void registerExtraElementClass(std::uint64_t extendedType, ZaRxClass* cls) = 0;
  virtual void unregisterExtraElementClass(std::uint64_t extendedType) = 0;
  virtual ZaRxClass* getExtraElementClass(std::uint64_t extendedType) const = 0;

  /// Creates one object through the class record and keeps it under
  /// "ZaDgExtraElementCustomizationServices"; throws
  /// ZaError(eNotInitializedYet) while the class is not registered.
  static void registerExtraElementCustomizationServices();
  static void unregisterExtraElementCustomizationServices();
  /// The registered service, or null.
  static ZaSmartPtr<ZaDgExtraElementCustomizationServices> getExtraElementCustomizationServices();
  static void setupExtraElementClass(std::uint64_t extendedType, ZaRxClass* cls);
  static void removeExtraElementClass(std::uint64_t extendedType);
  static ZaRxClass* getClass(std::uint64_t extendedType);
  /// A new object of the class registered for the type; null without a
  /// service or a class.
  static ZaRxObjectPtr createExtraElement(std::uint64_t extendedType);
};

class ZaDgExtraElementCustomizationServicesImpl : public ZaDgExtraElementCustomizationServices {
 public:
  void registerExtraElementClass(std::uint64_t extendedType, ZaRxClass* cls) override {
    m_classes[extendedType] = cls;
  }
  void unregisterExtraElementClass(std::uint64_t extendedType) override { m_classes.erase(extendedType); }
  ZaRxClass* getExtraElementClass(std::uint64_t extendedType) const override {
    auto it = m_classes.find(extendedType);
    return it == m_classes.end() ? nullptr : it->second;
  }

 private:
  /// The classes are not counted by the map.
  std::map<std::uint64_t, ZaRxClass*> m_classes;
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
