// The database's field list: the ids of the field objects of a drawing, kept
// under "ACAD_FIELDLIST" of the named-objects dictionary, with its DWG and
// DXF records ("FIELDLIST").
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbFieldListImpl : public ZaDbObjectImpl {
 public:
  /// The ids in the order they were added or read.
  ZaArray<ZaDbObjectId> m_ids;
  /// The position of each id in `m_ids`.
  std::map<ZaDbObjectId, unsigned> m_index;
  /// Carried in DWG records only.
  bool m_flag = false;
  std::recursive_mutex m_lock;
  /// R12 files, and files up to R2000 without round-trip saving, keep no
  /// field list: it leaves the named-objects dictionary. R13 and R14 DXF
  /// files with round-trip saving keep it as a proxy object.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
};

class ZaDbFieldList : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFieldList);
  ZaDbFieldList();

  int fieldCount() const;
  /// Throws ZaError_InvalidIndex outside 0 to count - 1.
  ZaDbObjectId getFieldAt(int index) const;
  /// Appends an id not yet listed; write access is asked only then.
  virtual void addField(const ZaDbObjectId& id);
  /// Removes a listed id, keeping the order of the others; write access is
  /// asked only when it is listed. eOk either way.
  ZaResult removeField(const ZaDbObjectId& id) override;
  using ZaDbObject::removeField;

  /// Count, flag, soft pointers. Counts the bytes left cannot hold are
  /// refused (eDwgObjectImproperlyRead) before anything is sized by them.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The id set (90 count, 330 per id) then the list's own marker; the ids
  /// are looked up once the whole file is read.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbFieldListImpl* listImpl() const { return static_cast<ZaDbFieldListImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// Lists `fieldId` in the database's field list, made (by class name) when
/// the database has none; ZaError "AcDbFieldList class was not found" when
/// that class is not registered.
void zadbAddToFieldList(ZaDbDatabase* db, const ZaDbObjectId& fieldId);
/// Takes `fieldId` out of the database's field list; nothing without a
/// database or a list.
void zadbRemoveFromFieldList(ZaDbDatabase* db, const ZaDbObjectId& fieldId);
