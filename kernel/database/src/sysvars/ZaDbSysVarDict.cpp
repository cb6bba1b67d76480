// System variables by name: the dictionary of entries, the getter and
// setter adapters made from the tables, and the conversions between result
// buffers and typed values.
#include "database/sysvars/ZaDbSysVarDict.h"

#include <cmath>
#include <cwctype>
#include <initializer_list>
#include <type_traits>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/sysvars/ZaDbQuasiVars.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaResBuf.h"
#include "sysvars/ZaDbSysVarValRef.h"

// Makes system variables readable and writable by name through dictionary entries that hold a
// getter, a setter and sometimes a mapper. Macros over the variable tables generate most of these
// functions: a getter wraps a typed value of the database or its host services in a new result
// buffer, and a setter converts a buffer and calls the typed setter. zadbInitSysVarDict() has to
// run before getSysVar() or setSysVar(), which throw eInvalidInput while g_SysVarDict is null.
// This plain pointer owns nothing: the system registry keeps the dictionary alive until
// zadbUninitSysVarDict() removes it and clears the pointer.
ZaRxDictionary* g_SysVarDict = nullptr;

// ----- Result-buffer forms -----
void ZaInt16_to_resbuf(std::int16_t value, ZaResBuf* rb) {
  // The type code goes in before the value throughout these writers, so the buffer already has the
  // right kind when the value arrives.
  rb->setRestype(5003);
  rb->setInt16(value);
}
// Writes a 16-bit 0 or 1 of type 5003, while bool_to_resbuf() writes a real bool of type 290;
// map_type_bool() converts between the two.
void ZATBOOL_to_resbuf(bool value, ZaResBuf* rb) { ZaInt16_to_resbuf(value ? 1 : 0, rb); }
void bool_to_resbuf(bool value, ZaResBuf* rb) {
  rb->setRestype(290);
  rb->setBool(value);
}
void ZaInt8_to_resbuf(std::int8_t value, ZaResBuf* rb) {
  rb->setRestype(280);
  rb->setInt8(value);
}
void ZaInt32_to_resbuf(std::int32_t value, ZaResBuf* rb) {
  rb->setRestype(5010);
  rb->setInt32(value);
}
void ZaInt64_to_resbuf(std::int64_t value, ZaResBuf* rb) {
  rb->setRestype(160);
  rb->setInt64(value);
}
void double_to_resbuf(double value, ZaResBuf* rb) {
  rb->setRestype(5001);
  rb->setDouble(value);
}
// Holds a double just as double_to_resbuf() does; only the type code, 5008 instead of 5001, tells
// the two apart.
void ZATORIENT_to_resbuf(double value, ZaResBuf* rb) {
  rb->setRestype(5008);
  rb->setDouble(value);
}
void ZaString_to_resbuf(const ZaString& value, ZaResBuf* rb) {
  rb->setRestype(5005);
  rb->setString(value);
}
void ZaCmColor_to_resbuf(const ZaCmColor& value, ZaResBuf* rb) {
  rb->setRestype(5011);
  rb->setColor(value);
}
// The text counts transparency while the value holds opacity, so the number is 100 minus the
// alpha: 0.7 gives 100 - 70, shown as "30". Rounding matters because 100 * 0.29 comes out just
// below 29 in floating point, and a plain cast would cut it to 28.
void ZaCmTransparency_to_resbuf(const ZaCmTransparency& value, ZaResBuf* rb) {
  ZaString text;
  // The three special states are tested before any number is made; zaDbTransparencyFromText()
  // takes the same three words back.
  if (value.isByLayer()) text = L"ByLayer";
  else if (value.isByBlock()) text = L"ByBlock";
  else if (value.isInvalid()) text = L".";
  else text.format(L"%d", 100 - int(std::lround(100 * value.alphaPercent())));
  ZaString_to_resbuf(text, rb);
}
// The buffer stores a 3D point, so z is filled with 0 and type 5002 marks the point as
// two-dimensional.
void ZaGePoint2d_to_resbuf(const ZaGePoint2d& value, ZaResBuf* rb) {
  rb->setRestype(5002);
  rb->setPoint3d(ZaGePoint3d(value.x, value.y, 0));
}
void tablerecord_to_resbuf(const ZaDbObjectId& value, ZaResBuf* rb) {
  rb->setRestype(330);
  rb->setObjectId(value);
}
void ZaDbDate_to_resbuf(const ZaDbDate& value, ZaResBuf* rb) {
  const ZaTimeStamp& t = value.timeStamp();
  // Whole days and the fraction of the day share one double: 43200000 ms past midnight is 0.5, so
  // noon of day 2460000 gives 2460000.5.
  double_to_resbuf(double(t.julianDay()) + double(t.msecsPastMidnight()) / 86400000.0, rb);
}
void ZaCodePageId_to_resbuf(std::int32_t value, ZaResBuf* rb) { ZaInt16_to_resbuf(std::int16_t(value), rb); }

