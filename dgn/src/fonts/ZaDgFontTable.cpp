// The font table, its records, the lookups with their resource-font and
// host fallbacks, the table's protocol extension and the V7 fonts mapper.
#include "dgn/fonts/ZaDgFontTable.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "database/fonts/ZaFontTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

// Stores DGN fonts as table records and finds them by number or name, filling gaps from the
// process-wide resource font map. Fonts from that map are refused by ZaDgFontTable::add and handed
// out as transient records tied to a database, while shape and TrueType fonts are numbered from
// their own ranges when added. ZaDgFontTable passes lookups to its CDGFontTable and reports a
// missed resource number to the protocol extension. The extension's queries lead from a record's
// name back to the loaded ZaRscFont. The V7 number-to-name map stands apart under its own mutex.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgFontTableRecord, ZaDgTableRecord, 95, 2,
                             (&zadgNewObjectWithImpl<ZaDgFontTableRecord, CDGFont>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgFontTable, ZaDgTable, 96, 2,
                             (&zadgNewObjectWithImpl<ZaDgFontTable, CDGFontTable>))
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgFontTablePE, ZaRxObject)

namespace {
constexpr std::uint32_t kFontSubtype = 2;

bool sameNoCase(const ZaString& a, const ZaString& b) {
  const std::wstring x = a.c_str(), y = b.c_str();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::towlower(wint_t(x[i])) != std::towlower(wint_t(y[i]))) return false;
  return true;
}

// A record that is not in the table: a resource font handed to a caller.
ZaDgFontTableRecordPtr transientRecord(std::uint32_t number, const ZaString& name, ZaRxObject* db) {
  if (!ZaDgFontTableRecord::desc()) throw ZaError(eNotInitializedYet);
  ZaDgFontTableRecordPtr record = ZaDgFontTableRecord::cast(ZaDgFontTableRecord::desc()->create().get());
  if (record.isNull()) throw ZaError(eNotInitializedYet);
  CDGFont* font = static_cast<CDGFont*>(record->impl());
  font->setNumber(number);
  font->setType(kFontTypeRsc);
  font->setName(name);
  font->setOwnDatabase(db);
  return record;
}

ZaDgFontTableRecordPtr rscByNumber(std::uint32_t number, ZaRxObject* db) {
  if (number >= 256) return ZaDgFontTableRecordPtr();
  const ZaString name = ZaDgRscFontMap::getRscFontName(number);
  return name.isEmpty() ? ZaDgFontTableRecordPtr() : transientRecord(number, name, db);
}

// Scans upwards from 0, so with one name in slots 3 and 40 the record gets number 3. It carries
// the caller's spelling of the name, not the map's.
ZaDgFontTableRecordPtr rscByName(const ZaString& name, ZaRxObject* db) {
  for (std::uint32_t n = 0; n < 256; ++n)
    if (sameNoCase(name, ZaDgRscFontMap::getRscFontName(n))) return transientRecord(n, name, db);
  return ZaDgFontTableRecordPtr();
}

ZaDgFontTableRecordPtr openFont(const ZaDgElementId& id) {
  if (id.isNull()) return ZaDgFontTableRecordPtr();
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return ZaDgFontTableRecordPtr();
  ZaDgFontTableRecordPtr record = ZaDgFontTableRecord::cast(element.get());
  if (record.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgFontTableRecord::desc());
  return record;
}

// The first free number of a kind's range; eInvalidInput when it is full.
std::uint32_t freeNumber(const CDGFontTable& table, ZaTagFontType kind) {
  // Kinds other than TrueType share the shape range. A result equal to the limit counts as full,
  // so the highest numbers given out are 1022 for shapes and 65533 for TrueType.
  const bool trueType = kind == kFontTypeTrueType;
  const std::uint32_t start = trueType ? 1024 : 512, limit = trueType ? 65534 : 1023;
  const std::uint32_t number = table.getFirstFreeIndex(start, limit, true);
  if (number >= limit) throw ZaError(eInvalidInput);
  return number;
}
}  // namespace

// ----- The record -----
CDGFont::CDGFont() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kFontSubtype;
  head.flags = std::uint16_t(head.flags | 0x4400);
}

// The owning table keeps its records registered by name, so it is told of the change with both
// names before the old one is overwritten. A record without an owner, such as a transient one,
// just stores the name.
void CDGFont::setName(const ZaString& name) {
  const ZaString old = m_name;
  const ZaDgElementId owner0 = ownerId();
  ZaDgElementPtr owner = owner0.isNull() ? ZaDgElementPtr() : owner0.openObject(ZaDg::kForRead);
  ZaSmartPtr<ZaDgFontTable> table = ZaDgFontTable::cast(owner.get());
  if (!table.isNull()) table->fontTable()->registerTableRecordNameChange(old, name);
  m_name = name;
}

