// Measuring single-line text: the drawing style of a text style record and
// the drawing context whose text extents the placement uses.
#pragma once

#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectId.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

namespace ZaDbTextMeasure {
/// The text style record named `name` in `db`; null when there is none.
inline ZaDbObjectId styleIdByName(ZaDbDatabase* db, const ZaString& name) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!db || name.isEmpty() || db->getTextStyleTableId().openObject(obj, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  const auto* table = dynamic_cast<const ZaDbSymbolTable*>(obj.get());
  return table ? table->getAt(name) : ZaDbObjectId();
}
/// The name of the text style record `id`; empty when it opens none.
inline ZaString styleNameOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, false) != eOk) return ZaString();
  const auto* rec = dynamic_cast<const ZaDbSymbolTableRecord*>(obj.get());
  return rec ? rec->getName() : ZaString();
}
/// The style a text draws with: its own, else the drawing's "Standard".
inline ZaDbObjectId styleOrStandard(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return id.isNull() ? styleIdByName(db, ZaDbFileLiterals::kTextStyleStandard) : id;
}
/// The drawing style of the text style record `id`, its fonts loaded for
/// the record's database; `style` is left as it is when `id` opens no
/// text style record. The record keeps its loaded style until it is
/// changed, and `style` takes a copy of it: no style is built per call.
inline void styleFromRecord(const ZaDbObjectId& id, ZaGiTextStyle& style) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, false) != eOk) return;
  if (const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get())) giFromDbTextStyle(rec, style);
}

/// Sets `id` to the text style named `name` in the database of `object`
/// (else of `filer`); true when found. An unknown name leaves `id` as it
/// was; with the filer's audit information it is reported as an error
/// fixed by the style in force (the one set, else "Standard", which an
/// unset `id` then takes). Throws ZaError(eNoDatabase) without a database.
bool setTextStyleWithCheck(ZaDbObjectId& id, const ZaString& name, ZaDbDxfFiler* filer, const ZaDbObject* object);

/// Whether `id` opens as a text style record that text can draw with
/// (not a shape file); the audits of text and MText ask it.
bool isUsableStyle(const ZaDbObjectId& id);

/// The drawing context of a database for measuring text: the database's
/// own, attached without watching it; its text extents are the boxes the
/// fonts draw.
class Context : public ZaGiContextForDbDatabase {
 public:
  explicit Context(ZaDbDatabase* db) { setDatabase(db, false); }
};
}  // namespace ZaDbTextMeasure
