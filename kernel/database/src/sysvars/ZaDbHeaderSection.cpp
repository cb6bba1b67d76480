// The header section of DWG files: one walk over the section's rows that
// reads or writes each of them, shared row for row by the reader and the
// writer and used by every kind of filer. A row names a header variable,
// whose DWG form and version gate the declaration table gives
// (ZaDbHeaderVariables.h), or is a named hook or a constant of the layout.
//
//     row DIMASO  (Bit, every version)   reads  1 bit       -> DIMASO on
//     row PSVPSCALE (Real, after R14)    reads  a bit-double -> PSVPSCALE
//     row "R14 BLIPMODE" (constant)      writes the host's BLIPMODE bit
#include <initializer_list>
#include <span>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"

/// One pass over the header fields. Writing files the record's values;
/// reading stores into them. In id-only writing (id and purge filers)
/// value fields are skipped.
class ZaDbHeaderSectionFiler {
 public:
  ZaDbHeaderSectionFiler(ZaDbDwgFiler* filer, ZaDbDatabaseImpl& impl, const ZaDbDatabase* db, bool reading)
      : f(filer), h(impl), m_db(db), m_reading(reading) {
    m_type = filer->filerType();
    m_ver = int(filer->dwgVersion());
    m_skipValues = !reading && (m_type == ZaDb::kIdFiler || m_type == ZaDb::kPurgeFiler);
  }

  void run(ZaDbHeaderLoadInfo* info);

  /// One row of the section, filed for the versions above `above` up to
  /// `upTo`; `variable` names the header variable a variable row files
  /// (null for hooks and constants).
  struct Row {
    const char* variable;
    int above;
    int upTo;
    void (*file)(ZaDbHeaderSectionFiler&);
  };
  /// The rows up to the paper- and model-space blocks.
  static std::span<const Row> sectionRows();
  /// The rows of R2007 and later files after the blocks, filed with their
  /// values by every filer.
  static std::span<const Row> r2007Rows();

 private:
  ZaDbDwgFiler* f;
  ZaDbDatabaseImpl& h;
  const ZaDbDatabase* m_db;
  bool m_reading;
  bool m_skipValues;
  ZaDb::FilerType m_type;
  int m_ver;
  ZaDbHeaderLoadInfo* m_info = nullptr;
  /// The named-objects dictionary while writing its entries.
  ZaSmartPtr<ZaDbObject> m_namedObjects;

  bool upTo14() const { return m_ver <= ZaDb::vAC14; }
  bool after14() const { return m_ver > ZaDb::vAC14; }
  bool upTo15() const { return m_ver <= ZaDb::vAC15; }
  bool after18() const { return m_ver > ZaDb::vAC18; }
  bool after21() const { return m_ver > ZaDb::vAC21; }
  bool fileFiler() const { return m_type == ZaDb::kFileFiler; }
  void walk(std::span<const Row> rows);

