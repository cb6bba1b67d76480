// The dimension style record: the dimension variables by group code (made
// from the one list of them by code), their DXF groups and their in-memory
// copy.
#include "database/symtab/ZaDbDimStyleTableRecord.h"

#include <algorithm>
#include <span>
#include <vector>

#include "database/object/ZaCmColor.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDimVarCodes.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "database/sysvars/ZaDmUtil.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbDimStyleTableRecord, ZaDbSymbolTableRecord, 69)

namespace zadb_dimvar {
using K = ZaDbDimVarKind;
using V = ZaDbDimVarValue;

// Each row: group code, accessor, kind, and the conversion between the
// variable's type and the value member of its kind.
#define ZA_DIMVAR_ROW(code, get, Set, kind, member, T)                                       \
  ZaDbDimVarDesc {                                                                          \
    code, #get, kind, [](const ZaDimensionInfo& info) {                                     \
      V v;                                                                                  \
      v.member = info.get();                                                                \
      return v;                                                                             \
    },                                                                                      \
        [](ZaDimensionInfo& info, const V& v) { info.set##Set(static_cast<T>(v.member)); } \
  }
#define ZA_DIMVAR_D(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kDouble, d, double)
#define ZA_DIMVAR_I(code, get, Set, T) ZA_DIMVAR_ROW(code, get, Set, K::kInt16, i, T)
#define ZA_DIMVAR_U8(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kUInt8, i, std::uint8_t)
#define ZA_DIMVAR_B(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kBool, i, bool)
#define ZA_DIMVAR_S(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kString, s, ZaString)
#define ZA_DIMVAR_ID(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kObjectId, id, ZaDbObjectId)
#define ZA_DIMVAR_LW(code, get, Set) ZA_DIMVAR_ROW(code, get, Set, K::kLineWeight, i, ZaDb::LineWeight)
#define ZA_DIMVAR_CLR(code, get, Set)                                                      \
  ZaDbDimVarDesc {                                                                        \
    code, #get, K::kColor, [](const ZaDimensionInfo& info) {                              \
      V v;                                                                                \
      v.i = info.get().colorIndex();                                                      \
      return v;                                                                           \
    },                                                                                    \
        [](ZaDimensionInfo& info, const V& v) {                                           \
          ZaCmColor color;                                                                \
          color.setColorIndex(std::int16_t(v.i));                                         \
          info.set##Set(color);                                                           \
        }                                                                                 \
  }

// The row of each kind of the variables by group code.
#define ZA_DIMVAR_KIND_Short(code, get, Set) ZA_DIMVAR_I(code, get, Set, std::int16_t)
#define ZA_DIMVAR_KIND_UShort(code, get, Set) ZA_DIMVAR_I(code, get, Set, std::uint16_t)
#define ZA_DIMVAR_KIND_UChar ZA_DIMVAR_U8
#define ZA_DIMVAR_KIND_Bool ZA_DIMVAR_B
#define ZA_DIMVAR_KIND_LineWeight ZA_DIMVAR_LW
#define ZA_DIMVAR_KIND_Color ZA_DIMVAR_CLR
#define ZA_DIMVAR_KIND_Double ZA_DIMVAR_D
#define ZA_DIMVAR_KIND_String ZA_DIMVAR_S
#define ZA_DIMVAR_KIND_Id ZA_DIMVAR_ID
#define ZA_DIMVAR_KIND_Arrow ZA_DIMVAR_ID
#define ZA_DIMVAR_BY_CODE(name, Set, code, Kind, ...) ZA_DIMVAR_KIND_##Kind(code, name, Set),

/// True for the variables a style record's DXF groups carry by the table;
/// the text background colour (70) and the others go to overrides only.
bool inStyleGroups(int code) { return code != 70 && (code < 294 || code > 298); }

/// The variables in the order a style record writes them: the style
/// groups by code, then the variables of overrides only.
bool writtenBefore(const ZaDbDimVarDesc& a, const ZaDbDimVarDesc& b) {
  const bool styleA = inStyleGroups(a.code), styleB = inStyleGroups(b.code);
  return styleA != styleB ? styleA : a.code < b.code;
}

