// The field object: its run-time class, properties, data entries, child
// fields, evaluation through the field engine, hyperlinks and the refresh
// of a text field when it is closed.
#include "entities/fields/ZaDbField.h"

#include "database/root/ZaDbHyperlink.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "fields/ZaDbFieldDetail.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

namespace L = ZaDbFileLiterals;

namespace {
// Keeps a field, its children and its displayed text consistent while it is created, nested,
// evaluated, copied and closed. The class must be registered by rxInit before objects can be
// created or cast. Children are held as open objects while the parent is outside a database; once
// it is resident, makeDBROList turns them into ids and setField lists new resident children the
// same way. evaluate stores the evaluator's value, status and text, while subClose rebuilds the
// text of a text field from its children and then marks the host as changed.
ZaRxClass* g_pZaDbFieldDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbField::desc() { return g_pZaDbFieldDesc; }
ZaRxClass* ZaDbField::isA() const { return g_pZaDbFieldDesc; }
ZaRxObject* ZaDbField::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The field's own class and its extensions are asked first; the base class answers for whatever
  // is left.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbFieldDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbField> ZaDbField::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbField>();
  // queryX hands back a reference the caller owns, so the smart pointer attaches to it instead of
  // adding another one. An object of a different class gives a null pointer.
  return ZaSmartPtr<ZaDbField>(static_cast<ZaDbField*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbField> ZaDbField::createObject() { return ZaSmartPtr<ZaDbField>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbField::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbField, kZaRxObjAttach); }
void ZaDbField::rxInit() { rxInit(nullptr); }
void ZaDbField::rxUninit() {
  // Registration is strictly paired: uninitializing without a class descriptor throws, just as a
  // second rxInit does. Resetting the pointer afterwards is what allows a later rxInit.
  if (!g_pZaDbFieldDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbFieldDesc);
  g_pZaDbFieldDesc = nullptr;
}
void ZaDbField::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbFieldDesc) throw ZaError(eExtendedError);
  g_pZaDbFieldDesc = newZaRxClass(L::kFieldClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1800, 0,
                                  0x480, L::kFieldDxfName, L::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbFieldImpl::ZaDbFieldImpl() : valueKey(L::kFieldValueKey) {}

ZaDbField::ZaDbField() : ZaDbObject(new ZaDbFieldImpl) {}
ZaDbField::ZaDbField(const ZaString& code, bool textField) : ZaDbField() {
  setFieldCode(code, textField ? kTextField : 0);
}

void ZaDbFieldImpl::setData(const ZaString& key, const ZaFieldValue& v) {
  // An existing key is overwritten in place, so keys stay unique and entries keep the positions
  // that getFieldValue addresses by index.
  for (FieldValuePair& pair : data)
    if (pair.key == key) {
      pair.value = v;
      return;
    }
  addFieldValue(key, v);
}

void ZaDbFieldImpl::removeData(const ZaString& key) {
  for (auto it = data.begin(); it != data.end(); ++it)
    if (it->key == key) {
      data.erase(it);
      return;
    }
}

ZaFieldValue ZaDbFieldImpl::getData(const ZaString& key) const {
  for (const FieldValuePair& pair : data)
    if (pair.key == key) return pair.value;
  return ZaFieldValue();
}

bool ZaDbFieldImpl::getFieldValue(int index, ZaString& key, ZaFieldValue& v) const {
  // The sign is tested before the cast, since a negative index would otherwise turn into a huge
  // unsigned one.
  if (index < 0 || std::size_t(index) >= data.size()) throw ZaError_InvalidIndex();
  key = data[std::size_t(index)].key;
  v = data[std::size_t(index)].value;
  return true;
}

ZaString ZaDbField::evaluatorId() const {
  assertReadEnabled();
  return fieldImpl()->evaluatorId;
}
ZaResult ZaDbField::setEvaluatorId(const ZaString& id) {
  assertWriteEnabled();
  fieldImpl()->evaluatorId = id;
  return eOk;
}
int ZaDbField::evaluationOption() const {
  assertReadEnabled();
  return fieldImpl()->evalOption;
}
ZaResult ZaDbField::setEvaluationOption(int option) {
  assertWriteEnabled();
  // The option is a mask of six bits, 0 to 63, which evaluate tests against its context; 63
  // accepts each of the six.
  if (option < 0 || option > 63) return eNotApplicable;
  fieldImpl()->evalOption = option;
  return eOk;
}
int ZaDbField::filingOption() const {
  assertReadEnabled();
  return fieldImpl()->filingOption;
}
ZaResult ZaDbField::setFilingOption(int option) {
  assertWriteEnabled();
  if (option < 0 || option > 1) return eNotApplicable;
  fieldImpl()->filingOption = option;
  return eOk;
}
int ZaDbField::state() const {
  assertReadEnabled();
  return fieldImpl()->state;
}
int ZaDbField::evaluationStatus() const {
  assertReadEnabled();
  return fieldImpl()->evalStatus;
}
ZaValue::DataType ZaDbField::dataType() const {
  assertReadEnabled();
  return fieldImpl()->value.dataType();
}
ZaString ZaDbField::getValue() const {
  assertReadEnabled();
  return fieldImpl()->valueText;
}
ZaResult ZaDbField::getValue(ZaFieldValue& v) const {
  assertReadEnabled();
  // A field that has no value yet leaves v as the caller passed it.
  if (fieldImpl()->value.dataType() == ZaValue::kUnknown) return eNotApplicable;
  v = fieldImpl()->value;
  return eOk;
}
ZaString ZaDbField::getFormat() const {
  assertReadEnabled();
  // The format is read out of the field code on first demand and cached, so this getter can fill
  // the format even on a field open for read.
  if (fieldImpl()->format.isEmpty()) fieldImpl()->initFormatString();
  return fieldImpl()->format;
}
ZaResult ZaDbField::setFormat(const ZaString& format) {
  assertWriteEnabled();
  fieldImpl()->format = format;
  // The format lives both in the field and in its value; the two are set together so that
  // formatting the value agrees with getFormat.
  fieldImpl()->value.setFormat(format);
  return eOk;
}
ZaFieldValue ZaDbField::getData(const ZaString& key) const {
  assertReadEnabled();
  return fieldImpl()->getData(key);
}
ZaResult ZaDbField::setData(const ZaString& key, const ZaFieldValue& v) {
  assertWriteEnabled();
  // An invalid value is the way to delete an entry: the key is removed rather than stored with
  // nothing in it.
  if (v.isValid()) fieldImpl()->setData(key, v);
  else fieldImpl()->removeData(key);
  return eOk;
}
bool ZaDbField::isTextField() const {
  assertReadEnabled();
  // Both conditions count: a field with the text evaluator but no children is not treated as a
  // text field, so subClose leaves its text alone.
  return fieldImpl()->evaluatorId == L"_text" && !fieldImpl()->children.empty();
}
int ZaDbField::childCount() const {
  assertReadEnabled();
  return int(fieldImpl()->children.size());
}

ZaDbFieldPtr ZaDbField::getChild(unsigned index, ZaDb::OpenMode mode) const {
  assertReadEnabled();
  const ZaDbFieldImpl* impl = fieldImpl();
  // The index is unsigned, so a negative number passed in becomes very large and is refused here
  // with an empty pointer.
  if (index >= impl->children.size()) return {};
  const ZaDbFieldImpl::Child& child = impl->children[index];
  // A child still held as an object is returned as it is, whatever mode was asked for; the mode
  // applies to children opened by id.
  if (child.object) return child.object;
  if (!child.id.isValid()) return {};
  ZaSmartPtr<ZaDbObject> opened = child.id.openObject(mode);
  return ZaDbField::cast(opened.get());
}

// Takes the format from the \f option of the field code. With \f "%lu2" the option is at 0 and the
// quotes are at 3 and 8, so the four characters from position 4, %lu2, become the format. A code
// without the option leaves the format unchanged.
void ZaDbFieldImpl::initFormatString() {
  const std::wstring code = fieldCode.c_str();
  const std::size_t f = code.find(L"\\f");
  if (f == std::wstring::npos) return;
  const std::size_t open = code.find(L'"', f);
  // Unquoted form: what follows the option up to the end of the code is the format, trimmed of
  // blanks.
  if (open == std::wstring::npos) {
    format = ZaString(zafield_detail::trim(code.substr(f + 2)).c_str());
    return;
  }
  for (std::size_t close = code.find(L'"', open + 1); close != std::wstring::npos; close = code.find(L'"', close + 1)) {
    // A quote after a backslash belongs to the format text and does not end it; the backslash
    // itself stays in the result.
    if (code[close - 1] == L'\\') continue;
    format = ZaString(code.substr(open + 1, close - open - 1).c_str());
    return;
  }
  // No closing quote was found: the rest of the code is taken and its remaining quotes are
  // dropped, so \f "%lu2 still gives %lu2.
  std::wstring rest = f + 3 <= code.size() ? code.substr(f + 3) : L"";
  std::erase(rest, L'"');
  format = ZaString(rest.c_str());
}

void ZaDbFieldImpl::setDataFormat() {
  if (format.isEmpty() && fieldCode.find(L"\\f") >= 0) initFormatString();
  // A value whose formatted text is already marked valid keeps the format it has.
  if (value.impl()->flags & ZaValue::kFormattedValueValid) return;
  ZaString fmt = format;
  const ZaValue::DataType t = value.dataType();
  ZaDbDatabase* db = database();
  // Numbers and points without an explicit precision get the drawing's: AUPREC for angles, LUPREC
  // otherwise. With LUPREC 4, %lu2 becomes %lu2%pr4. The addition goes into a local copy, so the
  // field's own format does not freeze the drawing's current precision.
  if ((t == ZaValue::kDouble || t == ZaValue::kPoint || t == ZaValue::k3dPoint) && fmt.find(L"%pr") < 0 && db) {
    ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db);
    const int precision = value.unitType() == ZaValue::kAngle ? dbImpl->getAUPREC() : dbImpl->getLUPREC();
    fmt += ZaString().format(L"%%pr%d", precision);
  }
  value.setFormat(fmt);
}

