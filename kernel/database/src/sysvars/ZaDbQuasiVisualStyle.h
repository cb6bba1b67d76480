// The visual-style quasi variables: the current viewport's visual style,
// read and changed through a private anonymous copy.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"

class ZaCmColor;
class ZaCmEntityColor;
class ZaDbDatabase;
class ZaDbVisualStyle;
class ZaResBuf;
class ZaString;

namespace zadb_quasivars {
/// The current viewport's visual style open for read, else "2dWireframe";
/// eNullObjectPointer without either.
ZaSmartPtr<ZaDbVisualStyle> getCurrentVisualStyle(const ZaDbDatabase* db);
/// The current viewport's own anonymous copy of its style, open for write.
ZaSmartPtr<ZaDbVisualStyle> setCurrentVisualStyle(ZaDbDatabase* db);
ZaString formatVSColor(const ZaCmEntityColor& color);
/// ZaError_InvalidSysvarValue naming `varName` for a text it refuses.
ZaCmColor unformatVSColor(const ZaString& text, const wchar_t* varName);
void vsObscuredOnOff(ZaDbVisualStyle* style, bool on);

#define ZA_DB_QVS_VARS(X)                                                                                \
  X(VSBACKGROUNDS) X(VSEDGECOLOR) X(VSEDGEJITTER) X(VSEDGELEX) X(VSEDGEOVERHANG) X(VSEDGES) X(VSEDGESMOOTH) \
  X(VSFACECOLORMODE) X(VSFACEHIGHLIGHT) X(VSFACEOPACITY) X(VSFACESTYLE) X(VSHALOGAP)                       \
  X(VSINTERSECTIONCOLOR) X(VSINTERSECTIONEDGES) X(VSINTERSECTIONLTYPE) X(VSISOONTOP)                       \
  X(VSLIGHTINGQUALITY) X(VSMATERIALMODE) X(VSMONOCOLOR) X(VSOBSCUREDCOLOR) X(VSOBSCUREDEDGES)              \
  X(VSOBSCUREDLTYPE) X(VSOCCLUDEDCOLOR) X(VSOCCLUDEDEDGES) X(VSOCCLUDEDLTYPE) X(VSSHADOWS)                 \
  X(VSSILHEDGES) X(VSSILHWIDTH)
#define ZA_DB_QVS_DECLARE(N)                                          \
  ZaSmartPtr<ZaResBuf> getQVar_##N(const ZaDbDatabase* db);           \
  void setQVar_##N(ZaDbDatabase* db, const ZaResBuf* rb);
ZA_DB_QVS_VARS(ZA_DB_QVS_DECLARE)
#undef ZA_DB_QVS_DECLARE
}  // namespace zadb_quasivars
