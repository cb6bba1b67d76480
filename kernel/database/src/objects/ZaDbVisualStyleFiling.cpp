// Visual style objects in DWG and DXF files: the fixed layout of AC1021 and
// older (properties 0 to 27 without operations), the property lists with
// operations of later versions.
#include "database/root/ZaBaseDatabaseBy.h"
#include "runtime/base/ZaCheckedMath.h"
#include "database/object/ZaCmColor.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vsfile {

using Op = ZaGiVisualStyleOperations::Operation;

// Reads and writes a visual style through DWG and DXF filers, the filer's version choosing the
// form. Tables of rows drive the fixed blocks and give the order and width of their fields; the
// later forms pair each property value with its operation. DWG data carries no tags, so its reader
// must repeat the writer's steps exactly, while the DXF reader goes by group codes and, in the
// newest form, by position. Property integers that are read pass through storeInt on their way
// into the container.
enum Kind { kI16, kI32, kDbl, kBool, kColor, kU8, kPlaceholder, kApply };

/// One row of the property block of the DXF layouts (and, for the kinds,
/// of the fixed DWG layout).
struct Row {
  int group;
  // -1 marks a row without a property of its own, which rowOfGroup passes over.
  int prop;
  Kind kind;
  // Handed to ZaCmColor to pick the group. In the table a colour row's group is 62 plus this
  // offset, such as 64 for offset 2.
  int colorOffset;
};

constexpr Row kDxfBlock[] = {
    {71, 0, kI16, 0},  {72, 1, kI16, 0},  {73, 2, kI16, 0},   {90, 3, kI32, 0},   {40, 4, kDbl, 0},
    {41, 5, kDbl, 0},  {62, -1, kPlaceholder, 0},             {63, 6, kColor, 1}, {74, 7, kI16, 0},
    {91, 8, kI32, 0},  {64, 9, kColor, 2}, {65, 10, kColor, 3}, {75, 11, kI16, 0}, {175, 12, kI16, 0},
    {42, 13, kDbl, 0}, {92, 14, kI32, 0}, {66, 15, kColor, 4}, {43, 16, kDbl, 0}, {76, 17, kI16, 0},
    {77, 18, kI16, 0}, {78, 19, kI16, 0}, {67, 20, kColor, 5}, {79, 21, kI16, 0}, {170, 22, kI16, 0},
    {171, 23, kI16, 0}, {290, 24, kBool, 0}, {174, -1, kApply, 0}, {93, 25, kI32, 0}, {44, 26, kDbl, 0},
    {173, 27, kI16, 0},
};

// Groups 62 and 174 have rows but no property, so they give null and dxfInFields handles them in
// its switch.
const Row* rowOfGroup(int group) {
  for (const Row& row : kDxfBlock)
    if (row.group == group && row.prop >= 0) return &row;
  return nullptr;
}

ZaCmColor toCm(const ZaCmEntityColor& e) {
  ZaCmColor c;
  c.setColor(e.color());
  return c;
}

ZaCmEntityColor fromCm(const ZaCmColor& c) {
  ZaCmEntityColor e;
  e.setColor(c.color());
  return e;
}

// Stores a read integer as the property's setter keeps it.
void storeInt(ZaGiVisualStyleDataContainer& s, int p, std::int32_t value) {
  // Narrowed to a signed 16-bit value, so 40000 is kept as -25536.
  if (p == ZaGiVisualStyleProperties::kEdgeSilhouetteWidth) value = std::int16_t(value);
  // Narrowed to an unsigned 16-bit value, so -1 is kept as 65535.
  if (p == ZaGiVisualStyleProperties::kEdgeIsolines) value = std::uint16_t(value);
  s.value(p).set(value);
}

// ----- DWG -----

