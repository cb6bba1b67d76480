// Small services of the dimension around its text and its role: the size
// of the laid-out text, the dynamic and property-editing switches, the
// constraint tests and the process-wide switch of dimension breaks.
#include <atomic>

#include "entities/dimensions/ZaDbDimension.h"
#include "entities/fields/ZaDbField.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbDimensionTextDetail {
// Atomic because the switch belongs to the whole process and may be read on one thread while
// another sets it; breaks start enabled.
std::atomic<bool> g_breakEnabled{true};

/// The class name of `object`; a proxy object gives the class it stands for.
ZaString classNameOf(const ZaDbObject* object) {
  const bool entity = ZaDbEntity::cast(object).get() != nullptr;
  // The class of a proxy object is the proxy class itself, so its name would hide what the object
  // stands for. The original class is asked for only when the object is not an entity, and a null
  // answer falls through to the object's own class.
  if (ZaRxClass* original = entity ? nullptr : ZaDbSystemInternals::getImpl(object)->proxyOriginalClass())
    return original->name();
  return object->isA()->name();
}
}  // namespace ZaDbDimensionTextDetail

void zadbSetEnableDimensionBreak(bool on) { ZaDbDimensionTextDetail::g_breakEnabled = on; }
bool zadbIsEnableDimensionBreak() { return ZaDbDimensionTextDetail::g_breakEnabled; }

// A size of 0 by 0 is the reset state that textDefinedSize then reports.
void ZaDbDimension::resetTextDefinedSize() { setTextDefinedSize(0.0, 0.0); }

void ZaDbDimension::setTextDefinedSize(double width, double height) {
  assertWriteEnabled();
  dimImpl()->m_textDefinedWidth = width;
  dimImpl()->m_textDefinedHeight = height;
}

void ZaDbDimension::textDefinedSize(double& width, double& height) const {
  assertReadEnabled();
  width = dimImpl()->m_textDefinedWidth;
  height = dimImpl()->m_textDefinedHeight;
}

bool ZaDbDimension::isDynamicDimension() const {
  assertReadEnabled();
  return dimImpl()->m_dynamicDimension;
}

void ZaDbDimension::setDynamicDimension(bool on) {
  assertWriteEnabled();
  dimImpl()->m_dynamicDimension = on;
}

bool ZaDbDimension::shouldParticipateInOPM() const { return dimImpl()->m_participatesInOpm; }
void ZaDbDimension::setShouldParticipateInOPM(bool on) { dimImpl()->m_participatesInOpm = on; }

// Recognises a constraint by what watches the dimension: one dependency object among its
// persistent reactors is enough. Comparing names instead of casting also finds a dependency that
// is loaded as a proxy.
bool ZaDbDimension::isConstraintObject() const {
  const ZaString dependency(ZaDbFileLiterals::kAssocDependencyClassName);
  for (const ZaDbObjectId& id : getPersistentReactors()) {
    ZaSmartPtr<ZaDbObject> reactor;
    // Erased reactors are not opened, and one that fails to open is skipped, so a stale id does
    // not end the search.
    if (id.openObject(reactor, ZaDb::kForRead, false) != eOk || reactor.isNull()) continue;
    if (ZaDbDimensionTextDetail::classNameOf(reactor.get()) == dependency) return true;
  }
  return false;
}

ZaResult ZaDbDimension::isConstraintObject(bool& isConstraint, bool& hasExpression, bool& isReference) const {
  isConstraint = isConstraintObject();
  hasExpression = isReference = false;
  return eNotImplementedYet;
}

// Decided by the name of the layer the dimension lies on, not by a flag of its own; without a
// database or a layer the answer is false.
bool ZaDbDimension::isConstraintDynamic() const {
  assertReadEnabled();
  ZaDbDatabase* db = database();
  const ZaDbObjectId layer = layerId();
  if (!db || layer.isNull()) return false;
  return db->layerNameOf(layer) == ZaString(ZaDbFileLiterals::kConstraintsLayerName);
}

ZaResult ZaDbDimension::setConstraintDynamic(bool) {
  ZaDbDatabase* db = database();
  if (!db) return eNotInDatabase;
  return setLayer(db->getLayerZodeId(ZaDb::kLayerZodeConstraints, true), true, true);
}

