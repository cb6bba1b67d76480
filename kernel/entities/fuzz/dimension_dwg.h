// The records and versions of the dimension_dwg fuzz target and its seed
// maker: the nine dimension kinds, the dimension style and the feature
// control frame, in the file versions where their DWG records change.
#pragma once

#include <cstdint>

#include "ZaDbDimensionKinds.h"
#include "ZaDbFcf.h"
#include "ZaResBuf.h"
#include "ZaDwgStream.h"

namespace zafuzz_dimension_dwg {

/// The DWG bit stream as a file filer of a chosen version.
class StreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                          ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};
constexpr int kVersionCount = 6;
constexpr int kRecordCount = 11;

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

}  // namespace zafuzz_dimension_dwg
