// The text style record's TrueType description and its "ACAD" extended
// data, the styles handed to drawing, shape lookups and erase rules.
#include "runtime/gi/GiTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaMutexPool.h"
#include "database/object/ZaResBuf.h"
#include "database/fonts/ZaShxFont.h"

namespace zadb_tstylefonts {
/// What follows the last slash or backslash of `path`, or all of it.
ZaString fileNameOnly(const ZaString& path) {
  const std::wstring text(path.c_str());
  // Both separators count, whichever comes last: "fonts/sub\a.ttf" gives "a.ttf". A path that ends
  // in a separator gives an empty name.
  const std::size_t cut = text.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : ZaString(text.substr(cut + 1).c_str());
}

// Shape lookups pass false for openErased, so an erased style yields no shapes. The conversions to
// a drawing style pass true, so that entities whose style was erased can still get one.
ZaSmartPtr<ZaDbTextStyleTableRecord> openStyle(const ZaDbObjectId& id, bool openErased) {
  if (id.isNull()) return {};
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, openErased);
  return ZaDbTextStyleTableRecord::cast(object.get());
}

/// The record's style with its fonts loaded: under the record's lock, only
/// when not loaded yet.
void loadRecordStyle(const ZaDbTextStyleTableRecord* record) {
  ZaDbDatabase* db = record->database();
  ZaGiTextStyle& style = record->styleImpl()->m_style;
  // Tested without the lock first, so a loaded style costs no locking. A record outside a database
  // is left unloaded.
  if (!db || style.isPreLoaded()) return;
  ZaMutexAutoLockId lock(record->objectId(), db);
  // Tested again under the lock: another thread may have loaded the style while this one waited.
  if (style.isPreLoaded()) return;
  style.loadStyleRec(db);
  style.setCodePage(db->dwgCodePage());
}

// The font is taken from the style the caller passes in, not from a local one, so callers declare
// that style themselves and keep it in scope while they use the pointer.
ZaFont* shapeFont(const ZaDbObjectId& styleId, ZaGiTextStyle& style) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = openStyle(styleId, false);
  if (!record || !record->isShapeFile()) return nullptr;
  giFromDbTextStyle(record.get(), style);
  return style.getFont();
}
}  // namespace zadb_tstylefonts

// Writes the typeface and flags as a chain: 1001 with the application name, 1000 with the
// typeface, 1071 with the flags. setTtfParams reads the same codes back, so the two must change
// together.
void ZaDbTextStyleTableRecordImpl::setTTFXData(ZaDbObject* object) const {
  const ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  const bool none = ttf.typeface().isEmpty() && ttf.getTtfFlags() == 0;
  // With nothing to describe and no earlier data there is nothing to replace, so the object is not
  // touched.
  if (none && !object->hasXData(ZaDbFileLiterals::kRegAppAcad)) return;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kRegAppAcad);
  // Earlier data exist but the descriptor is now empty: the chain holds the application name
  // alone, without the old typeface and flags.
  if (none) {
    object->setXData(head.get());
    return;
  }
  ZaSmartPtr<ZaResBuf> typeface = head->setNext(ZaResBuf::newRb(1000).get());
  typeface->setString(ttf.typeface());
  typeface->setNext(ZaResBuf::newRb(1071).get())->setInt32(std::int32_t(ttf.getTtfFlags()));
  object->setXData(head.get());
}

// Takes over whatever the chain holds: a missing group leaves its value as it was, a repeated one
// overwrites the earlier, and a null chain changes nothing. The const_cast is there for the smart
// pointer's sake; the chain is only read.
void ZaDbTextStyleTableRecordImpl::setTtfParams(const ZaResBuf* chain) {
  ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  for (ZaSmartPtr<ZaResBuf> rb(const_cast<ZaResBuf*>(chain)); rb; rb = rb->next()) {
    if (rb->restype() == 1000) ttf.setTypeFace(rb->getString());
    else if (rb->restype() == 1071) ttf.setTtfFlags(std::uint32_t(rb->getInt32()));
  }
}

// Bit 2 means backward and bit 4 upside down, so 6 sets both and 0 clears both. Other bits are
// ignored, and getGenerationFlags does not give them back.
void ZaDbTextStyleTableRecordImpl::setGenerationFlags(int flags) {
  m_style.setBackward((flags & 2) != 0);
  m_style.setUpsideDown((flags & 4) != 0);
}

int ZaDbTextStyleTableRecordImpl::getGenerationFlags() const {
  return (m_style.isUpsideDown() ? 4 : 0) | (m_style.isBackward() ? 2 : 0);
}

// Resets the sizes and the generation flags but leaves the fonts alone. The last height is 0.2 for
// measurement 0 and 2.5 otherwise, the same pair the audit uses for its repair.
void ZaDbTextStyleTableRecordImpl::setDefaultVar(int measurement) {
  m_style.setTextSize(0.0);
  m_style.setObliquingAngle(0.0);
  m_style.setXScale(1.0);
  setGenerationFlags(0);
  m_priorSize = measurement == 0 ? 0.2 : 2.5;
}

