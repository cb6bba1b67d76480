// Registration order of the line, curve, B-spline, text, cell and colour
// table classes.
#include "dgn/elements/ZaDgElementClassGroups.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextElements.h"

// Registers and unregisters the element classes in two phases, one on each side of a header step
// that the callers place between them. Each uninit function undoes its init partner in exactly the
// reverse order, so a class registered later is gone before those registered ahead of it. A class
// group added to an init function needs its counterpart at the mirrored place in the uninit one.
void zadgInitElementClassesBeforeHeader() {
  zadgInitCurveClassesBeforeHeader();
  zadgInitCellClassesBeforeHeader();
  zadgInitLinearClassesBeforeHeader();
  ZaDgColorTable::rxInit();
  zadgInitShapeClassesBeforeHeader();
  zadgInitTextNodeClasses();
}

void zadgInitElementClassesAfterHeader() {
  zadgInitCurveClassesAfterHeader();
  zadgInitTextClasses();
  zadgInitBSplinePoleClasses();
  zadgInitPointStringClassesAfterHeader();
  zadgInitBSplineCurveClasses();
  zadgInitCellClassesAfterHeader();
}

// The phases unwind in reverse as well: this one comes first, then
// zadgUninitElementClassesBeforeHeader.
void zadgUninitElementClassesAfterHeader() {
  zadgUninitCellClassesAfterHeader();
  zadgUninitBSplineCurveClasses();
  zadgUninitPointStringClassesAfterHeader();
  zadgUninitBSplinePoleClasses();
  zadgUninitTextClasses();
  zadgUninitCurveClassesAfterHeader();
}

void zadgUninitElementClassesBeforeHeader() {
  zadgUninitTextNodeClasses();
  zadgUninitShapeClassesBeforeHeader();
  ZaDgColorTable::rxUninit();
  zadgUninitLinearClassesBeforeHeader();
  zadgUninitCellClassesBeforeHeader();
  zadgUninitCurveClassesBeforeHeader();
}
