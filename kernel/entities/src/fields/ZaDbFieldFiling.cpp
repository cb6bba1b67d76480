// The field's DWG and DXF records and what it does before a save to an
// older format.
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "fields/ZaDbFieldDetail.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

namespace zafield_filing {
// Writes and reads a field's data in DWG and DXF form, and prepares the field before a save. The
// ZaDbField methods handle the base object's part first and stop on its error; the ZaDbFieldImpl
// methods then move the field's own data. DWG values have no tags, so dwgOutFieldData() and
// dwgInFieldData() must handle the same values in the same order with the same version test. DXF
// values carry group codes, which readGroup() sorts out, though some groups still depend on
// earlier ones. Up to kDHL_1800 the format string is filed apart from the value.
bool keepsFormat(int version) { return version <= ZaDb::kDHL_1800; }

// Zero is filed unless childIds is set, so the count and the ids that follow it agree.
int childCountFiled(const ZaDbFieldImpl* impl) { return impl->childIds ? int(impl->children.size()) : 0; }

ZaCodePageId codePageOf(const ZaDbFiler* filer) {
  ZaDbDatabase* db = filer->database();
  return db ? db->dwgCodePage() : CP_ANSI_1252;
}
}  // namespace zafield_filing

void ZaDbFieldImpl::dwgOutDataSet(ZaDbDwgFiler* filer) const {
  filer->wrInt32(std::int32_t(data.size()));
  for (const FieldValuePair& pair : data) {
    filer->wrString(pair.key);
    pair.value.dwgOutFields(filer);
  }
}

ZaResult ZaDbField::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  fieldImpl()->dwgOutFieldData(filer);
  return eOk;
}

void ZaDbFieldImpl::dwgOutFieldData(ZaDbDwgFiler* filer) const {
  const ZaDbFieldImpl* impl = this;
  filer->wrString(impl->evaluatorId);
  filer->wrString(impl->fieldCode);
  const int c = zafield_filing::childCountFiled(impl);
  filer->wrInt32(c);
  for (int i = 0; i < c; ++i) filer->wrHardOwnershipId(impl->children[std::size_t(i)].id);
  filer->wrInt32(std::int32_t(impl->objectIds.length()));
  for (const ZaDbObjectId& id : impl->objectIds) filer->wrSoftPointerId(id);
  if (zafield_filing::keepsFormat(filer->dwgVersion())) filer->wrString(impl->format);
  for (int v : {impl->evalOption, impl->filingOption, impl->state, impl->evalStatus, impl->errorCode})
    filer->wrInt32(v);
  filer->wrString(impl->errorMessage);
  impl->value.dwgOutFields(filer);
  filer->wrString(impl->valueText);
  filer->wrInt32(impl->valueText.getLength());
  impl->dwgOutDataSet(filer);
}

ZaResult ZaDbField::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  return fieldImpl()->dwgInFieldData(filer);
}

