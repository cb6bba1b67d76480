// Dictionary variables: header values that a file version has no header
// field for, kept as named texts in the variable dictionary of the
// named-objects dictionary, and the small object operations of the version
// conversions.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbDictionary;
class ZaDbDictionaryVar;
class ZaResBuf;
class ZaGePoint2d;

/// The variable `name` of the variable dictionary `vars`, opened in `mode`,
/// or null. With `vars` empty: null for read; for write the variable
/// dictionary is found in the named-objects dictionary, or made there, and
/// left in `vars`. For write a missing variable is made. An entry of
/// another class is ZaError_NotThatKindOfClass; without the variable class
/// registered, ZaError(eNotInitializedYet).
ZaSmartPtr<ZaDbDictionaryVar> getDictionaryVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars,
                                               const ZaString& name, ZaDb::OpenMode mode);

/// Writes `value` into the variable `name` when it differs from what the
/// variable says (`defaultValue` when there is no variable or its text is
/// empty): a value equal to the default makes no variable, and no variable
/// is ever erased. Texts compare exactly, points within the global
/// tolerance.
void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, const ZaString& value,
                   const ZaString& defaultValue);
void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, bool value,
                   bool defaultValue);
void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, int value,
                   int defaultValue);
void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name, double value,
                   double defaultValue);
void createDictVar(ZaDbDatabase* db, ZaSmartPtr<ZaDbDictionary>& vars, const ZaString& name,
                   const ZaGePoint2d& value, const ZaGePoint2d& defaultValue);

/// Takes the entry `name` out of `dict`; when it is an xrecord, its data
/// goes to `rb`. True (and the xrecord erased) when the data starts with
/// `code`; an xrecord whose data is empty or starts otherwise is
/// ZaError(eInvalidResBuf) and stays out of the dictionary unerased.
/// False for a missing entry or one of another class (taken out all the
/// same).
bool getXrecResBuf(ZaDbDictionary* dict, ZaSmartPtr<ZaResBuf>& rb, const ZaString& name, int code);

/// Erases the object of `id`; nothing when it does not open (null or
/// already erased).
void eraseObject(const ZaDbObjectId& id);

/// Reports that the header refused the value kept for variable `name` and
/// erases the variable object `var` (may be null). During an audited load
/// (`audit` is the load's audit report) it is one error under "Database
/// header" (System Variable "name" / Invalid / Ignored), and the variable
/// is erased only when the audit fixes errors; otherwise the host gets the
/// warning "Cannot set name to that value.".
void handleInvalidSysvar(ZaDbDatabase* db, const ZaString& name, ZaDbDictionaryVar* var, ZaAuditInfo* audit);