const std::vector<ZaDbDimVarDesc>& table() {
  static const std::vector<ZaDbDimVarDesc> rows = [] {
    std::vector<ZaDbDimVarDesc> out{ZA_DB_DIMVAR_CODES(ZA_DIMVAR_BY_CODE)};
    std::sort(out.begin(), out.end(), writtenBefore);
    return out;
  }();
  return rows;
}

#undef ZA_DIMVAR_BY_CODE
#undef ZA_DIMVAR_KIND_Short
#undef ZA_DIMVAR_KIND_UShort
#undef ZA_DIMVAR_KIND_UChar
#undef ZA_DIMVAR_KIND_Bool
#undef ZA_DIMVAR_KIND_LineWeight
#undef ZA_DIMVAR_KIND_Color
#undef ZA_DIMVAR_KIND_Double
#undef ZA_DIMVAR_KIND_String
#undef ZA_DIMVAR_KIND_Id
#undef ZA_DIMVAR_KIND_Arrow
#undef ZA_DIMVAR_ROW
#undef ZA_DIMVAR_D
#undef ZA_DIMVAR_I
#undef ZA_DIMVAR_U8
#undef ZA_DIMVAR_B
#undef ZA_DIMVAR_S
#undef ZA_DIMVAR_ID
#undef ZA_DIMVAR_LW
#undef ZA_DIMVAR_CLR

}  // namespace zadb_dimvar

const ZaDimensionInfo& zaDbDimVarDefaults() {
  static const ZaDimensionInfo info;
  return info;
}

const ZaDbDimVarDesc* zaDbDimVarBegin() { return zadb_dimvar::table().data(); }
const ZaDbDimVarDesc* zaDbDimVarEnd() { return zadb_dimvar::table().data() + zadb_dimvar::table().size(); }

const ZaDbDimVarDesc* zaDbDimVarByCode(int code) {
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d)
    if (d->code == code) return d;
  return nullptr;
}


ZaDbDimStyleTableRecord::ZaDbDimStyleTableRecord() : ZaDbSymbolTableRecord(new ZaDbDimStyleTableRecordImpl) {}

ZaDimensionInfo ZaDbDimStyleTableRecord::dimensionInfo() const {
  assertReadEnabled();
  return dimStyleImpl()->m_vars;
}

void ZaDbDimStyleTableRecord::setDimensionInfo(const ZaDimensionInfo& info) {
  assertWriteEnabled();
  dimStyleImpl()->m_vars = info;
  dimStyleImpl()->markChanged();
}

void ZaDbDimStyleTableRecordImpl::setModified(bool value) {
  ZaDbSymbolTableRecordImpl::setModified(value);
  if (!value) m_modifiedForRecompute = false;
}

std::int32_t ZaDbDimStyleTableRecordImpl::getRevision(const ZaDbObject* object) {
  const ZaDbDimStyleTableRecord* style = ZaDbDimStyleTableRecord::cast(object);
  return style ? style->dimStyleImpl()->m_revision : 0;
}

bool ZaDbDimStyleTableRecordImpl::isModifiedForRecompute(const ZaDbObject* object) {
  const ZaDbDimStyleTableRecord* style = ZaDbDimStyleTableRecord::cast(object);
  return style && style->dimStyleImpl()->m_modifiedForRecompute;
}

namespace zadb_dimstyle_arrows {
/// The arrow of DIMBLK, DIMBLK1 or DIMBLK2 by the group code of its name (5, 6, 7).
ZaDbObjectId arrowOf(const ZaDimensionInfo& vars, int code) {
  return code == 5 ? vars.dimblk() : code == 6 ? vars.dimblk1() : vars.dimblk2();
}

void setArrow(ZaDimensionInfo& vars, int code, const ZaDbObjectId& id) {
  if (code == 5) vars.setDimblk(id);
  else if (code == 6) vars.setDimblk1(id);
  else vars.setDimblk2(id);
}
}  // namespace zadb_dimstyle_arrows

