// The MPolygon's class, its implementation record with the embedded hatch,
// the properties that forward to that hatch, its audit and older versions.
#include "entities/mpolygon/ZaDbMPolygon.h"

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeTol.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Registers the MPolygon class and answers for most of its properties from a hatch that the
// implementation record creates for itself. Pattern, gradient, elevation and normal calls go
// through hatch(), whose two overloads check that the object is open for write or for read. Loops
// lie in two lists, the hatch's own and the record's excluded ones; loopAt joins them under one
// index, and the vertex read-out, area and perimeter build on it. ZaDbHatch must be registered
// before an MPolygon is made, because the record's constructor needs its class.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMPolygon, ZaDbEntity)
ZaRxObjectPtr ZaDbMPolygon::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbMPolygon, kZaRxObjAttach); }
void ZaDbMPolygon::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::MPolygon;
  // The descriptor is a global, so a second registration throws here before another class object
  // can replace it.
  if (g_pZaDbMPolygonDesc) throw ZaError(eExtendedError);
  g_pZaDbMPolygonDesc = newZaRxClass(lit::kClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_1015, 12,
                                     0xBFF, lit::kDxfName, lit::kAppName, appNameChangeFunc, 0x183);
}

ZaDbMPolygonImpl::ZaDbMPolygonImpl() {
  if (!ZaDbHatch::desc()) throw ZaError(ZaString(L"ZaDbZaDbHatchis not loaded"));
  m_hatch = ZaDbHatch::createObject();
  m_hatch->setHatchStyle(ZaDbHatch::kNormal);
}

ZaDbMPolygonImpl::~ZaDbMPolygonImpl() {
  // The flags are overwritten while the loops still exist; the member arrays are destroyed after
  // this body ends.
  for (ZaDbHatchImpl::Loop& loop : m_excludedLoops) loop.m_flags = ZaDbHatch::kPolyline;
}

// The cast relies on the constructor having filled m_hatch. The result is not const even on a
// const record, so a caller can change the hatch's loops through it without any open check.
ZaDbHatchImpl* ZaDbMPolygonImpl::hatchImpl() const {
  return static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(m_hatch.get()));
}

void ZaDbMPolygonImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  auto* object = static_cast<ZaDbObject*>(getObject());
  // An MPolygon whose hatch has no loops is erased, even when excluded loops remain, since
  // m_excludedLoops is not looked at here.
  if (hatchImpl()->m_loops.isEmpty()) {
    info->errorsFound(1);
    info->printError(object, L"No Closed Hatch Boundary Loops", L"Invalid", L"Removed");
    if (!info->fixErrors() || !object) return;
    // The erase needs the object open for write, so the upgrade has to come first.
    object->upgradeOpen();
    object->erase();
    info->errorsFixed(1);
  } else if (m_storedExcludedLoopCount > std::int32_t(hatchImpl()->m_loops.length())) {
    // The stored count may not exceed the hatch's loops: 3 with 2 loops is an error and goes back
    // to 0, while 2 with 2 passes.
    info->errorsFound(1);
    if (!info->fixErrors()) return;
    m_storedExcludedLoopCount = 0;
    info->errorsFixed(1);
  }
}

// R12 and older hold no MPolygon: it leaves the drawing instead of being
// written as something it is not.
void ZaDbMPolygonImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version < ZaDb::kDHL_1010) {
    // The return skips the base class's decomposition, so nothing more is done to an object that
    // has just been erased.
    object->erase();
    return;
  }
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
}

ZaDbMPolygon::ZaDbMPolygon() : ZaDbEntity(new ZaDbMPolygonImpl) {}

ZaDbMPolygonImpl* ZaDbMPolygon::mpolygonImpl() const { return static_cast<ZaDbMPolygonImpl*>(entityImpl()); }

// Setters are not const and so land on this overload, which demands write access; const getters
// pick the one below and need the object open for read. The hatch returned is the embedded one,
// not a copy, so changes to it change the MPolygon.
ZaSmartPtr<ZaDbHatch> ZaDbMPolygon::hatch() {
  assertWriteEnabled();
  return mpolygonImpl()->m_hatch;
}
ZaSmartPtr<const ZaDbHatch> ZaDbMPolygon::hatch() const {
  assertReadEnabled();
  return ZaSmartPtr<const ZaDbHatch>(mpolygonImpl()->m_hatch.get());
}

