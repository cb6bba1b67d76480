// Annotation scale contexts: name and units read and written through the
// bound scale list entry, the scale, and copies from contexts and entries.
#include "database/annotation/ZaDbAnnotationScale.h"

#include <cmath>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// Describes an annotation scale by a record that may be bound to an entry of the scale list. With
// a bound entry the units are read from it, and the setters write both places, so the record's
// units serve as the fallback. For the name the order is reversed: the record comes first and the
// entry is asked only when the record's name is empty. The id of the entry also serves as the
// identity by which contexts are compared.
ZA_CONS_DEFINE_MEMBERS(ZaDbAnnotationScale, ZaDbObjectContext)
ZA_CONS_DEFINE_MEMBERS(ZaDbAnnotationScaleView, ZaDbAnnotationScale)

ZaSmartPtr<ZaDbScale> ZaDbAnnotationScale::entry(ZaDb::OpenMode mode) const {
  // An unbound context yields a null pointer, which the getters and setters take as the sign to
  // use the record alone.
  if (m_record.m_scaleId.isNull()) return {};
  ZaSmartPtr<ZaDbObject> obj = m_record.m_scaleId.safeOpenObject(mode);
  return ZaDbScale::cast(obj.get());
}

ZaString ZaDbAnnotationScale::getName() const {
  if (!m_record.m_name.isEmpty()) return m_record.m_name;
  ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForRead);
  return scale ? scale->scaleName() : ZaString();
}

ZaResult ZaDbAnnotationScale::setName(const ZaString& name) {
  m_record.m_name = name;
  if (ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForWrite)) scale->setScaleName(name);
  return eOk;
}

std::intptr_t ZaDbAnnotationScale::uniqueIdentifier() const {
  // The identity is the address of the entry's stub, so separate context objects bound to one
  // entry compare equal, and unbound contexts share the value of the null id.
  // ZaDbAnnotScaleObjectContextData::setContext turns the number back into an id.
  return reinterpret_cast<std::intptr_t>(static_cast<ZaDbStub*>(m_record.m_scaleId));
}

ZaString ZaDbAnnotationScale::collectionName() const { return ZaDbFileLiterals::kAnnotationScalesCollection; }
ZaString ZaDbAnnotationScaleView::collectionName() const { return ZaDbFileLiterals::kAnnotationScaleViewCollection; }

double ZaDbAnnotationScale::getPaperUnits() const {
  ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForRead);
  return scale ? scale->paperUnits() : m_record.m_paperUnits;
}

double ZaDbAnnotationScale::getDrawingUnits() const {
  ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForRead);
  return scale ? scale->drawingUnits() : m_record.m_drawingUnits;
}

ZaResult ZaDbAnnotationScale::setPaperUnits(double units) {
  // Written as a negated comparison so that NaN is refused together with zero and negative values.
  if (!(units > 0.0)) return eInvalidInput;
  m_record.m_paperUnits = units;
  if (ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForWrite)) scale->setPaperUnits(units);
  return eOk;
}

ZaResult ZaDbAnnotationScale::setDrawingUnits(double units) {
  if (!(units > 0.0)) return eInvalidInput;
  m_record.m_drawingUnits = units;
  if (ZaSmartPtr<ZaDbScale> scale = entry(ZaDb::kForWrite)) scale->setDrawingUnits(units);
  return eOk;
}

ZaResult ZaDbAnnotationScale::getScale(double& result) const {
  ZaSmartPtr<ZaDbObject> obj;
  // An entry that cannot be opened, or is of another class, is no error here: the ratio then comes
  // from the record.
  if (!m_record.m_scaleId.isNull() && m_record.m_scaleId.openObject(obj, ZaDb::kForRead) == eOk) {
    if (ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(obj.get())) {
      result = scale->scale();
      return eOk;
    }
  }
  // One paper unit to 50 drawing units gives 0.02. On overflow the result argument keeps its old
  // value.
  if (std::fabs(m_record.m_drawingUnits) <= 1e-10) return eArithmeticOverflow;
  result = m_record.m_paperUnits / m_record.m_drawingUnits;
  return eOk;
}

bool ZaDbAnnotationScale::getIsTemporaryScale() const { return m_record.m_isTemporary; }
bool ZaDbAnnotationScale::matchScaleId(std::intptr_t id) const { return id == uniqueIdentifier(); }

void ZaDbAnnotationScale::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  if (ZaSmartPtr<ZaDbAnnotationScale> other = ZaDbAnnotationScale::cast(source)) {
    // The entry id is copied with the rest, so the copy is bound to the same entry and has the
    // same identifier.
    m_record = other->m_record;
  } else if (source->isA() == ZaDbScale::desc()) {
    // This branch compares the class exactly, so a source of a class derived from ZaDbScale leaves
    // the context unchanged.
    const auto* impl = static_cast<const ZaDbScaleImpl*>(
        ZaDbSystemInternals::getImpl(static_cast<const ZaDbScale*>(source)));
    m_record = impl->m_scale;
  }
}