namespace zafield_detail {
std::wstring trim(const std::wstring& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::iswspace(s[b])) ++b;
  while (e > b && std::iswspace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, bool byIdOnly) {
  ZaSmartPtr<ZaFdFieldEngine> engine = zadbGetFieldEngine();
  if (!engine) return nullptr;
  ZaDbFieldImpl* impl = field->fieldImpl();
  // An evaluator id stored in the field decides alone, even if the engine knows no evaluator by
  // that id. The engine's search through its evaluators runs for a field without an id, and then
  // just when byIdOnly is false.
  if (!impl->evaluatorId.isEmpty()) return engine->getEvaluator(impl->evaluatorId);
  if (byIdOnly) return nullptr;
  return engine->findEvaluator(field, impl->evaluatorId);
}

thread_local int g_depth = 0;
}  // namespace zafield_detail

ZaResult ZaDbField::evaluate(int context, ZaDbDatabase* db, int* found, int* evaluated) {
  assertWriteEnabled();
  // Counted before the context test, so found includes fields that are skipped, whereas evaluated
  // rises on success alone.
  if (found) ++*found;
  ZaDbFieldImpl* impl = fieldImpl();
  // Context 0 forces the evaluation. Otherwise one shared bit is needed: with option 5, context 4
  // runs and context 2 is skipped with eOk.
  if (context != 0 && (context & impl->evalOption) == 0) return eOk;
  if (!db) db = database();
  ZaFdFieldEvaluator* evaluator = zafield_detail::findEvaluator(this, false);
  if (!evaluator) {
    // A missing evaluator is recorded in the status, not returned as an error; value and text
    // remain from before.
    impl->evalStatus = kEvaluatorNotFound;
    return eOk;
  }
  ZaStaticRxObject<ZaFdFieldResultImpl> result;
  const ZaResult rc = evaluator->evaluate(this, context, db, &result);
  // Status and error details are stored before the outcome is judged, so they describe this
  // attempt even when the old value is kept.
  impl->evalStatus = result.status;
  impl->errorCode = result.errorCode;
  impl->errorMessage = result.errorMessage;
  if (rc == eOk && (result.status == kSuccess || (result.status & kOtherError))) {
    if (evaluated) ++*evaluated;
    impl->value = result.value;
    // The whole state is replaced here; the formatted-string bit is added afterwards, once a
    // format is known from the field or from its code.
    impl->state = 27;
    if (!impl->format.isEmpty()) impl->state |= kHasFormattedString;
    else if (impl->fieldCode.find(L"\\f") >= 0) {
      impl->initFormatString();
      if (!impl->format.isEmpty()) impl->state |= kHasFormattedString;
    }
    // The value must carry the format before the evaluator is asked to write the display text from
    // this field.
    impl->value.setFormat(impl->format);
    evaluator->format(this, impl->valueText);
    return eOk;
  }
  if (rc == eNotImplementedYet) return rc;
  // A field that already has a formatted string keeps showing its last text after a failure,
  // unless the code has a syntax error; the others get the engine's error text.
  if (result.status == kSyntaxError || !(impl->state & kHasFormattedString)) {
    impl->valueText = zadbGetFieldEngineValueByError(impl->valueText);
    impl->state = 43;
  }
  return rc;
}

