// The overrules of plain database objects: one for opening, closing,
// erasing and cloning, one for the automation class id.
#pragma once

#include "runtime/rx/RxOverrule.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbObject;
class ZaDbIdMapping;

/// Takes over opening, closing, erasing and cloning of the objects of the
/// classes it is registered on. Each default passes the call to the next
/// applicable overrule of the class, or at the end of the chain to the
/// object's own sub-operation.
class ZaDbObjectOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectOverrule);
  ZaDbObjectOverrule() = default;

  virtual ZaResult open(ZaDbObject* subject, ZaDb::OpenMode mode);
  virtual ZaResult close(ZaDbObject* subject);
  virtual ZaResult erase(ZaDbObject* subject, bool erasing);
  virtual ZaSmartPtr<ZaDbObject> deepClone(const ZaDbObject* subject, ZaDbIdMapping& mapping, ZaDbObject* owner,
                                           bool primary);
  virtual ZaSmartPtr<ZaDbObject> wblockClone(const ZaDbObject* subject, ZaDbIdMapping& mapping, ZaDbObject* owner,
                                             bool primary);
};

/// Takes over the automation class-id query of its classes; the default
/// passes it on like ZaDbObjectOverrule.
class ZaDbPropertiesOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPropertiesOverrule);
  ZaDbPropertiesOverrule() = default;

  virtual ZaResult getClassID(const ZaDbObject* subject, void* clsid);
};

/// The first object overrule that applies to `object`; null while
/// overruling is off or when none applies.
ZaDbObjectOverrule* zaDbObjectOverruleOf(const ZaDbObject* object);
