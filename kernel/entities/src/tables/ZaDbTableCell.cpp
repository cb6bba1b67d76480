// The legacy table cell: its override list and its DWG and DXF records.
#include "entities/tables/ZaDbTable.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "text/ZaDbTextMeasure.h"

// Keeps a cell's overrides as a list of keyed values and moves a whole cell to and from DWG and
// DXF. Keys start at 130 for the cell itself and at 136, in groups of four, for its edges;
// overrideMask has a bit for each. In DWG the mask, not the list, decides which values are in the
// record, so the two must stay in step. Readers fill the list through setValue, which replaces the
// value of a key already held, and writers take values from it with a fallback. Edge values are
// filed only for edges that overrideGridFlags finds to be the cell's own.
void ZaTableOverrideList::setValue(std::uint32_t key, const ZaTableVariant& value) {
  for (ZaPropertyValuePair& p : m_pairs)
    if (p.key == key) {
      p.value = value;
      return;
    }
  m_pairs.append(ZaPropertyValuePair{key, value});
}
// Leaves value untouched when the key is not held, so a caller can preset it.
bool ZaTableOverrideList::getValue(std::uint32_t key, ZaTableVariant& value) const {
  for (const ZaPropertyValuePair& p : m_pairs)
    if (p.key == key) {
      value = p.value;
      return true;
    }
  return false;
}
void ZaTableOverrideList::removeValue(std::uint32_t key) {
  // Stopping at the first match is enough, because setValue keeps a key in the list at most once.
  for (int i = 0; i < int(m_pairs.size()); ++i)
    if (m_pairs[i].key == key) {
      m_pairs.removeAt(i);
      return;
    }
}
bool ZaTableOverrideList::isOverrided(std::uint32_t key) const {
  ZaTableVariant unused;
  return getValue(key, unused);
}

namespace {
// The lowest set bit wins, so a mask with several bits names just one key: 0x440 with base 130
// gives 136, from bit 6. With no bit in range the result is 0, which neither base used below can
// produce.
std::uint32_t zaTableCellLowestBit(std::uint32_t mask, int bits, std::uint32_t base) {
  for (int b = 0; b < bits; ++b)
    if (mask & (1u << b)) return base + std::uint32_t(b);
  return 0;
}
// The three key bits (colour, lineweight, visibility) of edge e.
constexpr std::uint32_t kZaTableCellEdgeBits[4] = {0x4440, 0x8880, 0x11100, 0x22200};
}  // namespace

std::uint32_t getTableOverrideByMask(std::uint32_t mask) { return zaTableCellLowestBit(mask, 26, 1); }
std::uint32_t getCellOverrideByMask(std::uint32_t mask) { return zaTableCellLowestBit(mask, 18, 130); }

std::uint32_t overrideGridFlags(std::uint32_t edgeFlags, std::uint32_t virtualFlags, std::uint32_t mask) {
  // An edge is the cell's own when its bit is in edgeFlags and not in virtualFlags. With edgeFlags
  // 0x3 and virtualFlags 0x2, notOwn is 0xE, so only the top edge's bits stay and a mask of 0xCCC0
  // becomes 0x4440.
  const std::uint32_t notOwn = (~edgeFlags | virtualFlags) & 0xF;
  for (int e = 0; e < 4; ++e)
    if (notOwn & (1u << e)) mask &= ~kZaTableCellEdgeBits[e];
  return mask;
}

ZaString ZaCell::getText() const {
  // format runs on a copy, so this const method leaves the stored value as it was.
  ZaValue copy(value);
  return copy.format(nullptr);
}
void ZaCell::setText(const ZaString& text) { value.set(text); }

// Takes over what the cell shows, with its scale and rotation, but not the overrides, edge flags
// or merge size: the target keeps its own format and place in the grid.
void ZaCell::setContent(const ZaCell& other) {
  if (&other == this) return;
  cellType = other.cellType;
  autoScale = other.autoScale;
  rotation = other.rotation;
  value = other.value;
  contentId = other.contentId;
  blockScale = other.blockScale;
  if (other.cellType == 2) attrDefs = other.attrDefs;
}

void ZaCell::updateFlagOverrides() {
  // This only adds bits. The bit of a key removed from the list earlier stays set unless the
  // caller clears the mask first.
  for (const ZaPropertyValuePair& p : overrides.pairs()) overrideMask |= getMaskCellOverride(p.key);
}

