// The cell style map: registration and its DWG and DXF records.
#include "entities/tables/ZaDbCellStyleMap.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

namespace {
// Doubles as the registration flag: it is null until rxInit() and again after rxUninit().
// Registering twice or unregistering while it is null throws.
ZaRxClass* g_pZaDbCellStyleMapDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbCellStyleMap::desc() { return g_pZaDbCellStyleMapDesc; }
ZaRxClass* ZaDbCellStyleMap::isA() const { return g_pZaDbCellStyleMapDesc; }
ZaRxObject* ZaDbCellStyleMap::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class itself is tried first, then the base class chain.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbCellStyleMapDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbCellStyleMap> ZaDbCellStyleMap::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbCellStyleMap>();
  // The pointer from queryX() is attached, so the smart pointer takes over that reference and does
  // not add its own.
  return ZaSmartPtr<ZaDbCellStyleMap>(static_cast<ZaDbCellStyleMap*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbCellStyleMap> ZaDbCellStyleMap::createObject() {
  return ZaSmartPtr<ZaDbCellStyleMap>(::zaRxCreateFrom(g_pZaDbCellStyleMapDesc));
}
ZaRxObjectPtr ZaDbCellStyleMap::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbCellStyleMap, kZaRxObjAttach); }
void ZaDbCellStyleMap::rxInit() { rxInit(nullptr); }
void ZaDbCellStyleMap::rxUninit() {
  if (!g_pZaDbCellStyleMapDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbCellStyleMapDesc);
  // Cleared so that a later rxInit() can register the class again.
  g_pZaDbCellStyleMapDesc = nullptr;
}
void ZaDbCellStyleMap::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::TableData;
  if (g_pZaDbCellStyleMapDesc) throw ZaError(eExtendedError);
  g_pZaDbCellStyleMapDesc = newZaRxClass(kCellStyleMapClassName, ZaDbObject::desc(), &pseudoConstructor,
                                         ZaDb::kDHL_1021, 1, 0x480, kCellStyleMapDxfName, kAppName,
                                         appNameChangeFunc, 0x180);
}

ZaDbCellStyleMap::ZaDbCellStyleMap() : ZaDbObject(new ZaDbCellStyleMapImpl) {}

namespace zadb_cellstylemap {
/// The list element at a file position: title, header and data first.
unsigned elementAt(unsigned position, unsigned count) {
  // The list holds data, title, header, so file positions 0, 1, 2 map to elements 1, 2, 0.
  // Positions from 3 on map to themselves, as do all positions when there are fewer than three
  // styles.
  return count >= 3 && position < 3 ? (position + 1) % 3 : position;
}

/// Whether the first three styles carry the standard ids 1, 2 and 3 (title,
/// header, data), each once.
bool standardIds(const ZaArray<ZaCellStyle>& read) {
  if (read.length() < 3) return false;
  unsigned seen = 0;
  for (unsigned i = 0; i < 3; ++i) {
    const std::int32_t id = read[i].cellStyleId;
    if (id < 1 || id > 3) return false;
    // Each id sets its own bit, so ids 1, 2 and 3 give 2 + 4 + 8 = 14, which is 0xE. A repeated id
    // leaves a bit unset: 1, 1, 3 gives only 0xA. The range test above also keeps the shift within
    // bounds.
    seen |= 1u << id;
  }
  return seen == 0xEu;
}

/// The styles of a record in the list's order: writers differ in the order
/// of the three standard styles, so they take their places by id (data,
/// title, header), as in the table style's own record; without the ids,
/// the file order of `inFileOrder` records (title, header, data) is undone.
void takeInListOrder(ZaArray<ZaCellStyle>& styles, const ZaArray<ZaCellStyle>& read, bool inFileOrder) {
  // Copying everything first sizes the list and places the styles from the fourth on; only the
  // first three are then overwritten.
  styles = read;
  if (standardIds(read)) {
    // The id modulo 3 is the element: data (3) goes to 0, title (1) to 1, header (2) to 2. Each
    // slot is filled once because standardIds() has ruled out repeats.
    for (unsigned i = 0; i < 3; ++i) styles[unsigned(read[i].cellStyleId % 3)] = read[i];
    return;
  }
  if (!inFileOrder) return;
  // Reading from one array and writing to the other keeps the rotation from overwriting a style
  // that is still needed.
  for (unsigned i = 0; i < read.length(); ++i) styles[elementAt(i, read.length())] = read[i];
}
}  // namespace zadb_cellstylemap

