// System variables by name: the entries of the process-wide system-variable
// dictionary ("ZADB_SYSVARDICT"), the typed reading of a result-buffer value
// and the result-buffer forms of the variables' values.
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaCmColor;
class ZaCmTransparency;
class ZaDbDatabase;
class ZaDbDate;
class ZaGePoint2d;
class ZaResBuf;
class ZaRxDictionary;
class ZaString;
class ZaDbObjectId;
class ZaDbDwgFiler;

/// The entry of one variable: how to read it into a result buffer, how to
/// set it from one (null: read-only) and how to turn a buffer between its
/// stored and its shown form (null: none). Holds no value.
class ZaSysVarInfo : public ZaRxObject {
 public:
  using GetFn = ZaSmartPtr<ZaResBuf> (*)(const ZaDbDatabase*);
  using SetFn = void (*)(ZaDbDatabase*, const ZaResBuf*);
  using MapFn = void (*)(ZaDbDatabase*, ZaResBuf*, int direction);
  GetFn getter = nullptr;
  SetFn setter = nullptr;
  MapFn mapper = nullptr;
};

/// The entry of one variable in the set-variable dictionary
/// ("ZADB_SETVARDICT"): how its value is shown as text. Nothing of the
/// system registers one; a host may, to format a variable its own way.
class ZaSetVarInfo : public ZaRxObject {
 public:
  using FormatFn = ZaString (*)(ZaDbDatabase*, const ZaResBuf*);
  FormatFn format = nullptr;
};

/// A result buffer read as the parameter type of the typed setter called
/// with it; a buffer of a kind the type does not take throws (see the
/// conversions in ZaDbSysVarDict.cpp). Ids given as handles are looked up in
/// the database.
class ZaVarValRef {
 public:
  ZaVarValRef(const ZaResBuf* value, const ZaDbDatabase* db) : m_value(value), m_db(db) {}
  template <class T>
  operator T() const;

  const ZaResBuf* m_value;
  const ZaDbDatabase* m_db;
};

/// The result-buffer forms of values (type code and value).
void ZaInt16_to_resbuf(std::int16_t value, ZaResBuf* rb);
void ZATBOOL_to_resbuf(bool value, ZaResBuf* rb);
void bool_to_resbuf(bool value, ZaResBuf* rb);
void ZaInt8_to_resbuf(std::int8_t value, ZaResBuf* rb);
void ZaInt32_to_resbuf(std::int32_t value, ZaResBuf* rb);
void ZaInt64_to_resbuf(std::int64_t value, ZaResBuf* rb);
void double_to_resbuf(double value, ZaResBuf* rb);
void ZATORIENT_to_resbuf(double value, ZaResBuf* rb);
void ZaString_to_resbuf(const ZaString& value, ZaResBuf* rb);
void ZaCmColor_to_resbuf(const ZaCmColor& value, ZaResBuf* rb);
/// "ByLayer", "ByBlock", "." for the error value, else the percent.
void ZaCmTransparency_to_resbuf(const ZaCmTransparency& value, ZaResBuf* rb);
void ZaGePoint2d_to_resbuf(const ZaGePoint2d& value, ZaResBuf* rb);
/// Code 330 with the record's handle.
void tablerecord_to_resbuf(const ZaDbObjectId& value, ZaResBuf* rb);
/// A real: the Julian day plus the fraction of the day.
void ZaDbDate_to_resbuf(const ZaDbDate& value, ZaResBuf* rb);
void ZaCodePageId_to_resbuf(std::int32_t value, ZaResBuf* rb);

/// The transparency that a text names ("ByLayer", "ByBlock", ".", 0-90).
ZaCmTransparency zaDbTransparencyFromText(const ZaString& text);

/// The system-variable dictionary, null outside the core module's life.
extern ZaRxDictionary* g_SysVarDict;
/// Builds both dictionaries and every entry; removes them.
void zadbInitSysVarDict();
void zadbInitSysVarDict_aux();
void zadbUninitSysVarDict();

/// CANNOSCALE by name: the name of the scale where the user works (empty
/// for none); set by the name of a scale of the annotation scale
/// collection (ZaError_InvalidSysvarValue for any other name).
ZaSmartPtr<ZaResBuf> zaDbGetFn_CANNOSCALE(const ZaDbDatabase* db);
void zaDbSetFn_CANNOSCALE(ZaDbDatabase* db, const ZaResBuf* rb);
/// CANNOSCALEVALUE: the ratio of the current annotation scale, else 1.
ZaSmartPtr<ZaResBuf> zaDbGetQVar_CANNOSCALEVALUE(const ZaDbDatabase* db);
/// Registers USERS1 .. USERS5 and BINDTYPE through `put`.
void zaDbPutUserVars(void (*put)(const wchar_t*, ZaSysVarInfo::GetFn, ZaSysVarInfo::SetFn));
/// The replay of their undo records (357 .. 362): the old value stored
/// straight into the field; false for other kinds.
bool zaDbApplyUserVarUndo(ZaDbDatabase* db, int kind, ZaDbDwgFiler* filer);
