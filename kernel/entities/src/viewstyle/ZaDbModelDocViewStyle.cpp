// The view style base: registration, naming through the owning
// dictionary, display name, rename lock, recompute marker, database
// defaults, the current-style lookup and the label pattern's field.
#include "entities/viewstyle/ZaDbModelDocViewStyle.h"

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "entities/fields/ZaDbField.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

// Holds what view styles share: a description, a display name, flags and a marker that tells
// whether the style changed in a way that calls for recompute. The style's name is not stored in
// it but is its key in the owning dictionary, so naming needs an owner. Edits are grouped in
// rounds: an open for write may start one, noteEdit() drops the old marker at its first edit, and
// changeForRecompute() sets it anew. The label pattern is kept both as text and as the code of a
// field, which is evaluated once it is in a database. Derived styles use the static helpers for
// dictionary entry, standard style and cloning.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbModelDocViewStyle, ZaDbObject)
ZaRxObjectPtr ZaDbModelDocViewStyle::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbModelDocViewStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbModelDocViewStyleDesc) throw ZaError(eExtendedError);
  // Abstract: no constructor, DXF name or application.
  g_pZaDbModelDocViewStyleDesc = newZaRxClass(vlit::kModelDocClassName, ZaDbObject::desc(), nullptr, 0, 0, 0,
                                              ZaString(), ZaString(), appNameChangeFunc);
}

// ----- Implementation -----

void ZaDbModelDocViewStyleImpl::clear() {
  m_description.empty();
  m_modifiedForRecompute = false;
  // The filing code calls clear() before it reads. Older files carry neither display name nor
  // flags, so without this reset a reused object would keep its previous ones.
  m_displayName.empty();
  m_flags = 0;
}

bool ZaDbModelDocViewStyleImpl::isMetric(ZaDbDatabase* db) { return db->getMEASUREMENT() != ZaDb::kEnglish; }

// An explicit database wins over the object's own. The result is never null, since the method
// throws when neither is there.
ZaDbDatabase* ZaDbModelDocViewStyleImpl::databaseFor(ZaDbObject* object, ZaDbDatabase* db) {
  if (!db && object) db = object->database();
  if (!db) throw ZaError(eNoDatabase);
  return db;
}

void ZaDbModelDocViewStyleImpl::setDefault(ZaDbObject* object, ZaDbDatabase* db) {
  if (!object) throw ZaError(eInvalidInput);
  db = databaseFor(object, db);
  // Checked before the first member is written, so an object of the wrong class leaves the
  // defaults unset.
  if (!ZaDbModelDocViewStyle::cast(object)) throw ZaError(eNotThatKindOfClass);
  m_displayName = db->getMEASUREMENT() == ZaDb::kMetric ? ZaString(ZaDbFileLiterals::HeaderConvert::kMetricViewStyle)
                                                        : ZaString(ZaDbFileLiterals::HeaderConvert::kImperialViewStyle);
  m_description = m_displayName;
  m_modifiedForRecompute = true;
  // Closes the round: a later noteEdit() would otherwise take the next edit for the first one and
  // drop the marker just set.
  m_newRound = false;
}

namespace zadb_viewstyle {
/// The style's "TEXT" field opened for write, made and attached when the
/// style has none; null when what is there is no field.
ZaSmartPtr<ZaDbField> ownField(ZaDbObject* style) {
  // Looks first without write access, and opens the field for write only when there is one.
  if (!style->getField(vlit::kLabelFieldName).isNull())
    return ZaDbField::cast(style->getField(vlit::kLabelFieldName, ZaDb::kForWrite).get());
  // A missing descriptor means the field class is not registered, so no field can be created.
  if (!ZaDbField::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbField> field = ZaDbField::createObject();
  style->setField(vlit::kLabelFieldName, field.get());
  return field;
}

/// The evaluator module is loaded silently: without it the field keeps
/// the code and the stored text.
void loadEvaluator() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  // Nothing to do without a linker or when the module is already loaded, which keeps repeated
  // pattern changes cheap.
  if (!linker || linker->getModule(ZaString(vlit::kFieldEvaluatorModule))) return;
  try {
    linker->loadModule(ZaString(vlit::kFieldEvaluatorModule), true);
  } catch (const ZaError&) {
  }
}

// Puts the pattern into the field as its code, then evaluates that one field. A failure in either
// setter ends the work and is returned to the caller.
ZaResult evaluate(ZaDbObject* style, ZaDbField* field, const ZaString& pattern) {
  loadEvaluator();
  ZaResult result = field->setFieldCode(pattern, 0x180);
  if (result != eOk) return result;
  // Every evaluation trigger.
  result = field->setEvaluationOption(63);
  if (result != eOk) return result;
  ZaDbDatabase* db = style->database();
  // Evaluation goes by object id within a database. A style or field that is not in one yet keeps
  // the code and counts as success.
  if (!db || field->objectId().isNull()) return eOk;
  ZaArray<ZaDbObjectId> ids;
  // The id list limits the evaluation to this field instead of the drawing's others. The two
  // counters are required by the call and are not used afterwards.
  ids.append(field->objectId());
  int found = 0, evaluated = 0;
  return zadbEvaluateFields(db, 255, nullptr, &ids, ZaString(), 1, &found, &evaluated, true);
}
}  // namespace zadb_viewstyle

