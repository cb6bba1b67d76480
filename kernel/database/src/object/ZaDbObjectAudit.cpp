// The audit of what every object has: its extension dictionary reference
// and its persistent reactors, then its extended data.

#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaSmartPtr<ZaDbObject> zaDbObjAuditOpen(const ZaDbObjectId& id, bool openErased) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    if (id.isNull() || id.openObject(obj, ZaDb::kForRead, openErased) != eOk) return {};
  } catch (const ZaError&) {
    return {};
  }
  return obj;
}
}  // namespace

// The references pass, then the extended-data pass (ZaDbObjectAuditXData.cpp).
void ZaDbObjectImpl::audit(ZaAuditInfo* info) {
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  bool fix = info->fixErrors();
  int errors = 0;
  ZaDbObjectId dict = extDictionaryId();
  if (!dict.isNull() && !dict.isErased()) {
    ZaSmartPtr<ZaDbObject> opened = zaDbObjAuditOpen(dict, false);
    const bool named = database() && dict == database()->getNamedObjectsDictionaryId();
    if (!opened || !ZaDbDictionary::cast(opened.get()) || named) {
      ++errors;
      ZaString name = opened ? zaDbGetObjectName(opened.get()) : zaDbGetObjectIdName(dict);
      info->printError(self, zadbHostMessage(services, 603, name.c_str()), zadbHostMessage(services, 563),
                       zadbHostMessage(services, 579));
      if (fix) setExtDictionaryId(ZaDbObjectId());
    }
  }
  ZaArray<ZaDbObjectId>& reactors = persistentReactors();
  for (std::uint32_t i = 0; i < reactors.size();) {
    const ZaDbObjectId id = reactors[i];
    if (id.isNull() || zaDbObjAuditOpen(id, true)) {
      ++i;
      continue;
    }
    ++errors;
    info->printError(self, zadbHostMessage(services, 602, zaDbGetObjectIdName(id).c_str()),
                     zadbHostMessage(services, 563), zadbHostMessage(services, 582));
    if (fix) reactors.removeAt(i);
    else ++i;
  }
  if (errors != 0) {
    info->errorsFound(errors);
    if (fix) info->errorsFixed(errors);
  }
  auditXData(info);
}

void ZaDbObject::audit(ZaAuditInfo* info) {
  if (!info->fixErrors()) {
    assertReadEnabled();
    m_pImpl->audit(info);
    return;
  }
  assertWriteEnabled();
  int unfixed = info->numErrors() - info->numFixes();
  m_pImpl->audit(info);
  if (unfixed == info->numErrors() - info->numFixes() && !isNewObject()) m_pImpl->setModified(false);
}
