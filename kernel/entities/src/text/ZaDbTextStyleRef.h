// The text style reference that single-line text, attributes and MText
// share: a style left unset stands for the drawing's standard style.
#pragma once

#include "database/object/ZaDbObjectImpl.h"
#include "text/ZaDbTextMeasure.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbTextStyleRef {
/// The drawing of `impl`; ZaError(eNoDatabase) outside one.
inline ZaDbDatabase* safeGetDb(const ZaDbObjectImpl& impl) {
  ZaDbDatabase* db = impl.database();
  if (!db) throw ZaError(eNoDatabase);
  return db;
}
/// The standard text style ("Standard") of `db`.
inline ZaDbObjectId standardOf(ZaDbDatabase* db) {
  return ZaDbTextMeasure::styleIdByName(db, ZaDbFileLiterals::kTextStyleStandard);
}
/// Whether `style` (unset counting as the standard style) is the standard
/// style of `db`.
inline bool isDefault(ZaDbDatabase* db, const ZaDbObjectId& style) {
  return style.isNull() || style == standardOf(db);
}
/// Whether an R12 DXF record names `style` in group 7: a style other than
/// the standard one of the text's drawing (else of the filer's; without
/// either, any style set).
inline bool namedInR12(const ZaDbObjectImpl& impl, const ZaDbObjectId& style, const ZaDbDxfFiler* filer) {
  ZaDbDatabase* db = impl.database() ? impl.database() : filer->database();
  return db ? !isDefault(db, style) : !style.isNull();
}
/// The same for later records, which name it also for a filer that writes
/// default values.
inline bool namedInDxf(const ZaDbObjectImpl& impl, const ZaDbObjectId& style, const ZaDbDxfFiler* filer) {
  return filer->includesDefaultValues() || namedInR12(impl, style, filer);
}
}  // namespace ZaDbTextStyleRef
