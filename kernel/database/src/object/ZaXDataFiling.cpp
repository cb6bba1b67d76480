// Extended data in DWG and DXF filers.
#include "database/object/ZaXDataFiling.h"

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace {
// Message texts of the extended-data reports (system messages 606, 563,
// 581, 609, 562, 582, 608).
const wchar_t* const kMsgRegApp = L"XData item RegApp";
const wchar_t* const kMsgInvalid = L"Invalid";
const wchar_t* const kMsgCreated = L"Created";
const wchar_t* const kMsgSizeExceeded = L"XData size (%d) exceeded";
const wchar_t* const kMsgNotAtMost = L"Not <= %d";
const wchar_t* const kMsgRemoved = L"Removed";
const wchar_t* const kMsgBadGroup = L"XData contains invalid groupcode (%d)";
const wchar_t* const kAppPrefix = L"_APP";

// Versions up to kDHL_1800 use the R15 layout, later ones the R21 layout. Reading and writing must
// both decide through this test, or the bytes would be walked with the wrong item sizes.
bool isR15Version(ZaDbFiler* filer) { return filer->dwgVersion() <= ZaDb::kDHL_1800; }

ZaDbBaseHostAppServices* hostOf(ZaDbDatabase* db) { return db ? db->appServices() : nullptr; }

ZaString formatted(const wchar_t* format, int value) {
  ZaString text;
  return text.format(format, value);
}

/// Message 606 with its argument in double quotation marks.
ZaString regAppText(const ZaString& what) { return ZaString(kMsgRegApp) + L" \"" + what + L"\""; }

/// The class and handle of the object whose extended data is filed (it may
/// be open for write while its data is read); the handle alone when its
/// object is not in memory, empty for a null id.
ZaString objectName(const ZaDbObjectId& objectId) {
  if (objectId.isNull()) return ZaString();
  const ZaDbStub* stub = objectId;
  const auto* object = dynamic_cast<const ZaDbObject*>(stub->getObject());
  return object ? zaDbGetObjectName(object) : zaDbGetObjectIdName(objectId);
}

// Counts the problem as found and fixed in one go, so call it only where the caller also repairs
// or drops the data.
void reportLine(ZaAuditInfo* audit, const ZaDbObjectId& objectId, const ZaString& value, const ZaString& validation,
                const ZaString& defaultValue) {
  audit->printError(objectName(objectId), value, validation, defaultValue);
  audit->errorsFound(1);
  audit->errorsFixed(1);
}

/// The id of the registered application "_APP<handle>", created when
/// missing, with its report.
ZaDbObjectId repairRegApp(ZaDbDwgFiler* filer, ZaDbDatabase* db, ZaDbHandle handle, unsigned& counter,
                          const ZaDbObjectId& objectId) {
  // A null handle gives no name, so a running number stands in for it. The counter starts at 0 in
  // each zaXDataDwgIn call and moves on only for null handles.
  if (handle.isNull()) handle = ZaDbHandle(counter++);
  ZaString name = ZaString(kAppPrefix) + handle.ascii();
  ZaDbObjectId id = db->regAppIdOf(name);
  // An application made for an earlier block is reused: if the handle's text is 2F, every block
  // with that handle ends up under "_APP2F".
  if (id.isNull()) id = db->addRegApp(name);
  ZaString text = regAppText(handle.ascii());
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    reportLine(audit, objectId, text, kMsgInvalid, kMsgCreated);
  } else if (ZaDbBaseHostAppServices* host = hostOf(db)) {
    host->warning(objectName(objectId) + L": " + text + L" " + kMsgInvalid);
  }
  return id;
}

/// Reserves `length` bytes for the application and reads them in place.
void readBlock(ZaXData& holder, unsigned& pos, const ZaDbObjectId& appId, unsigned length, ZaDbDwgFiler* filer,
               ZaDbDatabase* db) {
  ZaXData::Item item;
  item.setAppId(appId);
  // With no source, storeItem only makes room and writes the key and count. The item has an
  // address to read into only after setNextItem, which is why rdBytes comes last.
  item.setData(nullptr, std::uint16_t(length));
  holder.setNextItem(pos, item, db);
  filer->rdBytes(item.data(), length);
}
}  // namespace

