// Fuzz target of spatial filters: the first byte chooses what the rest is
// read as: the filter's DWG record through a file or copy filer, or its
// DXF groups (see FuzzDxfItems.h). Reading ends or fails with an error; a
// filter that reads is written and read again to the same definition,
// then answers the volume queries and gives its inverted polygon.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_spatial_filter {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDatabase, ZaDbFilter, ZaDbSpatialFilter>();
    return true;
  }();
  (void)up;
}

ZaSmartPtr<ZaDbSpatialFilter> newFilter() {
  return ZaSmartPtr<ZaDbSpatialFilter>(new ZaDbSpatialFilter, kZaRxObjAttach);
}

bool sameDefinition(const ZaDbSpatialFilter* a, const ZaDbSpatialFilter* b) {
  ZaGiClipBoundary x, y;
  bool enabledA = false, enabledB = false;
  a->getDefinition(x, enabledA, false);
  b->getDefinition(y, enabledB, false);
  return enabledA == enabledB && x.m_Points.length() == y.m_Points.length();
}

/// The inverted polygon of what was read: inside its clip extents, or
/// the boundary when none can be made.
void invertedPolygon(ZaDbSpatialFilter* filter) {
  ZaGiClipBoundary b;
  bool enabled = false;
  filter->setFilterInverted(true);
  try {
    filter->getDefinition(b, enabled, false);
  } catch (const ZaError&) {
    return;  // a clip matrix that cannot be inverted
  }
  ZaGePoint2dArray boundary;
  filter->boundary(boundary);
  const std::size_t vertices = boundary.length() == 2 ? 4 : boundary.length();
  zafuzz::check(b.m_Points.length() == boundary.length() || b.m_Points.length() == vertices + 7,
                "an inverted polygon is neither the boundary nor the box with it cut out");
}

/// The box of the clip volume and the test against it take any values
/// read: they answer or fail with an error (too few boundary points, a
/// matrix that cannot be inverted), also seen from a perspective camera.
void volumeQueries(ZaDbSpatialFilter* filter) {
  try {
    ZaGeExtents3d bounds;
    filter->queryBounds(bounds);
    ZaGeExtents3d probe;
    probe.set(ZaGePoint3d(-1, -1, -1), ZaGePoint3d(1, 1, 1));
    (void)filter->clipVolumeIntersectsExtents(probe);
    filter->setPerspectiveCamera(ZaGePoint3d(0, 0, 10));
    (void)filter->clipVolumeIntersectsExtents(probe);
  } catch (const ZaError&) {
  }
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<ZaDbSpatialFilter> filter = newFilter();
  if (!zafuzz_db::flatDwgIn(filter.get(), bytes, type, ZaDb::kDHL_CURRENT)) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(filter.get(), type, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbSpatialFilter> back = newFilter();
  const bool read = zafuzz_db::flatDwgIn(back.get(), again, type, ZaDb::kDHL_CURRENT);
  zafuzz::check(read && sameDefinition(filter.get(), back.get()), "a written spatial filter does not read back");
  volumeQueries(filter.get());
  invertedPolygon(filter.get());
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbSpatialFilter> filter = newFilter();
  try {
    filter->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  filter->dxfOutFields(&out);
  ZaSmartPtr<ZaDbSpatialFilter> back = newFilter();
  zafuzz::check(back->dxfInFields(&out) == eOk && sameDefinition(filter.get(), back.get()),
                "a spatial filter written as DXF does not read back");
  volumeQueries(filter.get());
  invertedPolygon(filter.get());
}

}  // namespace zafuzz_spatial_filter

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_spatial_filter;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: dwg(bytes, ZaDb::kFileFiler); break;
    case 1: dwg(bytes, ZaDb::kCopyFiler); break;
    default: dxf(data + 1, size - 1); break;
  }
  return 0;
}
