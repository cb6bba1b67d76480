#include "dwgio/dxf/ZaDbDxfHeaderWriter.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDmUtil.h"
#include "runtime/rx/ZaError.h"
#include "database/fonts/ZaAnsiTextIterator.h"

namespace zadxf_hdrout_literals = ZaDbFileLiterals::DxfHeaderOut;

namespace zadxf_hdrout {

/// One save: the database, its header, the filer and the version code.
struct Ctx {
  ZaDbDatabase* db;
  const ZaDbDatabaseImpl& h;
  ZaDbCommonDxfFilerImpl* f;
  int v;
  const ZaDbDxfContents* kept;
};

struct Row;
using Emit = void (*)(const Ctx&, const Row&);
/// A variable written for the versions above `above` up to `upTo`.
struct Row {
  const char* name;
  int code;
  int above;
  int upTo;
  Emit emit;
};

constexpr int kAll = -1;
constexpr int kAny = 1 << 20;

void head(const Ctx& c, const Row& r) { c.f->wrString(9, ZaString(r.name)); }
void i16(const Ctx& c, const Row& r, long long v) {
  head(c, r);
  c.f->wrInt16(r.code, std::int16_t(v));
}
void i8(const Ctx& c, const Row& r, long long v) {
  head(c, r);
  c.f->wrInt8(r.code, std::int8_t(v));
}
void flag(const Ctx& c, const Row& r, bool v) {
  head(c, r);
  c.f->wrBool(r.code, v);
}
void real(const Ctx& c, const Row& r, double v, int precision = -1) {
  head(c, r);
  c.f->wrDouble(r.code, v, precision);
}
void text(const Ctx& c, const Row& r, const ZaString& v) {
  head(c, r);
  c.f->wrString(r.code, v);
}
void name(const Ctx& c, const Row& r, const ZaString& v) {
  head(c, r);
  c.f->wrName(r.code, v);
}
void point3(const Ctx& c, const Row& r, const ZaGePoint3d& v, int precision = -1) {
  head(c, r);
  c.f->wrPoint3d(r.code, v, precision);
}
void point2(const Ctx& c, const Row& r, const ZaGePoint2d& v) {
  head(c, r);
  c.f->wrPoint2d(r.code, v);
}
void fullPoint(const Ctx& c, const Row& r, const ZaGePoint3d& v) { point3(c, r, v, 16); }
void fullVector(const Ctx& c, const Row& r, const ZaGeVector3d& v) { point3(c, r, ZaGePoint3d(v.x, v.y, v.z), 16); }
void reference(const Ctx& c, const Row& r, const ZaDbObjectId& id) {
  if (id.isNull()) return;
  head(c, r);
  c.f->wrObjectId(r.code, id);
}
void julian(const Ctx& c, const Row& r, const ZaDbDate& date, int precision) {
  real(c, r, date.timeStamp().julianFraction(), precision);
}
/// The 2D form for old versions (x and y only).
void point3or2(const Ctx& c, const Row& r, const ZaGePoint3d& v, bool threeD) {
  if (threeD)
    point3(c, r, v);
  else
    point2(c, r, ZaGePoint2d(v.x, v.y));
}

ZaString symbolName(const Ctx& c, const ZaDbObjectId& id) { return id.isNull() ? ZaString() : c.db->symbolNameOf(id); }
ZaString symbolNameOr(const Ctx& c, const ZaDbObjectId& id, const wchar_t* fallback) {
  return id.isNull() ? ZaString(fallback) : symbolName(c, id);
}

/// A value kept from the file read, decoded in that file's encoding.
ZaString keptText(const Ctx& c, const std::string& bytes) {
  if (c.db->originalFileVersion() <= ZaDb::kDHL_1800)
    return ZaString(bytes.c_str(), int(bytes.size()), ZaCodePageId(c.h.getDWGCODEPAGE()));
  ZaArray<wchar_t> wide;
  ZaCharMapper::utf8ToUnicode(bytes.c_str(), int(bytes.size()), wide);
  std::size_t n = 0;
  while (n < wide.length() && wide[n] != 0) ++n;
  return n ? ZaString(wide.getPtr(), int(n)) : ZaString();
}

ZaString keptValue(const Ctx& c, const char* var) {
  const ZaDbDxfContents::HeaderVar* kept = c.kept ? c.kept->headerVar(var) : nullptr;
  return kept && !kept->items.empty() ? keptText(c, kept->items.front().value) : ZaString();
}

/// The version's own text; a version that has none (the R2.x files) keeps
/// the text of the file read.
void versionName(const Ctx& c, const Row& r) {
  const char* own = ZaDb::DwgVersionToStr(ZaDb::DwgVersion(c.v));
  text(c, r, *own ? ZaString(own) : keptValue(c, r.name));
}

/// The name of a record the variable holds; while the variable holds none
/// (a name the load could not resolve yet), the name the file read gave.
ZaString nameOrKept(const Ctx& c, const Row& r, const ZaDbObjectId& id) {
  return id.isNull() ? keptValue(c, r.name) : symbolName(c, id);
}

ZaString arrowOrKept(const Ctx& c, const Row& r, const ZaDbObjectId& id) {
  return id.isNull() ? keptValue(c, r.name) : ZaDmUtil::arrowName(id);
}

void codePage(const Ctx& c, const Row& r) {
  ZaString page = getCodePageStr(int(c.h.getDWGCODEPAGE()));
  if (c.v > ZaDb::kDHL_1012) page.makeUpper();
  text(c, r, page);
}

void maintenance(const Ctx& c, const Row& r) {
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  c.f->dwgVersion(&maint);
  head(c, r);
  if (c.v > ZaDb::kDHL_1027)
    c.f->wrInt32(90, std::int32_t(maint));
  else
    c.f->wrInt16(70, std::int16_t(maint));
}

/// A summary value, only when not empty.
void summary(const Ctx& c, const Row& r) {
  ZaString value = keptValue(c, r.name);
  if (!value.isEmpty()) text(c, r, value);
}

/// The custom summary entries: key and value, in the order read; an entry
/// without a key writes neither.
void customProperties(const Ctx& c, const Row& r) {
  if (!c.kept) return;
  const ZaDbDxfContents::HeaderVar* key = nullptr;
  for (const ZaDbDxfContents::HeaderVar& var : c.kept->header) {
    if (::strcasecmp(var.name.c_str(), zadxf_hdrout_literals::kCustomTag) == 0) key = &var;
    if (::strcasecmp(var.name.c_str(), zadxf_hdrout_literals::kCustomValue) != 0 || !key) continue;
    ZaString keyText = key->items.empty() ? ZaString() : keptText(c, key->items.front().value);
    ZaString value = var.items.empty() ? ZaString() : keptText(c, var.items.front().value);
    key = nullptr;
    if (keyText.isEmpty()) continue;
    text(c, Row{zadxf_hdrout_literals::kCustomTag, 1, 0, 0, nullptr}, keyText);
    text(c, r, value);
  }
}

void currentLinetype(const Ctx& c, const Row& r) {
  ZaDbObjectId id = c.h.getCELTYPE();
  ZaString value = symbolName(c, id.isNull() ? c.db->linetypeIdOf(ZaString(zadxf_hdrout_literals::kByLayer)) : id);
  if (c.v <= ZaDb::kDHL_1014 && value.iCompare(ZaString(zadxf_hdrout_literals::kByLayer)) == 0) value.makeUpper();
  name(c, r, value);
}

void dimStyle(const Ctx& c, const Row& r) {
  ZaDbObjectId id = c.h.getDIMSTYLE();
  if (!id.isNull()) return name(c, r, symbolName(c, id));
  name(c, r, ZaString(c.h.getMEASUREMENT() != ZaDb::kEnglish ? zadxf_hdrout_literals::kMetricDimStyle : zadxf_hdrout_literals::kStandard));
}

/// The multiline style's entry name in its dictionary; the name the file
/// read gave when the style, the named-objects dictionary or the style
/// dictionary is missing (a save neither makes them nor fails for them).
void mlineStyle(const Ctx& c, const Row& r) {
  ZaString value = keptValue(c, r.name);
  ZaDbObjectId style = c.h.getCMLSTYLE();
  if (!style.isNull() && !c.db->getNamedObjectsDictionaryId().isNull()) {
    try {
      ZaSmartPtr<ZaDbDictionary> dict =
          ZaDbDictionary::cast(c.db->getMLStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
      if (dict.get()) value = dict->nameAt(style);
    } catch (const ZaError&) {
      // The name read stays.
    }
  }
  name(c, r, value);
}

void plotStyleId(const Ctx& c, const Row& r) {
  if (c.h.getCEPSNTYPE() == 3) reference(c, r, c.h.getCEPSNID());
}

void xclipFrame(const Ctx& c, const Row& r) {
  head(c, r);
  if (c.v <= ZaDb::kDHL_2400a)
    c.f->wrBool(290, c.h.getXCLIPFRAME() == 1);
  else
    c.f->wrInt8(280, std::int8_t(c.h.getXCLIPFRAME()));
}

#define ZH_ROW(NAME, CODE, ABOVE, UPTO, BODY) {NAME, CODE, ABOVE, UPTO, [](const Ctx& c, const Row& r) { BODY; }}
#define ZH_DS(n, N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.n()))
#define ZH_DD(n, N, A, U) ZH_ROW("$" #N, 40, A, U, real(c, r, c.h.n()))
#define ZH_DC(n, N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.n().colorIndex()))
#define ZH_DA(n, N, A, U) ZH_ROW("$" #N, 1, A, U, text(c, r, arrowOrKept(c, r, c.h.n())))
#define ZH_HOST(N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.get##N()))
#define ZH_SUM(N) ZH_ROW("$" #N, 1, ZaDb::kDHL_1015, kAny, summary(c, r))

// kVar_NAME: the row of each header variable the declaration table writes,
// with the table's group code and versions and the writer of its DXF form
// (none for a hook, whose row in kRows gives it).
#define ZH_EMIT(BODY) [](const Ctx& c, const Row& r) { BODY; }
#define ZH_EMIT_Short(N) ZH_EMIT(i16(c, r, c.h.get##N()))
#define ZH_EMIT_Real(N) ZH_EMIT(real(c, r, c.h.get##N()))
#define ZH_EMIT_Byte(N) ZH_EMIT(i8(c, r, c.h.get##N()))
#define ZH_EMIT_Flag(N) ZH_EMIT(flag(c, r, c.h.get##N()))
#define ZH_EMIT_FullPoint(N) ZH_EMIT(fullPoint(c, r, c.h.get##N()))
#define ZH_EMIT_FullVector(N) ZH_EMIT(fullVector(c, r, c.h.get##N()))
#define ZH_EMIT_Point(N) ZH_EMIT(point3(c, r, c.h.get##N()))
#define ZH_EMIT_Point2(N) ZH_EMIT(point2(c, r, c.h.get##N()))
#define ZH_EMIT_Text(N) ZH_EMIT(text(c, r, c.h.get##N()))
#define ZH_EMIT_Name(N) ZH_EMIT(name(c, r, c.h.get##N()))
#define ZH_EMIT_Reference(N) ZH_EMIT(reference(c, r, c.h.get##N()))
#define ZH_EMIT_Hook(N) nullptr
#define ZH_EMIT_No(N) nullptr
#define ZH_SPEC_ONE(N, CODE, ABOVE, UPTO, EMIT) constexpr Row kVar_##N{"$" #N, CODE, ABOVE, UPTO, EMIT};
#define ZH_SPEC_No(N, CODE, ABOVE, UPTO, EMIT)
#define ZH_SPEC_Short ZH_SPEC_ONE
#define ZH_SPEC_Real ZH_SPEC_ONE
#define ZH_SPEC_Byte ZH_SPEC_ONE
#define ZH_SPEC_Flag ZH_SPEC_ONE
#define ZH_SPEC_FullPoint ZH_SPEC_ONE
#define ZH_SPEC_FullVector ZH_SPEC_ONE
#define ZH_SPEC_Point ZH_SPEC_ONE
#define ZH_SPEC_Point2 ZH_SPEC_ONE
#define ZH_SPEC_Text ZH_SPEC_ONE
#define ZH_SPEC_Name ZH_SPEC_ONE
#define ZH_SPEC_Reference ZH_SPEC_ONE
#define ZH_SPEC_Hook ZH_SPEC_ONE
#define ZH_SPEC(T, N, imp, met, kind, F, dxf, code, above, upTo, ...) \
  ZH_SPEC_##dxf(N, code, above, upTo, ZH_EMIT_##dxf(N))
ZA_DB_HEADER_VARS(ZH_SPEC)

/// A header variable as the table writes it.
#define ZH_VAR(N) kVar_##N
/// A header variable with the table's group code and versions, written by
/// the hook BODY (under its DXF name NAME when that is not "$" and its own).
#define ZH_HOOK_AS(N, NAME, BODY) {NAME, kVar_##N.code, kVar_##N.above, kVar_##N.upTo, ZH_EMIT(BODY)}
#define ZH_HOOK(N, BODY) ZH_HOOK_AS(N, kVar_##N.name, BODY)

constexpr int R10 = ZaDb::kDHL_1003, R11 = ZaDb::kDHL_1004, R13a = ZaDb::kDHL_1006,
              R12b = ZaDb::kDHL_1009, R14 = ZaDb::kDHL_1014, R13 = ZaDb::kDHL_1012, R2000 = ZaDb::kDHL_1015,
              R2004 = ZaDb::kDHL_1800, R2007 = ZaDb::kDHL_1021;

const Row kRows[] = {
    ZH_ROW("$ACADVER", 1, kAll, kAny, versionName(c, r)),
    ZH_ROW("$ACADMAINTVER", 70, R13, kAny, maintenance(c, r)),
    ZH_HOOK(DWGCODEPAGE, codePage(c, r)),
    ZH_SUM(TITLE), ZH_SUM(SUBJECT), ZH_SUM(AUTHOR), ZH_SUM(KEYWORDS), ZH_SUM(COMMENTS), ZH_SUM(LASTSAVEDBY),
    ZH_SUM(REVISIONNUMBER),
    ZH_ROW("$CUSTOMPROPERTY", 1, R2000, kAny, customProperties(c, r)),
    ZH_HOOK(REQUIREDVERSIONS, head(c, r); c.f->wrInt64(160, c.h.getREQUIREDVERSIONS())),
    ZH_HOOK(INSBASE, point3or2(c, r, c.h.getINSBASE(), c.v > R11)),
    ZH_HOOK(EXTMIN, point3or2(c, r, c.h.getEXTMIN(), c.v > R13a)),
    ZH_HOOK(EXTMAX, point3or2(c, r, c.h.getEXTMAX(), c.v > R13a)),
    ZH_VAR(LIMMIN), ZH_VAR(LIMMAX), ZH_VAR(ORTHOMODE), ZH_VAR(REGENMODE), ZH_VAR(FILLMODE), ZH_VAR(QTEXTMODE),
    ZH_VAR(MIRRTEXT),
    ZH_HOST(DRAGMODE, kAll, R14), ZH_VAR(LTSCALE), ZH_HOST(OSMODE, kAll, R14), ZH_VAR(ATTMODE), ZH_VAR(TEXTSIZE),
    ZH_VAR(TRACEWID),
    ZH_HOOK(TEXTSTYLE, name(c, r, symbolNameOr(c, c.h.getTEXTSTYLE(), L"Standard"))),
    ZH_HOOK(CLAYER, name(c, r, symbolNameOr(c, c.h.getCLAYER(), L"0"))),
    ZH_HOOK(CELTYPE, currentLinetype(c, r)),
    ZH_HOOK(CECOLOR, i16(c, r, c.h.getCECOLOR().colorIndex())),
    ZH_VAR(CELTSCALE), ZH_HOST(DELOBJ, R12b, R14), ZH_VAR(DISPSILH), ZH_DD(dimscale, DIMSCALE, kAll, kAny),
    ZH_DD(dimasz, DIMASZ, kAll, kAny), ZH_DD(dimexo, DIMEXO, kAll, kAny), ZH_DD(dimdli, DIMDLI, kAll, kAny),
    ZH_DD(dimrnd, DIMRND, kAll, kAny), ZH_DD(dimdle, DIMDLE, kAll, kAny), ZH_DD(dimexe, DIMEXE, kAll, kAny),
    ZH_DD(dimtp, DIMTP, kAll, kAny), ZH_DD(dimtm, DIMTM, kAll, kAny), ZH_DD(dimtxt, DIMTXT, kAll, kAny),
    ZH_DD(dimcen, DIMCEN, kAll, kAny), ZH_DD(dimtsz, DIMTSZ, kAll, kAny), ZH_DS(dimtol, DIMTOL, kAll, kAny),
    ZH_DS(dimlim, DIMLIM, kAll, kAny), ZH_DS(dimtih, DIMTIH, kAll, kAny), ZH_DS(dimtoh, DIMTOH, kAll, kAny),
    ZH_DS(dimse1, DIMSE1, kAll, kAny), ZH_DS(dimse2, DIMSE2, kAll, kAny), ZH_DS(dimtad, DIMTAD, kAll, kAny),
    ZH_DS(dimzin, DIMZIN, kAll, kAny), ZH_DA(dimblk, DIMBLK, kAll, kAny), ZH_VAR(DIMASO), ZH_VAR(DIMSHO),
    ZH_ROW("$DIMPOST", 1, ZaDb::kDHL_1002, kAny, text(c, r, c.h.dimpost())),
    ZH_ROW("$DIMAPOST", 1, ZaDb::kDHL_1002, kAny, text(c, r, c.h.dimapost())),
    ZH_DS(dimalt, DIMALT, ZaDb::kDHL_1002, kAny), ZH_DS(dimaltd, DIMALTD, ZaDb::kDHL_1002, kAny),
    ZH_DD(dimaltf, DIMALTF, ZaDb::kDHL_1002, kAny), ZH_DD(dimlfac, DIMLFAC, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimtofl, DIMTOFL, ZaDb::kDHL_1002, kAny), ZH_DD(dimtvp, DIMTVP, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimtix, DIMTIX, ZaDb::kDHL_1002, kAny), ZH_DS(dimsoxd, DIMSOXD, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimsah, DIMSAH, ZaDb::kDHL_1002, kAny), ZH_DA(dimblk1, DIMBLK1, ZaDb::kDHL_1002, kAny),
    ZH_DA(dimblk2, DIMBLK2, ZaDb::kDHL_1002, kAny),
    ZH_HOOK(DIMSTYLE, dimStyle(c, r)),
    ZH_DC(dimclrd, DIMCLRD, R13a, kAny), ZH_DC(dimclre, DIMCLRE, R13a, kAny), ZH_DC(dimclrt, DIMCLRT, R13a, kAny),
    ZH_DD(dimtfac, DIMTFAC, R13a, kAny), ZH_DD(dimgap, DIMGAP, R13a, kAny), ZH_DS(dimjust, DIMJUST, R12b, kAny),
    ZH_DS(dimsd1, DIMSD1, R12b, kAny), ZH_DS(dimsd2, DIMSD2, R12b, kAny), ZH_DS(dimtolj, DIMTOLJ, R12b, kAny),
    ZH_DS(dimtzin, DIMTZIN, R12b, kAny), ZH_DS(dimaltz, DIMALTZ, R12b, kAny), ZH_DS(dimalttz, DIMALTTZ, R12b, kAny),
    ZH_DS(dimfit, DIMFIT, R12b, R14), ZH_DS(dimupt, DIMUPT, R12b, kAny), ZH_DS(dimunit, DIMUNIT, R12b, R14),
    ZH_DS(dimdec, DIMDEC, R12b, kAny), ZH_DS(dimtdec, DIMTDEC, R12b, kAny), ZH_DS(dimaltu, DIMALTU, R12b, kAny),
    ZH_DS(dimalttd, DIMALTTD, R12b, kAny),
    ZH_ROW("$DIMTXSTY", 7, R12b, kAny, name(c, r, symbolNameOr(c, c.h.dimtxsty(), L"Standard"))),
    ZH_DS(dimaunit, DIMAUNIT, R12b, kAny), ZH_DS(dimadec, DIMADEC, R14, kAny), ZH_DD(dimaltrnd, DIMALTRND, R14, kAny),
    ZH_DS(dimazin, DIMAZIN, R14, kAny), ZH_DS(dimdsep, DIMDSEP, R14, kAny), ZH_DS(dimatfit, DIMATFIT, R14, kAny),
    ZH_DS(dimfrac, DIMFRAC, R14, kAny), ZH_DA(dimldrblk, DIMLDRBLK, R14, kAny), ZH_DS(dimlunit, DIMLUNIT, R14, kAny),
    ZH_DS(dimlwd, DIMLWD, R14, kAny), ZH_DS(dimlwe, DIMLWE, R14, kAny), ZH_DS(dimtmove, DIMTMOVE, R14, kAny),
    ZH_DD(dimfxl, DIMFXL, R2004, kAny), ZH_DS(dimfxlon, DIMFXLON, R2004, kAny),
    ZH_DD(dimjogang, DIMJOGANG, R2004, kAny), ZH_DS(dimtfill, DIMTFILL, R2004, kAny),
    ZH_DC(dimtfillclr, DIMTFILLCLR, R2004, kAny), ZH_DS(dimarcsym, DIMARCSYM, R2004, kAny),
    ZH_ROW("$DIMLTYPE", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltype()))),
    ZH_ROW("$DIMLTEX1", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltex1()))),
    ZH_ROW("$DIMLTEX2", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltex2()))),
    ZH_DS(dimtxtdirection, DIMTXTDIRECTION, R2007, kAny), ZH_VAR(LUNITS), ZH_VAR(LUPREC), ZH_VAR(SKETCHINC),
    ZH_VAR(FILLETRAD), ZH_VAR(AUNITS), ZH_VAR(AUPREC),
    ZH_HOOK_AS(MENUNAME, "$MENU", text(c, r, c.h.getMENUNAME())),
    ZH_VAR(ELEVATION), ZH_VAR(PELEVATION), ZH_VAR(THICKNESS), ZH_VAR(LIMCHECK),
    ZH_ROW("$BLIPMODE", 70, kAll, R14, if (c.h.getBLIPMODE()) i16(c, r, 1)),
    ZH_VAR(CHAMFERA), ZH_VAR(CHAMFERB), ZH_VAR(CHAMFERC), ZH_VAR(CHAMFERD), ZH_VAR(SKPOLY),
    ZH_ROW("$TDCREATE", 40, kAll, kAny, julian(c, r, c.h.getTDCREATE(), 9)),
    ZH_HOOK(TDUCREATE, julian(c, r, c.h.getTDUCREATE(), 9)),
    ZH_ROW("$TDUPDATE", 40, kAll, kAny, julian(c, r, c.h.getTDUPDATE(), 9)),
    ZH_HOOK(TDUUPDATE, julian(c, r, c.h.getTDUUPDATE(), 9)),
    ZH_HOOK(TDINDWG, julian(c, r, c.h.getTDINDWG(), 10)),
    ZH_HOOK(TDUSRTIMER, julian(c, r, c.h.getTDUSRTIMER(), 10)),
    ZH_VAR(USRTIMER),
    ZH_HOOK(ANGBASE, head(c, r); c.f->wrAngle(50, c.h.getANGBASE())),
    ZH_VAR(ANGDIR), ZH_VAR(PDMODE), ZH_VAR(PDSIZE), ZH_VAR(PLINEWID), ZH_HOST(COORDS, kAll, R14), ZH_VAR(SPLFRAME),
    ZH_VAR(SPLINETYPE), ZH_VAR(SPLINESEGS), ZH_HOST(ATTDIA, R10, R14), ZH_HOST(ATTREQ, R10, R14),
    ZH_ROW("$HANDLING", 70, R11, R14, i16(c, r, 1)),
    ZH_ROW("$HANDSEED", 5, R11, kAny, head(c, r); c.f->wrHandle(5, c.h.getNextAvailableHandle())),
    ZH_VAR(SURFTAB1), ZH_VAR(SURFTAB2), ZH_VAR(SURFTYPE), ZH_VAR(SURFU), ZH_VAR(SURFV),
    ZH_HOOK(UCSBASE, name(c, r, nameOrKept(c, r, c.h.getUCSBASE()))),
    ZH_HOOK(UCSNAME, name(c, r, nameOrKept(c, r, c.h.getUCSNAME()))),
    ZH_VAR(UCSORG), ZH_VAR(UCSXDIR), ZH_VAR(UCSYDIR),
    ZH_ROW("$UCSORTHOREF", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.headerKept().msUcsOrthoRef))),
    ZH_VAR(UCSORTHOVIEW), ZH_VAR(UCSORGTOP), ZH_VAR(UCSORGBOTTOM), ZH_VAR(UCSORGLEFT), ZH_VAR(UCSORGRIGHT),
    ZH_VAR(UCSORGFRONT), ZH_VAR(UCSORGBACK),
    ZH_HOOK(PUCSBASE, name(c, r, nameOrKept(c, r, c.h.getPUCSBASE()))),
    ZH_HOOK(PUCSNAME, name(c, r, nameOrKept(c, r, c.h.getPUCSNAME()))),
    ZH_VAR(PUCSORG), ZH_VAR(PUCSXDIR), ZH_VAR(PUCSYDIR),
    ZH_ROW("$PUCSORTHOREF", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.headerKept().psUcsOrthoRef))),
    ZH_VAR(PUCSORTHOVIEW), ZH_VAR(PUCSORGTOP), ZH_VAR(PUCSORGBOTTOM), ZH_VAR(PUCSORGLEFT), ZH_VAR(PUCSORGRIGHT),
    ZH_VAR(PUCSORGFRONT), ZH_VAR(PUCSORGBACK), ZH_VAR(USERI1), ZH_VAR(USERI2), ZH_VAR(USERI3), ZH_VAR(USERI4),
    ZH_VAR(USERI5), ZH_VAR(USERR1), ZH_VAR(USERR2), ZH_VAR(USERR3), ZH_VAR(USERR4), ZH_VAR(USERR5), ZH_VAR(WORLDVIEW),
    ZH_VAR(SHADEDGE), ZH_VAR(SHADEDIF), ZH_VAR(TILEMODE), ZH_VAR(MAXACTVP), ZH_VAR(PINSBASE), ZH_VAR(PLIMCHECK),
    ZH_VAR(PEXTMIN), ZH_VAR(PEXTMAX), ZH_VAR(PLIMMIN), ZH_VAR(PLIMMAX), ZH_VAR(UNITMODE), ZH_VAR(VISRETAIN),
    ZH_VAR(PLINEGEN), ZH_VAR(PSLTSCALE), ZH_VAR(TREEDEPTH),
    ZH_HOST(PICKSTYLE, R12b, R14),
    ZH_HOOK(CMLSTYLE, mlineStyle(c, r)),
    ZH_VAR(CMLJUST), ZH_VAR(CMLSCALE), ZH_VAR(PROXYGRAPHICS), ZH_VAR(MEASUREMENT), ZH_VAR(CELWEIGHT), ZH_VAR(ENDCAPS),
    ZH_VAR(JOINSTYLE), ZH_VAR(LWDISPLAY), ZH_VAR(INSUNITS), ZH_VAR(HYPERLINKBASE), ZH_VAR(STYLESHEET), ZH_VAR(XEDIT),
    ZH_VAR(CEPSNTYPE),
    ZH_HOOK(CEPSNID, plotStyleId(c, r)),
    ZH_VAR(PSTYLEMODE), ZH_VAR(FINGERPRINTGUID), ZH_VAR(VERSIONGUID), ZH_VAR(EXTNAMES), ZH_VAR(PSVPSCALE),
    ZH_VAR(OLESTARTUP), ZH_VAR(SORTENTS), ZH_VAR(INDEXCTL), ZH_VAR(HIDETEXT),
    ZH_HOOK(XCLIPFRAME, xclipFrame(c, r)),
    ZH_VAR(HALOGAP),
    ZH_HOOK_AS(OBSCUREDCOLOR, "$OBSCOLOR", i16(c, r, c.h.getOBSCUREDCOLOR())),
    ZH_HOOK_AS(OBSCUREDLTYPE, "$OBSLTYPE", i8(c, r, c.h.getOBSCUREDLTYPE())),
    ZH_VAR(INTERSECTIONDISPLAY), ZH_VAR(INTERSECTIONCOLOR), ZH_VAR(DIMASSOC), ZH_VAR(PROJECTNAME),
    ZH_ROW("$SAVEIMAGES", 70, ZaDb::kDHL_1009, R13, i16(c, r, c.h.getPROXYGRAPHICS())),
    ZH_VAR(CAMERADISPLAY), ZH_VAR(LENSLENGTH), ZH_VAR(CAMERAHEIGHT), ZH_VAR(STEPSPERSEC), ZH_VAR(STEPSIZE),
    ZH_VAR(3DDWFPREC), ZH_VAR(PSOLWIDTH), ZH_VAR(PSOLHEIGHT), ZH_VAR(LOFTANG1), ZH_VAR(LOFTANG2), ZH_VAR(LOFTMAG1),
    ZH_VAR(LOFTMAG2), ZH_VAR(LOFTPARAM), ZH_VAR(LOFTNORMALS), ZH_VAR(LATITUDE), ZH_VAR(LONGITUDE),
    ZH_VAR(NORTHDIRECTION), ZH_VAR(TIMEZONE), ZH_VAR(LIGHTGLYPHDISPLAY), ZH_VAR(TILEMODELIGHTSYNCH),
    ZH_VAR(CMATERIAL), ZH_VAR(SOLIDHIST), ZH_VAR(SHOWHIST), ZH_VAR(DWFFRAME), ZH_VAR(DGNFRAME),
    ZH_VAR(REALWORLDSCALE),
    ZH_HOOK(INTERFERECOLOR, i16(c, r, c.h.getINTERFERECOLOR().colorIndex())),
    ZH_VAR(INTERFEREOBJVS), ZH_VAR(INTERFEREVPVS), ZH_VAR(DRAGVS), ZH_VAR(CSHADOW), ZH_VAR(SHADOWPLANELOCATION),
};

