// The id stub behind every object id of a drawing or DGN database, the
// auxiliary-data word it carries and the factory interface that makes and
// frees stubs for a handle tree.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "runtime/rx/RxObject.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/base/ZaMemory.h"

/// The record an object id points to: flags, auxiliary data, handle, the
/// held object (one reference; or the resolver that reads it while it is
/// not in memory), the owner's stub and the database. Owned by the
/// database's handle tree.
///
/// Auxiliary data: at most three pointer-sized items, one per item bit
/// (kStubAuxChangeInfo, kStubAuxRedirect, kStubAuxPager). One item sits in
/// the slot itself (kStubAuxSingle); two or three form a list of nodes in
/// increasing bit order, headed by the slot. Values are not owned.
class ZaDbStub {
 public:
  ZA_HEAP_OPERATORS()

  /// Flag bits of the flag word.
  enum Flags : std::uint32_t {
    kStubModified = 0x00000001,
    kStubErased = 0x00000002,
    kStubAuditMark = 0x00000004,
    kStubLoading = 0x00000008,
    kStubNameTruncated = 0x00000010,
    kStubSaveReached = 0x00000020,
    kStubHardReferenced = 0x00000040,
    kStubRedirected = 0x00000100,
    kStubNoLock = 0x00000200,
    kStubLocked = 0x00000400,
    kStubComposed = 0x00000800,
    kStubAuxChangeInfo = 0x00010000,
    kStubAuxRedirect = 0x00020000,
    kStubAuxPager = 0x00040000,
    kStubDatabase = 0x00080000,
    kStubChangeQueued = 0x00200000,
    kStubIndexKey = 0x00400000,
    kStubAuxSingle = 0x00800000,
    kStubBindForwarded = 0x02000000,
    kStubPermanentlyErased = 0x10000000,
    kStubLeftOnDisk = 0x20000000,
    kStubSameOnDisk = 0x40000000,
    kStubPagedOut = 0x80000000,
  };
  /// Either erased bit.
  static constexpr std::uint32_t kStubAnyErased = kStubErased | kStubPermanentlyErased;
  /// The held reference is a resolver, not the object.
  static constexpr std::uint32_t kStubHoldsResolver = kStubLeftOnDisk | kStubPagedOut;

  ZaDbStub(ZaRxObject* database, const ZaDbHandle& handle) : m_handle(handle), m_pDatabase(database) {}
  /// Releases the held reference and frees the auxiliary list.
  virtual ~ZaDbStub();
  ZaDbStub(const ZaDbStub&) = delete;
  ZaDbStub& operator=(const ZaDbStub&) = delete;

  // The flags change atomically: objects read on several threads mark
  // the stubs they reference while others bind theirs.
  std::uint32_t flags() const { return m_flags.load(std::memory_order_relaxed); }
  void setFlags(std::uint32_t flags) { m_flags.store(flags, std::memory_order_relaxed); }
  bool hasFlag(std::uint32_t bits) const { return (flags() & bits) != 0; }
  void setFlag(std::uint32_t bits, bool on) {
    if (on) m_flags.fetch_or(bits, std::memory_order_relaxed);
    else m_flags.fetch_and(~bits, std::memory_order_relaxed);
  }
  const ZaDbHandle& handle() const { return m_handle; }
  const ZaDbHandle& getHandle() const { return m_handle; }
  void setHandle(const ZaDbHandle& handle) { m_handle = handle; }
  ZaRxObject* object() const { return m_pObject; }
  ZaRxObject* getObject() const { return m_pObject; }
  /// Holds `object` with a new reference and releases the previous one.
  void setObject(ZaRxObject* object);
  /// Empties the object slot and hands its reference to the caller.
  ZaRxObject* takeObject() { return std::exchange(m_pObject, nullptr); }
  ZaDbStub* owner() const { return m_pOwner; }
  void setOwner(ZaDbStub* owner) { m_pOwner = owner; }
  ZaRxObject* database() const { return m_pDatabase; }

  /// Pins the held object with one more reference (kStubLocked).
  void lockObject();
  /// Drops the pin of lockObject.
  void unlockObject();
  bool isObjectLocked() const { return hasFlag(kStubLocked); }

  /// The item of `bit` (null when absent); removes it when `remove`.
  void* getData(std::uint32_t bit, bool remove = false);
  /// Stores or overwrites the item of `bit`. Throws std::bad_alloc when a
  /// list node cannot be made; the stub is then unchanged.
  void setData(std::uint32_t bit, void* value);
  /// The redirect target, or null.
  ZaDbStub* redirectTarget() { return static_cast<ZaDbStub*>(getData(kStubAuxRedirect)); }

 private:
  struct AuxNode {
    ZA_HEAP_OPERATORS()
    void* value;
    AuxNode* next;
  };
  AuxNode* auxHead() const { return static_cast<AuxNode*>(m_auxData); }
  AuxNode** auxLink(std::uint32_t bit);
  void removeNode(std::uint32_t bit);

  std::atomic<std::uint32_t> m_flags{0};
  void* m_auxData = nullptr;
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