void ZaCell::getOverrides(ZaArray<std::uint32_t>& keys) const {
  keys.clear();
  // An edge in both flag sets has its value kept by the neighbour, so its keys are taken from the
  // mask rather than from this cell's list. For the right edge (e = 1) the keys tested are 137,
  // 141 and 145.
  const std::uint32_t shared = edgeOverrideFlags & virtualEdgeFlags;
  for (std::uint32_t e = 0; e < 4; ++e) {
    if ((shared & (1u << e)) == 0) continue;
    for (std::uint32_t base : {136u, 140u, 144u})
      if (overrideMask & getMaskCellOverride(base + e)) keys.append(base + e);
  }
  for (const ZaPropertyValuePair& p : overrides.pairs()) keys.append(p.key);
}

// ----- DWG -----
namespace {
// The values follow one another in key order with nothing to mark them, so the mask must be read
// before them, and a bit that does not match the record shifts every later read. Key 133, for
// example, is bit 3, 0x8.
void zaTableCellDwgInOwnValues(ZaDbDwgFiler* f, ZaCell& c) {
  const std::uint32_t m = c.overrideMask;
  if (m & 0x1) c.overrides.setValue(130, f->rdInt16());
  if (m & 0x2) c.overrides.setValue(131, f->rdBool());
  for (std::uint32_t key : {132u, 133u})
    if (m & (1u << (key - 130))) {
      ZaCmColor color;
      color.dwgInAsTrueColor(f);
      c.overrides.setValue(key, color);
    }
  if (m & 0x10) c.overrides.setValue(134, f->rdHardPointerId());
  if (m & 0x20) c.overrides.setValue(135, f->rdDouble());
}
void zaTableCellDwgInEdges(ZaDbDwgFiler* f, ZaCell& c) {
  // Edges that are not the cell's own have no values in the record even when their mask bits are
  // set. The others come edge by edge, colour, lineweight, visibility: for the right edge keys
  // 137, 141 and 145.
  const std::uint32_t m = overrideGridFlags(c.edgeOverrideFlags, c.virtualEdgeFlags, c.overrideMask);
  for (std::uint32_t e = 0; e < 4; ++e) {
    if (!(m & kZaTableCellEdgeBits[e])) continue;
    if (m & (1u << (6 + e))) {
      ZaCmColor color;
      color.dwgInAsTrueColor(f);
      c.overrides.setValue(136 + e, color);
    }
    if (m & (1u << (10 + e))) c.overrides.setValue(140 + e, f->rdInt16());
    // The record holds 0 for a visible edge while the list holds true; the writer turns it round
    // again.
    if (m & (1u << (14 + e))) c.overrides.setValue(144 + e, f->rdInt16() == 0);
  }
}
template <class T>
T zaTableCellGet(const ZaCell& c, std::uint32_t key, T fallback) {
  // A missing key and a value of another type both give the fallback, so a writer led by the mask
  // still puts out something for a set bit and the reader keeps its place.
  ZaTableVariant v;
  if (c.overrides.getValue(key, v))
    if (std::optional<T> held = v.as<T>()) return *held;
  return fallback;
}
void zaTableCellDwgOutOwnValues(ZaDbDwgFiler* f, const ZaCell& c) {
  const std::uint32_t m = c.overrideMask;
  if (m & 0x1) f->wrInt16(zaTableCellGet<std::int16_t>(c, 130, 0));
  if (m & 0x2) f->wrBool(zaTableCellGet<bool>(c, 131, false));
  for (std::uint32_t key : {132u, 133u})
    if (m & (1u << (key - 130))) zaTableCellGet<ZaCmColor>(c, key, ZaCmColor()).dwgOutAsTrueColor(f);
  if (m & 0x10) f->wrHardPointerId(zaTableCellGet<ZaDbObjectId>(c, 134, ZaDbObjectId()));
  if (m & 0x20) f->wrDouble(zaTableCellGet<double>(c, 135, 0.0));
}
void zaTableCellDwgOutEdges(ZaDbDwgFiler* f, const ZaCell& c) {
  // Must mirror zaTableCellDwgInEdges, with the same masking and the same order of values.
  const std::uint32_t m = overrideGridFlags(c.edgeOverrideFlags, c.virtualEdgeFlags, c.overrideMask);
  for (std::uint32_t e = 0; e < 4; ++e) {
    if (!(m & kZaTableCellEdgeBits[e])) continue;
    if (m & (1u << (6 + e))) zaTableCellGet<ZaCmColor>(c, 136 + e, ZaCmColor()).dwgOutAsTrueColor(f);
    if (m & (1u << (10 + e))) f->wrInt16(zaTableCellGet<std::int16_t>(c, 140 + e, 0));
    if (m & (1u << (14 + e))) f->wrInt16(zaTableCellGet<bool>(c, 144 + e, true) ? 0 : 1);
  }
}
}  // namespace