ZaResult ZaDbCellStyleMap::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaArray<ZaCellStyle>& styles = mapImpl()->cellStyles;
  // The list is written as it stands in memory, data first, unlike the DXF record. The id, class
  // and name follow each style's own data, and dwgInFields() expects that order.
  f->wrInt32(std::int32_t(styles.length()));
  for (const ZaCellStyle& s : styles) {
    s.dwgOut(f);
    f->wrInt32(s.cellStyleId);
    f->wrInt32(s.cellClass);
    f->wrString(s.name);
  }
  return eOk;
}

ZaResult ZaDbCellStyleMap::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbObject::dwgInFields(f);
  const std::int32_t n = f->rdInt32();
  // A named style takes at least a few bytes: its type, flag, id, class
  // and name.
  if (n > 0) zadbCheckCount(f, n, 2);
  // The styles are gathered in a local array, so the map's list is replaced only after the whole
  // record has been read. A zero or negative count leaves this array empty, and the map with it.
  ZaArray<ZaCellStyle> read;
  for (std::int32_t i = 0; i < n; ++i) {
    ZaCellStyle s;
    s.dwgIn(f);
    s.cellStyleId = f->rdInt32();
    s.cellClass = f->rdInt32();
    s.name = f->rdString();
    read.append(s);
  }
  // False because this record follows the list order: without the standard ids the styles stay as
  // read.
  zadb_cellstylemap::takeInListOrder(mapImpl()->cellStyles, read, false);
  return eOk;
}

ZaResult ZaDbCellStyleMap::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kCellStyleMapClassName);
  const ZaArray<ZaCellStyle>& styles = mapImpl()->cellStyles;
  f->wrInt32(90, std::int32_t(styles.length()));
  for (unsigned i = 0; i < styles.length(); ++i) {
    // Walks file positions, not elements, so title and header come out before data. The reader
    // undoes this in takeInListOrder().
    const ZaCellStyle& s = styles[zadb_cellstylemap::elementAt(i, styles.length())];
    f->wrString(300, ZaDbFileLiterals::TableBlocks::kCellStyle);
    s.dxfOutTABLEFORMAT(f);
    s.dxfOut(f);
  }
  return eOk;
}

ZaResult ZaDbCellStyleMap::dxfInFields(ZaDbDxfFiler* f) {
  using namespace ZaDbFileLiterals::TableBlocks;
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kCellStyleMapClassName)) return eOk;
  ZaArray<ZaCellStyle> read;
  while (!zadb_table_dxf::sectionEnds(f)) {
    const int code = f->nextItem();
    // Other groups are passed over, including the count in group 90: the number of styles follows
    // from the markers alone.
    if (code != 300 && code != 1) continue;
    const ZaString word = zadb_table_dxf::readWord(f);
    // This marker opens a new style, and the format and style blocks that follow fill the last one
    // opened.
    if (code == 300 && word == ZaString(kCellStyle)) read.append(ZaCellStyle());
    if (code != 1 || (word != ZaString(kTableFormatBegin) && word != ZaString(kCellStyleBegin))) continue;
    // A block before the first marker has no style to go into.
    if (read.isEmpty()) throw ZaError_InvalidIndex();
    if (word == ZaString(kTableFormatBegin)) read.last().dxfInTABLEFORMAT(f);
    else read.last().dxfIn(f);
  }
  zadb_cellstylemap::takeInListOrder(mapImpl()->cellStyles, read, true);
  return eOk;
}

ZaSmartPtr<ZaDbObject> ZaDbCellStyleMap::makeFor(const ZaArray<ZaCellStyle>& styles) {
  // An unregistered class gives a null result here, before createObject() is tried.
  if (!desc()) return ZaSmartPtr<ZaDbObject>();
  ZaSmartPtr<ZaDbCellStyleMap> map = createObject();
  // The styles are taken without reordering, so the caller has to supply them in list order: data,
  // title, header.
  map->mapImpl()->cellStyles = styles;
  return ZaSmartPtr<ZaDbObject>(map.get());
}

bool ZaDbCellStyleMap::stylesOf(const ZaDbObject* object, ZaArray<ZaCellStyle>& styles) {
  const ZaSmartPtr<ZaDbCellStyleMap> map = cast(object);
  // Null or an object of another class gives false and leaves the caller's array untouched.
  if (!map) return false;
  styles = map->mapImpl()->cellStyles;
  return true;
}