namespace zadb_dimstyle_dxf {
using namespace ZaDbDimStyleTableRecordFields;
using namespace zadb_dimstyle_arrows;

/// Arrows by name are looked up only in a drawing with a block table.
void readHook(ZaDbDxfFiler* filer, ZaDbDatabase* db, ZaDimensionInfo& vars, const ZaDbFieldDecl& f) {
  if (&f == &kUnit) return vars.setDimunit(filer->rdInt16());
  if (&f == &kFit) return vars.setDimfit(std::int16_t(filer->rdInt16() & 0xFF));
  if (&f == &kFillColorIndex) {
    ZaCmColor color;
    color.setColorIndex(filer->rdInt16());
    return vars.setDimtfillclr(color);
  }
  ZaString name;
  filer->rdString(name);
  if (db && !db->getBlockTableId().isNull()) setArrow(vars, f.dxfCode, ZaDmUtil::getArrowId(name, db));
}

/// `oldForm`: the groups of R14 and before, written whatever their value;
/// the later form writes the names and the unit value for a bag alone and
/// the text background colour when the background is set.
void writeHook(ZaDbDxfFiler* filer, const ZaDimensionInfo& vars, const ZaDbFieldDecl& f, bool oldForm) {
  if (&f == &kFillColorIndex) {
    if (vars.dimtfill() != zaDbDimVarDefaults().dimtfill()) filer->wrInt16(70, vars.dimtfillclr().colorIndex());
    return;
  }
  if (&f == &kFit) {
    if (oldForm && (vars.dimfit() != 0 || filer->includesDefaultValues())) filer->wrUInt8(287, std::uint8_t(vars.dimfit()));
    return;
  }
  if (!oldForm && filer->filerType() != ZaDb::kBagFiler) return;
  if (&f == &kUnit) return filer->wrInt16(270, vars.dimunit());
  filer->wrName(f.dxfCode, ZaDmUtil::arrowName(arrowOf(vars, f.dxfCode)));
}

/// A bag lists every variable, null ids too.
class BagVisitor : public ZaDbDxfOutVisitor {
 public:
  using ZaDbDxfOutVisitor::ZaDbDxfOutVisitor;
  void hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { ZaDbDxfOutVisitor::hardPointer(zaDbDxfAlways(f), v); }
};

/// Writes `fields` of the record through a visitor of type `V` of `version`.
template <class V, class Fields>
void writeGroups(const ZaDbDimStyleTableRecord* r, ZaDbDxfFiler* filer, ZaDb::DwgVersion version, bool all, Fields fields) {
  const ZaDimensionInfo& vars = r->dimStyleImpl()->m_vars;
  V v(filer, all);
  v.version = version;
  const bool oldForm = version < ZaDb::kDHL_1500;
  v.onHook = [&](const ZaDbFieldDecl& f) { writeHook(filer, vars, f, oldForm); };
  fields(*r, v);
}
}  // namespace zadb_dimstyle_dxf

// Every version's groups are read from the later form's list, which holds
// all of them.
void ZaDbDimStyleTableRecord::dxfInGroups(ZaDbDxfFiler* filer, int code) {
  ZaDimensionInfo& vars = dimStyleImpl()->m_vars;
  ZaDbDxfInVisitor v(filer, code);
  ZaDbDatabase* db = database();
  v.onHook = [&](const ZaDbFieldDecl& f) { zadb_dimstyle_dxf::readHook(filer, db, vars, f); };
  dxfFields(*this, v);
}

ZaResult ZaDbDimStyleTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kDimStyleRecordClassName)) return result;
  dimStyleImpl()->markRead(filer->filerType());
  bool afterFill = false;
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    // Group 70 right after 69 is the text background colour, not the flags.
    if ((code == 70 && afterFill) || !dxfInNameAndFlags(filer, code)) dxfInGroups(filer, code);
    afterFill = code == 69;
  }
  return eOk;
}

