// Per-scale data of annotative single-line text: registration, accessors,
// copying from a text and the DWG and DXF forms.
#include "entities/text/ZaDbTextObjectContextData.h"

#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbText.h"
#include "runtime/rx/ZaError.h"

// Keeps the horizontal mode, rotation, position and alignment point that a single-line text has at
// one annotation scale. The values live in the impl object; the accessors check the object's open
// state before they touch it. They are filled from a text by copyFrom, or from a filer after the
// base class has read its own part. DWG stores them by position, DXF by group code.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbTextObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbTextObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbTextObjectContextData, kZaRxObjAttach);
}
void ZaDbTextObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The class can be registered only once; a second call throws instead of replacing the
  // descriptor.
  if (g_pZaDbTextObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbTextObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kTextContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kTextContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 0x180);
}

ZaResult ZaDbTextObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  // The base part comes first and a failure there stops the reading. The four values follow
  // without flags, in the order dwgOutContextData writes them.
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  m_horizontalMode = filer->rdInt16();
  m_rotation = filer->rdDouble();
  m_position = filer->rdPoint2d();
  m_alignmentPoint = filer->rdPoint2d();
  return eOk;
}

void ZaDbTextObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  filer->wrInt16(m_horizontalMode);
  filer->wrDouble(m_rotation);
  filer->wrPoint2d(m_position);
  filer->wrPoint2d(m_alignmentPoint);
}

ZaGePoint2d ZaDbTextObjectContextData::alignmentPointInEcs() const {
  return assertReadEnabled(), textDataImpl()->m_alignmentPoint;
}
ZaDb::TextHorzMode ZaDbTextObjectContextData::horizontalMode() const {
  return assertReadEnabled(), ZaDb::TextHorzMode(textDataImpl()->m_horizontalMode);
}
ZaGePoint2d ZaDbTextObjectContextData::positionInEcs() const { return assertReadEnabled(), textDataImpl()->m_position; }
double ZaDbTextObjectContextData::rotation() const { return assertReadEnabled(), textDataImpl()->m_rotation; }
void ZaDbTextObjectContextData::setAlignmentPointInEcs(const ZaGePoint2d& p) {
  assertWriteEnabled(), textDataImpl()->m_alignmentPoint = p;
}
void ZaDbTextObjectContextData::setHorizontalMode(ZaDb::TextHorzMode mode) {
  assertWriteEnabled(), textDataImpl()->m_horizontalMode = std::int16_t(mode);
}
void ZaDbTextObjectContextData::setPositionInEcs(const ZaGePoint2d& p) {
  assertWriteEnabled(), textDataImpl()->m_position = p;
}
void ZaDbTextObjectContextData::setRotation(double r) { assertWriteEnabled(), textDataImpl()->m_rotation = r; }

void ZaDbTextObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  // Data of exactly this class is copied as a whole object. From a text only the four per-scale
  // values are taken, and a null or unrelated source changes nothing.
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbText> text = ZaDbText::cast(source);
  if (!text) return;
  const ZaDbTextImpl* from = ZaDbTextImpl::getImpl(text.get());
  ZaDbTextObjectContextDataImpl* to = textDataImpl();
  to->m_horizontalMode = from->m_horizontalMode;
  to->m_rotation = from->m_rotation;
  to->m_alignmentPoint = from->m_alignmentPoint;
  to->m_position = from->m_position;
}

ZaResult ZaDbTextObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  const ZaDbTextObjectContextDataImpl* impl = textDataImpl();
  filer->wrInt16(70, impl->m_horizontalMode);
  filer->wrAngle(50, impl->m_rotation);
  filer->wrPoint2d(10, impl->m_position);
  filer->wrPoint2d(11, impl->m_alignmentPoint);
  return eOk;
}

// Gives the code of the next group of this object, or -1 at its end; the value is left for the
// caller to read.
int zaDbContextDataNextGroup(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData()) return -1;
  const int code = filer->nextItem();
  // These codes open what comes next, so the group is pushed back for whoever reads on from there.
  if (code == 0 || code == 100 || code == 101 || code == 1001) {
    filer->pushBackItem();
    return -1;
  }
  return code;
}

// Reads the value only for a code it knows and returns true for it; false leaves the group unread.
bool ZaDbTextObjectContextData::dxfInTextGroup(ZaDbDxfFiler* filer, int code) {
  ZaDbTextObjectContextDataImpl* impl = textDataImpl();
  switch (code) {
    case 70: impl->m_horizontalMode = filer->rdInt16(); return true;
    case 50: impl->m_rotation = filer->rdAngle(); return true;
    case 10: filer->rdPoint2d(impl->m_position); return true;
    case 11: filer->rdPoint2d(impl->m_alignmentPoint); return true;
    default: return false;
  }
}

ZaResult ZaDbTextObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  // The result is not looked at, so a group with an unknown code is passed over and the loop goes
  // on to the next one. Values whose groups are absent stay as they were.
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) dxfInTextGroup(filer, code);
  return eOk;
}
