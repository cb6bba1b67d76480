// Dimension properties with no field in the record: each lives in the
// dimension's extended data under an application of its own, as pairs of
// a 1070 marker group and a value group. Setters change a pair in place or
// append it at the end of the chain.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaResBuf.h"


// Keeps small dimension settings as marker and value pairs in an object's extended data. The
// lookup skips the head group, tests a marker, then steps over its value: in 1070=387, 1070=3,
// 1070=389, 1010=point, a search for 389 passes the 3 untested and returns the point group. Chain
// builds on it for editing: find or at yields a value group, the caller changes it, and write
// hands the whole chain back to the object. The typed helpers do this for single values, and the
// ZaDbDimension and ZaDbDimensionImpl members choose application, marker and default.
ZaSmartPtr<ZaResBuf> findDimXdataValue(const ZaResBuf* chain, int marker) {
  if (!chain) return ZaSmartPtr<ZaResBuf>();
  for (ZaSmartPtr<ZaResBuf> cur = chain->next(); !cur.isNull(); cur = cur->next()) {
    // A group that is not an integer where a marker is due means the pairing is lost, so the
    // search ends as not found.
    if (cur->restype() != 1070 && cur->restype() != 1071) return ZaSmartPtr<ZaResBuf>();
    const int value = cur->restype() == 1070 ? cur->getInt16() : int(cur->getInt32());
    // The result is null when the marker is the last group of the chain.
    if (value == marker) return cur->next();
    cur = cur->next();
    if (cur.isNull()) break;
  }
  return ZaSmartPtr<ZaResBuf>();
}

namespace ZaDbDimXDataDetail {
/// One application's chain of an object, edited and written back whole.
class Chain {
 public:
  Chain(const ZaDbObject* object, const wchar_t* app) : m_app(app), m_head(object->xData(app)) {}
  bool exists() const { return !m_head.isNull(); }
  ZaSmartPtr<ZaResBuf> find(int marker) const { return findDimXdataValue(m_head.get(), marker); }
  /// The value group of `marker`, appended with `type` when absent.
  ZaSmartPtr<ZaResBuf> at(int marker, int type) {
    ZaSmartPtr<ZaResBuf> value = find(marker);
    // An existing group comes back with the type it already has; `type` counts only for a new one.
    if (!value.isNull()) return value;
    // The first value for an application needs a head group naming it, because the lookup starts
    // at the group after the head.
    if (m_head.isNull()) {
      m_head = ZaResBuf::newRb(1001);
      m_head->setString(m_app);
    }
    ZaSmartPtr<ZaResBuf> key = ZaResBuf::newRb(1070);
    key->setInt16(std::int16_t(marker));
    value = ZaResBuf::newRb(type);
    // The pair is joined first and then hung on the end, so marker and value stay adjacent.
    key->setNext(value.get());
    m_head->last()->setNext(key.get());
    return value;
  }
  void write(ZaDbObject* object) {
    // The application is registered before its data is attached. An object outside a database
    // skips this step.
    if (ZaDbDatabase* db = object->database())
      if (db->regAppIdOf(m_app).isNull()) db->addRegApp(m_app);
    object->setXData(m_head.get());
  }

 private:
  // Only the pointer is kept, so the name must outlive the Chain.
  const wchar_t* m_app;
  ZaSmartPtr<ZaResBuf> m_head;
};

// A value of another type counts as missing, so `absent` covers both cases.
int intOf(const ZaDbObject* o, const wchar_t* app, int marker, int absent) {
  ZaSmartPtr<ZaResBuf> v = Chain(o, app).find(marker);
  if (v.isNull() || (v->restype() != 1070 && v->restype() != 1071)) return absent;
  return v->restype() == 1070 ? v->getInt16() : int(v->getInt32());
}
double realOf(const ZaDbObject* o, const wchar_t* app, int marker, double absent) {
  ZaSmartPtr<ZaResBuf> v = Chain(o, app).find(marker);
  return v.isNull() || v->restype() != 1040 ? absent : v->getDouble();
}
ZaString textOf(const ZaDbObject* o, const wchar_t* app, int marker) {
  ZaSmartPtr<ZaResBuf> v = Chain(o, app).find(marker);
  return v.isNull() || v->restype() != 1000 ? ZaString() : v->getString();
}
// The value is stored in 16 bits, so it must lie between -32768 and 32767.
void setInt(ZaDbObject* o, const wchar_t* app, int marker, int value) {
  Chain c(o, app);
  c.at(marker, 1070)->setInt16(std::int16_t(value));
  c.write(o);
}
// With `radialOn`, marker 387 is set to 1 in the same chain and stored by the same write;
// extArcOnRadial looks for that marker.
void setReal(ZaDbObject* o, const wchar_t* app, int marker, double value, bool radialOn = false) {
  Chain c(o, app);
  c.at(marker, 1040)->setDouble(value);
  if (radialOn) c.at(387, 1070)->setInt16(1);
  c.write(o);
}
void setText(ZaDbObject* o, const wchar_t* app, int marker, const ZaString& value) {
  Chain c(o, app);
  c.at(marker, 1000)->setString(value);
  c.write(o);
}
}  // namespace ZaDbDimXDataDetail