ZaResult ZaDbModelDocViewStyleImpl::setViewLabelPattern(ZaDbObject* style, ZaString& stored, const ZaString& pattern,
                                                        const ZaDbField* field) {
  // The same text without a field is no edit: round and marker stay as they are. With a field the
  // work goes on even for equal text, because that field still has to receive the code.
  if (!field && pattern == stored) return eOk;
  noteEdit();
  // Text and marker are set before the field work, so an error returned further down does not undo
  // them.
  stored = pattern;
  m_modifiedForRecompute = true;
  if (!style) return eNullObjectPointer;
  ZaSmartPtr<ZaDbField> target;
  if (field) {
    target = ZaSmartPtr<ZaDbField>(const_cast<ZaDbField*>(field));
    // evaluate() writes the field's code and options, so a field opened only for reading has to be
    // upgraded first.
    if (!target->isWriteEnabled()) target->upgradeOpen();
  } else {
    target = zadb_viewstyle::ownField(style);
  }
  if (!target) return eNullObjectPointer;
  return zadb_viewstyle::evaluate(style, target.get(), pattern);
}

// ----- Object -----

ZaResult ZaDbModelDocViewStyle::subOpen(ZaDb::OpenMode mode) {
  // The first open for write starts a new round of changes. The marker is
  // let go at the round's first edit, not at the open: the opens of loads
  // and saves edit nothing and keep the marker the file carries.
  if (mode == ZaDb::kForWrite && !isModified()) viewStyleImpl()->m_newRound = true;
  return eOk;
}

// Only the first edit of a round drops the marker. If setIdentifierHeight() comes first and
// setDescription() second, the marker is set by the first and survives the second; a round with
// setDescription() alone ends with it off.
void ZaDbModelDocViewStyleImpl::noteEdit() {
  if (m_newRound) m_modifiedForRecompute = false;
  m_newRound = false;
}

ZaDbModelDocViewStyleImpl* ZaDbModelDocViewStyle::changeForRecompute() {
  assertWriteEnabled();
  viewStyleImpl()->noteEdit();
  // Has to follow noteEdit(), which on the first edit of a round would clear the marker again.
  viewStyleImpl()->m_modifiedForRecompute = true;
  return viewStyleImpl();
}

// Asks the owning dictionary for the key under which this object's id is entered. Throws when
// there is no owner or the owner is not a dictionary.
ZaString ZaDbModelDocViewStyle::getName() const {
  assertReadEnabled();
  const ZaDbObjectId owner = ownerId();
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.openObject(ZaDb::kForRead).get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  return dict->nameAt(objectId());
}

void ZaDbModelDocViewStyle::setName(const ZaString& name) {
  if (name.getLength() > 254 || ZaDbSymUtil::validateSymbolName(name, database(), false) != eOk)
    throw ZaError(eInvalidInput);
  // Read access to the style is enough, because a rename changes the dictionary entry and not the
  // style. The dictionary is the object opened for write.
  assertReadEnabled();
  const ZaDbObjectId owner = ownerId();
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.openObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  // Refuses a key already in use, so a rename cannot displace another style.
  if (dict->has(name)) throw ZaError(eInvalidInput);
  if (!dict->setName(dict->nameAt(objectId()), name)) throw ZaError(eInvalidInput);
}

ZaString ZaDbModelDocViewStyle::description() const { return assertReadEnabled(), viewStyleImpl()->m_description; }

void ZaDbModelDocViewStyle::setDescription(const ZaString& text) {
  assertWriteEnabled();
  // Tested before noteEdit(), so a text of 256 characters or more is refused without ending the
  // round or touching the marker.
  if (text.getLength() > 255) throw ZaError(eInvalidInput);
  viewStyleImpl()->noteEdit();
  viewStyleImpl()->m_description = text;
}

void ZaDbModelDocViewStyle::setDatabaseDefaults(ZaDbDatabase* db) {
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  assertWriteEnabled();
  viewStyleImpl()->setDefault(this, db);
}

