// The round-trip dictionary of R13 and R14 files: newer header values as
// xrecords of one dictionary, written before such a save and applied and
// taken out after such a load.
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

#include <cmath>
#include <set>
#include <vector>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_hdrrt14 {

namespace RT = ZaDbFileLiterals::HeaderRoundTrip;

/// The dimension variables of the chain, by DXF group code, in chain order.
constexpr int kDimCodes[] = {179, 170, 171, 143, 148, 274, 286, 273, 285, 4,   41,  289, 275, 79,  342, 343,
                             344, 141, 176, 177, 178, 271, 46,  43,  278, 44,  42,  276, 147, 280, 341, 144,
                             72,  277, 371, 372, 3,   45,  173, 40,  281, 282, 75,  76,  175, 77,  272, 146,
                             73,  174, 48,  279, 172, 74,  71,  283, 47,  142, 145, 340, 140, 284, 288, 78,
                             49,  290, 50,  69,  70,  90,  345, 346, 347, 294, 297, 298, 295, 296};

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }

// Group 70 carries a 16-bit integer, so the value is narrowed there; the other code used here, 90,
// takes the full 32 bits.
ZaSmartPtr<ZaResBuf> intItem(int code, std::int32_t value) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  if (code == 70) rb->setInt16(std::int16_t(value));
  else rb->setInt32(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> textItem(const ZaString& value) {
  ZaSmartPtr<ZaResBuf> rb = item(1);
  rb->setString(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> idItem(const ZaDbObjectId& value) {
  ZaSmartPtr<ZaResBuf> rb = item(340);
  rb->setObjectId(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> realItem(double value) {
  ZaSmartPtr<ZaResBuf> rb = item(40);
  rb->setDouble(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> pointItem(const ZaGePoint3d& value) {
  ZaSmartPtr<ZaResBuf> rb = item(10);
  rb->setPoint3d(value);
  return rb;
}

/// Whether chains `a` and `b` hold the same items.
bool sameChain(const ZaResBuf* a, const ZaResBuf* b) {
  // The chains advance in step, and both must end together: a chain that is merely the beginning
  // of the other is different. Two null chains are equal.
  for (; a && b; a = a->next().get(), b = b->next().get())
    if (!(*a == *b)) return false;
  return !a && !b;
}

/// Entry `key` of `dict` holding `chain`: an xrecord holding it already
/// keeps its record and handle, any other is erased and made anew.
void addEntry(ZaDbDatabase* db, ZaDbDictionary* dict, const ZaString& key, const ZaResBuf* chain,
              std::set<ZaString, ZaString::lessnocase>& written) {
  // Recorded before the early return below, since dropOtherEntries erases every key not in this
  // set, unchanged entries included.
  written.insert(key);
  if (ZaSmartPtr<ZaDbObject> old = dict->getAt(key, ZaDb::kForWrite)) {
    ZaSmartPtr<ZaDbXrecord> oldXrec = ZaDbXrecord::cast(old.get());
    if (oldXrec && sameChain(oldXrec->rbChain(db).get(), chain)) return;
    // Reached for an xrecord with other contents and also for an object of another class under
    // this key.
    dict->remove(key);
    old->erase(true);
  }
  ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
  db->addZaDbObject(xrec.get(), dict->objectId());
  dict->setAt(key, xrec.get());
  xrec->setFromRbChain(chain, db);
}

// Gives back the id only if its object opens, so an id left pointing at an erased object counts as
// null.
ZaDbObjectId openable(const ZaDbObjectId& id) {
  return !id.isNull() && id.openObject(ZaDb::kForRead) ? id : ZaDbObjectId();
}

// Packs several settings into one word that applyLineWeightWord must unpack with the same layout:
// weight index in bits 0 to 4, ENDCAPS in 5 and 6, JOINSTYLE in 7 and 8, single flags above. For
// example, index 5, ENDCAPS 1, JOINSTYLE 2 and LWDISPLAY off, with XEDIT on and the other flags
// off, give 5 + 32 + 256 + 512 = 805.
std::int32_t lineWeightWord(const ZaDbDatabase* db) {
  std::int32_t word = ZaDbUtils::lineWeightIndex(db->getCELWEIGHT()) & 0x1F;
  word |= (std::int32_t(db->getENDCAPS()) & 3) << 5;
  word |= (std::int32_t(db->getJOINSTYLE()) & 3) << 7;
  // Bits 9 and 10 are inverted, set when the setting is off; bits 11, 13 and 14 are set when it is
  // on.
  if (!db->getLWDISPLAY()) word |= 1 << 9;
  if (!db->getXEDIT()) word |= 1 << 10;
  if (db->getEXTNAMES()) word |= 1 << 11;
  if (db->getPSTYLEMODE()) word |= 1 << 13;
  if (db->getOLESTARTUP()) word |= 1 << 14;
  return word;
}

// Getter, setter and key sit together so that one table drives both the save and the load.
struct PointEntries {
  ZaGePoint3d (ZaDbDatabase::*get)() const;
  void (ZaDbDatabase::*set)(ZaGePoint3d);
  const wchar_t* key;
};
// One name yields all three members: PUCSORGTOP gives getPUCSORGTOP, setPUCSORGTOP and the key
// L"PUCSORGTOP".
#define ZA_RT14_PT(N) {&ZaDbDatabase::get##N, &ZaDbDatabase::set##N, L"" #N}
const PointEntries kPaperOrigins[] = {ZA_RT14_PT(PUCSORGTOP),   ZA_RT14_PT(PUCSORGBOTTOM), ZA_RT14_PT(PUCSORGLEFT),
                                      ZA_RT14_PT(PUCSORGRIGHT), ZA_RT14_PT(PUCSORGFRONT),  ZA_RT14_PT(PUCSORGBACK)};
// The order matters: applyOrigins refers to the last element by its index, 5.
const PointEntries kModelOrigins[] = {ZA_RT14_PT(UCSORGTOP),   ZA_RT14_PT(UCSORGBOTTOM), ZA_RT14_PT(UCSORGLEFT),
                                      ZA_RT14_PT(UCSORGRIGHT), ZA_RT14_PT(UCSORGFRONT),  ZA_RT14_PT(UCSORGBACK)};
#undef ZA_RT14_PT

// Each key and group code here must match the take call for that key on the load side. A different
// code makes getXrecResBuf throw, which ends the load of the remaining entries.
void writeHeaderEntries(ZaDbDatabase* db, ZaDbDictionary* dict, std::set<ZaString, ZaString::lessnocase>& written) {
  const ZaDbHeaderKeptValues& kept = ZaDbDatabaseImpl::getImpl(db)->headerKept();
  auto add = [&](const wchar_t* key, const ZaSmartPtr<ZaResBuf>& rb) {
    addEntry(db, dict, key, rb.get(), written);
  };
  add(L"TSTACKALIGN", intItem(90, db->getTSTACKALIGN()));
  add(L"TSTACKSIZE", intItem(90, db->getTSTACKSIZE()));
  add(L"HYPERLINKBASE", textItem(db->getHYPERLINKBASE()));
  add(L"STYLESHEET", textItem(db->getSTYLESHEET()));
  const std::pair<const wchar_t*, ZaDbObjectId> dicts[] = {
      {RT::kLayoutDict, db->getLayoutDictionaryId(false)},
      {RT::kPlotSettingsDict, db->getPlotSettingsDictionaryId(false)},
      {RT::kPlotStyleNameDict, db->getPlotStyleNameDictionaryId(false)}};
  // A dictionary that does not open gets no entry. Its key is then missing from `written`, so an
  // entry left by an earlier save is dropped as well.
  for (const auto& [key, id] : dicts)
    if (!openable(id).isNull()) add(key, idItem(id));
  add(RT::kLineWeightUnion, intItem(90, lineWeightWord(db)));
  add(L"INSUNITS", intItem(90, db->getINSUNITS()));
  add(L"CEPSNTYPE", intItem(90, db->getCEPSNTYPE()));
  // Written without a check; on load, an id that does not lead to a ZaDbPlaceHolder is ignored.
  add(L"CEPSNID", idItem(db->getCEPSNID()));
  add(L"FINGERPRINTGUID", textItem(db->getFINGERPRINTGUID()));
  add(L"VERSIONGUID", textItem(db->getVERSIONGUID()));
  add(L"PSVPSCALE", realItem(db->getPSVPSCALE()));
  // The two ortho references come from the kept header values, not from a database getter, and
  // applyUcsRefs puts them back there.
  add(L"PUCSORTHOREF", idItem(kept.psUcsOrthoRef));
  add(L"PUCSORTHOVIEW", intItem(70, db->getPUCSORTHOVIEW()));
  add(L"PUCSBASE", idItem(db->getPUCSBASE()));
  for (const PointEntries& entry : kPaperOrigins) add(entry.key, pointItem((db->*entry.get)()));
  add(L"UCSORTHOREF", idItem(kept.msUcsOrthoRef));
  add(L"UCSORTHOVIEW", intItem(70, db->getUCSORTHOVIEW()));
  add(L"UCSBASE", idItem(db->getUCSBASE()));
  for (const PointEntries& entry : kModelOrigins) add(entry.key, pointItem((db->*entry.get)()));
}

// Switches on the type of `a` alone, so both items must have the same type. That holds here
// because both are fetched for the same dimension variable code.
bool sameItem(const ZaResBuf* a, const ZaResBuf* b) {
  switch (a->restype()) {
    case 1040:
      return a->getDouble() == b->getDouble();  // a NaN differs
    case 1000:
      return a->getString() == b->getString();
    case 1005:
      return a->getHandle() == b->getHandle();
    default:
      return a->getInt16() == b->getInt16();
  }
}

/// The value of a dimension variable under the group of its kind.
ZaSmartPtr<ZaResBuf> chainValue(ZaDbDatabase* db, const ZaResBuf* value) {
  // Turns extended-data groups into ordinary ones: 1040 becomes 40, 1000 becomes 1, 1005 becomes
  // 340 with the handle resolved to an object id, and the rest become 70.
  switch (value->restype()) {
    case 1040:
      return realItem(value->getDouble());
    case 1000:
      return textItem(value->getString());
    case 1005:
      return idItem(db->getZaDbObjectId(value->getHandle(), false));
    default:
      return intItem(70, value->getInt16());
  }
}

/// "DSTYLE", "{", a 1070 code and its value for each variable away from
/// the default of the drawing's measurement, "}"; null when none is.
ZaSmartPtr<ZaResBuf> dimStyleChain(ZaDbDatabase* db) {
  // With only variable 40 away from its default, at 2.0, the chain reads 1000 "DSTYLE", 1002 "{",
  // 1070 40, 40 2.0, 1002 "}".
  ZaDimensionInfo defaults;
  defaults.setDefaultVar(db->getMEASUREMENT());
  const ZaDimensionInfo& info = *ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaResBuf> head = item(1000), tail = item(1002);
  head->setString(RT::kDimStyleTag);
  tail->setString(L"{");
  head->setNext(tail.get());
  for (int code : kDimCodes) {
    ZaSmartPtr<ZaResBuf> value = zaDbDimInfoGetByDxfCode(info, code);
    ZaSmartPtr<ZaResBuf> base = zaDbDimInfoGetByDxfCode(defaults, code);
    // A code for which either side has no value is passed over, so both items exist when they are
    // compared.
    if (!value || !base || sameItem(value.get(), base.get())) continue;
    ZaSmartPtr<ZaResBuf> codeItem = item(1070), valueItem = chainValue(db, value.get());
    codeItem->setInt16(std::int16_t(code));
    tail->setNext(codeItem.get());
    codeItem->setNext(valueItem.get());
    tail = valueItem;
  }
  // If `tail` is still the opening brace, no pair was appended. The null result makes
  // HeaderRoundTripForR14 write no entry, and an older one is then dropped.
  if (tail == head->next()) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> close = item(1002);
  close->setString(L"}");
  tail->setNext(close.get());
  return head;
}

// ----- Load side -----

ZaSmartPtr<ZaDbObject> byHandle(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle(), false);
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
}

// Null unless the handle leads to an object that opens and is of class T. Callers then keep the
// value they had, so a damaged reference cannot put an object of the wrong kind into the header.
template <class T>
ZaDbObjectId idOfClass(ZaDbDatabase* db, const ZaResBuf* rb) {
  ZaSmartPtr<ZaDbObject> object = byHandle(db, rb);
  return object && T::cast(object.get()) ? object->objectId() : ZaDbObjectId();
}

/// The entry's first item, or null when there is none (the entry taken out).
ZaSmartPtr<ZaResBuf> take(ZaDbDictionary* dict, const wchar_t* key, int code) {
  // Null also covers an entry that is not an xrecord. A first item with a code other than `code`
  // throws instead, and the entries not yet taken stay in the dictionary.
  ZaSmartPtr<ZaResBuf> rb;
  return getXrecResBuf(dict, rb, key, code) ? rb : ZaSmartPtr<ZaResBuf>();
}

// The reverse of lineWeightWord. For 805, the low five bits give index 5, 805 >> 5 is 25 and masks
// to ENDCAPS 1, 805 >> 7 is 6 and masks to JOINSTYLE 2, and bit 9 being set turns LWDISPLAY off.
void applyLineWeightWord(ZaDbDatabase* db, std::int32_t word) {
  db->setCELWEIGHT(ZaDbUtils::lineWeightByIndex(word & 0x1F));
  db->setENDCAPS(ZaDb::EndCaps((word >> 5) & 3));
  db->setJOINSTYLE(ZaDb::JoinStyle((word >> 7) & 3));
  db->setLWDISPLAY((word & (1 << 9)) == 0);
  db->setXEDIT((word & (1 << 10)) == 0);
  db->setEXTNAMES((word & (1 << 11)) != 0);
  // Unlike its neighbours, this is not set through ZaDbDatabase: the qualified name calls the
  // ZaDbHeaderVariables member itself, bypassing any override of it.
  ZaDbDatabaseImpl::getImpl(db)->ZaDbHeaderVariables::setPSTYLEMODE((word & (1 << 13)) != 0);
  db->setOLESTARTUP((word & (1 << 14)) != 0);
}

void applyDictIds(ZaDbDatabase* db, ZaDbDictionary* dict) {
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  // The targets point into the database's own id table, so an assignment below takes effect at
  // once. An entry that does not resolve to a dictionary leaves the id as it was.
  const std::pair<const wchar_t*, ZaDbObjectId*> entries[] = {
      {RT::kLayoutDict, &ids.layoutDict}, {RT::kPlotSettingsDict, &ids.plotSettingsDict},
      {RT::kPlotStyleNameDict, &ids.plotStyleNameDict}};
  for (const auto& [key, target] : entries)
    if (ZaSmartPtr<ZaResBuf> rb = take(dict, key, 340))
      if (ZaDbObjectId id = idOfClass<ZaDbDictionary>(db, rb.get()); !id.isNull()) *target = id;
}

// Each entry is taken out of the dictionary even when its reference is rejected, so a bad one is
// not kept for later.
void applyUcsRefs(ZaDbDatabase* db, ZaDbDictionary* dict) {
  ZaDbHeaderKeptValues& kept = ZaDbDatabaseImpl::getImpl(db)->headerKept();
  if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"PUCSORTHOVIEW", 70)) db->setPUCSORTHOVIEW(rb->getInt16());
  if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"PUCSORTHOREF", 340))
    if (ZaDbObjectId id = idOfClass<ZaDbUCSTableRecord>(db, rb.get()); !id.isNull()) kept.psUcsOrthoRef = id;
  if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"PUCSBASE", 340))
    if (ZaDbObjectId id = idOfClass<ZaDbUCSTableRecord>(db, rb.get()); !id.isNull()) db->setPUCSBASE(id);
  if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"UCSORTHOREF", 340))
    if (ZaDbObjectId id = idOfClass<ZaDbUCSTableRecord>(db, rb.get()); !id.isNull()) kept.msUcsOrthoRef = id;
  if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"UCSBASE", 340))
    if (ZaDbObjectId id = idOfClass<ZaDbUCSTableRecord>(db, rb.get()); !id.isNull()) db->setUCSBASE(id);
}