void ZaDbDimension::removeTextField() {
  assertWriteEnabled();
  // The test lets callers use this on a dimension without fields, as fieldFromMText does before
  // attaching a new one.
  if (hasFields()) removeField(ZaString(L"TEXT"));
}

namespace ZaDbDimensionTextDetail {
/// A clone of `field` with clones of its children, set on `host` as its
/// "TEXT" field.
ZaDbFieldPtr cloneFieldOnto(const ZaDbFieldPtr& field, ZaDbObject* host) {
  ZaRxObjectPtr made = field->clone();
  ZaDbFieldPtr copy = ZaDbField::cast(made.get());
  // Checked before setField, so an object of the wrong class never reaches the host.
  if (!copy) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbField::desc());
  // The clone still refers to the children of the source. They are dropped here, and
  // copyChildFields then gives the copy clones of its own; otherwise two fields would share the
  // same children.
  copy->fieldImpl()->clearChildren();
  copy->fieldImpl()->childIds = false;
  host->setField(ZaDbFileLiterals::kTextFieldName, copy.get());
  copyChildFields(field.get(), copy.get());
  return copy;
}
}  // namespace ZaDbDimensionTextDetail

// Leaves the dimension's field in place and puts a copy on the text. A dimension without a text
// field or a null text throws before anything is changed.
void ZaDbDimension::fieldToMText(ZaSmartPtr<ZaDbMText>& mtext) {
  assertWriteEnabled();
  ZaDbFieldPtr field = ZaDbField::cast(getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForWrite).get());
  if (!field || !mtext) throw ZaError(eInvalidInput);
  // The old field goes first, so the text ends up with just the dimension's field under that name.
  if (mtext->hasFields()) mtext->removeField(ZaString(ZaDbFileLiterals::kTextFieldName));
  ZaDbDimensionTextDetail::cloneFieldOnto(field, mtext.get());
}

// A null text or one without any fields throws, while a text that has fields but none under the
// text name returns quietly. In both cases the dimension keeps its present field, because
// removeTextField runs only once the source is found.
void ZaDbDimension::fieldFromMText(ZaSmartPtr<ZaDbMText>& mtext) {
  if (!mtext || !mtext->hasFields()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbFieldPtr field = ZaDbField::cast(mtext->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForWrite).get());
  if (!field) return;
  removeTextField();
  ZaDbFieldPtr copy = ZaDbDimensionTextDetail::cloneFieldOnto(field, this);
  // The user text is refreshed from the copy, so that it matches the new field and not the one
  // just removed.
  dimImpl()->m_text = copy->getFieldCode(ZaDbField::kEvaluatedText);
}

namespace ZaDbDimensionTextDetail {
/// The text style of the user text: the effective DIMTXSTY, else the
/// drawing's standard style.
ZaDbObjectId codingStyle(const ZaDbDimension* dim) {
  // A style id that is not null is used as it stands; the fallback needs the database and is asked
  // only for a null id.
  const ZaDbObjectId style = zaDbEffectiveDimVar(dim->dimensionStyle(), 340, dim).id;
  return style.isNull() ? ZaDbTextMeasure::styleOrStandard(style, dim->database()) : style;
}
}  // namespace ZaDbDimensionTextDetail

// Replaces the stored text in place, working on the implementation of `dim`. Empty text is left
// alone before any style is looked up.
void ZaDbDimensionImpl::correctTextCoding(ZaDbDimension* dim) {
  ZaDbDimensionImpl* impl = dim->dimImpl();
  if (impl->m_text.isEmpty()) return;
  impl->m_text = ZaDbMTextImpl::correctMTextCoding(impl->m_text, dim->database(),
                                                   ZaDbDimensionTextDetail::codingStyle(dim));
}

// Converts into a new string and leaves the stored text as it is, unlike correctTextCoding. Both
// take the style from codingStyle, so they work from the same one.
ZaAnsiString ZaDbDimensionImpl::getAnsiText(const ZaDbDimension* dim) {
  const ZaString& text = dim->dimImpl()->m_text;
  if (text.isEmpty()) return ZaAnsiString();
  return convertMTextToDwgCodePage(text, dim->database(), ZaDbDimensionTextDetail::codingStyle(dim));
}