ZaResult ZaDbDimStyleTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (!dxfInNameAndFlags(filer, code)) dxfInGroups(filer, code);
  }
  return eOk;
}

ZaResult ZaDbDimStyleTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  using namespace zadb_dimstyle_dxf;
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDb::DwgVersion version = filer->dwgVersion();
  auto current = [](auto& r, auto& v) { dxfFields(r, v); };
  auto old = [](auto& r, auto& v) { dxfFieldsR14(r, v); };
  if (version < ZaDb::kDHL_1500) writeGroups<ZaDbDxfOutVisitor>(this, filer, version, false, old);
  else if (filer->filerType() == ZaDb::kBagFiler) writeGroups<BagVisitor>(this, filer, version, true, current);
  else writeGroups<ZaDbDxfOutVisitor>(this, filer, version, false, current);
  return eOk;
}

void ZaDbDimStyleTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_dimstyle_dxf::writeGroups<ZaDbDxfOutVisitor>(this, filer, ZaDb::kDHL_1009, false,
                                                    [](auto& r, auto& v) { dxfFieldsR14(r, v); });
}

namespace zadb_dimvar {
V readDwg(ZaDbDwgFiler* filer, ZaDbDimVarKind kind) {
  V v;
  switch (kind) {
    case K::kDouble: v.d = filer->rdDouble(); break;
    case K::kString: v.s = filer->rdString(); break;
    case K::kObjectId: v.id = filer->rdHardPointerId(); break;
    default: v.i = filer->rdInt16(); break;
  }
  return v;
}
void writeDwg(ZaDbDwgFiler* filer, ZaDbDimVarKind kind, const V& v) {
  switch (kind) {
    case K::kDouble: filer->wrDouble(v.d); break;
    case K::kString: filer->wrString(v.s); break;
    case K::kObjectId: filer->wrHardPointerId(v.id); break;
    default: filer->wrInt16(std::int16_t(v.i)); break;
  }
}
}  // namespace zadb_dimvar

namespace zadb_dimstyle_dwg {
using K = ZaDbDimVarKind;
using V = ZaDbDimVarValue;

/// The R14 flags byte, highest bit first.
constexpr int kFlagCodes[] = {71, 72, 73, 74, 75, 76, 170, 172};

using namespace zadb_dimstyle_arrows;

/// The name of an arrow's block record, erased ones too; empty for none.
ZaString arrowBlockName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead, true) != eOk) return ZaString();
  const auto* record = dynamic_cast<const ZaDbSymbolTableRecord*>(object.get());
  return record ? record->getName() : ZaString();
}

void readFlags(ZaDbDwgFiler* filer, ZaDimensionInfo& vars) {
  const std::uint8_t bits = filer->rdUInt8();
  for (int i = 0; i < 8; ++i) {
    V v;
    v.i = (bits >> (7 - i)) & 1;
    zaDbDimVarByCode(kFlagCodes[i])->set(vars, v);
  }
}

void writeFlags(ZaDbDwgFiler* filer, const ZaDimensionInfo& vars) {
  std::uint8_t bits = 0;
  for (int i = 0; i < 8; ++i)
    if (zaDbDimVarByCode(kFlagCodes[i])->get(vars).i) bits |= std::uint8_t(1 << (7 - i));
  filer->wrUInt8(bits);
}

using namespace ZaDbDimStyleTableRecordFields;

/// The colour of the variable a colour-index hook files.
ZaCmColor colorOf(const ZaDimensionInfo& vars, const ZaDbFieldDecl& f) {
  if (&f == &kDimensionLineColorIndex) return vars.dimclrd();
  return &f == &kExtensionLineColorIndex ? vars.dimclre() : vars.dimclrt();
}