void applyOrigins(ZaDbDatabase* db, ZaDbDictionary* dict) {
  for (const PointEntries& entry : kPaperOrigins)
    if (ZaSmartPtr<ZaResBuf> rb = take(dict, entry.key, 10)) (db->*entry.set)(rb->getPoint3d());
  // UCSORTHOVIEW is read between the last two model-space origins.
  for (const PointEntries& entry : kModelOrigins) {
    // This compares pointers, not text. It works because `entry` refers to the array's own
    // elements, and is true only for the last, UCSORGBACK.
    if (entry.key == kModelOrigins[5].key)
      if (ZaSmartPtr<ZaResBuf> rb = take(dict, L"UCSORTHOVIEW", 70)) db->setUCSORTHOVIEW(rb->getInt16());
    if (ZaSmartPtr<ZaResBuf> rb = take(dict, entry.key, 10)) (db->*entry.set)(rb->getPoint3d());
  }
}

void warn(ZaDbDatabase* db, ZaResult code) {
  if (ZaDbBaseHostAppServices* host = db->appServices()) host->warning(code);
}

// Accepts null, so callers can test the end of a chain without checking first.
bool isMark(const ZaResBuf* rb, const wchar_t* text) {
  return rb && rb->restype() == 1002 && rb->getString() == ZaString(text);
}

