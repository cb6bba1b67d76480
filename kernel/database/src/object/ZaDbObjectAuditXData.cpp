// The extended-data pass of the object audit: every application block must
// name a registered application of the drawing and hold values of known
// codes, finite reals and points, handles of objects that exist and paired
// braces. Problems are reported and, when the audit fixes, repaired.
#include <cmath>
#include <cstdarg>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "database/object/ZaXData.h"

namespace zadb_xdata_audit {

/// Values of this magnitude and above are reported.
constexpr double kHugeValue = 1e100;

/// One object's pass: the reports and their count.
struct Pass {
  ZaDbObject* self;
  ZaDbDatabase* db;
  ZaAuditInfo* info;
  ZaDbBaseHostAppServices* services;
  bool fix;
  int errors = 0;

  ZaString text(unsigned number, ...) const {
    if (!services) return ZaString();
    va_list args;
    va_start(args, number);
    ZaString result = services->formatMessage(number, &args);
    va_end(args);
    return result;
  }
  void line(const ZaString& value, const ZaString& fixText) {
    ++errors;
    info->printError(self, value, text(563), fixText);
  }
};

ZaSmartPtr<ZaDbObject> openOrNull(const ZaDbObjectId& id, ZaDb::OpenMode mode, bool erased) {
  ZaSmartPtr<ZaDbObject> object;
  try {
    if (id.isNull() || id.openObject(object, mode, erased) != eOk) return {};
  } catch (const ZaError&) {
    return {};
  }
  return object;
}

bool isRegisteredApp(const ZaDbObjectId& appId, const ZaDbSymbolTable* table) {
  ZaSmartPtr<ZaDbObject> opened = openOrNull(appId, ZaDb::kForRead, false);
  ZaDbRegAppTableRecord* record = ZaDbRegAppTableRecord::cast(opened.get());
  return record && table && table->getAt(record->getName()) == appId;
}

/// The name an application of the block is repaired under.
ZaString repairName(ZaXData& holder, ZaXData::Item& item, const ZaDbObjectId& appId, const Pass& pass) {
  if (!holder.getAppAsIdFlag()) return item.getAppName();
  ZaSmartPtr<ZaDbObject> opened = openOrNull(appId, ZaDb::kForRead, true);
  ZaDbSymbolTableRecord* record = ZaDbSymbolTableRecord::cast(opened.get());
  ZaString name = record ? record->getName() : ZaString();
  return name.isEmpty() ? zaDbGenerateName(appId, pass.services) : name;
}

/// Stores the block at `pos` again under `appId` with the first `size`
/// bytes of its data (0 removes it); `pos` moves past what was stored.
void restore(ZaXData& holder, unsigned& pos, ZaXData::Item& item, const ZaDbObjectId& appId, unsigned size,
             ZaDbDatabase* db) {
  const std::uint8_t* data = item.data();
  std::vector<std::uint8_t> kept(data, data + std::min<unsigned>(size, item.dataSize()));
  ZaXData::Item again;
  if (holder.getAppAsIdFlag()) again.setAppId(appId);
  else again.setAppName(item.getAppName());
  again.setData(kept.data(), std::uint16_t(kept.size()));
  holder.setNextItem(pos, again, db);
}

/// The registered application of the block at `at`; false when the block
/// was removed.
bool checkApplication(Pass& pass, ZaXData& holder, unsigned at, ZaXData::Item& item, ZaDbSymbolTable* table) {
  const ZaDbObjectId appId = item.getAppId(pass.db);
  if (isRegisteredApp(appId, table)) return true;
  const ZaString name = repairName(holder, item, appId, pass);
  pass.line(pass.text(606, zaDbGetObjectIdName(appId).c_str()), pass.text(581));
  if (!pass.fix) return true;
  if (!holder.getAppAsIdFlag()) {
    if (name.isEmpty()) {
      restore(holder, at, item, appId, 0, pass.db);
      return false;
    }
    pass.db->addRegApp(name);
    return true;
  }
  ZaSmartPtr<ZaDbObject> opened = openOrNull(appId, ZaDb::kForWrite, true);
  if (ZaDbRegAppTableRecord::cast(opened.get())) {
    if (opened->isErased()) opened->erase(false);
    return true;
  }
  ZaDbObjectId taken = table ? table->getAt(name) : ZaDbObjectId();
  if (taken.isNull()) taken = pass.db->addRegApp(name);
  if (!taken.isNull()) restore(holder, at, item, taken, item.dataSize(), pass.db);
  return true;
}

/// What the walk over one block found.
struct DataCheck {
  int depth = 0;
  unsigned validPrefix = 0;
  bool stopped = false;
  bool invalidCode = false;
  bool readError = false;
};

void checkReal(Pass& pass, ZaXDataIterator& it, int code) {
  const double value = it.getDouble();
  if (std::fabs(value) < kHugeValue) return;
  pass.line(pass.text(611, code, value), pass.text(568, 0.0));
  if (pass.fix) it.setDouble(code, 0.0);
}

void checkPoint(Pass& pass, ZaXDataIterator& it, int code) {
  ZaGePoint3d p;
  it.getPoint3d(p);
  bool huge = false;
  ZaGePoint3d fixed = p;
  for (unsigned i = 0; i < 3; ++i)
    if (std::fabs(p[i]) >= kHugeValue) {
      huge = true;
      fixed[i] = 0.0;
    }
  if (!huge) return;
  pass.line(pass.text(610, code, p.x, p.y, p.z), pass.text(568, 0.0));
  if (pass.fix) it.setPoint3d(code, fixed);
}

void checkHandle(Pass& pass, ZaXDataIterator& it, int code) {
  const ZaDbHandle handle = it.getHandle();
  if (handle.isNull() || !pass.db) return;
  if (openOrNull(pass.db->getZaDbObjectId(handle), ZaDb::kForRead, true)) return;
  pass.line(pass.text(607, zaDbGetHandleName(handle).c_str()), pass.text(579));
  if (pass.fix) it.setHandle(code, ZaDbHandle());
}

/// One value; false ends the walk.
bool checkValue(Pass& pass, ZaXDataIterator& it, DataCheck& check, unsigned start) {
  const int code = it.curRestype();
  switch (ZaDxfCode::_getType(code)) {
    case ZaDxfCode::kKindNone:
      pass.line(pass.text(608, code), pass.text(582));
      check.validPrefix = it.position() - start;
      check.invalidCode = true;
      return false;
    case ZaDxfCode::kKindString: {
      if (code != 1002) return true;
      const ZaString brace = it.getString();
      if (brace.getLength() == 1 && brace.c_str()[0] == L'{') ++check.depth;
      if (brace.getLength() == 1 && brace.c_str()[0] == L'}') --check.depth;
      return check.depth >= 0;
    }
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle:
      checkReal(pass, it, code);
      return true;
    case ZaDxfCode::kKindPoint:
      checkPoint(pass, it, code);
      return true;
    case ZaDxfCode::kKindLayerName:
    case ZaDxfCode::kKindHandle:
      checkHandle(pass, it, code);
      return true;
    default:
      return true;
  }
}

DataCheck checkData(Pass& pass, ZaXData::Item& item) {
  DataCheck check;
  try {
    ZaSmartPtr<ZaXDataIterator> it = item.getReadIterator(false);
    const unsigned start = it->position();
    for (; !it->atEndOfApp(); it->next())
      if (!checkValue(pass, *it, check, start)) {
        check.stopped = true;
        break;
      }
  } catch (const ZaError&) {
    check.readError = true;
  }
  return check;
}

/// The data of the block at `at`; `pos` is where the walk goes on.
void checkBlock(Pass& pass, ZaXData& holder, unsigned at, unsigned& pos, ZaXData::Item& item) {
  const DataCheck check = checkData(pass, item);
  if (check.depth != 0) pass.line(pass.text(612), pass.text(582));
  if (check.readError) pass.line(pass.text(606, zaDbGetObjectIdName(item.getAppId(pass.db)).c_str()), pass.text(582));
  const bool broken = check.stopped || check.depth != 0 || check.readError;
  if (!broken || !pass.fix) return;
  const unsigned keep = check.invalidCode ? check.validPrefix : 0;
  pos = at;
  restore(holder, pos, item, item.getAppId(pass.db), keep, pass.db);
}

}  // namespace zadb_xdata_audit

void ZaDbObjectImpl::auditXData(ZaAuditInfo* info) {
  using namespace zadb_xdata_audit;
  ZaXData* holder = xDataHolder();
  ZaDbDatabase* db = database();
  if (!holder || !db) return;
  Pass pass{static_cast<ZaDbObject*>(getObject()), db, info, db->appServices(), info->fixErrors()};
  ZaSmartPtr<ZaDbObject> opened = openOrNull(db->getRegAppTableId(), ZaDb::kForWrite, false);
  ZaDbSymbolTable* table = ZaDbSymbolTable::cast(opened.get());
  unsigned pos = ZaXData::firstItemPos();
  for (;;) {
    const unsigned at = pos;
    ZaXData::Item item;
    if (!holder->nextItem(pos, item)) break;
    if (!checkApplication(pass, *holder, at, item, table)) {
      pos = at;
      continue;
    }
    pos = at;
    if (!holder->nextItem(pos, item)) break;
    checkBlock(pass, *holder, at, pos, item);
  }
  if (pass.errors == 0) return;
  info->errorsFound(pass.errors);
  if (pass.fix) info->errorsFixed(pass.errors);
}
