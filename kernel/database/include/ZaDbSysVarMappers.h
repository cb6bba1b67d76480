// The value mappers of the system-variable entries (ZaSysVarInfo::mapper):
// each turns a buffer in place between the stored form of a variable and
// the form shown to users. Direction 1 goes from the shown form (a name, a
// 16-bit flag) to the stored one; any other direction the other way. Ids
// are shown as the name of their record or dictionary entry (empty for
// none); an unknown name is ZaError(eInvalidInput), an empty one the null id.
#pragma once

class ZaDbDatabase;
class ZaDbObjectId;
class ZaResBuf;

/// A boolean stored under code 290, shown as the 16-bit 0 or 1.
void map_type_bool(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// An entry of the dictionary `dictId` / a record of the table `tableId`.
void map_type_DICT_ITEM_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& dictId);
void map_type_TAB_ENTRY_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& tableId);
void map_type_ZATLAYOUTID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// A code page number (5003) and its upper-case name (5005).
void map_type_ZaCodePageId(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATTABLESTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATMLEADERSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATVIEWDETAILSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATVIEWSECTIONSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATLAYERID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATLINETYPEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATTEXTSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// UCSNAME: a UCS record's name, or "*TOP*" .. "*RIGHT*" for the
/// orthographic codes 1 to 6; direction 1 leaves the buffer as it is.
void map_type_ZATUCSNAME(ZaDbDatabase* db, ZaResBuf* rb, int direction);
