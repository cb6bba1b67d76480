// Attributes and attribute definitions across file versions. Files before
// R2018 have no multiline attributes: the save splits one into single-line
// line objects (the entity first, clones after it in the same owner) and
// keeps what rebuilds it in the entity's extension dictionary; the load
// rebuilds it and erases the clones. The lock-position flag of R2004 and
// older files travels in extended data. Newer files keep the entity as it
// is; its MText takes the entity's annotative state and scales.
#include <cmath>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbAttributeTextCodes.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextFragment.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaDbTextAnnotation.h"

namespace ZaDbAttributeRoundTripDetail {
namespace L = ZaDbFileLiterals;

ZaDbMTextImpl* mtextImplOf(const ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

/// Files before R2018 (code 32) have no multiline attributes; R2004
/// (code 25) and older no lock-position flag.
bool beforeR2018(ZaDb::DwgVersion version) { return int(version) < 32; }
bool r2004OrOlder(ZaDb::DwgVersion version) { return int(version) <= 25; }

// Passing null drops the entity's reference to its MText, so a caller that still needs the MText
// must hold its own pointer first, as splitIntoLines does. A text that is neither an attribute nor
// a definition is left alone.
void makeSingleLine(ZaDbText* t) {
  if (ZaDbAttribute* a = ZaDbAttribute::cast(t)) a->setMTextAttribute(nullptr);
  else if (ZaDbAttributeDefinition* d = ZaDbAttributeDefinition::cast(t)) d->setMTextAttributeDefinition(nullptr);
}

ZaDbAttributeImpl* attrImpl(const ZaDbText* t) { return ZaDbAttributeImpl::getImpl(t); }

/// Record 1: the application, 0, and the flag (always 1 when written).
ZaSmartPtr<ZaResBuf> lockPositionData() {
  // head stays on the first item because the whole chain is handed over by its start; rb walks
  // ahead, as setNext gives back the item just linked.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L::kAttributeLockApp);
  ZaSmartPtr<ZaResBuf> rb = head->setNext(ZaResBuf::newRb(1070));
  rb->setInt16(0);
  rb = rb->setNext(ZaResBuf::newRb(1070));
  rb->setInt16(1);
  return head;
}

/// The application's extended data with only its name: setting it so
/// drops that application's items.
ZaSmartPtr<ZaResBuf> appNameOnly(const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  return head;
}

/// The lock flag from the second 1070 item; the data goes in every case.
void takeLockPosition(ZaDbObject* object, ZaDbAttributeImpl* r) {
  // The items are found by position: application name, first number, second number. A chain that
  // is too short or has another type in third place leaves the flag as it was.
  ZaSmartPtr<ZaResBuf> data = object->xData(L::kAttributeLockApp);
  if (!data) return;
  ZaSmartPtr<ZaResBuf> second = data->next();
  ZaSmartPtr<ZaResBuf> third = second ? second->next() : ZaSmartPtr<ZaResBuf>();
  if (third && third->restype() == 1070) r->setFlag(ZaDbAttributeImpl::kLockPosition, third->getInt16() != 0);
  object->setXData(appNameOnly(L::kAttributeLockApp).get());
}

// Gives null both when the object has no extension dictionary and when the id does not open as a
// dictionary, so callers need a single test.
ZaSmartPtr<ZaDbDictionary> extensionDictionary(const ZaDbObject* object, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = object->extensionDictionary();
  if (id.isNull()) return {};
  return ZaDbDictionary::cast(id.openObject(mode).get());
}

// A null dictionary counts as a missing key, which lets callers pass on the result of
// extensionDictionary without testing it first.
ZaSmartPtr<ZaDbXrecord> xrecordAt(ZaDbDictionary* dict, const wchar_t* key, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = dict ? dict->getAt(key) : ZaDbObjectId();
  if (id.isNull()) return {};
  return ZaDbXrecord::cast(id.openObject(mode).get());
}

/// The scale of the default annotation scale data; 1 without one.
double defaultScale(const ZaDbObject* object) {
  double s = 1.0;
  ZaSmartPtr<ZaDbObjectContextData> data = ZaDbTextAnnotation::defaultContextData(object);
  // The result of scaleOf is tested rather than s alone, so a failed read gives 1 whatever it may
  // have left in s.
  return data && ZaDbTextAnnotation::scaleOf(data.get(), s) ? s : 1.0;
}

/// The MText data the entity's current attribute data holds; null when
/// there is none.
ZaSmartPtr<ZaDbMTextObjectContextData> currentMTextData(const ZaDbObject* object,
                                                        ZaSmartPtr<ZaDbMTextAttributeObjectContextData>* attr = nullptr) {
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> a =
      ZaDbMTextAttributeObjectContextData::cast(ZaDbTextAnnotation::currentContextData(object).get());
  // The outer attribute data is handed out even when it holds no MText data. When the returned
  // MText data is not null, the outer data is not null either.
  if (attr) *attr = a;
  return a ? a->getMTextObjectContextData() : ZaSmartPtr<ZaDbMTextObjectContextData>();
}

// Used when the lines of a file are compared with those of the MText, so that blanks and tabs at a
// line's end do not make them differ.
ZaString trimmedRight(const ZaString& s) {
  std::wstring t(s.c_str(), std::size_t(s.getLength()));
  while (!t.empty() && (t.back() == L' ' || t.back() == L'\t')) t.pop_back();
  return ZaString(t.c_str());
}

/// Splits at every "\P".
std::vector<ZaString> paragraphs(const ZaString& text) {
  // There is at least one piece, and empty pieces are kept, because a piece's index is matched
  // with a line object's index. "a\P\Pb" gives "a", "" and "b"; an empty text gives one empty
  // piece.
  std::vector<ZaString> out;
  const std::wstring t(text.c_str(), std::size_t(text.getLength()));
  std::size_t from = 0;
  for (std::size_t at = t.find(L"\\P"); at != std::wstring::npos; at = t.find(L"\\P", from)) {
    out.emplace_back(t.substr(from, at - from).c_str());
    from = at + 2;
  }
  out.emplace_back(t.substr(from).c_str());
  return out;
}

/// The field's code as its record holds it: children stand as their
/// placeholders. (Asking for the code fills the children's codes in, and
/// the lines' fields are found by the placeholders.)
ZaString storedCode(const ZaDbField* field) {
  // The member is read directly, past the field's own accessor, so the check for read access is
  // made by hand.
  field->assertReadEnabled();
  return field->fieldImpl()->fieldCode;
}

ZaString placeholder(int index) {
  ZaString s;
  s.format(L::kFieldIndexPlaceholder, index);
  return s;
}

/// Erases `field` (open for write) with the children it still owns.
void eraseField(ZaDbField* field) {
  // Children are asked for their owner one by one, since rebuildFields may have handed some of
  // them to another field that still needs them.
  for (int i = 0; i < field->childCount(); ++i) {
    ZaDbFieldPtr child = field->getChild(unsigned(i), ZaDb::kForWrite);
    if (child && child->ownerId() == field->objectId()) child->erase(true);
  }
  field->erase(true);
}

/// Erases the "TEXT" field of `object` with the children it still owns
/// (children moved to another field stay); a field that has been given to
/// another object stays as well. Without this the field would stay in the
/// drawing, owned by nothing.
void eraseOwnField(ZaDbObject* object) {
  if (!object->hasFields()) return;
  ZaDbFieldPtr field = ZaDbField::cast(object->getField(ZaString(L::kTextFieldName), ZaDb::kForWrite).get());
  if (!field || field->ownerId() != object->getFieldDictionary()) return;
  object->removeField(field->objectId());
  eraseField(field.get());
}

// A null id, an object that does not open for write and an object that is no text are passed over
// quietly. The field goes before the entity, while the entity can still be asked for it.
void eraseEntity(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite, false) != eOk || !ZaDbText::cast(object.get())) return;
  eraseOwnField(object.get());
  object->erase(true);
}
}  // namespace ZaDbAttributeRoundTripDetail

