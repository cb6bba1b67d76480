// The records and versions of the leader_readers fuzz target and its seed
// maker: the classic leader in the DWG file versions where its record
// changes, and in DXF.
#pragma once

#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dimension_dwg.h"
#include "entities/leaders/ZaDbLeader.h"

namespace zafuzz_leader_readers {
using zafuzz_dimension_dwg::StreamBase;

/// First input byte below this picks a DWG version; at or above it the
/// rest is DXF text.
constexpr std::uint8_t kDxfMode = 0x80;
constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015,
                                          ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};
constexpr int kVersionCount = 6;

inline void classesUp() {
  static const bool up = [] {
    zafuzz_dimension_records::classesUp();
    ZaDbCurve::rxInit();
    ZaDbLeader::rxInit();
    return true;
  }();
  (void)up;
}
}  // namespace zafuzz_leader_readers
