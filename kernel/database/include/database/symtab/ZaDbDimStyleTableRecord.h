// The dimension style record (its dimension variables, filed in DXF under
// the group codes of the published DIMSTYLE record) and the table of
// dimension variables by group code that style records and the overrides
// of dimensions share.
#pragma once

#include <cstdint>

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

  /// Set by every change of the variables and when the record is read in;
  /// dimensions on the style rebuild while it is set.
  void markChanged() {
    m_modifiedForRecompute = true;
    ++m_revision;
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
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  ZaDbDimStyleTableRecordImpl* dimStyleImpl() const {
    return static_cast<ZaDbDimStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  void dxfInGroup(ZaDbDxfFiler* filer, int code);
};
