// The stub class of drawing databases and the process-wide factory
// function through which every database makes its stubs.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "database/root/ZaDbStub.h"

class ZaDbObject;

/// The stub that the default factory makes: binding and detaching objects,
/// permanent erase and the owner as an id. No field of its own.
class ZaDbStubExt : public ZaDbStub {
 public:
  using ZaDbStub::ZaDbStub;

  /// Holds `object`, clears both erased flags and gives the object this
  /// id and the stub's database.
  void bindObject(ZaDbObject* object);
  /// Drops the held object when somebody else holds it too and it is not a
  /// resolver; a database object of this id loses its id and database.
  void detachObject();
  /// Marks the stub permanently erased and detaches the object.
  void erasePermanently();
  ZaDbObjectId ownerId() const { return owner(); }
  void setOwnerId(const ZaDbObjectId& owner) { setOwner(owner); }
  /// Erased by the flag word of this stub or of an owner stub; true when
  /// nothing is held. Walks owners without opening them; a cycle in damaged
  /// data ends the walk with false.
  bool isObjectEffectivelyErased() const;
};

/// The default factory: ZaDbStubExt stubs on the kernel allocator.
class ZaDbStubExtFactory : public ZaDbStubFactory {
 public:
  /// Throws std::bad_alloc when the heap is exhausted.
  ZaDbStub* createStub(ZaRxObject* database, const ZaDbHandle& handle) override;
  /// Detaches the object of a non-null stub and destroys the stub.
  void freeStub(ZaDbStub* stub) override;
};

/// A function returning a new factory, owned by the caller.
using ZaDbStubFactoryFn = ZaDbStubFactory* (*)();

/// Returns a new ZaDbStubExtFactory.
ZaDbStubFactory* DefaultStubFactory();
/// The factory function databases use; set before databases are created.
extern ZaDbStubFactoryFn g_StubFactoryFn;
/// Sets g_StubFactoryFn; null restores DefaultStubFactory.
void zadbSetStubFactoryFunc(ZaDbStubFactoryFn fn);
