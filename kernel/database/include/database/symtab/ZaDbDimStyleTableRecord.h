// The dimension style record (its dimension variables, filed in DXF under
// the group codes of the published DIMSTYLE record) and the table of
// dimension variables by group code that style records and the overrides
// of dimensions share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbDimVarCodes.h"
#include "database/sysvars/ZaDimensionInfo.h"

class ZaResBuf;

/// The kind of value a dimension variable holds, as files carry it.
enum class ZaDbDimVarKind : std::uint8_t { kDouble, kInt16, kBool, kUInt8, kString, kObjectId, kColor, kLineWeight };

/// One value of a dimension variable: the member of its kind is used
/// (integers, booleans, colour indexes and lineweights in `i`).
struct ZaDbDimVarValue {
  double d = 0.0;
  int i = 0;
  ZaString s;
  ZaDbObjectId id;
};

/// A dimension variable: its DXF group code in style records (also its
/// override marker in extended data), name, kind and access.
struct ZaDbDimVarDesc {
  int code;
  const char* name;
  ZaDbDimVarKind kind;
  ZaDbDimVarValue (*get)(const ZaDimensionInfo& info);
  void (*set)(ZaDimensionInfo& info, const ZaDbDimVarValue& value);
};

/// The variables that style records and overrides file by group code, in
/// the order a style record writes them; null for an unknown code.
const ZaDbDimVarDesc* zaDbDimVarByCode(int code);
const ZaDbDimVarDesc* zaDbDimVarBegin();
const ZaDbDimVarDesc* zaDbDimVarEnd();

/// Record of a dimension style: the dimension variables.
class ZaDbDimStyleTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  /// After a file of R2004 or older: the variables its records cannot hold
  /// taken back from their extended data, which is removed, and from the
  /// sections of the round-trip xrecord (ZaDbDimStyleRoundTrip.cpp).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbSymbolTableRecordImpl::composeForLoad;
  /// Before an older file is written (host SAVEROUNDTRIP on): R2000 and
  /// R2004 targets get the R2007 variables as extended data; R14 and older
  /// DWG targets the R2000 variables, DWG targets before R2010 the R2010
  /// variables as sections of the round-trip xrecord
  /// (ZaDbDimStyleRoundTripSections.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  /// Section readers, `rb` on the section's 102 item and left behind what
  /// was read; the R14 reader answers false when the section does not open
  /// with its 1000 and 1002 items.
  bool readR14Roundtrip(ZaSmartPtr<ZaResBuf>& rb);
  void readR2010Roundtrip(ZaSmartPtr<ZaResBuf>& rb);
  /// Reads and unlinks both known sections of a round-trip chain; true when
  /// a well-formed R14 section was read.
  bool takeRoundTripSections(ZaSmartPtr<ZaResBuf>& chain);

  /// Values kept in the record's extended data at every version
  /// (ZaDbDimStyleXData.cpp): the jog symbol height (0 when absent),
  /// DIMTALN (false when absent) and DIMBREAK (0.125 when absent, 3.75 in a
  /// drawing of metric measurement). The setters change or append their
  /// pair only and register the application in the record's drawing; a
  /// code item that is no integer raises ZaError_InvalidResBuf.
  static double jogSymbolHeight(const ZaDbObject* record);
  static void setJogSymbolHeight(ZaDbObject* record, double height);
  static bool getDimTALN(const ZaDbObject* record);
  static void setDimTALN(ZaDbObject* record, bool on);
  double getDimBREAK(const ZaDbObject* record) const;
  void setDimBREAK(ZaDbObject* record, double size);

  /// Re-codes DIMPOST and DIMAPOST of older DWG files (text, database,
  /// text style); installed by the module that owns the text decoder.
  using TextCoder = ZaString (*)(const ZaString& text, ZaDbDatabase* db, const ZaDbObjectId& style);
  static void setTextCoder(TextCoder coder);
  static TextCoder textCoder();

  /// Set by every change of the variables and when the record is read in
  /// from memory (copy, undo); dimensions on the style rebuild while it is
  /// set.
  void markChanged() {
    m_modifiedForRecompute = true;
    ++m_revision;
  }
  /// A record read from a drawing file is the style its dimensions were
  /// stored with: their blocks stay as stored, so only the revision moves.
  void markRead(ZaDb::FilerType type) {
    if (type == ZaDb::kFileFiler) ++m_revision;
    else markChanged();
  }
  /// False also clears the modified-for-recompute flag.
  void setModified(bool value) override;
  /// The style's revision (0 for a null or other object).
  static std::int32_t getRevision(const ZaDbObject* object);
  static bool isModifiedForRecompute(const ZaDbObject* object);

  ZaDimensionInfo m_vars;
  std::int32_t m_revision = 0;
  bool m_modifiedForRecompute = false;
};