// Derives the type from the number: 3 gives Rsc, 600 Shx and 2000 TrueType. Numbers from 256 to
// 511 and above 65534 leave the type as it was.
ZaResult CDGFont::setAdditionally() {
  if (m_number <= 255) setType(kFontTypeRsc);
  if (m_number >= 1024 && m_number <= 65534) setType(kFontTypeTrueType);
  if (m_number >= 512 && m_number <= 1023) setType(kFontTypeShx);
  return eOk;
}

ZaResult CDGFont::dgnInFields(ZaDgRecordReader& in) {
  m_firstWord = in.rdInt32();
  m_referencedFont = in.rdUInt32();
  m_number = in.rdUInt32();
  const std::uint32_t bytes = in.rdUInt16();
  std::wstring name;
  for (std::uint32_t i = 0; i < bytes / 2; ++i) {
    const wchar_t c = wchar_t(in.rdUInt16());
    if (c == 0) {
      // A zero ends the name early, but the rest of the declared length must be passed or the tail
      // would start too soon. With 20 bytes declared and the zero at i = 3, 8 bytes are read and 2
      // * (10 - 3 - 1) = 12 are skipped.
      in.seek(in.tell() + 2 * (bytes / 2 - i - 1));
      break;
    }
    name.push_back(c);
  }
  m_name = ZaString(name.c_str());
  // Bytes after the name up to the end of the fixed part are kept.
  const std::uint32_t fixedEnd = std::min<std::uint32_t>(2u * std::uint32_t(m_header.header().attributeOffset) + 4, in.size());
  m_tail.clear();
  // An attributeOffset of 50 puts fixedEnd at 2 * 50 + 4 = 104, so a name ending at byte 90 leaves
  // a tail of 14 bytes. The min with in.size() keeps the read inside the record.
  if (fixedEnd > in.tell()) {
    m_tail.resize(fixedEnd - in.tell());
    in.rdBytes(m_tail.asArrayPtr(), m_tail.length());
  }
  return setAdditionally();
}

// Must keep the field order of dgnInFields. The length is taken from the current name, no
// terminator is written, and the kept tail goes out unchanged.
void CDGFont::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(m_firstWord);
  out.wrUInt32(m_referencedFont);
  out.wrUInt32(m_number);
  const std::wstring name = m_name.c_str();
  out.wrUInt16(std::uint16_t(2 * name.size()));
  for (wchar_t c : name) out.wrUInt16(std::uint16_t(c));
  if (m_tail.length()) out.wrBytes(m_tail.getPtr(), m_tail.length());
}

void ZaDgFontTableRecord::setType(ZaTagFontType type) {
  assertWriteEnabled(true, true);
  rec().setType(type);
}

// ----- The table -----
CDGFontTable::CDGFontTable() {
  Dgn8::SElementHeader& head = m_header.header();
  head.level = kFontSubtype;
  head.flags = std::uint16_t(head.flags | 0x400);
}

void CDGFontTable::add(ZaDgElement* record) {
  if (!record) return;
  ETable::add(record);
  ZaDgFontTableRecordPtr font = ZaDgFontTableRecord::cast(record);
  if (!font.isNull()) registerTableRecord(font->getName(), font->getNumber(), record->elementId());
}

ZaRxObject* CDGFontTable::tableDatabase() const {
  const ZaDgElementId& id = elementId();
  if (!id.isNull() && id.database() && !id.getHandle().isNull()) return id.database();
  return ownDatabase();
}

// A record in the table wins over the resource map here, while getByFontName asks in the opposite
// order.
ZaDgFontTableRecordPtr CDGFontTable::getByFontNumber(std::uint32_t number) const {
  const ZaDgElementId id = getByEntryId(number, false);
  if (!id.isNull()) return openFont(id);
  return rscByNumber(number, tableDatabase());
}

// The resource map comes first, so a table font that shares a loaded resource font's name, in any
// letter case, can be reached by number only.
ZaDgFontTableRecordPtr CDGFontTable::getByFontName(const ZaString& name) const {
  ZaDgFontTableRecordPtr rsc = rscByName(name, tableDatabase());
  if (!rsc.isNull()) return rsc;
  return openFont(getByName(name, false));
}

