// The value mappers of the system-variable entries: a buffer turned in
// place between the form a variable is stored in and the form shown to
// users (direction 1: shown to stored; any other: stored to shown).
#include "database/sysvars/ZaDbSysVarMappers.h"

#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/fonts/ZaAnsiTextIterator.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/object/ZaResBuf.h"

namespace zadb_sysvarmap {
// Converts result buffers in place between stored values and the text or numbers users see. A
// mapper reads the old value first, then sets the new type code and value in the same buffer; ids
// become names through the drawing's dictionaries and symbol tables, and names are looked up there
// on the way back. Most of the id mappers only choose a container and a default name for
// map_type_DICT_ITEM_ID() or map_type_TAB_ENTRY_ID(). Input that cannot be converted generally
// throws.
void storeId(ZaResBuf* rb, const ZaDbObjectId& id) {
  rb->setRestype(330);
  rb->setObjectId(id);
}

void toName(ZaResBuf* rb, const ZaString& name) {
  rb->setRestype(5005);
  rb->setString(name);
}
}  // namespace zadb_sysvarmap

void map_type_bool(ZaDbDatabase*, ZaResBuf* rb, int direction) {
  if (direction != 1) {
    // Read before the type code changes, because the same buffer receives the result.
    const bool value = rb->getBool();
    rb->setRestype(5003);
    rb->setInt16(value ? 1 : 0);
    return;
  }
  if (rb->restype() != 5003 && rb->restype() != 290) throw ZaError(eInvalidResBuf);
  const int value = rb->getInt16();
  // Other numbers are refused rather than taken as true, so 2 throws with the limits 0 and 1.
  if (value != 0 && value != 1) throw ZaError_InvalidSysvarValue(ZaString(), 0, 1);
  rb->setRestype(290);
  rb->setBool(value == 1);
}

void map_type_ZaUInt8(ZaDbDatabase*, ZaResBuf* rb, int direction) {
  if (direction == 1) {
    const std::int16_t value = rb->getInt16();
    rb->setRestype(280);
    // Keeps the low eight bits in a signed byte: 200 is held as -56.
    rb->setInt8(std::int8_t(value & 0xFF));
    return;
  }
  // Going through the unsigned type brings -56 back as 200; widening the signed byte directly
  // would show the negative number.
  const std::uint8_t value = std::uint8_t(rb->getInt8());
  rb->setRestype(5003);
  rb->setInt16(std::int16_t(value));
}

void map_type_ZaCmColor(ZaDbDatabase*, ZaResBuf* rb, int direction) {
  if (direction == 1) {
    const ZaString text = rb->getString();
    rb->setRestype(5011);
    ZaCmColor color;
    if (!ZaDbBaseUnitsFormatter::unformatTo(text, color, 0)) throw ZaError(eInvalidInput);
    rb->setColor(color);
    return;
  }
  const ZaCmColor color = rb->getColor();
  ZaString text;
  // The special colours are tested before the number, so the index is used only when no name or
  // RGB form applies. A true colour of 255, 128, 0 shows as "RGB:255,128,0".
  if (color.isByLayer()) text = L"BYLAYER";
  else if (color.isByBlock()) text = L"BYBLOCK";
  else if (color.colorMethod() == ZaCmEntityColor::kNone) text = L"NONE";
  else if (color.isByColor()) text.format(L"RGB:%d,%d,%d", color.red(), color.green(), color.blue());
  else text.format(L"%d", int(color.colorIndex()));
  zadb_sysvarmap::toName(rb, text);
}

void map_type_ZATARROWBLK(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  if (direction != 1) return zadb_sysvarmap::toName(rb, ZaDmUtil::arrowName(rb->getObjectId(db)));
  const ZaString name = rb->getString();
  const ZaDbObjectId id = ZaDmUtil::getArrowId(name, db);
  // A name without a usable block is an error, except ".", which may store a null id.
  if ((id.isNull() || id.isErased()) && name != L".") throw ZaError(eInvalidInput);
  zadb_sysvarmap::storeId(rb, id);
}

void map_type_ZATDECSEP(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  if (direction != 1) {
    // The cast through 16 unsigned bits stops sign extension where wchar_t is wider: 0xFF0C is
    // stored as -244 and has to come back as 0xFF0C.
    const wchar_t one[2] = {wchar_t(std::uint16_t(rb->getInt16())), 0};
    return zadb_sysvarmap::toName(rb, ZaString(one));
  }
  const ZaString text = rb->getString();
  ZaTextIterator it(text.c_str(), -1, true, db ? db->dwgCodePage() : CP_UNDEFINED, nullptr, nullptr);
  const int first = it.nextChar();
  // Exactly one character is accepted: an empty text gives 0 at once, and a second character means
  // the text is too long.
  if (first == 0 || it.nextChar() != 0) throw ZaError(eInvalidInput);
  rb->setRestype(5003);
  rb->setInt16(std::int16_t(first));
}