void ZaDbFieldImpl::makeDBROList() {
  // Switches the child list from held objects to ids. The childIds flag makes this a one-time
  // step, so calling it again costs nothing; code that empties the list for reuse has to reset the
  // flag.
  if (childIds) return;
  ZaDbDatabase* db = database();
  for (Child& child : children) {
    if (child.object && child.id.isNull()) {
      child.id = child.object->objectId();
      // A child without an id is added to the database with this field as its owner, which is why
      // callers run this once the field itself has an id.
      if (child.id.isNull() && db) child.id = db->addZaDbObject(child.object.get(), objectId());
    }
    child.object = ZaDbFieldPtr();
  }
  childIds = true;
}

ZaResult ZaDbField::postInDatabase(ZaDbDatabase* db) {
  if (!db) return eNoDatabase;
  zafield_detail::DepthGuard guard;
  if (!guard.ok()) return eInvalidInput;
  ZaDbFieldImpl* impl = fieldImpl();
  // Children go in first, each posting its own children in turn, and this happens even if the
  // field itself turns out to be resident already.
  for (unsigned i = 0; i < impl->children.size(); ++i)
    if (ZaDbFieldPtr child = getChild(i, ZaDb::kForWrite)) child->postInDatabase(db);
  if (!objectId().isNull()) return eAlreadyInDb;
  db->addZaDbObject(this);
  // The parent's id exists only after it was added, so ownership is set now. This has to come
  // before makeDBROList, which drops the object pointers used here.
  for (ZaDbFieldImpl::Child& child : impl->children)
    if (child.object) child.object->setOwnerId(objectId());
  impl->makeDBROList();
  return eOk;
}