  // Value fields: bit, bit-short, bit-long, raw byte, double, points, text.
  template <class T> void b(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdBool());
    else f->wrBool(bool(v));
  }
  template <class... T> void bits(T&... v) { (b(v), ...); }
  template <class T> void bs(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt16());
    else f->wrInt16(std::int16_t(v));
  }
  template <class... T> void shorts(T&... v) { (bs(v), ...); }
  template <class T> void bl(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt32());
    else f->wrInt32(std::int32_t(v));
  }
  void bll(std::int64_t& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdInt64();
    else f->wrInt64(v);
  }
  template <class T> void rc(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdUInt8());
    else f->wrUInt8(std::uint8_t(v));
  }
  template <class T> void rcSigned(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt8());
    else f->wrInt8(std::int8_t(v));
  }
  // A flag filed as a raw byte: written 1 or 0, read non-zero as true.
  void rcFlag(bool& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdUInt8() != 0;
    else f->wrUInt8(v ? 1 : 0);
  }
  void bd(double& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdDouble();
    else f->wrDouble(v);
  }
  template <class... T> void doubles(T&... v) { (bd(v), ...); }
  void p3(ZaGePoint3d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint3d();
    else f->wrPoint3d(v);
  }
  void p3(ZaGeVector3d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint3d().asVector();
    else f->wrPoint3d(ZaGePoint3d::kOrigin + v);
  }
  void p2(ZaGePoint2d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint2d();
    else f->wrPoint2d(v);
  }
  void t(ZaString& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdString();
    else f->wrString(v);
  }
  void date(ZaDbDate& v) {
    if (m_skipValues) return;
    if (m_reading) v.dwgIn(f);
    else v.dwgOut(f);
  }
  void cmc(ZaCmColor& v) {
    if (m_skipValues) return;
    if (m_reading) v.dwgIn(f);
    else v.dwgOut(f);
  }

  // References: filed in every mode.
  void hp(ZaDbObjectId& id) {
    if (m_reading) id = f->rdHardPointerId();
    else f->wrHardPointerId(id);
  }
  template <class... T> void hps(T&... v) { (hp(v), ...); }
  void ho(ZaDbObjectId& id) {
    if (m_reading) id = f->rdHardOwnershipId();
    else f->wrHardOwnershipId(id);
  }

  // The DWG forms of the declaration table, by name.
  template <class T> void dwgBit(T& v) { b(v); }
  template <class T> void dwgShort(T& v) { bs(v); }
  template <class T> void dwgLong(T& v) { bl(v); }
  void dwgLong64(std::int64_t& v) { bll(v); }
  template <class T> void dwgByte(T& v) { rc(v); }
  template <class T> void dwgSignedByte(T& v) { rcSigned(v); }
  void dwgByteFlag(bool& v) { rcFlag(v); }
  void dwgReal(double& v) { bd(v); }
  template <class T> void dwgPoint(T& v) { p3(v); }
  void dwgPoint2(ZaGePoint2d& v) { p2(v); }
  void dwgText(ZaString& v) { t(v); }
  void dwgDate(ZaDbDate& v) { date(v); }
  void dwgColor(ZaCmColor& v) { cmc(v); }
  void dwgPointer(ZaDbObjectId& id) { hp(id); }

  // Named hooks of the layout.
  void filePrelude();
  void fileHandseed();
  void fileDimR14Flags();
  void fileDimR14Tail(ZaDbHeaderLoadInfo* info);
  void fileDimDoubles();
  void fileDimensions(ZaDbHeaderLoadInfo* info);
  void fileDimAfterR14();
  void fileTables();
  void fileNamedEntry(ZaDbObjectId& id, const wchar_t* key);
  void fileFlagsWord();
  void filePlotStyleId();
  void fileXClipFrame();
  void fileBlocks();
  void fileUndoDictionaries();
};

void ZaDbHeaderSectionFiler::walk(std::span<const Row> rows) {
  for (const Row& row : rows)
    if (m_ver > row.above && m_ver <= row.upTo) row.file(*this);
}

void ZaDbHeaderSectionFiler::run(ZaDbHeaderLoadInfo* info) {
  m_info = info;
  walk(sectionRows());
  if (after18()) {
    const bool skip = m_skipValues;
    m_skipValues = false;
    walk(r2007Rows());
    m_skipValues = skip;
  }
  if (m_type == ZaDb::kUndoFiler) fileUndoDictionaries();
}

// kVar_NAME: the row of each header variable the table gives a DWG form,
// with the table's gate; the rows of variables filed by a hook carry the
// gate alone.
#define ZH_VAR_ROW(N, A, U, DWG) \
  [[maybe_unused]] static constexpr Row kVar_##N{#N, A, U, [](ZaDbHeaderSectionFiler& s) { s.dwg##DWG(s.h.m_##N); }};
#define ZH_GATE_ROW(N, A, U, DWG) [[maybe_unused]] static constexpr Row kVar_##N{nullptr, A, U, nullptr};
#define ZH_DWG_No(N, A, U, DWG)
#define ZH_DWG_Hook ZH_GATE_ROW
#define ZH_DWG_Bit ZH_VAR_ROW
#define ZH_DWG_Short ZH_VAR_ROW
#define ZH_DWG_Long ZH_VAR_ROW
#define ZH_DWG_Long64 ZH_VAR_ROW
#define ZH_DWG_Byte ZH_VAR_ROW
#define ZH_DWG_SignedByte ZH_VAR_ROW
#define ZH_DWG_ByteFlag ZH_VAR_ROW
#define ZH_DWG_Real ZH_VAR_ROW
#define ZH_DWG_Point ZH_VAR_ROW
#define ZH_DWG_Point2 ZH_VAR_ROW
#define ZH_DWG_Text ZH_VAR_ROW
#define ZH_DWG_Date ZH_VAR_ROW
#define ZH_DWG_Color ZH_VAR_ROW
#define ZH_DWG_Pointer ZH_VAR_ROW
#define ZH_DWG_SPEC(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, ...) \
  ZH_DWG_##dwg(N, dwgAbove, dwgUpTo, dwg)