ZaResult ZaDbFieldImpl::dwgInFieldData(ZaDbDwgFiler* filer) {
  ZaDbFieldImpl* impl = this;
  impl->evaluatorId = filer->rdString();
  impl->fieldCode = filer->rdString();
  const std::int32_t c = filer->rdInt32();
  impl->clearChildren();
  // From here children are known by id, which lets a later save file them through
  // childCountFiled().
  impl->childIds = true;
  // The count comes from the file, so it goes through zadbCheckCount() before the loop uses it. A
  // zero or negative count skips both.
  if (c > 0) zadbCheckCount(filer, c, 1);
  for (std::int32_t i = 0; i < c; ++i) {
    const ZaDbObjectId id = filer->rdHardOwnershipId();
    // Reading A, null, B from a copy filer gives two children, A and B. From another filer the
    // null keeps its place, so B stays at index 2.
    if (id.isNull() && filer->filerType() == ZaDb::kCopyFiler) continue;
    impl->children.push_back({id, ZaDbFieldPtr()});
  }
  const std::int32_t m = filer->rdInt32();
  impl->objectIds = ZaArray<ZaDbObjectId>();
  if (m > 0) zadbCheckCount(filer, m, 1);
  for (std::int32_t i = 0; i < m; ++i) impl->objectIds.append(filer->rdSoftPointerId());
  if (zafield_filing::keepsFormat(filer->dwgVersion())) impl->format = filer->rdString();
  impl->evalOption = filer->rdInt32();
  impl->filingOption = filer->rdInt32();
  impl->state = filer->rdInt32();
  impl->evalStatus = filer->rdInt32();
  impl->errorCode = filer->rdInt32();
  impl->errorMessage = filer->rdString();
  impl->value.dwgInFields(filer);
  // The DWG record holds no key for the main value, so the fixed one is set; DXF files it in group
  // 7.
  impl->valueKey = L::kFieldValueKey;
  if (zafield_filing::keepsFormat(filer->dwgVersion()) && !impl->format.isEmpty()) impl->value.setFormat(impl->format);
  impl->valueText = filer->rdString();
  filer->rdInt32();
  impl->data.clear();
  const std::int32_t d = filer->rdInt32();
  if (d > 0) zadbCheckCount(filer, d, 8);
  for (std::int32_t i = 0; i < d; ++i) {
    ZaString key = filer->rdString();
    ZaFieldValue v;
    v.dwgInFields(filer);
    impl->addFieldValue(key, v);
  }
  return eOk;
}

namespace zafield_filing {
void wrCode(ZaDbDxfFiler* filer, const ZaString& code) {
  // Up to 249 characters go out as one group 2. Longer code is cut into pieces: group 3 while
  // breakSafely() answers 3, group 2 for another nonzero answer, which ends the loop. The reader
  // appends both groups as it meets them, so the pieces must stay in order.
  if (code.getLength() <= 249) return filer->wrString(2, code);
  ZaTextIterator it(code.c_str(), -1, true, codePageOf(filer), nullptr, nullptr);
  ZaString piece;
  for (int more = it.breakSafely(250, piece); more != 0; more = it.breakSafely(250, piece)) {
    filer->wrString(more == 3 ? 3 : 2, piece);
    if (more != 3) break;
  }
}
}  // namespace zafield_filing

ZaResult ZaDbField::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(L::kFieldClassName);
  fieldImpl()->dxfOutFieldData(filer);
  return eOk;
}

void ZaDbFieldImpl::dxfOutFieldData(ZaDbDxfFiler* filer) const {
  const ZaDbFieldImpl* impl = this;
  filer->wrString(1, impl->evaluatorId);
  zafield_filing::wrCode(filer, impl->fieldCode);
  // Group 4 has to precede group 7, because the reader applies the format at the moment it reads
  // the value.
  if (zafield_filing::keepsFormat(filer->dwgVersion())) filer->wrStringOpt(4, impl->format);
  const int c = zafield_filing::childCountFiled(impl);
  // The count must come ahead of the 360 groups, since the reader tests its counter as it meets
  // them.
  filer->wrInt32(90, c);
  for (int i = 0; i < c; ++i) filer->wrObjectId(360, impl->children[std::size_t(i)].id);
  filer->wrInt32(97, std::int32_t(impl->objectIds.length()));
  for (const ZaDbObjectId& id : impl->objectIds) filer->wrObjectId(331, id);
  filer->wrInt32(91, impl->evalOption);
  filer->wrInt32(92, impl->filingOption);
  filer->wrInt32(94, impl->state);
  filer->wrInt32(95, impl->evalStatus);
  filer->wrInt32(96, impl->errorCode);
  filer->wrString(300, impl->errorMessage);
  filer->wrInt32(93, std::int32_t(impl->data.size()));
  for (const ZaDbFieldImpl::FieldValuePair& pair : impl->data) {
    filer->wrString(6, pair.key);
    pair.value.dxfOutFields(filer);
  }
  // The value's own groups must follow its key directly: the reader takes the key and then reads
  // the value from what comes next.
  filer->wrString(7, impl->valueKey);
  impl->value.dxfOutFields(filer);
  filer->wrString(301, impl->valueText);
  filer->wrInt32(98, impl->valueText.getLength());
}