// Only a stored 1 reads as on; a missing value or any other number reads as off.
bool ZaDbDimension::inspection() const {
  assertReadEnabled();
  return ZaDbDimXDataDetail::intOf(this, ZaDbFileLiterals::kDimInspectApp, 393, 0) == 1;
}
void ZaDbDimension::setInspection(bool on) {
  assertWriteEnabled();
  ZaDbDimXDataDetail::Chain c(this, ZaDbFileLiterals::kDimInspectApp);
  // This must be asked before the next line, which adds the marker.
  const bool appended = c.find(393).isNull();
  c.at(393, 1070)->setInt16(on ? 1 : 0);
  // The frame flags start at 1 only when inspection is first stored as on and none were set
  // before. Switching off and on again finds 393 present and leaves 394 alone.
  if (appended && on && c.find(394).isNull()) c.at(394, 1070)->setInt16(1);
  c.write(this);
}
std::int16_t ZaDbDimension::inspectionFrame() const {
  assertReadEnabled();
  return std::int16_t(ZaDbDimXDataDetail::intOf(this, ZaDbFileLiterals::kDimInspectApp, 394, 0));
}
void ZaDbDimension::setInspectionFrame(std::int16_t flags) {
  assertWriteEnabled();
  ZaDbDimXDataDetail::setInt(this, ZaDbFileLiterals::kDimInspectApp, 394, flags);
}
ZaString ZaDbDimension::inspectionLabel() const {
  assertReadEnabled();
  return ZaDbDimXDataDetail::textOf(this, ZaDbFileLiterals::kDimInspectApp, 395);
}
void ZaDbDimension::setInspectionLabel(const ZaString& label) {
  assertWriteEnabled();
  ZaDbDimXDataDetail::setText(this, ZaDbFileLiterals::kDimInspectApp, 395, label);
}
ZaString ZaDbDimension::inspectionRate() const {
  assertReadEnabled();
  return ZaDbDimXDataDetail::textOf(this, ZaDbFileLiterals::kDimInspectApp, 396);
}
void ZaDbDimension::setInspectionRate(const ZaString& rate) {
  assertWriteEnabled();
  ZaDbDimXDataDetail::setText(this, ZaDbFileLiterals::kDimInspectApp, 396, rate);
}
bool ZaDbDimension::getDIMTALN() const {
  assertReadEnabled();
  return ZaDbDimensionImpl::getDimTALN(this);
}
void ZaDbDimension::setDIMTALN(bool on) {
  assertWriteEnabled();
  ZaDbDimensionImpl::setDimTALN(this, on);
}

