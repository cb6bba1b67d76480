// The dictionary variable object.
#include "database/sysvars/ZaDbDictionaryVar.h"

#include <cmath>
#include <cwchar>
#include <utility>

#include "runtime/text/ZaDToStr.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaStrToD.h"

namespace zadb_dictvar {
// Null until rxInit registers the class, so it doubles as the registered flag that rxInit and
// rxUninit test. desc, isA, queryX and createObject all work through it.
ZaRxClass* g_pDesc = nullptr;

// Reads one coordinate from the start of `text` and drops it with the
// separator after it; false when no number starts the text.
bool readDouble(ZaString& text, double& number) {
  const wchar_t* begin = text.c_str();
  const wchar_t* end = begin;
  number = zaStrToD(begin, &end);
  // The count must be taken before the text is reassigned below, as both pointers point into its
  // present buffer.
  const int consumed = int(end - begin);
  if (consumed == 0) return false;
  // For "1.5;2.5" the number takes 3 of 7 characters, so rest is 3 and the text becomes "2.5". For
  // the last "2.5" rest is -1 and the text becomes empty. The separator is skipped by position,
  // whatever character it is.
  const int rest = text.getLength() - consumed - 1;
  text = rest > 0 ? text.mid(consumed + 1, rest) : ZaString();
  return true;
}

// The one text form of reals and coordinates, shared by the setValue overloads.
ZaString fixed(double v) { return zaFltToF(v, 6); }

// The name of the variable `id` in the variable dictionary, for the error.
[[noreturn]] void throwDictVarError(const ZaDbObjectId& id) {
  // An id without a database has no dictionary to look its name up in, so a general error is
  // thrown instead.
  ZaDbDatabase* db = id.database();
  if (!db) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject().get());
  ZaSmartPtr<ZaDbDictionary> vars =
      ZaDbDictionary::cast(nod->getAt(ZaDbFileLiterals::kVariableDictionary, ZaDb::kForRead).get());
  // Without a variable dictionary the error still goes out, with an empty name.
  throw ZaError_InvalidSysvarValue(vars.isNull() ? ZaString() : vars->nameAt(id));
}

// The limit itself is refused: 9e99 passes, while 1e100 and -1e100 throw. The error names the
// variable through its object id.
void checkMagnitude(const ZaDbDictionaryVar* var, double v) {
  if (std::fabs(v) >= 1e100) throwDictVarError(var->objectId());
}
}  // namespace zadb_dictvar

ZaRxClass* ZaDbDictionaryVar::desc() { return zadb_dictvar::g_pDesc; }
ZaRxClass* ZaDbDictionaryVar::isA() const { return zadb_dictvar::g_pDesc; }
ZaRxObject* ZaDbDictionaryVar::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // This class's own descriptor is tried first, then the base class continues the search.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_dictvar::g_pDesc)) return found;
  return ZaDbObject::queryX(c);
}
// queryX returns a pointer that already carries a reference, so it is attached and not counted
// again. An object of another class gives a null pointer.
ZaSmartPtr<ZaDbDictionaryVar> ZaDbDictionaryVar::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDictionaryVar>();
  return ZaSmartPtr<ZaDbDictionaryVar>(static_cast<ZaDbDictionaryVar*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbDictionaryVar> ZaDbDictionaryVar::createObject() {
  return ZaSmartPtr<ZaDbDictionaryVar>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbDictionaryVar::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbDictionaryVar, kZaRxObjAttach); }