// ----- The split into lines -----

ZaDbAttributeImpl::MTextEnumParams::MTextEnumParams(const ZaString& tag, ZaDbText* entity, bool create)
    : baseTag(tag), sourceEntity(entity), createEntities(create) {
  if (createEntities) appendAttribute(entity);
}

void ZaDbAttributeImpl::MTextEnumParams::appendAttribute(ZaDbText* object) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // The entity is listed before its tag is made, so numbers start at 1: with the base tag "PART"
  // the source becomes "PART_001" and the first clone "PART_002".
  lineEntities.emplace_back(object);
  D::makeSingleLine(object);
  ZaString tag;
  tag.format(L"%ls_%03d", baseTag.c_str(), int(lineEntities.size()));
  D::attrImpl(object)->m_tag = tag;
  // A clone arrives with the source's text. It has to be emptied, because MTextEnum takes an empty
  // line to be a new one and gives it a position only then.
  D::attrImpl(object)->ZaDbTextImpl::setTextString(ZaString());
  // The first entry is the source, which already has its place in the owner and keeps its own lock
  // flag. The rest is for clones.
  if (lineEntities.size() < 2) return;
  D::attrImpl(object)->setFlag(kLockPosition, true);
  ZaSmartPtr<ZaDbObject> owner = sourceEntity->ownerId().openObject(ZaDb::kForWrite);
  // An attribute's clone has to join the attribute list of the block reference; a definition's
  // clone goes into the block as an ordinary entity.
  if (ZaDbBlockReference* ref = ZaDbBlockReference::cast(owner.get()); ref && ZaDbAttribute::cast(sourceEntity))
    ref->appendAttribute(object);
  else if (ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(owner.get()))
    block->appendZaDbEntity(object);
}

namespace ZaDbAttributeRoundTripDetail {
ZaMTextFragmentData fragmentData(const ZaDbMTextFragment& f) {
  ZaMTextFragmentData d;
  d.text = f.text;
  d.location = f.position;
  d.stackTop = f.isStackTop;
  d.stackBottom = f.isStackBottom;
  d.hasUnderline = f.isUnderlined;
  d.hasOverline = f.isOverlined;
  d.lineBreak = f.isLineBreak;
  return d;
}

/// A clone of the source as the next line object.
ZaDbText* appendClone(ZaDbAttributeImpl::MTextEnumParams& p) {
  // The raw pointer returned stays valid after the local smart pointer ends, because
  // appendAttribute has put a counted reference into lineEntities.
  ZaSmartPtr<ZaDbText> clone = ZaDbText::cast(p.sourceEntity->clone().get());
  if (!clone) throw ZaError(eNotThatKindOfClass);
  p.appendAttribute(clone.get());
  return clone.get();
}
}  // namespace ZaDbAttributeRoundTripDetail

// Called by explodeFragments once per fragment, with the MTextEnumParams as data. Fragments are
// added to the last line object until a line break or a stacked fraction starts another; the state
// between calls lives in the params. Each call returns 1, for empty fragments too.
int ZaDbAttributeImpl::MTextEnum(ZaDbMTextFragment* fragment, void* data) {
  namespace D = ZaDbAttributeRoundTripDetail;
  auto& p = *static_cast<MTextEnumParams*>(data);
  if (!fragment || fragment->text.isEmpty()) return 1;
  const bool first = p.atFirstFragment;
  // Kept for later: splitIntoLines may place the attribute here, and matchTextAndMText compares
  // the loaded position with it.
  if (first) p.firstFragmentPosition = fragment->position, p.atFirstFragment = false;
  // Overwritten by each fragment with text, so the last one decides. matchTextAndMText picks its
  // tolerance by it.
  p.trueTypeFont = !fragment->typeface.isEmpty();
  const ZaMTextFragmentData f = D::fragmentData(*fragment);
  // Null when no entities are created; the fragment then still reaches appendFragment, but no
  // object is written.
  ZaDbText* line = p.createEntities ? p.lineEntities.back().get() : nullptr;
  bool newLine = p.startNewLine;
  // The top of a stack, its bottom and whatever follows the bottom each get a line of their own.
  // "a", top "1", bottom "2", "b" become four lines. If the very first fragment is stacked, the
  // source entity is still empty and serves without a clone.
  if (f.stackTop || f.stackBottom || (p.hasPreviousFragment && p.previousFragment.stackBottom)) {
    if (p.createEntities && !first) line = D::appendClone(p);
    p.hasPreviousFragment = false;
    newLine = true;
  }
  ZaString lineText;
  if (line) {
    lineText = D::attrImpl(line)->m_text;
    // The first fragment of a line fixes the line's position; later ones on the same line add text
    // and do not move it.
    if (lineText.isEmpty()) line->setPosition(fragment->position);
  }
  p.appendFragment(lineText, f, newLine);
  if (line) line->setTextString(lineText);
  // The clone for the next line is made as soon as the break is seen, after this fragment's text
  // is stored. A text that ends with a break thus leaves one empty line at the end, which
  // splitIntoLines takes away.
  if (fragment->isLineBreak) {
    if (p.createEntities) D::appendClone(p);
    p.hasPreviousFragment = false;
    p.startNewLine = true;
  } else {
    p.previousFragment = f;
    p.hasPreviousFragment = true;
    p.startNewLine = false;
  }
  return 1;
}

