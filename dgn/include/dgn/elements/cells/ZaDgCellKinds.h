// The kinds of cell with a class of their own beyond plain cells,
// annotation cells and associative regions: the five lights, OLE frames,
// KML placemarks and the detailing symbols (title texts and section, arrow
// and detail markers over two abstract bases). Each is stored as a cell
// and built on a cell record; the further bases are interfaces without a
// run-time class.
#pragma once

#include "dgn/elements/cells/ZaDgCellElements.h"

/// Interfaces the light, OLE frame and detailing symbol classes carry.
class ZaDgLight {
 public:
  virtual ~ZaDgLight() = default;
};
class ZaDgOle2Frame {
 public:
  virtual ~ZaDgOle2Frame() = default;
};
class ZaDgDetailingSymbol {
 public:
  virtual ~ZaDgDetailingSymbol() = default;
};

// ----- Records -----
/// The record of the lights: a 3D cell record; only the class tells the
/// kind of light.
class ZaDgLightImpl : public ECell3D {};
class ZaDgLightDistantImpl : public ZaDgLightImpl {};
class ZaDgLightPointImpl : public ZaDgLightImpl {};
class ZaDgLightSpotImpl : public ZaDgLightImpl {};
class ZaDgLightAreaImpl : public ZaDgLightImpl {};
class ZaDgLightOpenSkyImpl : public ZaDgLightImpl {};

/// The parts the OLE frame and detailing symbol records add to a cell
/// record.
class ZaDgOle2FrameImpl {
 public:
  virtual ~ZaDgOle2FrameImpl() = default;
};
class ZaDgDetailingSymbolImpl {
 public:
  virtual ~ZaDgDetailingSymbolImpl() = default;
};
class ZaDgOle2Frame2dImpl : public ECell2D, public ZaDgOle2FrameImpl {};
class ZaDgOle2Frame3dImpl : public ECell3D, public ZaDgOle2FrameImpl {};
class ZaDgTitleText2dImpl : public ECell2D, public ZaDgDetailingSymbolImpl {};
class ZaDgTitleText3dImpl : public ECell3D, public ZaDgDetailingSymbolImpl {};
class ZaDgSectionMarker2dImpl : public ECell2D, public ZaDgDetailingSymbolImpl {};
class ZaDgSectionMarker3dImpl : public ECell3D, public ZaDgDetailingSymbolImpl {};
class ZaDgArrowMarker2dImpl : public ECell2D, public ZaDgDetailingSymbolImpl {};
class ZaDgArrowMarker3dImpl : public ECell3D, public ZaDgDetailingSymbolImpl {};
class ZaDgDetailMarker2dImpl : public ECell2D, public ZaDgDetailingSymbolImpl {};
class ZaDgDetailMarker3dImpl : public ECell3D, public ZaDgDetailingSymbolImpl {};

/// The record of KML placemarks: a cell record named "KMLPlaceMark".
template <class Cell>
class ZaDgKMLPlacemarkImplT : public Cell {
 public:
  ZaDgKMLPlacemarkImplT();
};
class ZaDgKMLPlacemark2dImpl : public ZaDgKMLPlacemarkImplT<ECell2D> {};
class ZaDgKMLPlacemark3dImpl : public ZaDgKMLPlacemarkImplT<ECell3D> {};

// ----- Element classes -----
#define ZA_DG_DECLARE_CELL_KIND(ClassName, Parent, Further)                          \
  class ClassName : public Parent, public Further {                                 \
   public:                                                                          \
    ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName);                                       \
    ClassName();                                                                    \
    explicit ClassName(ZaDgElementImpl* record) : Parent(record) {}                 \
  };

ZA_DG_DECLARE_CELL_KIND(ZaDgLightDistant, ZaDgCellHeader3d, ZaDgLight)
ZA_DG_DECLARE_CELL_KIND(ZaDgLightPoint, ZaDgCellHeader3d, ZaDgLight)
ZA_DG_DECLARE_CELL_KIND(ZaDgLightSpot, ZaDgCellHeader3d, ZaDgLight)
ZA_DG_DECLARE_CELL_KIND(ZaDgLightArea, ZaDgCellHeader3d, ZaDgLight)
ZA_DG_DECLARE_CELL_KIND(ZaDgLightOpenSky, ZaDgCellHeader3d, ZaDgLight)
ZA_DG_DECLARE_CELL_KIND(ZaDgOle2Frame2d, ZaDgCellHeader2d, ZaDgOle2Frame)
ZA_DG_DECLARE_CELL_KIND(ZaDgOle2Frame3d, ZaDgCellHeader3d, ZaDgOle2Frame)

/// The abstract bases of the detailing symbols: no pseudo-constructor;
/// the default constructor builds a plain cell record.
ZA_DG_DECLARE_CELL_CLASS(ZaDgDetailingSymbolCellHeader2d, ZaDgCellHeader2d)
ZA_DG_DECLARE_CELL_CLASS(ZaDgDetailingSymbolCellHeader3d, ZaDgCellHeader3d)

ZA_DG_DECLARE_CELL_KIND(ZaDgTitleText2d, ZaDgDetailingSymbolCellHeader2d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgTitleText3d, ZaDgDetailingSymbolCellHeader3d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgSectionMarker2d, ZaDgDetailingSymbolCellHeader2d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgSectionMarker3d, ZaDgDetailingSymbolCellHeader3d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgArrowMarker2d, ZaDgDetailingSymbolCellHeader2d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgArrowMarker3d, ZaDgDetailingSymbolCellHeader3d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgDetailMarker2d, ZaDgDetailingSymbolCellHeader2d, ZaDgDetailingSymbol)
ZA_DG_DECLARE_CELL_KIND(ZaDgDetailMarker3d, ZaDgDetailingSymbolCellHeader3d, ZaDgDetailingSymbol)

/// KML placemarks: graphic elements over a cell record, not cell headers.
#define ZA_DG_DECLARE_PLACEMARK(ClassName)                                           \
  class ClassName : public ZaDgGraphicsElement {                                    \
   public:                                                                          \
    ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName);                                       \
    ClassName();                                                                    \
    explicit ClassName(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}    \
  };
ZA_DG_DECLARE_PLACEMARK(ZaDgKMLPlacemark2d)
ZA_DG_DECLARE_PLACEMARK(ZaDgKMLPlacemark3d)

/// Registration after the tables and before the proxies (lights,
/// placemarks, detailing symbols, OLE frames), removal the other way.
void zadgInitCellKindClasses();
void zadgUninitCellKindClasses();
/// The OLE frames, registered apart: other classes come between them and
/// the other cell kinds in the module's order.
void zadgInitOleFrameClasses();
void zadgUninitOleFrameClasses();