bool CDGFontTable::getLoadedRscFontInfo(ZaArray<std::uint32_t>& numbers, ZaArray<ZaString>& names) const {
  bool any = false;
  for (std::uint32_t n = 0; n < 256; ++n) {
    const ZaString name = ZaDgRscFontMap::getRscFontName(n);
    if (name.isEmpty()) continue;
    numbers.append(n);
    names.append(name);
    any = true;
  }
  return any;
}

ZaDgFontTableRecordPtr ZaDgFontTable::getFont(std::uint32_t number) const {
  ZaDgFontTableRecordPtr found = fontTable()->getByFontNumber(number);
  if (!found.isNull() || number > 255) return found;
  // zadgInitFontClasses attaches this extension; without it a missed resource number throws.
  // queryX returns a counted reference, hence the release() below.
  ZaDgFontTablePE* pe = static_cast<ZaDgFontTablePE*>(queryX(ZaDgFontTablePE::desc()));
  if (!pe) throw ZaError_NotThatKindOfClass(isA(), ZaDgFontTablePE::desc());
  // The hook cannot change this call's result: found stays null even if the hook loads the font,
  // which only a later call can find.
  pe->rscFontNotFound(number);
  pe->release();
  return found;
}

ZaDgFontTableRecordPtr ZaDgFontTable::getFont(const ZaString& name) const { return fontTable()->getByFontName(name); }

// Tries the number, then the host's alternate font, then the fast font. Without a host the
// alternate is skipped and the built-in fast font name is used; without a font table each step
// asks the resource map alone.
ZaDgFontTableRecordPtr ZaDgFontTable::getFont(const ZaDgDatabase* db, std::uint32_t number) {
  if (!db) return ZaDgFontTableRecordPtr();
  ZaDgHostAppServices* host = db->appServices();
  const ZaString alternate = host ? host->getAlternateFontName() : ZaString();
  const ZaString fast = host ? host->getFAST_FONT() : ZaString(ZaRscFontFile::kFastFontName);
  ZaDgFontTablePtr table = db->getFontTable();
  ZaRxObject* owner = const_cast<ZaDgDatabase*>(db);
  ZaDgFontTableRecordPtr found = table.isNull() ? rscByNumber(number, owner) : table->getFont(number);
  if (found.isNull() && !alternate.isEmpty())
    found = table.isNull() ? rscByName(alternate, owner) : table->getFont(alternate);
  if (found.isNull()) found = table.isNull() ? rscByName(fast, owner) : table->getFont(fast);
  return found;
}

void ZaDgFontTable::add(const ZaDgTableRecordPtr& record, bool) {
  assertWriteEnabled(false, true);
  ZaDgFontTableRecordPtr font = ZaDgFontTableRecord::cast(record.get());
  if (font.isNull()) throw ZaError_NotThatKindOfClass(record.isNull() ? nullptr : record->isA(), ZaDgFontTableRecord::desc());
  const ZaTagFontType kind = font->getType();
  if (kind == kFontTypeRsc) throw ZaError(eAlreadyInDb);
  if (kind != kFontTypeShx && kind != kFontTypeTrueType && kind != kFontTypeBig) throw ZaError(eInvalidInput);
  const ZaString name = font->getName();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  // Erased records are included, so that a deleted name can be taken up again under its old id.
  const ZaDgElementId oldId = getAt(name, true);
  CDGFont* rec = static_cast<CDGFont*>(font->impl());
  if (oldId.isNull()) {
    // The number has to be set first, because add() registers the record under it.
    rec->setNumber(freeNumber(*fontTable(), kind));
    fontTable()->add(font.get());
    return;
  }
  if (!oldId.isErased()) throw ZaError(eDuplicateRecordName);
  ZaDgElementPtr oldElement = oldId.openObject(ZaDg::kForWrite, true);
  ZaDgFontTableRecordPtr old = ZaDgFontTableRecord::cast(oldElement.get());
  if (old.isNull()) throw ZaError_NotThatKindOfClass(oldElement.isNull() ? nullptr : oldElement->isA(), ZaDgFontTableRecord::desc());
  // An erased shape font 515 replaced by another shape font keeps 515, while a TrueType font of
  // that name takes a free number from its own range. This is settled before the unerase, so a
  // full range throws with the old record still erased.
  const std::uint32_t number = old->getType() == kind ? old->getNumber() : freeNumber(*fontTable(), kind);
  old->erase(false);
  // The new record ends up with the old id either way: one already in a database swaps ids, any
  // other takes the old one's place.
  if (font->isDBRO()) old->swapIdWith(font->elementId());
  else old->handOverTo(font.get());
  rec->setNumber(number);
}

bool ZaDgFontTable::getLoadedRscFontInfo(ZaArray<std::uint32_t>& numbers, ZaArray<ZaString>& names) const {
  return fontTable()->getLoadedRscFontInfo(numbers, names);
}