// ----- Fields -----

void ZaDbAttributeImpl::setEvaluationOptionRecursive(ZaDbField* field, int option) {
  // A null child ends its branch here. The field itself must be open for write; children are
  // opened so on the way down.
  if (!field) return;
  field->setEvaluationOption(option);
  for (int i = 0; i < field->childCount(); ++i)
    setEvaluationOptionRecursive(field->getChild(unsigned(i), ZaDb::kForWrite).get(), option);
}

// Builds a field for one line from the children its text refers to and returns how many it used,
// so that decomposeFields knows where the next line starts. With firstIndex 2 and placeholders 2
// and 3 in the text, these are renumbered 0 and 1 and the result is 2.
int ZaDbAttributeImpl::addSubField(ZaDbText* line, const ZaString& lineText, ZaDbField* field, int firstIndex) {
  namespace D = ZaDbAttributeRoundTripDetail;
  ZaString text = lineText;
  ZaArray<ZaDbFieldPtr> children;
  // The search stops at the first index not found, so it relies on the children being numbered in
  // the order in which they stand in the text.
  for (int k = firstIndex; text.find(D::placeholder(k)) >= 0; ++k) {
    text.replace(D::placeholder(k), D::placeholder(int(children.length())));
    ZaDbFieldPtr child = field->getChild(unsigned(k), ZaDb::kForRead);
    // The children are cloned because the field set aside must stay whole: it is saved with the
    // entity, and rebuildFields may put it back.
    if (child) children.append(ZaDbField::cast(child->clone().get()));
  }
  // A line without placeholders gets no field and keeps the plain text from the split.
  if (children.isEmpty()) return 0;
  ZaDbFieldPtr made(new ZaDbField, kZaRxObjAttach);
  made->setEvaluationOption(63);
  line->setField(ZaString(D::L::kTextFieldName), made.get());
  made->setFieldCode(text, ZaDbField::kTextField, &children);
  return int(children.length());
}

void ZaDbAttributeImpl::decomposeFields(ZaDbText* object, MTextEnumParams& params) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // Runs after the split and after setFieldAside, since it needs the line objects and looks for
  // the field under the set-aside key. Paragraph k of the field's code goes to line object k.
  // Without such a field the texts from the split stand as they are.
  ZaSmartPtr<ZaDbDictionary> fields = object->getFieldDictionary(ZaDb::kForWrite);
  const ZaDbObjectId id = fields ? fields->getAt(D::L::kMAttFieldsKey) : ZaDbObjectId();
  ZaDbFieldPtr field = id.isNull() ? ZaDbFieldPtr() : ZaDbField::cast(id.openObject(ZaDb::kForWrite).get());
  if (!field) return;
  const ZaString text = ZaDbAttributeTextCodes::convertToText(D::storedCode(field.get()), false, true);
  const std::vector<ZaString> pieces = D::paragraphs(text);
  // Index of the first child not yet used. If the first line takes two children, the second line
  // starts looking at placeholder 2.
  int child = 0;
  for (std::size_t k = 0; k < pieces.size() && k < params.lineEntities.size(); ++k)
    child += addSubField(params.lineEntities[k].get(), pieces[k], field.get(), child);
  // Line objects beyond the last paragraph are erased from the end: five objects and three
  // paragraphs lose two. The source entity, at index 0, stays.
  while (params.lineEntities.size() > pieces.size() && params.lineEntities.size() > 1) {
    ZaSmartPtr<ZaDbText> last = params.lineEntities.back();
    try {
      if (!last->isWriteEnabled()) last->upgradeOpen();
      last->erase(true);
    } catch (const ZaError&) {
      break;  // a line that does not open for write stays, and listed
    }
    params.lineEntities.pop_back();
  }
  ZaDbText* last = params.lineEntities.back().get();
  ZaDbFieldPtr own = last->hasFields() ? ZaDbField::cast(last->getField(D::L::kTextFieldName, ZaDb::kForRead).get())
                                       : ZaDbFieldPtr();
  // For attributes, the last remaining line takes its text from its field's evaluated text; a
  // definition keeps the text it has.
  if (own && ZaDbAttribute::cast(last))
    D::attrImpl(last)->ZaDbTextImpl::setTextString(own->getFieldCode(ZaDbField::kEvaluatedText));
}

// ----- Saving -----

