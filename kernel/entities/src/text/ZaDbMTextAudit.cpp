// The MText's audit: its stored enumerations, its text style and its
// round-trip extension-dictionary entry, each finding reported and, when
// the audit fixes errors, repaired.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbMTextAuditDetail {

/// "Not %d..%d" or, for two values, "Not %d or %d".
ZaString outside(int low, int high, bool pair) {
  ZaString s;
  s.format(pair ? L"Not %d or %d" : L"Not %d..%d", low, high);
  return s;
}

ZaString setTo(int v) {
  ZaString s;
  s.format(L"Set to %d", v);
  return s;
}

ZaString valued(const wchar_t* fmt, int v) {
  ZaString s;
  s.format(fmt, v);
  return s;
}
}  // namespace ZaDbMTextAuditDetail

// The base class audits first and keeps its own tally; n counts the findings made here alone, and
// the totals go to info once at the end.
void ZaDbMTextImpl::audit(ZaAuditInfo* info) {
  using namespace ZaDbMTextAuditDetail;
  ZaDbEntityImpl::audit(info);
  ZaDbObject* object = static_cast<ZaDbObject*>(getObject());
  const bool fix = info->fixErrors();
  int n = 0;
  // Counts and prints a finding but repairs nothing: each caller changes its value afterwards, and
  // only under fix, so the printed text still shows the bad value.
  auto report = [&](const ZaString& value, const ZaString& validation, const ZaString& fixText) {
    ++n;
    info->printError(object, value, validation, fixText);
  };
  ZaMTextRendererData& d = renderData;
  // A stored 3, for example, prints "Line spacing style (3)", "Not 1 or 2" and "Set to 1", and
  // becomes 1 only when the audit fixes errors.
  if (d.lineSpacingStyle < 1 || d.lineSpacingStyle > 2) {
    report(valued(L"Line spacing style (%d)", d.lineSpacingStyle), outside(1, 2, true), setTo(1));
    if (fix) d.lineSpacingStyle = 1;
  }
  if (d.attachment < 1 || d.attachment > 9) {
    report(valued(L"Attachment point (%d)", d.attachment), outside(1, 9, false), setTo(1));
    if (fix) d.attachment = 1;
  }
  if (d.flowDirection < 1 || d.flowDirection > 5) {
    report(valued(L"Drawing direction (%d)", d.flowDirection), outside(1, 5, false), setTo(1));
    if (fix) d.flowDirection = 1;
  }
  ZaDbDatabase* db = database();
  // Without a drawing there is no style to fall back to: the style is
  // checked in one only.
  if (db && !ZaDbTextMeasure::isUsableStyle(m_textStyle)) {
    ZaString value;
    value.format(L"TextStyle (%ls)", zaDbGetObjectIdName(m_textStyle).c_str());
    report(value, L"Invalid", L"Set to Default");
    // The null id leaves the choice to styleOrStandard, which then picks the fallback style from
    // db.
    if (fix) m_textStyle = ZaDbTextMeasure::styleOrStandard(ZaDbObjectId(), db);
  }
  // n goes by reference, so a bad dictionary entry joins the same totals.
  if (object) auditRoundTripEntry(object, info, fix, n);
  if (n == 0) return;
  info->errorsFound(n);
  if (fix) info->errorsFixed(n);
  // The cached layout may rest on values just replaced, so the next draw has to lay the text out
  // again.
  if (fix) clearCache();
}

// Only an entry that opens and is not an xrecord counts as a finding. A missing dictionary, a
// missing entry or one that does not open ends the check silently.
void ZaDbMTextImpl::auditRoundTripEntry(ZaDbObject* object, ZaAuditInfo* info, bool fix, int& n) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> opened;
  if (dictId.isNull() || dictId.openObject(opened, ZaDb::kForRead, false) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (!dict) return;
  const ZaDbObjectId entryId = dict->getAt(ZaDbFileLiterals::kMTextRoundTripKey);
  ZaSmartPtr<ZaDbObject> entry;
  if (entryId.isNull() || entryId.openObject(entry, ZaDb::kForRead, false) != eOk) return;
  if (ZaDbXrecord::cast(entry.get())) return;
  ZaString value;
  value.format(L"Extension dictionary entry \"%ls\" %ls", ZaDbFileLiterals::kMTextRoundTripKey,
               (ZaString(entry->isA()->name()) + zaDbGetObjectIdName(entryId)).c_str());
  ++n;
  info->printError(object, value, L"Invalid", L"Removed");
  if (!fix) return;
  // The read pointers are let go before the same objects are opened for writing; value already
  // holds the class name and id the message needed.
  entry.release();
  dict.release();
  if (entryId.openObject(entry, ZaDb::kForWrite, false) == eOk) entry->erase();
  entry.release();
  if (dictId.openObject(opened, ZaDb::kForWrite, false) != eOk) return;
  dict = ZaDbDictionary::cast(opened.get());
  // The key is looked up again after the erase, so it is removed only if it still leads to an
  // entry.
  if (dict && dict->getAt(ZaDbFileLiterals::kMTextRoundTripKey).isValid()) dict->remove(ZaDbFileLiterals::kMTextRoundTripKey);
  // Emptiness is read while the dictionary is still open; its pointers are then released before
  // the object gives up the dictionary itself.
  const bool empty = dict && dict->numEntries() == 0;
  dict.release();
  opened.release();
  if (empty) object->releaseExtensionDictionary();
}
