// The records the dimension fuzz targets read: the nine dimension kinds,
// the dimension style and the feature control frame, with the classes they
// need registered once.
#pragma once

#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_dimension_records {

constexpr int kRecordCount = 11;

/// The classes the readers and the items need, registered once.
inline void classesUp() {
  static const bool up = [] {
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    ZaDbSymbolTableRecord::rxInit();
    ZaDbDimStyleTableRecord::rxInit();
    ZaDbDimension::rxInit();
    ZaDbRotatedDimension::rxInit();
    ZaDbAlignedDimension::rxInit();
    ZaDb2LineAngularDimension::rxInit();
    ZaDbDiametricDimension::rxInit();
    ZaDbRadialDimension::rxInit();
    ZaDb3PointAngularDimension::rxInit();
    ZaDbOrdinateDimension::rxInit();
    ZaDbArcDimension::rxInit();
    ZaDbRadialDimensionLarge::rxInit();
    ZaDbFcf::rxInit();
    return true;
  }();
  (void)up;
}

/// A new record of kind `which` modulo kRecordCount.
inline ZaSmartPtr<ZaDbObject> newRecord(int which) {
  switch (which % kRecordCount) {
    case 0: return ZaSmartPtr<ZaDbObject>(new ZaDbRotatedDimension, kZaRxObjAttach);
    case 1: return ZaSmartPtr<ZaDbObject>(new ZaDbAlignedDimension, kZaRxObjAttach);
    case 2: return ZaSmartPtr<ZaDbObject>(new ZaDb2LineAngularDimension, kZaRxObjAttach);
    case 3: return ZaSmartPtr<ZaDbObject>(new ZaDbDiametricDimension, kZaRxObjAttach);
    case 4: return ZaSmartPtr<ZaDbObject>(new ZaDbRadialDimension, kZaRxObjAttach);
    case 5: return ZaSmartPtr<ZaDbObject>(new ZaDb3PointAngularDimension, kZaRxObjAttach);
    case 6: return ZaSmartPtr<ZaDbObject>(new ZaDbOrdinateDimension, kZaRxObjAttach);
    case 7: return ZaSmartPtr<ZaDbObject>(new ZaDbArcDimension, kZaRxObjAttach);
    case 8: return ZaSmartPtr<ZaDbObject>(new ZaDbRadialDimensionLarge, kZaRxObjAttach);
    case 9: return ZaSmartPtr<ZaDbObject>(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    default: return ZaSmartPtr<ZaDbObject>(new ZaDbFcf, kZaRxObjAttach);
  }
}

}  // namespace zafuzz_dimension_records
