// Registration order of the line, curve, cell and colour table classes.
#include "dgn/elements/ZaDgElementClassGroups.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"

void zadgInitElementClassesBeforeHeader() {
  zadgInitCurveClassesBeforeHeader();
  zadgInitCellClassesBeforeHeader();
  zadgInitLinearClassesBeforeHeader();
  ZaDgColorTable::rxInit();
  zadgInitShapeClassesBeforeHeader();
}

void zadgInitElementClassesAfterHeader() {
  zadgInitCurveClassesAfterHeader();
  zadgInitCellClassesAfterHeader();
}

void zadgUninitElementClassesAfterHeader() {
  zadgUninitCellClassesAfterHeader();
  zadgUninitCurveClassesAfterHeader();
}

void zadgUninitElementClassesBeforeHeader() {
  zadgUninitShapeClassesBeforeHeader();
  ZaDgColorTable::rxUninit();
  zadgUninitLinearClassesBeforeHeader();
  zadgUninitCellClassesBeforeHeader();
  zadgUninitCurveClassesBeforeHeader();
}