// The fixed layout of AC1021 and older, in file order: property, DWG kind.
struct DwgField {
  int prop;
  Kind kind;
};
// Properties 0 to 27 stand here once each, with the edge style's apply value before 12. Both
// dwgOutOld and dwgInOld walk this table, so moving a row or changing its kind makes existing
// files read wrongly.
constexpr DwgField kDwgOld[] = {
    {0, kI32},  {1, kI32},  {2, kI32},  {4, kDbl},  {5, kDbl},  {6, kColor},  {3, kI32},   {7, kI32},
    {8, kI32},  {9, kColor}, {10, kColor}, {11, kI32}, {13, kDbl}, {14, kI32}, {15, kColor}, {16, kDbl},
    {17, kI16}, {18, kI16}, {19, kI32}, {20, kColor}, {21, kI16}, {22, kU8}, {23, kI16}, {24, kBool},
    {-1, kApply}, {12, kI16}, {25, kI32}, {26, kI32}, {27, kI32},
};

void dwgOutOld(const ZaDbVisualStyleImpl* impl, ZaDbDwgFiler* f) {
  const ZaGiVisualStyleDataContainer& s = impl->m_style;
  for (const DwgField& d : kDwgOld) {
    // Null only for the apply row, whose case below does not touch v.
    const ZaGiVariant* v = d.prop >= 0 ? &s.value(d.prop) : nullptr;
    switch (d.kind) {
      // Property 26 is held as a double but filed here as a 32-bit integer, so a fraction does not
      // survive this layout. The DXF block writes it as a double under group 44.
      case kI32: f->wrInt32(d.prop == 26 ? zaClampToInt<std::int32_t>(v->asDouble()) : v->asInt()); break;
      case kI16: f->wrInt16(std::int16_t(v->asInt())); break;
      case kDbl: f->wrDouble(v->asDouble()); break;
      case kBool: f->wrBool(v->asBoolean()); break;
      case kColor: toCm(v->asColor()).dwgOut(f); break;
      case kU8: f->wrUInt8(std::uint8_t(v->asInt())); break;
      default: f->wrInt16(std::int16_t(s.edgeStyle().edgeStyleApply())); break;
    }
  }
}

void dwgInOld(ZaDbVisualStyleImpl* impl, ZaDbDwgFiler* f) {
  ZaGiVisualStyleDataContainer& s = impl->m_style;
  for (const DwgField& d : kDwgOld) {
    switch (d.kind) {
      case kI32:
        // Set as a double again, because dwgOutValue and dxfOutChain pick the encoding by the type
        // of the stored variant.
        if (d.prop == 26)
          s.value(d.prop).set(double(f->rdInt32()));
        else
          storeInt(s, d.prop, f->rdInt32());
        break;
      case kI16: storeInt(s, d.prop, f->rdInt16()); break;
      case kDbl: s.value(d.prop).set(f->rdDouble()); break;
      case kBool: s.value(d.prop).set(f->rdBool()); break;
      case kColor: {
        ZaCmColor c;
        c.dwgIn(f);
        s.value(d.prop).set(fromCm(c));
        break;
      }
      case kU8: storeInt(s, d.prop, f->rdUInt8()); break;
      default: s.edgeStyle().setEdgeStyleApply(ZaGiEdgeStyle::EdgeStyleApply(f->rdInt16())); break;
    }
  }
}

// The encoding follows the type the variant holds, while dwgInValue goes by the type declared for
// the property. No type is filed, so the two must agree, or the fields after this one are read
// from the wrong place.
void dwgOutValue(const ZaGiVariant& v, ZaDbDwgFiler* f) {
  switch (v.type()) {
    case ZaGiVariant::kBoolean: return f->wrBool(v.asBoolean());
    case ZaGiVariant::kInt: return f->wrInt32(v.asInt());
    case ZaGiVariant::kDouble: return f->wrDouble(v.asDouble());
    case ZaGiVariant::kColor: return toCm(v.asColor()).dwgOut(f);
    default: return f->wrString(v.asString());
  }
}