void setColor(ZaDimensionInfo& vars, const ZaDbFieldDecl& f, const ZaCmColor& color) {
  if (&f == &kDimensionLineColorIndex) vars.setDimclrd(color);
  else if (&f == &kExtensionLineColorIndex) vars.setDimclre(color);
  else vars.setDimclrt(color);
}

bool isColorIndex(const ZaDbFieldDecl& f) {
  return &f == &kDimensionLineColorIndex || &f == &kExtensionLineColorIndex || &f == &kTextColorIndex;
}

/// Colours by index, a negative one read as 0.
void readColorIndex(ZaDbDwgFiler* filer, ZaDimensionInfo& vars, const ZaDbFieldDecl& f) {
  ZaCmColor color;
  color.setColorIndex(std::max<std::int16_t>(filer->rdInt16(), 0));
  setColor(vars, f, color);
}

void readHook(ZaDbDwgFiler* filer, ZaDimensionInfo& vars, const ZaDbFieldDecl& f) {
  if (&f == &kFlagsByte) return readFlags(filer, vars);
  if (&f == &kFit) return vars.setDimfit(filer->rdUInt8());
  if (&f == &kUnit) return vars.setDimunit(filer->rdInt16());
  if (&f == &kReserved) return void(filer->rdBool());
  if (isColorIndex(f)) return readColorIndex(filer, vars, f);
  const ZaString name = filer->rdString();
  if (!name.isEmpty()) setArrow(vars, f.dxfCode, ZaDmUtil::getArrowId(name, filer->database()));
}

void writeHook(ZaDbDwgFiler* filer, const ZaDimensionInfo& vars, const ZaDbFieldDecl& f) {
  if (&f == &kFlagsByte) return writeFlags(filer, vars);
  if (&f == &kFit) return filer->wrUInt8(std::uint8_t(vars.dimfit()));
  if (&f == &kUnit) return filer->wrInt16(vars.dimunit());
  if (&f == &kReserved) return filer->wrBool(false);
  if (isColorIndex(f)) return filer->wrInt16(colorOf(vars, f).colorIndex());
  filer->wrString(arrowBlockName(arrowOf(vars, f.dxfCode)));
}
}  // namespace zadb_dimstyle_dwg

// A style of an external reference stored in a drawing file is not read:
// loading the reference makes it anew. The record is reported and erased.
ZaResult ZaDbDimStyleTableRecord::dropDependentStyle(ZaDbDwgFiler* filer) {
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    audit->errorsFound(1);
    audit->errorsFixed(1);
    ZaDbDatabase* db = filer->database();
    const ZaString name = getName();
    audit->printError(this, zadbHostMessage(db, 688, name.c_str()), zadbHostMessage(db, 563),
                      zadbHostMessage(db, 582));
  }
  erase(true);
  return eWasErased;
}

// Files carry the variables in the layout of their version; the other
// filers (copy, undo) in table order, every variable.
ZaResult ZaDbDimStyleTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  if (filer->filerType() == ZaDb::kFileFiler && (flags() & ZaDbSymbolTableRecordImpl::kDependent)) return dropDependentStyle(filer);
  ZaDimensionInfo& vars = dimStyleImpl()->m_vars;
  if (filer->filerType() <= ZaDb::kBagFiler) dimStyleImpl()->markRead(filer->filerType());
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbDwgInVisitor v(filer);
    v.onHook = [&](const ZaDbFieldDecl& f) { zadb_dimstyle_dwg::readHook(filer, vars, f); };
    dwgFields(*this, v);
    return eOk;
  }
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d)
    d->set(vars, zadb_dimvar::readDwg(filer, d->kind));
  return eOk;
}

ZaResult ZaDbDimStyleTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDimensionInfo& vars = dimStyleImpl()->m_vars;
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbDwgOutVisitor v(filer);
    v.onHook = [&](const ZaDbFieldDecl& f) { zadb_dimstyle_dwg::writeHook(filer, vars, f); };
    dwgFields(*this, v);
    return eOk;
  }
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d)
    zadb_dimvar::writeDwg(filer, d->kind, d->get(vars));
  return eOk;
}
