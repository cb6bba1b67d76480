// The class records and creators of the lights, OLE frames, KML placemarks
// and detailing symbols.
#include "dgn/elements/cells/ZaDgCellKinds.h"

// Gives each special cell kind its class record and a constructor that builds the kind's own data
// record and hands it to its base class. One macro row ties class, parent, key and record
// together, so an object made through the class record and one constructed directly start from the
// same record type. The init functions register the classes and the uninit functions remove them,
// with OLE frames in a pair of their own. A placemark's record gets its marking string linkage as
// it is built.
template <class Cell>
ZaDgKMLPlacemarkImplT<Cell>::ZaDgKMLPlacemarkImplT() {
  this->setStringLinkage(1, ZaString(L"KMLPlaceMark"));
}
// The constructor's body is in this source alone, so both forms are instantiated here for other
// sources to link with.
template class ZaDgKMLPlacemarkImplT<ECell2D>;
template class ZaDgKMLPlacemarkImplT<ECell3D>;

// The creator stands in parentheses because the comma between its template arguments would
// otherwise split it into two macro arguments. The cast to ZaDgElementImpl* picks the parent's
// constructor that takes a record, so the base holds this kind's record.
#define ZA_DG_DEFINE_CELL_KIND(ClassName, Parent, Key, Record)                                          \
  ZA_DG_DEFINE_ELEMENT_MEMBERS(ClassName, Parent, 2, Key, (&zadgNewObjectWithImpl<ClassName, Record>)) \
  ClassName::ClassName() : Parent(static_cast<ZaDgElementImpl*>(new Record())) {}

ZA_DG_DEFINE_CELL_KIND(ZaDgLightDistant, ZaDgCellHeader3d, 2, ZaDgLightDistantImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgLightPoint, ZaDgCellHeader3d, 3, ZaDgLightPointImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgLightSpot, ZaDgCellHeader3d, 4, ZaDgLightSpotImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgLightArea, ZaDgCellHeader3d, 5, ZaDgLightAreaImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgLightOpenSky, ZaDgCellHeader3d, 6, ZaDgLightOpenSkyImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgOle2Frame2d, ZaDgCellHeader2d, 9, ZaDgOle2Frame2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgOle2Frame3d, ZaDgCellHeader3d, 10, ZaDgOle2Frame3dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgTitleText2d, ZaDgDetailingSymbolCellHeader2d, 12, ZaDgTitleText2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgTitleText3d, ZaDgDetailingSymbolCellHeader3d, 13, ZaDgTitleText3dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgSectionMarker2d, ZaDgDetailingSymbolCellHeader2d, 14, ZaDgSectionMarker2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgSectionMarker3d, ZaDgDetailingSymbolCellHeader3d, 15, ZaDgSectionMarker3dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgArrowMarker2d, ZaDgDetailingSymbolCellHeader2d, 16, ZaDgArrowMarker2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgArrowMarker3d, ZaDgDetailingSymbolCellHeader3d, 17, ZaDgArrowMarker3dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgDetailMarker2d, ZaDgDetailingSymbolCellHeader2d, 18, ZaDgDetailMarker2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgDetailMarker3d, ZaDgDetailingSymbolCellHeader3d, 19, ZaDgDetailMarker3dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgKMLPlacemark2d, ZaDgGraphicsElement, 26, ZaDgKMLPlacemark2dImpl)
ZA_DG_DEFINE_CELL_KIND(ZaDgKMLPlacemark3d, ZaDgGraphicsElement, 27, ZaDgKMLPlacemark3dImpl)

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDetailingSymbolCellHeader2d, ZaDgCellHeader2d, 0xFFFF, 0xFF, nullptr)
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDetailingSymbolCellHeader3d, ZaDgCellHeader3d, 0xFFFF, 0xFF, nullptr)
ZaDgDetailingSymbolCellHeader2d::ZaDgDetailingSymbolCellHeader2d()
    : ZaDgCellHeader2d(static_cast<ZaDgElementImpl*>(new ECell2D())) {}
// Makes a plain cell record; the title and marker classes pass their own record to the base
// instead.
ZaDgDetailingSymbolCellHeader3d::ZaDgDetailingSymbolCellHeader3d()
    : ZaDgCellHeader3d(static_cast<ZaDgElementImpl*>(new ECell3D())) {}

void zadgInitCellKindClasses() {
  ZaDgLightDistant::rxInit();
  ZaDgLightPoint::rxInit();
  ZaDgLightSpot::rxInit();
  ZaDgLightArea::rxInit();
  ZaDgLightOpenSky::rxInit();
  ZaDgKMLPlacemark2d::rxInit();
  ZaDgKMLPlacemark3d::rxInit();
  // These two are the parents of the title and marker classes below, so they are registered first.
  ZaDgDetailingSymbolCellHeader2d::rxInit();
  ZaDgDetailingSymbolCellHeader3d::rxInit();
  ZaDgTitleText2d::rxInit();
  ZaDgTitleText3d::rxInit();
  ZaDgSectionMarker2d::rxInit();
  ZaDgSectionMarker3d::rxInit();
  ZaDgArrowMarker2d::rxInit();
  ZaDgArrowMarker3d::rxInit();
  ZaDgDetailMarker2d::rxInit();
  ZaDgDetailMarker3d::rxInit();
}

// The parents of both frames are cell headers, which are not registered here and have to be in
// place before this call.
void zadgInitOleFrameClasses() {
  ZaDgOle2Frame2d::rxInit();
  ZaDgOle2Frame3d::rxInit();
}

void zadgUninitCellKindClasses() {
  ZaDgDetailMarker3d::rxUninit();
  ZaDgDetailMarker2d::rxUninit();
  ZaDgArrowMarker3d::rxUninit();
  ZaDgArrowMarker2d::rxUninit();
  ZaDgSectionMarker3d::rxUninit();
  ZaDgSectionMarker2d::rxUninit();
  ZaDgTitleText3d::rxUninit();
  ZaDgTitleText2d::rxUninit();
  // The parents go only after the eight title and marker classes derived from them.
  ZaDgDetailingSymbolCellHeader3d::rxUninit();
  ZaDgDetailingSymbolCellHeader2d::rxUninit();
  ZaDgLightOpenSky::rxUninit();
  ZaDgLightArea::rxUninit();
  ZaDgLightSpot::rxUninit();
  ZaDgLightPoint::rxUninit();
  ZaDgLightDistant::rxUninit();
  ZaDgKMLPlacemark3d::rxUninit();
  ZaDgKMLPlacemark2d::rxUninit();
}

void zadgUninitOleFrameClasses() {
  ZaDgOle2Frame3d::rxUninit();
  ZaDgOle2Frame2d::rxUninit();
}