namespace ZaDbAttributeRoundTripDetail {
/// The entity's "TEXT" field set aside under "MATT_ATTR_FIELDS", evaluating
/// nothing.
void setFieldAside(ZaDbText* object) {
  ZaSmartPtr<ZaDbDictionary> fields = object->getFieldDictionary(ZaDb::kForWrite);
  const ZaDbObjectId id = fields ? fields->getAt(L::kTextFieldName) : ZaDbObjectId();
  ZaDbFieldPtr field = id.isNull() ? ZaDbFieldPtr() : ZaDbField::cast(id.openObject(ZaDb::kForWrite).get());
  if (!field) return;
  ZaDbAttributeImpl::setEvaluationOptionRecursive(field.get(), 0);
  // Removed under the old name before it is entered under the new one, so that the dictionary does
  // not list one field twice.
  fields->remove(ZaString(L::kTextFieldName));
  fields->setAt(ZaString(L::kMAttFieldsKey), field.get());
}

/// Record 2: kind, 0, the further lines, the scale, the tag, the marker and
/// the embedded MText's own groups.
void writeLinesRecord(ZaDbText* object, const ZaDbAttributeImpl::MTextEnumParams& p, ZaDbMText* m) {
  // readLinesRecord takes these groups by position, without looking at most codes, so any change
  // of order or number here must be made there too.
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(L::kMLineAttributeXrecord, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbXrecDxfFiler> filer(new ZaDbXrecDxfFiler(xrec.get(), object->database()), kZaRxObjAttach);
  filer->wrInt16(70, std::int16_t(ZaDbAttribute::cast(object) ? 2 : 4));
  filer->wrInt16(70, 0);
  // The entity itself is not counted: three lines give 2, followed by two ids.
  filer->wrInt16(70, std::int16_t(p.lineEntities.size() - 1));
  for (std::size_t i = 1; i < p.lineEntities.size(); ++i) filer->wrObjectId(340, p.lineEntities[i]->objectId());
  filer->wrDouble(40, defaultScale(object));
  filer->wrString(2, p.baseTag);
  filer->wrString(1, ZaString(L::Dxf::kEmbeddedObject));
  // The MText's groups must come last, because on loading dxfInFields is given the filer right
  // behind the marker.
  mtextImplOf(m)->dxfOutFields(filer.get(), m);
  filer->push();
}

/// Record 3: the MText's text height.
void writeHeightRecord(ZaDbText* object, double height) {
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  // The marker comes directly before the value: peekHeightRecord looks for the marker's text and
  // takes the item after it as the height.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(L::kTextMAttHeightRoundTrip);
  head->setNext(ZaResBuf::newRb(140))->setDouble(height);
  xrec->setFromRbChain(head.get());
}
}  // namespace ZaDbAttributeRoundTripDetail

void ZaDbAttributeImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  namespace D = ZaDbAttributeRoundTripDetail;
  ZaDbTextImpl::decomposeForSave(object, saveType, version);
  // An object outside a database is left whole; the split needs an owner to append the clones to
  // and a database for the records.
  if (!isDBRO()) return;
  if (!D::beforeR2018(version)) {
    if (m_mtext && ZaDbTextAnnotation::isAnnotativeForRendering(object)) zadbSetAnnoXData(mtext(), true);
    return;
  }
  object->assertWriteEnabled();
  // This does not depend on the MText: a single-line attribute with a locked position needs the
  // extended data as well. The application name is registered first, because extended data must
  // belong to a registered application.
  if (flag(kLockPosition) && D::r2004OrOlder(version)) {
    database()->addRegApp(ZaString(D::L::kAttributeLockApp));
    object->setXData(D::lockPositionData().get());
  }
  if (m_mtext) splitIntoLines(static_cast<ZaDbText*>(object));
  // The changes made here belong to the saving and are no edit of the drawing, so the mark for
  // changed graphics is taken back.
  ZaDbObjectImpl::setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
}

void ZaDbAttributeImpl::splitIntoLines(ZaDbText* object) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // The field must be under its set-aside key before decomposeFields runs, which looks for it
  // there and nowhere else.
  D::setFieldAside(object);
  ZaSmartPtr<ZaDbMTextObjectContextData> md = D::currentMTextData(object);
  ZaSmartPtr<ZaDbObjectContextData> current = ZaDbTextAnnotation::currentContextData(object);
  // The MText takes the values of the current scale first, so that the lines are split and placed
  // as they stand in that scale.
  if (md) D::mtextImplOf(mtext())->copyFromContextData(mtext(), md.get(), nullptr);
  // Both values are worked out before the modes of an attribute are set to 0 below; afterwards the
  // justification could no longer be told from the entity.
  const int attachment = ZaDbAttributeTextCodes::calculateMTextAttachment(m_horizontalMode, m_verticalMode);
  const bool aligned = m_horizontalMode != 0 || m_verticalMode != 0;
  const bool isAttribute = ZaDbAttribute::cast(object) != nullptr;
  if (isAttribute) m_horizontalMode = 0, m_verticalMode = 0;
  // The MText goes with the entity's values; the split makes the entity
  // single-line.
  ZaSmartPtr<ZaDbMText> m(mtext());
  // From here on the entity has no MText and m_tag ends in "_001"; the MText is reached through m,
  // and record 2 takes the full tag from params.baseTag.
  MTextEnumParams params(m_tag, object, true);
  // For a justified text the MText is moved to the alignment point while it is split, so that the
  // fragments get the positions the justification calls for. The location is put back later; the
  // attachment stays as set here and goes into the record.
  const ZaGePoint3d location = m->location();
  if (aligned) {
    m->setAttachment(ZaDbMText::AttachmentPoint(attachment));
    m->setLocation(alignmentPoint());
  }
  m->explodeFragments(&ZaDbAttributeImpl::MTextEnum, &params);
  const double height = m->textHeight();
  decomposeFields(object, params);
  if (aligned) m->setLocation(location);
  // A position remembered by matchTextAndMText on loading wins, so a file that is loaded and saved
  // again gets back the position it had. Otherwise an attribute starts at its first fragment.
  if (m_hasSavedPosition) {
    object->setPosition(m_savedPosition);
  } else if (isAttribute) {
    object->setPosition(params.firstFragmentPosition);
    if (aligned) m->setLocation(alignmentPoint());
  }
  // Drops the empty line left by a break at the end of the text. The size test protects the source
  // entity, and doing it before the record is written keeps the erased object out of the list of
  // ids.
  if (params.lineEntities.size() > 1 && D::attrImpl(params.lineEntities.back().get())->m_text.isEmpty()) {
    params.lineEntities.back()->erase(true);
    params.lineEntities.pop_back();
  }
  D::writeLinesRecord(object, params, m.get());
  D::writeHeightRecord(object, height);
}

