// The stand-in object for DXF records whose class is not built yet.
#pragma once

#include "ZaDbDxfFilerImpl.h"
#include "ZaDbObject.h"

#include <string>

/// Holds one DXF record as read: its record name and every item after the
/// record name, unparsed, in file order. It draws nothing. Writing it puts
/// the same items back:
///
///     0 LINE / 5 2F / 330 1F / 100 AcDbEntity / 8 0 / ...
///
/// keeps the record name "LINE" and the items (5, "2F"), (330, "1F"),
/// (100, "AcDbEntity"), (8, "0") and so on. The handle, owner and layer are
/// also taken from the common groups, for the database and the dump.
// TODO-INTEGRATION: records of classes built later (entities, symbol
// tables, dictionaries, layouts) are read by their own classes; the stand-in
// remains for records whose class is still unknown.
class ZaDbDxfStandIn : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfStandIn);

  const std::string& recordName() const { return m_name; }
  void setRecordName(const std::string& name) { m_name = name; }
  const ZaDxfRawItems& items() const { return m_items; }
  /// The handle written under group 5 (105 for DIMSTYLE); null when none.
  ZaDbHandle fileHandle() const;
  /// The owner handle of group 330 in the common data; null when none.
  ZaDbHandle fileOwner() const;
  /// The value of the first group 8 as the file has it, empty when none.
  std::string layerText() const;
  /// The raw value of the first item of `code`, or null.
  const ZaDxfRawItem* firstItem(int code) const;

  /// Reads the items up to the next group 0, which stays pending.
  ZaResult dxfIn(ZaDbDxfFiler* filer) override;
  /// Writes group 0 with the record name, then the items unchanged.
  void dxfOut(ZaDbDxfFiler* filer) const override;

 private:
  std::string m_name;
  ZaDxfRawItems m_items;
};