ZaResult ZaDbField::setInObject(ZaDbObject* host, const ZaString& key) {
  if (!host || !host->database()) return eNotApplicable;
  // The result is ignored on purpose of flow: a field that is already resident answers
  // eAlreadyInDb and is still attached to the host.
  postInDatabase(host->database());
  host->setField(key, this);
  return eOk;
}

ZaDbObjectId ZaDbField::setField(const ZaString&, ZaDbObject* child) {
  assertWriteEnabled();
  // The key is not used, because children are found by their position in the list. The returned id
  // is null when the child did not become resident.
  ZaDbFieldPtr field = ZaDbField::cast(child);
  if (!field) throw ZaError(eInvalidInput);
  ZaDbFieldImpl* impl = fieldImpl();
  ZaDbDatabase* db = database();
  if (db && !objectId().isNull()) {
    // A resident parent pulls the child into its own database before taking ownership and listing
    // it for the drawing.
    field->postInDatabase(db);
    if (!field->objectId().isNull()) {
      field->setOwnerId(objectId());
      zadbAddToFieldList(db, field->objectId());
    }
  }
  // A resident field lists resident children by id: it holds no open
  // object that would outlive its drawing.
  if (!objectId().isNull() && !field->objectId().isNull()) {
    // Earlier children are converted first, so a resident list does not mix ids with held objects.
    impl->makeDBROList();
    impl->children.push_back({field->objectId(), ZaDbFieldPtr()});
  } else {
    impl->children.push_back({ZaDbObjectId(), field});
  }
  return field->objectId();
}

ZaResult ZaDbField::removeField(const ZaDbObjectId& childId) {
  if (childId.isNull()) return eInvalidInput;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbObject> opened = childId.safeOpenObject(ZaDb::kForWrite);
  ZaDbFieldPtr child = ZaDbField::cast(opened.get());
  if (!child) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDbField::desc());
  // The child is detached, not erased: it loses its owner, its place in this list and its entry in
  // the drawing's field list.
  child->setOwnerId(ZaDbObjectId());
  auto& list = fieldImpl()->children;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->id == childId || it->object.get() == child.get()) {
      list.erase(it);
      break;
    }
  zadbRemoveFromFieldList(database(), childId);
  return eOk;
}