void dwgInValue(ZaGiVisualStyleDataContainer& s, int p, ZaDbDwgFiler* f) {
  switch (ZaGiVisualStyle::propertyType(ZaGiVisualStyleProperties::Property(p))) {
    case ZaGiVariant::kBoolean: return s.value(p).set(f->rdBool());
    case ZaGiVariant::kInt: return storeInt(s, p, f->rdInt32());
    case ZaGiVariant::kDouble: return s.value(p).set(f->rdDouble());
    case ZaGiVariant::kColor: {
      ZaCmColor c;
      c.dwgIn(f);
      return s.value(p).set(fromCm(c));
    }
    default: return s.value(p).set(f->rdString());
  }
}

// Versions after AC1024 file the whole set, others properties 0 to 27. The count is not in the DWG
// stream, so reader and writer must both take it from here.
int propertyCount(ZaDb::DwgVersion version) {
  return version > ZaDb::kDHL_1024 ? ZaGiVisualStyleProperties::kPropertyCount : 28;
}

}  // namespace zadb_vsfile

ZaResult ZaDbVisualStyle::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbObject::dwgOutFields(filer);
  const ZaDbVisualStyleImpl* impl = styleImpl();
  const ZaDb::DwgVersion version = filer->dwgVersion();
  filer->wrString(impl->m_description);
  filer->wrInt32(impl->m_style.type());
  if (version <= ZaDb::kDHL_1021) {
    zadb_vsfile::dwgOutOld(impl, filer);
    // Of the versions in this branch only AC1021 has this double; dwgInFields sets 0.0 for the
    // older ones.
    if (version == ZaDb::kDHL_1021) filer->wrDouble(impl->m_legacyValue);
    filer->wrBool(impl->m_internalUseOnly);
    return eOk;
  }
  // dwgInFields reads this number and drops it, but it has to be there to keep the fields after it
  // in place.
  filer->wrInt16(2);
  filer->wrBool(impl->m_internalUseOnly);
  for (int p = 0; p < zadb_vsfile::propertyCount(version); ++p) {
    zadb_vsfile::dwgOutValue(impl->m_style.value(p), filer);
    filer->wrInt16(std::int16_t(impl->m_style.operation(ZaGiVisualStyleProperties::Property(p))));
  }
  return eOk;
}

ZaResult ZaDbVisualStyle::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbObject::dwgInFields(filer);
  ZaDbVisualStyleImpl* impl = styleImpl();
  const ZaDb::DwgVersion version = filer->dwgVersion();
  impl->m_description = filer->rdString();
  impl->m_style.storeType(ZaGiVisualStyle::Type(filer->rdInt32()));
  if (version <= ZaDb::kDHL_1021) {
    zadb_vsfile::dwgInOld(impl, filer);
    impl->m_legacyValue = version == ZaDb::kDHL_1021 ? filer->rdDouble() : 0.0;
    impl->m_internalUseOnly = filer->rdBool();
    return eOk;
  }
  filer->rdInt16();
  impl->m_internalUseOnly = filer->rdBool();
  for (int p = 0; p < zadb_vsfile::propertyCount(version); ++p) {
    zadb_vsfile::dwgInValue(impl->m_style, p, filer);
    impl->m_style.setTrait(ZaGiVisualStyleProperties::Property(p), zadb_vsfile::Op(filer->rdInt16()));
  }
  return eOk;
}

// ----- DXF -----

