// The dimension style's round-trip xrecord sections (variables that R14
// and older files, and files before R2010, have no field for) and the
// extended data R2000 and R2004 files carry the R2007 variables in, written
// before an older file is saved.
#include <cmath>
#include <numbers>

#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbDimStyleRtSectionsDetail {
namespace L = ZaDbFileLiterals;
using Rb = ZaSmartPtr<ZaResBuf>;

/// A pair of a section: the variable's group code, the group of its value
/// item and the value that is not written (a handle of 0, an empty text).
struct Pair {
  int code;
  int valueGroup;
  double skip;
};
constexpr Pair kR14Pairs[] = {{79, 70, 0},   {148, 40, 0},  {179, 70, 0},  {276, 70, 0},  {277, 70, 2},
                              {278, 70, 46}, {279, 70, 0},  {289, 70, 3},  {341, 340, 0}, {342, 340, 0},
                              {343, 340, 0}, {344, 340, 0}, {371, 70, -2}, {372, 70, -2}};
constexpr Pair kR2010Pairs[] = {{294, 70, 0}, {295, 40, 100.0}, {296, 0, 0}, {297, 40, 100.0}, {298, 0, 0}};

template <std::size_t N>
const Pair* findPair(const Pair (&pairs)[N], int code) {
  for (const Pair& p : pairs)
    if (p.code == code) return &p;
  return nullptr;
}

Rb newItem(int group) { return ZaResBuf::newRb(group); }

/// The value item of a pair, or null when the variable holds the value
/// that is not written (doubles compare exactly, so a NaN is written).
Rb valueItem(const Pair& p, const ZaDbDimVarValue& v) {
  Rb rb = newItem(p.valueGroup);
  switch (p.valueGroup) {
    case 40:
      if (v.d == p.skip) return Rb();
      rb->setDouble(v.d);
      return rb;
    case 340:
      if (v.id.getHandle().isNull()) return Rb();
      rb->setHandle(v.id.getHandle());
      return rb;
    case 0:
      if (v.s.isEmpty()) return Rb();
      rb->setString(v.s);
      return rb;
    default:
      if (v.i == int(p.skip)) return Rb();
      rb->setInt16(std::int16_t(v.i));
      return rb;
  }
}

/// 102 name, 1000 "DSTYLE", 1002 "{", the pairs that differ, 1002 "}";
/// null when no pair differs.
template <std::size_t N>
Rb buildSection(const wchar_t* name, const Pair (&pairs)[N], const ZaDimensionInfo& vars) {
  Rb head = newItem(102), tail = head;
  head->setString(name);
  tail = tail->setNext(newItem(1000).get());
  tail->setString(L::kDimStyleRtTag);
  tail = tail->setNext(newItem(1002).get());
  tail->setString(L"{");
  bool any = false;
  for (const Pair& p : pairs) {
    const ZaDbDimVarDesc* desc = zaDbDimVarByCode(p.code);
    Rb value = desc ? valueItem(p, desc->get(vars)) : Rb();
    if (!value) continue;
    tail = tail->setNext(newItem(1070).get());
    tail->setInt16(std::int16_t(p.code));
    tail = tail->setNext(value.get());
    any = true;
  }
  if (!any) return Rb();
  tail = tail->setNext(newItem(1002).get());
  tail->setString(L"}");
  return head;
}

void storeSection(ZaDbObject* record, const Rb& section) {
  if (!section) return;
  ZaSmartPtr<ZaDbXrecord> xrec = record->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xrec) xrec->appendRbChain(section.get(), record->database());
}

/// Stores the value item of `code` when the section knows the code and
/// the item has the group it expects.
template <std::size_t N>
void takePair(const Pair (&pairs)[N], int code, const ZaResBuf& value, ZaDimensionInfo& vars, ZaDbDatabase* db) {
  const Pair* p = findPair(pairs, code);
  const ZaDbDimVarDesc* desc = p ? zaDbDimVarByCode(code) : nullptr;
  if (!desc || value.restype() != p->valueGroup) return;
  ZaDbDimVarValue v;
  if (p->valueGroup == 40) v.d = value.getDouble();
  else if (p->valueGroup == 0) v.s = value.getString();
  else if (p->valueGroup == 340) v.id = db ? db->getZaDbObjectId(value.getHandle()) : ZaDbObjectId();
  else v.i = code == 294 ? value.getInt16() == 1 : value.getInt16();
  desc->set(vars, v);
}

/// Walks a section from its 102 item; false when the 1000 or 1002 item
/// that opens it is missing. `rb` ends behind what was read.
template <std::size_t N>
bool readSection(Rb& rb, const Pair (&pairs)[N], ZaDimensionInfo& vars, ZaDbDatabase* db) {
  for (int opener : {1000, 1002}) {
    rb = rb->next();
    if (!rb || rb->restype() != opener) return false;
  }
  for (rb = rb->next(); rb; rb = rb->next()) {
    if (rb->restype() != 1070) {
      if (rb->restype() == 1002) rb = rb->next();
      return true;
    }
    const int code = rb->getInt16();
    rb = rb->next();
    if (!rb) return true;
    takePair(pairs, code, *rb, vars, db);
  }
  return true;
}

/// One of the R2007 variables as extended data of an application.
struct XdataItem {
  const wchar_t* app;
  int marker;
};

bool roundTripOn(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}