// Reverses ZaCmTransparency_to_resbuf(). Blanks around the text are dropped and the words match in
// any case. A blank text throws eInvalidInput; anything else that is not a whole number from 0 to
// 90 throws eOutOfRange.
ZaCmTransparency zaDbTransparencyFromText(const ZaString& text) {
  const wchar_t* p = text.c_str();
  const wchar_t* end = p + text.getLength();
  while (p < end && std::iswspace(wint_t(*p))) ++p;
  while (end > p && std::iswspace(wint_t(end[-1]))) --end;
  // The upper-case copy serves only to compare the words; the digit loop below walks the same
  // trimmed range of the original text.
  ZaString word(p, int(end - p));
  word.makeUpper();
  if (word == L"BYLAYER") return ZaCmTransparency(ZaCmTransparency::kByLayer);
  if (word == L"BYBLOCK") return ZaCmTransparency(ZaCmTransparency::kByBlock);
  if (word == L".") return ZaCmTransparency(ZaCmTransparency::kErrorValue);
  // Without this test the digit loop would not run at all and a blank text would pass as 0, that
  // is, fully opaque.
  if (word.isEmpty()) throw ZaError(eInvalidInput);
  int number = 0;
  for (const wchar_t* c = p; c < end; ++c) {
    // Signs, decimal points and inner blanks are refused here too, so "-5" and "3.5" both throw.
    if (*c < L'0' || *c > L'9') throw ZaError(eOutOfRange);
    number = number * 10 + (*c - L'0');
    // Testing after each digit also keeps a long run of digits from overflowing: number can reach
    // at most 90 * 10 + 9 = 909 before the throw.
    if (number > 90) throw ZaError(eOutOfRange);
  }
  ZaCmTransparency result;
  // Turns transparency back into opacity: 30 gives 0.7, and the highest number, 90, gives 0.1.
  result.setAlphaPercent((100 - number) / 100.0);
  return result;
}

// ----- Adapters -----
namespace zadb_sysvardict {
// One macro for each form a table row can name; the getter macro pastes that form onto
// ZA_DB_SYSVAR_PUT_ to pick the writer. The integer forms cast first, so a getter that returns an
// enum fits as well. A new form needs its macro here before a row can use it.
#define ZA_DB_SYSVAR_PUT_Int16(v, rb) ZaInt16_to_resbuf(std::int16_t(v), rb)
#define ZA_DB_SYSVAR_PUT_TBool(v, rb) ZATBOOL_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Bool(v, rb) bool_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Int8(v, rb) ZaInt8_to_resbuf(std::int8_t(v), rb)
#define ZA_DB_SYSVAR_PUT_Int32(v, rb) ZaInt32_to_resbuf(std::int32_t(v), rb)
#define ZA_DB_SYSVAR_PUT_Int64(v, rb) ZaInt64_to_resbuf(std::int64_t(v), rb)
#define ZA_DB_SYSVAR_PUT_Double(v, rb) double_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Orient(v, rb) ZATORIENT_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_String(v, rb) ZaString_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Color(v, rb) ZaCmColor_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Transparency(v, rb) ZaCmTransparency_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Point2d(v, rb) ZaGePoint2d_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Record(v, rb) tablerecord_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_Date(v, rb) ZaDbDate_to_resbuf(v, rb)
#define ZA_DB_SYSVAR_PUT_CodePage(v, rb) ZaCodePageId_to_resbuf(std::int32_t(v), rb)

// Builds GetFn_N, which returns an empty pointer for a null database and otherwise a new buffer on
// each call, so the caller may change the result without touching the database. The read argument
// is an expression that uses the parameter name db.
#define ZA_DB_SYSVAR_GETFN(N, Conv, read)                 \
  ZaSmartPtr<ZaResBuf> GetFn_##N(const ZaDbDatabase* db) { \
    if (!db) return ZaSmartPtr<ZaResBuf>();                \
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb();           \
    ZA_DB_SYSVAR_PUT_##Conv(read, rb.get());               \
    return rb;                                             \
  }
