// The "VN_Db" module: its object owns the element class map and the linkage
// and XAttribute handler factories; loading registers the DGN classes in
// their fixed order and publishes the services, unloading removes it all.
#pragma once

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "dgn/registry/ZaDgnClassMap.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "runtime/rx/RxDynamicLinker.h"

class ZaDgnModule : public ZaRxModule {
 public:
  /// Makes the class map and the two factories and publishes them.
  ZaDgnModule();
  /// Clears the published pointers and destroys the maps.
  ~ZaDgnModule() override;

  void initApp() override;
  void uninitApp() override;
  /// Drops the DGN resource fonts from the font table.
  void removeRscFonts();

 private:
  /// Attaches the protocol extensions of the drawing kernel's generic code.
  void attachKernelExtensions();
  /// Detaches every protocol extension attachKernelExtensions attached.
  void detachExtensions();
  /// Fills the linkage factory with the readers of the linkage classes, in
  /// the fixed order, and takes them out again.
  void setLinkageHandlers();
  void removeLinkageHandlers();

  // Destroyed bottom up: the linkage factory, the XAttribute factory, then
  // the class map, which holds the classes the others may name.
  ZaDgnClassMap m_classMap;
  ZaDgXAttributeFactory m_xAttributeFactory;
  ZaDgLinkageFactory m_linkageFactory;
};

/// The module's entry function, for the static module map ("VN_Db").
ZaRxModule* zarxCreateModuleObject_For_ZaDgnModule(const ZaString& moduleName);
