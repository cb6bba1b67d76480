// The built-in class slots and the process-wide DWG class map.
#include "database/filing/ZaDbDwgClassMap.h"

#include "runtime/rx/RxObject.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

#include <string_view>
#include <unordered_map>

ZaRxClass* g_zaDbRegistredDwgClasses[87] = {};

namespace {
// Slot, class name, DXF name, parent, DWG version, maintenance release,
// proxy flags, custom flags. Changing a number makes files unreadable.
constexpr ZaDbDwgClassRow kZaDbDwgClassRows[ZaDbDwgClassMap::kSlots] = {
    {0, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {1, L"AcDbText", L"TEXT", L"AcDbEntity", 19, 0, 0, 0x183},
    {2, L"AcDbAttribute", L"ATTRIB", L"AcDbText", 19, 0, 0, 0x183},
    {3, L"AcDbAttributeDefinition", L"ATTDEF", L"AcDbText", 19, 0, 0, 0x183},
    {4, L"AcDbBlockBegin", L"BLOCK", L"AcDbEntity", 19, 0, 0, 0x183},
    {5, L"AcDbBlockEnd", L"ENDBLK", L"AcDbEntity", 19, 0, 0, 0x183},
    {6, L"AcDbSequenceEnd", L"SEQEND", L"AcDbEntity", 19, 0, 0, 0x183},
    {7, L"AcDbBlockReference", L"INSERT", L"AcDbEntity", 19, 0, 0, 0x183},
    {8, L"AcDbMInsertBlock", L"INSERT", L"AcDbBlockReference", 19, 0, 0, 0x183},
    {9, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {10, L"AcDb2dVertex", L"VERTEX", L"AcDbVertex", 19, 0, 0, 0x183},
    {11, L"AcDb3dPolylineVertex", L"VERTEX", L"AcDbVertex", 19, 0, 0, 0x183},
    {12, L"AcDbPolygonMeshVertex", L"VERTEX", L"AcDbVertex", 19, 0, 0, 0x183},
    {13, L"AcDbPolyFaceMeshVertex", L"VERTEX", L"AcDbVertex", 19, 0, 0, 0x183},
    {14, L"AcDbFaceRecord", L"VERTEX", L"AcDbEntity", 19, 0, 0, 0x183},
    {15, L"AcDb2dPolyline", L"POLYLINE", L"AcDbCurve", 19, 0, 0, 0x183},
    {16, L"AcDb3dPolyline", L"POLYLINE", L"AcDbCurve", 19, 0, 0, 0x183},
    {17, L"AcDbArc", L"ARC", L"AcDbCurve", 19, 0, 0, 0x183},
    {18, L"AcDbCircle", L"CIRCLE", L"AcDbCurve", 19, 0, 0, 0x183},
    {19, L"AcDbLine", L"LINE", L"AcDbCurve", 19, 0, 0, 0x183},
    {20, L"AcDbOrdinateDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {21, L"AcDbRotatedDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {22, L"AcDbAlignedDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {23, L"AcDb3PointAngularDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {24, L"AcDb2LineAngularDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {25, L"AcDbRadialDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {26, L"AcDbDiametricDimension", L"DIMENSION", L"AcDbDimension", 19, 0, 0, 0x183},
    {27, L"AcDbPoint", L"POINT", L"AcDbEntity", 19, 0, 0, 0x183},
    {28, L"AcDbFace", L"3DFACE", L"AcDbEntity", 19, 0, 0, 0x183},
    {29, L"AcDbPolyFaceMesh", L"POLYLINE", L"AcDbEntity", 19, 0, 0, 0x183},
    {30, L"AcDbPolygonMesh", L"POLYLINE", L"AcDbEntity", 19, 0, 0, 0x183},
    {31, L"AcDbSolid", L"SOLID", L"AcDbEntity", 19, 0, 0, 0x183},
    {32, L"AcDbTrace", L"TRACE", L"AcDbEntity", 19, 0, 0, 0x183},
    {33, L"AcDbShape", L"SHAPE", L"AcDbEntity", 19, 0, 0, 0x183},
    {34, L"AcDbViewport", L"VIEWPORT", L"AcDbEntity", 19, 0, 0, 0x183},
    {35, L"AcDbEllipse", L"ELLIPSE", L"AcDbCurve", 19, 0, 0, 0x183},
    {36, L"AcDbSpline", L"SPLINE", L"AcDbCurve", 19, 0, 0, 0x183},
    {37, L"AcDbRegion", L"REGION", L"AcDbEntity", 19, 0, 0, 0x183},
    {38, L"AcDb3dSolid", L"3DSOLID", L"AcDbEntity", 19, 0, 0, 0x183},
    {39, L"AcDbBody", L"BODY", L"AcDbEntity", 19, 0, 0, 0x183},
    {40, L"AcDbRay", L"RAY", L"AcDbCurve", 19, 0, 0, 0x183},
    {41, L"AcDbXline", L"XLINE", L"AcDbCurve", 19, 0, 0, 0x183},
    {42, L"AcDbDictionary", L"DICTIONARY", L"AcDbObject", 19, 0, 0, 0x183},
    {43, L"AcDbOleFrame", L"OLEFRAME", L"AcDbFrame", 19, 0, 0, 0x183},
    {44, L"AcDbMText", L"MTEXT", L"AcDbEntity", 19, 0, 0, 0x183},
    {45, L"AcDbLeader", L"LEADER", L"AcDbCurve", 19, 0, 0, 0x183},
    {46, L"AcDbFcf", L"TOLERANCE", L"AcDbEntity", 19, 0, 0, 0x183},
    {47, L"AcDbMline", L"MLINE", L"AcDbEntity", 19, 0, 0, 0x183},
    {48, L"AcDbBlockTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {49, L"AcDbBlockTableRecord", L"BLOCK_RECORD", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {50, L"AcDbLayerTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {51, L"AcDbLayerTableRecord", L"LAYER", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {52, L"AcDbTextStyleTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {53, L"AcDbTextStyleTableRecord", L"STYLE", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {54, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {55, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {56, L"AcDbLinetypeTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {57, L"AcDbLinetypeTableRecord", L"LTYPE", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {58, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {59, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {60, L"AcDbViewTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {61, L"AcDbViewTableRecord", L"VIEW", L"AcDbAbstractViewTableRecord", 19, 0, 0, 0x183},
    {62, L"AcDbUCSTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {63, L"AcDbUCSTableRecord", L"UCS", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {64, L"AcDbViewportTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {65, L"AcDbViewportTableRecord", L"VPORT", L"AcDbAbstractViewTableRecord", 19, 0, 0, 0x183},
    {66, L"AcDbRegAppTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {67, L"AcDbRegAppTableRecord", L"APPID", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {68, L"AcDbDimStyleTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {69, L"AcDbDimStyleTableRecord", L"DIMSTYLE", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {70, L"AcDbVXTable", L"TABLE", L"AcDbSymbolTable", 19, 0, 0, 0x183},
    {71, L"AcDbVXTableRecord", L"VX_TABLE_RECORD", L"AcDbSymbolTableRecord", 19, 0, 0, 0x183},
    {72, L"AcDbGroup", L"GROUP", L"AcDbObject", 19, 0, 0, 0x183},
    {73, L"AcDbMlineStyle", L"MLINESTYLE", L"AcDbObject", 19, 0, 0, 0x103},
    {74, L"AcDbOle2Frame", L"OLE2FRAME", L"AcDbOleFrame", 21, 0, 0x8000, 0x103},
    {75, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    {76, L"AcDbLongTransaction", L"LONG_TRANSACTION", L"AcDbObject", 22, 42, 0, 0x183},
    {77, L"AcDbPolyline", L"LWPOLYLINE", L"AcDbCurve", 20, 0, 0x8000, 0x183},
    {78, L"AcDbHatch", L"HATCH", L"AcDbEntity", 20, 0, 0x8000, 0x183},
    {79, L"AcDbXrecord", L"XRECORD", L"AcDbObject", 21, 0, 0x8000, 0x183},
    {80, L"AcDbPlaceHolder", L"ACDBPLACEHOLDER", L"AcDbObject", 22, 42, 0, 0x183},
    {81, L"AcDbVbaProject", L"VBA_PROJECT", L"AcDbObject", 19, 0, 0, 0x103},
    {82, L"AcDbLayout", L"LAYOUT", L"AcDbPlotSettings", 22, 42, 0, 0x103},
    {83, L"AcDbProxyObject", L"ACAD_PROXY_OBJECT", L"AcDbObject", 0, 0, 0, 0x100},
    {84, L"AcDbProxyEntity", L"ACAD_PROXY_ENTITY", L"AcDbEntity", 0, 0, 0, 0x3},
    {85, L"AcDbVertex", L"VERTEX", L"AcDbEntity", 19, 0, 0, 0},
    {86, L"AcDbDimension", L"DIMENSION", L"AcDbEntity", 19, 0, 0, 0},
};
}  // namespace

namespace zadb_dwgclassmap {
// The type numbers by class name, made once from the fixed rows.
const std::unordered_map<std::wstring_view, std::uint16_t>& slotsByName() {
  static const std::unordered_map<std::wstring_view, std::uint16_t> byName = [] {
    std::unordered_map<std::wstring_view, std::uint16_t> map;
    for (std::uint16_t slot = 1; slot <= ZaDbDwgClassMap::kLastTypeNumber; ++slot)
      if (const wchar_t* name = kZaDbDwgClassRows[slot].className) map.emplace(name, slot);
    return map;
  }();
  return byName;
}
}  // namespace zadb_dwgclassmap

const ZaDbDwgClassRow* ZaDbDwgClassMap::row(std::uint16_t slot) {
  return slot < kSlots ? &kZaDbDwgClassRows[slot] : nullptr;
}

ZaDbDwgClassMap::ZaDbDwgClassMap() : m_appName(ZaDbFileLiterals::kObjectDbxClasses) {
  for (ZaRxClass*& slot : g_zaDbRegistredDwgClasses) slot = nullptr;
  for (ZaRxClass*& empty : m_empty) empty = ZaRxObjectImpl<ZaRxClass>::createObject().detach();
}

ZaDbDwgClassMap::~ZaDbDwgClassMap() {
  for (ZaRxClass* empty : m_empty) empty->release();
}

void ZaDbDwgClassMap::initEntry(std::uint16_t slot, ZaRxClass* parent, ZaPseudoConstructor pseudoConstructor,
                                const ZaString& className, const ZaString& dxfName, int dwgVersion,
                                int maintVersion, std::uint32_t proxyFlags, std::uint32_t customFlags) {
  if (slot >= kSlots) throw ZaError(eInvalidIndex);
  if (g_zaDbRegistredDwgClasses[slot]) throw ZaError(eDuplicateKey);
  g_zaDbRegistredDwgClasses[slot] =
      newZaRxClass(className, parent, pseudoConstructor, dwgVersion, maintVersion, int(proxyFlags), dxfName,
                   m_appName, nullptr, int(customFlags));
}

void ZaDbDwgClassMap::initBuiltIn(std::uint16_t slot, ZaRxClass* parent, ZaPseudoConstructor pseudoConstructor) {
  const ZaDbDwgClassRow* r = row(slot);
  if (!r || !r->className) throw ZaError(eInvalidIndex);
  initEntry(slot, parent, pseudoConstructor, r->className, r->dxfName, r->dwgVersion, r->maintVersion,
            r->proxyFlags, r->customFlags);
}

void ZaDbDwgClassMap::uninitEntry(std::uint16_t slot) {
  if (slot >= kSlots) throw ZaError(eInvalidIndex);
  if (!g_zaDbRegistredDwgClasses[slot]) throw ZaError(eNotInitializedYet);
  deleteZaRxClass(g_zaDbRegistredDwgClasses[slot]);
  g_zaDbRegistredDwgClasses[slot] = nullptr;
}

std::uint16_t ZaDbDwgClassMap::dwgType(const ZaRxClass* cls) const {
  if (!cls) return 0;
  for (std::uint16_t slot = 1; slot <= kLastTypeNumber; ++slot)
    if (g_zaDbRegistredDwgClasses[slot] == cls) return slot;
  // Classes of other libraries that register themselves under the class
  // name of a fixed slot (the entities) have that slot's type number.
  const auto& bySlotName = zadb_dwgclassmap::slotsByName();
  auto found = bySlotName.find(std::wstring_view(cls->name().c_str()));
  return found == bySlotName.end() ? 0 : found->second;
}

ZaRxClass* ZaDbDwgClassMap::getClass(std::uint16_t typeNumber) const {
  if (typeNumber > kLastTypeNumber) throw ZaError(eInvalidInput);
  ZaRxClass* registered = g_zaDbRegistredDwgClasses[typeNumber];
  return registered ? registered : m_empty[typeNumber];
}

ZaRxClass** ZaDbDwgClassMap::getDesc(std::uint16_t slot) const {
  if (slot >= kSlots) throw ZaError(eInvalidInput);
  return &g_zaDbRegistredDwgClasses[slot];
}

// The map lives for the process rather than with the core module: classes
// register in it while no core module is loaded, as the tests do.
ZaDbDwgClassMap* zaDbDwgClassMap() {
  static ZaDbDwgClassMap* s_map = new ZaDbDwgClassMap;
  return s_map;
}

ZaRxClass** zadbDwgClassMapDesc(std::uint16_t slot) { return zaDbDwgClassMap()->getDesc(slot); }