// False tells the caller to drop the block. The problem has then been reported to the audit, or as
// a warning to the host if there is no audit.
bool verifyXDataSize(unsigned length, ZaDbFiler* filer, const ZaDbObjectId& objectId) {
  if (length <= kMaxXDataBlockRead) return true;
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    // The validation text names 32768 although 32768 itself is refused.
    reportLine(audit, objectId, formatted(kMsgSizeExceeded, int(length)), formatted(kMsgNotAtMost, 32768),
               kMsgRemoved);
  } else if (ZaDbBaseHostAppServices* host = hostOf(filer->database())) {
    host->warning(eXdataSizeExceeded);
  }
  return false;
}

// Writes each application as a 16-bit size, its id and its bytes, then a size of 0 that ends the
// list. The 0 is written even without a holder, since zaXDataDwgIn always reads a size first.
void zaXDataDwgOut(ZaXData* holder, ZaDbDwgFiler* filer, ZaDbDatabase* db) {
  if (holder) {
    if (!db) db = filer->database();
    // The bytes are written as they stand, so the holder itself is first brought into the layout
    // of the filer's version and stays in it afterwards.
    holder->convertToFormat(isR15Version(filer), db);
    unsigned pos = ZaXData::firstItemPos();
    ZaXData::Item item;
    while (holder->nextItem(pos, item)) {
      // Sizes above 32767 turn negative here and are restored by the unsigned cast on reading:
      // 40000 is written as -25536 and read back as 40000.
      filer->wrInt16(std::int16_t(item.dataSize()));
      filer->wrHardPointerId(item.getAppId(db));
      filer->wrBytes(item.data(), item.dataSize());
    }
  }
  filer->wrInt16(0);
}

// Replaces what the holder had. A first size of 0 means no extended data and deletes the holder;
// otherwise blocks are read until a size of 0.
void zaXDataDwgIn(std::unique_ptr<ZaXData>& holder, ZaDbDwgFiler* filer, ZaDbDatabase* db,
                  const ZaDbObjectId& objectId) {
  unsigned length = std::uint16_t(filer->rdInt16());
  if (length == 0) {
    holder.reset();
    return;
  }
  if (!db) db = filer->database();
  if (!holder) holder = std::make_unique<ZaXData>();
  holder->bytes().setLogicalLength(0);
  // Must match the filer's version before any block is read, because readBlock takes the bytes
  // over without converting them.
  holder->setXDataFormatIsR15(isR15Version(filer));
  unsigned pos = 0, counter = 0;
  bool fileFiler = filer->filerType() == ZaDb::kFileFiler;
  for (; length != 0; length = std::uint16_t(filer->rdInt16())) {
    // Filers other than file filers deliver ids directly, so their blocks skip the handle lookup,
    // the repair and the size check.
    if (!fileFiler) {
      readBlock(*holder, pos, filer->rdHardPointerId(), length, filer, db);
      continue;
    }
    ZaDbHandle handle = filer->rdDbHandle();
    ZaDbObjectId appId = db ? db->getZaDbObjectId(handle) : ZaDbObjectId();
    // Without a database nothing can be looked up or created; the id stays null and the block is
    // skipped below.
    if (appId.isNull() && db) appId = repairRegApp(filer, db, handle, counter, objectId);
    if (!appId.isNull() && verifyXDataSize(length, filer, objectId)) {
      readBlock(*holder, pos, appId, length, filer, db);
    } else {
      // The offset is in bits: a block of 100 bytes is skipped with 800. Without this step the
      // next size would be read from the middle of the dropped data.
      filer->seek(std::int64_t(length) * 8, ZaDb::kSeekFromCurrent);
    }
  }
}