// Shared by the mappers whose ids live in a dictionary. The dictionary is opened in both
// directions, so an id that opens something else throws eNotThatKindOfClass even when only a name
// is wanted.
void map_type_DICT_ITEM_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& dictId,
                           const wchar_t* defaultName) {
  ZaSmartPtr<ZaDbObject> opened = dictId.safeOpenObject(ZaDb::kForRead, true);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  const bool hasDefault = defaultName && *defaultName;
  if (direction != 1) {
    ZaString name = dict->nameAt(rb->getObjectId(db));
    // Covers a null id as well as one the dictionary has no name for; without a default the text
    // stays empty.
    if (name.isEmpty() && defaultName) name = defaultName;
    return zadb_sysvarmap::toName(rb, name);
  }
  const ZaString name = rb->getString();
  ZaResult status = eKeyNotFound;
  ZaDbObjectId id;
  // An empty name is not looked up, so status keeps eKeyNotFound and the next test decides.
  if (!name.isEmpty()) id = dict->getAt(name, &status);
  // An empty name, or the default name when no entry has it, becomes the null id. An entry that
  // does carry the default name was found above and wins.
  if (status != eOk && (name.isEmpty() || (hasDefault && name == defaultName))) {
    id = ZaDbObjectId();
    status = eOk;
  }
  if (status != eOk) throw ZaError(eInvalidInput);
  zadb_sysvarmap::storeId(rb, id);
}

// The symbol-table counterpart of map_type_DICT_ITEM_ID(), except that an empty name gets no
// special treatment on the way to an id.
void map_type_TAB_ENTRY_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& tableId,
                           const wchar_t* defaultName) {
  ZaSmartPtr<ZaDbObject> opened = tableId.safeOpenObject();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(opened.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  if (direction != 1) {
    const ZaDbObjectId id = rb->getObjectId(db);
    ZaString name = defaultName ? ZaString(defaultName) : ZaString();
    // The default stands only for the null id; an id that does not belong to this table shows as
    // empty text.
    if (!id.isNull()) name = table->has(id) ? db->symbolNameOf(id) : ZaString();
    return zadb_sysvarmap::toName(rb, name);
  }
  const ZaString name = rb->getString();
  ZaDbObjectId id;
  // The default name is never looked up, unlike in the dictionary version: "." for a UCS stores
  // the null id even if a record had that name.
  if (!defaultName || name != defaultName) {
    id = table->getAt(name);
    if (id.isNull() || id.isErased()) throw ZaError(eInvalidInput);
  }
  zadb_sysvarmap::storeId(rb, id);
}

// With no default name, a null id shows as empty text and empty text gives the null id back.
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
void map_type_ZATMATERIALID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getMaterialDictionaryId(true));
}
void map_type_ZAVISTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_DICT_ITEM_ID(db, rb, direction, db->getVisualStyleDictionaryId(true));
}
void map_type_ZATLAYERID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getLayerTableId());
}
// Differs from map_type_ZATLAYERID() only in taking "." for no layer, which the other looks up
// like any name.
void map_type_ZATLAYERIDDEF(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getLayerTableId(), L".");
}
void map_type_ZATLINETYPEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getLinetypeTableId());
}
void map_type_ZATTEXTSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getTextStyleTableId());
}
void map_type_ZATDIMSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getDimStyleTableId());
}
void map_type_ZATUCSID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  map_type_TAB_ENTRY_ID(db, rb, direction, db->getUCSTableId(), L".");
}

void map_type_ZATMLSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  if (direction == 1) {
    ZaSmartPtr<ZaDbObject> opened = db->getMLStyleDictionaryId(true).safeOpenObject();
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
    if (!dict) throw ZaError(eNotThatKindOfClass);
    return zadb_sysvarmap::storeId(rb, dict->getAt(rb->getString()));
  }
  // The shown name comes from the style object itself, not from its dictionary key, so the id has
  // to open as a multiline style.
  ZaSmartPtr<ZaDbObject> style = rb->getObjectId(db).safeOpenObject();
  ZaSmartPtr<ZaDbMlineStyle> mline = ZaDbMlineStyle::cast(style.get());
  if (!mline) throw ZaError(eNotThatKindOfClass);
  zadb_sysvarmap::toName(rb, mline->name());
}

void map_type_ZATUCSNAME(ZaDbDatabase* db, ZaResBuf* rb, int direction) {
  static const wchar_t* const kOrthoNames[] = {L"*TOP*", L"*BOTTOM*", L"*FRONT*", L"*BACK*", L"*LEFT*", L"*RIGHT*"};
  if (direction == 1) return;
  // An id is a named UCS and is looked up in the table; otherwise the buffer holds a number for
  // one of the fixed views.
  if (rb->restype() == 330) return map_type_TAB_ENTRY_ID(db, rb, direction, db->getUCSTableId());
  const int code = rb->getInt16();
  // Codes count from 1 while the array counts from 0: 1 shows as *TOP* and 6 as *RIGHT*. Other
  // codes leave the buffer unchanged.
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
  // The range test comes before the call, so a negative or too large number never reaches
  // getCodePageStr().
  ZaString name = getCodePageStr(id >= 0 && id <= 45 ? id : 0);
  name.makeUpper();
  zadb_sysvarmap::toName(rb, name);
}
