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
#include "database/sysvars/ZaDbDimVarCodes.h"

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

  ZaDimensionInfo& dims() { return h; }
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
  void fileDimFit();
  void fileDimUnit();
  void fileDimArrowNames(ZaDbHeaderLoadInfo* info);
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

// ZH_PICK_form(row, gate, none): what a variable of the DWG form makes:
// a row that files it, a row that carries the gate alone (filed by a
// hook) or nothing.
#define ZH_PICK_No(row, gate, none) none
#define ZH_PICK_Hook(row, gate, none) gate
#define ZH_PICK_Bit(row, gate, none) row
#define ZH_PICK_Short(row, gate, none) row
#define ZH_PICK_Long(row, gate, none) row
#define ZH_PICK_Long64(row, gate, none) row
#define ZH_PICK_Byte(row, gate, none) row
#define ZH_PICK_SignedByte(row, gate, none) row
#define ZH_PICK_ByteFlag(row, gate, none) row
#define ZH_PICK_Real(row, gate, none) row
#define ZH_PICK_Point(row, gate, none) row
#define ZH_PICK_Point2(row, gate, none) row
#define ZH_PICK_Text(row, gate, none) row
#define ZH_PICK_Date(row, gate, none) row
#define ZH_PICK_Color(row, gate, none) row
#define ZH_PICK_Pointer(row, gate, none) row
#define ZH_ROW_OF(K, N, A, U, FIELD, DWG) \
  [[maybe_unused]] static constexpr Row K{#N, A, U, [](ZaDbHeaderSectionFiler& s) { s.dwg##DWG(FIELD); }};
#define ZH_GATE_OF(K, N, A, U, FIELD, DWG) [[maybe_unused]] static constexpr Row K{nullptr, A, U, nullptr};
#define ZH_NONE_OF(K, N, A, U, FIELD, DWG)
// kVar_NAME: the row of each header variable the table gives a DWG form,
// with the table's gate.
#define ZH_DWG_SPEC(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, ...) \
  ZH_PICK_##dwg(ZH_ROW_OF, ZH_GATE_OF, ZH_NONE_OF)(kVar_##N, N, dwgAbove, dwgUpTo, s.h.m_##N, dwg)
// kDim14_name and kDim_name: the rows of each dimension variable in the
// layout of R14 and older files and in the later one.
#define ZH_DIM_SPEC(N, Set, code, kind, dwg14, dwg, above)                                               \
  ZH_PICK_##dwg14(ZH_ROW_OF, ZH_GATE_OF, ZH_NONE_OF)(kDim14_##N, N, kAll, R14, s.dims().m_##N, dwg14) \
  ZH_PICK_##dwg(ZH_ROW_OF, ZH_GATE_OF, ZH_NONE_OF)(kDim_##N, N, above, kAny, s.dims().m_##N, dwg)

/// A variable as the table files it.
#define ZH_VAR(N) kVar_##N
/// A dimension variable in the layout of R14 and older files, and after.
#define ZH_DIM14(N) kDim14_##N
#define ZH_DIM(N) kDim_##N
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
  ZA_DB_DIMVAR_CODES(ZH_DIM_SPEC)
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
      // Dimension variables, R14 and older files.
      ZH_DIM14(dimtol), ZH_DIM14(dimlim), ZH_DIM14(dimtih), ZH_DIM14(dimtoh), ZH_DIM14(dimse1), ZH_DIM14(dimse2),
      ZH_DIM14(dimalt), ZH_DIM14(dimtofl), ZH_DIM14(dimsah), ZH_DIM14(dimtix), ZH_DIM14(dimsoxd),
      ZH_DIM14(dimaltd), ZH_DIM14(dimzin), ZH_DIM14(dimsd1), ZH_DIM14(dimsd2), ZH_DIM14(dimtolj), ZH_DIM14(dimjust),
      ZH_HOOK(kAll, R14, s.fileDimFit()),
      ZH_DIM14(dimupt), ZH_DIM14(dimtzin), ZH_DIM14(dimaltz), ZH_DIM14(dimalttz), ZH_DIM14(dimtad),
      ZH_HOOK(kAll, R14, s.fileDimUnit()),
      ZH_DIM14(dimaunit), ZH_DIM14(dimdec), ZH_DIM14(dimtdec), ZH_DIM14(dimaltu), ZH_DIM14(dimalttd),
      ZH_DIM14(dimtxsty),
      ZH_DIM14(dimscale), ZH_DIM14(dimasz), ZH_DIM14(dimexo), ZH_DIM14(dimdli), ZH_DIM14(dimexe), ZH_DIM14(dimrnd),
      ZH_DIM14(dimdle), ZH_DIM14(dimtp), ZH_DIM14(dimtm), ZH_DIM14(dimtxt), ZH_DIM14(dimcen), ZH_DIM14(dimtsz),
      ZH_DIM14(dimaltf), ZH_DIM14(dimlfac), ZH_DIM14(dimtvp), ZH_DIM14(dimtfac), ZH_DIM14(dimgap),
      ZH_DIM14(dimpost), ZH_DIM14(dimapost),
      ZH_HOOK(kAll, R14, s.fileDimArrowNames(s.m_info)),
      ZH_DIM14(dimclrd), ZH_DIM14(dimclre), ZH_DIM14(dimclrt),
      // Dimension variables, later files.
      ZH_DIM(dimpost), ZH_DIM(dimapost), ZH_DIM(dimscale), ZH_DIM(dimasz), ZH_DIM(dimexo), ZH_DIM(dimdli),
      ZH_DIM(dimexe), ZH_DIM(dimrnd), ZH_DIM(dimdle), ZH_DIM(dimtp), ZH_DIM(dimtm), ZH_DIM(dimfxl), ZH_DIM(dimjogang),
      ZH_DIM(dimtfill), ZH_DIM(dimtfillclr), ZH_DIM(dimtol), ZH_DIM(dimlim), ZH_DIM(dimtih), ZH_DIM(dimtoh),
      ZH_DIM(dimse1), ZH_DIM(dimse2), ZH_DIM(dimtad), ZH_DIM(dimzin), ZH_DIM(dimazin), ZH_DIM(dimarcsym),
      ZH_DIM(dimtxt), ZH_DIM(dimcen), ZH_DIM(dimtsz), ZH_DIM(dimaltf), ZH_DIM(dimlfac), ZH_DIM(dimtvp),
      ZH_DIM(dimtfac), ZH_DIM(dimgap), ZH_DIM(dimaltrnd), ZH_DIM(dimalt), ZH_DIM(dimaltd), ZH_DIM(dimtofl),
      ZH_DIM(dimsah), ZH_DIM(dimtix), ZH_DIM(dimsoxd), ZH_DIM(dimclrd), ZH_DIM(dimclre), ZH_DIM(dimclrt),
      ZH_DIM(dimadec), ZH_DIM(dimdec), ZH_DIM(dimtdec), ZH_DIM(dimaltu), ZH_DIM(dimalttd), ZH_DIM(dimaunit),
      ZH_DIM(dimfrac), ZH_DIM(dimlunit), ZH_DIM(dimdsep), ZH_DIM(dimtmove), ZH_DIM(dimjust), ZH_DIM(dimsd1),
      ZH_DIM(dimsd2), ZH_DIM(dimtolj), ZH_DIM(dimtzin), ZH_DIM(dimaltz), ZH_DIM(dimalttz), ZH_DIM(dimupt),
      ZH_DIM(dimatfit), ZH_DIM(dimfxlon), ZH_DIM(dimtxtdirection), ZH_DIM(dimaltmzf), ZH_DIM(dimaltmzs),
      ZH_DIM(dimmzf), ZH_DIM(dimmzs), ZH_DIM(dimtxsty), ZH_DIM(dimldrblk), ZH_DIM(dimblk), ZH_DIM(dimblk1),
      ZH_DIM(dimblk2), ZH_DIM(dimltype), ZH_DIM(dimltex1), ZH_DIM(dimltex2), ZH_DIM(dimlwd), ZH_DIM(dimlwe),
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

#undef ZH_PICK_No
#undef ZH_PICK_Hook
#undef ZH_PICK_Bit
#undef ZH_PICK_Short
#undef ZH_PICK_Long
#undef ZH_PICK_Long64
#undef ZH_PICK_Byte
#undef ZH_PICK_SignedByte
#undef ZH_PICK_ByteFlag
#undef ZH_PICK_Real
#undef ZH_PICK_Point
#undef ZH_PICK_Point2
#undef ZH_PICK_Text
#undef ZH_PICK_Date
#undef ZH_PICK_Color
#undef ZH_PICK_Pointer
#undef ZH_ROW_OF
#undef ZH_GATE_OF
#undef ZH_NONE_OF
#undef ZH_DWG_SPEC
#undef ZH_DIM_SPEC
#undef ZH_DIM14
#undef ZH_DIM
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

// R14 and older files: the fit and unit values combined from the later
// variables, a byte and a short.
void ZaDbHeaderSectionFiler::fileDimFit() {
  std::int16_t fit = dims().dimfit();
  rc(fit);
  if (m_reading) dims().setDimfit(fit);
}

void ZaDbHeaderSectionFiler::fileDimUnit() {
  std::int16_t unit = dims().dimunit();
  bs(unit);
  if (m_reading) dims().setDimunit(unit);
}

// R14 and older files give the arrow blocks by name; reading hands the
// names to `info`, resolved once the blocks are read.
void ZaDbHeaderSectionFiler::fileDimArrowNames(ZaDbHeaderLoadInfo* info) {
  ZaDimensionInfo& d = dims();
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

std::vector<const char*> ZaDbDatabaseImpl::dwgHeaderVariableRows(int version) {
  std::vector<const char*> names;
  for (auto rows : {ZaDbHeaderSectionFiler::sectionRows(), ZaDbHeaderSectionFiler::r2007Rows()})
    for (const ZaDbHeaderSectionFiler::Row& row : rows)
      if (row.variable && version > row.above && version <= row.upTo) names.push_back(row.variable);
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
