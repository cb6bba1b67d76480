// What the viewport protocol answers for an object that keeps no snap,
// grid, UCS icon, circle or lighting settings of its own: the values of a
// new drawing's view, and setters that change nothing.
#include "database/viewport/ZaDbViewportViewPE.h"

// Fallback answers of the viewport protocol, in getter and setter pairs. The object passed in is
// not looked at, so these neither cast it nor throw for a wrong class, and a getter gives the same
// constant before and after its setter is called. An implementation whose object stores a setting
// overrides both halves of the pair, as the tiled viewport record does for its drawing aids.
// Overriding just one half would leave a value that can be written but not read, or the reverse.
bool ZaDbAbstractViewportData::isUcsSavedWithViewport(const ZaRxObject*) const { return false; }
// The request is dropped without any sign to the caller, who must read the value back to learn
// whether it was kept.
void ZaDbAbstractViewportData::setUcsPerViewport(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isUcsFollowModeOn(const ZaRxObject*) const { return false; }
void ZaDbAbstractViewportData::setUcsFollowModeOn(ZaRxObject*, bool) const {}
unsigned short ZaDbAbstractViewportData::circleSides(const ZaRxObject*) const { return 100; }
void ZaDbAbstractViewportData::setCircleSides(ZaRxObject*, unsigned short) const {}
bool ZaDbAbstractViewportData::isGridOn(const ZaRxObject*) const { return false; }
void ZaDbAbstractViewportData::setGridOn(ZaRxObject*, bool) const {}
// Zero spacing here, while snapIncrement() below answers (1, 1); code that divides by the grid
// spacing has to allow for zero.
ZaGeVector2d ZaDbAbstractViewportData::gridIncrement(const ZaRxObject*) const { return ZaGeVector2d(0, 0); }
void ZaDbAbstractViewportData::setGridIncrement(ZaRxObject*, const ZaGeVector2d&) const {}
// This answer and the next two are true and isGridFollow() is false, so the grid flags do not
// share one default.
bool ZaDbAbstractViewportData::isGridBoundToLimits(const ZaRxObject*) const { return true; }
void ZaDbAbstractViewportData::setGridBoundToLimits(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isGridAdaptive(const ZaRxObject*) const { return true; }
void ZaDbAbstractViewportData::setGridAdaptive(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isGridSubdivisionRestricted(const ZaRxObject*) const { return true; }
void ZaDbAbstractViewportData::setGridSubdivisionRestricted(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isGridFollow(const ZaRxObject*) const { return false; }
void ZaDbAbstractViewportData::setGridFollow(ZaRxObject*, bool) const {}
// After setGridMajor(view, 10) this still answers 5.
short ZaDbAbstractViewportData::gridMajor(const ZaRxObject*) const { return 5; }
void ZaDbAbstractViewportData::setGridMajor(ZaRxObject*, short) const {}
bool ZaDbAbstractViewportData::isUcsIconVisible(const ZaRxObject*) const { return true; }
void ZaDbAbstractViewportData::setUcsIconVisible(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isUcsIconAtOrigin(const ZaRxObject*) const { return true; }
void ZaDbAbstractViewportData::setUcsIconAtOrigin(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isSnapOn(const ZaRxObject*) const { return false; }
void ZaDbAbstractViewportData::setSnapOn(ZaRxObject*, bool) const {}
bool ZaDbAbstractViewportData::isSnapIsometric(const ZaRxObject*) const { return false; }
void ZaDbAbstractViewportData::setSnapIsometric(ZaRxObject*, bool) const {}
double ZaDbAbstractViewportData::snapAngle(const ZaRxObject*) const { return 0.0; }
void ZaDbAbstractViewportData::setSnapAngle(ZaRxObject*, double) const {}
ZaGePoint2d ZaDbAbstractViewportData::snapBase(const ZaRxObject*) const { return ZaGePoint2d(0, 0); }
void ZaDbAbstractViewportData::setSnapBase(ZaRxObject*, const ZaGePoint2d&) const {}
ZaGeVector2d ZaDbAbstractViewportData::snapIncrement(const ZaRxObject*) const { return ZaGeVector2d(1, 1); }
void ZaDbAbstractViewportData::setSnapIncrement(ZaRxObject*, const ZaGeVector2d&) const {}
short ZaDbAbstractViewportData::snapIsoPair(const ZaRxObject*) const { return 0; }
void ZaDbAbstractViewportData::setSnapIsoPair(ZaRxObject*, short) const {}
// Brightness, contrast, ambient colour and sun are replaced by the view record implementation,
// which reads them from the record.
double ZaDbAbstractViewportData::brightness(const ZaRxObject*) const { return 0.0; }
void ZaDbAbstractViewportData::setBrightness(ZaRxObject*, double) const {}
double ZaDbAbstractViewportData::contrast(const ZaRxObject*) const { return 0.0; }
void ZaDbAbstractViewportData::setContrast(ZaRxObject*, double) const {}
ZaCmColor ZaDbAbstractViewportData::ambientLightColor(const ZaRxObject*) const { return ZaCmColor(); }
void ZaDbAbstractViewportData::setAmbientLightColor(ZaRxObject*, const ZaCmColor&) const {}
// Null means there is no sun, so callers have to test the id before opening it.
ZaDbStub* ZaDbAbstractViewportData::sunId(const ZaRxObject*) const { return nullptr; }
// The sun passed in is not added to a database or linked to anything. The null id reports that,
// and the object stays with the caller.
ZaDbStub* ZaDbAbstractViewportData::setSun(ZaRxObject*, ZaRxObject*) const { return nullptr; }