void ZaCell::dwgIn(ZaDbDwgFiler* f) {
  const int version = f->dwgVersion();
  cellType = f->rdInt16();
  edgeOverrideFlags = f->rdUInt8();
  mergedFlag = f->rdBool();
  autoScale = f->rdBool();
  mergedWidth = f->rdInt32();
  mergedHeight = f->rdInt32();
  rotation = f->rdDouble();
  if (cellType == 1) {
    contentId = f->rdHardPointerId();
    // A null id in an older record says that the text itself comes next. Newer versions carry the
    // text in the value's fields at the end.
    if (contentId.isNull() && version <= ZaDb::kDHL_1800) setText(f->rdString());
  } else if (cellType == 2) {
    contentId = f->rdHardPointerId();
    blockScale = f->rdDouble();
    if (f->rdBool()) {
      const int count = f->rdInt16();
      // Each attribute takes at least a bit per field: a count beyond the
      // bytes left is damage, not a reason to allocate.
      if (count < 0 || std::uint64_t(count) > f->bytesLeft()) throw ZaError(eInvalidDrawing);
      attrDefs.resize(count);
      for (ZaTableAttrDef& a : attrDefs) {
        a.attDefId = f->rdSoftPointerId();
        a.index = f->rdInt16();
        a.text = f->rdString();
      }
    }
  }
  if (f->rdBool()) {
    overrideMask = std::uint32_t(f->rdInt32());
    virtualEdgeFlags = f->rdUInt8();
    zaTableCellDwgInOwnValues(f, *this);
    // The same test as in dwgOut: without any edge flag no edge value was written, whatever the
    // mask says.
    if (virtualEdgeFlags || edgeOverrideFlags) zaTableCellDwgInEdges(f, *this);
  }
  if (version > ZaDb::kDHL_1800) {
    extendedFlags = std::uint32_t(f->rdInt32());
    const ZaResult r = value.dwgInFields(f);
    if (r != eOk) throw ZaError(r);
  }
}

void ZaCell::dwgOut(ZaDbDwgFiler* f) const {
  const int version = f->dwgVersion();
  f->wrInt16(std::int16_t(cellType));
  f->wrUInt8(std::uint8_t(edgeOverrideFlags));
  f->wrBool(mergedFlag);
  f->wrBool(autoScale);
  f->wrInt32(mergedWidth);
  f->wrInt32(mergedHeight);
  f->wrDouble(rotation);
  if (cellType == 1) {
    // A file holds no pointer to an erased field (a save for a release
    // without fields erases them), so the text goes in its place.
    const bool field = !contentId.isNull() && !(f->filerType() == ZaDb::kFileFiler && contentId.isErased());
    // The reader expects the text only after a null id, so the id must go out as null exactly when
    // there is no usable field.
    f->wrHardPointerId(field ? contentId : ZaDbObjectId());
    if (!field && version <= ZaDb::kDHL_1800) f->wrString(getText());
  } else if (cellType == 2) {
    f->wrHardPointerId(contentId);
    f->wrDouble(blockScale);
    f->wrBool(!attrDefs.isEmpty());
    if (!attrDefs.isEmpty()) {
      f->wrInt16(std::int16_t(attrDefs.size()));
      for (const ZaTableAttrDef& a : attrDefs) {
        f->wrSoftPointerId(a.attDefId);
        f->wrInt16(a.index);
        f->wrString(a.text);
      }
    }
  }
  f->wrBool(overrideMask != 0);
  if (overrideMask) {
    // Older versions get only bits 0 to 17, keys 130 to 147, which are the ones the value writers
    // below test.
    f->wrInt32(std::int32_t(version <= ZaDb::kDHL_1800 ? overrideMask & 0x3FFFF : overrideMask));
    f->wrUInt8(virtualEdgeFlags);
    zaTableCellDwgOutOwnValues(f, *this);
    if (virtualEdgeFlags || edgeOverrideFlags) zaTableCellDwgOutEdges(f, *this);
  }
  if (version > ZaDb::kDHL_1800) {
    f->wrInt32(std::int32_t(extendedFlags));
    value.dwgOutFields(f);
  }
}

