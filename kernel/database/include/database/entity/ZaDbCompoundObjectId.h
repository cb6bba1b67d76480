// An object together with the block references through which it is seen:
// the top reference, the nested ones and the leaf, with the transform from
// the leaf into the top's space and its DWG and DXF forms.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaResult.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaDbIdMapping;
class ZaGeMatrix3d;

/// The path behind a compound id.
class ZaDbCompoundObjectIdImpl : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCompoundObjectIdImpl);
  virtual bool equal(const ZaDbCompoundObjectIdImpl* other) const = 0;
  virtual ZaDbObjectId topId() const = 0;
  virtual ZaDbObjectId leafId() const = 0;
  virtual bool isSimpleObjectId() const = 0;
  virtual ZaResult dwgInFields(ZaDbDwgFiler* filer) = 0;
  virtual void dwgOutFields(ZaDbDwgFiler* filer) const = 0;
  virtual ZaResult dxfInFields(ZaDbDxfFiler* filer) = 0;
  virtual void dxfOutFields(ZaDbDxfFiler* filer) const = 0;
  virtual void set(const ZaDbObjectId& leaf, const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) = 0;
  virtual void set(const ZaDbObjectId& id, ZaDbDatabase* db) = 0;
  virtual void set(const ZaDbCompoundObjectIdImpl* other, ZaDbDatabase* db) = 0;
  virtual void getFullPath(ZaArray<ZaDbObjectId>& path) const = 0;
  virtual void getPath(ZaArray<ZaDbObjectId>& path) const = 0;
  virtual void setFullPath(const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) = 0;
  virtual bool remap(const ZaDbIdMapping& mapping) = 0;
  virtual void getTransform(ZaGeMatrix3d& m) const = 0;
};

/// The path as records, top first, leaf last. Registered as
/// "AcDbImpBlockRefPathObjectId".
class ZaDbImpBlockRefPathObjectId : public ZaDbCompoundObjectIdImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbImpBlockRefPathObjectId);
  /// Kind 1: `id` is the element; kind 2: the element is `xrefHandle` in
  /// the drawing of the external-reference block `id`; 0: nothing.
  struct BlockRefPathRecord {
    std::uint8_t reserved = 0;
    std::uint8_t idKind = 0;
    ZaDbHandle xrefHandle;
    ZaDbObjectId id;
    bool operator==(const BlockRefPathRecord& o) const {
      return reserved == o.reserved && idKind == o.idKind && xrefHandle == o.xrefHandle && id == o.id;
    }
  };

  bool equal(const ZaDbCompoundObjectIdImpl* other) const override;
  ZaDbObjectId topId() const override;
  ZaDbObjectId leafId() const override;
  bool isSimpleObjectId() const override { return m_records.size() < 2; }
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  void dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  void dxfOutFields(ZaDbDxfFiler* filer) const override;
  void set(const ZaDbObjectId& leaf, const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) override;
  void set(const ZaDbObjectId& id, ZaDbDatabase* db) override;
  void set(const ZaDbCompoundObjectIdImpl* other, ZaDbDatabase* db) override;
  void getFullPath(ZaArray<ZaDbObjectId>& path) const override;
  void getPath(ZaArray<ZaDbObjectId>& path) const override;
  void setFullPath(const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) override;
  bool remap(const ZaDbIdMapping& mapping) override;
  /// The product of the parents' transforms of their children, top first;
  /// the open error of an element that does not open passes on.
  void getTransform(ZaGeMatrix3d& m) const override;
  const ZaArray<BlockRefPathRecord>& records() const { return m_records; }

 private:
  ZaArray<BlockRefPathRecord> m_records;
};

/// A compound id: null implementation for an empty id. Filed inside its
/// owner's fields.
class ZaDbCompoundObjectId : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCompoundObjectId);
  ZaDbCompoundObjectId() = default;
  ~ZaDbCompoundObjectId() override;
  ZaDbCompoundObjectId(const ZaDbCompoundObjectId&) = delete;
  ZaDbCompoundObjectId& operator=(const ZaDbCompoundObjectId&) = delete;

  void addRef() override;
  void release() override;
  int numRefs() const override;

  bool operator==(const ZaDbCompoundObjectId& other) const;
  bool operator!=(const ZaDbCompoundObjectId& other) const { return !(*this == other); }
  ZaDbObjectId topId() const;
  ZaDbObjectId leafId() const;
  ZaResult getFullPath(ZaArray<ZaDbObjectId>& path) const;
  ZaResult getPath(ZaArray<ZaDbObjectId>& path) const;
  void setEmpty();
  ZaResult set(const ZaDbObjectId& id, ZaDbDatabase* db = nullptr);
  ZaResult set(const ZaDbObjectId& leaf, const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db = nullptr);
  ZaResult set(const ZaDbCompoundObjectId& other, ZaDbDatabase* db = nullptr);
  ZaResult setFullPath(const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db = nullptr);
  /// True without implementation, or for a simple id with a null leaf.
  bool isEmpty() const;
  bool isSimpleObjectId() const;
  /// The identity without implementation.
  ZaResult getTransform(ZaGeMatrix3d& m) const;
  bool remap(const ZaDbIdMapping& mapping);
  /// Bool path-present, then class name and the path's fields.
  ZaResult dwgOutFields(ZaDbDwgFiler* filer, ZaDbDatabase* db = nullptr) const;
  /// eMakeMeProxy for a negative owner version; a stored class that is no
  /// path implementation throws ZaError(eDwgObjectImproperlyRead).
  ZaResult dwgInFields(ZaDbDwgFiler* filer, int ownerVersion);
  ZaResult dxfOutFields(ZaDbDxfFiler* filer, ZaDbDatabase* db = nullptr) const;
  ZaResult dxfInFields(ZaDbDxfFiler* filer, ZaDbDatabase* db, int ownerVersion);
  ZaDbCompoundObjectIdImpl* impl() const { return m_pImpl; }

 private:
  ZaDbCompoundObjectIdImpl* ensureImpl();
  void adoptImpl(const ZaRxObjectPtr& made);
  ZaDbCompoundObjectIdImpl* m_pImpl = nullptr;
};