// The value at 387 holds two flags: bit 1 shows the symbol, bit 2 marks a position set by the
// user.
bool ZaDbDimensionImpl::jogSymbolOn(const ZaDbDimension* dim) {
  return (ZaDbDimXDataDetail::intOf(dim, ZaDbFileLiterals::kDimJagPositionApp, 387, 0) & 1) != 0;
}
void ZaDbDimensionImpl::setJogSymbolOn(ZaDbDimension* dim, bool on, const ZaGePoint3d& defaultPosition) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::Chain c(dim, ZaDbFileLiterals::kDimJagPositionApp);
  ZaSmartPtr<ZaResBuf> flags = c.find(387);
  // Only bit 1 changes, so the user position flag survives: 3 switched off becomes 2, and switched
  // on again becomes 3.
  if (flags.isNull()) c.at(387, 1070)->setInt16(on ? 1 : 0);
  else flags->setInt16(std::int16_t(on ? (flags->getInt16() | 1) : (flags->getInt16() & ~1)));
  // A stored position is kept, and the default fills in only when there is none. Bit 2 stays as it
  // was, so the default does not count as a user position.
  if (on && c.find(389).isNull()) c.at(389, 1010)->setPoint3d(defaultPosition);
  c.write(dim);
}
ZaGePoint3d ZaDbDimensionImpl::jogSymbolPosition(const ZaDbDimension* dim) {
  ZaSmartPtr<ZaResBuf> v = ZaDbDimXDataDetail::Chain(dim, ZaDbFileLiterals::kDimJagPositionApp).find(389);
  return v.isNull() || v->restype() != 1010 ? ZaGePoint3d::kOrigin : v->getPoint3d();
}
// Without flags the symbol is switched on together with the position, giving 3. Existing flags
// only gain bit 2, so a hidden symbol stays hidden: 0 becomes 2.
void ZaDbDimensionImpl::setJogSymbolPosition(ZaDbDimension* dim, const ZaGePoint3d& position) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::Chain c(dim, ZaDbFileLiterals::kDimJagPositionApp);
  ZaSmartPtr<ZaResBuf> flags = c.find(387);
  if (flags.isNull()) c.at(387, 1070)->setInt16(3);
  else flags->setInt16(std::int16_t(flags->getInt16() | 2));
  c.at(389, 1010)->setPoint3d(position);
  c.write(dim);
}
bool ZaDbDimensionImpl::jogSymbolUserDefPos(const ZaDbDimension* dim) {
  return (ZaDbDimXDataDetail::intOf(dim, ZaDbFileLiterals::kDimJagPositionApp, 387, 0) & 2) != 0;
}
// Without a chain there is nothing to flag, and none is created. The stored position stays even
// when the flag is cleared.
void ZaDbDimensionImpl::setJogSymbolUserDefPos(ZaDbDimension* dim, bool on) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::Chain c(dim, ZaDbFileLiterals::kDimJagPositionApp);
  if (!c.exists()) return;
  ZaSmartPtr<ZaResBuf> flags = c.find(387);
  if (!flags.isNull()) flags->setInt16(std::int16_t(on ? (flags->getInt16() | 2) : (flags->getInt16() & ~2)));
  c.write(dim);
}
// Returns -1.0 for no stored height and raises a stored negative to 0.0. The second lookup tells
// the two apart: a stored -1.0 gives 0.0, a missing one -1.0.
double ZaDbDimensionImpl::jogSymbolHeight(const ZaDbObject* object) {
  const double h = ZaDbDimXDataDetail::realOf(object, ZaDbFileLiterals::kDimJagApp, 388, -1.0);
  return ZaDbDimXDataDetail::Chain(object, ZaDbFileLiterals::kDimJagApp).find(388).isNull() ? -1.0 : (h < 0.0 ? 0.0 : h);
}
void ZaDbDimensionImpl::setJogSymbolHeight(ZaDbObject* object, double height) {
  object->assertWriteEnabled();
  ZaDbDimXDataDetail::setReal(object, ZaDbFileLiterals::kDimJagApp, 388, height);
}
// The object may be null or of another class; the cast then fails and 0.125 is returned.
double ZaDbDimensionImpl::dimBreak(const ZaDbObject* styleRecord) {
  const auto* style = dynamic_cast<const ZaDbDimStyleTableRecord*>(styleRecord);
  return style ? style->getDIMBREAK() : 0.125;
}
void ZaDbDimensionImpl::setDimBreak(ZaDbObject* styleRecord, double size) {
  if (auto* style = dynamic_cast<ZaDbDimStyleTableRecord*>(styleRecord)) style->setDIMBREAK(size);
}
bool ZaDbDimensionImpl::extArcOn(const ZaDbDimension* dim) {
  return ZaDbDimXDataDetail::intOf(dim, ZaDbFileLiterals::kDimAngularExtensionApp, 387, 0) != 0;
}
void ZaDbDimensionImpl::setExtArcOn(ZaDbDimension* dim, bool on) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::setInt(dim, ZaDbFileLiterals::kDimAngularExtensionApp, 387, on ? 1 : 0);
}
// The presence of marker 387 decides here, not its value, unlike extArcOn, which needs a nonzero
// value.
bool ZaDbDimensionImpl::extArcOnRadial(const ZaDbDimension* dim) {
  return !ZaDbDimXDataDetail::Chain(dim, ZaDbFileLiterals::kDimRadialExtensionApp).find(387).isNull();
}
double ZaDbDimensionImpl::extArcStartAngle(const ZaDbDimension* dim) {
  return ZaDbDimXDataDetail::realOf(dim, ZaDbFileLiterals::kDimRadialExtensionApp, 388, 0.0);
}
// Storing either angle also adds marker 387, so extArcOnRadial becomes true even for an angle of
// 0.
void ZaDbDimensionImpl::setExtArcStartAngle(ZaDbDimension* dim, double angle) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::setReal(dim, ZaDbFileLiterals::kDimRadialExtensionApp, 388, angle, true);
}
double ZaDbDimensionImpl::extArcEndAngle(const ZaDbDimension* dim) {
  return ZaDbDimXDataDetail::realOf(dim, ZaDbFileLiterals::kDimRadialExtensionApp, 390, 0.0);
}
void ZaDbDimensionImpl::setExtArcEndAngle(ZaDbDimension* dim, double angle) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::setReal(dim, ZaDbFileLiterals::kDimRadialExtensionApp, 390, angle, true);
}
// A dimension without its own value follows its style.
bool ZaDbDimensionImpl::getDimTALN(const ZaDbDimension* dim) {
  constexpr int kAbsent = -1;
  // setDimTALN stores only 0 or 1, so -1 is free to mean that the dimension has no value of its
  // own.
  const int own = ZaDbDimXDataDetail::intOf(dim, ZaDbFileLiterals::kDimTalnApp, 392, kAbsent);
  if (own != kAbsent) return own != 0;
  const ZaDbObjectId styleId = dim->dimensionStyle();
  ZaSmartPtr<ZaDbObject> object;
  // A missing style, or one that cannot be opened, reads as off.
  if (styleId.isNull() || styleId.openObject(object, ZaDb::kForRead) != eOk) return false;
  const ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(object.get());
  return style && style->getDIMTALN();
}
// Storing off is not the same as having no value: the 0 overrides a style that is on.
void ZaDbDimensionImpl::setDimTALN(ZaDbDimension* dim, bool on) {
  dim->assertWriteEnabled();
  ZaDbDimXDataDetail::setInt(dim, ZaDbFileLiterals::kDimTalnApp, 392, on ? 1 : 0);
}