namespace zafield_filing {
/// One group of a field record.
void readGroup(ZaDbFieldImpl* impl, ZaDbDxfFiler* filer, int code, int& childCounter) {
  switch (code) {
    case 1: impl->evaluatorId = filer->rdString(); break;
    case 2: case 3: impl->fieldCode += filer->rdString(); break;
    case 4: impl->format = filer->rdString(); break;
    case 6: {
      ZaString key = filer->rdString();
      ZaFieldValue v;
      if (v.dxfInFields(filer) == eOk) impl->addFieldValue(key, v);
      break;
    }
    case 7: {
      ZaString key = filer->rdString();
      ZaFieldValue v;
      // On failure the old value and key both stay, so the two still belong together.
      if (v.dxfInFields(filer) != eOk) break;
      impl->value = v;
      impl->valueKey = key;
      if (keepsFormat(filer->dwgVersion()) && !impl->format.isEmpty()) impl->value.setFormat(impl->format);
      break;
    }
    case 90: childCounter = filer->rdInt32(); break;
    case 91: impl->evalOption = filer->rdInt32(); break;
    case 92: impl->filingOption = filer->rdInt32(); break;
    case 94: impl->state = filer->rdInt32(); break;
    case 95: impl->evalStatus = filer->rdInt32(); break;
    case 96: impl->errorCode = filer->rdInt32(); break;
    // These counts are read only to consume the group; the lists grow from their own groups, and
    // the text length can be had from the text.
    case 93: case 98: case 97: filer->rdInt32(); break;
    case 300: impl->errorMessage = filer->rdString(); break;
    case 301: impl->valueText = filer->rdString(); break;
    case 331: impl->objectIds.append(filer->rdObjectId()); break;
    case 360: {
      const ZaDbObjectId id = filer->rdObjectId();
      if (childCounter != 0) impl->children.push_back({id, ZaDbFieldPtr()});
      --childCounter;
      break;
    }
    default: break;
  }
}
}  // namespace zafield_filing

ZaResult ZaDbField::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // A record without the field's subclass data counts as read, and the field's own data stays as
  // it was.
  if (!filer->atSubclassData(L::kFieldClassName)) return eOk;
  return fieldImpl()->dxfInFieldData(filer);
}

ZaResult ZaDbFieldImpl::dxfInFieldData(ZaDbDxfFiler* filer) {
  ZaDbFieldImpl* impl = this;
  impl->clearChildren();
  impl->childIds = true;
  impl->objectIds = ZaArray<ZaDbObjectId>();
  impl->data.clear();
  int childCounter = 0;
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code < 0) break;
    zafield_filing::readGroup(impl, filer, code, childCounter);
  }
  return eOk;
}

namespace zafield_filing {
bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }
}  // namespace zafield_filing

void ZaDbFieldImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  auto* field = static_cast<ZaDbField*>(object);
  // Above kDHL_1015 the field is kept. After kDHL_1009 and up to kDHL_1015 it is kept only with
  // round trip on; at kDHL_1009 and below it is removed in either case.
  if (version > ZaDb::kDHL_1009 && (version > ZaDb::kDHL_1015 || zafield_filing::saveRoundTrip(object))) {
    // The flag is set only after format() succeeds, so finished text is not made again and a
    // failed try can be repeated at the next save.
    if (!evaluatorId.isEmpty() && !(state & ZaDbField::kHasFormattedString)) {
      if (ZaFdFieldEvaluator* evaluator = zafield_detail::findEvaluator(field, true))
        if (evaluator->format(field, valueText) == eOk) state |= ZaDbField::kHasFormattedString;
    }
    ZaDbObjectImpl::decomposeForSave(object, saveType, version);
    return;
  }
  ZaSmartPtr<ZaDbObject> owner = object->ownerId().openObject(ZaDb::kForWrite);
  // Only a dictionary has an entry to take out; with another kind of owner the field is just
  // erased.
  if (ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get())) dict->remove(object->objectId());
  // Out of its dictionary the object would still be written by handle.
  if (!object->isErased()) object->erase(true);
}
