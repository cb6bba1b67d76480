// The value mappers of the system-variable entries (ZaSysVarInfo::mapper):
// each turns a buffer in place between the stored form of a variable and
// the form shown to users. Direction 1 goes from the shown form (a name, a
// 16-bit flag) to the stored one; any other direction the other way. Ids
// are shown as the name of their record or dictionary entry; an unknown
// name is ZaError(eInvalidInput). A buffer of the wrong type is
// ZaError(eInvalidResBuf); after any error the buffer is undefined.
#pragma once

class ZaDbDatabase;
class ZaDbObjectId;
class ZaResBuf;

/// A boolean stored under code 290, shown as the 16-bit 0 or 1; any other
/// number is ZaError_InvalidSysvarValue (0 or 1 only).
void map_type_bool(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// An 8-bit value (280) shown as the unsigned 16-bit 0 to 255; direction 1
/// keeps the low 8 bits.
void map_type_ZaUInt8(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// A colour (5011) shown as its text: "BYLAYER", "BYBLOCK", "NONE",
/// "RGB:r,g,b" or the index.
void map_type_ZaCmColor(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// An arrowhead block (330) shown by its arrow name; "." is the default.
void map_type_ZATARROWBLK(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// A character code (5003) shown as a text of exactly that one character.
void map_type_ZATDECSEP(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// An entry of the dictionary `dictId` / a record of the table `tableId`.
/// With `defaultName`, the null id shows as it and, in the table form, that
/// exact name stands for the null id; in the dictionary form an empty name
/// or a default naming no entry stands for it.
void map_type_DICT_ITEM_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& dictId,
                           const wchar_t* defaultName = nullptr);
void map_type_TAB_ENTRY_ID(ZaDbDatabase* db, ZaResBuf* rb, int direction, const ZaDbObjectId& tableId,
                           const wchar_t* defaultName = nullptr);
void map_type_ZATLAYOUTID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// A code page number (5003) and its upper-case name (5005).
void map_type_ZaCodePageId(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// Style dictionaries without a default name (the entries of CTABLESTYLE,
/// CMLEADERSTYLE, CVIEWDETAILSTYLE and CVIEWSECTIONSTYLE carry mappers
/// that add the style's standard name).
void map_type_ZATTABLESTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATMLEADERSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATVIEWDETAILSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATVIEWSECTIONSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATMATERIALID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZAVISTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// Table records; the layer and UCS forms with the default "." show the
/// null id as ".".
void map_type_ZATLAYERID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATLAYERIDDEF(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATLINETYPEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATTEXTSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATDIMSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
void map_type_ZATUCSID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// A multiline style: an unknown name is the null id; the id shows as the
/// style's own name (it must open).
void map_type_ZATMLSTYLEID(ZaDbDatabase* db, ZaResBuf* rb, int direction);
/// UCSNAME: a UCS record's name, or "*TOP*" .. "*RIGHT*" for the
/// orthographic codes 1 to 6; direction 1 leaves the buffer as it is.
void map_type_ZATUCSNAME(ZaDbDatabase* db, ZaResBuf* rb, int direction);
