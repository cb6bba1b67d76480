// The root interfaces whose run-time classes the runtime registers at
// start-up for subsystems that implement them later: fonts, graphics-system
// objects, plot styles, the thread-pool service, crypto services,
// asynchronous I/O and PDF rasterising. Their operations are declared with
// the subsystems that implement them.
#pragma once

#include "RxDynamicLinker.h"

// Declares an abstract root interface `Name` deriving from `Parent`.
#define ZA_ROOT_INTERFACE(Name, Parent) \
  class Name : public Parent {          \
   public:                              \
    ZA_DECLARE_MEMBERS(Name);           \
  }

class ZaGiTextStyle;

/// A loaded font.
class ZaFont : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFont);
  /// Whether this is an SHX shape font: true here, TrueType fonts answer false.
  virtual bool isShxFont() const;
};

/// The font services, found in the system registry under strFONTSERV. The
/// font library implements them; text styles load their fonts through them.
class ZaFontServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFontServices);
  /// The default font with a reference; null when there is none.
  virtual ZaSmartPtr<ZaFont> defaultFont() const = 0;
  /// Loads the style's font and big font and leaves them in the style
  /// (through its font caches); `pDb` is the database drawn.
  virtual void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
  /// The resolved path of the style's font file.
  virtual ZaString getFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
  /// The resolved path of the style's big font file.
  virtual ZaString getBigFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
};
/// Graphics-system objects.
ZA_ROOT_INTERFACE(ZaGsModel, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsCache, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsSimpleParam, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsLight, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsModule, ZaRxModule);
ZA_ROOT_INTERFACE(ZaGsDevice, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsView, ZaRxObject);
/// Plot styles.
ZA_ROOT_INTERFACE(ZaPsPlotStyleServices, ZaRxModule);
ZA_ROOT_INTERFACE(ZaPsPlotStyleTable, ZaRxObject);
ZA_ROOT_INTERFACE(ZaPsPlotStyle, ZaRxObject);
/// The thread-pool service; provided only by a "ThreadPool" module, which
/// this system does not have.
ZA_ROOT_INTERFACE(ZaRxThreadPoolService, ZaRxModule);
/// Crypto, point-cloud and asynchronous I/O services.
ZA_ROOT_INTERFACE(ZaCryptoServices, ZaRxObject);
ZA_ROOT_INTERFACE(ZaPointCloudDatabaseReceiver, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIOResponseReceiver, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIORequestHandler, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIOService, ZaRxObject);
/// PDF rasterising.
ZA_ROOT_INTERFACE(ZaRxPdfToRasterServices, ZaRxModule);
ZA_ROOT_INTERFACE(ZaPdf2ImageConverter, ZaRxObject);

// TODO-INTEGRATION: MINIMAL STAND-INS for two service implementation
// classes of the reflection and small-services library, kept only until it
// lands: start-up registers them and publishes the crypto class.
ZA_ROOT_INTERFACE(ZaCryptoServicesImpl, ZaCryptoServices);
ZA_ROOT_INTERFACE(ZaAsyncIOServiceImpl, ZaAsyncIOService);
