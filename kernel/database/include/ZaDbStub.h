// The id stub behind every object id of a drawing or DGN database, the
// auxiliary-data word it carries and the factory interface that makes and
// frees stubs for a handle tree.
#pragma once

#include <cstdint>

#include "RxObject.h"
#include "ZaDbHandle.h"
#include "ZaMemory.h"

/// One pointer-sized word of a stub: either one datum held directly or the
/// head of a chain of data nodes, as the stub's flags say. The chain belongs
/// to the auxiliary-data list code; this word only stores it.
class ZaAuxData {
 public:
  ZaAuxData() = default;
  /// Copies the other's word.
  void set(const ZaAuxData& other) { m_word = other.m_word; }
  void* getPtr() const { return m_word; }
  void setPtr(void* word) { m_word = word; }

 private:
  void* m_word = nullptr;
};

/// The record an object id points to: flags, auxiliary data, handle, the
/// loaded object (one reference, null while not loaded), the owner's stub
/// and the database. Owned by the database's handle tree.
class ZaDbStub {
 public:
  ZA_HEAP_OPERATORS()

  /// Flag bits marking the kinds of auxiliary data a stub carries.
  static constexpr std::uint32_t kAuxDataKinds = 0x70000;
  /// The only datum is held directly in the auxiliary-data word.
  static constexpr std::uint32_t kAuxDataDirect = 0x800000;

  ZaDbStub(ZaRxObject* database, const ZaDbHandle& handle) : m_handle(handle), m_pDatabase(database) {}
  /// Releases the object's reference.
  ~ZaDbStub() { setObject(nullptr); }
  ZaDbStub(const ZaDbStub&) = delete;
  ZaDbStub& operator=(const ZaDbStub&) = delete;

  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  ZaAuxData& auxData() { return m_auxData; }
  const ZaAuxData& auxData() const { return m_auxData; }
  const ZaDbHandle& handle() const { return m_handle; }
  void setHandle(const ZaDbHandle& handle) { m_handle = handle; }
  ZaRxObject* object() const { return m_pObject; }
  /// Holds `object` with a new reference and releases the previous one.
  void setObject(ZaRxObject* object);
  ZaDbStub* owner() const { return m_pOwner; }
  void setOwner(ZaDbStub* owner) { m_pOwner = owner; }
  ZaRxObject* database() const { return m_pDatabase; }

 private:
  std::uint32_t m_flags = 0;
  ZaAuxData m_auxData;
  ZaDbHandle m_handle;
  ZaRxObject* m_pObject = nullptr;
  ZaDbStub* m_pOwner = nullptr;
  ZaRxObject* m_pDatabase;
};

/// Makes and frees the stubs of one handle tree.
class ZaDbStubFactory {
 public:
  virtual ~ZaDbStubFactory() = default;
  /// A new stub with the handle and database and no object; throws
  /// std::bad_alloc when the heap is exhausted.
  virtual ZaDbStub* createStub(ZaRxObject* database, const ZaDbHandle& handle) = 0;
  /// Detaches the stub's object and destroys the stub.
  virtual void freeStub(ZaDbStub* stub) = 0;
};