// ----- DXF -----
namespace {
// Edge keys by DXF colour offset (7, 3, 4, 6 for top, right, bottom, left).
std::uint32_t zaTableCellColorKey(int offset) {
  // The offset is the group code less 62: group 69 gives 7 and so key 136, the top edge. Offset 5
  // has no key.
  switch (offset) {
    case 1: return 132;
    case 2: return 133;
    case 7: return 136;
    case 3: return 137;
    case 4: return 138;
    case 6: return 139;
    default: return 0;
  }
}
constexpr int kZaTableCellEdgeColorOffset[4] = {7, 3, 4, 6};

void zaTableCellDxfInAttributes(ZaDbDxfFiler* f, ZaCell& c, bool& atNextCell) {
  const int count = f->rdInt16();
  ZaTableAttrDef a;
  for (int i = 0; i < count && !f->atEOF(); ++i) {
    int code = f->nextItem();
    if (code == 331) {
      a.attDefId = f->rdObjectId();
      if (f->atEOF()) break;
      code = f->nextItem();
    }
    if (code == 300) a.text = f->rdString();
    else if (code == 171) {
      atNextCell = true;
      return;
    }
    c.attrDefs.append(a);
  }
}
}  // namespace

// The caller has already met group 171, so the first read takes its value, the cell type. The
// result is true when another cell follows and false when the input ended.
bool ZaCell::dxfIn(ZaDbDxfFiler* f, ZaDbDatabase* db) {
  const bool oldText = f->dwgVersion() <= ZaDb::kDHL_1800;
  cellType = f->rdInt16();
  ZaString text;
  bool atNextCell = false;
  while (!atNextCell && !f->atEOF()) {
    const int code = f->nextItem();
    switch (code) {
      // 171 opens the next cell, so it is put back for the caller to meet again.
      case 171: f->pushBackItem(); atNextCell = true; break;
      case 172: edgeOverrideFlags = std::uint16_t(f->rdInt16()); break;
      case 173: mergedFlag = f->rdInt16() != 0; break;
      case 174: autoScale = f->rdInt16() != 0; break;
      case 175: mergedWidth = f->rdInt16(); break;
      case 176: mergedHeight = f->rdInt16(); break;
      case 91: overrideMask = std::uint32_t(f->rdInt32()); break;
      case 177: overrideMask = std::uint32_t(std::int32_t(f->rdInt16())); break;
      case 178: virtualEdgeFlags = std::uint8_t(f->rdInt16()); break;
      case 145: rotation = f->rdDouble(); break;
      case 340: case 344: contentId = f->rdObjectId(); break;
      case 1: case 3: text += f->rdString(); break;
      case 144: blockScale = f->rdDouble(); break;
      case 170: overrides.setValue(130, f->rdInt16()); break;
      case 283: overrides.setValue(131, f->rdInt8() != 0); break;
      case 63: case 64: case 65: case 66: case 68: case 69: {
        // The colour reads its group itself, so the item has to go back first.
        f->pushBackItem();
        ZaCmColor color;
        color.dxfIn(f, code - 62);
        overrides.setValue(zaTableCellColorKey(code - 62), color);
        break;
      }
      case 7: overrides.setValue(134, ZaDbTextMeasure::styleIdByName(db, f->rdString())); break;
      case 140: overrides.setValue(135, f->rdDouble()); break;
      case 279: case 275: case 276: case 278:
        overrides.setValue(code == 279 ? 140 : 141 + (code - 275), f->rdInt16());
        break;
      case 289: case 285: case 286: case 288:
        overrides.setValue(code == 289 ? 144 : 145 + (code - 285), f->rdInt8() == 0);
        break;
      case 179: zaTableCellDxfInAttributes(f, *this, atNextCell); break;
      case 92: extendedFlags = std::uint32_t(f->rdInt32()); break;
      case 301: {
        // The marker's text is dropped; it only announces that the value's own groups come next.
        f->rdString();
        const ZaResult r = value.dxfInFields(f);
        if (r != eOk) throw ZaError(r);
        break;
      }
      default: break;
    }
  }
  // Groups 1 and 3 were joined in the order they came. For newer versions the value was read at
  // group 301, so the joined text is not used.
  if (oldText) setText(text);
  return atNextCell;
}