namespace zafield_detail {
/// The host whose field dictionary owns `field`, opened for write; its
/// write check marks it changed (a multileader is left as it is).
void touchHost(ZaDbField* field) {
  const ZaDbObjectId ownerId = field->ownerId();
  if (ownerId.isNull()) return;
  ZaSmartPtr<ZaDbObject> owner = ownerId.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> fieldDict = ZaDbDictionary::cast(owner.get());
  // The walk goes from field to field dictionary to extension dictionary to host. A nested field
  // is owned by another field, so it stops here and leaves the marking to the outermost one.
  if (!fieldDict) return;
  ZaSmartPtr<ZaDbObject> ext = fieldDict->ownerId().openObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> extDict = ZaDbDictionary::cast(ext.get());
  if (!extDict) return;
  ZaSmartPtr<ZaDbObject> host = extDict->ownerId().openObject(ZaDb::kForWrite);
  if (!host) return extDict->assertWriteEnabled();
  if (host->isA() && host->isA()->name() == L::kMLeaderClassNameForFields) return;
  host->assertWriteEnabled();
}
}  // namespace zafield_detail

// Brings the drawing's field list and a text field's stored text up to date on closing. It runs
// for a modified field that is open for write, and stays out of loading, erasing and undo.
void ZaDbField::subClose() {
  ZaDbDatabase* db = database();
  ZaDbFieldImpl* impl = fieldImpl();
  // Undone, the field and the list are put back as they were: listing it
  // then could make a second list while the first is still on its way back.
  if ((db && db->isDatabaseLoading()) || !isModified() || isErased() || !isWriteEnabled() ||
      impl->hasFlag(ZaDbObjectImpl::kUndoing))
    return;
  if (db && isNewObject() && !objectId().isNull()) zadbAddToFieldList(db, objectId());
  if (impl->childIds && db) {
    for (const ZaDbFieldImpl::Child& child : impl->children)
      if (child.id.isValid()) zadbAddToFieldList(db, child.id);
  }
  if (!isTextField()) return;
  // The text is rebuilt from the children first, since the value and the checksum below are both
  // derived from it.
  impl->valueText = impl->getFieldCode(this, kEvaluatedText);
  impl->value.set(impl->valueText);
  impl->state = 9;
  impl->setData(L::kFieldTextChecksumKey, ZaFieldValue(ZaCharMapper::getCheckSumUnicode(impl->valueText)));
  try {
    zafield_detail::touchHost(this);
  } catch (const ZaError&) {
    // The host may be open elsewhere; the field's own text is refreshed.
  }
}

void copyChildFields(ZaDbField* source, ZaDbField* target) {
  zafield_detail::DepthGuard guard;
  if (!source || !target || !guard.ok()) return;
  // Children are copied depth first. The depth guard ends the descent if fields are nested too
  // deeply.
  for (int i = 0; i < source->childCount(); ++i) {
    ZaDbFieldPtr child = source->getChild(unsigned(i), ZaDb::kForWrite);
    if (!child) continue;
    ZaRxObjectPtr made = child->clone();
    ZaDbFieldPtr copy = ZaDbField::cast(made.get());
    if (!copy) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbField::desc());
    // The copy starts with an empty list and a cleared childIds flag, so that its list is filled
    // solely by the copies made for it and can be converted to ids again.
    copy->fieldImpl()->clearChildren();
    copy->fieldImpl()->childIds = false;
    // Attached before its own children are copied: if the target is resident, the copy becomes
    // resident here, and the next level then follows it into the database.
    target->setField(ZaString(), copy.get());
    copyChildFields(child.get(), copy.get());
  }
}

ZaDbFieldPtr copyTextFieldToObject(const ZaDbFieldPtr& field, ZaDbObject* host) {
  if (!field || !host) return {};
  ZaRxObjectPtr made = field->clone();
  ZaDbFieldPtr copy = ZaDbField::cast(made.get());
  if (!copy) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbField::desc());
  copy->fieldImpl()->clearChildren();
  copy->fieldImpl()->childIds = false;
  // The host takes the copy before the children are added, so that they are attached to a field
  // already in its place.
  host->setField(L::kTextFieldName, copy.get());
  copyChildFields(field.get(), copy.get());
  return copy;
}