// Builds SetFn_N. ZaVarValRef converts the buffer to whatever parameter type the named setter
// takes, so no type is given here. A null database is passed over without an error.
#define ZA_DB_SYSVAR_SETFN(N, Set)                               \
  void SetFn_##N(ZaDbDatabase* db, const ZaResBuf* rb) {          \
    if (db) db->Set(ZaVarValRef(rb, db));                         \
  }
#define ZA_DB_SYSVAR_HDR_ADAPTERS_RW(N, Conv) \
  ZA_DB_SYSVAR_GETFN(N, Conv, db->get##N())   \
  ZA_DB_SYSVAR_SETFN(N, set##N)
#define ZA_DB_SYSVAR_HDR_ADAPTERS_RO(N, Conv) ZA_DB_SYSVAR_GETFN(N, Conv, db->get##N())
// Rows marked No get no adapters, and the empty ZA_DB_SYSVAR_PUT_HDR_No below likewise makes no
// entry from them. The two sets of macros have to agree, or an entry would refer to a function
// that was never generated.
#define ZA_DB_SYSVAR_HDR_ADAPTERS_No(N, Conv)
// The row's access word, RW, RO or No, is pasted onto the macro name and so decides whether a
// setter, only a getter or nothing is generated.
#define ZA_DB_SYSVAR_HDR_ADAPTERS(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, form, access, ...) ZA_DB_SYSVAR_HDR_ADAPTERS_##access(N, form)
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_HDR_ADAPTERS)

#define ZA_DB_SYSVAR_DIM_ADAPTERS(T, get, Set, imp, met, kind, F) ZA_DB_SYSVAR_SETFN(get, set##Set)
ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_DIM_ADAPTERS)
#define ZA_DB_SYSVAR_DIM_GETTERS(N, Conv) ZA_DB_SYSVAR_GETFN(N, Conv, db->N())
ZA_DB_SYSVAR_DIM_BYNAME(ZA_DB_SYSVAR_DIM_GETTERS)

ZA_DB_SYSVAR_GETFN(TDCREATE, Date, db->getTDCREATE())
ZA_DB_SYSVAR_GETFN(TDUPDATE, Date, db->getTDUPDATE())
ZA_DB_SYSVAR_GETFN(UNDOMARKS, Int32, db->getUNDOMARKS())

// Settings of the host services: checked, stored in the host services
// (shared by every database made through them), no undo and no notice of
// the database's reactors; the editor hears of every set under the name in
// upper case, an unchanged value included.
template <class H, class T>
T hostSetArg(void (H::*)(T));

// Null when the database's services are not a ZaDbHostAppServices. The getters then return an
// empty pointer, while the setters throw eNotApplicable.
ZaDbHostAppServices* hostOf(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbHostAppServices> host = ZaDbHostAppServices::cast(db->appServices());
  return host.get();  // the database holds its host services
}

