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
#define ZH_S(N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.get##N()))
#define ZH_D(N, A, U) ZH_ROW("$" #N, 40, A, U, real(c, r, c.h.get##N()))
#define ZH_C(N, A, U) ZH_ROW("$" #N, 280, A, U, i8(c, r, c.h.get##N()))
#define ZH_B(N, A, U) ZH_ROW("$" #N, 290, A, U, flag(c, r, c.h.get##N()))
#define ZH_FP(N, A, U) ZH_ROW("$" #N, 10, A, U, fullPoint(c, r, c.h.get##N()))
#define ZH_FV(N, A, U) ZH_ROW("$" #N, 10, A, U, fullVector(c, r, c.h.get##N()))
#define ZH_DS(n, N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.n()))
#define ZH_DD(n, N, A, U) ZH_ROW("$" #N, 40, A, U, real(c, r, c.h.n()))
#define ZH_DC(n, N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.n().colorIndex()))
#define ZH_DA(n, N, A, U) ZH_ROW("$" #N, 1, A, U, text(c, r, arrowOrKept(c, r, c.h.n())))
#define ZH_HOST(N, A, U) ZH_ROW("$" #N, 70, A, U, i16(c, r, c.h.get##N()))
#define ZH_SUM(N) ZH_ROW("$" #N, 1, ZaDb::kDHL_1015, kAny, summary(c, r))

constexpr int R10 = ZaDb::kDHL_1003, R11 = ZaDb::kDHL_1004, R13a = ZaDb::kDHL_1006,
              R12b = ZaDb::kDHL_1009, R14 = ZaDb::kDHL_1014, R13 = ZaDb::kDHL_1012, R2000 = ZaDb::kDHL_1015,
              R2004 = ZaDb::kDHL_1800, R2007 = ZaDb::kDHL_1021, R2010 = ZaDb::kDHL_1024;