/// A variable as the table files it.
#define ZH_VAR(N) kVar_##N
/// A hook BODY of the layout for the versions above A up to U.
#define ZH_HOOK(A, U, BODY) Row{nullptr, A, U, [](ZaDbHeaderSectionFiler& s) { BODY; }}
/// A variable filed by the hook BODY, with the table's gate.
#define ZH_VAR_HOOK(N, BODY) ZH_HOOK(kVar_##N.above, kVar_##N.upTo, BODY)
/// A value of the form FORM the layout keeps in place of a variable of
/// other versions or of the host: VALUE written, read and dropped.
#define ZH_CONST(FORM, TYPE, VALUE, A, U) ZH_HOOK(A, U, TYPE v = VALUE; s.FORM(v))

constexpr int kAll = ZaDbHeaderDxf::kFirst, kAny = ZaDbHeaderDxf::kLast;
constexpr int R14 = ZaDb::vAC14, R2000 = ZaDb::vAC15, R2004 = ZaDb::vAC18, R2010 = ZaDb::vAC24;

std::span<const ZaDbHeaderSectionFiler::Row> ZaDbHeaderSectionFiler::sectionRows() {
  ZA_DB_HEADER_VARS(ZH_DWG_SPEC)
  namespace L = ZaDbFileLiterals;
  static const Row kRows[] = {
      ZH_VAR(REQUIREDVERSIONS),
      ZH_HOOK(kAll, kAny, s.filePrelude()),
      ZH_VAR(DIMASO), ZH_VAR(DIMSHO),
      ZH_CONST(b, bool, false, kAll, R14),
      ZH_VAR(PLINEGEN), ZH_VAR(ORTHOMODE), ZH_VAR(REGENMODE), ZH_VAR(FILLMODE), ZH_VAR(QTEXTMODE),
      ZH_VAR(PSLTSCALE), ZH_VAR(LIMCHECK),
      ZH_CONST(b, bool, s.h.getBLIPMODE(), kAll, R14),
      ZH_CONST(b, bool, false, R2000, kAny),
      ZH_VAR(USRTIMER), ZH_VAR(SKPOLY), ZH_VAR(ANGDIR), ZH_VAR(SPLFRAME),
      ZH_CONST(b, bool, s.h.getATTREQ(), kAll, R14),
      ZH_CONST(b, bool, s.h.getATTDIA(), kAll, R14),
      ZH_VAR(MIRRTEXT), ZH_VAR(WORLDVIEW),
      ZH_CONST(b, bool, false, kAll, R14),
      ZH_VAR(TILEMODE), ZH_VAR(PLIMCHECK), ZH_VAR(VISRETAIN),
      ZH_CONST(b, bool, s.h.getDELOBJ(), kAll, R14),
      ZH_VAR(DISPSILH), ZH_VAR(PELLIPSE), ZH_VAR(PROXYGRAPHICS),
      ZH_CONST(bs, std::int16_t, s.h.getDRAGMODE(), kAll, R14),
      ZH_VAR(TREEDEPTH), ZH_VAR(LUNITS), ZH_VAR(LUPREC), ZH_VAR(AUNITS), ZH_VAR(AUPREC),
      ZH_CONST(bs, std::int16_t, s.h.getOSMODE(), kAll, R14),
      ZH_VAR(ATTMODE),
      ZH_CONST(bs, std::int16_t, s.h.getCOORDS(), kAll, R14),
      ZH_VAR(PDMODE),
      ZH_CONST(bs, std::int16_t, s.h.getPICKSTYLE(), kAll, R14),
      ZH_CONST(bl, std::int32_t, 0, R2000, kAny), ZH_CONST(bl, std::int32_t, 0, R2000, kAny),
      ZH_CONST(bl, std::int32_t, 0, R2000, kAny),
      ZH_VAR(USERI1), ZH_VAR(USERI2), ZH_VAR(USERI3), ZH_VAR(USERI4), ZH_VAR(USERI5), ZH_VAR(SPLINESEGS),
      ZH_VAR(SURFU), ZH_VAR(SURFV), ZH_VAR(SURFTYPE), ZH_VAR(SURFTAB1), ZH_VAR(SURFTAB2), ZH_VAR(SPLINETYPE),
      ZH_VAR(SHADEDGE), ZH_VAR(SHADEDIF), ZH_VAR(UNITMODE), ZH_VAR(MAXACTVP), ZH_VAR(ISOLINES), ZH_VAR(CMLJUST),
      ZH_VAR(TEXTQLTY),
      ZH_VAR(LTSCALE), ZH_VAR(TEXTSIZE), ZH_VAR(TRACEWID), ZH_VAR(SKETCHINC), ZH_VAR(FILLETRAD), ZH_VAR(THICKNESS),
      ZH_VAR(ANGBASE), ZH_VAR(PDSIZE), ZH_VAR(PLINEWID), ZH_VAR(USERR1), ZH_VAR(USERR2), ZH_VAR(USERR3),
      ZH_VAR(USERR4), ZH_VAR(USERR5), ZH_VAR(CHAMFERA), ZH_VAR(CHAMFERB), ZH_VAR(CHAMFERC), ZH_VAR(CHAMFERD),
      ZH_VAR(FACETRES), ZH_VAR(CMLSCALE), ZH_VAR(CELTSCALE),
      ZH_VAR(MENUNAME), ZH_VAR(TDUCREATE), ZH_VAR(TDUUPDATE),
      ZH_CONST(bl, std::int32_t, 0, R2000, kAny), ZH_CONST(bl, std::int32_t, 0, R2000, kAny),
      ZH_CONST(bl, std::int32_t, 0, R2000, kAny),
      ZH_VAR(TDINDWG), ZH_VAR(TDUSRTIMER), ZH_VAR(CECOLOR),
      ZH_HOOK(kAll, kAny, s.fileHandseed()),
      ZH_VAR(CLAYER), ZH_VAR(TEXTSTYLE), ZH_VAR(CELTYPE), ZH_VAR(CMATERIAL), ZH_VAR(DIMSTYLE), ZH_VAR(CMLSTYLE),
      // Paper space.
      ZH_VAR(PSVPSCALE), ZH_VAR(PINSBASE), ZH_VAR(PEXTMIN), ZH_VAR(PEXTMAX), ZH_VAR(PLIMMIN), ZH_VAR(PLIMMAX),
      ZH_VAR(PELEVATION), ZH_VAR(PUCSORG), ZH_VAR(PUCSXDIR), ZH_VAR(PUCSYDIR), ZH_VAR(PUCSNAME),
      ZH_HOOK(R14, kAny, s.hp(s.h.headerKept().psUcsOrthoRef)),
      ZH_VAR(PUCSORTHOVIEW), ZH_VAR(PUCSBASE), ZH_VAR(PUCSORGTOP), ZH_VAR(PUCSORGBOTTOM), ZH_VAR(PUCSORGLEFT),
      ZH_VAR(PUCSORGRIGHT), ZH_VAR(PUCSORGFRONT), ZH_VAR(PUCSORGBACK),
      // Model space.
      ZH_VAR(INSBASE), ZH_VAR(EXTMIN), ZH_VAR(EXTMAX), ZH_VAR(LIMMIN), ZH_VAR(LIMMAX), ZH_VAR(ELEVATION),
      ZH_VAR(UCSORG), ZH_VAR(UCSXDIR), ZH_VAR(UCSYDIR), ZH_VAR(UCSNAME),
      ZH_HOOK(R14, kAny, s.hp(s.h.headerKept().msUcsOrthoRef)),
      ZH_VAR(UCSORTHOVIEW), ZH_VAR(UCSBASE), ZH_VAR(UCSORGTOP), ZH_VAR(UCSORGBOTTOM), ZH_VAR(UCSORGLEFT),
      ZH_VAR(UCSORGRIGHT), ZH_VAR(UCSORGFRONT), ZH_VAR(UCSORGBACK),
      ZH_HOOK(kAll, kAny, s.fileDimensions(s.m_info)),
      // Tables and the named dictionaries (rows 95 to 102).
      ZH_HOOK(kAll, kAny, s.fileTables()),
      ZH_HOOK(kAll, kAny, s.fileNamedEntry(s.h.dbIds().groupDict, L::kDictGroup)),
      ZH_HOOK(kAll, kAny, s.fileNamedEntry(s.h.dbIds().mlineStyleDict, L::kDictMlineStyle)),
      ZH_HOOK(kAll, kAny, s.ho(s.h.dbIds().namedObjectsDict)),
      ZH_VAR(TSTACKALIGN), ZH_VAR(TSTACKSIZE), ZH_VAR(HYPERLINKBASE), ZH_VAR(STYLESHEET),
      ZH_HOOK(R14, kAny, s.fileNamedEntry(s.h.dbIds().layoutDict, L::kDictLayout)),
      ZH_HOOK(R14, kAny, s.fileNamedEntry(s.h.dbIds().plotSettingsDict, L::kDictPlotSettings)),
      ZH_HOOK(R14, kAny, s.fileNamedEntry(s.h.dbIds().plotStyleNameDict, L::kDictPlotStyleName)),
      ZH_HOOK(R2000, kAny, s.fileNamedEntry(s.h.dbIds().materialDict, L::kDictMaterial)),
      ZH_HOOK(R2000, kAny, s.fileNamedEntry(s.h.dbIds().colorDict, L::kDictColor)),
      ZH_HOOK(R2004, kAny, s.fileNamedEntry(s.h.dbIds().visualStyleDict, L::kDictVisualStyle)),
      ZH_HOOK(R2010, kAny, s.hp(s.h.headerKept().furtherDictionary)),
      ZH_HOOK(kAll, kAny, s.m_namedObjects = nullptr),
      // Settings.
      ZH_VAR_HOOK(CELWEIGHT, s.fileFlagsWord()),
      ZH_VAR(INSUNITS), ZH_VAR(CEPSNTYPE),
      ZH_VAR_HOOK(CEPSNID, s.filePlotStyleId()),
      ZH_VAR(FINGERPRINTGUID), ZH_VAR(VERSIONGUID), ZH_VAR(SORTENTS), ZH_VAR(INDEXCTL), ZH_VAR(HIDETEXT),
      ZH_VAR_HOOK(XCLIPFRAME, s.fileXClipFrame()),
      ZH_VAR(DIMASSOC), ZH_VAR(HALOGAP), ZH_VAR(OBSCUREDCOLOR), ZH_VAR(INTERSECTIONCOLOR), ZH_VAR(OBSCUREDLTYPE),
      ZH_VAR(INTERSECTIONDISPLAY), ZH_VAR(PROJECTNAME),
      ZH_HOOK(kAll, kAny, s.fileBlocks()),
  };
  return kRows;
}

