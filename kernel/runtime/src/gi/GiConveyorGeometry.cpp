// The defaults of the conveyor geometry that reduce a call to another of
// the object's own primitives.
#include "runtime/gi/GiConveyorGeometry.h"

#include "gi/GiRawTriples.h"

namespace {
// Base point plus direction, as the point the two-point forms take.
ZaGiRawTriple zaGiConveyorThroughPoint(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  return ZaGiRaw::addScaled(ZaGiRaw::triple(basePoint), 1.0, ZaGiRaw::triple(direction));
}
}  // namespace

void ZaGiConveyorGeometry::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  const ZaGiRawTriple second = zaGiConveyorThroughPoint(basePoint, direction);
  xlineProc(basePoint, *ZaGiRaw::points(&second));
}

void ZaGiConveyorGeometry::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  const ZaGiRawTriple second = zaGiConveyorThroughPoint(basePoint, direction);
  rayProc(basePoint, *ZaGiRaw::points(&second));
}

void ZaGiConveyorGeometry::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d&, const ZaGeVector3d* pExtrusion) {
  circleProc(center, radius, normal, pExtrusion);
}

void ZaGiConveyorGeometry::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                     const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                     const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                     const ZaGeExtents3d*) {
  textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
}

void ZaGiConveyorGeometry::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                           std::int32_t faceListSize, const std::int32_t* faceList,
                                           const std::uint8_t*, const ZaGiFaceData* pFaceData) {
  shellProc(numVertices, vertexList, faceListSize, faceList, nullptr, pFaceData, nullptr);
}
