// Observers of database objects: the transient reactor class, the
// evaluation-watcher extension through which some classes forward their
// notifications, and the database-side notices about objects.
#pragma once

#include "runtime/rx/RxClass.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaDbObjectId;

/// A transient observer of one or more objects, held by each observed
/// object's record through a counted pointer. Every notice does nothing by
/// default; exceptions a notice throws reach whoever caused it.
class ZaDbObjectReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectReactor);

  virtual void cancelled(const ZaDbObject*) {}
  virtual void copied(const ZaDbObject*, const ZaDbObject* /*newObject*/) {}
  virtual void erased(const ZaDbObject*, bool /*erasing*/) {}
  virtual void goodbye(const ZaDbObject*) {}
  virtual void openedForModify(const ZaDbObject*) {}
  virtual void modified(const ZaDbObject*) {}
  virtual void modifiedGraphics(const ZaDbObject*) {}
  virtual void subObjModified(const ZaDbObject*, const ZaDbObject* /*subObject*/) {}
  virtual void modifyUndone(const ZaDbObject*) {}
  virtual void modifiedXData(const ZaDbObject*) {}
  virtual void unappended(const ZaDbObject*) {}
  virtual void reappended(const ZaDbObject*) {}
  virtual void objectClosed(const ZaDbObjectId&) {}

  /// The first transient reactor of `object` whose class is exactly `cls`
  /// (derived classes do not match); null when none. Throws
  /// ZaError(eNotOpenForRead) when the object is not open for read.
  static ZaDbObjectReactor* findReactor(const ZaDbObject* object, const ZaRxClass* cls);
};

/// Protocol extension of classes that keep evaluation data: objects that
/// watch another object forward its changes here.
class ZaDbEvalWatcherPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEvalWatcherPE);

  virtual void modified(ZaDbObject* watcher, const ZaDbObject* subject) = 0;
  virtual void openedForModify(ZaDbObject*, const ZaDbObject*) {}
};

/// Turns the database notices about objects off (true) or on again; the
/// objects' own reactors are told either way. Process-wide.
void zadbSetDbNotificationSuppression(bool suppress);
bool zadbIsDbNotificationSuppressed();

// The database's object events, beside the object reactors that the same
// calls serve. Each tells the database's reactors
// (a snapshot, skipping those removed meanwhile) unless suppressed; a null
// database does nothing.
namespace ZaDbDatabaseEvents {
void fire_objectAppended(ZaDbDatabase* db, const ZaDbObject* object);
void fire_objectUnAppended(ZaDbDatabase* db, const ZaDbObject* object);
void fire_objectReAppended(ZaDbDatabase* db, const ZaDbObject* object);
void fire_objectModified(ZaDbDatabase* db, const ZaDbObject* object);
void fire_objectOpenedForModify(ZaDbDatabase* db, const ZaDbObject* object);
void fire_objectErased(ZaDbDatabase* db, const ZaDbObject* object, bool erasing);
}  // namespace ZaDbDatabaseEvents