std::span<const ZaDbHeaderSectionFiler::Row> ZaDbHeaderSectionFiler::r2007Rows() {
  ZA_DB_HEADER_VARS(ZH_DWG_SPEC)
  static const Row kRows[] = {
      ZH_VAR(CAMERADISPLAY),
      ZH_CONST(bl, std::int32_t, 0, R2004, kAny), ZH_CONST(bl, std::int32_t, 10, R2004, kAny),
      ZH_CONST(bd, double, 1.0, R2004, kAny),
      ZH_VAR(STEPSPERSEC), ZH_VAR(STEPSIZE), ZH_VAR(3DDWFPREC), ZH_VAR(LENSLENGTH), ZH_VAR(CAMERAHEIGHT),
      ZH_VAR(SOLIDHIST), ZH_VAR(SHOWHIST), ZH_VAR(PSOLWIDTH), ZH_VAR(PSOLHEIGHT), ZH_VAR(LOFTANG1), ZH_VAR(LOFTANG2),
      ZH_VAR(LOFTMAG1), ZH_VAR(LOFTMAG2), ZH_VAR(LOFTPARAM), ZH_VAR(LOFTNORMALS), ZH_VAR(LATITUDE),
      ZH_VAR(LONGITUDE), ZH_VAR(NORTHDIRECTION), ZH_VAR(TIMEZONE), ZH_VAR(LIGHTGLYPHDISPLAY),
      ZH_VAR(TILEMODELIGHTSYNCH), ZH_VAR(DWFFRAME), ZH_VAR(DGNFRAME),
      ZH_CONST(b, bool, true, R2004, kAny),
      ZH_VAR(INTERFERECOLOR), ZH_VAR(INTERFEREOBJVS), ZH_VAR(INTERFEREVPVS), ZH_VAR(DRAGVS), ZH_VAR(CSHADOW),
      ZH_VAR(SHADOWPLANELOCATION),
  };
  return kRows;
}