#undef ZH_ROW
#undef ZH_DS
#undef ZH_DD
#undef ZH_DC
#undef ZH_DA
#undef ZH_HOST
#undef ZH_SUM
#undef ZH_EMIT
#undef ZH_EMIT_Short
#undef ZH_EMIT_Real
#undef ZH_EMIT_Byte
#undef ZH_EMIT_Flag
#undef ZH_EMIT_FullPoint
#undef ZH_EMIT_FullVector
#undef ZH_EMIT_Hook
#undef ZH_EMIT_No
#undef ZH_SPEC_ONE
#undef ZH_SPEC_No
#undef ZH_SPEC_Short
#undef ZH_SPEC_Real
#undef ZH_SPEC_Byte
#undef ZH_SPEC_Flag
#undef ZH_SPEC_FullPoint
#undef ZH_SPEC_FullVector
#undef ZH_SPEC_Hook
#undef ZH_EMIT_Point
#undef ZH_SPEC_Point
#undef ZH_EMIT_Point2
#undef ZH_SPEC_Point2
#undef ZH_EMIT_Text
#undef ZH_SPEC_Text
#undef ZH_EMIT_Name
#undef ZH_SPEC_Name
#undef ZH_EMIT_Reference
#undef ZH_SPEC_Reference
#undef ZH_SPEC
#undef ZH_VAR
#undef ZH_HOOK_AS
#undef ZH_HOOK

}  // namespace zadxf_hdrout

void zadbDxfWriteHeaderVars(ZaDbDatabase* db, ZaDbCommonDxfFilerImpl* filer, const ZaDbDxfContents* kept) {
  using namespace zadxf_hdrout;
  if (!db || !filer) return;
  Ctx c{db, *ZaDbDatabaseImpl::getImpl(db), filer, int(filer->dwgVersion()), kept};
  for (const Row& row : kRows)
    if (c.v > row.above && c.v <= row.upTo) row.emit(c, row);
}