/// Applies the pairs of a dimension-style chain; a malformed chain is
/// ZaError(eInvalidDrawing) (the pairs before it stay applied).
void applyDimStyleChain(ZaDbDatabase* db, const ZaResBuf* head) {
  // Only variables named in the chain are set; the others keep the values they already have.
  if (head->getString() != ZaString(RT::kDimStyleTag)) throw ZaError(eInvalidDrawing);
  ZaSmartPtr<ZaResBuf> rb = head->next();
  if (!isMark(rb.get(), L"{")) throw ZaError(eInvalidDrawing);
  ZaDimensionInfo& info = *ZaDbDatabaseImpl::getImpl(db);
  // Each step skips a code and its value together. The check in the body makes sure the value item
  // exists before the step goes past it. Any 1002 item ends the loop, and the test after it
  // decides whether it was the closing brace.
  for (rb = rb->next(); rb && rb->restype() != 1002; rb = rb->next()->next()) {
    if (rb->restype() != 1070 || !rb->next()) throw ZaError(eInvalidDrawing);
    try {
      // A value that does not suit its variable costs only that pair: a warning is given and the
      // loop goes on. Other errors leave the function.
      zaDbDimInfoSetByDxfCode(info, std::uint16_t(rb->getInt16()), rb->next().get(), db);
    } catch (const ZaError_InvalidResBuf&) {
      warn(db, eInvalidDimStyleResBufData);
    }
  }
  // A chain that runs out without a closing mark arrives here with `rb` null and is rejected too.
  if (!isMark(rb.get(), L"}")) throw ZaError(eInvalidDrawing);
}