#undef ZH_VAR_ROW
#undef ZH_GATE_ROW
#undef ZH_DWG_No
#undef ZH_DWG_Hook
#undef ZH_DWG_Bit
#undef ZH_DWG_Short
#undef ZH_DWG_Long
#undef ZH_DWG_Long64
#undef ZH_DWG_Byte
#undef ZH_DWG_SignedByte
#undef ZH_DWG_ByteFlag
#undef ZH_DWG_Real
#undef ZH_DWG_Point
#undef ZH_DWG_Point2
#undef ZH_DWG_Text
#undef ZH_DWG_Date
#undef ZH_DWG_Color
#undef ZH_DWG_Pointer
#undef ZH_DWG_SPEC
#undef ZH_VAR
#undef ZH_HOOK
#undef ZH_VAR_HOOK
#undef ZH_CONST

// The values kept for the round trip ahead of the variables.
void ZaDbHeaderSectionFiler::filePrelude() {
  ZaDbHeaderKeptValues& k = h.headerKept();
  doubles(k.doubles[0], k.doubles[1], k.doubles[2], k.doubles[3]);
  for (ZaString& s : k.strings) t(s);
  bl(k.longs[0]);
  bl(k.longs[1]);
  if (upTo14()) bs(k.shortValue);
  if (upTo15()) hp(k.activeVxRecordId);
}