/// Sets 1001 app, 1070 marker, `value` as the record's data of `app`.
void writeXdata(ZaDbObject* record, const XdataItem& item, const Rb& value) {
  ZaDbDatabase* db = record->database();
  if (!db) return;
  db->addRegApp(item.app);
  Rb head = newItem(1001);
  head->setString(item.app);
  Rb marker = head->setNext(newItem(1070).get());
  marker->setInt16(std::int16_t(item.marker));
  marker->setNext(value.get());
  record->setXData(head.get());
}

Rb int16Item(int value) {
  Rb rb = newItem(1070);
  rb->setInt16(std::int16_t(value));
  return rb;
}

Rb doubleItem(double value) {
  Rb rb = newItem(1040);
  rb->setDouble(value);
  return rb;
}

Rb idItem(const ZaDbObjectId& id) {
  Rb rb = newItem(1005);
  rb->setObjectId(id);
  return rb;
}

/// The fill colour as a block of six 32-bit words: 24, 1, the packed
/// colour, 0, 0, 0.
Rb fillColorBlock(const ZaCmColor& color) {
  ZaBinaryData bytes;
  for (std::uint32_t word : {24u, 1u, color.color(), 0u, 0u, 0u})
    for (int i = 0; i < 4; ++i) bytes.append(std::uint8_t(word >> (8 * i)));
  Rb rb = newItem(1004);
  rb->setBinaryChunk(bytes);
  return rb;
}

/// DIMTFILL, and its colour when the fill takes it, when either differs
/// from a new record's.
void writeTextFill(ZaDbObject* record, const ZaDimensionInfo& vars) {
  const ZaDimensionInfo defaults;
  if (vars.dimtfill() == defaults.dimtfill() && vars.dimtfillclr() == defaults.dimtfillclr()) return;
  Rb value = int16Item(vars.dimtfill());
  if (vars.dimtfill() == 2) {
    Rb key = value->setNext(int16Item(377).get());
    key->setNext(fillColorBlock(vars.dimtfillclr()).get());
  }
  writeXdata(record, {L::kRtTextFillApp, 376}, value);
}

/// The R2007 variables, in the order they are written.
void writeR2007Xdata(ZaDbObject* record, const ZaDimensionInfo& vars) {
  writeTextFill(record, vars);
  if (vars.dimfxlon()) {
    writeXdata(record, {L::kRtExtFixedApp, 383}, int16Item(1));
    writeXdata(record, {L::kRtExtLengthApp, 378}, doubleItem(vars.dimfxl()));
  }
  if (vars.dimjogang() != std::numbers::pi / 4)
    writeXdata(record, {L::kRtJogAngleApp, 384}, doubleItem(vars.dimjogang()));
  if (vars.dimarcsym() != 0) writeXdata(record, {L::kRtArcSymbolApp, 379}, int16Item(vars.dimarcsym()));
  const std::pair<XdataItem, ZaDbObjectId> linetypes[] = {{{L::kRtDimLinetypeApp, 380}, vars.dimltype()},
                                                          {{L::kRtExt1LinetypeApp, 381}, vars.dimltex1()},
                                                          {{L::kRtExt2LinetypeApp, 382}, vars.dimltex2()}};
  for (const auto& [item, id] : linetypes)
    if (!id.isNull()) writeXdata(record, item, idItem(id));
}

bool isSection(const ZaResBuf& rb, const wchar_t* name) {
  if (rb.restype() != 102) return false;
  ZaString upper = rb.getString();
  upper.makeUpper();
  return upper == name;
}
}  // namespace ZaDbDimStyleRtSectionsDetail

bool ZaDbDimStyleTableRecordImpl::readR14Roundtrip(ZaSmartPtr<ZaResBuf>& rb) {
  return ZaDbDimStyleRtSectionsDetail::readSection(rb, ZaDbDimStyleRtSectionsDetail::kR14Pairs, m_vars, database());
}

void ZaDbDimStyleTableRecordImpl::readR2010Roundtrip(ZaSmartPtr<ZaResBuf>& rb) {
  ZaDbDimStyleRtSectionsDetail::readSection(rb, ZaDbDimStyleRtSectionsDetail::kR2010Pairs, m_vars, database());
}

bool ZaDbDimStyleTableRecordImpl::takeRoundTripSections(ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbDimStyleRtSectionsDetail;
  bool r14Read = false;
  Rb before, at = chain;
  while (at) {
    const bool r14 = isSection(*at, L::kDimStyleRtR14Section);
    if (!r14 && !isSection(*at, L::kDimStyleRtR2010Section)) {
      before = at;
      at = at->next();
      continue;
    }
    Rb after = at;
    if (r14) r14Read = readR14Roundtrip(after);
    else readR2010Roundtrip(after);
    if (before) before->setNext(after.get());
    else chain = after;
    at = after;
  }
  return r14Read;
}

void ZaDbDimStyleTableRecordImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                   ZaDb::DwgVersion version) {
  using namespace ZaDbDimStyleRtSectionsDetail;
  ZaDbSymbolTableRecordImpl::decomposeForSave(object, saveType, version);
  if (!roundTripOn(object)) return;
  const bool r2000 = version >= ZaDb::kDHL_1014 + 1 && version <= ZaDb::kDHL_1800;
  if (r2000) writeR2007Xdata(object, m_vars);
  if (saveType != ZaDb::kDwg || version > ZaDb::kDHL_1021) return;
  if (version <= ZaDb::kDHL_1014) storeSection(object, buildSection(L::kDimStyleRtR14Section, kR14Pairs, m_vars));
  storeSection(object, buildSection(L::kDimStyleRtR2010Section, kR2010Pairs, m_vars));
}