// A missing entry leaves the header value as it is. Taking an entry also removes it, so entries
// under unknown keys, and the dictionary itself, are what remains afterwards. An error stops the
// sequence, with the values applied so far kept.
void applyEntries(ZaDbDatabase* db, ZaDbDictionary* dict) {
  if (auto rb = take(dict, L"TSTACKALIGN", 90)) db->setTSTACKALIGN(std::uint16_t(rb->getInt32()));
  if (auto rb = take(dict, L"TSTACKSIZE", 90)) db->setTSTACKSIZE(std::uint16_t(rb->getInt32()));
  if (auto rb = take(dict, L"HYPERLINKBASE", 1)) db->setHYPERLINKBASE(rb->getString());
  if (auto rb = take(dict, L"STYLESHEET", 1)) db->setSTYLESHEET(rb->getString());
  applyDictIds(db, dict);
  if (auto rb = take(dict, RT::kLineWeightUnion, 90)) applyLineWeightWord(db, rb->getInt32());
  if (auto rb = take(dict, L"INSUNITS", 90)) db->setINSUNITS(ZaDb::UnitsValue(rb->getInt32()));
  if (auto rb = take(dict, L"CEPSNTYPE", 90)) db->setCEPSNTYPE(rb->getInt32());
  if (auto rb = take(dict, L"CEPSNID", 340))
    if (ZaDbObjectId id = idOfClass<ZaDbPlaceHolder>(db, rb.get()); !id.isNull()) db->setCEPSNID(id);
  if (auto rb = take(dict, L"FINGERPRINTGUID", 1)) db->setFINGERPRINTGUID(rb->getString());
  if (auto rb = take(dict, L"VERSIONGUID", 1)) db->setVERSIONGUID(rb->getString());
  if (auto rb = take(dict, L"PSVPSCALE", 40)) db->setPSVPSCALE(rb->getDouble());
  applyUcsRefs(db, dict);
  applyOrigins(db, dict);
  // Since this comes last, a malformed chain cannot keep the other entries from being applied. Its
  // record has already been erased by the time the chain is parsed.
  if (auto rb = take(dict, RT::kDimStyleData, 1000)) applyDimStyleChain(db, rb.get());
}

}  // namespace zadb_hdrrt14