// Only the file stream carries the handle seed.
void ZaDbHeaderSectionFiler::fileHandseed() {
  if (!fileFiler()) return;
  if (m_reading) h.setHandseed(f->rdDbHandle());
  else f->wrDbHandle(m_db ? m_db->handseed() : h.handleSeed());
}

// Rows of R14 and older files: flags, bytes and shorts of the dimension
// variables before the common doubles.
void ZaDbHeaderSectionFiler::fileDimR14Flags() {
  ZaDimensionInfo& d = h;
  bits(d.m_dimtol, d.m_dimlim, d.m_dimtih, d.m_dimtoh, d.m_dimse1, d.m_dimse2, d.m_dimalt, d.m_dimtofl, d.m_dimsah,
       d.m_dimtix, d.m_dimsoxd);
  rc(d.m_dimaltd);
  rc(d.m_dimzin);
  bits(d.m_dimsd1, d.m_dimsd2);
  rc(d.m_dimtolj);
  rc(d.m_dimjust);
  std::int16_t fit = d.dimfit();
  rc(fit);
  if (m_reading) d.setDimfit(fit);
  b(d.m_dimupt);
  rc(d.m_dimtzin);
  rc(d.m_dimaltz);
  rc(d.m_dimalttz);
  rc(d.m_dimtad);
  std::int16_t unit = d.dimunit();
  bs(unit);
  if (m_reading) d.setDimunit(unit);
  shorts(d.m_dimaunit, d.m_dimdec, d.m_dimtdec, d.m_dimaltu, d.m_dimalttd);
  hp(d.m_dimtxsty);
}

// Rows 75 and 76: texts and, as names, the arrow blocks.
void ZaDbHeaderSectionFiler::fileDimR14Tail(ZaDbHeaderLoadInfo* info) {
  ZaDimensionInfo& d = h;
  t(d.m_dimpost);
  t(d.m_dimapost);
  ZaDbDatabase* db = const_cast<ZaDbDatabase*>(m_db);
  ZaString names[3];
  const ZaDbObjectId ids[3] = {d.m_dimblk, d.m_dimblk1, d.m_dimblk2};
  for (int i = 0; i < 3; ++i) {
    if (!m_reading && db && !ids[i].isNull()) names[i] = db->symbolNameOf(ids[i]);
    t(names[i]);
  }
  if (m_reading && info) {
    info->dimblk = names[0];
    info->dimblk1 = names[1];
    info->dimblk2 = names[2];
  }
}

void ZaDbHeaderSectionFiler::fileDimDoubles() {
  ZaDimensionInfo& d = h;
  doubles(d.m_dimscale, d.m_dimasz, d.m_dimexo, d.m_dimdli, d.m_dimexe, d.m_dimrnd, d.m_dimdle, d.m_dimtp, d.m_dimtm);
  if (after18()) {
    doubles(d.m_dimfxl, d.m_dimjogang);
    bs(d.m_dimtfill);
    cmc(d.m_dimtfillclr);
  }
  if (after14()) {
    bits(d.m_dimtol, d.m_dimlim, d.m_dimtih, d.m_dimtoh, d.m_dimse1, d.m_dimse2);
    shorts(d.m_dimtad, d.m_dimzin, d.m_dimazin);
  }
  if (after18()) bs(d.m_dimarcsym);
  doubles(d.m_dimtxt, d.m_dimcen, d.m_dimtsz, d.m_dimaltf, d.m_dimlfac, d.m_dimtvp, d.m_dimtfac, d.m_dimgap);
}

