// What any code may ask of a proxy without knowing its kind: the protocol
// extension the I/O module attaches to the proxy entity and proxy object
// classes.
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "dwgio/proxy/ZaProxyStuff.h"

class ZaDbObject;

class ZaDbProxyExt : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbProxyExt);
  /// The edits the original class allows on its proxies.
  virtual std::uint32_t proxyFlags(const ZaDbObject* object) const = 0;
  virtual ZaString originalClassName(const ZaDbObject* object) const = 0;
  virtual ZaString originalDxfName(const ZaDbObject* object) const = 0;
  virtual ZaString applicationDescription(const ZaDbObject* object) const = 0;
  /// Appends the ids the proxy's stored data refers to, with their kinds.
  virtual void getReferences(const ZaDbObject* object, ZaArray<ZaDbTypedId>& ids) const = 0;
};

/// The extension of proxy entities; the object must be a ZaDbProxyEntity.
class ZaDbProxyEntityExt : public ZaDbProxyExt {
 public:
  std::uint32_t proxyFlags(const ZaDbObject* object) const override;
  ZaString originalClassName(const ZaDbObject* object) const override;
  ZaString originalDxfName(const ZaDbObject* object) const override;
  ZaString applicationDescription(const ZaDbObject* object) const override;
  void getReferences(const ZaDbObject* object, ZaArray<ZaDbTypedId>& ids) const override;
};

/// The extension of proxy objects; the object must be a ZaDbProxyObject.
class ZaDbProxyObjectExt : public ZaDbProxyExt {
 public:
  std::uint32_t proxyFlags(const ZaDbObject* object) const override;
  ZaString originalClassName(const ZaDbObject* object) const override;
  ZaString originalDxfName(const ZaDbObject* object) const override;
  ZaString applicationDescription(const ZaDbObject* object) const override;
  void getReferences(const ZaDbObject* object, ZaArray<ZaDbTypedId>& ids) const override;
};

/// Registers the extension class and attaches one extension object each to
/// the proxy entity and proxy object classes (registered before it);
/// removal takes them off and unregisters the class.
struct ZaDbProxyExtRegistration {
  /// ZaError(eExtendedError) when registered already.
  static void rxInit();
  /// ZaError(eNotInitializedYet) when not registered.
  static void rxUninit();
};