ZaDbFieldPtr copyFieldWithChild(const ZaDbFieldPtr& field, bool addToDatabase) {
  if (!field || !field->database()) return {};
  ZaRxObjectPtr made = field->clone();
  ZaDbFieldPtr copy = ZaDbField::cast(made.get());
  if (!copy) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbField::desc());
  copy->fieldImpl()->clearChildren();
  copy->fieldImpl()->childIds = false;
  // Added ahead of the children so that setField posts them too; without this step the copy holds
  // its children as open objects.
  if (addToDatabase) field->database()->addZaDbObject(copy.get());
  copyChildFields(field.get(), copy.get());
  return copy;
}

// A field's hyperlink, held by the hyperlink protocol extension of the
// field's class.
namespace ZaDbFieldHyperlinkDetail {
ZaSmartPtr<ZaDbEntityHyperlinkPE> hyperlinkPE(const ZaDbField* field) {
  ZaRxClass* pe = ZaDbEntityHyperlinkPE::desc();
  ZaSmartPtr<ZaRxObject> x(pe ? field->queryX(pe) : nullptr, kZaRxObjAttach);
  ZaSmartPtr<ZaDbEntityHyperlinkPE> out = ZaDbEntityHyperlinkPE::cast(x.get());
  // A field class without the hyperlink extension is an error here, so callers can use the
  // returned pointer without a null test.
  if (!out) throw ZaError_NotThatKindOfClass(field->isA(), pe);
  return out;
}

/// The collection emptied, given `name` alone (unless empty) and stored
/// back on the field.
void replaceAll(ZaDbField* field, const ZaString* name, const ZaString& description, const ZaString& subLocation) {
  ZaSmartPtr<ZaDbEntityHyperlinkPE> pe = hyperlinkPE(field);
  ZaSmartPtr<ZaDbHyperlinkCollection> links = pe->getHyperlinkCollection(field, true, true);
  if (!links) return;
  while (links->count() > 0) links->removeTail();
  // A null or empty name leaves the collection empty, so setting an empty name has the same effect
  // as removeHyperlink.
  if (name && !name->isEmpty()) links->addHead(*name, description, subLocation);
  pe->setHyperlinkCollection(field, links.get());
}

void compiled(const ZaDbField* field) {
  // Hyperlink queries expect a compiled field, so one that has not reached that state is compiled
  // first, even through a const field.
  if (field->state() < ZaDbField::kCompiled) field->fieldImpl()->compile(const_cast<ZaDbField*>(field));
}
}  // namespace ZaDbFieldHyperlinkDetail

ZaResult ZaDbField::setHyperlink(const ZaString& name, const ZaString& description, const ZaString& subLocation) {
  ZaDbFieldHyperlinkDetail::replaceAll(this, &name, description, subLocation);
  return eOk;
}

ZaResult ZaDbField::removeHyperlink() {
  ZaDbFieldHyperlinkDetail::replaceAll(this, nullptr, ZaString(), ZaString());
  return eOk;
}

bool ZaDbField::hasHyperlink() const {
  ZaSmartPtr<ZaDbEntityHyperlinkPE> pe = ZaDbFieldHyperlinkDetail::hyperlinkPE(this);
  ZaDbFieldHyperlinkDetail::compiled(this);
  return pe->hasHyperlink(this, true);
}

ZaResult ZaDbField::getHyperlink(ZaString& name, ZaString& description, ZaString& subLocation,
                                 ZaString& displayString) const {
  ZaSmartPtr<ZaDbEntityHyperlinkPE> pe = ZaDbFieldHyperlinkDetail::hyperlinkPE(this);
  ZaDbFieldHyperlinkDetail::compiled(this);
  ZaSmartPtr<ZaDbHyperlinkCollection> links = pe->getHyperlinkCollection(this);
  // Without a link the four output strings stay untouched; with several, the first one is
  // reported.
  if (!links || links->count() == 0) return eKeyNotFound;
  const ZaDbHyperlink* first = links->item(0);
  name = first->name();
  description = first->description();
  subLocation = first->subLocation();
  displayString = first->getDisplayString();
  return eOk;
}