// ----- Loading -----

/// What record 2 gave: the line objects and the texts of all lines.
struct ZaDbAttributeImpl::LinesRecord {
  // As each id is stored its text follows in lines, which also starts with the entity's own text:
  // three lines give two ids and three texts. The ids are used for the clean-up even if reading
  // stops halfway.
  std::vector<ZaDbObjectId> lineIds;
  std::vector<ZaString> lines;
  bool isAttribute = true;
  // The height as the embedded MText gave it, before record 3 or the entity's height changes it. A
  // fifth of it is the measure for small shifts in matchTextAndMText.
  double mtextHeight = 0.0;
  /// Record 3, read before the text's own loading takes it.
  bool hasSavedHeight = false;
  double savedHeight = 0.0;
};

namespace ZaDbAttributeRoundTripDetail {

/// Record 3's height; false without the marker. The text's own loading
/// takes the xrecord out afterwards.
bool peekHeightRecord(const ZaDbObject* object, double& height) {
  ZaSmartPtr<ZaDbDictionary> ext = extensionDictionary(object, ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> xrec = xrecordAt(ext.get(), L::kRoundTripXrecord, ZaDb::kForRead);
  // The height is of use only together with the lines record, so without that record the marker is
  // not even looked for.
  if (!xrec || !ext->has(L::kMLineAttributeXrecord)) return false;
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(); rb; rb = rb->next()) {
    if (rb->restype() != 102 || rb->getString() != ZaString(L::kTextMAttHeightRoundTrip)) continue;
    ZaSmartPtr<ZaResBuf> value = rb->next();
    if (!value) return false;
    height = value->getDouble();
    return true;
  }
  return false;
}
}  // namespace ZaDbAttributeRoundTripDetail

void ZaDbAttributeImpl::readLinesRecord(ZaDbText* object, ZaDbDictionary* ext, ZaDb::SaveType saveType,
                                        LinesRecord& out) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // Reads what writeLinesRecord wrote, in the same order. A missing record or a wrong line object
  // throws; composeOlderFile catches it and still cleans up.
  ZaSmartPtr<ZaDbXrecord> xrec = D::xrecordAt(ext, D::L::kMLineAttributeXrecord, ZaDb::kForRead);
  if (!xrec) throw ZaError(eKeyNotFound);
  ZaSmartPtr<ZaDbXrecDxfFiler> filer(new ZaDbXrecDxfFiler(xrec.get(), database()), kZaRxObjAttach);
  // Must come before the loop, which extends m_text by the further lines.
  out.lines.push_back(m_text);
  filer->nextItem();
  out.isAttribute = filer->rdInt16() != 4;
  filer->nextItem();
  filer->rdInt16();
  filer->nextItem();
  // The count just tells whether there are lines at all. The loop itself ends at the first group
  // that is not an id and pushes it back, because it is the scale read next.
  const int count = filer->rdInt16();
  if (!m_mtext) m_mtext = ZaSmartPtr<ZaDbEntity>(new ZaDbMText, kZaRxObjAttach);
  D::mtextImplOf(mtext())->isAttributeText = true;
  while (count != 0 && !filer->atEOF()) {
    if (filer->nextItem() != 340) {
      filer->pushBackItem();
      break;
    }
    const ZaDbObjectId id = filer->rdObjectId();
    if (id.isNull()) continue;
    ZaSmartPtr<ZaDbText> line = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
    // A line object from the split is single-line. One that has an MText of its own cannot be such
    // a line, so the record is refused.
    if (!line || ZaDbAttributeImpl::getImpl(line.get())->m_mtext) throw ZaError(eNotThatKindOfClass);
    out.lineIds.push_back(id);
    const ZaString text = ZaDbAttributeImpl::getImpl(line.get())->m_text;
    // With the lines "one", "two" and "three", m_text ends up as "one\Ptwo\Pthree", the form
    // chooseContents compares with the MText.
    m_text += L"\\P";
    m_text += text;
    out.lines.push_back(text);
  }
  filer->nextItem();
  // The scale is read to move past it and is not used.
  filer->rdDouble();
  filer->nextItem();
  // Brings back the tag the split had changed: "PART_001" becomes "PART" again.
  filer->rdString(m_tag);
  filer->nextItem();
  ZaString marker;
  filer->rdString(marker);
  ZaDbMTextImpl* m = D::mtextImplOf(mtext());
  // The entity's properties go in first, so that the groups read next are applied on top of them.
  m->setPropertiesFrom(this, true);
  m->dxfInFields(filer.get(), ZaDbObjectId());
  out.mtextHeight = mtext()->textHeight();
  // In DWG the saved height is taken as it is. In other files a difference means that the entity's
  // height was changed after the save: with 2.5 saved and 3.0 on the entity, the MText gets 3.0;
  // if they agree, it keeps the height from its own groups.
  if (out.hasSavedHeight) {
    const double h = out.savedHeight;
    if (saveType == ZaDb::kDwg) mtext()->setTextHeight(h);
    else if (std::abs(m_height - h) > 1e-10) mtext()->setTextHeight(m_height);
  }
  m_height = mtext()->textHeight();
  (void)object;
}

