// Registration order of the line, curve and cell element classes.
#include "dgn/elements/ZaDgElementClassGroups.h"

#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"

void zadgInitElementClassesBeforeHeader() {
  zadgInitCurveClassesBeforeHeader();
  zadgInitCellClassesBeforeHeader();
  zadgInitLinearClassesBeforeHeader();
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
  zadgUninitLinearClassesBeforeHeader();
  zadgUninitCellClassesBeforeHeader();
  zadgUninitCurveClassesBeforeHeader();
}
