// DXF and DWG records of hatch boundary data: the spline edges and polyline
// chains, and the edge records chosen by the edge type code (1 line, 2
// circular arc, 3 elliptic arc, 4 spline). Readers take the values by
// position; counts are used only as far as the data goes, and data no
// spline can have fails with eInvalidInput.
#pragma once

#include "runtime/base/ZaResult.h"

class ZaDbDxfFiler;
class ZaDbDwgFiler;
class ZaGeCurve2d;
class ZaGeNurbCurve2d;
class ZaGeSegmentChain2d;

namespace ZaDbHatchEdges {
void dxfIn(ZaDbDxfFiler* filer, ZaGeSegmentChain2d& chain);
void dxfOut(ZaDbDxfFiler* filer, const ZaGeSegmentChain2d& chain);
void dxfIn(ZaDbDxfFiler* filer, ZaGeNurbCurve2d& curve);
void dxfOut(ZaDbDxfFiler* filer, const ZaGeNurbCurve2d& curve);
void dwgIn(ZaDbDwgFiler* filer, ZaGeSegmentChain2d& chain);
void dwgOut(ZaDbDwgFiler* filer, const ZaGeSegmentChain2d& chain);
void dwgIn(ZaDbDwgFiler* filer, ZaGeNurbCurve2d& curve);
void dwgOut(ZaDbDwgFiler* filer, const ZaGeNurbCurve2d& curve);

/// A new curve for the type code, or null for any other code.
ZaGeCurve2d* newEdge(int code);
/// The type code of the curve's kind, -1 for other kinds.
int codeOf(const ZaGeCurve2d* curve);
void dxfInEdge(ZaDbDxfFiler* filer, ZaGeCurve2d& curve);
void dxfOutEdge(ZaDbDxfFiler* filer, const ZaGeCurve2d& curve);
void dwgInEdge(ZaDbDwgFiler* filer, ZaGeCurve2d& curve);
void dwgOutEdge(ZaDbDwgFiler* filer, const ZaGeCurve2d& curve);
/// Read errors that only drop the edge.
bool droppable(ZaResult code);
}  // namespace ZaDbHatchEdges