void ZaDbAttributeImpl::chooseContents(ZaDbText* object, const LinesRecord& rec, MTextEnumParams& params) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // Decides between the stored MText and the lines. While the lines still say what the MText says,
  // its contents stay, formatting included; if they differ, the lines were changed in the older
  // file and replace the contents.
  ZaDbMText* m = mtext();
  const ZaString combined = m_text;
  const ZaString contents = m->contents();
  auto flat = [&combined](bool) {
    ZaString s = combined;
    s.replace(L"\\P", L" ");
    return s;
  };
  if (!combined.isEmpty() && !contents.isEmpty()) {
    m->explodeFragments(&ZaDbAttributeImpl::MTextEnum, &params);
    // Both the number of lines and each text must agree, so a line added or removed counts as a
    // change too.
    bool accepted = params.lineTexts.size() == rec.lines.size();
    for (std::size_t i = 0; accepted && i < rec.lines.size(); ++i)
      accepted = D::trimmedRight(params.lineTexts[i]) == D::trimmedRight(rec.lines[i]);
    if (accepted) {
      // The corrected contents serve only to find where the first fragment would start. The
      // original contents are put back straight after the measuring.
      const ZaString corrected = ZaDbAttributeTextCodes::textCorrectPosition(contents);
      if (!corrected.isEmpty()) {
        m->setContents(corrected);
        MTextEnumParams again(m_tag, object, false);
        m->explodeFragments(&ZaDbAttributeImpl::MTextEnum, &again);
        params.firstFragmentPosition = again.firstFragmentPosition;
        m->setContents(contents);
      }
      return;
    }
    if (ZaDbAttributeTextCodes::convertToText(contents, true, false) == combined ||
        ZaDbAttributeTextCodes::convertToText(contents, false, false) == combined)
      return;
  }
  // The MText is built anew from the lines, and the entity's own text gets blanks for the breaks:
  // "one\Ptwo" becomes "one two".
  if (!combined.isEmpty()) {
    m->setContents(ZaDbAttributeTextCodes::convertToMText(combined, false));
    m_text = flat(true);
  } else {
    m->setLocation(m_horizontalMode != 0 || m_verticalMode != 0 ? alignmentPoint() : position());
  }
}

namespace ZaDbAttributeRoundTripDetail {
/// The y axis of the entity's plane (arbitrary-axis convention).
ZaGeVector3d planeYAxis(const ZaGeVector3d& normal) {
  ZaGeVector3d y = ZaGeVector3d::kYAxis;
  return y.transformBy(ZaGeMatrix3d::planeToWorld(normal));
}
}  // namespace ZaDbAttributeRoundTripDetail

// Turns the MText's attachment into the entity's justification and looks for an alignment point
// that suits the position from the file. Needs chooseContents to have run, which fills in the
// first fragment's position in params.
void ZaDbAttributeImpl::matchTextAndMText(ZaDbText* object, const LinesRecord& rec, const MTextEnumParams& params,
                                          ZaDb::SaveType saveType) {
  ZaDbMText* m = mtext();
  if (m->contents().isEmpty() && rec.isAttribute) m->setContents(m_text);
  m->setTextStyle(m_textStyle);
  m_rotation = m->rotation();
  // Remembered before the alignment below moves the entity; the next split for an older file puts
  // it back.
  m_savedPosition = position();
  m_hasSavedPosition = true;
  const int attachment = int(m->attachment());
  // The nine attachments run row by row from the top left. 1 gives 0 and 3 (left, top), 5 gives 1
  // and 2 (centre, middle), 9 gives 2 and 1 (right, bottom).
  const int hm = (attachment - 1) % 3, vm = 3 - (attachment - 1) / 3;
  const ZaGePoint3d pos = position();
  const ZaGeTol& tolerance = ZaGeContext::gTol;
  // An attribute without text whose MText still sits at the origin has no usable location, so the
  // alignment point stands in. Bottom left, attachment 7, is left out.
  if (rec.isAttribute && (hm != 0 || vm != 1) && m_text.isEmpty() && m->location().isEqualTo(ZaGePoint3d::kOrigin, tolerance))
    m->setLocation(alignmentPoint());
  m_horizontalMode = hm, m_verticalMode = vm;
  const ZaGePoint3d first = params.firstFragmentPosition;
  // The tolerance grows with the coordinates: with 1000 as the larger of x and y it is 0.1, or 10
  // when a TrueType font is used.
  const double tol = std::max(std::abs(first.x), std::abs(first.y)) / (params.trueTypeFont ? 100.0 : 10000.0);
  const bool dwg = saveType == ZaDb::kDwg;
  auto adjust = [object]() { object->adjustAlignment(nullptr); };
  auto near = [tol](const ZaGeVector3d& d) { return d.length() <= tol; };
  if (!rec.lines.empty() && !rec.lines[0].isEmpty() && (hm != 0 || vm == 2 || vm == 3)) {
    const ZaString kept = m_text;
    // The position in the file belongs to the first line alone, so the alignment is worked out
    // with just that line as text. The full text is put back afterwards.
    m_text = rec.lines[0];
    // The entity stands where the MText's first fragment starts, so nothing was moved and the
    // MText's location can serve as it is.
    if ((pos - first).length() <= tol) {
      object->setAlignmentPoint(m->location());
      adjust();
    } else if (vm == 1 || vm == 2) {
      object->setAlignmentPoint(dwg ? m->location() : pos);
      adjust();
      // How far the aligned text lies from the position in the file. Less than a fifth of the
      // MText's height, 0.5 for a height of 2.5, still counts as not moved.
      const ZaGeVector3d d = pos - position();
      if (near(d) || d.length() < rec.mtextHeight / 5.0) {
        object->setAlignmentPoint(m->location());
        adjust();
      } else {
        object->setAlignmentPoint(pos + d);
      }
    } else if (!dwg && (pos - first).length() > 10.0 * tol && (hm != 0 || vm != 0)) {
      // Reached for the top row, as middle and bottom were handled above. Aligning at the position
      // itself shows how far the start shifts, and the point is then moved by that much: if x was
      // 10 and the start lands at 8, the point goes to 12.
      object->setAlignmentPoint(pos);
      adjust();
      object->setAlignmentPoint(pos + (pos - position()));
    } else {
      object->setAlignmentPoint(m->location());
      adjust();
    }
    m_text = kept;
    updateMTextAttribute(rec.isAttribute);
  } else if (vm == 1) {
    if (dwg) {
      object->setAlignmentPoint(m->location());
    } else {
      const double dist = (pos - m->location()).length();
      // Two distances count as not moved: none at all, and a fifth of the MText's height. For a
      // height of 5 that is 0 or 1, each within the tolerance.
      const bool moved = std::abs(dist) > tol && std::abs(dist - rec.mtextHeight / 5.0) > tol;
      // A moved text takes a point above its position by a third of the text height, measured
      // along the y axis of the entity's own plane.
      object->setAlignmentPoint(moved ? pos + ZaDbAttributeRoundTripDetail::planeYAxis(m_normal) * (m_height / 3.0)
                                      : m->location());
    }
    adjust();
    updateMTextAttribute(rec.isAttribute);
  }
}