void ZaDbHeaderSectionFiler::fileDimensions(ZaDbHeaderLoadInfo* info) {
  ZaDimensionInfo& d = h;
  if (after14()) {
    t(d.m_dimpost);
    t(d.m_dimapost);
  }
  if (upTo14()) fileDimR14Flags();
  fileDimDoubles();
  if (upTo14()) fileDimR14Tail(info);
  if (after14()) fileDimAfterR14();
  cmc(d.m_dimclrd);
  cmc(d.m_dimclre);
  cmc(d.m_dimclrt);
  if (!after14()) return;
  shorts(d.m_dimadec, d.m_dimdec, d.m_dimtdec, d.m_dimaltu, d.m_dimalttd, d.m_dimaunit, d.m_dimfrac, d.m_dimlunit,
         d.m_dimdsep, d.m_dimtmove, d.m_dimjust);
  bits(d.m_dimsd1, d.m_dimsd2);
  shorts(d.m_dimtolj, d.m_dimtzin, d.m_dimaltz, d.m_dimalttz);
  b(d.m_dimupt);
  bs(d.m_dimatfit);
  if (after18()) b(d.m_dimfxlon);
  if (after21()) {
    b(d.m_dimtxtdirection);
    bd(d.m_dimaltmzf);
    t(d.m_dimaltmzs);
    bd(d.m_dimmzf);
    t(d.m_dimmzs);
  }
  hps(d.m_dimtxsty, d.m_dimldrblk, d.m_dimblk, d.m_dimblk1, d.m_dimblk2);
  if (after18()) hps(d.m_dimltype, d.m_dimltex1, d.m_dimltex2);
  bs(d.m_dimlwd);
  bs(d.m_dimlwe);
}

// Rows 77 to 80, between the common doubles and the colours.
void ZaDbHeaderSectionFiler::fileDimAfterR14() {
  ZaDimensionInfo& d = h;
  bd(d.m_dimaltrnd);
  b(d.m_dimalt);
  bs(d.m_dimaltd);
  bits(d.m_dimtofl, d.m_dimsah, d.m_dimtix, d.m_dimsoxd);
}

void ZaDbHeaderSectionFiler::fileTables() {
  ZaDbDatabaseIds& ids = h.dbIds();
  for (ZaDbObjectId* id : {&ids.blockTable, &ids.layerTable, &ids.textStyleTable, &ids.linetypeTable, &ids.viewTable,
                           &ids.ucsTable, &ids.viewportTable, &ids.regAppTable, &ids.dimStyleTable})
    ho(*id);
  const bool vx = m_reading ? (upTo15() && fileFiler()) : (m_skipValues || (upTo15() && fileFiler()));
  if (vx) ho(ids.vxTable);
  if (!m_reading && !ids.namedObjectsDict.isNull()) m_namedObjects = ids.namedObjectsDict.openObject(ZaDb::kForRead);
}

// A dictionary of the named-objects dictionary, rows 95 to 102. Writing
// takes the id from the named-objects dictionary as it is (null when the
// dictionary or the entry is missing); reading stores it unchecked.
void ZaDbHeaderSectionFiler::fileNamedEntry(ZaDbObjectId& id, const wchar_t* key) {
  ZaDbObjectId value;
  if (!m_reading) {
    ZaDbDictionary* dict = m_namedObjects ? ZaDbDictionary::cast(m_namedObjects.get()) : nullptr;
    if (dict) value = dict->getAt(ZaString(key));
  }
  hp(value);
  if (m_reading) id = value;
}

// The current plot style's id only when the plot style type says "by id".
void ZaDbHeaderSectionFiler::filePlotStyleId() {
  if (h.m_CEPSNTYPE == 3) hp(h.m_CEPSNID);
}

// Files up to R2010 know the frame as on or off only.
void ZaDbHeaderSectionFiler::fileXClipFrame() {
  std::int16_t xclip = h.m_XCLIPFRAME;
  if (!m_reading && m_ver <= ZaDb::kDHL_2400a) xclip &= 1;
  rcSigned(xclip);
  if (m_reading) h.m_XCLIPFRAME = xclip;
}

// Row 103: lineweight index, line ends and joins and five switches in one word.
void ZaDbHeaderSectionFiler::fileFlagsWord() {
  std::uint32_t word = 0;
  if (!m_reading) {
    word = (ZaDbUtils::lineWeightIndex(h.m_CELWEIGHT) & 31) | (std::uint32_t(h.m_ENDCAPS & 3) << 5) |
           (std::uint32_t(h.m_JOINSTYLE & 3) << 7) | (h.m_LWDISPLAY ? 0 : 0x200) | (h.m_XEDIT ? 0 : 0x400) |
           (h.m_EXTNAMES ? 0x800 : 0) | (h.m_PSTYLEMODE ? 0x2000 : 0) | (h.m_OLESTARTUP ? 0x4000 : 0);
  }
  bl(word);
  if (!m_reading || m_skipValues) return;
  h.m_CELWEIGHT = ZaDbUtils::lineWeightByIndex(std::int32_t(word & 31));
  h.m_ENDCAPS = ZaDb::EndCaps((word >> 5) & 3);
  h.m_JOINSTYLE = ZaDb::JoinStyle((word >> 7) & 3);
  h.m_LWDISPLAY = (word & 0x200) == 0;
  h.m_XEDIT = (word & 0x400) == 0;
  h.m_EXTNAMES = (word & 0x800) != 0;
  h.m_PSTYLEMODE = (word & 0x2000) != 0;
  h.m_OLESTARTUP = (word & 0x4000) != 0;
}