namespace zadb_vsfile {

void dxfOutRow(const Row& row, const ZaGiVisualStyleDataContainer& s, ZaDbDxfFiler* f, bool withOps) {
  // The placeholder colour stands only in the block without operations.
  if (row.kind == kPlaceholder) {
    if (!withOps) f->wrInt16(62, 5);
    return;
  }
  if (row.kind == kApply) {
    if (!withOps) f->wrInt16(174, std::int16_t(s.edgeStyle().edgeStyleApply()));
    return;
  }
  const ZaGiVariant& v = s.value(row.prop);
  switch (row.kind) {
    case kI16: f->wrInt16(row.group, std::int16_t(v.asInt())); break;
    case kI32: f->wrInt32(row.group, v.asInt()); break;
    case kDbl: f->wrDouble(row.group, v.asDouble()); break;
    case kBool: f->wrBool(row.group, v.asBoolean()); break;
    // The group comes from the offset alone; row.group is not passed for colours.
    default: toCm(v.asColor()).dxfOut(f, row.colorOffset); break;
  }
  // readOperation looks for 176 as the very next item, so nothing may come between it and the
  // value.
  if (withOps) f->wrInt16(176, std::int16_t(s.operation(ZaGiVisualStyleProperties::Property(row.prop))));
}

// A group code tells only the type here: integers go under 90 and doubles under 40 whatever the
// property. The property is known by its place in the chain, so none may be left out or moved.
void dxfOutChain(const ZaGiVisualStyleDataContainer& s, ZaDbDxfFiler* f) {
  f->wrInt16(70, ZaGiVisualStyleProperties::kPropertyCount);
  for (int p = 0; p < ZaGiVisualStyleProperties::kPropertyCount; ++p) {
    const ZaGiVariant& v = s.value(p);
    switch (v.type()) {
      case ZaGiVariant::kBoolean: f->wrBool(290, v.asBoolean()); break;
      case ZaGiVariant::kInt: f->wrInt32(90, v.asInt()); break;
      case ZaGiVariant::kDouble: f->wrDouble(40, v.asDouble()); break;
      case ZaGiVariant::kColor: toCm(v.asColor()).dxfOut(f, 0); break;
      default: f->wrString(1, v.asString()); break;
    }
    f->wrInt16(176, std::int16_t(s.operation(ZaGiVisualStyleProperties::Property(p))));
  }
}

}  // namespace zadb_vsfile

ZaResult ZaDbVisualStyle::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbVisualStyleImpl* impl = styleImpl();
  const ZaDb::DwgVersion version = filer->dwgVersion();
  filer->wrSubclassMarker(ZaDbFileLiterals::kVisualStyleClassName);
  filer->wrString(2, impl->m_description);
  filer->wrInt16(70, std::int16_t(impl->m_style.type()));
  if (version <= ZaDb::kDHL_1021) {
    for (const zadb_vsfile::Row& row : zadb_vsfile::kDxfBlock) zadb_vsfile::dxfOutRow(row, impl->m_style, filer, false);
    filer->wrBool(291, impl->m_internalUseOnly);
    filer->wrDouble(45, impl->m_legacyValue);
    return eOk;
  }
  // A 3 makes dxfInFields start readChain; after a 2 it goes on matching groups against the table.
  filer->wrInt16(177, version > ZaDb::kDHL_1024 ? 3 : 2);
  filer->wrBool(291, impl->m_internalUseOnly);
  if (version > ZaDb::kDHL_1024) {
    zadb_vsfile::dxfOutChain(impl->m_style, filer);
    return eOk;
  }
  for (const zadb_vsfile::Row& row : zadb_vsfile::kDxfBlock) zadb_vsfile::dxfOutRow(row, impl->m_style, filer, true);
  return eOk;
}