void zaXDataDxfOut(ZaXData* holder, ZaDbDxfFiler* filer) {
  if (!holder) return;
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  while (holder->nextItem(pos, item)) {
    filer->wrString(1001, item.getAppName());
    ZaSmartPtr<ZaXDataIterator> it = item.getReadIterator(false);
    while (!it->atEndOfApp()) {
      if (it->dxfOutItem(filer)) continue;
      // A value that cannot be written ends this application only; the outer loop goes on with the
      // next one.
      if (ZaDbBaseHostAppServices* host = hostOf(filer->database())) host->warning(eInvalidGroupCode);
      break;
    }
  }
}

namespace {
/// Registers a missing application when an audit repairs the load.
void registerWithAudit(ZaDbDxfFiler* filer, ZaDbDatabase* db, const ZaString& name, const ZaDbObjectId& objectId) {
  ZaAuditInfo* audit = filer->getAuditInfo();
  // Creates applications only during an audit. Otherwise an unknown name reaches storeItem, which
  // throws eRegappIdNotFound if the holder is keyed by id.
  if (!audit || !db || !db->regAppIdOf(name).isNull()) return;
  db->addRegApp(name);
  reportLine(audit, objectId, regAppText(name), kMsgInvalid, kMsgCreated);
}

/// Reads the values of one application into `scratch` until the next
/// application or the end of the object; bad groups are reported and dropped.
void readDxfBlock(ZaDbDxfFiler* filer, ZaBinaryData& scratch, const ZaDbObjectId& objectId) {
  ZaSmartPtr<ZaXDataIterator> it = ZaXData::Item::getWriteIterator(&scratch, false, false);
  bool bag = filer->filerType() == ZaDb::kBagFiler;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    if (bag) {
      // In a bag filer ordinary groups can follow directly, so the next code is looked at and
      // pushed back. A code of 40 ends the block, while 1000 is left for the iterator to read.
      int code = filer->nextItem();
      filer->pushBackItem();
      if (code <= 999) break;
    }
    if (it->dxfInItem(filer)) continue;
    if (ZaAuditInfo* audit = filer->getAuditInfo()) {
      // Pushing the refused group back and reading it again yields its code for the report and
      // leaves it consumed, so the loop goes on behind it.
      filer->pushBackItem();
      int code = filer->nextItem();
      reportLine(audit, objectId, formatted(kMsgBadGroup, code), kMsgInvalid, kMsgRemoved);
    } else if (ZaDbBaseHostAppServices* host = hostOf(filer->database())) {
      host->warning(eInvalidGroupCode);
    }
  }
}
}  // namespace

// With reset the old records are emptied first. Without it the blocks are merged: an application
// already present is replaced and others are appended.
void zaXDataDxfIn(std::unique_ptr<ZaXData>& holder, ZaDbDxfFiler* filer, bool reset, ZaDbDatabase* db,
                  const ZaDbObjectId& objectId) {
  if (reset && holder) {
    holder->bytes().setLogicalLength(0);
    holder->setXDataFormatIsR15(false);
  }
  if (filer->atEndOfObject()) return;
  if (!db) db = filer->database();
  // Ordinary groups before the extended data are skipped, except in a bag filer, which has to
  // stand at it already.
  if (filer->filerType() != ZaDb::kBagFiler)
    while (!filer->atExtendedData() && !filer->atEndOfObject()) filer->nextItem();
  while (filer->atExtendedData()) {
    filer->nextItem();
    ZaString name = filer->rdString();
    // Has to come before the item is stored, since an id-keyed holder looks the name up at that
    // point.
    registerWithAudit(filer, db, name, objectId);
    ZaBinaryData scratch;
    readDxfBlock(filer, scratch, objectId);
    // The groups of an oversized block have already been read, so the filer stands at the next
    // application and the loop can simply go on.
    if (!verifyXDataSize(unsigned(scratch.size()), filer, objectId)) continue;
    unsigned pos = 0;
    if (holder) pos = holder->find(name);
    else holder = std::make_unique<ZaXData>();
    ZaXData::Item item;
    item.setAppName(name);
    item.setData(scratch.getPtr(), std::uint16_t(scratch.size()));
    holder->setNextItem(pos, item, db);
  }
}