// The setter deduces the value type T from the host's own setter through hostSetArg(), which is
// only declared because decltype never calls it. The rule runs before the first notice, so a
// refused value throws without the editor hearing of a change; the two notices then enclose the
// actual store and have to stay on either side of it.
#define ZA_DB_SYSVAR_HOST_ADAPTERS(N, Conv, Rule, ...)                                  \
  ZaSmartPtr<ZaResBuf> GetFn_##N(const ZaDbDatabase* db) {                               \
    ZaDbHostAppServices* host = db ? hostOf(db) : nullptr;                               \
    if (!host) return ZaSmartPtr<ZaResBuf>();                                            \
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb();                                         \
    ZA_DB_SYSVAR_PUT_##Conv(host->get##N(), rb.get());                                   \
    return rb;                                                                           \
  }                                                                                      \
  void SetFn_##N(ZaDbDatabase* db, const ZaResBuf* rb) {                                 \
    if (!db) return;                                                                     \
    ZaDbHostAppServices* host = hostOf(db);                                              \
    if (!host) throw ZaError(eNotApplicable);                                            \
    using T = decltype(hostSetArg(&ZaDbHostAppServices::set##N));                        \
    const T value = ZaVarValRef(rb, db);                                                 \
    ZaSysVarValidator<T>(db, L"" #N, value).Rule(__VA_ARGS__);                           \
    ZaString name(L"" #N);                                                               \
    name.makeUpper();                                                                    \
    zaDbFireEditorSysVarWillChange(db, name);                                            \
    host->set##N(value);                                                                 \
    zaDbFireEditorSysVarChanged(db, name);                                               \
  }
ZA_DB_SYSVAR_HOST_RULES(ZA_DB_SYSVAR_HOST_ADAPTERS)
#undef ZA_DB_SYSVAR_HOST_ADAPTERS

// DIMADEC by name takes -1 for the present DIMDEC.
void SetFn_dimadec_alt(ZaDbDatabase* db, const ZaResBuf* rb) {
  if (!db) return;
  std::int16_t value = rb->getInt16();
  // The range starts at -1 so that the special value gets through. It is then swapped for the
  // current DIMDEC before the store: with DIMDEC at 4, a request for -1 passes 4 to setDimadec().
  if (value < -1 || value > 8) throw ZaError_InvalidSysvarValue(L"dimadec", -1, 8);
  if (value == -1) value = db->dimdec();
  db->setDimadec(value);
}

// ANNOTATIVEDWG by name changes nothing while the drawing holds annotative objects.
void SetFn_ANNOTATIVEDWG_alt(ZaDbDatabase* db, const ZaResBuf* rb) {
  // No error is thrown in this case, so setSysVar() returns as usual although the value stays as
  // it was.
  if (!db || ZaDbDatabaseImpl::getImpl(db)->annotativeObjectCount() > 0) return;
  SetFn_ANNOTATIVEDWG(db, rb);
}

// Declared ahead because zadbInitSysVarDict() calls it and the definition comes further down.
void setMappers();

// Makes the entry for one variable. A null set marks the variable as read-only, and the mapper is
// filled in later by setMapper().
void put(const wchar_t* name, ZaSysVarInfo::GetFn get, ZaSysVarInfo::SetFn set) {
  ZaSmartPtr<ZaSysVarInfo> info = ZaRxObjectImpl<ZaSysVarInfo>::createObject();
  info->getter = get;
  info->setter = set;
  // Keys are stored in upper case whatever the case in the table, so the row dimadec is filed
  // under DIMADEC.
  ZaString key(name);
  key.makeUpper();
  g_SysVarDict->putAt(key, info.get());
}

// Swaps the setter and keeps the getter. It does nothing when the entry is not there, so it has to
// run after the put() of the same name. The name is not converted, so callers give it in upper
// case like the stored keys.
void replaceSetter(const wchar_t* name, ZaSysVarInfo::SetFn set) {
  ZaRxObjectPtr entry = g_SysVarDict->getAt(ZaString(name));
  if (!entry.isNull()) static_cast<ZaSysVarInfo*>(entry.get())->setter = set;
}

// Registry names of the two dictionaries; zadbUninitSysVarDict() removes them under the same
// constants.
const wchar_t* const kSysVarDictName = L"ZADB_SYSVARDICT";
const wchar_t* const kSetVarDictName = L"ZADB_SETVARDICT";

// Throws eInvalidInput both while there is no dictionary and for a name the dictionary does not
// hold, so callers never get null.
ZaSysVarInfo* entryOf(const ZaString& name) {
  if (!g_SysVarDict) throw ZaError(eInvalidInput);
  ZaRxObjectPtr entry = g_SysVarDict->getAt(name);
  if (entry.isNull()) throw ZaError(eInvalidInput);
  // The cast is unchecked, so whatever is put into this dictionary has to be a ZaSysVarInfo.
  return static_cast<ZaSysVarInfo*>(entry.get());  // the dictionary keeps it
}
}  // namespace zadb_sysvardict

// The order of the steps counts: the dictionary first, then the entries, then the replaced setters
// and the mappers, which act only on entries already there.
void zadbInitSysVarDict() {
  using namespace zadb_sysvardict;
  ZaRxDictionaryPtr dict = zarxCreateSyncRxDictionary();
  // Set before the first put(), which writes through this pointer.
  g_SysVarDict = dict.get();
  // The registry's reference keeps the dictionary alive once the local smart pointer goes out of
  // scope.
  zarxSysRegistry()->putAt(kSysVarDictName, dict.get());
  zarxSysRegistry()->putAt(kSetVarDictName, zarxCreateSyncRxDictionary().get());
#define ZA_DB_SYSVAR_PUT_DIM(N, Conv) put(L"" #N, &GetFn_##N, &SetFn_##N);
  ZA_DB_SYSVAR_DIM_BYNAME(ZA_DB_SYSVAR_PUT_DIM)
#undef ZA_DB_SYSVAR_PUT_DIM
  replaceSetter(L"DIMADEC", &SetFn_dimadec_alt);
  // Adds the header, host and remaining entries to the dictionary created above, so it cannot run
  // on its own before g_SysVarDict is set.
  zadbInitSysVarDict_aux();
  // This has to follow the call above, which makes the ANNOTATIVEDWG entry; any earlier,
  // replaceSetter() would find nothing and the plain setter would stay.
  replaceSetter(L"ANNOTATIVEDWG", &SetFn_ANNOTATIVEDWG_alt);
  // Comes last because setMapper() passes over names that have no entry yet.
  setMappers();
}

void zadbInitSysVarDict_aux() {
  using namespace zadb_sysvardict;
#define ZA_DB_SYSVAR_PUT_HDR_RW(N) put(L"" #N, &GetFn_##N, &SetFn_##N);
// The null setter makes setSysVar() throw eNotApplicable for the variable, while reading it still
// works.
#define ZA_DB_SYSVAR_PUT_HDR_RO(N) put(L"" #N, &GetFn_##N, nullptr);
#define ZA_DB_SYSVAR_PUT_HDR_No(N)
#define ZA_DB_SYSVAR_PUT_HDR(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, form, access, ...) ZA_DB_SYSVAR_PUT_HDR_##access(N)
  ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_PUT_HDR)
#undef ZA_DB_SYSVAR_PUT_HDR
#undef ZA_DB_SYSVAR_PUT_HDR_RW
#undef ZA_DB_SYSVAR_PUT_HDR_RO
#undef ZA_DB_SYSVAR_PUT_HDR_No
#define ZA_DB_SYSVAR_PUT_HOST(N, ...) put(L"" #N, &GetFn_##N, &SetFn_##N);
  ZA_DB_SYSVAR_HOST_RULES(ZA_DB_SYSVAR_PUT_HOST)
#undef ZA_DB_SYSVAR_PUT_HOST
  put(L"TDCREATE", &GetFn_TDCREATE, nullptr);
  put(L"TDUPDATE", &GetFn_TDUPDATE, nullptr);
  put(L"UNDOMARKS", &GetFn_UNDOMARKS, nullptr);
  put(L"CANNOSCALE", &zaDbGetFn_CANNOSCALE, &zaDbSetFn_CANNOSCALE);
  // Handing put() over lets the user variables be entered in the same way as the others, with
  // upper-case keys.
  zaDbPutUserVars(&put);
  initQuasiVars();
}

namespace zadb_sysvardict {
// Passes over a name without an entry and raises no error, so a misspelt name in the lists below
// goes unnoticed and leaves its variable without a mapper.
void setMapper(const wchar_t* name, ZaSysVarInfo::MapFn map) {
  ZaRxObjectPtr entry = g_SysVarDict->getAt(ZaString(name));
  if (!entry.isNull()) static_cast<ZaSysVarInfo*>(entry.get())->mapper = map;
}

// The entries of the current styles show the null id as the style's
// standard name, and take that name for the null id when no style has it.
void mapTableStyleEntry(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getTableStyleDictionaryId(true),
                        ZaDbFileLiterals::HeaderConvert::kStandardStyle);
}
void mapMLeaderStyleEntry(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getMLeaderStyleDictionaryId(true),
                        ZaDbFileLiterals::HeaderConvert::kStandardStyle);
}
// The name depends on the drawing's MEASUREMENT at the time of the call, so the same null id shows
// as one name in a metric drawing and as another in an imperial one.
const wchar_t* viewStyleDefault(const ZaDbDatabase* db) {
  return db->getMEASUREMENT() == ZaDb::kMetric ? ZaDbFileLiterals::HeaderConvert::kMetricViewStyle
                                               : ZaDbFileLiterals::HeaderConvert::kImperialViewStyle;
}
void mapDetailStyleEntry(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getDetailViewStyleDictionaryId(true), viewStyleDefault(db));
}
void mapSectionStyleEntry(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getSectionViewStyleDictionaryId(true), viewStyleDefault(db));
}