void ZaDbDictionaryVar::rxInit() { rxInit(nullptr); }
void ZaDbDictionaryVar::rxUninit() {
  if (!zadb_dictvar::g_pDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_dictvar::g_pDesc);
}
// A second registration throws and does not replace the descriptor. ZaDbObject::desc() is passed
// as the parent, so ZaDbObject has to be registered before this class.
void ZaDbDictionaryVar::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (zadb_dictvar::g_pDesc) throw ZaError(eExtendedError);
  zadb_dictvar::g_pDesc = newZaRxClass(ZaDbFileLiterals::kDictionaryVarClassName, ZaDbObject::desc(),
                                       &pseudoConstructor, ZaDb::DwgVersion(20), 0, 0,
                                       ZaDbFileLiterals::kDictionaryVarDxfName,
                                       ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

std::int16_t ZaDbDictionaryVar::getSchema() const {
  assertReadEnabled();
  return varImpl()->m_schema;
}
void ZaDbDictionaryVar::setSchema(std::int16_t schema) {
  assertWriteEnabled(true, true);
  varImpl()->m_schema = schema;
}
ZaString ZaDbDictionaryVar::value() const {
  assertReadEnabled();
  return varImpl()->m_value;
}
void ZaDbDictionaryVar::setValue(const ZaString& value) {
  assertWriteEnabled(true, true);
  varImpl()->m_value = value;
}
// A null pointer is stored as empty text, which the valueAs overloads for numbers report as no
// value.
void ZaDbDictionaryVar::setValue(const wchar_t* value) { setValue(value ? ZaString(value) : ZaString()); }

// Empty text returns false and leaves the argument as it was. Other text is read up to the first
// character that is no digit of the number: "12.7" gives 12, and text with no leading number gives
// 0 with a true result.
bool ZaDbDictionaryVar::valueAs(int& value) const {
  const ZaString text = this->value();
  if (text.isEmpty()) return false;
  value = int(std::wcstol(text.c_str(), nullptr, 10));
  return true;
}
// Unlike the int overload, this one writes its argument even when it returns false: empty text
// sets it to false. Any nonzero number counts as true.
bool ZaDbDictionaryVar::valueAs(bool& value) const {
  int number = 0;
  const bool read = valueAs(number);
  value = number != 0;
  return read;
}
bool ZaDbDictionaryVar::valueAs(double& value) const {
  const ZaString text = this->value();
  if (text.isEmpty()) return false;
  value = zaStrToD(text.c_str());
  return true;
}
// The coordinates are cut one by one from a local copy, so the stored text stays whole. When y
// cannot be read, x has already been written, so the point is of use only after a true result.
bool ZaDbDictionaryVar::valueAs(ZaGePoint2d& value) const {
  ZaString text = this->value();
  return zadb_dictvar::readDouble(text, value.x) && zadb_dictvar::readDouble(text, value.y);
}
// "1;2" sets x and y, finds no text left for z and returns false.
bool ZaDbDictionaryVar::valueAs(ZaGePoint3d& value) const {
  ZaString text = this->value();
  return zadb_dictvar::readDouble(text, value.x) && zadb_dictvar::readDouble(text, value.y) &&
         zadb_dictvar::readDouble(text, value.z);
}

void ZaDbDictionaryVar::setValue(int value) {
  ZaString text;
  setValue(text.format(L"%d", value));
}
// The explicit ZaString selects the text overload, which does the storing.
void ZaDbDictionaryVar::setValue(bool value) { setValue(ZaString(value ? L"1" : L"0")); }
// The check comes before the write, so a refused number leaves the earlier text in place.
void ZaDbDictionaryVar::setValue(double value) {
  zadb_dictvar::checkMagnitude(this, value);
  setValue(zadb_dictvar::fixed(value));
}
// Both coordinates are checked before the text is built, so a point is stored whole or not at all.
// The ";" is the one character that readDouble skips between numbers.
void ZaDbDictionaryVar::setValue(const ZaGePoint2d& p) {
  zadb_dictvar::checkMagnitude(this, p.x);
  zadb_dictvar::checkMagnitude(this, p.y);
  setValue(zadb_dictvar::fixed(p.x) + L";" + zadb_dictvar::fixed(p.y));
}
void ZaDbDictionaryVar::setValue(const ZaGePoint3d& p) {
  zadb_dictvar::checkMagnitude(this, p.x);
  zadb_dictvar::checkMagnitude(this, p.y);
  zadb_dictvar::checkMagnitude(this, p.z);
  setValue(zadb_dictvar::fixed(p.x) + L";" + zadb_dictvar::fixed(p.y) + L";" + zadb_dictvar::fixed(p.z));
}

namespace zadb_dictvar {
/// The code-page hook of the record, when the read's controller allows
/// code-page conversion.
void convertWhenAllowed(ZaDbObject* object, const ZaDbFiler* filer) {
  // A filer without a controller leaves the text as it was read.
  const ZaDbFilerController* controller = filer->controller();
  if (controller && controller->allowCPConversion()) ZaDbSystemInternals::getImpl(object)->convertToSysCodePage();
}
}  // namespace zadb_dictvar

ZaResult ZaDbDictionaryVar::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  // The same fields function serves the DWG and DXF reads and writes, so a change to it changes
  // all four together.
  ZaDbDictionaryVarImpl::fields(*varImpl(), v);
  // Reads through other kinds of DWG filer skip the code-page conversion.
  if (filer->filerType() == ZaDb::kFileFiler) zadb_dictvar::convertWhenAllowed(this, filer);
  return eOk;
}
ZaResult ZaDbDictionaryVar::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  // The const view makes fields work on a record it cannot change while writing.
  ZaDbDictionaryVarImpl::fields(std::as_const(*varImpl()), v);
  return eOk;
}
ZaResult ZaDbDictionaryVar::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this subclass is no error: the schema and the value keep what they held before
  // the read.
  if (!filer->atSubclassData(ZaDbFileLiterals::kDictionaryVarSubclass)) return eOk;
  ZaDbDictionaryVarImpl* impl = varImpl();
  zaDbDxfInFields(filer, [impl](ZaDbDxfInVisitor& v) { ZaDbDictionaryVarImpl::fields(*impl, v); });
  zadb_dictvar::convertWhenAllowed(this, filer);
  return eOk;
}
ZaResult ZaDbDictionaryVar::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kDictionaryVarSubclass);
  ZaDbDxfOutVisitor v(filer, true);
  ZaDbDictionaryVarImpl::fields(std::as_const(*varImpl()), v);
  return eOk;
}

// Follows the path from the named objects dictionary to the variable dictionary to the entry. A
// null database, a missing dictionary or an entry of another class gives a null pointer. The mode
// applies to the variable alone, not to the two dictionaries.
ZaSmartPtr<ZaDbDictionaryVar> zaDbGetDictionaryVar(const ZaDbDatabase* db, const ZaString& name,
                                                   ZaDb::OpenMode mode) {
  if (!db) return ZaSmartPtr<ZaDbDictionaryVar>();
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().openObject();
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  if (!nod) return ZaSmartPtr<ZaDbDictionaryVar>();
  ZaSmartPtr<ZaDbObject> varsObj = nod->getAt(ZaDbFileLiterals::kVariableDictionary).openObject();
  ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(varsObj.get());
  if (!vars) return ZaSmartPtr<ZaDbDictionaryVar>();
  ZaSmartPtr<ZaDbObject> var = vars->getAt(name).openObject(mode);
  return ZaDbDictionaryVar::cast(var.get());
}
