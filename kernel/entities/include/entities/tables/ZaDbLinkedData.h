// The base of every table grid object: a name and a description, filed as
// the first subclass section of the records derived from it.
//
//   DXF:  100 AcDbLinkedData  1 <name>  300 <description>
//   DWG:  name (string), description (string)
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDwgFiler;

class ZaDbLinkedDataImpl : public ZaDbObjectImpl {
 public:
  /// Reads the two strings; always eOk (a short stream fails in the filer).
  ZaResult dwgIn(ZaDbDwgFiler* filer);
  void dwgOut(ZaDbDwgFiler* filer) const;

  ZaString name;
  ZaString description;
};

/// A database object without graphics that carries a name and a
/// description; it has no DXF record of its own.
class ZaDbLinkedData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLinkedData);
  ZaDbLinkedData();

  virtual ZaString name() const;
  virtual void setName(const ZaString& name);
  virtual ZaString description() const;
  virtual void setDescription(const ZaString& description);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Without the "AcDbLinkedData" marker the name and description stay as
  /// they were; the groups stop at the next subclass marker.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbLinkedDataImpl* linkedDataImpl() const {
    return static_cast<ZaDbLinkedDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbLinkedData(ZaDbObjectImpl* impl);
};
