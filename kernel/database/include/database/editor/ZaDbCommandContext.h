// Small editor services of the drawing database: the command context with
// its database and its registration per database, the collection of the
// live drawings (kept by listening to the event source), the user IO a
// host implements and the selection tracker that accepts everything.
#pragma once

#include <list>
#include <mutex>

#include "runtime/ed/EdCommandStack.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/rx/RxDictionary.h"
#include "database/root/ZaRxEvent.h"

class ZaDbDatabase;
class ZaDbBaseHostAppServices;
class ZaDbFullSubentPath;
class ZaDbObjectId;
class ZaGsView;

class ZaDbCommandContext : public ZaEdCommandContext {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCommandContext);
  /// The context's drawing; ZaError(eNoDatabase) when it has none.
  virtual ZaDbDatabase* database();
  /// Its drawing's host services, or null.
  virtual ZaDbBaseHostAppServices* appServices();
  /// Stores `context` under "ZADB_CMDCTX:<address of db>" in the system
  /// registry (null removes it); eNoDatabase for a null database.
  static ZaResult registerCommandContext(ZaDbDatabase* db, ZaDbCommandContext* context);
  /// The context stored for `db`, or null; no reference is added.
  static ZaDbCommandContext* registredCommandContext(ZaDbDatabase* db);
};

/// The live drawings of the process, in the order they were made.
class ZaDbDatabaseCollection : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabaseCollection);
  virtual ZaRxIteratorPtr newIterator() = 0;
  virtual int count() = 0;
};

/// The collection; its reactor face (not counted) hears the drawings made
/// and destroyed through the event source.
class ZaDbDatabaseCollectionImpl : public ZaDbDatabaseCollection {
 public:
  ZaDbDatabaseCollectionImpl();
  ~ZaDbDatabaseCollectionImpl() override;
  ZaRxIteratorPtr newIterator() override;
  int count() override;

 private:
  class Reactor : public ZaRxEventReactor {
   public:
    explicit Reactor(ZaDbDatabaseCollectionImpl* owner) : m_owner(owner) {}
    void addRef() override {}
    void release() override {}
    int numRefs() const override { return 1; }
    void databaseConstructed(ZaDbDatabase* db) override;
    void databaseToBeDestroyed(ZaDbDatabase* db) override;

   private:
    ZaDbDatabaseCollectionImpl* m_owner;
  };
  friend class Reactor;
  friend class ZaDbDatabaseIteratorImpl;
  std::list<ZaDbDatabase*> m_databases;
  std::recursive_mutex m_mutex;
  Reactor m_reactor{this};
};

/// Over the collection's drawings; holds the collection's lock for its
/// whole life.
class ZaDbDatabaseIteratorImpl : public ZaRxIterator {
 public:
  ZaDbDatabaseIteratorImpl(std::list<ZaDbDatabase*>* list, std::recursive_mutex* mutex);
  ~ZaDbDatabaseIteratorImpl() override;
  bool done() const override;
  bool next() override;
  /// The drawing here with a reference, or null past the end.
  ZaRxObjectPtr object() const override;

 private:
  std::list<ZaDbDatabase*>* m_list;
  std::recursive_mutex* m_mutex;
  std::list<ZaDbDatabase*>::iterator m_pos;
};

/// The collection stored in the system registry, or null; no reference.
ZaDbDatabaseCollection* zadbDatabaseCollection();
/// The entities module's start and end: the class and the one collection
/// in the registry.
void zaDbRegisterDatabaseCollection();
void zaDbUnregisterDatabaseCollection();

/// The user IO of the drawings, which a host implements.
class ZaDbUserIO : public ZaEdBaseUserIO {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUserIO);
};

/// A selection tracker that takes and drops every id and path; the stub
/// and base-path forms go to the id and full-path forms.
class ZaEdSSetTracker : public ZaSSetTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdSSetTracker);
  int addDrawables(ZaGsView* view) override;
  void removeDrawables(ZaGsView* view) override;
  bool append(ZaDbStub* id, ZaDbSelectionMethod* method) override;
  bool remove(ZaDbStub* id, ZaDbSelectionMethod* method) override;
  bool append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) override;
  bool remove(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) override;
  virtual bool append(const ZaDbObjectId& id, ZaDbSelectionMethod* method);
  virtual bool remove(const ZaDbObjectId& id, ZaDbSelectionMethod* method);
  virtual bool append(const ZaDbFullSubentPath& path, ZaDbSelectionMethod* method);
  virtual bool remove(const ZaDbFullSubentPath& path, ZaDbSelectionMethod* method);
};
