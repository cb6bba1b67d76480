// The dimension style record (its dimension variables, filed in DXF under
// the group codes of the published DIMSTYLE record) and the table of
// dimension variables by group code that style records and the overrides
// of dimensions share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"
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

 private:
  ZaResult dropDependentStyle(ZaDbDwgFiler* filer);
  void dxfInGroup(ZaDbDxfFiler* filer, int code);
};

/// The hooks of the DWG layouts.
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

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFields(Self& r, V& v) {
  if (v.filedVersion() <= ZaDb::kDHL_1014) dwgFieldsR14(r, v);
  else dwgFieldsR2000(r, v);
}

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFieldsR14(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  using I = ZaDimensionInfo;
  std::conditional_t<std::is_const_v<Self>, const I, I>& vars = r.dimStyleImpl()->m_vars;
  v.hook(kFlagsByte);
  zaDbDimVarFiled<bool>(vars, &I::dimsah, &I::setDimsah, [&](auto&& x) { v.boolean({"dimsah", 173}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtix, &I::setDimtix, [&](auto&& x) { v.boolean({"dimtix", 174}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsoxd, &I::setDimsoxd, [&](auto&& x) { v.boolean({"dimsoxd", 175}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimaltd, &I::setDimaltd, [&](auto&& x) { v.u8({"dimaltd", 171}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimzin, &I::setDimzin, [&](auto&& x) { v.u8({"dimzin", 78}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsd1, &I::setDimsd1, [&](auto&& x) { v.boolean({"dimsd1", 281}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsd2, &I::setDimsd2, [&](auto&& x) { v.boolean({"dimsd2", 282}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimtolj, &I::setDimtolj, [&](auto&& x) { v.u8({"dimtolj", 283}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimjust, &I::setDimjust, [&](auto&& x) { v.u8({"dimjust", 280}, x); });
  v.hook(kFit);
  zaDbDimVarFiled<bool>(vars, &I::dimupt, &I::setDimupt, [&](auto&& x) { v.boolean({"dimupt", 288}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimtzin, &I::setDimtzin, [&](auto&& x) { v.u8({"dimtzin", 284}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimaltz, &I::setDimaltz, [&](auto&& x) { v.u8({"dimaltz", 285}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimalttz, &I::setDimalttz, [&](auto&& x) { v.u8({"dimalttz", 286}, x); });
  zaDbDimVarFiled<std::uint8_t>(vars, &I::dimtad, &I::setDimtad, [&](auto&& x) { v.u8({"dimtad", 77}, x); });
  v.hook(kUnit);
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaunit, &I::setDimaunit, [&](auto&& x) { v.i16({"dimaunit", 275}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimdec, &I::setDimdec, [&](auto&& x) { v.i16({"dimdec", 271}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtdec, &I::setDimtdec, [&](auto&& x) { v.i16({"dimtdec", 272}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaltu, &I::setDimaltu, [&](auto&& x) { v.i16({"dimaltu", 273}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimalttd, &I::setDimalttd, [&](auto&& x) { v.i16({"dimalttd", 274}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimscale, &I::setDimscale, [&](auto&& x) { v.real({"dimscale", 40}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimasz, &I::setDimasz, [&](auto&& x) { v.real({"dimasz", 41}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimexo, &I::setDimexo, [&](auto&& x) { v.real({"dimexo", 42}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimdli, &I::setDimdli, [&](auto&& x) { v.real({"dimdli", 43}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimexe, &I::setDimexe, [&](auto&& x) { v.real({"dimexe", 44}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimrnd, &I::setDimrnd, [&](auto&& x) { v.real({"dimrnd", 45}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimdle, &I::setDimdle, [&](auto&& x) { v.real({"dimdle", 46}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtp, &I::setDimtp, [&](auto&& x) { v.real({"dimtp", 47}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtm, &I::setDimtm, [&](auto&& x) { v.real({"dimtm", 48}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtxt, &I::setDimtxt, [&](auto&& x) { v.real({"dimtxt", 140}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimcen, &I::setDimcen, [&](auto&& x) { v.real({"dimcen", 141}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtsz, &I::setDimtsz, [&](auto&& x) { v.real({"dimtsz", 142}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimaltf, &I::setDimaltf, [&](auto&& x) { v.real({"dimaltf", 143}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimlfac, &I::setDimlfac, [&](auto&& x) { v.real({"dimlfac", 144}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtvp, &I::setDimtvp, [&](auto&& x) { v.real({"dimtvp", 145}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtfac, &I::setDimtfac, [&](auto&& x) { v.real({"dimtfac", 146}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimgap, &I::setDimgap, [&](auto&& x) { v.real({"dimgap", 147}, x); });
  zaDbDimVarFiled<ZaString>(vars, &I::dimpost, &I::setDimpost, [&](auto&& x) { v.string({"dimpost", 3}, x); });
  zaDbDimVarFiled<ZaString>(vars, &I::dimapost, &I::setDimapost, [&](auto&& x) { v.string({"dimapost", 4}, x); });
  v.hook(kArrowName);
  v.hook(kArrow1Name);
  v.hook(kArrow2Name);
  v.hook(kDimensionLineColorIndex);
  v.hook(kExtensionLineColorIndex);
  v.hook(kTextColorIndex);
  v.hook(kReserved);
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimtxsty, &I::setDimtxsty,
                                [&](auto&& x) { v.hardPointer({"dimtxsty", 340}, x); });
}

template <class Self, class V>
void ZaDbDimStyleTableRecord::dwgFieldsR2000(Self& r, V& v) {
  using namespace ZaDbDimStyleTableRecordFields;
  using I = ZaDimensionInfo;
  std::conditional_t<std::is_const_v<Self>, const I, I>& vars = r.dimStyleImpl()->m_vars;
  zaDbDimVarFiled<ZaString>(vars, &I::dimpost, &I::setDimpost, [&](auto&& x) { v.string({"dimpost", 3}, x); });
  zaDbDimVarFiled<ZaString>(vars, &I::dimapost, &I::setDimapost, [&](auto&& x) { v.string({"dimapost", 4}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimscale, &I::setDimscale, [&](auto&& x) { v.real({"dimscale", 40}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimasz, &I::setDimasz, [&](auto&& x) { v.real({"dimasz", 41}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimexo, &I::setDimexo, [&](auto&& x) { v.real({"dimexo", 42}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimdli, &I::setDimdli, [&](auto&& x) { v.real({"dimdli", 43}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimexe, &I::setDimexe, [&](auto&& x) { v.real({"dimexe", 44}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimrnd, &I::setDimrnd, [&](auto&& x) { v.real({"dimrnd", 45}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimdle, &I::setDimdle, [&](auto&& x) { v.real({"dimdle", 46}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtp, &I::setDimtp, [&](auto&& x) { v.real({"dimtp", 47}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtm, &I::setDimtm, [&](auto&& x) { v.real({"dimtm", 48}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimfxl, &I::setDimfxl,
                          [&](auto&& x) { v.real({"dimfxl", 49, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimjogang, &I::setDimjogang,
                          [&](auto&& x) { v.real({"dimjogang", 50, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtfill, &I::setDimtfill,
                                [&](auto&& x) { v.i16({"dimtfill", 69, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<ZaCmColor>(vars, &I::dimtfillclr, &I::setDimtfillclr,
                             [&](auto&& x) { v.color({"dimtfillclr", 70, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtol, &I::setDimtol, [&](auto&& x) { v.boolean({"dimtol", 71}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimlim, &I::setDimlim, [&](auto&& x) { v.boolean({"dimlim", 72}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtih, &I::setDimtih, [&](auto&& x) { v.boolean({"dimtih", 73}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtoh, &I::setDimtoh, [&](auto&& x) { v.boolean({"dimtoh", 74}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimse1, &I::setDimse1, [&](auto&& x) { v.boolean({"dimse1", 75}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimse2, &I::setDimse2, [&](auto&& x) { v.boolean({"dimse2", 76}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtad, &I::setDimtad, [&](auto&& x) { v.i16({"dimtad", 77}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimzin, &I::setDimzin, [&](auto&& x) { v.i16({"dimzin", 78}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimazin, &I::setDimazin, [&](auto&& x) { v.i16({"dimazin", 79}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimarcsym, &I::setDimarcsym,
                                [&](auto&& x) { v.i16({"dimarcsym", 90, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtxt, &I::setDimtxt, [&](auto&& x) { v.real({"dimtxt", 140}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimcen, &I::setDimcen, [&](auto&& x) { v.real({"dimcen", 141}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtsz, &I::setDimtsz, [&](auto&& x) { v.real({"dimtsz", 142}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimaltf, &I::setDimaltf, [&](auto&& x) { v.real({"dimaltf", 143}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimlfac, &I::setDimlfac, [&](auto&& x) { v.real({"dimlfac", 144}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtvp, &I::setDimtvp, [&](auto&& x) { v.real({"dimtvp", 145}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimtfac, &I::setDimtfac, [&](auto&& x) { v.real({"dimtfac", 146}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimgap, &I::setDimgap, [&](auto&& x) { v.real({"dimgap", 147}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimaltrnd, &I::setDimaltrnd, [&](auto&& x) { v.real({"dimaltrnd", 148}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimalt, &I::setDimalt, [&](auto&& x) { v.boolean({"dimalt", 170}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaltd, &I::setDimaltd, [&](auto&& x) { v.i16({"dimaltd", 171}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtofl, &I::setDimtofl, [&](auto&& x) { v.boolean({"dimtofl", 172}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsah, &I::setDimsah, [&](auto&& x) { v.boolean({"dimsah", 173}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtix, &I::setDimtix, [&](auto&& x) { v.boolean({"dimtix", 174}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsoxd, &I::setDimsoxd, [&](auto&& x) { v.boolean({"dimsoxd", 175}, x); });
  zaDbDimVarFiled<ZaCmColor>(vars, &I::dimclrd, &I::setDimclrd, [&](auto&& x) { v.color({"dimclrd", 176}, x); });
  zaDbDimVarFiled<ZaCmColor>(vars, &I::dimclre, &I::setDimclre, [&](auto&& x) { v.color({"dimclre", 177}, x); });
  zaDbDimVarFiled<ZaCmColor>(vars, &I::dimclrt, &I::setDimclrt, [&](auto&& x) { v.color({"dimclrt", 178}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimadec, &I::setDimadec, [&](auto&& x) { v.i16({"dimadec", 179}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimdec, &I::setDimdec, [&](auto&& x) { v.i16({"dimdec", 271}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtdec, &I::setDimtdec, [&](auto&& x) { v.i16({"dimtdec", 272}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaltu, &I::setDimaltu, [&](auto&& x) { v.i16({"dimaltu", 273}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimalttd, &I::setDimalttd, [&](auto&& x) { v.i16({"dimalttd", 274}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaunit, &I::setDimaunit, [&](auto&& x) { v.i16({"dimaunit", 275}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimfrac, &I::setDimfrac, [&](auto&& x) { v.i16({"dimfrac", 276}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimlunit, &I::setDimlunit, [&](auto&& x) { v.i16({"dimlunit", 277}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimdsep, &I::setDimdsep, [&](auto&& x) { v.i16({"dimdsep", 278}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtmove, &I::setDimtmove, [&](auto&& x) { v.i16({"dimtmove", 279}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimjust, &I::setDimjust, [&](auto&& x) { v.i16({"dimjust", 280}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsd1, &I::setDimsd1, [&](auto&& x) { v.boolean({"dimsd1", 281}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimsd2, &I::setDimsd2, [&](auto&& x) { v.boolean({"dimsd2", 282}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtolj, &I::setDimtolj, [&](auto&& x) { v.i16({"dimtolj", 283}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimtzin, &I::setDimtzin, [&](auto&& x) { v.i16({"dimtzin", 284}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimaltz, &I::setDimaltz, [&](auto&& x) { v.i16({"dimaltz", 285}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimalttz, &I::setDimalttz, [&](auto&& x) { v.i16({"dimalttz", 286}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimupt, &I::setDimupt, [&](auto&& x) { v.boolean({"dimupt", 288}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimatfit, &I::setDimatfit, [&](auto&& x) { v.i16({"dimatfit", 289}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimfxlon, &I::setDimfxlon,
                        [&](auto&& x) { v.boolean({"dimfxlon", 290, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<bool>(vars, &I::dimtxtdirection, &I::setDimtxtdirection,
                        [&](auto&& x) { v.boolean({"dimtxtdirection", 294, 0.0, ZaDb::kDHL_2400a}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimaltmzf, &I::setDimaltmzf,
                          [&](auto&& x) { v.real({"dimaltmzf", 295, 0.0, ZaDb::kDHL_2400a}, x); });
  zaDbDimVarFiled<ZaString>(vars, &I::dimaltmzs, &I::setDimaltmzs,
                            [&](auto&& x) { v.string({"dimaltmzs", 296, 0.0, ZaDb::kDHL_2400a}, x); });
  zaDbDimVarFiled<double>(vars, &I::dimmzf, &I::setDimmzf,
                          [&](auto&& x) { v.real({"dimmzf", 297, 0.0, ZaDb::kDHL_2400a}, x); });
  zaDbDimVarFiled<ZaString>(vars, &I::dimmzs, &I::setDimmzs,
                            [&](auto&& x) { v.string({"dimmzs", 298, 0.0, ZaDb::kDHL_2400a}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimlwd, &I::setDimlwd, [&](auto&& x) { v.i16({"dimlwd", 371}, x); });
  zaDbDimVarFiled<std::int16_t>(vars, &I::dimlwe, &I::setDimlwe, [&](auto&& x) { v.i16({"dimlwe", 372}, x); });
  v.hook(kReserved);
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimtxsty, &I::setDimtxsty,
                                [&](auto&& x) { v.hardPointer({"dimtxsty", 340}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimldrblk, &I::setDimldrblk,
                                [&](auto&& x) { v.hardPointer({"dimldrblk", 341}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimblk, &I::setDimblk, [&](auto&& x) { v.hardPointer({"dimblk", 342}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimblk1, &I::setDimblk1,
                                [&](auto&& x) { v.hardPointer({"dimblk1", 343}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimblk2, &I::setDimblk2,
                                [&](auto&& x) { v.hardPointer({"dimblk2", 344}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimltype, &I::setDimltype,
                                [&](auto&& x) { v.hardPointer({"dimltype", 345, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimltex1, &I::setDimltex1,
                                [&](auto&& x) { v.hardPointer({"dimltex1", 346, 0.0, ZaDb::kDHL_2100a}, x); });
  zaDbDimVarFiled<ZaDbObjectId>(vars, &I::dimltex2, &I::setDimltex2,
                                [&](auto&& x) { v.hardPointer({"dimltex2", 347, 0.0, ZaDb::kDHL_2100a}, x); });
}
