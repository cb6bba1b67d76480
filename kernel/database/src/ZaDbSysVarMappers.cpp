// The value mappers of the system-variable entries: a buffer turned in
// place between the form a variable is stored in and the form shown to
// users (direction 1: shown to stored; any other: stored to shown).
#include "ZaDbSysVarMappers.h"

#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbSymbolTable.h"
#include "fonts/ZaAnsiTextIterator.h"
#include "ZaResBuf.h"

namespace zadb_sysvarmap {
// Stores the id of `name` (null for an empty name) with code 330; a name
// that `find` does not know is eInvalidInput.
template <class Find>
void toId(ZaResBuf* rb, Find find) {
  const ZaString name = rb->getString();
  ZaDbObjectId id;
  if (!name.isEmpty()) {
    id = find(name);
    if (id.isNull()) throw ZaError(eInvalidInput);
  }
  rb->setRestype(330);
  rb->setObjectId(id);
}

void toName(ZaResBuf* rb, const ZaString& name) {
  rb->setRestype(5005);
  rb->setString(name);
}
}  // namespace zadb_sysvarmap

void map_type_bool(ZaDbDatabase*, ZaResBuf* rb, int direction) {
  const bool value = rb->getBool();
  rb->setRestype(direction == 1 ? 290 : 5003);
  if (direction == 1) rb->setBool(value);
  else rb->setInt16(value ? 1 : 0);
}

void map_type_DICT_ITEM_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& dictId) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject().get());
  if (direction == 1) return zadb_sysvarmap::toId(rb, [&](const ZaString& name) { return dict->getAt(name); });
  zadb_sysvarmap::toName(rb, dict->nameAt(rb->getObjectId(db)));
}

void map_type_TAB_ENTRY_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& tableId) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject().get());
  if (direction == 1) return zadb_sysvarmap::toId(rb, [&](const ZaString& name) { return table->getAt(name); });
  const ZaDbObjectId id = rb->getObjectId(db);
  zadb_sysvarmap::toName(rb, !id.isNull() && table->has(id) ? db->symbolNameOf(id) : ZaString());
}

void map_type_ZATLAYOUTID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getLayoutDictionaryId(true));
}
void map_type_ZATTABLESTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getTableStyleDictionaryId(true));
}
void map_type_ZATMLEADERSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getMLeaderStyleDictionaryId(true));
}
void map_type_ZATVIEWDETAILSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getDetailViewStyleDictionaryId(true));
}
void map_type_ZATVIEWSECTIONSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getSectionViewStyleDictionaryId(true));
}
void map_type_ZATLAYERID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getLayerTableId());
}
void map_type_ZATLINETYPEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getLinetypeTableId());
}
void map_type_ZATTEXTSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getTextStyleTableId());
}

void map_type_ZATUCSNAME(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  static const wchar_t* const kOrthoNames[] = {L"*TOP*", L"*BOTTOM*", L"*FRONT*", L"*BACK*", L"*LEFT*", L"*RIGHT*"};
  if (direction == 1) return;
  if (rb->restype() == 330) return map_type_TAB_ENTRY_ID(db, rb, direction, db->getUCSTableId());
  const int code = rb->getInt16();
  if (code >= 1 && code <= 6) zadb_sysvarmap::toName(rb, kOrthoNames[code - 1]);
}

// A number outside the table (it may come from a file) shows as the
// undefined code page.
void map_type_ZaCodePageId(ZaDbDatabase*, ZaResBuf* rb, int direction) {
  if (direction == 1) {
    const ZaCodePageId id = GetCPageIdByName(rb->getString());
    rb->setRestype(5003);
    rb->setInt16(std::int16_t(id));
    return;
  }
  const int id = rb->getInt16();
  ZaString name = getCodePageStr(id >= 0 && id <= 45 ? id : 0);
  name.makeUpper();
  zadb_sysvarmap::toName(rb, name);
}
