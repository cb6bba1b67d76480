// The class record of a drawing's custom class: the names, application,
// proxy flags, item kind, instance count and version the file gives, kept
// whether or not the class is loaded. Objects created through it are the
// class's own when it is registered, otherwise proxies that carry it.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"

struct ZaDwgClassRecord;

class ZaProxyClass : public ZaRxClass {
 public:
  ZA_DECLARE_MEMBERS(ZaProxyClass);
  /// An object class with one object, marked as a proxy when written.
  ZaProxyClass();

  /// 498 for an entity class, otherwise 499.
  std::int32_t getItemClassId() const;
  /// 498 makes an entity class; any other number an object class.
  void setItemClassId(std::int32_t id);
  bool isAnEntity() const;
  void setAnEntity(bool entity);
  bool wasAProxy() const;
  void setWasAProxy(bool wasProxy);
  std::uint32_t numObjects() const;
  void setNumObjects(std::uint32_t count);
  void setName(const ZaString& name);
  void setDxfName(const ZaString& name);
  void setAppName(const ZaString& name);
  void setProxyFlags(std::uint32_t flags);
  void setClassVersion(int dwgVersion, int maintVersion);

  /// Takes names, application, proxy flags, kind and version of a class;
  /// ZaError(eBadObjType) for anything else.
  void copyFrom(const ZaRxObject* other) override;
  /// The registered class of the name's object, else a proxy entity or
  /// object whose proxy data carries this record.
  ZaRxObjectPtr create() const override;
  /// As the entity or object base class answers.
  bool isDerivedFrom(const ZaRxClass* cls) const override;
};

/// The class record of a DWG file's class entry, for a class that is not
/// registered; null while the class record class is not.
ZaSmartPtr<ZaProxyClass> zadbProxyClassOf(const ZaDwgClassRecord& record);