double ZaDbMPolygon::elevation() const { return hatch()->elevation(); }
void ZaDbMPolygon::setElevation(double elevation) { hatch()->setElevation(elevation); }
ZaGeVector3d ZaDbMPolygon::normal() const { return hatch()->normal(); }
void ZaDbMPolygon::setNormal(const ZaGeVector3d& normal) { hatch()->setNormal(normal.normal(ZaGeContext::gTol)); }
ZaDbHatch::HatchPatternType ZaDbMPolygon::patternType() const { return hatch()->patternType(); }
ZaString ZaDbMPolygon::patternName() const { return hatch()->patternName(); }
void ZaDbMPolygon::setPattern(ZaDbHatch::HatchPatternType type, const ZaString& name) {
  ZaSmartPtr<ZaDbHatch> h = hatch();
  // The embedded hatch is given the MPolygon's database first, so that it is already in place when
  // the pattern is set.
  ZaDbSystemInternals::getImpl(h.get())->setDatabase(database());
  h->setPattern(type, name, ZaDbHatch::kCloseOnSolid);
}
double ZaDbMPolygon::patternAngle() const { return hatch()->patternAngle(); }
void ZaDbMPolygon::setPatternAngle(double angle) { hatch()->setPatternAngle(angle); }
double ZaDbMPolygon::patternSpace() const { return hatch()->patternSpace(); }
void ZaDbMPolygon::setPatternSpace(double space) { hatch()->setPatternSpace(space); }
double ZaDbMPolygon::patternScale() const { return hatch()->patternScale(); }
void ZaDbMPolygon::setPatternScale(double scale) { hatch()->setPatternScale(scale); }
bool ZaDbMPolygon::patternDouble() const { return hatch()->patternDouble(); }
void ZaDbMPolygon::setPatternDouble(bool isDouble) { hatch()->setPatternDouble(isDouble); }
int ZaDbMPolygon::numPatternDefinitions() const {
  assertReadEnabled();
  ZaDbHatchImpl* h = mpolygonImpl()->hatchImpl();
  // A solid fill counts as having no definition lines, and the pattern is then not asked for.
  return h->m_solidFill ? 0 : int(h->getHatchPattern(false).length());
}
void ZaDbMPolygon::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                          double& offsetY, ZaArray<double>& dashes) const {
  hatch()->getPatternDefinitionAt(index, angle, baseX, baseY, offsetX, offsetY, dashes);
}
ZaCmColor ZaDbMPolygon::patternColor() const { return hatch()->color(); }
void ZaDbMPolygon::setPatternColor(const ZaCmColor& color) { hatch()->setColor(color, true); }
ZaGeVector2d ZaDbMPolygon::getOffsetVector() const {
  assertReadEnabled();
  return mpolygonImpl()->hatchImpl()->m_offset;
}
int ZaDbMPolygon::numMPolygonLoops() const {
  assertReadEnabled();
  const ZaDbMPolygonImpl* m = mpolygonImpl();
  return int(m->hatchImpl()->m_loops.length() + m->m_excludedLoops.length());
}

// Maps one index onto both lists, hatch loops first. With 3 hatch loops and 2 excluded ones, index
// 4 gives rest 1, the second excluded loop; index 5 or -1 throws. The reference points into the
// list and lasts until that list changes.
const ZaDbHatchImpl::Loop& ZaDbMPolygon::loopAt(int index) const {
  const ZaDbMPolygonImpl* m = mpolygonImpl();
  const ZaArray<ZaDbHatchImpl::Loop>& fill = m->hatchImpl()->m_loops;
  if (index >= 0 && unsigned(index) < fill.length()) return fill[unsigned(index)];
  const long rest = long(index) - long(fill.length());
  if (index < 0 || rest >= long(m->m_excludedLoops.length())) throw ZaError_InvalidIndex();
  return m->m_excludedLoops[unsigned(rest)];
}