std::uint16_t ZaDbTextStyleTableRecordImpl::shapeIndexByName(const ZaDbObjectId& styleId, const ZaString& name) {
  ZaGiTextStyle style;
  ZaShxFont* font = dynamic_cast<ZaShxFont*>(zadb_tstylefonts::shapeFont(styleId, style));
  // Zero stands for every failure: a style that does not open, one that is not a shape file, a
  // font that is not SHX.
  return font ? font->shapeIndexByName(name) : 0;
}

ZaString ZaDbTextStyleTableRecordImpl::shapeNameByIndex(const ZaDbObjectId& styleId, std::uint16_t number) {
  ZaGiTextStyle style;
  ZaShxFont* font = dynamic_cast<ZaShxFont*>(zadb_tstylefonts::shapeFont(styleId, style));
  return font ? font->shapeNameByIndex(number) : ZaString();
}

void ZaDbTextStyleTableRecord::setFont(const ZaString& typeface, bool bold, bool italic, int charset,
                                       int pitchAndFamily) {
  assertWriteEnabled();
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaTtfDescriptor& ttf = impl->m_style.ttfdescriptor();
  ttf.setBold(bold);
  ttf.setItalic(italic);
  ttf.setCharSet(charset);
  ttf.setPitchAndFamily(pitchAndFamily);
  ttf.setTypeFace(typeface);
  // The old file belongs to the previous typeface, so it is dropped before the host is asked for
  // the new one.
  ttf.clearFileName();
  // Marks the loaded fonts as stale; the next giFromDbTextStyle loads them again through
  // loadRecordStyle.
  impl->m_style.setPreLoaded(false);
  ZaString fileName;
  ZaDbDatabase* db = database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  // The host may answer with a full path, of which the bare file name is kept. Without a database
  // or host services the name stays empty.
  if (services && services->ttfFileNameByDescriptor(ttf, fileName) && !fileName.isEmpty())
    fileName = zadb_tstylefonts::fileNameOnly(fileName);
  ttf.setFileName(fileName);
  // Done after the descriptor is complete, so the extended data hold the new typeface and flags.
  impl->setTTFXData(this);
  if (db) impl->m_fontDependency.setFileName(impl->fontDependencyName(db), db, true);
}

void ZaDbTextStyleTableRecord::setXData(const ZaResBuf* chain) {
  ZaDbSymbolTableRecord::setXData(chain);
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  // A typeface that is already set wins over the extended data. The base call has to come first,
  // since the test and the read below look at the data it stored.
  if (!impl->m_style.ttfdescriptor().typeface().isEmpty() || !hasXData(ZaDbFileLiterals::kRegAppAcad)) return;
  impl->setTtfParams(xData(ZaDbFileLiterals::kRegAppAcad).get());
}

ZaResult ZaDbTextStyleTableRecord::dxfIn(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbSymbolTableRecord::dxfIn(filer);
  // Unlike setXData, a file load applies the data even when the descriptor has a typeface already.
  if (filer->filerType() == ZaDb::kFileFiler) styleImpl()->setTtfParams(xData(ZaDbFileLiterals::kRegAppAcad).get());
  return result;
}

ZaResult ZaDbTextStyleTableRecord::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // The Standard style and the current TEXTSTYLE refuse to be erased. Unerasing is not restricted.
  if (erasing && db) {
    const ZaDbObjectId& self = objectId();
    if (self == ZaDbSymUtil::textStyleStandardId(db) || self == ZaDbDatabaseImpl::getImpl(db)->getTEXTSTYLE())
      return eCannotBeErasedByCaller;
  }
  const ZaResult result = ZaDbSymbolTableRecord::subErase(erasing);
  // The font dependencies follow only once the base has accepted the change, so a refused erase
  // leaves them as they were.
  if (result != eOk) return result;
  styleImpl()->m_fontDependency.subErase(erasing, db);
  styleImpl()->m_bigFontDependency.subErase(erasing, db);
  return eOk;
}

// The caller gets a copy of the record's style. The load has to come before the copy, or the copy
// would lack the fonts and the code page. With no record, the caller's style is loaded without a
// database.
void giFromDbTextStyle(const ZaDbTextStyleTableRecord* record, ZaGiTextStyle& style) {
  if (!record) {
    style.loadStyleRec(nullptr);
    return;
  }
  zadb_tstylefonts::loadRecordStyle(record);
  style = record->styleImpl()->m_style;
  style.setStyleName(record->styleImpl()->name());
}

// If the id does not open as a text style, the caller's style keeps what it had.
void giFromDbTextStyle(const ZaDbObjectId& styleId, ZaGiTextStyle& style) {
  if (ZaSmartPtr<ZaDbTextStyleTableRecord> record = zadb_tstylefonts::openStyle(styleId, true))
    giFromDbTextStyle(record.get(), style);
}

ZaGiTextStyle giTextStyleFromDb(const ZaDbTextStyleTableRecord* record) {
  ZaGiTextStyle style;
  giFromDbTextStyle(record, style);
  return style;
}

ZaGiTextStyle giTextStyleFromDb(const ZaDbObjectId& styleId) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = zadb_tstylefonts::openStyle(styleId, true);
  // An id that does not open gives a default style on which no load has been run, unlike a null
  // record, whose style goes through loadStyleRec.
  return record ? giTextStyleFromDb(record.get()) : ZaGiTextStyle();
}