namespace ZaDbAttributeRoundTripDetail {
/// The stored field's plain text, blanks before breaks and the breaks
/// dropped.
ZaString storedPlainText(const ZaString& code) {
  // One blank goes per pass, so a break with several blanks before it needs the loop: "a  \Pb"
  // becomes "a \Pb", then "a\Pb", and finally "ab". The temporary MText then strips the format
  // codes.
  ZaString s = code;
  while (s.find(L" \\P") >= 0) s.replace(L" \\P", L"\\P");
  s.replace(L"\\P", L"");
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(s);
  return m->text();
}
}  // namespace ZaDbAttributeRoundTripDetail

void ZaDbAttributeImpl::rebuildFields(ZaDbText* object, ZaDbDictionary* ext, const ZaString& firstText,
                                      const std::vector<ZaDbObjectId>& lineIds) {
  namespace D = ZaDbAttributeRoundTripDetail;
  // Joins the codes of all lines into one and compares it with the field set aside at saving. If
  // they agree, the stored field returns as the entity's field; if not, the one joined from the
  // lines takes its place.
  if (!ext->has(D::L::kFieldDictionaryKey)) return;
  ZaSmartPtr<ZaDbDictionary> fields = object->getFieldDictionary(ZaDb::kForWrite);
  const ZaDbObjectId storedId = fields ? fields->getAt(D::L::kMAttFieldsKey) : ZaDbObjectId();
  ZaDbFieldPtr stored = storedId.isNull() ? ZaDbFieldPtr() : ZaDbField::cast(storedId.openObject(ZaDb::kForWrite).get());
  if (!stored) return;
  int option = 63;
  ZaDbFieldPtr textField = ZaDbField::cast(object->getField(D::L::kTextFieldName, ZaDb::kForWrite).get());
  // Without a field on the first line its plain text opens the code. firstText was taken before
  // the other lines were added to m_text.
  ZaString code = textField ? D::storedCode(textField.get()) : firstText;
  int childCount = textField ? textField->childCount() : 0;
  for (const ZaDbObjectId& id : lineIds) {
    ZaSmartPtr<ZaDbText> line = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
    if (!line) continue;
    ZaDbFieldPtr f = line->hasFields() ? ZaDbField::cast(line->getField(D::L::kTextFieldName, ZaDb::kForWrite).get())
                                       : ZaDbFieldPtr();
    code += L"\\P";
    if (!f) {
      code += ZaDbAttributeImpl::getImpl(line.get())->m_text;
      continue;
    }
    ZaString lineCode = D::storedCode(f.get());
    if (textField) {
      // Renumbered from the highest index down, so that a new number is not caught again. With one
      // child already there, 1 becomes 2 and then 0 becomes 1; the other way round both would end
      // as 2.
      for (int j = f->childCount() - 1; j >= 0; --j) lineCode.replace(D::placeholder(j), D::placeholder(childCount + j));
      for (int j = 0; j < f->childCount(); ++j)
        if (ZaDbFieldPtr child = f->getChild(unsigned(j), ZaDb::kForWrite)) textField->setField(ZaString(), child.get());
    } else {
      // The first field found gathers the children of later lines. Its own placeholders can stay,
      // since no children have been counted before it.
      textField = f;
    }
    code += lineCode;
    childCount += f->childCount();
  }
  const ZaString built = ZaDbAttributeTextCodes::convertToMText(code, true);
  ZaString builtFlat = built;
  builtFlat.replace(L"\\P", L"");
  // Breaks are left out on both sides, so a text that was merely divided into lines differently
  // still gets its stored field back.
  if (D::storedPlainText(D::storedCode(stored.get())) == builtFlat) {
    const ZaDbObjectId textId = object->getField(D::L::kTextFieldName);
    if (!textId.isNull()) {
      // If textField is the entity's own field, it is already open for write, and that pointer is
      // used instead of opening the field a second time.
      ZaDbFieldPtr old = textField && textField->objectId() == textId
                             ? textField
                             : ZaDbField::cast(textId.openObject(ZaDb::kForWrite).get());
      if (old) option = old->evaluationOption();
      // Taken out of the dictionary directly: the object's removeField
      // would let the dictionary go once it is empty, and the stored
      // field goes in next. The old field is erased, not left behind.
      fields->remove(ZaString(D::L::kTextFieldName));
      zadbRemoveFromFieldList(database(), textId);
      if (old && old->ownerId() == fields->objectId()) D::eraseField(old.get());
    }
    fields->remove(ZaString(D::L::kMAttFieldsKey));
    // Undoes the 0 that setFieldAside gave the whole field tree; the option comes from the field
    // being replaced, or is 63 if there was none.
    setEvaluationOptionRecursive(stored.get(), option);
    fields->setAt(ZaString(D::L::kTextFieldName), stored.get());
    mtext()->setField(ZaString(D::L::kTextFieldName), stored.get());
  } else if (textField) {
    textField->setFieldCode(built, 384);
    fields->remove(ZaString(D::L::kMAttFieldsKey));
    // The field built from the lines replaces the stored one, which nothing
    // refers to any more: it is erased rather than left in the drawing.
    zadbRemoveFromFieldList(database(), stored->objectId());
    D::eraseField(stored.get());
    mtext()->setField(ZaString(D::L::kTextFieldName), textField.get());
    // The field may come from a line object when the entity had none. It must go to the entity
    // now, before composeOlderFile erases the line objects.
    if (object->getField(D::L::kTextFieldName).isNull()) object->setField(ZaString(D::L::kTextFieldName), textField.get());
  }
}

