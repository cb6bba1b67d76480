// Per-object dimension variable overrides. An object overrides single
// dimension variables in its extended data of the application "ACAD": the
// items 1000 "DSTYLE", 1002 "{", then one pair (1070 group code, value item)
// per variable, and 1002 "}". The effective value of a variable is the
// override, else the value of the dimension style the object names, else a
// built-in default of the drawing's measurement system.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbDimVarCodes.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObjectId.h"
#include "database/sysvars/ZaDimensionInfo.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbObject;
class ZaResBuf;
struct ZaDbDimVarDesc;
struct ZaDbDimVarValue;

/// The value item of the pair for `code` in the group opened by `open` (a
/// 1002 "{" item); null when none or the group is malformed before it.
ZaSmartPtr<ZaResBuf> findDimOverride(const ZaResBuf* open, int code);
/// The object's override for `code`, or null.
ZaSmartPtr<ZaResBuf> getDimVar(const ZaDbObject* object, int code);
ZaSmartPtr<ZaResBuf> getVarFromDbDimension(int code, const ZaDbObject* object);
/// While it lives, the override lookups of `object` on this thread read its
/// "ACAD" data taken once here instead of taking it again per variable.
/// For a run of reads (all variables of one object) during which nothing
/// changes the object's extended data; the values found are the same.
class ZaDbDimOverrideSnapshot {
 public:
  explicit ZaDbDimOverrideSnapshot(const ZaDbObject* object);
  ~ZaDbDimOverrideSnapshot();
  ZaDbDimOverrideSnapshot(const ZaDbDimOverrideSnapshot&) = delete;
  ZaDbDimOverrideSnapshot& operator=(const ZaDbDimOverrideSnapshot&) = delete;

 private:
  const ZaDbObject* m_object;
  ZaSmartPtr<ZaResBuf> m_open;  // the group's "{" item, or null
  const ZaDbDimOverrideSnapshot* m_outer;
  friend ZaSmartPtr<ZaResBuf> getDimVar(const ZaDbObject* object, int code);
};
/// The override, else the value of the style `styleId` names, or null.
ZaSmartPtr<ZaResBuf> getDimVar(const ZaDbObjectId& styleId, int code, const ZaDbObject* object);
/// The value of the style `styleId` names (else of the drawing's standard
/// style, the first of its table, when `db` is given), or null. A drawing
/// whose dimension style table is empty throws the open error of a null id.
ZaSmartPtr<ZaResBuf> getDimVarFromStyle(const ZaDbObjectId& styleId, int code, ZaDbDatabase* db);
/// The effective value of the variable filed under `code` for `object`, as
/// the typed getters below give it: the override, else the style's (the
/// drawing's standard style when `styleId` opens none), else the default
/// of the drawing's measurement system, reported. Arrow blocks as the
/// arrow getters give them. ZaError (eInvalidInput) for a code that is no
/// dimension variable's.
ZaDbDimVarValue zaDbEffectiveDimVar(const ZaDbObjectId& styleId, int code, const ZaDbObject* object);
/// The items between the "{" and the "}" of the object's group, in order
/// (code and value items alternate in a well-formed group); none without
/// a group.
std::vector<ZaSmartPtr<ZaResBuf>> dimOverrideItems(const ZaDbObject* object);
/// Decides whether a pair stays: its code item and its value item (null
/// for a code item that ends the group).
using ZaDbDimOverrideFilter = std::function<bool(const ZaResBuf* code, const ZaResBuf* value)>;
/// Keeps the pairs of the group that `keep` accepts, taking the items two
/// at a time; the other items of the application's data keep their place.
/// A group left empty goes when `dropEmptyGroup`. Writes only on a change;
/// returns the number of pairs dropped.
int keepDimOverrides(ZaDbObject* object, const ZaDbDimOverrideFilter& keep, bool dropEmptyGroup);
/// Stores a copy of `value` (one value item) as the override for `code`:
/// every pair of the code takes it in its place; without one a new pair
/// goes first in the group, and a new group right after the application
/// name (registered in the object's database).
void setDimVar(ZaDbObject* object, int code, const ZaResBuf* value);
/// Removes the overrides for `code`, an empty group staying; ZaError
/// (eBadDxfSequence) for a group whose code position before the pair holds
/// anything but a 1070 item.
void removeDimVar(ZaDbObject* object, int code);

/// The value item of `value` as the variable `var` holds it: 1040 for
/// reals, 1000 for texts, 1005 (the handle) for ids, else 1070.
ZaSmartPtr<ZaResBuf> zaDbDimVarItem(const ZaDbDimVarDesc& var, const ZaDbDimVarValue& value);
/// The value item of `info`'s variable filed under `code`; null for a code
/// that is no dimension variable's.
ZaSmartPtr<ZaResBuf> zaDbDimInfoGetByDxfCode(const ZaDimensionInfo& info, int code);
/// Stores the value item `value` into `info`'s variable filed under `code`
/// (ids given as handles are looked up in `db`); no check. False for a code
/// that is no dimension variable's; a value of the wrong kind throws.
bool zaDbDimInfoSetByDxfCode(ZaDimensionInfo& info, int code, const ZaResBuf* value, ZaDbDatabase* db);

/// The database undo record (code 6) of a batch of the database's dimension
/// variables: pairs of a code buffer and a value item, ended by a code 0.
/// Writing asserts write access and writes nothing without an undo filer;
/// applying stores the recorded values and writes the replaced ones as the
/// reverse record.
void writeDimDataUndo(ZaDbDatabase* db, const ZaSmartPtr<ZaResBuf>& chain);
void applyDimDataUndo(ZaDbDwgFiler* filer, ZaDbDatabase* db);

// The typed family: zadbGetDimasz (style id, object), zadbSetDimasz (object,
// value, validate: the variable's check, reported as "Dimasz") and
// zadbOverrideFlag_Dimasz (object) for every dimension variable; DIMBLK,
// DIMBLK1 and DIMBLK2 have no flag.
#define ZA_DB_DIMVAR_FAMILY_DECL(T, get, Set, imp, met, kind, F) \
  T zadbGet##Set(const ZaDbObjectId& styleId, const ZaDbObject* object); \
  void zadbSet##Set(ZaDbObject* object, T value, bool validate);
ZA_DB_DIMENSION_VARS(ZA_DB_DIMVAR_FAMILY_DECL)
#undef ZA_DB_DIMVAR_FAMILY_DECL
#define ZA_DB_DIMVAR_FLAG_DECL_Arrow(Set)
#define ZA_DB_DIMVAR_FLAG_DECL_ANY(Set) bool zadbOverrideFlag_##Set(const ZaDbObject* object);
#define ZA_DB_DIMVAR_FLAG_DECL_Short ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_UShort ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_UChar ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_Bool ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_LineWeight ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_Color ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_Double ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_String ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL_Id ZA_DB_DIMVAR_FLAG_DECL_ANY
#define ZA_DB_DIMVAR_FLAG_DECL(name, Set, code, Kind, ...) ZA_DB_DIMVAR_FLAG_DECL_##Kind(Set)
ZA_DB_DIMVAR_CODES(ZA_DB_DIMVAR_FLAG_DECL)
#undef ZA_DB_DIMVAR_FLAG_DECL