namespace zadb_hdrrt14 {

/// The round-trip dictionary to write into: the one the drawing holds
/// (its entries then keep their records where their values stand), or a
/// new one.
ZaSmartPtr<ZaDbDictionary> roundTripDictionary(ZaDbDatabase* db) {
  // The drawing must have a named-objects dictionary, as safeOpenObject throws on an id that does
  // not open; headerRoundTripForR14 tests for one with keepsObjects first.
  ZaSmartPtr<ZaDbObject> object = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(object.get());
  if (!nod) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionary::desc());
  // An object of another class under this key casts to null, and a new dictionary is then set
  // under the same key.
  if (ZaSmartPtr<ZaDbDictionary> held = ZaDbDictionary::cast(nod->getAt(RT::kDictionary, ZaDb::kForWrite).get())) {
    // Whole, for the save's undo: its entries record none of their own.
    held->assertWriteEnabled(true, true);
    return held;
  }
  ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
  // Whole, for the save's undo: the entry records none of its own.
  nod->assertWriteEnabled(true, true);
  db->addZaDbObject(dict.get(), nod->objectId());
  nod->setAt(RT::kDictionary, dict.get());
  return dict;
}

/// Erases the entries of `dict` not named in `written`.
void dropOtherEntries(ZaDbDictionary* dict, const std::set<ZaString, ZaString::lessnocase>& written) {
  // The names are gathered first and removed in a second pass, so the dictionary does not change
  // under its iterator.
  std::vector<ZaString> others;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next())
    if (!written.count(it->name())) others.push_back(it->name());
  for (const ZaString& key : others) {
    ZaSmartPtr<ZaDbObject> old = dict->getAt(key, ZaDb::kForWrite);
    dict->remove(key);
    if (old) old->erase(true);
  }
}

}  // namespace zadb_hdrrt14

