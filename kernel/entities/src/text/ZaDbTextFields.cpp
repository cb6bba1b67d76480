// The text entity's field: made from field codes when the text is set,
// kept under "TEXT", shown when drawn, and turned back into plain text.
#include "text/ZaDbTextFields.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbText.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

namespace ZaDbTextFields {
// Ties a text entity to the field stored under its text field name. setField evaluates a field and
// copies its result into the stored string; drawing asks shownText, which takes the field's
// evaluated text or falls back to the stored string. Removing or converting a field first writes
// its evaluated text into the entity, so the text keeps what it showed.
ZaString withoutFieldCodes(const ZaString& contents) {
  return contents.find(L"%<\\") < 0 ? contents : zadbStripFieldCodes(contents);
}

/// The markers "%<" and ">%" taken out.
ZaString unmarked(ZaString text) {
  text.replace(L"%<", L"");
  text.replace(L">%", L"");
  return text;
}

bool showsFields(const ZaDbObject* host, const ZaGiCommonDraw* draw, ZaDbDatabase*& db) {
  // Regeneration type 7 and plots use the stored text. `db` is set only once these tests are
  // passed.
  if (!host->hasFields() || draw->regenType() == ZaGiRegenType(7)) return false;
  if (draw->context() && draw->context()->isPlotGeneration()) return false;
  db = host->database();
  auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return services && services->getFIELDDISPLAY() != 0;
}

// `code` is written only when the answer is true; `flags` choose between the evaluated text and
// the field code.
bool textFieldCode(const ZaDbObject* host, int flags, ZaString& code) {
  if (!host || !host->hasFields()) return false;
  try {
    ZaDbFieldPtr field = ZaDbField::cast(host->getField(L::kTextFieldName, ZaDb::kForRead).get());
    if (!field) return false;
    code = field->getFieldCode(flags);
    return true;
  } catch (const ZaError&) {
    return false;
  }
}

bool readingDrawing(ZaDbDatabase* db) {
  if (!db) return false;
  // A database with a filer controller still counts as being read even when its loading flag is
  // off.
  return db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->filerController() != nullptr;
}

bool refreshFromField(ZaDbObject* host, ZaString& text, ZaDbDatabase* db) {
  // A null `db` means the host's own database. While a drawing is being read the field is left
  // alone and `text` keeps its value.
  if (!host || !host->hasFields() || readingDrawing(db ? db : host->database())) return false;
  try {
    ZaDbFieldPtr field = ZaDbField::cast(host->getField(L::kTextFieldName, ZaDb::kForWrite).get());
    if (!field) return false;
    text = field->getFieldCode(ZaDbField::kEvaluatedText);
    return true;
  } catch (const ZaError&) {
    return false;  // a field that does not open leaves the text as stored
  }
}

ZaString fieldCodeOr(const ZaDbObject* host, int flags, const ZaString& fallback) {
  ZaString code;
  return textFieldCode(host, flags, code) ? code : fallback;
}

ZaString shownText(const ZaDbObject* host, const ZaGiCommonDraw* draw, const ZaString& stored,
                   ZaString* fieldCode) {
  ZaDbDatabase* db = nullptr;
  // Cleared first, so the caller gets an empty string when no field is shown, which the drawing
  // takes as no field boxes.
  if (fieldCode) fieldCode->empty();
  if (host && draw && showsFields(host, draw, db)) {
    try {
      ZaDbFieldPtr field = ZaDbField::cast(host->getField(L::kTextFieldName, ZaDb::kForRead).get());
      if (field) {
        // The markers are kept in the code handed back because the boxes are placed by them, and
        // are removed only from the shown text: "Total %<12>%" shows as "Total 12".
        const ZaString code = field->getFieldCode(ZaDbField::kEvaluatedText | ZaDbField::kAddMarkers);
        if (fieldCode) *fieldCode = code;
        const ZaString shown = unmarked(code);
        // A field with an empty result shows four dashes, so that the text remains visible.
        return shown.isEmpty() ? ZaString(L"----") : shown;
      }
    } catch (const ZaError&) {
      // A field that does not open shows the stored text.
    }
  }
  return withoutFieldCodes(stored);
}
}  // namespace ZaDbTextFields

ZaDbObjectId ZaDbText::setField(const ZaString& name, ZaDbObject* field) {
  // The base class stores the field first, since the evaluation below needs its id.
  const ZaDbObjectId id = ZaDbObject::setField(name, field);
  ZaDbFieldPtr f = ZaDbField::cast(field);
  if (f && f->isTextField()) {
    if (!id.isNull()) {
      ZaArray<ZaDbObjectId> ids;
      ids.append(id);
      // Evaluated before its text is read, so the stored string gets the new result. With a null
      // id this step is skipped and the text the field already holds is taken.
      zadbEvaluateFields(database(), 255, nullptr, &ids, ZaString(), 1, nullptr, nullptr, true);
    }
    textImpl()->setTextString(f->getFieldCode(ZaDbField::kEvaluatedText));
  }
  return id;
}

ZaResult ZaDbText::removeField(const ZaDbObjectId& fieldId) {
  ZaSmartPtr<ZaDbObject> opened = fieldId.safeOpenObject(ZaDb::kForRead);
  ZaDbFieldPtr f = ZaDbField::cast(opened.get());
  // The text is taken before the field is removed. A field that is no text field is removed
  // without touching the string.
  if (f && f->isTextField()) textImpl()->setTextString(f->getFieldCode(ZaDbField::kEvaluatedText));
  return ZaDbObject::removeField(fieldId);
}

ZaString ZaDbText::getTextWithFieldCodes() const {
  assertReadEnabled();
  if (hasFields()) {
    ZaDbFieldPtr f = ZaDbField::cast(getField(L::kTextFieldName, ZaDb::kForRead).get());
    // Gives the field code with its markers, not the result; a text without a field gives its
    // stored string.
    if (f) return f->getFieldCode(ZaDbField::kAddMarkers | ZaDbField::kFieldCode);
  }
  return textImpl()->getTextString();
}

ZaResult ZaDbText::convertFieldToText() {
  assertWriteEnabled();
  // Having no field is no error: the text is plain already.
  if (!hasFields()) return eOk;
  ZaDbFieldPtr f = ZaDbField::cast(getField(L::kTextFieldName, ZaDb::kForWrite).get());
  if (!f) return eOk;
  textImpl()->setTextString(f->getFieldCode(ZaDbField::kEvaluatedText));
  return removeField(f->objectId());
}

void ZaDbText::makeFieldFromText() {
  ZaDbDatabase* db = database();
  if (!db) return;
  // When no field is created from the string, the text stays as it is. Otherwise setField
  // evaluates the new field and replaces the codes in the stored string with the result.
  if (ZaDbFieldPtr field = zadbFieldCreator(textImpl()->getTextString(), db)) setField(L::kTextFieldName, field.get());
}
