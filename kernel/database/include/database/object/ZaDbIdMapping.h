// The record of a copy of drawing objects: which source object became
// which destination object, with the kind of copy and the rule for records
// whose names exist already in the destination.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbDatabase;

namespace ZaDb {
/// The kind of copy.
enum DeepCloneType : std::int32_t {
  kCloneExplode = 1,
  kCloneXrefBind = 3,
  /// Loading a referenced drawing: its symbols enter the host as
  /// "<block>|<name>".
  kCloneXrefMerge = 4,
  kCloneInsert = 6,
  kCloneWblock = 7,
  kCloneObjects = 8,
  /// Binding a reference as if it were inserted.
  kCloneXrefInsert = 9,
  kCloneInsertCopy = 10,
  kCloneWblockObjects = 11,
};
}  // namespace ZaDb

/// One entry: source id (key), destination id (value, null when dropped)
/// and whether the value is a clone of this copy, already in its final
/// owner, and asked for by the caller.
class ZaDbIdPair {
 public:
  ZaDbIdPair() = default;
  explicit ZaDbIdPair(const ZaDbObjectId& key) : m_key(key) {}
  ZaDbIdPair(const ZaDbObjectId& key, const ZaDbObjectId& value, bool cloned, bool ownerXlated = false,
             bool primary = false)
      : m_key(key), m_value(value), m_cloned(cloned), m_ownerXlated(ownerXlated), m_primary(primary) {}
  /// Leaves the primary flag as it was.
  void set(const ZaDbObjectId& key, const ZaDbObjectId& value, bool cloned, bool ownerXlated = false) {
    m_key = key;
    m_value = value;
    m_cloned = cloned;
    m_ownerXlated = ownerXlated;
  }
  const ZaDbObjectId& key() const { return m_key; }
  const ZaDbObjectId& value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  bool isPrimary() const { return m_primary; }
  void setKey(const ZaDbObjectId& key) { m_key = key; }
  void setValue(const ZaDbObjectId& value) { m_value = value; }
  void setCloned(bool value) { m_cloned = value; }
  void setOwnerXlated(bool value) { m_ownerXlated = value; }
  void setPrimary(bool value) { m_primary = value; }

 private:
  ZaDbObjectId m_key, m_value;
  bool m_cloned = false, m_ownerXlated = false, m_primary = false;
};

/// Walks a mapping in the order of first assignment, skipping deleted
/// entries and seeing entries added meanwhile. getMap and next past the
/// end throw ZaError(eOutOfRange).
class ZaDbIdMappingIter {
 public:
  virtual ~ZaDbIdMappingIter() = default;
  virtual void start() = 0;
  virtual void getMap(ZaDbIdPair& pair) = 0;
  virtual void next() = 0;
  virtual bool done() = 0;
};

/// The mapping of one copy.
class ZaDbIdMapping : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbIdMapping);
  /// A standard mapping of the given kind.
  static ZaSmartPtr<ZaDbIdMapping> createObject(ZaDb::DeepCloneType type);
  /// Records the pair; a key already present keeps its place.
  virtual void assign(const ZaDbIdPair& pair) = 0;
  /// Fills value and flags of the pair's key; false when not mapped.
  virtual bool compute(ZaDbIdPair& pair) const = 0;
  virtual bool del(const ZaDbObjectId& key) = 0;
  virtual std::unique_ptr<ZaDbIdMappingIter> newIterator() = 0;
  virtual ZaDbDatabase* destDb() const = 0;
  virtual void setDestDb(ZaDbDatabase* db) = 0;
  virtual ZaDbDatabase* origDb() const = 0;
  virtual ZaDbObjectId insertingXrefBlockId() const = 0;
  virtual ZaDb::DeepCloneType deepCloneContext() const = 0;
  virtual ZaDb::DuplicateRecordCloning duplicateRecordCloning() const = 0;
};

/// The standard mapping: a hash map from source stubs to destinations and
/// the list of source stubs in first-assignment order.
class ZaDbIdMappingImpl : public ZaDbIdMapping {
 public:
  ZA_DECLARE_MEMBERS(ZaDbIdMappingImpl);
  enum ProxyCloningOverride : std::int32_t {
    kProxyCloneDefault = 0,
    kProxyCloneAny = 1,
    kProxyCloneSkipDisabled = 2,
  };
  /// Flag bits of an entry.
  static constexpr std::uint32_t kCloned = 1u << 27;
  static constexpr std::uint32_t kOwnerXlated = 1u << 26;
  static constexpr std::uint32_t kPrimary = 1u << 12;
  struct IdMapValue {
    ZaDbObjectId value;
    std::uint32_t flags = 0;
    std::uint32_t position = 0;
  };

  /// No databases, kCloneObjects, kDrcIgnore, no proxy override.
  ZaDbIdMappingImpl() = default;
  /// A mapping already started (source database set).
  ZaDbIdMappingImpl(ZaDbDatabase* source, ZaDbDatabase* dest, ZaDb::DeepCloneType type,
                    ZaDb::DuplicateRecordCloning drc, ProxyCloningOverride proxy);

  void assign(const ZaDbIdPair& pair) override;
  bool compute(ZaDbIdPair& pair) const override;
  bool del(const ZaDbObjectId& key) override;
  std::unique_ptr<ZaDbIdMappingIter> newIterator() override;
  /// The destination, or the source when none is set.
  ZaDbDatabase* destDb() const override { return m_dest ? m_dest : m_source; }
  void setDestDb(ZaDbDatabase* db) override { m_dest = db; }
  ZaDbDatabase* origDb() const override { return m_source; }
  void setOrigDb(ZaDbDatabase* db) { m_source = db; }
  ZaDbObjectId insertingXrefBlockId() const override { return m_xrefBlockId; }
  void setInsertingXrefBlockId(const ZaDbObjectId& id) { m_xrefBlockId = id; }
  ZaDb::DeepCloneType deepCloneContext() const override { return m_type; }
  void setDeepCloneContext(ZaDb::DeepCloneType type) { m_type = type; }
  ZaDb::DuplicateRecordCloning duplicateRecordCloning() const override { return m_drc; }
  void setDuplicateRecordCloning(ZaDb::DuplicateRecordCloning drc) { m_drc = drc; }
  ProxyCloningOverride proxyCloningOverride() const { return m_proxy; }
  bool isStarted() const { return m_source != nullptr; }
  std::size_t numIds() const { return m_entries.size(); }
  /// The source stubs in first-assignment order; null for deleted ones.
  const std::vector<ZaDbStub*>& items() const { return m_items; }

 private:
  ZaDbDatabase* m_source = nullptr;
  ZaDbDatabase* m_dest = nullptr;
  ZaDb::DeepCloneType m_type = ZaDb::kCloneObjects;
  ZaDb::DuplicateRecordCloning m_drc = ZaDb::kDrcIgnore;
  ProxyCloningOverride m_proxy = kProxyCloneDefault;
  ZaDbObjectId m_xrefBlockId;
  std::unordered_map<ZaDbStub*, IdMapValue> m_entries;
  std::vector<ZaDbStub*> m_items;
};