// Rows 113 to 115: the paper-space block (kept for incremental saves), the
// model-space block and the three standard linetypes.
void ZaDbHeaderSectionFiler::fileBlocks() {
  ZaDbDatabaseIds& ids = h.dbIds();
  ZaDbObjectId& kept = h.headerKept().paperSpaceBlock;
  ZaDbObjectId paper = (m_reading || h.isIncrementalSaving()) ? kept : ids.paperSpace;
  hp(paper);
  if (fileFiler() || (m_reading && f->isPersistentMode())) kept = paper;
  hps(ids.modelSpace, ids.linetypeByLayer, ids.linetypeByBlock, ids.linetypeContinuous);
}

void ZaDbHeaderSectionFiler::fileUndoDictionaries() {
  ZaDbDatabaseIds& ids = h.dbIds();
  hps(ids.layoutDict, ids.plotSettingsDict, ids.colorDict, ids.materialDict, ids.visualStyleDict,
      ids.tableStyleDict, ids.mleaderStyleDict, ids.plotStyleNameDict, ids.scaleListDict, ids.detailViewStyleDict,
      ids.sectionViewStyleDict, ids.pointCloudDict, ids.mlineStyleDict, ids.groupDict);
}

ZaResult ZaDbDatabaseImpl::dwgInFields(ZaDbDwgFiler* filer, ZaDbHeaderLoadInfo& info) {
  ZaDbHeaderSectionFiler(filer, *this, nullptr, true).run(&info);
  return eOk;
}

void ZaDbDatabaseImpl::dwgOutFields(ZaDbDwgFiler* filer, const ZaDbDatabase* db) const {
  ZaDbHeaderSectionFiler(filer, const_cast<ZaDbDatabaseImpl&>(*this), db, false).run(nullptr);
}

std::vector<const char*> ZaDbDatabaseImpl::dwgHeaderVariableRows() {
  std::vector<const char*> names;
  for (auto rows : {ZaDbHeaderSectionFiler::sectionRows(), ZaDbHeaderSectionFiler::r2007Rows()})
    for (const ZaDbHeaderSectionFiler::Row& row : rows)
      if (row.variable) names.push_back(row.variable);
  return names;
}

void ZaDbDatabaseImpl::dwgOutChecksum(ZaDbDwgFiler* filer) const {
  const int ver = int(filer->dwgVersion());
  if (ver <= ZaDb::vAC13) return;
  for (int i = 0; i < 4; ++i) filer->wrInt16(-1);
  if (ver < ZaDb::kDHL_1800a) return;
  filer->wrInt32(0);
  filer->wrInt32(0);
  filer->wrBool(false);
}

void ZaDbDatabaseImpl::dwgInChecksum(ZaDbDwgFiler* filer) {
  const int ver = int(filer->dwgVersion());
  if (ver <= ZaDb::vAC13) return;
  try {
    for (int i = 0; i < 4; ++i) filer->rdInt16();
    if (ver < ZaDb::kDHL_1800a) return;
    filer->rdInt32();
    filer->rdInt32();
    filer->rdBool();
  } catch (const ZaError_DwgObjectImproperlyRead&) {
  }
}

ZaResult ZaDbDatabase::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbHeaderLoadInfo info;
  return m_pImpl->dwgInFields(filer, info);
}

// Purge and wblock filers also get what the drawing needs although no
// object may point to it (ZaDbDatabasePurge.cpp).
void zadbAddHeaderReferences(ZaDbDatabase* db, ZaDbDwgFiler* filer);

ZaResult ZaDbDatabase::dwgOutFields(ZaDbDwgFiler* filer) const {
  m_pImpl->dwgOutFields(filer, this);
  zadbAddHeaderReferences(const_cast<ZaDbDatabase*>(this), filer);
  return eOk;
}
