// The stand-in objects for DXF records whose class is not built yet.
#pragma once

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObject.h"

#include <string>

/// One DXF record as read: its record name and every item after the
/// record name, unparsed, in file order.
///
///     0 LINE / 5 2F / 330 1F / 100 AcDbEntity / 8 0 / ...
///
/// keeps the record name "LINE" and the items (5, "2F"), (330, "1F"),
/// (100, "AcDbEntity"), (8, "0") and so on. The handle, owner and layer are
/// also taken from the common groups, for the database and the dump.
class ZaDxfRecordData {
 public:
  const std::string& recordName() const { return m_name; }
  void setRecordName(const std::string& name) { m_name = name; }
  const ZaDxfRawItems& items() const { return m_items; }
  void setItems(const ZaDxfRawItems& items) { m_items = items; }
  /// The file version the items were read in (the newest when set apart
  /// from a read).
  ZaDb::DwgVersion itemsVersion() const { return m_itemsVersion; }
  void setItemsVersion(ZaDb::DwgVersion version) { m_itemsVersion = version; }
  /// The handle written under group 5 (105 for DIMSTYLE); null when none.
  ZaDbHandle fileHandle() const;
  /// The owner handle of group 330 in the common data; null when none.
  ZaDbHandle fileOwner() const;
  /// The value of the first group 8 as the file has it, empty when none.
  std::string layerText() const;
  /// The raw value of the first item of `code`, or null.
  const ZaDxfRawItem* firstItem(int code) const;
  /// Reads the items up to the next group 0, which stays pending.
  ZaResult read(ZaDbDxfFiler* filer);
  /// Writes group 0 with the record name, then the items unchanged. A
  /// record read without a handle is given `handle` (when not null) in a
  /// version that has handles, so that it reads back as itself. Into an
  /// R12 file, a record read from a later version leaves out what R12 has
  /// no place for: subclass markers, owners, reactor and extension
  /// dictionary groups. With `rename`, items of groups 2 and 3 that give
  /// the record's name (its first group 2) give `rename` instead.
  void write(ZaDbDxfFiler* filer, const ZaDbHandle& handle = ZaDbHandle(), const ZaString* rename = nullptr) const;
  /// The record in an in-memory DWG filer (copy, undo, page): the name, the
  /// version and the items as counted byte strings; file filers take
  /// nothing. Reading checks each count against what the filer holds
  /// (ZaError_DwgObjectImproperlyRead).
  void dwgOutRecord(ZaDbDwgFiler* filer) const;
  void dwgInRecord(ZaDbDwgFiler* filer);

 private:
  std::string m_name;
  ZaDxfRawItems m_items;
  ZaDb::DwgVersion m_itemsVersion = ZaDb::kDHL_CURRENT;
};

/// Holds a record of an object class not built yet. It draws nothing.
/// Writing it puts the same items back.
class ZaDbDxfStandIn : public ZaDbObject, public ZaDxfRecordData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfStandIn);
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dxfIn(ZaDbDxfFiler* filer) override { return read(filer); }
  void dxfOut(ZaDbDxfFiler* filer) const override { write(filer, objectId().isNull() ? ZaDbHandle() : objectId().getHandle()); }
};

/// Holds an entity record of a class not built yet, so that it keeps its
/// place in its block; it draws nothing and writes its items back.
class ZaDbDxfEntityStandIn : public ZaDbEntity, public ZaDxfRecordData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfEntityStandIn);
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dxfIn(ZaDbDxfFiler* filer) override { return read(filer); }
  void dxfOut(ZaDbDxfFiler* filer) const override { write(filer, objectId().isNull() ? ZaDbHandle() : objectId().getHandle()); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
};

/// The record data of either stand-in, or null for other objects.
const ZaDxfRecordData* zadbDxfRecordDataOf(const ZaDbObject* object);
