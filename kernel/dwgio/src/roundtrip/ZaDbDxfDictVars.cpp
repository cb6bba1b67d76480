/*
 * Reads, creates and erases named variables stored in a dictionary of the drawing, and makes
 * storage only when a value needs it. The `vars` pointer is shared between calls: it may start out
 * null, stays null through reads, and is filled by the first write that finds no dictionary. The
 * createDictVar overloads compare the wanted value with the stored one, or with the caller's
 * default when none is stored, and open for write only on a difference. The remaining functions
 * take data out again: an xrecord's chain, an object by id, or a variable with an invalid value.
 */
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"

#include "runtime/rx/RxClass.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/object/ZaResBuf.h"

namespace zadxf_dictvars {

/// The entry `name` of `dict` opened in `mode`; null when there is none or
/// it does not open (erased).
ZaSmartPtr<ZaDbObject> openEntry(const ZaDbDictionary* dict, const ZaString& name, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = dict->getAt(name);
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(mode);
}

/// The variable dictionary of the named-objects dictionary, made there
/// when missing.
ZaSmartPtr<ZaDbDictionary> dictVarsForWrite(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  if (!nod) throw ZaError_NotThatKindOfClass(nodObj ? nodObj->isA() : nullptr, ZaDbDictionary::desc());
  ZaSmartPtr<ZaDbObject> found = openEntry(nod.get(), ZaDbFileLiterals::kVariableDictionary, ZaDb::kForWrite);
  if (found) {
    ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(found.get());
    if (!vars) throw ZaError_NotThatKindOfClass(found->isA(), ZaDbDictionary::desc());
    return vars;
  }
  // The named-objects dictionary was opened for read, so it must be upgraded before setAt. When
  // the variable dictionary already exists it stays open for read.
  nod->upgradeOpen();
  ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(made.get(), nod->objectId());
  nod->setAt(ZaDbFileLiterals::kVariableDictionary, made.get());
  return made;
}

// The new variable is owned by `vars` and holds no value yet; the caller sets it.
ZaSmartPtr<ZaDbDictionaryVar> newDictVar(ZaDbDatabase* db, ZaDbDictionary* vars, const ZaString& name) {
  // Checked before anything is upgraded or added, so a host that has not registered the class gets
  // the error with the dictionary unchanged.
  if (!ZaDbDictionaryVar::desc()) throw ZaError(eNotInitializedYet);
  vars->upgradeOpen();
  ZaSmartPtr<ZaDbDictionaryVar> var(new ZaDbDictionaryVar, kZaRxObjAttach);
  db->addZaDbObject(var.get(), vars->objectId());
  vars->setAt(name, var.get());
  return var;
}

/// The variable opened for write: the existing one upgraded, or a new one.
ZaSmartPtr<ZaDbDictionaryVar> varForWrite(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name,
                                          ZaSmartPtr<ZaDbDictionaryVar>& existing) {
  // This lookup may create both the dictionary, when `vars` is null, and the variable.
  if (!existing) return getDictionaryVar(db, vars, name, ZaDb::kForWrite);
  existing->upgradeOpen();
  return existing;
}

// With a default of 1 and nothing stored, a value of 1 creates nothing. With 2 stored, a value of
// 1 overwrites it: the variable is kept even though it now equals the default.
template <class T>
void createTyped(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, const T& value,
                 T current) {
  ZaSmartPtr<ZaDbDictionaryVar> var = getDictionaryVar(db, vars, name, ZaDb::kForRead);
  // An empty text says nothing: the default stands.
  T stored = current;
  // `current` changes only when valueAs reports success, so whatever a failed conversion leaves in
  // `stored` is ignored.
  if (var && var->valueAs(stored)) current = stored;
  if (value == current) return;
  varForWrite(db, vars, name, var)->setValue(value);
}

}  // namespace zadxf_dictvars

