// The root interfaces whose run-time classes the runtime registers at
// start-up for subsystems that implement them later: fonts, graphics-system
// objects, plot styles, the thread-pool service, crypto services,
// asynchronous I/O and PDF rasterising. Their operations are declared with
// the subsystems that implement them.
#pragma once

#include <cstdint>

#include "RxDynamicLinker.h"
#include "ZaCmEntityColor.h"
#include "ZaFont.h"

/// A device rectangle in whole pixels: minimum x and y, maximum x and y.
struct ZaGsDCRect {
  std::int64_t m_minX = 0;
  std::int64_t m_minY = 0;
  std::int64_t m_maxX = 0;
  std::int64_t m_maxY = 0;
};

/// A device rectangle in fractional pixels, in the same order.
struct ZaGsDCRectDouble {
  double m_minX = 0.0;
  double m_minY = 0.0;
  double m_maxX = 0.0;
  double m_maxY = 0.0;
};

/// One plot style's settings; kDefault is the default plot style.
struct ZaPsPlotStyleData {
  ZaCmEntityColor m_color;
  std::int16_t m_colorPolicy = 0;
  bool m_adaptiveLinetype = false;
  std::int16_t m_screening = 0;
  std::int16_t m_physicalPenNumber = 0;
  std::int16_t m_virtualPenNumber = 0;
  std::int16_t m_linetype = 0;
  std::int16_t m_fillStyle = 0;
  std::int16_t m_endStyle = 0;
  std::int16_t m_joinStyle = 0;
  double m_linePatternSize = 0.0;
  double m_lineweight = 0.0;

  /// White by colour, policy 1, screening 100, pens -1, linetype 31, fill
  /// 73, end 4, join 5, pattern size 0, lineweight -1.
  static const ZaPsPlotStyleData kDefault;
};

// Declares an abstract root interface `Name` deriving from `Parent`.
#define ZA_ROOT_INTERFACE(Name, Parent) \
  class Name : public Parent {          \
   public:                              \
    ZA_DECLARE_MEMBERS(Name);           \
  }

class ZaGiTextStyle;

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

/// A graphics device. The rectangle operations in fractional pixels round
/// to whole pixels (halves away from zero, clamped to the 64-bit range) and
/// call the whole-pixel forms; the double forms of the getters convert.
class ZaGsDevice : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsDevice);
  virtual void onSize(const ZaGsDCRect& outputRect) = 0;
  virtual void onSize(const ZaGsDCRectDouble& outputRect);
  virtual void getSize(ZaGsDCRect& outputRect) const = 0;
  virtual void getSize(ZaGsDCRectDouble& outputRect) const;
  /// False.
  virtual bool isModelCompatible() const;
};

/// A view of a graphics device, with the same rounding rules as the device.
class ZaGsView : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsView);
  virtual void setViewport(const ZaGsDCRect& screenRect) = 0;
  virtual void setViewport(const ZaGsDCRectDouble& screenRect);
  virtual void getViewport(ZaGsDCRect& screenRect) const = 0;
  virtual void getViewport(ZaGsDCRectDouble& screenRect) const;
};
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