ZaResult ZaDbMPolygon::getMPolygonLoopAt(int index, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) const {
  assertReadEnabled();
  // A bad index returns before the output lists are cleared, so they keep what the caller had in
  // them.
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidInput;
  const ZaDbHatchImpl::Loop& loop = loopAt(index);
  vertices.clear();
  bulges.clear();
  // A loop without a vertex chain still succeeds, with both lists empty.
  if (!loop.chain()) return eOk;
  // Stored vertices are relative to the hatch's offset, which has to be added to get the positions
  // handed out.
  const ZaGeVector2d offset = mpolygonImpl()->hatchImpl()->m_offset;
  for (const ZaGePoint2d& p : loop.chain()->vertices()) vertices.append(p + offset);
  for (double b : loop.chain()->bulges()) bulges.append(b);
  // Handed out closed: the first vertex again at the end.
  if (!vertices.isEmpty() && !vertices.last().isEqualTo(vertices.first())) {
    vertices.append(vertices.first());
    // The bulges follow the repeated vertex: 4 vertices and 4 bulges leave as 5 and 5. An empty
    // bulge list stays empty.
    if (!bulges.isEmpty() && bulges.length() < vertices.length()) bulges.append(bulges.first());
  }
  return eOk;
}

// Balanced means that no loop had to be set aside from the hatch.
bool ZaDbMPolygon::isBalanced() const {
  assertReadEnabled();
  return mpolygonImpl()->m_excludedLoops.isEmpty();
}

void ZaDbMPolygon::setGradientAngle(double angle) { hatch()->setGradientAngle(angle); }
void ZaDbMPolygon::setGradientShift(float shift) { hatch()->setGradientShift(double(shift)); }
void ZaDbMPolygon::setGradientOneColorMode(bool oneColor) { hatch()->setGradientOneColorMode(oneColor); }
void ZaDbMPolygon::setGradientColors(const ZaArray<ZaCmColor>& colors, const ZaArray<double>& values) {
  hatch()->setGradientColors(colors, values);
}
void ZaDbMPolygon::setGradient(ZaDbHatch::GradientPatternType type, const ZaString& name) {
  hatch()->setGradient(type, name);
}

void ZaDbMPolygon::subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  // Reaches the hatch directly, so neither overload's open check runs here.
  mpolygonImpl()->m_hatch->setDatabaseDefaults(db, doSubents);
}

// ----- Area and perimeter -----

namespace ZaDbMPolygonMeasure {
// A loop held as edges has no chain and counts as 0 here, although loopLength does measure it.
double loopArea(const ZaDbHatchImpl::Loop& loop) {
  ZaGeSegmentChain2d* chain = loop.chain();
  return chain ? zagePolylineArea(chain->vertices(), chain->bulges()) : 0.0;
}

double loopLength(const ZaDbHatchImpl::Loop& loop) {
  if (loop.chain()) return loop.chain()->length();
  double total = 0.0;
  if (loop.edges())
    for (const ZaGeCurve2d* c : *loop.edges())
      if (c) total += c->length();
  return total;
}
}  // namespace ZaDbMPolygonMeasure

ZaResult ZaDbMPolygon::getArea(double& area, bool fromHatch) const {
  assertReadEnabled();
  if (fromHatch) return mpolygonImpl()->m_hatch->getArea(area);
  area = 0.0;
  // Areas are added with the sign zagePolylineArea gives them, as nothing here subtracts inner
  // loops. Excluded loops are part of the count; ignored ones are skipped.
  for (int i = 0; i < numMPolygonLoops(); ++i)
    if (!loopAt(i).m_ignored) area += ZaDbMPolygonMeasure::loopArea(loopAt(i));
  return eOk;
}

double ZaDbMPolygon::getPerimeter() const {
  assertReadEnabled();
  try {
    double total = 0.0;
    // Outer and inner loops add up alike, because lengths carry no sign.
    for (int i = 0; i < numMPolygonLoops(); ++i)
      if (!loopAt(i).m_ignored) total += ZaDbMPolygonMeasure::loopLength(loopAt(i));
    return total;
  } catch (const ZaError&) {
    // A geometry error yields 0 instead of reaching the caller, so 0 can also mean that the length
    // could not be worked out.
    return 0.0;
  }
}