// For read, a missing variable or dictionary gives null; for write, both are created as needed and
// `vars` is handed back to the caller. An entry of another class throws in either mode.
ZaSmartPtr<ZaDbDictionaryVar> getDictionaryVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars,
                                               const ZaString& name, ZaDb::OpenMode mode) {
  using namespace zadxf_dictvars;
  if (!vars) {
    if (mode == ZaDb::kForRead) return ZaSmartPtr<ZaDbDictionaryVar>();
    vars = dictVarsForWrite(db);
  }
  ZaSmartPtr<ZaDbObject> found = openEntry(vars.get(), name, mode);
  if (found) {
    ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(found.get());
    if (!var) throw ZaError_NotThatKindOfClass(found->isA(), ZaDbDictionaryVar::desc());
    return var;
  }
  return mode == ZaDb::kForWrite ? newDictVar(db, vars.get(), name) : ZaSmartPtr<ZaDbDictionaryVar>();
}

void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, const ZaString& value,
                   const ZaString& defaultValue) {
  ZaSmartPtr<ZaDbDictionaryVar> var = getDictionaryVar(db, vars, name, ZaDb::kForRead);
  // A stored text counts as it stands, even when empty; the typed overloads fall back to the
  // default when the text does not convert.
  const ZaString current = var ? var->value() : defaultValue;
  if (value.compare(current) == 0) return;
  zadxf_dictvars::varForWrite(db, vars, name, var)->setValue(value);
}

void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, bool value,
                   bool defaultValue) {
  zadxf_dictvars::createTyped(db, vars, name, value, defaultValue);
}

void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, int value,
                   int defaultValue) {
  zadxf_dictvars::createTyped(db, vars, name, value, defaultValue);
}

void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, double value,
                   double defaultValue) {
  zadxf_dictvars::createTyped(db, vars, name, value, defaultValue);
}

void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name,
                   const ZaGePoint2d& value, const ZaGePoint2d& defaultValue) {
  zadxf_dictvars::createTyped(db, vars, name, value, defaultValue);
}

bool getXrecResBuf(ZaDbDictionary* dict, ZaSmartPtr<ZaResBuf>& rb, const ZaString& name, int code) {
  // The key leaves the dictionary before the object is examined, so it is gone even when the
  // result is false or an error is thrown.
  ZaDbObjectId id = dict->remove(name);
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbXrecord> xrecord = ZaDbXrecord::cast(object.get());
  if (!xrecord) return false;
  rb = xrecord->rbChain();
  // Only the first item's code is checked. On a mismatch or an empty chain the throw comes before
  // the erase, so the record itself remains.
  if (!rb || rb->restype() != code) throw ZaError(eInvalidResBuf);
  xrecord->erase();
  return true;
}

void eraseObject(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  if (object) object->erase();
}

namespace zadxf_dictvars {

void eraseVar(ZaDbDictionaryVar* var) {
  if (!var) return;
  // A variable from a read lookup still has to be upgraded before it can be erased.
  if (!var->isWriteEnabled()) var->upgradeOpen();
  var->erase();
}

}  // namespace zadxf_dictvars

// Under an audit the variable is erased only if errors are being fixed; otherwise it is only
// reported and counted. Without an audit it is erased regardless, and the host is warned if there
// is one. A null `var` is accepted. Once erased, the variable no longer opens, so later reads fall
// back to the caller's default.
void handleInvalidSysvar(ZaDbDatabase* db, const ZaString& name, ZaDbDictionaryVar* var, ZaAuditInfo* audit) {
  using namespace zadxf_dictvars;
  if (audit) {
    audit->printError(zadbHostMessage(db, 517), zadbHostMessage(db, 542, name.c_str()), zadbHostMessage(db, 563),
                      zadbHostMessage(db, 714));
    audit->errorsFound(1);
    if (!audit->fixErrors()) return;
    eraseVar(var);
    audit->errorsFixed(1);
    return;
  }
  if (ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr)
    services->warning(ZaError_InvalidSysvarValue(name).description());
  eraseVar(var);
}