// ----- Resource-font services -----
ZaSmartPtr<ZaRscFont> zadgRscFontOf(const ZaDgFontTableRecordPtr& record) {
  // Only TrueType is ruled out by type. Other records are looked up in the process font table by
  // name, and the font found must be a ZaRscFont.
  if (record.isNull() || record->getType() == kFontTypeTrueType) return ZaSmartPtr<ZaRscFont>();
  ZaTtfDescriptor ttf;
  ttf.setFileName(record->getName());
  ZaString path;
  ZaSmartPtr<ZaFont> font = ZaFontTable::getFontByKey(ZaFontTable::getFontKey(ttf), path);
  if (font.isNull() || !ZaRscFont::desc() || !font->isA()->isDerivedFrom(ZaRscFont::desc())) return ZaSmartPtr<ZaRscFont>();
  return ZaSmartPtr<ZaRscFont>(static_cast<ZaRscFont*>(font.get()));
}

bool getRscFractionInterval(const ZaDgFontTableRecordPtr& record, const ZaDgDatabase*, wchar_t& first, wchar_t& last) {
  first = last = 0;
  ZaSmartPtr<ZaRscFont> font = zadgRscFontOf(record);
  return !font.isNull() && font->getFractionInterval(first, last);
}

bool ZaDgFontTablePE::convertRscFontToShxFont(const ZaDgFontTable*, const ZaString&, const ZaString&) { return false; }

bool ZaDgFontTablePE::getRscFontFractionInterval(const ZaDgFontTable* table, const ZaString& name, wchar_t& first,
                                                 wchar_t& last) {
  if (!table) return false;
  return getRscFractionInterval(table->getFont(name), nullptr, first, last);
}

bool ZaDgFontTablePE::getRscFontFractionInterval(const ZaDgFontTable* table, std::uint32_t number, wchar_t& first,
                                                 wchar_t& last) {
  if (!table) return false;
  return getRscFractionInterval(table->getFont(number), nullptr, first, last);
}

void ZaDgFontTablePE::rscFontNotFound(std::uint32_t) {}

bool ZaDgFontTablePE::isFilledRscFont(const ZaDgFontTable* table, const ZaString& name) {
  if (!table) return false;
  ZaSmartPtr<ZaRscFont> font = zadgRscFontOf(table->getFont(name));
  return !font.isNull() && font->isFilledFont();
}

ZaDgFontTablePE* zadgFontTablePE() {
  static ZaDgFontTablePE instance;
  return &instance;
}

// ----- V7 fonts -----
namespace {
// Declared before g_v7Store and therefore destroyed after it, since the store's destructor still
// has to lock this mutex.
ZaMutex g_v7Mutex;
std::map<std::uint8_t, ZaString>* g_v7Fonts = nullptr;

// Callers must hold g_v7Mutex. The map is made on first use, and again on the first use after
// removeAllMatches.
std::map<std::uint8_t, ZaString>& v7Fonts() {
  if (!g_v7Fonts) g_v7Fonts = new std::map<std::uint8_t, ZaString>();
  return *g_v7Fonts;
}

// Deletes the map at process exit.
struct V7FontsStore {
  ~V7FontsStore() { ZaDgV7FontsMapper::removeAllMatches(); }
} g_v7Store;
}  // namespace

ZaString ZaDgV7FontsMapper::getFontName(std::uint8_t number) {
  ZaMutexAutoLock lock(g_v7Mutex);
  const auto it = v7Fonts().find(number);
  return it == v7Fonts().end() ? ZaString() : it->second;
}

// The first name given to a number stays: adding 7 twice returns eInvalidInput the second time and
// changes nothing.
ZaResult ZaDgV7FontsMapper::addFontName(std::uint8_t number, const ZaString& name) {
  ZaMutexAutoLock lock(g_v7Mutex);
  return v7Fonts().emplace(number, name).second ? eOk : eInvalidInput;
}

void ZaDgV7FontsMapper::removeAllMatches() {
  ZaMutexAutoLock lock(g_v7Mutex);
  delete g_v7Fonts;
  g_v7Fonts = nullptr;
}

// Reopens the table through its id instead of returning the held pointer, so that the requested
// mode applies.
ZaDgFontTablePtr ZaDgDatabase::getFontTable(ZaDg::OpenMode mode) const {
  const ZaSmartPtr<ZaDgTable>& held = dbImpl()->m_fontTable;
  if (held.isNull()) return ZaDgFontTablePtr();
  return ZaDgFontTable::cast(held->elementId().openObject(mode).get());
}
