// Writes the starting seeds of the entity_dwg fuzz target: the own fields
// of a few records written by their DWG writers for each version, behind
// the version and class bytes the target reads first.
//
//   za_entities_fuzz_make_seeds <seeds/entity_dwg folder>
#include <cstdio>
#include <string>

#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbTrace.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// A file stream whose version can be changed from outside. seedWrite sets it before each record,
// so the default value here never reaches a seed.
class SeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

// Writes one file for each version of a record, named after the class number and the version
// index. The callback runs again for each version and must leave the record unchanged.
template <class Write>
void seedWrite(const std::string& folder, int which, Write write) {
  // The position in this table is the first byte of the seed, so reordering it changes what the
  // seeds mean: index 2 stands for kDHL_1024 here.
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1024};
  for (int v = 0; v < 3; ++v) {
    ZaBinaryData data;
    ZaStaticRxObject<SeedStreamBase> s;
    s.version = versions[v];
    s.openW(data);
    write(&s);
    s.close();
    std::string name = folder + "/seed-" + std::to_string(which) + "-" + std::to_string(v);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    // A failed open also gives up the later versions of this record, while main goes on with the
    // next record.
    if (!f) return;
    // The version comes first and the class second, so an arc for kDHL_1015 starts with the bytes
    // 1 and 2.
    unsigned char head[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(which)};
    std::fwrite(head, 1, 2, f);
    std::fwrite(data.asArrayPtr(), 1, data.length(), f);
    std::fclose(f);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  zafuzz::runtimeUp();
  const std::string folder = argv[1];
  ZaDbLineImpl line;
  line.m_start.set(1, 2, 0);
  line.m_end.set(4, 6, 0);
  seedWrite(folder, 0, [&](ZaDbDwgFiler* f) { line.dwgOutLine(f); });
  ZaDbArcImpl arc;
  // A normal off the z axis gives the circle and arc seeds a normal other than the usual one.
  arc.setNormal(ZaGeVector3d(0, 1, 1));
  arc.m_center.set(1, 2, 3);
  arc.m_radius = 5;
  arc.m_endAngle = 4;
  // One arc object feeds two seeds, through the circle writer as class 1 and through the arc
  // writer as class 2.
  seedWrite(folder, 1, [&](ZaDbDwgFiler* f) { arc.dwgOutCircle(f); });
  seedWrite(folder, 2, [&](ZaDbDwgFiler* f) { arc.dwgOutArc(f); });
  // The ellipse is written with the values its constructor gives it.
  ZaDbEllipseImpl ellipse;
  seedWrite(folder, 3, [&](ZaDbDwgFiler* f) { ellipse.dwgOutEllipse(f); });
  ZaDbFaceImpl face;
  face.m_corners[2].set(1, 1, 1);
  face.m_invisibleEdges = 2;
  seedWrite(folder, 4, [&](ZaDbDwgFiler* f) { face.dwgOutFace(f); });
  ZaDbTraceImpl trace;
  trace.m_corners[1].set(1, 0, 0);
  trace.m_thickness = 2;
  seedWrite(folder, 5, [&](ZaDbDwgFiler* f) { trace.dwgOutTrace(f); });
  ZaDbPolylineImpl pl;
  // The points zigzag through (0,0), (1,1), (2,0) and (3,1), and only the vertex at index 1 has a
  // bulge. The widths and the identifier set below make single vertices differ from the rest.
  for (unsigned i = 0; i < 4; ++i) pl.addVertexAt(i, ZaGePoint2d(i, i % 2), i == 1 ? 0.5 : 0.0, -1, -1, 0);
  pl.setWidthsAt(2, 1, 2);
  pl.setVertexIdentifierAt(3, 9);
  pl.m_elevation = 3;
  // The number passed is the class byte, not a running count: this one is 7 although the call
  // before it used 5.
  seedWrite(folder, 7, [&](ZaDbDwgFiler* f) { pl.dwgOutFields(f, true); });
  return 0;
}
