// A multileader's text fields live on the entity as one "TEXT" field with
// child fields for the codes; every MText the entity builds carries that
// field over, so that it shows the field's value. A field never evaluated
// shows the text rebuilt from its children's cached values instead of its
// own "----".
#include <cwchar>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace ZaDbMLeaderFieldsDetail {
/// What a field shows before it has been evaluated.
constexpr const wchar_t* kUnevaluated = L"----";

bool unevaluated(const ZaString& value) { return value.find(kUnevaluated) >= 0; }

/// The placeholder that stands for child `index` in a field code.
ZaString placeholder(int index) {
  wchar_t text[48];
  std::swprintf(text, sizeof text / sizeof *text, ZaDbFileLiterals::kFieldIndexPlaceholder, index);
  return ZaString(text);
}

/// A child's cached value, or its value formatted afresh when the cache
/// is empty or unevaluated and formatting gives something better.
ZaString childValue(const ZaDbField* child) {
  ZaString value = child->getValue();
  if (!value.isEmpty() && !unevaluated(value)) return value;
  ZaFieldValue typed;
  ZaString formatted;
  if (child->getValue(typed) == eOk && typed.format(child->getFormat(), formatted, child->database()) &&
      !formatted.isEmpty() && !unevaluated(formatted))
    value = formatted;
  return value;
}

/// The children copied into the database and hung under `copy`.
void copyChildrenIntoDatabase(const ZaDbField* field, ZaDbField* copy, ZaDbDatabase* db) {
  for (int i = 0; i < field->childCount(); ++i) {
    ZaDbFieldPtr child = field->getChild(unsigned(i), ZaDb::kForWrite);
    if (!child) continue;
    ZaRxObjectPtr made = child->clone();
    ZaDbFieldPtr twin = ZaDbField::cast(made.get());
    if (!twin) continue;
    db->addZaDbObject(twin.get());
    copy->setField(ZaString(), twin.get());
  }
}
}  // namespace ZaDbMLeaderFieldsDetail

bool ZaDbMLeaderImpl::getFieldValueByChildCache(const ZaDbField* field, ZaString& text) {
  using namespace ZaDbMLeaderFieldsDetail;
  if (!field || !unevaluated(field->getValue()) || !field->isTextField()) return false;
  ZaString built = field->fieldImpl()->fieldCode;
  for (int i = 0; i < field->childCount(); ++i) {
    ZaDbFieldPtr child = field->getChild(unsigned(i), ZaDb::kForRead);
    if (child) built.replace(placeholder(i), childValue(child.get()));
  }
  if (built == field->getValue()) return false;
  text = built;
  return true;
}

// Drawing and measuring attach a copy, never the entity's own field: the
// MText is a passing one and must not take the field from the entity.
void ZaDbMLeaderImpl::fieldToMText(const ZaDbObject* entity, ZaDbMText* mtext, bool copyIntoDatabase) {
  using namespace ZaDbMLeaderFieldsDetail;
  if (!entity || !mtext) return;
  const ZaString name(ZaDbFileLiterals::kTextFieldName);
  ZaDbFieldPtr field = ZaDbField::cast(entity->getField(name, ZaDb::kForRead).get());
  if (!field) return;
  if (mtext->hasFields()) mtext->removeField(name);
  ZaString value;
  const bool changed = getFieldValueByChildCache(field.get(), value);
  ZaRxObjectPtr made = field->clone();
  ZaDbFieldPtr copy = ZaDbField::cast(made.get());
  if (!copy) return;
  copy->fieldImpl()->clearChildren();
  copy->fieldImpl()->childIds = false;
  ZaDbDatabase* db = entity->database();
  if (copyIntoDatabase && db) {
    mtext->setField(name, copy.get());
    db->addZaDbObject(copy.get());
    return copyChildrenIntoDatabase(field.get(), copy.get(), db);
  }
  copyChildFields(field.get(), copy.get());
  mtext->setField(name, copy.get());
  if (!changed) return;
  // Set once the copy is attached: attaching resets its evaluation status.
  mtext->setContents(value);
  copy->fieldImpl()->valueText = value;
  copy->fieldImpl()->fieldCode = value;
  copy->fieldImpl()->evalStatus = ZaDbField::kSuccess;
}
