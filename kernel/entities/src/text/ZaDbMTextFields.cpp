// The MText's "TEXT" field: built from the field codes of new contents,
// evaluated when attached, and turned back into plain contents.
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

// Attaches the field and, for a text field, replaces the contents with its evaluated text. A field
// with no object id yet is attached first through the base class, because the evaluation addresses
// it by the id this gives; one that already has an id is not evaluated here, and its evaluated
// text is taken as it stands.
ZaDbObjectId ZaDbMText::setField(const ZaString& name, ZaDbObject* field) {
  assertWriteEnabled();
  if (!field) throw ZaError(eInvalidInput);
  ZaDbObjectId id;
  if (field->objectId().isNull()) id = ZaDbObject::setField(name, field);
  ZaDbFieldPtr f = ZaDbField::cast(field);
  if (f && f->isTextField()) {
    ZaArray<ZaDbObjectId> ids;
    if (!id.isNull()) ids.append(id);
    if (!ids.isEmpty()) zadbEvaluateFields(database(), 255, nullptr, &ids, ZaString(), 1, nullptr, nullptr, true);
    const ZaString text = f->getFieldCode(ZaDbField::kEvaluatedText);
    if (!f->objectId().isValid()) return ZaDbObjectId();
    mtextImpl()->clearCache();
    mtextImpl()->renderData.contents = text;
  }
  if (id.isNull()) id = ZaDbObject::setField(name, field);
  return id;
}

ZaResult ZaDbMText::removeField(const ZaDbObjectId& fieldId) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  return ZaDbObject::removeField(fieldId);
}

ZaDbObjectId ZaDbMText::removeField(const ZaString& name) {
  assertWriteEnabled();
  const ZaDbObjectId id = getField(name);
  // The id overload does the removal and drops the layout cache; a name with no field returns the
  // null id and changes nothing.
  if (!id.isNull()) removeField(id);
  return id;
}

void ZaDbMText::convertFieldToText() {
  assertWriteEnabled();
  if (!hasFields()) return;
  ZaDbFieldPtr f = ZaDbField::cast(getField(L::kTextFieldName, ZaDb::kForWrite).get());
  if (!f) return;
  mtextImpl()->clearCache();
  // The text has to be taken from the field before removeField detaches it.
  mtextImpl()->renderData.contents = f->getFieldCode(ZaDbField::kEvaluatedText);
  removeField(f->objectId());
}