bool ZaDbModelDocViewStyle::isModifiedForRecompute() const {
  return assertReadEnabled(), viewStyleImpl()->m_modifiedForRecompute;
}
ZaString ZaDbModelDocViewStyle::getDisplayName() const { return assertReadEnabled(), viewStyleImpl()->m_displayName; }

ZaResult ZaDbModelDocViewStyle::setDispayName(const ZaString& name) {
  assertWriteEnabled();
  viewStyleImpl()->noteEdit();
  viewStyleImpl()->m_displayName = name;
  // A style without an owner has no dictionary key yet, so only the display name changes.
  if (ownerId().isNull()) return eOk;
  // Dictionary keys hold neither ':' nor '/'.
  std::wstring key(name.c_str());
  // Only the key is altered, the display name keeps its characters: "Detail 1:2" is shown as such
  // and entered as "Detail 1_2".
  for (wchar_t& c : key)
    if (c == L':' || c == L'/') c = L'_';
  setName(ZaString(key.c_str()));
  return eOk;
}

bool ZaDbModelDocViewStyle::canRename() const { return assertReadEnabled(), (viewStyleImpl()->m_flags & 1) == 0; }

// Bit 1 is a lock, so it is stored inverted: allowing the rename clears it. Flags of 0, as clear()
// leaves them, therefore mean that renaming is allowed.
ZaResult ZaDbModelDocViewStyle::setCanRename(bool on) {
  assertWriteEnabled();
  viewStyleImpl()->noteEdit();
  if (on) viewStyleImpl()->m_flags &= ~1;
  else viewStyleImpl()->m_flags |= 1;
  return eOk;
}

ZaDbObjectId ZaDbModelDocViewStyle::addToDictionary(ZaDbObject* style, ZaDbObjectId dictId, const ZaString& name) {
  ZaSmartPtr<ZaDbObject> object = dictId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  // The style joins the database with the dictionary as its owner, then setAt() enters it under
  // its name. Both are needed: getName() goes from the owner to the entry.
  dictId.database()->addZaDbObject(style, dictId);
  return dict->setAt(name, style);
}

ZaDbObjectId ZaDbModelDocViewStyle::standardStyle(ZaDbDatabase* db, ZaDbObjectId dictId, ZaRxClass* cls) {
  const ZaString name = db->getMEASUREMENT() == ZaDb::kMetric
                            ? ZaString(ZaDbFileLiterals::HeaderConvert::kMetricViewStyle)
                            : ZaString(ZaDbFileLiterals::HeaderConvert::kImperialViewStyle);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  ZaDbObjectId found = dict->getAt(name);
  // An entry that is present and not erased is reused, so repeated calls do not create a second
  // standard style.
  if (!found.isNull() && !found.isErased()) return found;
  if (!cls) throw ZaError(eNotInitializedYet);
  // Creation goes through the class descriptor, so this base code can make a derived style without
  // naming its type.
  ZaSmartPtr<ZaDbModelDocViewStyle> style = ZaDbModelDocViewStyle::cast(cls->create().get());
  if (!style) throw ZaError(eNotInitializedYet);
  // The database is passed explicitly because the new style is added to it only in the next step.
  style->setDatabaseDefaults(db);
  db->addZaDbObject(style.get(), dictId);
  return dict->setAt(name, style.get());
}

ZaSmartPtr<ZaDbObject> ZaDbModelDocViewStyle::cloneIntoStyleDictionary(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                                     bool primary,
                                                                     ZaDbObjectId (ZaDbDatabase::*dictOf)(bool)) const {
  ZaDbDatabase* source = database();
  ZaDbDatabase* dest = mapping.destDb();
  // The ordinary clone serves a primary object, a caller that names the owner, and a missing
  // source or destination database.
  if (primary || owner || !source || !dest) return ZaDbObject::subWblockClone(mapping, owner, primary);
  const ZaDbObjectId sourceDict = (source->*dictOf)(false);
  ZaDbIdPair pair(sourceDict);
  if (sourceDict.isNull() || !mapping.compute(pair) || pair.value().isNull()) {
    // The source dictionary is not mapped yet, so it is paired with the destination's own style
    // dictionary instead of being cloned.
    pair.set(sourceDict, (dest->*dictOf)(true), false, true);
    pair.setPrimary(false);
    // Recording the pair lets the next style from the same dictionary find it through compute(). A
    // null source id cannot serve as a key, so then the pair is used just for this clone.
    if (!sourceDict.isNull()) mapping.assign(pair);
  }
  ZaSmartPtr<ZaDbObject> dict = pair.value().safeOpenObject(ZaDb::kForRead);
  return ZaDbObject::subWblockClone(mapping, dict.get(), false);
}