/// A dimension style.
class ZaDbDimStyleTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimStyleTableRecord);
  ZaDbDimStyleTableRecord();

  /// The variables, read and written as a whole.
  ZaDimensionInfo dimensionInfo() const;
  void setDimensionInfo(const ZaDimensionInfo& info);

  /// The jog symbol height of the style's extended data; 1.5 when it
  /// stores none or zero.
  double jogSymbolHeight() const;
  void setJogSymbolHeight(double height);
  bool getDIMTALN() const;
  void setDIMTALN(bool on);
  double getDIMBREAK() const;
  void setDIMBREAK(double size);

  /// Groups of the published DIMSTYLE record; arrow names (5, 6, 7) are
  /// looked up as arrowhead blocks when the database has a block table.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// R2000 and later: each variable written when it differs from its
  /// default (all for a listing or a filer that asks for defaults), the
  /// text style id always. R13 and R14: the groups of those versions, all
  /// of them, arrows by name and the combined unit and fit values.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Name, flags and the groups of R12 files, all of them.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// The R12 record: name, flags and the variables in one section.
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  /// A drawing file's style dependent on an external reference is dropped:
  /// reported to the filer's audit, erased, eWasErased answered.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  ZaDbDimStyleTableRecordImpl* dimStyleImpl() const {
    return static_cast<ZaDbDimStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }

  /// The variables a DWG file carries after the symbol-table part, in the
  /// layout of the visitor's version (R13 and R14 differ from R2000 on);
  /// the forms that are not a variable each (the R14 flags byte, the
  /// combined fit and unit values, arrows by block name, colours by index
  /// and a reserved bit) are hooks.
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  template <class Self, class V>
  static void dwgFieldsR14(Self& r, V& v);
  template <class Self, class V>
  static void dwgFieldsR2000(Self& r, V& v);

  /// The DXF groups of R2000 and later files in group-code order, each
  /// written when it differs from its default (the text style always); the
  /// readers of every version take their groups from this list. Hooks:
  /// arrows by block name and the combined unit and fit values (written
  /// for a bag only, never), the text background colour index after 69.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);
  /// The DXF groups R12 to R14 files write, all of them, in their order:
  /// those of R12 (the R12 form, the whole list for a visitor of R12),
  /// then those R13 and R14 add, DIMADEC only when it is set and the
  /// combined fit value only when it is not 0.
  template <class Self, class V>
  static void dxfFieldsR14(Self& r, V& v);

 private:
  ZaResult dropDependentStyle(ZaDbDwgFiler* filer);
  void dxfInGroups(ZaDbDxfFiler* filer, int code);
};

/// The hooks of the DWG and DXF layouts.
namespace ZaDbDimStyleTableRecordFields {
inline constexpr ZaDbFieldDecl kFlagsByte{"flagsByte"};
inline constexpr ZaDbFieldDecl kFit{"dimfit", 287};
inline constexpr ZaDbFieldDecl kUnit{"dimunit", 270};
inline constexpr ZaDbFieldDecl kReserved{"reserved"};
inline constexpr ZaDbFieldDecl kArrowName{"dimblkName", 5};
inline constexpr ZaDbFieldDecl kArrow1Name{"dimblk1Name", 6};
inline constexpr ZaDbFieldDecl kArrow2Name{"dimblk2Name", 7};
inline constexpr ZaDbFieldDecl kDimensionLineColorIndex{"dimclrdIndex", 176};
inline constexpr ZaDbFieldDecl kExtensionLineColorIndex{"dimclreIndex", 177};
inline constexpr ZaDbFieldDecl kTextColorIndex{"dimclrtIndex", 178};
inline constexpr ZaDbFieldDecl kFillColorIndex{"dimtfillclrIndex", 70};
}  // namespace ZaDbDimStyleTableRecordFields

