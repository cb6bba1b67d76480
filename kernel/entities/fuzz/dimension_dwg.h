// The records and versions of the dimension_dwg fuzz target and its seed
// maker: the nine dimension kinds, the dimension style and the feature
// control frame, in the file versions where their DWG records change.
#pragma once

#include <cstdint>

#include "dwgio/dwg/ZaDwgStream.h"
#include "dimension_records.h"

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

using zafuzz_dimension_records::classesUp;
using zafuzz_dimension_records::kRecordCount;
using zafuzz_dimension_records::newRecord;

}  // namespace zafuzz_dimension_dwg