const Row kRows[] = {
    ZH_ROW("$ACADVER", 1, kAll, kAny, versionName(c, r)),
    ZH_ROW("$ACADMAINTVER", 70, R13, kAny, maintenance(c, r)),
    ZH_ROW("$DWGCODEPAGE", 3, R11, kAny, codePage(c, r)),
    ZH_SUM(TITLE), ZH_SUM(SUBJECT), ZH_SUM(AUTHOR), ZH_SUM(KEYWORDS), ZH_SUM(COMMENTS), ZH_SUM(LASTSAVEDBY),
    ZH_SUM(REVISIONNUMBER),
    ZH_ROW("$CUSTOMPROPERTY", 1, R2000, kAny, customProperties(c, r)),
    ZH_ROW("$REQUIREDVERSIONS", 160, R2010, kAny, head(c, r); c.f->wrInt64(160, c.h.getREQUIREDVERSIONS())),
    ZH_ROW("$INSBASE", 10, kAll, kAny, point3or2(c, r, c.h.getINSBASE(), c.v > R11)),
    ZH_ROW("$EXTMIN", 10, kAll, kAny, point3or2(c, r, c.h.getEXTMIN(), c.v > R13a)),
    ZH_ROW("$EXTMAX", 10, kAll, kAny, point3or2(c, r, c.h.getEXTMAX(), c.v > R13a)),
    ZH_ROW("$LIMMIN", 10, kAll, kAny, point2(c, r, c.h.getLIMMIN())),
    ZH_ROW("$LIMMAX", 10, kAll, kAny, point2(c, r, c.h.getLIMMAX())),
    ZH_S(ORTHOMODE, kAll, kAny), ZH_S(REGENMODE, kAll, kAny), ZH_S(FILLMODE, kAll, kAny), ZH_S(QTEXTMODE, kAll, kAny),
    ZH_S(MIRRTEXT, R11, kAny),
    ZH_HOST(DRAGMODE, kAll, R14),
    ZH_D(LTSCALE, kAll, kAny),
    ZH_HOST(OSMODE, kAll, R14),
    ZH_S(ATTMODE, kAll, kAny),
    ZH_D(TEXTSIZE, kAll, kAny), ZH_D(TRACEWID, kAll, kAny),
    ZH_ROW("$TEXTSTYLE", 7, kAll, kAny, name(c, r, symbolNameOr(c, c.h.getTEXTSTYLE(), L"Standard"))),
    ZH_ROW("$CLAYER", 8, kAll, kAny, name(c, r, symbolNameOr(c, c.h.getCLAYER(), L"0"))),
    ZH_ROW("$CELTYPE", 6, kAll, kAny, currentLinetype(c, r)),
    ZH_ROW("$CECOLOR", 62, kAll, kAny, i16(c, r, c.h.getCECOLOR().colorIndex())),
    ZH_D(CELTSCALE, R12b, kAny),
    ZH_HOST(DELOBJ, R12b, R14),
    ZH_S(DISPSILH, R12b, kAny),
    ZH_DD(dimscale, DIMSCALE, kAll, kAny), ZH_DD(dimasz, DIMASZ, kAll, kAny), ZH_DD(dimexo, DIMEXO, kAll, kAny),
    ZH_DD(dimdli, DIMDLI, kAll, kAny), ZH_DD(dimrnd, DIMRND, kAll, kAny), ZH_DD(dimdle, DIMDLE, kAll, kAny),
    ZH_DD(dimexe, DIMEXE, kAll, kAny), ZH_DD(dimtp, DIMTP, kAll, kAny), ZH_DD(dimtm, DIMTM, kAll, kAny),
    ZH_DD(dimtxt, DIMTXT, kAll, kAny), ZH_DD(dimcen, DIMCEN, kAll, kAny), ZH_DD(dimtsz, DIMTSZ, kAll, kAny),
    ZH_DS(dimtol, DIMTOL, kAll, kAny), ZH_DS(dimlim, DIMLIM, kAll, kAny), ZH_DS(dimtih, DIMTIH, kAll, kAny),
    ZH_DS(dimtoh, DIMTOH, kAll, kAny), ZH_DS(dimse1, DIMSE1, kAll, kAny), ZH_DS(dimse2, DIMSE2, kAll, kAny),
    ZH_DS(dimtad, DIMTAD, kAll, kAny), ZH_DS(dimzin, DIMZIN, kAll, kAny),
    ZH_DA(dimblk, DIMBLK, kAll, kAny),
    ZH_S(DIMASO, ZaDb::kDHL_1002, kAny), ZH_S(DIMSHO, ZaDb::kDHL_1002, kAny),
    ZH_ROW("$DIMPOST", 1, ZaDb::kDHL_1002, kAny, text(c, r, c.h.dimpost())),
    ZH_ROW("$DIMAPOST", 1, ZaDb::kDHL_1002, kAny, text(c, r, c.h.dimapost())),
    ZH_DS(dimalt, DIMALT, ZaDb::kDHL_1002, kAny), ZH_DS(dimaltd, DIMALTD, ZaDb::kDHL_1002, kAny),
    ZH_DD(dimaltf, DIMALTF, ZaDb::kDHL_1002, kAny), ZH_DD(dimlfac, DIMLFAC, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimtofl, DIMTOFL, ZaDb::kDHL_1002, kAny),
    ZH_DD(dimtvp, DIMTVP, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimtix, DIMTIX, ZaDb::kDHL_1002, kAny), ZH_DS(dimsoxd, DIMSOXD, ZaDb::kDHL_1002, kAny),
    ZH_DS(dimsah, DIMSAH, ZaDb::kDHL_1002, kAny),
    ZH_DA(dimblk1, DIMBLK1, ZaDb::kDHL_1002, kAny), ZH_DA(dimblk2, DIMBLK2, ZaDb::kDHL_1002, kAny),
    ZH_ROW("$DIMSTYLE", 2, R13a, kAny, dimStyle(c, r)),
    ZH_DC(dimclrd, DIMCLRD, R13a, kAny), ZH_DC(dimclre, DIMCLRE, R13a, kAny), ZH_DC(dimclrt, DIMCLRT, R13a, kAny),
    ZH_DD(dimtfac, DIMTFAC, R13a, kAny), ZH_DD(dimgap, DIMGAP, R13a, kAny),
    ZH_DS(dimjust, DIMJUST, R12b, kAny), ZH_DS(dimsd1, DIMSD1, R12b, kAny), ZH_DS(dimsd2, DIMSD2, R12b, kAny),
    ZH_DS(dimtolj, DIMTOLJ, R12b, kAny), ZH_DS(dimtzin, DIMTZIN, R12b, kAny), ZH_DS(dimaltz, DIMALTZ, R12b, kAny),
    ZH_DS(dimalttz, DIMALTTZ, R12b, kAny),
    ZH_DS(dimfit, DIMFIT, R12b, R14),
    ZH_DS(dimupt, DIMUPT, R12b, kAny),
    ZH_DS(dimunit, DIMUNIT, R12b, R14),
    ZH_DS(dimdec, DIMDEC, R12b, kAny), ZH_DS(dimtdec, DIMTDEC, R12b, kAny), ZH_DS(dimaltu, DIMALTU, R12b, kAny),
    ZH_DS(dimalttd, DIMALTTD, R12b, kAny),
    ZH_ROW("$DIMTXSTY", 7, R12b, kAny, name(c, r, symbolNameOr(c, c.h.dimtxsty(), L"Standard"))),
    ZH_DS(dimaunit, DIMAUNIT, R12b, kAny),
    ZH_DS(dimadec, DIMADEC, R14, kAny),
    ZH_DD(dimaltrnd, DIMALTRND, R14, kAny),
    ZH_DS(dimazin, DIMAZIN, R14, kAny), ZH_DS(dimdsep, DIMDSEP, R14, kAny), ZH_DS(dimatfit, DIMATFIT, R14, kAny),
    ZH_DS(dimfrac, DIMFRAC, R14, kAny),
    ZH_DA(dimldrblk, DIMLDRBLK, R14, kAny),
    ZH_DS(dimlunit, DIMLUNIT, R14, kAny), ZH_DS(dimlwd, DIMLWD, R14, kAny), ZH_DS(dimlwe, DIMLWE, R14, kAny),
    ZH_DS(dimtmove, DIMTMOVE, R14, kAny),
    ZH_DD(dimfxl, DIMFXL, R2004, kAny),
    ZH_DS(dimfxlon, DIMFXLON, R2004, kAny),
    ZH_DD(dimjogang, DIMJOGANG, R2004, kAny),
    ZH_DS(dimtfill, DIMTFILL, R2004, kAny),
    ZH_DC(dimtfillclr, DIMTFILLCLR, R2004, kAny),
    ZH_DS(dimarcsym, DIMARCSYM, R2004, kAny),
    ZH_ROW("$DIMLTYPE", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltype()))),
    ZH_ROW("$DIMLTEX1", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltex1()))),
    ZH_ROW("$DIMLTEX2", 6, R2004, kAny, name(c, r, nameOrKept(c, r, c.h.dimltex2()))),
    ZH_DS(dimtxtdirection, DIMTXTDIRECTION, R2007, kAny),
    ZH_S(LUNITS, kAll, kAny), ZH_S(LUPREC, kAll, kAny),
    ZH_D(SKETCHINC, kAll, kAny), ZH_D(FILLETRAD, kAll, kAny),
    ZH_S(AUNITS, kAll, kAny), ZH_S(AUPREC, kAll, kAny),
    ZH_ROW("$MENU", 1, kAll, kAny, text(c, r, c.h.getMENUNAME())),
    ZH_D(ELEVATION, kAll, kAny),
    ZH_D(PELEVATION, R13a, kAny),
    ZH_D(THICKNESS, kAll, kAny),
    ZH_S(LIMCHECK, kAll, kAny),
    ZH_ROW("$BLIPMODE", 70, kAll, R14, if (c.h.getBLIPMODE()) i16(c, r, 1)),
    ZH_D(CHAMFERA, kAll, kAny), ZH_D(CHAMFERB, kAll, kAny),
    ZH_D(CHAMFERC, R12b, kAny), ZH_D(CHAMFERD, R12b, kAny),
    ZH_S(SKPOLY, kAll, kAny),
    ZH_ROW("$TDCREATE", 40, kAll, kAny, julian(c, r, c.h.getTDCREATE(), 9)),
    ZH_ROW("$TDUCREATE", 40, R14, kAny, julian(c, r, c.h.getTDUCREATE(), 9)),
    ZH_ROW("$TDUPDATE", 40, kAll, kAny, julian(c, r, c.h.getTDUPDATE(), 9)),
    ZH_ROW("$TDUUPDATE", 40, R14, kAny, julian(c, r, c.h.getTDUUPDATE(), 9)),
    ZH_ROW("$TDINDWG", 40, kAll, kAny, julian(c, r, c.h.getTDINDWG(), 10)),
    ZH_ROW("$TDUSRTIMER", 40, kAll, kAny, julian(c, r, c.h.getTDUSRTIMER(), 10)),
    ZH_S(USRTIMER, kAll, kAny),
    ZH_ROW("$ANGBASE", 50, kAll, kAny, head(c, r); c.f->wrAngle(50, c.h.getANGBASE())),
    ZH_S(ANGDIR, kAll, kAny), ZH_S(PDMODE, kAll, kAny),
    ZH_D(PDSIZE, kAll, kAny), ZH_D(PLINEWID, kAll, kAny),
    ZH_HOST(COORDS, kAll, R14),
    ZH_S(SPLFRAME, R10, kAny), ZH_S(SPLINETYPE, R10, kAny), ZH_S(SPLINESEGS, R10, kAny),
    ZH_HOST(ATTDIA, R10, R14), ZH_HOST(ATTREQ, R10, R14),
    ZH_ROW("$HANDLING", 70, R11, R14, i16(c, r, 1)),
    ZH_ROW("$HANDSEED", 5, R11, kAny, head(c, r); c.f->wrHandle(5, c.h.getNextAvailableHandle())),
    ZH_S(SURFTAB1, kAll, kAny), ZH_S(SURFTAB2, kAll, kAny), ZH_S(SURFTYPE, kAll, kAny), ZH_S(SURFU, kAll, kAny),
    ZH_S(SURFV, kAll, kAny),
    ZH_ROW("$UCSBASE", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.getUCSBASE()))),
    ZH_ROW("$UCSNAME", 2, kAll, kAny, name(c, r, nameOrKept(c, r, c.h.getUCSNAME()))),
    ZH_ROW("$UCSORG", 10, kAll, kAny, fullPoint(c, r, c.h.getUCSORG())),
    ZH_FV(UCSXDIR, kAll, kAny), ZH_FV(UCSYDIR, kAll, kAny),
    ZH_ROW("$UCSORTHOREF", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.headerKept().msUcsOrthoRef))),
    ZH_S(UCSORTHOVIEW, R14, kAny),
    ZH_FP(UCSORGTOP, R14, kAny), ZH_FP(UCSORGBOTTOM, R14, kAny), ZH_FP(UCSORGLEFT, R14, kAny),
    ZH_FP(UCSORGRIGHT, R14, kAny), ZH_FP(UCSORGFRONT, R14, kAny), ZH_FP(UCSORGBACK, R14, kAny),
    ZH_ROW("$PUCSBASE", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.getPUCSBASE()))),
    ZH_ROW("$PUCSNAME", 2, R13a, kAny, name(c, r, nameOrKept(c, r, c.h.getPUCSNAME()))),
    ZH_FP(PUCSORG, R13a, kAny), ZH_FV(PUCSXDIR, R13a, kAny), ZH_FV(PUCSYDIR, R13a, kAny),
    ZH_ROW("$PUCSORTHOREF", 2, R14, kAny, name(c, r, nameOrKept(c, r, c.h.headerKept().psUcsOrthoRef))),
    ZH_S(PUCSORTHOVIEW, R14, kAny),
    ZH_FP(PUCSORGTOP, R14, kAny), ZH_FP(PUCSORGBOTTOM, R14, kAny), ZH_FP(PUCSORGLEFT, R14, kAny),
    ZH_FP(PUCSORGRIGHT, R14, kAny), ZH_FP(PUCSORGFRONT, R14, kAny), ZH_FP(PUCSORGBACK, R14, kAny),
    ZH_S(USERI1, kAll, kAny), ZH_S(USERI2, kAll, kAny), ZH_S(USERI3, kAll, kAny), ZH_S(USERI4, kAll, kAny),
    ZH_S(USERI5, kAll, kAny),
    ZH_D(USERR1, kAll, kAny), ZH_D(USERR2, kAll, kAny), ZH_D(USERR3, kAll, kAny), ZH_D(USERR4, kAll, kAny),
    ZH_D(USERR5, kAll, kAny),
    ZH_S(WORLDVIEW, ZaDb::kDHL_1002, kAny),
    ZH_S(SHADEDGE, R13a, kAny), ZH_S(SHADEDIF, R13a, kAny),
    ZH_S(TILEMODE, R13a, kAny),
    ZH_S(MAXACTVP, R13a, kAny),
    ZH_ROW("$PINSBASE", 10, R12b, kAny, point3(c, r, c.h.getPINSBASE())),
    ZH_S(PLIMCHECK, R13a, kAny),
    ZH_ROW("$PEXTMIN", 10, R13a, kAny, point3(c, r, c.h.getPEXTMIN())),
    ZH_ROW("$PEXTMAX", 10, R13a, kAny, point3(c, r, c.h.getPEXTMAX())),
    ZH_ROW("$PLIMMIN", 10, R13a, kAny, point2(c, r, c.h.getPLIMMIN())),
    ZH_ROW("$PLIMMAX", 10, R13a, kAny, point2(c, r, c.h.getPLIMMAX())),
    ZH_S(UNITMODE, R13a, kAny),
    ZH_S(VISRETAIN, R13a, kAny), ZH_S(PLINEGEN, R13a, kAny), ZH_S(PSLTSCALE, R13a, kAny),
    ZH_S(TREEDEPTH, R12b, kAny),
    ZH_HOST(PICKSTYLE, R12b, R14),
    ZH_ROW("$CMLSTYLE", 2, R12b, kAny, mlineStyle(c, r)),
    ZH_S(CMLJUST, R12b, kAny),
    ZH_D(CMLSCALE, R12b, kAny),
    ZH_S(PROXYGRAPHICS, R13, kAny),
    ZH_S(MEASUREMENT, R13, kAny),
    ZH_ROW("$CELWEIGHT", 370, R14, kAny, i16(c, r, c.h.getCELWEIGHT())),
    ZH_C(ENDCAPS, R14, kAny), ZH_C(JOINSTYLE, R14, kAny),
    ZH_B(LWDISPLAY, R14, kAny),
    ZH_S(INSUNITS, R14, kAny),
    ZH_ROW("$HYPERLINKBASE", 1, R14, kAny, text(c, r, c.h.getHYPERLINKBASE())),
    ZH_ROW("$STYLESHEET", 1, R14, kAny, text(c, r, c.h.getSTYLESHEET())),
    ZH_B(XEDIT, R14, kAny),
    ZH_ROW("$CEPSNTYPE", 380, R14, kAny, i16(c, r, c.h.getCEPSNTYPE())),
    ZH_ROW("$CEPSNID", 390, R14, kAny, plotStyleId(c, r)),
    ZH_B(PSTYLEMODE, R14, kAny),
    ZH_ROW("$FINGERPRINTGUID", 2, R14, kAny, name(c, r, c.h.getFINGERPRINTGUID())),
    ZH_ROW("$VERSIONGUID", 2, R14, kAny, name(c, r, c.h.getVERSIONGUID())),
    ZH_B(EXTNAMES, R14, kAny),
    ZH_D(PSVPSCALE, R14, kAny),
    ZH_B(OLESTARTUP, R14, kAny),
    ZH_C(SORTENTS, R2000, kAny), ZH_C(INDEXCTL, R2000, kAny), ZH_C(HIDETEXT, R2000, kAny),
    ZH_ROW("$XCLIPFRAME", 280, R2000, kAny, xclipFrame(c, r)),
    ZH_C(HALOGAP, R2000, kAny),
    ZH_ROW("$OBSCOLOR", 70, R2000, kAny, i16(c, r, c.h.getOBSCUREDCOLOR())),
    ZH_ROW("$OBSLTYPE", 280, R2000, kAny, i8(c, r, c.h.getOBSCUREDLTYPE())),
    ZH_C(INTERSECTIONDISPLAY, R2000, kAny),
    ZH_S(INTERSECTIONCOLOR, R2000, kAny),
    ZH_C(DIMASSOC, R2000, kAny),
    ZH_ROW("$PROJECTNAME", 1, R2000, kAny, text(c, r, c.h.getPROJECTNAME())),
    ZH_ROW("$SAVEIMAGES", 70, ZaDb::kDHL_1009, R13, i16(c, r, c.h.getPROXYGRAPHICS())),
    ZH_B(CAMERADISPLAY, R2004, kAny),
    ZH_D(LENSLENGTH, R2004, kAny), ZH_D(CAMERAHEIGHT, R2004, kAny), ZH_D(STEPSPERSEC, R2004, kAny),
    ZH_D(STEPSIZE, R2004, kAny), ZH_D(3DDWFPREC, R2004, kAny), ZH_D(PSOLWIDTH, R2004, kAny),
    ZH_D(PSOLHEIGHT, R2004, kAny), ZH_D(LOFTANG1, R2004, kAny), ZH_D(LOFTANG2, R2004, kAny),
    ZH_D(LOFTMAG1, R2004, kAny), ZH_D(LOFTMAG2, R2004, kAny),
    ZH_S(LOFTPARAM, R2004, kAny),
    ZH_C(LOFTNORMALS, R2004, kAny),
    ZH_D(LATITUDE, R2004, kAny), ZH_D(LONGITUDE, R2004, kAny), ZH_D(NORTHDIRECTION, R2004, kAny),
    ZH_S(TIMEZONE, R2004, kAny),
    ZH_C(LIGHTGLYPHDISPLAY, R2004, kAny), ZH_C(TILEMODELIGHTSYNCH, R2004, kAny),
    ZH_ROW("$CMATERIAL", 347, R2004, kAny, reference(c, r, c.h.getCMATERIAL())),
    ZH_C(SOLIDHIST, R2004, kAny), ZH_C(SHOWHIST, R2004, kAny), ZH_C(DWFFRAME, R2004, kAny),
    ZH_C(DGNFRAME, R2004, kAny),
    ZH_B(REALWORLDSCALE, R2004, kAny),
    ZH_ROW("$INTERFERECOLOR", 62, R2004, kAny, i16(c, r, c.h.getINTERFERECOLOR().colorIndex())),
    ZH_ROW("$INTERFEREOBJVS", 345, R2004, kAny, reference(c, r, c.h.getINTERFEREOBJVS())),
    ZH_ROW("$INTERFEREVPVS", 346, R2004, kAny, reference(c, r, c.h.getINTERFEREVPVS())),
    ZH_ROW("$DRAGVS", 349, R2004, kAny, reference(c, r, c.h.getDRAGVS())),
    ZH_C(CSHADOW, R2004, kAny),
    ZH_D(SHADOWPLANELOCATION, R2004, kAny),
};

#undef ZH_ROW
#undef ZH_S
#undef ZH_D
#undef ZH_C
#undef ZH_B
#undef ZH_FP
#undef ZH_FV
#undef ZH_DS
#undef ZH_DD
#undef ZH_DC
#undef ZH_DA
#undef ZH_HOST
#undef ZH_SUM

}  // namespace zadxf_hdrout

void zadbDxfWriteHeaderVars(ZaDbDatabase* db, ZaDbCommonDxfFilerImpl* filer, const ZaDbDxfContents* kept) {
  using namespace zadxf_hdrout;
  if (!db || !filer) return;
  Ctx c{db, *ZaDbDatabaseImpl::getImpl(db), filer, int(filer->dwgVersion()), kept};
  for (const Row& row : kRows)
    if (c.v > row.above && c.v <= row.upTo) row.emit(c, row);
}