namespace {
void zaTableCellDxfOutOverrides(ZaDbDxfFiler* f, const ZaCell& c) {
  const std::uint32_t m = c.overrideMask;
  if (m & 0x1) f->wrInt16(170, zaTableCellGet<std::int16_t>(c, 130, 0));
  if (m & 0x2) f->wrInt8(283, zaTableCellGet<bool>(c, 131, false) ? 1 : 0);
  if (m & 0x4) zaTableCellGet<ZaCmColor>(c, 132, ZaCmColor()).dxfOut(f, 1);
  if (m & 0x8) zaTableCellGet<ZaCmColor>(c, 133, ZaCmColor()).dxfOut(f, 2);
  if (m & 0x10) f->wrString(7, ZaDbTextMeasure::styleNameOf(zaTableCellGet<ZaDbObjectId>(c, 134, ZaDbObjectId())));
  if (m & 0x20) f->wrDouble(140, zaTableCellGet<double>(c, 135, 0.0));
  if (!c.virtualEdgeFlags && !c.edgeOverrideFlags) return;
  const std::uint32_t g = overrideGridFlags(c.edgeOverrideFlags, c.virtualEdgeFlags, m);
  // Top, right, bottom, left. The visibility group is the lineweight group plus 10, so the top
  // edge uses 279 and 289.
  static constexpr int kLineweightCode[4] = {279, 275, 276, 278};
  // A colour goes out only when the list holds one, whereas lineweight and visibility below fall
  // back to 0 and visible.
  for (std::uint32_t e = 0; e < 4; ++e)
    if ((g & (1u << (6 + e))) && c.overrides.isOverrided(136 + e))
      zaTableCellGet<ZaCmColor>(c, 136 + e, ZaCmColor()).dxfOut(f, kZaTableCellEdgeColorOffset[e]);
  for (std::uint32_t e = 0; e < 4; ++e)
    if (g & (1u << (10 + e))) f->wrInt16(kLineweightCode[e], zaTableCellGet<std::int16_t>(c, 140 + e, 0));
  for (std::uint32_t e = 0; e < 4; ++e)
    if (g & (1u << (14 + e))) f->wrInt8(kLineweightCode[e] + 10, zaTableCellGet<bool>(c, 144 + e, true) ? 0 : 1);
}
}  // namespace

void ZaCell::dxfOut(ZaDbDxfFiler* f) const {
  const bool old = f->dwgVersion() <= ZaDb::kDHL_1800;
  f->wrInt16(171, std::int16_t(cellType));
  f->wrInt16(172, std::int16_t(edgeOverrideFlags));
  f->wrInt16(173, mergedFlag ? 1 : 0);
  f->wrInt16(174, autoScale ? 1 : 0);
  f->wrInt16(175, std::int16_t(mergedWidth));
  f->wrInt16(176, std::int16_t(mergedHeight));
  if (old) f->wrInt16(177, std::int16_t(overrideMask));
  else f->wrInt32(91, std::int32_t(overrideMask));
  f->wrInt16(178, virtualEdgeFlags);
  f->wrDouble(145, rotation);
  if (cellType == 1) {
    // A null id is left out unless the filer asks for default values.
    if (!contentId.isNull() || f->includesDefaultValues()) f->wrObjectId(344, contentId);
    // The text stands in for the field only in older versions; newer ones write it with the value
    // at the end.
    if (old && contentId.isNull()) f->wrString(1, getText());
  } else if (cellType == 2) {
    if (!contentId.isNull() || f->includesDefaultValues()) f->wrObjectId(340, contentId);
    f->wrDouble(144, blockScale);
  }
  if (overrideMask) zaTableCellDxfOutOverrides(f, *this);
  if (cellType == 2 && !attrDefs.isEmpty()) {
    f->wrInt16(179, std::int16_t(attrDefs.size()));
    for (const ZaTableAttrDef& a : attrDefs) {
      f->wrObjectId(331, a.attDefId);
      f->wrString(300, a.text);
    }
  }
  if (!old) {
    f->wrInt32(92, std::int32_t(extendedFlags));
    // dxfIn starts on the value when it meets group 301, so the marker must come directly before
    // the value's fields.
    f->wrString(301, ZaDbFileLiterals::kTableCellValueMarker);
    value.dxfOutFields(f);
  }
}