void setMappersOf(std::initializer_list<const wchar_t*> names, ZaSysVarInfo::MapFn map) {
  for (const wchar_t* name : names) setMapper(name, map);
}

// A mapper has to suit the form its variable is stored in: map_type_bool() produces type 290 and
// map_type_ZaUInt8() type 280. Variables not listed here keep whatever mapper a new entry starts
// with.
void setMappers() {
  setMappersOf({L"DIMALT", L"DIMLIM", L"DIMSAH", L"DIMSD1", L"DIMSD2", L"DIMSE1", L"DIMSE2", L"DIMSOXD", L"DIMTIH",
                L"DIMTIX", L"DIMTOFL", L"DIMTOH", L"DIMTOL", L"DIMUPT", L"DIMFXLON", L"DIMTXTDIRECTION", L"DIMSHO",
                L"LWDISPLAY", L"INTERSECTIONDISPLAY", L"HIDETEXT", L"REALWORLDSCALE", L"PLINEREVERSEWIDTHS",
                L"HPNEWDRAW", L"SAVEROUNDTRIP", L"DXFTEXTADJUSTALIGNMENT", L"RECOMPUTEDIMBLOCKSREQUIRED",
                L"ALLOWSAVINGEMPTYACISOBJECTS", L"RESTOREHATCHFROMBLKREF", L"NEGATIVEHANDLESRESERVED",
                L"ENABLEACISAUDIT", L"HONOURLOCKEDLAYER", L"TABLEINDICATOR", L"TABLELINKINDICATOR",
                L"TABLESELECTINDICATOR", L"PARTIALVIEWINGMODE", L"LINETYPE3DPLINE"},
               &map_type_bool);
  setMappersOf({L"ANNOTATIVEDWG", L"DRAWORDERCTL", L"SOLIDHIST", L"SHOWHIST", L"LIGHTGLYPHDISPLAY",
                L"TILEMODELIGHTSYNCH", L"TRACEMODE", L"TRACEDISPLAYMODE", L"OLEQUALITY", L"OLEHIDE", L"ACISPROXYMODE",
                L"TRACEPAPERCTL", L"TRACEFADECTL", L"TRACEOSNAP", L"HPDRAWMODE", L"DIMALTTZ", L"DIMALTZ", L"DIMTOLJ",
                L"DIMTZIN", L"DIMZIN"},
               &map_type_ZaUInt8);
  setMappersOf({L"CECOLOR", L"INTERFERECOLOR", L"HPCOLOR", L"HPBACKGROUNDCOLOR", L"DIMCLRD", L"DIMCLRE", L"DIMCLRT",
                L"DIMTFILLCLR"},
               &map_type_ZaCmColor);
  setMappersOf({L"DIMBLK", L"DIMBLK1", L"DIMBLK2", L"DIMLDRBLK"}, &map_type_ZATARROWBLK);
  setMapper(L"DIMDSEP", &map_type_ZATDECSEP);
  setMappersOf({L"DIMLTYPE", L"DIMLTEX1", L"DIMLTEX2", L"CELTYPE"}, &map_type_ZATLINETYPEID);
  setMappersOf({L"DIMTXSTY", L"TEXTSTYLE"}, &map_type_ZATTEXTSTYLEID);
  setMapper(L"CLAYER", &map_type_ZATLAYERID);
  setMapper(L"DIMSTYLE", &map_type_ZATDIMSTYLEID);
  setMappersOf({L"UCSBASE", L"PUCSBASE"}, &map_type_ZATUCSID);
  setMapper(L"CMATERIAL", &map_type_ZATMATERIALID);
  setMappersOf({L"DRAGVS", L"INTERFEREOBJVS", L"INTERFEREVPVS"}, &map_type_ZAVISTYLEID);
  // This entry and the next three use the wrappers above, because the plain style mappers, such as
  // map_type_ZATTABLESTYLEID(), pass no default name.
  setMapper(L"CTABLESTYLE", &mapTableStyleEntry);
  setMapper(L"CMLEADERSTYLE", &mapMLeaderStyleEntry);
  setMapper(L"CVIEWDETAILSTYLE", &mapDetailStyleEntry);
  setMapper(L"CVIEWSECTIONSTYLE", &mapSectionStyleEntry);
  setMapper(L"CMLSTYLE", &map_type_ZATMLSTYLEID);
  // Changes the buffer only for display; in direction 1 this mapper leaves it as it is.
  setMapper(L"UCSNAME", &map_type_ZATUCSNAME);
  setMapper(L"CTAB", &map_type_ZATLAYOUTID);
  setMappersOf({L"DWGCODEPAGE", L"SYSCODEPAGE"}, &map_type_ZaCodePageId);
}
}  // namespace zadb_sysvardict