/// Files a dimension variable through its getter and setter as the file's
/// type `U`: a writer the getter's value, a reader the value it read (the
/// current one when the version leaves the field out).
template <class U, class Info, class T, class File>
void zaDbDimVarFiled(Info& info, T (ZaDimensionInfo::*get)() const, void (ZaDimensionInfo::*set)(const T&), File file) {
  U value = U((info.*get)());
  file(value);
  if constexpr (!std::is_const_v<Info>) (info.*set)(T(value));
}

/// The variables at their defaults, which DXF writers leave out.
const ZaDimensionInfo& zaDbDimVarDefaults();

/// A colour variable as the DXF group of its index: a reader sets the
/// variable (to the index colour) only when it read the group, so a true
/// colour the group would not carry stays.
template <class Info, class V>
void zaDbDimVarDxfColorIndex(Info& info, ZaCmColor (ZaDimensionInfo::*get)() const,
                             void (ZaDimensionInfo::*set)(const ZaCmColor&), const ZaDbFieldDecl& f, V& v) {
  if constexpr (std::is_const_v<Info>) {
    v.i16Wide(f, (info.*get)().colorIndex());
  } else {
    constexpr std::int32_t kUnread = INT32_MIN;
    std::int32_t index = kUnread;
    v.i16Wide(f, index);
    if (index == kUnread) return;
    ZaCmColor color;
    color.setColorIndex(std::int16_t(index));
    (info.*set)(color);
  }
}

/// Files a dimension variable as the DXF group `code`, in the form its
/// type and the group take: reals, strings, ids (hard pointers), colours
/// by index, unsigned bytes in 280 to 289, a flag in 290, 32 bits in 90,
/// other integers (booleans as 0 and 1) in 16 bits. `always`: written
/// even at its default.
template <int code, class Info, class T, class V>
void zaDbDimVarDxf(Info& info, T (ZaDimensionInfo::*get)() const, void (ZaDimensionInfo::*set)(const T&),
                   const char* name, bool always, V& v) {
  const T dflt = (zaDbDimVarDefaults().*get)();
  auto decl = [&](double d) { return ZaDbFieldDecl{name, code, d, ZaDb::kDHL_MC0_0, ZaDb::kDHL_Max, always}; };
  if constexpr (std::is_same_v<T, double>)
    zaDbDimVarFiled<double>(info, get, set, [&](auto&& x) { v.real(decl(dflt), x); });
  else if constexpr (std::is_same_v<T, ZaString>)
    zaDbDimVarFiled<ZaString>(info, get, set, [&](auto&& x) { v.string(decl(0.0), x); });
  else if constexpr (std::is_same_v<T, ZaDbObjectId>)
    zaDbDimVarFiled<ZaDbObjectId>(info, get, set, [&](auto&& x) { v.hardPointer(decl(0.0), x); });
  else if constexpr (std::is_same_v<T, ZaCmColor>)
    zaDbDimVarDxfColorIndex(info, get, set, decl(dflt.colorIndex()), v);
  else if constexpr (code >= 280 && code <= 289)
    zaDbDimVarFiled<std::uint8_t>(info, get, set, [&](auto&& x) { v.ubyte(decl(std::uint8_t(dflt)), x); });
  else if constexpr (code == 290)
    zaDbDimVarFiled<bool>(info, get, set, [&](auto&& x) { v.boolean(decl(bool(dflt)), x); });
  else if constexpr (code == 90)
    zaDbDimVarFiled<std::int32_t>(info, get, set, [&](auto&& x) { v.i32(decl(std::int32_t(dflt)), x); });
  else
    zaDbDimVarFiled<std::int16_t>(info, get, set, [&](auto&& x) { v.i16(decl(std::int16_t(dflt)), x); });
}

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFields(Self& r, V& v) {
  if (v.filedVersion() <= ZaDb::kDHL_1014) dwgFieldsR14(r, v);
  else dwgFieldsR2000(r, v);
}

