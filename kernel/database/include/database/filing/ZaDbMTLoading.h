// The pieces of multi-threaded object loading: the job the workers of a
// thread pool run, the reactor a load reports block references to, and
// the load resolvers that stand in an id's stub until its object is read.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbFilerController;
class ZaDbObject;
class ZaDbStub;

/// The object `stub` holds; one a partially opened drawing has not read yet
/// (or the pager took out of memory) is read first, through its
/// placeholder. Null for none (or when the
/// read gives none); errors of the read pass to the caller.
ZaDbObject* zadbResidentObject(ZaDbStub* stub);

class ZaDbDatabase;
/// Reads every object of `db` a partial open left on disk (none for a
/// drawing read whole). Saves and dumps run it first: objects read in the
/// middle of writing would miss the write's state.
void zadbReadObjectsLeftOnDisk(ZaDbDatabase* db);

/// A job handed to the workers of a thread pool, once per worker.
class ZaApcAtom : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaApcAtom);
  /// The work of the worker `threadIndex` (0 to the thread count - 1).
  virtual void apcEntryPoint(int threadIndex) = 0;
};

/// Told of a multi-threaded load's progress.
class ZaMTLoadReactor {
 public:
  virtual ~ZaMTLoadReactor() = default;
  /// True to make the workers stop at their next object.
  virtual bool isAborted() { return false; }
  /// A block reference was read.
  virtual void blockReferenceLoaded(const ZaDbObjectId&) {}
};

/// The run-time class members of a load resolver, whose queryX is its own.
#define ZA_DECLARE_LOAD_RESOLVER_MEMBERS(ClassName)  \
  static ZaRxClass* desc();                           \
  ZaRxClass* isA() const override;                    \
  static ZaSmartPtr<ClassName> createObject();        \
  static void rxInit();                               \
  static void rxUninit()

/// Stands in an id's stub (flag "left on disk") until the object is first
/// asked for: a query for a database-object class reads the object at the
/// resolver's file position through the database's load controller, which
/// then replaces the resolver in the stub.
class ZaObjLoadResolver : public ZaRxObject {
 public:
  ZA_DECLARE_LOAD_RESOLVER_MEMBERS(ZaObjLoadResolver);
  ZaRxObject* queryX(const ZaRxClass* cls) const override;
  /// Puts a new resolver into the stub of `id` and marks it left on disk.
  static void install(const ZaDbObjectId& id, std::uint64_t filePosition);
  void set(const ZaDbObjectId& id, std::uint64_t filePosition) {
    m_id = id;
    m_position = filePosition;
  }
  const ZaDbObjectId& objectId() const { return m_id; }
  std::uint64_t filePosition() const { return m_position; }

 protected:
  /// The answer of a plain run-time object of this class: no read.
  ZaRxObject* answerAsRxObject(const ZaRxClass* cls) const;
  /// Reads the object through the load controller; null without one or
  /// when the read gives nothing. The stub's loading mark is set meanwhile.
  ZaDbObject* loadNow() const;

 private:
  ZaDbObjectId m_id;
  std::uint64_t m_position = 0;
};

/// The resolver of a multi-threaded load: it wraps the resolver that was in
/// the stub and, once the load is under way, reads the object through the
/// controller on the thread that asks (or the worker given).
class ZaObjMTLoadResolver : public ZaObjLoadResolver {
 public:
  ZA_DECLARE_LOAD_RESOLVER_MEMBERS(ZaObjMTLoadResolver);
  ZaRxObject* queryX(const ZaRxClass* cls) const override;
  void wrap(ZaObjLoadResolver* inner);
  void setLoading(bool on) { m_loading = on; }
  bool isLoading() const { return m_loading; }
  /// Reads the object through `controller` on worker `threadIndex` (-1: the
  /// calling thread); the stub keeps it. The stub's loading mark is set
  /// atomically meanwhile.
  ZaResult loadObject(ZaDbFilerController* controller, int threadIndex);

 private:
  ZaSmartPtr<ZaObjLoadResolver> m_inner;
  bool m_loading = false;
};