void zadbUninitSysVarDict() {
  // The registry may already be gone at shutdown, in which case there is nothing to remove but the
  // pointer is still cleared.
  if (ZaRxDictionary* registry = zarxSysRegistry()) {
    registry->remove(zadb_sysvardict::kSysVarDictName);
    registry->remove(zadb_sysvardict::kSetVarDictName);
  }
  // From here on entryOf() throws instead of reaching for a dictionary the registry has let go.
  g_SysVarDict = nullptr;
}

// Returns the value in its stored form; the entry's mapper is not run, so a caller that wants the
// form shown to users has to apply it.
ZaSmartPtr<ZaResBuf> ZaDbDatabase::getSysVar(const ZaString& name) const {
  return zadb_sysvardict::entryOf(name)->getter(this);
}

// Takes the value in its stored form, without running the mapper. The checks go from the name to
// the entry to the value: an unknown name throws eInvalidInput, a read-only variable
// eNotApplicable and a null buffer eInvalidResBuf, so the setters can count on a buffer being
// there.
void ZaDbDatabase::setSysVar(const ZaString& name, const ZaResBuf* value) {
  ZaSysVarInfo* entry = zadb_sysvardict::entryOf(name);
  if (!entry->setter) throw ZaError(eNotApplicable);
  if (!value) throw ZaError(eInvalidResBuf);
  entry->setter(this, value);
}
