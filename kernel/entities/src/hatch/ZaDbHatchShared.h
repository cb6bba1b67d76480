// Pieces of the hatch's filing and transformation that its per-scale data
// shares: pattern line lists, edge lists and the transformation of loops
// and pattern lines.
#pragma once

#include "runtime/base/ZaArray.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "runtime/base/ZaResult.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaGeCurve2d;
class ZaGeMatrix2d;
struct ZaHatchPatternLine;

namespace ZaDbHatchDwgDetail {
void readLines(ZaDbDwgFiler* filer, ZaArray<ZaHatchPatternLine>& lines);
void writeLines(ZaDbDwgFiler* filer, const ZaArray<ZaHatchPatternLine>& lines);
/// A count and the edges, each after its type byte.
void readEdges(ZaDbDwgFiler* filer, ZaArray<ZaGeCurve2d*>& edges);
}  // namespace ZaDbHatchDwgDetail

namespace ZaDbHatchDxfDetail {
/// Steps to the next item; ZaError(eInvalidInput) at the end of the data.
void next(ZaDbDxfFiler* filer);
/// The list whose count is the current item.
void readLines(ZaDbDxfFiler* filer, ZaArray<ZaHatchPatternLine>& lines);
void writeLines(ZaDbDxfFiler* filer, const ZaArray<ZaHatchPatternLine>& lines);
/// The count in the next item, then the edges; eInvalidGroupCode on an
/// unknown type code.
ZaResult readEdges(ZaDbDxfFiler* filer, ZaArray<ZaGeCurve2d*>& edges);
}  // namespace ZaDbHatchDxfDetail

namespace ZaDbHatchTransformDetail {
void transformLoop(ZaDbHatchImpl::Loop& loop, const ZaGeMatrix2d& m);
void transformLine(ZaHatchPatternLine& line, const ZaGeMatrix2d& m);
}  // namespace ZaDbHatchTransformDetail
