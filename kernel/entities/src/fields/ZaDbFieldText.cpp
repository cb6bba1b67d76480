// What hosts show of their fields: the evaluated text of the "TEXT"
// field, and host text whose own field codes are shown as values.
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "runtime/rx/ZaError.h"

ZaString zadbFieldTextOf(const ZaDbObject* host, const ZaString& fallback) {
  if (!host || !host->hasFields()) return fallback;
  try {
    ZaDbFieldPtr field = ZaDbField::cast(host->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForRead).get());
    if (!field) return fallback;
    return field->getFieldCode(ZaDbField::kEvaluatedText);
  } catch (const ZaError&) {
    return fallback;
  }
}

ZaString zadbStripFieldCodes(const ZaString& text) {
  if (text.find(L"%<\\") < 0) return text;
  ZaDbFieldPtr field(new ZaDbField, kZaRxObjAttach);
  if (!fieldCreator(text, nullptr, field)) return text;
  return field->getFieldCode(ZaDbField::kEvaluatedText);
}
