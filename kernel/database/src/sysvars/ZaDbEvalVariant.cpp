// The evaluation variant.
#include "database/sysvars/ZaDbEvalVariant.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxObjectPtr zaDbNewEvalVariant() { return ZaRxObjectPtr(::zaRxNewObject<ZaDbEvalVariant>()); }

template <class T>
ZaSmartPtr<ZaDbEvalVariant> zaDbEvalMake(int code, const T& value) {
  ZaSmartPtr<ZaDbEvalVariant> v = ZaDbEvalVariant::createObject();
  v->setValue(code, value);
  return v;
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaDbEvalVariant, ZaResBuf, L"AcDbEvalVariant", zaDbNewEvalVariant)

ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(double v) { return zaDbEvalMake(40, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(std::int16_t v) { return zaDbEvalMake(70, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(std::int32_t v) { return zaDbEvalMake(90, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(const ZaString& v) { return zaDbEvalMake(1, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(const ZaDbObjectId& v) { return zaDbEvalMake(330, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(const ZaGePoint2d& v) { return zaDbEvalMake(5002, v); }
ZaSmartPtr<ZaDbEvalVariant> ZaDbEvalVariant::init(const ZaGePoint3d& v) { return zaDbEvalMake(5009, v); }

ZaResult ZaDbEvalVariant::setValue(int code, double value) {
  setRestype(code);
  setDouble(value);
  m_type = kReal;
  return eOk;
}
ZaResult ZaDbEvalVariant::setValue(int code, std::int16_t value) {
  setRestype(code);
  setInt16(value);
  m_type = kShort;
  return eOk;
}
ZaResult ZaDbEvalVariant::setValue(int code, std::int32_t value) {
  setRestype(code);
  setInt32(value);
  m_type = kLong;
  return eOk;
}
ZaResult ZaDbEvalVariant::setValue(int code, const ZaString& value) {
  setRestype(code);
  setString(value);
  m_type = kText;
  return eOk;
}
ZaResult ZaDbEvalVariant::setValue(int code, const ZaDbObjectId& value) {
  setRestype(code);
  setObjectId(value);
  switch (code) {
    case 330: m_type = kSoftPointer; return eOk;
    case 340: m_type = kHardPointer; return eOk;
    case 350: m_type = kSoftOwner; return eOk;
    case 360: m_type = kHardOwner; return eOk;
    default: return eNotApplicable;
  }
}
ZaResult ZaDbEvalVariant::setValue(int code, const ZaGePoint3d& value) {
  setRestype(code);
  setPoint3d(value);
  m_type = kPoint3d;
  return eOk;
}
ZaResult ZaDbEvalVariant::setValue(int code, const ZaGePoint2d& value) {
  setRestype(code);
  ZaGePoint3d p = getPoint3d();
  setPoint3d(ZaGePoint3d(value.x, value.y, p.z));
  m_type = kPoint2d;
  return eOk;
}

ZaResult ZaDbEvalVariant::getValue(double& value) const {
  if (m_type != kReal) return eWrongObjectType;
  value = getDouble();
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(std::int16_t& value) const {
  if (m_type != kShort) return eWrongObjectType;
  value = getInt16();
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(std::int32_t& value) const {
  if (m_type != kLong) return eWrongObjectType;
  value = getInt32();
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(ZaString& value) const {
  if (m_type != kText) return eWrongObjectType;
  value = getString();
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(ZaGePoint3d& value) const {
  if (m_type != kPoint3d) return eWrongObjectType;
  value = getPoint3d();
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(ZaGePoint2d& value) const {
  if (m_type != kPoint2d) return eWrongObjectType;
  ZaGePoint3d p = getPoint3d();
  value.set(p.x, p.y);
  return eOk;
}
ZaResult ZaDbEvalVariant::getValue(ZaDbObjectId& value, ZaDbDatabase* db) const {
  if (m_type < kHardOwner || m_type > kSoftPointer) return eWrongObjectType;
  value = getObjectId(db);
  return eOk;
}

int ZaDbEvalVariant::getAsInt() const {
  if (m_type == kLong) return getInt32();
  if (m_type == kShort) return getInt16();
  double r = std::floor(getDouble() + 0.5);
  if (!(std::fabs(r) <= 2147483647.0)) throw ZaError(eInvalidResBuf);
  return int(r);
}

double ZaDbEvalVariant::getAsDouble() const {
  if (m_type == kReal) return getDouble();
  if (m_type == kShort) return getInt16();
  return getInt32();
}

bool ZaDbEvalVariant::operator==(const ZaDbEvalVariant& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case kReal: return std::fabs(getDouble() - other.getDouble()) < 1e-10;
    case kLong: return getInt32() == other.getInt32();
    case kShort: return getInt16() == other.getInt16();
    case kText: return getString() == other.getString();
    default: return false;
  }
}

bool ZaDbEvalVariant::operator>(const ZaDbEvalVariant& other) const {
  if (m_type != other.m_type) return m_type > other.m_type;
  switch (m_type) {
    case kReal: return getDouble() > other.getDouble();
    case kLong: return getInt32() > other.getInt32();
    case kShort: return getInt16() > other.getInt16();
    case kText: return getString().compare(other.getString()) > 0;
    default: return false;
  }
}

void ZaDbEvalVariant::copyFrom(const ZaRxObject* source) {
  const ZaDbEvalVariant* from = dynamic_cast<const ZaDbEvalVariant*>(source);
  if (!from) return;
  ZaResBuf::copyFrom(source);
  m_type = from->m_type;
}

// ----- Filing -----
ZaResult ZaDbEvalVariant::dwgOutFields(ZaDbDwgFiler* filer) const {
  filer->wrInt16(std::int16_t(restype()));
  switch (m_type) {
    case kReal: filer->wrDouble(getDouble()); return eOk;
    case kLong: filer->wrInt32(getInt32()); return eOk;
    case kShort: filer->wrInt16(getInt16()); return eOk;
    case kText: filer->wrString(getString()); return eOk;
    case kSoftPointer: filer->wrSoftPointerId(getObjectId(filer->database())); return eOk;
    default: return eNotApplicable;
  }
}

ZaResult ZaDbEvalVariant::dwgInFields(ZaDbDwgFiler* filer) {
  std::int16_t code = filer->rdInt16();
  switch (code) {
    case 40: return setValue(40, filer->rdDouble());
    case 1: return setValue(1, filer->rdString());
    case 90: return setValue(90, filer->rdInt32());
    case 330: return setValue(330, filer->rdSoftPointerId());
    case 70: return setValue(70, filer->rdInt16());
    case -9999: return eBadDxfSequence;
    default: return eMakeMeProxy;
  }
}

ZaResult ZaDbEvalVariant::dxfOutFields(ZaDbDxfFiler* filer) const {
  int code = restype();
  switch (m_type) {
    case kReal: filer->wrDouble(code, getDouble(), -1); return eOk;
    case kLong: filer->wrInt32(code, getInt32()); return eOk;
    case kShort: filer->wrInt16(code, getInt16()); return eOk;
    case kText: filer->wrString(code, getString()); return eOk;
    case kSoftPointer: filer->wrObjectId(code, getObjectId(filer->database())); return eOk;
    default: return eNotApplicable;
  }
}

ZaResult ZaDbEvalVariant::dxfInFields(ZaDbDxfFiler* filer) {
  int code = filer->nextItem();
  switch (code) {
    case 70: return setValue(70, filer->rdInt16());
    case 90: return setValue(90, filer->rdInt32());
    case 330: return setValue(330, filer->rdObjectId());
    case 1: return setValue(1, filer->rdString());
    case 40: return setValue(40, filer->rdDouble());
    default: return eMakeMeProxy;
  }
}
