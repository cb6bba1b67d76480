// The DXF writer: the controller that writes a drawing through a text or
// binary DXF filer.
#pragma once

#include <vector>

#include "ZaDbDxfFilerImpl.h"
#include "ZaDbFilerControllerImpl.h"
#include "ZaDbObjectId.h"

class ZaDbDxfContents;

/// Writes the sections of a drawing, then "EOF". Objects that the records
/// written refer to under owner codes are collected in the pending list.
/// Stream errors pass through.
class ZaDbDxfWriter : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfWriter);

  void setFiler(ZaDbCommonDxfFilerImpl* filer);
  ZaDbCommonDxfFilerImpl* filer() const { return m_filer.get(); }
  void addPending(const ZaDbObjectId& id) { m_pending.push_back(id); }
  const std::vector<ZaDbObjectId>& pending() const { return m_pending; }

  // TODO-INTEGRATION: walks the database's header, tables, blocks and
  // dictionaries once they land; until then it writes the layout read.
  /// Writes every section of `contents` and the end marker.
  void writeDrawing(const ZaDbDxfContents& contents);

 private:
  void writeSectionStart(const std::string& name);
  void writeRecords(const std::vector<ZaDbObjectId>& records);

  ZaSmartPtr<ZaDbCommonDxfFilerImpl> m_filer;
  std::vector<ZaDbObjectId> m_pending;
};

/// Writes one record: a symbol table with its TABLE framing (group 2 with
/// the table's name), any other object through its own dxfOut.
void zadbDxfOutRecord(const ZaDbObject& object, ZaDbDxfFiler* filer);