// zaDbDimStyleDwg14_name and zaDbDimStyleDwg_name: each dimension
// variable filed in the R14 and in the later layout of the record, in the
// DWG form and from the version ZA_DB_DIMVAR_CODES gives it (DXF group
// code as its field's); none for a variable the layout files by a hook.
// zaDbDimStyleDxf_name: the variable as its DXF group, `always` written
// even at its default.
#define ZA_DB_DIMSTYLE_FILE(U, CALL, N, Set, code, since)                                          \
  zaDbDimVarFiled<U>(vars, &ZaDimensionInfo::N, &ZaDimensionInfo::set##Set,                       \
                     [&](auto&& x) { v.CALL({#N, code, 0.0, since}, x); });
#define ZA_DB_DIMSTYLE_FORM_No(N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Hook(N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Bit(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(bool, boolean, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Byte(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(std::uint8_t, u8, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Short(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(std::int16_t, i16, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Real(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(double, real, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Text(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(ZaString, string, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Color(N, Set, code, since) ZA_DB_DIMSTYLE_FILE(ZaCmColor, color, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FORM_Pointer(N, Set, code, since) \
  ZA_DB_DIMSTYLE_FILE(ZaDbObjectId, hardPointer, N, Set, code, since)
#define ZA_DB_DIMSTYLE_FIELDS(N, Set, code, kind, dwg14, dwg, above)                                \
  template <class Info, class V>                                                                   \
  void zaDbDimStyleDwg14_##N([[maybe_unused]] Info& vars, [[maybe_unused]] V& v) {                  \
    ZA_DB_DIMSTYLE_FORM_##dwg14(N, Set, code, ZaDb::kDHL_MC0_0)                                    \
  }                                                                                                \
  template <class Info, class V>                                                                   \
  void zaDbDimStyleDwg_##N(Info& vars, V& v) {                                                      \
    ZA_DB_DIMSTYLE_FORM_##dwg(N, Set, code, zaDbDimStyleSince(above))                              \
  }                                                                                                \
  template <class Info, class V>                                                                   \
  void zaDbDimStyleDxf_##N(Info& vars, V& v, bool always = false) {                                 \
    zaDbDimVarDxf<code>(vars, &ZaDimensionInfo::N, &ZaDimensionInfo::set##Set, #N, always, v);      \
  }
/// The first version of a variable filed after the version `above` (the
/// R2000 layout's own variables: every version of that layout).
constexpr ZaDb::DwgVersion zaDbDimStyleSince(int above) {
  return above > ZaDb::kDHL_1014 ? ZaDb::DwgVersion(above + 1) : ZaDb::kDHL_MC0_0;
}
ZA_DB_DIMVAR_CODES(ZA_DB_DIMSTYLE_FIELDS)
#undef ZA_DB_DIMSTYLE_FIELDS
#undef ZA_DB_DIMSTYLE_FILE
#undef ZA_DB_DIMSTYLE_FORM_No
#undef ZA_DB_DIMSTYLE_FORM_Hook
#undef ZA_DB_DIMSTYLE_FORM_Bit
#undef ZA_DB_DIMSTYLE_FORM_Byte
#undef ZA_DB_DIMSTYLE_FORM_Short
#undef ZA_DB_DIMSTYLE_FORM_Real
#undef ZA_DB_DIMSTYLE_FORM_Text
#undef ZA_DB_DIMSTYLE_FORM_Color
#undef ZA_DB_DIMSTYLE_FORM_Pointer

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFieldsR14(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  std::conditional_t<std::is_const_v<Self>, const ZaDimensionInfo, ZaDimensionInfo>& vars = r.dimStyleImpl()->m_vars;
  v.hook(kFlagsByte);
  zaDbDimStyleDwg14_dimsah(vars, v);
  zaDbDimStyleDwg14_dimtix(vars, v);
  zaDbDimStyleDwg14_dimsoxd(vars, v);
  zaDbDimStyleDwg14_dimaltd(vars, v);
  zaDbDimStyleDwg14_dimzin(vars, v);
  zaDbDimStyleDwg14_dimsd1(vars, v);
  zaDbDimStyleDwg14_dimsd2(vars, v);
  zaDbDimStyleDwg14_dimtolj(vars, v);
  zaDbDimStyleDwg14_dimjust(vars, v);
  v.hook(kFit);
  zaDbDimStyleDwg14_dimupt(vars, v);
  zaDbDimStyleDwg14_dimtzin(vars, v);
  zaDbDimStyleDwg14_dimaltz(vars, v);
  zaDbDimStyleDwg14_dimalttz(vars, v);
  zaDbDimStyleDwg14_dimtad(vars, v);
  v.hook(kUnit);
  zaDbDimStyleDwg14_dimaunit(vars, v);
  zaDbDimStyleDwg14_dimdec(vars, v);
  zaDbDimStyleDwg14_dimtdec(vars, v);
  zaDbDimStyleDwg14_dimaltu(vars, v);
  zaDbDimStyleDwg14_dimalttd(vars, v);
  zaDbDimStyleDwg14_dimscale(vars, v);
  zaDbDimStyleDwg14_dimasz(vars, v);
  zaDbDimStyleDwg14_dimexo(vars, v);
  zaDbDimStyleDwg14_dimdli(vars, v);
  zaDbDimStyleDwg14_dimexe(vars, v);
  zaDbDimStyleDwg14_dimrnd(vars, v);
  zaDbDimStyleDwg14_dimdle(vars, v);
  zaDbDimStyleDwg14_dimtp(vars, v);
  zaDbDimStyleDwg14_dimtm(vars, v);
  zaDbDimStyleDwg14_dimtxt(vars, v);
  zaDbDimStyleDwg14_dimcen(vars, v);
  zaDbDimStyleDwg14_dimtsz(vars, v);
  zaDbDimStyleDwg14_dimaltf(vars, v);
  zaDbDimStyleDwg14_dimlfac(vars, v);
  zaDbDimStyleDwg14_dimtvp(vars, v);
  zaDbDimStyleDwg14_dimtfac(vars, v);
  zaDbDimStyleDwg14_dimgap(vars, v);
  zaDbDimStyleDwg14_dimpost(vars, v);
  zaDbDimStyleDwg14_dimapost(vars, v);
  v.hook(kArrowName);
  v.hook(kArrow1Name);
  v.hook(kArrow2Name);
  v.hook(kDimensionLineColorIndex);
  v.hook(kExtensionLineColorIndex);
  v.hook(kTextColorIndex);
  v.hook(kReserved);
  zaDbDimStyleDwg14_dimtxsty(vars, v);
}

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFieldsR2000(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  std::conditional_t<std::is_const_v<Self>, const ZaDimensionInfo, ZaDimensionInfo>& vars = r.dimStyleImpl()->m_vars;
  zaDbDimStyleDwg_dimpost(vars, v);
  zaDbDimStyleDwg_dimapost(vars, v);
  zaDbDimStyleDwg_dimscale(vars, v);
  zaDbDimStyleDwg_dimasz(vars, v);
  zaDbDimStyleDwg_dimexo(vars, v);
  zaDbDimStyleDwg_dimdli(vars, v);
  zaDbDimStyleDwg_dimexe(vars, v);
  zaDbDimStyleDwg_dimrnd(vars, v);
  zaDbDimStyleDwg_dimdle(vars, v);
  zaDbDimStyleDwg_dimtp(vars, v);
  zaDbDimStyleDwg_dimtm(vars, v);
  zaDbDimStyleDwg_dimfxl(vars, v);
  zaDbDimStyleDwg_dimjogang(vars, v);
  zaDbDimStyleDwg_dimtfill(vars, v);
  zaDbDimStyleDwg_dimtfillclr(vars, v);
  zaDbDimStyleDwg_dimtol(vars, v);
  zaDbDimStyleDwg_dimlim(vars, v);
  zaDbDimStyleDwg_dimtih(vars, v);
  zaDbDimStyleDwg_dimtoh(vars, v);
  zaDbDimStyleDwg_dimse1(vars, v);
  zaDbDimStyleDwg_dimse2(vars, v);
  zaDbDimStyleDwg_dimtad(vars, v);
  zaDbDimStyleDwg_dimzin(vars, v);
  zaDbDimStyleDwg_dimazin(vars, v);
  zaDbDimStyleDwg_dimarcsym(vars, v);
  zaDbDimStyleDwg_dimtxt(vars, v);
  zaDbDimStyleDwg_dimcen(vars, v);
  zaDbDimStyleDwg_dimtsz(vars, v);
  zaDbDimStyleDwg_dimaltf(vars, v);
  zaDbDimStyleDwg_dimlfac(vars, v);
  zaDbDimStyleDwg_dimtvp(vars, v);
  zaDbDimStyleDwg_dimtfac(vars, v);
  zaDbDimStyleDwg_dimgap(vars, v);
  zaDbDimStyleDwg_dimaltrnd(vars, v);
  zaDbDimStyleDwg_dimalt(vars, v);
  zaDbDimStyleDwg_dimaltd(vars, v);
  zaDbDimStyleDwg_dimtofl(vars, v);
  zaDbDimStyleDwg_dimsah(vars, v);
  zaDbDimStyleDwg_dimtix(vars, v);
  zaDbDimStyleDwg_dimsoxd(vars, v);
  zaDbDimStyleDwg_dimclrd(vars, v);
  zaDbDimStyleDwg_dimclre(vars, v);
  zaDbDimStyleDwg_dimclrt(vars, v);
  zaDbDimStyleDwg_dimadec(vars, v);
  zaDbDimStyleDwg_dimdec(vars, v);
  zaDbDimStyleDwg_dimtdec(vars, v);
  zaDbDimStyleDwg_dimaltu(vars, v);
  zaDbDimStyleDwg_dimalttd(vars, v);
  zaDbDimStyleDwg_dimaunit(vars, v);
  zaDbDimStyleDwg_dimfrac(vars, v);
  zaDbDimStyleDwg_dimlunit(vars, v);
  zaDbDimStyleDwg_dimdsep(vars, v);
  zaDbDimStyleDwg_dimtmove(vars, v);
  zaDbDimStyleDwg_dimjust(vars, v);
  zaDbDimStyleDwg_dimsd1(vars, v);
  zaDbDimStyleDwg_dimsd2(vars, v);
  zaDbDimStyleDwg_dimtolj(vars, v);
  zaDbDimStyleDwg_dimtzin(vars, v);
  zaDbDimStyleDwg_dimaltz(vars, v);
  zaDbDimStyleDwg_dimalttz(vars, v);
  zaDbDimStyleDwg_dimupt(vars, v);
  zaDbDimStyleDwg_dimatfit(vars, v);
  zaDbDimStyleDwg_dimfxlon(vars, v);
  zaDbDimStyleDwg_dimtxtdirection(vars, v);
  zaDbDimStyleDwg_dimaltmzf(vars, v);
  zaDbDimStyleDwg_dimaltmzs(vars, v);
  zaDbDimStyleDwg_dimmzf(vars, v);
  zaDbDimStyleDwg_dimmzs(vars, v);
  zaDbDimStyleDwg_dimlwd(vars, v);
  zaDbDimStyleDwg_dimlwe(vars, v);
  v.hook(kReserved);
  zaDbDimStyleDwg_dimtxsty(vars, v);
  zaDbDimStyleDwg_dimldrblk(vars, v);
  zaDbDimStyleDwg_dimblk(vars, v);
  zaDbDimStyleDwg_dimblk1(vars, v);
  zaDbDimStyleDwg_dimblk2(vars, v);
  zaDbDimStyleDwg_dimltype(vars, v);
  zaDbDimStyleDwg_dimltex1(vars, v);
  zaDbDimStyleDwg_dimltex2(vars, v);
}

// The text background colour (70, a hook after 69) and the R2010
// variables (294 to 298) are no groups of the record: files of the
// versions before keep them in the record's extended data.
template <class Self, class V>
void ZaDbDimStyleTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  std::conditional_t<std::is_const_v<Self>, const ZaDimensionInfo, ZaDimensionInfo>& vars = r.dimStyleImpl()->m_vars;
  v.hook(kArrowName);
  v.hook(kArrow1Name);
  v.hook(kArrow2Name);
  zaDbDimStyleDxf_dimpost(vars, v);
  zaDbDimStyleDxf_dimapost(vars, v);
  zaDbDimStyleDxf_dimscale(vars, v);
  zaDbDimStyleDxf_dimasz(vars, v);
  zaDbDimStyleDxf_dimexo(vars, v);
  zaDbDimStyleDxf_dimdli(vars, v);
  zaDbDimStyleDxf_dimexe(vars, v);
  zaDbDimStyleDxf_dimrnd(vars, v);
  zaDbDimStyleDxf_dimdle(vars, v);
  zaDbDimStyleDxf_dimtp(vars, v);
  zaDbDimStyleDxf_dimtm(vars, v);
  zaDbDimStyleDxf_dimfxl(vars, v);
  zaDbDimStyleDxf_dimjogang(vars, v);
  zaDbDimStyleDxf_dimtfill(vars, v);
  v.hook(kFillColorIndex);
  zaDbDimStyleDxf_dimtol(vars, v);
  zaDbDimStyleDxf_dimlim(vars, v);
  zaDbDimStyleDxf_dimtih(vars, v);
  zaDbDimStyleDxf_dimtoh(vars, v);
  zaDbDimStyleDxf_dimse1(vars, v);
  zaDbDimStyleDxf_dimse2(vars, v);
  zaDbDimStyleDxf_dimtad(vars, v);
  zaDbDimStyleDxf_dimzin(vars, v);
  zaDbDimStyleDxf_dimazin(vars, v);
  zaDbDimStyleDxf_dimarcsym(vars, v);
  zaDbDimStyleDxf_dimtxt(vars, v);
  zaDbDimStyleDxf_dimcen(vars, v);
  zaDbDimStyleDxf_dimtsz(vars, v);
  zaDbDimStyleDxf_dimaltf(vars, v);
  zaDbDimStyleDxf_dimlfac(vars, v);
  zaDbDimStyleDxf_dimtvp(vars, v);
  zaDbDimStyleDxf_dimtfac(vars, v);
  zaDbDimStyleDxf_dimgap(vars, v);
  zaDbDimStyleDxf_dimaltrnd(vars, v);
  zaDbDimStyleDxf_dimalt(vars, v);
  zaDbDimStyleDxf_dimaltd(vars, v);
  zaDbDimStyleDxf_dimtofl(vars, v);
  zaDbDimStyleDxf_dimsah(vars, v);
  zaDbDimStyleDxf_dimtix(vars, v);
  zaDbDimStyleDxf_dimsoxd(vars, v);
  zaDbDimStyleDxf_dimclrd(vars, v);
  zaDbDimStyleDxf_dimclre(vars, v);
  zaDbDimStyleDxf_dimclrt(vars, v);
  zaDbDimStyleDxf_dimadec(vars, v);
  v.hook(kUnit);
  zaDbDimStyleDxf_dimdec(vars, v);
  zaDbDimStyleDxf_dimtdec(vars, v);
  zaDbDimStyleDxf_dimaltu(vars, v);
  zaDbDimStyleDxf_dimalttd(vars, v);
  zaDbDimStyleDxf_dimaunit(vars, v);
  zaDbDimStyleDxf_dimfrac(vars, v);
  zaDbDimStyleDxf_dimlunit(vars, v);
  zaDbDimStyleDxf_dimdsep(vars, v);
  zaDbDimStyleDxf_dimtmove(vars, v);
  zaDbDimStyleDxf_dimjust(vars, v);
  zaDbDimStyleDxf_dimsd1(vars, v);
  zaDbDimStyleDxf_dimsd2(vars, v);
  zaDbDimStyleDxf_dimtolj(vars, v);
  zaDbDimStyleDxf_dimtzin(vars, v);
  zaDbDimStyleDxf_dimaltz(vars, v);
  zaDbDimStyleDxf_dimalttz(vars, v);
  v.hook(kFit);
  zaDbDimStyleDxf_dimupt(vars, v);
  zaDbDimStyleDxf_dimatfit(vars, v);
  zaDbDimStyleDxf_dimfxlon(vars, v);
  zaDbDimStyleDxf_dimtxsty(vars, v, true);
  zaDbDimStyleDxf_dimldrblk(vars, v);
  zaDbDimStyleDxf_dimblk(vars, v);
  zaDbDimStyleDxf_dimblk1(vars, v);
  zaDbDimStyleDxf_dimblk2(vars, v);
  zaDbDimStyleDxf_dimltype(vars, v);
  zaDbDimStyleDxf_dimltex1(vars, v);
  zaDbDimStyleDxf_dimltex2(vars, v);
  zaDbDimStyleDxf_dimlwd(vars, v);
  zaDbDimStyleDxf_dimlwe(vars, v);
}

template <class Self, class V>
void ZaDbDimStyleTableRecord::dxfFieldsR14(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  std::conditional_t<std::is_const_v<Self>, const ZaDimensionInfo, ZaDimensionInfo>& vars = r.dimStyleImpl()->m_vars;
  constexpr bool kAll = true;
  zaDbDimStyleDxf_dimpost(vars, v, kAll);
  zaDbDimStyleDxf_dimapost(vars, v, kAll);
  v.hook(kArrowName);
  v.hook(kArrow1Name);
  v.hook(kArrow2Name);
  zaDbDimStyleDxf_dimscale(vars, v, kAll);
  zaDbDimStyleDxf_dimasz(vars, v, kAll);
  zaDbDimStyleDxf_dimexo(vars, v, kAll);
  zaDbDimStyleDxf_dimdli(vars, v, kAll);
  zaDbDimStyleDxf_dimexe(vars, v, kAll);
  zaDbDimStyleDxf_dimrnd(vars, v, kAll);
  zaDbDimStyleDxf_dimdle(vars, v, kAll);
  zaDbDimStyleDxf_dimtp(vars, v, kAll);
  zaDbDimStyleDxf_dimtm(vars, v, kAll);
  zaDbDimStyleDxf_dimtxt(vars, v, kAll);
  zaDbDimStyleDxf_dimcen(vars, v, kAll);
  zaDbDimStyleDxf_dimtsz(vars, v, kAll);
  zaDbDimStyleDxf_dimaltf(vars, v, kAll);
  zaDbDimStyleDxf_dimlfac(vars, v, kAll);
  zaDbDimStyleDxf_dimtvp(vars, v, kAll);
  zaDbDimStyleDxf_dimtfac(vars, v, kAll);
  zaDbDimStyleDxf_dimgap(vars, v, kAll);
  zaDbDimStyleDxf_dimtol(vars, v, kAll);
  zaDbDimStyleDxf_dimlim(vars, v, kAll);
  zaDbDimStyleDxf_dimtih(vars, v, kAll);
  zaDbDimStyleDxf_dimtoh(vars, v, kAll);
  zaDbDimStyleDxf_dimse1(vars, v, kAll);
  zaDbDimStyleDxf_dimse2(vars, v, kAll);
  zaDbDimStyleDxf_dimtad(vars, v, kAll);
  zaDbDimStyleDxf_dimzin(vars, v, kAll);
  zaDbDimStyleDxf_dimalt(vars, v, kAll);
  zaDbDimStyleDxf_dimaltd(vars, v, kAll);
  zaDbDimStyleDxf_dimtofl(vars, v, kAll);
  zaDbDimStyleDxf_dimsah(vars, v, kAll);
  zaDbDimStyleDxf_dimtix(vars, v, kAll);
  zaDbDimStyleDxf_dimsoxd(vars, v, kAll);
  zaDbDimStyleDxf_dimclrd(vars, v, kAll);
  zaDbDimStyleDxf_dimclre(vars, v, kAll);
  zaDbDimStyleDxf_dimclrt(vars, v, kAll);
  if (v.filedVersion() <= ZaDb::kDHL_1009) return;
  zaDbDimStyleDxf_dimadec(vars, v);
  v.hook(kUnit);
  zaDbDimStyleDxf_dimdec(vars, v, kAll);
  zaDbDimStyleDxf_dimtdec(vars, v, kAll);
  zaDbDimStyleDxf_dimaltu(vars, v, kAll);
  zaDbDimStyleDxf_dimalttd(vars, v, kAll);
  zaDbDimStyleDxf_dimtxsty(vars, v, kAll);
  zaDbDimStyleDxf_dimaunit(vars, v, kAll);
  zaDbDimStyleDxf_dimjust(vars, v, kAll);
  zaDbDimStyleDxf_dimsd1(vars, v, kAll);
  zaDbDimStyleDxf_dimsd2(vars, v, kAll);
  zaDbDimStyleDxf_dimtolj(vars, v, kAll);
  zaDbDimStyleDxf_dimtzin(vars, v, kAll);
  zaDbDimStyleDxf_dimaltz(vars, v, kAll);
  zaDbDimStyleDxf_dimalttz(vars, v, kAll);
  v.hook(kFit);
  zaDbDimStyleDxf_dimupt(vars, v, kAll);
}