void ZaDbAttributeImpl::composeOlderFile(ZaDbText* object, ZaDb::SaveType saveType, LinesRecord& rec) {
  namespace D = ZaDbAttributeRoundTripDetail;
  D::takeLockPosition(object, this);
  ZaSmartPtr<ZaDbDictionary> ext = D::extensionDictionary(object, ZaDb::kForWrite);
  // Without an extension dictionary there is neither a record nor a stored field, but the scale
  // data still has to reach the MText.
  if (!ext) return propagateContextDataToMText();
  const ZaString firstText = m_text;
  if (ext->has(D::L::kMLineAttributeXrecord)) {
    try {
      readLinesRecord(object, ext.get(), saveType, rec);
      // No entities are created here: the MText is walked just for its line texts and the position
      // of its first fragment.
      MTextEnumParams params(m_tag, object, false);
      chooseContents(object, rec, params);
      matchTextAndMText(object, rec, params, saveType);
    } catch (const ZaError&) {
      // A record that does not read leaves the entity as far as it came;
      // the clean-up below runs all the same.
    }
    if (ZaSmartPtr<ZaDbXrecord> xrec = D::xrecordAt(ext.get(), D::L::kMLineAttributeXrecord, ZaDb::kForWrite)) {
      ext->remove(ZaString(D::L::kMLineAttributeXrecord));
      xrec->erase();
    }
    try {
      rebuildFields(object, ext.get(), firstText, rec.lineIds);
    } catch (const ZaError&) {
      // Fields that do not open stay as the file gave them.
    }
  }
  // Comes after rebuildFields, which still reads the texts and fields of these objects.
  for (const ZaDbObjectId& id : rec.lineIds) D::eraseEntity(id);
  // The pointer is let go first, since it holds the dictionary open for write while the object is
  // asked to release it.
  ext = ZaSmartPtr<ZaDbDictionary>();
  object->releaseExtensionDictionary();
  propagateContextDataToMText();
}

void ZaDbAttributeImpl::composeNewerFile(ZaDbText* object, ZaDb::SaveType saveType) {
  namespace D = ZaDbAttributeRoundTripDetail;
  if (!m_mtext) return;
  propagateContextDataToMText();
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> attr;
  ZaSmartPtr<ZaDbMTextObjectContextData> md = D::currentMTextData(object, &attr);
  // md was taken out of attr, so a test of md covers both pointers.
  if (saveType == ZaDb::kDwg && md) scaleMTextForContext(object, attr.get(), md.get());
  if (object->hasFields())
    if (ZaDbFieldPtr field = ZaDbField::cast(object->getField(D::L::kTextFieldName, ZaDb::kForRead).get()))
      mtext()->setField(ZaString(D::L::kTextFieldName), field.get());
}

void ZaDbAttributeImpl::scaleMTextForContext(ZaDbText* object, ZaDbMTextAttributeObjectContextData* attr,
                                             ZaDbMTextObjectContextData* md) {
  namespace D = ZaDbAttributeRoundTripDetail;
  ZaDbMText* m = mtext();
  const bool ownAnnotative = ZaDbTextAnnotation::isAnnotativeForRendering(object);
  const bool viaAnnotativeApp =
      !m_annotativeAppId.isNull() && m_annotativeAppId == ZaDbSymUtil::getRegAppId(D::L::kAnnotativeApp, database());
  // The entity is annotative and its MText is not yet: the MText is made so and, if it has no
  // default scale data, gets the entity's default scale.
  if (ownAnnotative && !D::mtextImplOf(m)->isAnnotative()) {
    zadbSetAnnoXData(m, true);
    if (viaAnnotativeApp) m->setTextHeight(m_height);
    ZaSmartPtr<ZaDbObjectContextData> own = ZaDbTextAnnotation::defaultContextData(object);
    ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(m);
    if (own && own->context() && store && !store->getDefaultContextData()) store->setDefaultContext(*own->context());
  }
  // With the default scale current, the MText's height already fits and nothing is converted.
  if (md->isDefaultContextData()) return;
  double scale = 1.0;
  // A scale of 0 is refused because it serves as a divisor below.
  if (!ZaDbTextAnnotation::scaleOf(attr, scale) || scale == 0.0) return;
  const bool locked = flag(kLockPosition);
  ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(m);
  if (!store) {
    m->setTextHeight(m->textHeight() * scale);
  } else if (ZaSmartPtr<ZaDbObjectContextData> d = store->getDefaultContextData()) {
    double s = 1.0;
    // Converts from the current scale to the default one: with 2 as the default and 4 as the
    // current scale the factor is 0.5, and a height of 5 becomes 2.5.
    if (ZaDbTextAnnotation::scaleOf(d.get(), s)) scale = s / scale;
    if (!locked && !attr->isDefaultContextData()) attr->setAlignmentPointInEcs(ZaGePoint2d(m_alignmentPoint.x, m_alignmentPoint.y));
    m->setTextHeight(m->textHeight() * scale);
  } else {
    if (!locked && attr->isDefaultContextData() && m_annotativeAppId.isNull()) m->setTextHeight(m->textHeight() * scale);
    // The text's upward direction, turned by its rotation and then brought into the entity's
    // plane. An unjustified text gets its location one text height above its position along it; a
    // justified one uses the alignment point.
    ZaGeVector3d direction = ZaGeVector3d::kYAxis;
    direction.rotateBy(m_rotation, ZaGeVector3d::kZAxis);
    direction.transformBy(ZaGeMatrix3d::planeToWorld(m_normal));
    const bool justified = m_horizontalMode != 0 || m_verticalMode != 0;
    md->setLocation(justified ? alignmentPoint() : position() + direction * m->textHeight());
  }
}

void ZaDbAttributeImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  namespace D = ZaDbAttributeRoundTripDetail;
  LinesRecord rec;
  // Read ahead of the base class's loading, which takes the height record away; composeOlderFile
  // would come too late for it.
  if (D::beforeR2018(version)) rec.hasSavedHeight = D::peekHeightRecord(object, rec.savedHeight);
  ZaDbTextImpl::composeForLoad(object, saveType, version);
  ZaDbText* text = ZaDbText::cast(object);
  if (!text) return;
  if (D::beforeR2018(version)) composeOlderFile(text, saveType, rec);
  else composeNewerFile(text, saveType);
  // Rebuilding the entity while loading is no edit, so the mark for changed graphics is cleared at
  // the end, after the setters have run.
  ZaDbObjectImpl::setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
}