namespace zadb_vsfile {

bool atEnd(ZaDbDxfFiler* f) { return f->atEOF() || f->atEndOfObject() || f->atExtendedData(); }

// The operation group after a property's value, in files of AC1024 and
// later; another group is left for the loop.
void readOperation(ZaGiVisualStyleDataContainer& s, int p, ZaDbDxfFiler* f) {
  if (f->dwgVersion() <= ZaDb::kDHL_1021 || atEnd(f)) return;
  // Without a 176 the property keeps the operation it has, and the group pushed back is met again
  // by the caller's loop.
  if (f->nextItem() != 176) return f->pushBackItem();
  s.setTrait(ZaGiVisualStyleProperties::Property(p), Op(f->rdInt16()));
}

ZaCmEntityColor readColor(ZaDbDxfFiler* f, int offset) {
  // The caller has already taken the group with nextItem; it goes back because dxfIn starts from
  // the group itself.
  f->pushBackItem();
  ZaCmColor c;
  c.dxfIn(f, offset);
  return fromCm(c);
}

void readRow(const Row& row, ZaGiVisualStyleDataContainer& s, ZaDbDxfFiler* f) {
  switch (row.kind) {
    case kI16: storeInt(s, row.prop, f->rdInt16()); break;
    case kI32: storeInt(s, row.prop, f->rdInt32()); break;
    case kDbl: s.value(row.prop).set(f->rdDouble()); break;
    case kBool: s.value(row.prop).set(f->rdBool()); break;
    // Only colour rows arrive here: rowOfGroup gives no row without a property, and kU8 does not
    // occur in the DXF table.
    default: s.value(row.prop).set(readColor(f, row.colorOffset)); break;
  }
  readOperation(s, row.prop, f);
}

// The value of property `p` in the chain; false for a group that is none.
bool readChainValue(ZaGiVisualStyleDataContainer& s, int p, int group, ZaDbDxfFiler* f) {
  ZaSmartPtr<ZaGiVariant> v = ZaRxObjectImpl<ZaGiVariant>::createObject();
  switch (group) {
    case 290: v->set(f->rdBool()); break;
    case 90: v->set(f->rdInt32()); break;
    case 40: v->set(f->rdDouble()); break;
    case 1: {
      ZaString text;
      f->rdString(text);
      v->set(text);
      break;
    }
    case 62:
    case 420: v->set(readColor(f, 0)); break;
    default: return false;
  }
  // kSet stands unless readOperation finds a 176 with the operation from the file.
  s.setTrait(ZaGiVisualStyleProperties::Property(p), v.get(), ZaGiVisualStyleOperations::kSet);
  readOperation(s, p, f);
  return true;
}

void readChain(ZaDbVisualStyle* style, ZaDbVisualStyleImpl* impl, ZaDbDxfFiler* f) {
  // -1 never equals p, so a chain without group 70 runs to the end of the object. With a count of
  // 3 the loop ends once p reaches 3.
  int count = -1;
  for (int p = 0; !atEnd(f) && p != count;) {
    const int group = f->nextItem();
    if (group == 70) {
      count = f->rdInt16();
      // A count below 1 or above the number of known properties ends the read with an exception
      // that names the object.
      if (count < 1 || count > ZaGiVisualStyleProperties::kPropertyCount)
        throw ZaError_WithId(eDwgObjectImproperlyRead, style->objectId(), L"ZaDbVisualStyle");
    } else if (group == 291) {
      // dxfOutFields writes 291 after 177, so the flag turns up inside the chain and has to be
      // taken here.
      impl->m_internalUseOnly = f->rdBool();
    } else if (p < ZaGiVisualStyleProperties::kPropertyCount && readChainValue(impl->m_style, p, group, f)) {
      // p moves on only when readChainValue accepts the group; another group is skipped without
      // shifting the properties after it.
      ++p;
    }
  }
}

}  // namespace zadb_vsfile

ZaResult ZaDbVisualStyle::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kVisualStyleClassName)) return eOk;
  ZaDbVisualStyleImpl* impl = styleImpl();
  while (!zadb_vsfile::atEnd(filer)) {
    const int group = filer->nextItem();
    // The table is asked first, so the switch sees just the groups without a property. Rows may
    // come in any order, but a 176 counts only directly after its value.
    if (const zadb_vsfile::Row* row = zadb_vsfile::rowOfGroup(group)) {
      zadb_vsfile::readRow(*row, impl->m_style, filer);
      continue;
    }
    switch (group) {
      case 2: filer->rdString(impl->m_description); break;
      case 70: impl->m_style.storeType(ZaGiVisualStyle::Type(filer->rdInt16())); break;
      case 291: impl->m_internalUseOnly = filer->rdBool(); break;
      case 45: impl->m_legacyValue = filer->rdDouble(); break;
      case 174: impl->m_style.edgeStyle().setEdgeStyleApply(ZaGiEdgeStyle::EdgeStyleApply(filer->rdInt16())); break;
      // The placeholder colour is read and dropped, so it reaches no property.
      case 62: zadb_vsfile::readColor(filer, 0); break;
      case 177:
        if (filer->rdInt16() == 3) zadb_vsfile::readChain(this, impl, filer);
        break;
      default: break;
    }
  }
  return eOk;
}