// `written` links the steps: every addEntry call records its key there, and dropOtherEntries must
// run last, or it would erase entries that are still to be compared and kept.
void HeaderRoundTripForR14(ZaDbDatabase* db) {
  using namespace zadb_hdrrt14;
  ZaSmartPtr<ZaDbDictionary> dict = roundTripDictionary(db);
  std::set<ZaString, ZaString::lessnocase> written;
  writeHeaderEntries(db, dict.get(), written);
  if (ZaSmartPtr<ZaResBuf> chain = dimStyleChain(db))
    addEntry(db, dict.get(), RT::kDimStyleData, chain.get(), written);
  dropOtherEntries(dict.get(), written);
}

// Errors thrown while the entries are applied end as a host warning and do not reach the caller. A
// drawing that simply has no round-trip dictionary returns without one.
void ResolveHeaderRoundTripForR14(ZaDbDatabase* db) {
  using namespace zadb_hdrrt14;
  // A drawing without a named-objects dictionary (R12 files) keeps nothing.
  ZaSmartPtr<ZaDbObject> nodObject = db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite);
  if (!nodObject) return;
  // A damaged file may name another kind of object in either place: the
  // data is then left as read, with a warning, and the load goes on.
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObject.get());
  // Opened for write because applying the entries also removes them from this dictionary.
  ZaSmartPtr<ZaDbObject> found = nod ? nod->getAt(RT::kDictionary, ZaDb::kForWrite) : ZaSmartPtr<ZaDbObject>();
  if (nod && !found) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(found.get());
  // `dict` is null in two cases: the named-objects id led to something that is not a dictionary,
  // or the round-trip key did.
  if (!dict) {
    warn(db, eInvalidRoundTripR14Data);
    return;
  }
  try {
    applyEntries(db, dict.get());
  } catch (const ZaError&) {
    warn(db, eInvalidRoundTripR14Data);
  }
}
