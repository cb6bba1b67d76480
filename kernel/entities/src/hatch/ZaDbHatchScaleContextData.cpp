// Per-scale and per-view data of annotative hatches: registration,
// accessors, the line cache, copying from a hatch, transformation and the
// DWG and DXF forms.
#include "entities/hatch/ZaDbHatchScaleContextData.h"

#include <cmath>
#include <memory>

#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "hatch/ZaDbHatchShared.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbHatchScaleContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbHatchScaleContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbHatchScaleContextData, kZaRxObjAttach);
}
void ZaDbHatchScaleContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration is refused while the class descriptor exists.
  if (g_pZaDbHatchScaleContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbHatchScaleContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kHatchScaleContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(),
      &pseudoConstructor, ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kHatchScaleContextDataDxfName,
      ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbHatchViewContextData, ZaDbHatchScaleContextData)
ZaRxObjectPtr ZaDbHatchViewContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbHatchViewContextData, kZaRxObjAttach);
}
void ZaDbHatchViewContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbHatchViewContextDataDesc) throw ZaError(eExtendedError);
  // The descriptor of the scale data is passed as the parent, so that class has to be registered
  // before this one.
  g_pZaDbHatchViewContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kHatchViewContextDataClassName, ZaDbHatchScaleContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kHatchViewContextDataDxfName,
      ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

namespace ZaDbHatchScaleContextDataDetail {
/// Whether a loop has nothing to file: a polyline loop without a chain, an
/// edge loop without edges.
bool noGeometry(const ZaDbHatchImpl::Loop& loop) {
  if (loop.isPolyline()) return loop.chain() == nullptr;
  return loop.edges() == nullptr || loop.edges()->isEmpty();
}

// Writes the flags, then whether the loop is empty, then its geometry. dwgInLoop() reads in the
// same order and takes the same branches, so the two must be changed together.
void dwgOutLoop(ZaDbDwgFiler* filer, const ZaDbHatchImpl::Loop& loop) {
  filer->wrInt32(loop.m_flags);
  const bool none = noGeometry(loop);
  filer->wrBool(none);
  if (none) return;
  if (loop.isPolyline()) {
    // A polyline loop that is not annotative files nothing more, though its empty mark says false.
    // The reader makes the same test on the restored flags, which keeps the stream in step.
    if (loop.isAnnotative()) ZaDbHatchEdges::dwgOut(filer, *loop.chain());
    return;
  }
  filer->wrInt32(std::int32_t(loop.edges()->length()));
  for (const ZaGeCurve2d* c : *loop.edges()) {
    const int code = ZaDbHatchEdges::codeOf(c);
    // A negative code does not fit the unsigned byte and is filed as 255; no edge data follows it,
    // nor a code of zero.
    filer->wrUInt8(code < 0 ? 255 : std::uint8_t(code));
    if (c && code > 0) ZaDbHatchEdges::dwgOutEdge(filer, *c);
  }
}

void dwgInLoop(ZaDbDwgFiler* filer, ZaDbHatchImpl::Loop& loop) {
  // Drops the old boundary first, because the early returns below leave the loop with nothing but
  // its flags.
  loop.clearBoundary();
  loop.m_flags = filer->rdInt32();
  if (filer->rdBool()) return;
  if (!loop.isPolyline()) return ZaDbHatchDwgDetail::readEdges(filer, loop.segments());
  if (!loop.isAnnotative()) return;
  // The loop receives the chain only after it has been read whole; if reading throws, the unique
  // pointer frees it.
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  ZaDbHatchEdges::dwgIn(filer, *chain);
  loop.setChain(std::move(chain));
}

void dxfOutLoop(ZaDbDxfFiler* filer, const ZaDbHatchImpl::Loop& loop) {
  // Code 90 carries the flags here and also the loop count in dxfOutFields(); the reader tells
  // them apart by order alone.
  filer->wrInt32(90, loop.m_flags);
  const bool none = noGeometry(loop);
  filer->wrBool(290, none);
  if (none) return;
  if (loop.isPolyline()) {
    if (loop.isAnnotative()) ZaDbHatchEdges::dxfOut(filer, *loop.chain());
    return;
  }
  filer->wrInt32(93, std::int32_t(loop.edges()->length()));
  for (const ZaGeCurve2d* c : *loop.edges()) {
    // The edge's code is filed even for a null curve, so the number of 72 items agrees with the
    // count under 93.
    filer->wrInt16(72, std::int16_t(ZaDbHatchEdges::codeOf(c)));
    if (c) ZaDbHatchEdges::dxfOutEdge(filer, *c);
  }
}

/// The geometry of the last loop read, after its 290 said it has some.
void dxfInLoopGeometry(ZaDbDxfFiler* filer, ZaDbHatchImpl::Loop& loop) {
  if (!loop.isPolyline()) {
    // The function returns nothing, so a failed read is passed on as an exception and ends
    // dxfInFields() as well.
    if (ZaDbHatchDxfDetail::readEdges(filer, loop.segments()) != eOk) throw ZaError(eInvalidGroupCode);
    return;
  }
  // Matches dxfOutLoop(), which files no chain for a polyline loop that is not annotative.
  if (!loop.isAnnotative()) return;
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  ZaDbHatchEdges::dxfIn(filer, *chain);
  loop.setChain(std::move(chain));
}

/// The code of the next item of the section; -1 at its end, the item that
/// ends it left unread.
int nextInSection(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData()) return -1;
  const int code = filer->nextItem();
  // These codes open something that belongs to another reader. For example, the 100 that starts
  // the view data ends the scale data's loop and is pushed back, so that
  // ZaDbHatchViewContextData::dxfInFields() still finds its marker.
  if (code == 0 || code == 100 || code == 101 || code == 1001) {
    filer->pushBackItem();
    return -1;
  }
  return code;
}

/// Curves copied into a new edge list.
void takeCurves(ZaDbHatchImpl::Loop& loop, const ZaArray<ZaGeCurve2d*>& curves) {
  // Empties the loop before filling it, so the new curves replace the old ones. The pointers are
  // stored as given; no curve is cloned here.
  loop.clearBoundary();
  ZaArray<ZaGeCurve2d*>& edges = loop.segments();
  for (ZaGeCurve2d* c : curves) edges.append(c);
}
}  // namespace ZaDbHatchScaleContextDataDetail

using namespace ZaDbHatchScaleContextDataDetail;

// ----- DWG -----

ZaResult ZaDbHatchScaleContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  // The base class's part comes first in the stream, and if it fails nothing of the hatch data is
  // touched.
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  // The computed lines are not part of the filed data, so what is cached no longer counts as
  // matching what is read here.
  m_linesValid = false;
  ZaDbHatchDwgDetail::readLines(filer, m_lines);
  // Loops are appended below, so those held before must go first.
  clearBoundary();
  m_patternScale = filer->rdDouble();
  m_baseAngle = filer->rdVector3d();
  const std::int32_t n = filer->rdInt32();
  // A negative count means damaged input and is refused with an exception; zero is valid and
  // leaves no loops.
  if (n < 0) throw ZaError(eInvalidInput);
  for (std::int32_t i = 0; i < n; ++i) {
    ZaDbHatchImpl::Loop loop;
    dwgInLoop(filer, loop);
    m_loops.append(loop);
  }
  return eOk;
}

void ZaDbHatchScaleContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  // The order from here on is the one dwgInContextData() reads: base data, pattern lines, scale,
  // base angle, loop count, loops.
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  ZaDbHatchDwgDetail::writeLines(filer, m_lines);
  filer->wrDouble(m_patternScale);
  filer->wrVector3d(m_baseAngle);
  filer->wrInt32(std::int32_t(m_loops.length()));
  for (const ZaDbHatchImpl::Loop& loop : m_loops) dwgOutLoop(filer, loop);
}

ZaResult ZaDbHatchViewContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  // The view fields lie behind the complete scale data, so they can be read only after that has
  // succeeded.
  const ZaResult result = ZaDbHatchScaleContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  m_viewportId = filer->rdSoftPointerId();
  m_viewTarget = filer->rdVector3d();
  m_viewRotation = filer->rdDouble();
  m_flag290 = filer->rdBool();
  return eOk;
}

void ZaDbHatchViewContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbHatchScaleContextDataImpl::dwgOutContextData(filer);
  // These four fields carry no codes in DWG; their order alone tells the reader which is which.
  filer->wrSoftPointerId(m_viewportId);
  filer->wrVector3d(m_viewTarget);
  filer->wrDouble(m_viewRotation);
  filer->wrBool(m_flag290);
}

// ----- accessors -----

const ZaArray<ZaHatchPatternLine>& ZaDbHatchScaleContextData::hatchPattern() const {
  // The comma runs the open-mode check before the data is reached, and the accessors below use the
  // same form. The result refers to the stored array, so it follows later changes.
  return assertReadEnabled(), hatchDataImpl()->m_lines;
}
void ZaDbHatchScaleContextData::setHatchPattern(const ZaArray<ZaHatchPatternLine>& lines) {
  assertWriteEnabled(), hatchDataImpl()->m_lines = lines;
}
double ZaDbHatchScaleContextData::patternScale() const { return assertReadEnabled(), hatchDataImpl()->m_patternScale; }
void ZaDbHatchScaleContextData::setPatternScale(double scale) {
  assertWriteEnabled(), hatchDataImpl()->m_patternScale = scale;
}
ZaGeVector3d ZaDbHatchScaleContextData::patternBaseAngle() const {
  // The angle is kept as a direction vector, not as a number; copyFrom() derives it by turning the
  // X axis.
  return assertReadEnabled(), hatchDataImpl()->m_baseAngle;
}
void ZaDbHatchScaleContextData::setPatternBaseAngle(const ZaGeVector3d& direction) {
  assertWriteEnabled(), hatchDataImpl()->m_baseAngle = direction;
}

namespace ZaDbHatchScaleContextDataDetail {
ZaDbHatchImpl::Loop& loopAt(ZaDbHatchScaleContextDataImpl* impl, int index) {
  // Valid indexes run from 0 to the loop count less one, so an empty list refuses any index. The
  // test for negatives comes before the cast, which would turn them into large numbers.
  if (index < 0 || unsigned(index) >= impl->m_loops.length()) throw ZaError(eInvalidInput);
  return impl->m_loops[unsigned(index)];
}
}  // namespace ZaDbHatchScaleContextDataDetail

unsigned ZaDbHatchScaleContextData::numLoops() const { return assertReadEnabled(), hatchDataImpl()->m_loops.length(); }
std::int32_t ZaDbHatchScaleContextData::loopTypeAt(int index) const {
  return assertReadEnabled(), loopAt(hatchDataImpl(), index).m_flags;
}
void ZaDbHatchScaleContextData::setLoopTypeAt(int index, std::int32_t type) {
  assertWriteEnabled(), loopAt(hatchDataImpl(), index).m_flags = type;
}
void ZaDbHatchScaleContextData::getLoopAt(const ZaDbHatch*, int index, std::int32_t& type,
                                          ZaArray<ZaGeCurve2d*>& curves) const {
  assertReadEnabled();
  const ZaDbHatchImpl::Loop& loop = loopAt(hatchDataImpl(), index);
  type = loop.m_flags;
  // For a polyline loop, or one without edges, only the type is returned and `curves` keeps what
  // the caller had in it. Otherwise it receives the stored curve pointers, not clones.
  if (!loop.isPolyline() && loop.edges()) curves = *loop.edges();
}
void ZaDbHatchScaleContextData::setLoopAt(int index, std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves) {
  assertWriteEnabled();
  ZaDbHatchImpl::Loop& loop = loopAt(hatchDataImpl(), index);
  // The polyline bit is held back while takeCurves() fills the edge list; the full type is set
  // once the curves are in.
  loop.m_flags = type & ~ZaDbHatch::kPolyline;
  takeCurves(loop, curves);
  loop.m_flags = type;
}
void ZaDbHatchScaleContextData::appendLoop(std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves) {
  // The loop count is itself a valid position for insertLoopAt(), which also makes the write
  // check.
  insertLoopAt(int(hatchDataImpl()->m_loops.length()), type, curves);
}
void ZaDbHatchScaleContextData::insertLoopAt(int index, std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves) {
  assertWriteEnabled();
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  // One more position than loopAt() allows: with three loops, 0 to 3 are accepted, and 3 appends.
  if (index < 0 || unsigned(index) > impl->m_loops.length()) throw ZaError(eInvalidInput);
  // The loop is completed on its own before it is inserted, so an exception while taking the
  // curves leaves the list unchanged.
  ZaDbHatchImpl::Loop loop(type & ~ZaDbHatch::kPolyline);
  takeCurves(loop, curves);
  loop.m_flags = type;
  impl->m_loops.insertAt(unsigned(index), loop);
}
void ZaDbHatchScaleContextData::removeLoopAt(int index) {
  assertWriteEnabled();
  // Called for its range check only; the reference it returns is not used.
  loopAt(hatchDataImpl(), index);
  hatchDataImpl()->m_loops.removeAt(unsigned(index));
}
void ZaDbHatchScaleContextData::setNumLoops(int count) {
  assertWriteEnabled();
  ZaArray<ZaDbHatchImpl::Loop>& loops = hatchDataImpl()->m_loops;
  // A negative count is taken as zero and removes all loops. Loops are dropped or added at the
  // end, so the remaining ones keep their indexes: going from 5 to 2 keeps loops 0 and 1.
  const unsigned n = unsigned(std::max(count, 0));
  while (loops.length() > n) loops.removeLast();
  while (loops.length() < n) loops.append(ZaDbHatchImpl::Loop());
}

// ----- line cache -----

void ZaDbHatchScaleContextData::getHatchLinesData(const ZaDbHatch*, ZaArray<ZaGePoint2d>& starts,
                                                  ZaArray<ZaGePoint2d>& ends) const {
  // The two arrays run in parallel: line i goes from starts[i] to ends[i]. They are returned
  // whether or not they are still valid; isValidHatchLines() answers that.
  starts = hatchDataImpl()->m_starts;
  ends = hatchDataImpl()->m_ends;
}
void ZaDbHatchScaleContextData::setHatchLinesData(const ZaArray<ZaGePoint2d>& starts,
                                                  const ZaArray<ZaGePoint2d>& ends) {
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  impl->m_starts = starts;
  impl->m_ends = ends;
  // Lines handed in from outside count as up to date until setEvaluateHatch(true) or a DWG read
  // marks them stale.
  impl->m_linesValid = true;
}
// The flag is stored reversed: asking for evaluation makes the lines invalid. The points
// themselves stay in place.
void ZaDbHatchScaleContextData::setEvaluateHatch(bool evaluate) { hatchDataImpl()->m_linesValid = !evaluate; }
bool ZaDbHatchScaleContextData::isValidHatchLines(const ZaDbHatch*) const { return hatchDataImpl()->m_linesValid; }
unsigned ZaDbHatchScaleContextData::numHatchLines(const ZaDbHatch*) const { return hatchDataImpl()->m_starts.length(); }
void ZaDbHatchScaleContextData::getHatchLineDataAt(const ZaDbHatch*, int index, ZaGePoint2d& start,
                                                   ZaGePoint2d& end) const {
  const ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  // Both arrays are tested, because setHatchLinesData() accepts them without comparing their
  // lengths.
  if (index < 0 || unsigned(index) >= impl->m_starts.length() || unsigned(index) >= impl->m_ends.length())
    throw ZaError_InvalidIndex();
  start = impl->m_starts[unsigned(index)];
  end = impl->m_ends[unsigned(index)];
}
void ZaDbHatchScaleContextData::setHatchLineDataAt(int index, const ZaGePoint2d& start, const ZaGePoint2d& end) {
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  // Only existing lines can be replaced, so the cache never grows here, and its valid mark is not
  // changed.
  if (index < 0 || unsigned(index) >= impl->m_starts.length() || unsigned(index) >= impl->m_ends.length())
    throw ZaError_InvalidIndex();
  impl->m_starts[unsigned(index)] = start;
  impl->m_ends[unsigned(index)] = end;
}

void ZaDbHatchScaleContextData::transformBy(const ZaGeMatrix2d& m) {
  // Cached lines, pattern lines and loops all go through the same matrix, so they keep their
  // position relative to each other. The stored pattern scale and base angle are not altered.
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  for (unsigned i = 0; i < impl->m_starts.length(); ++i) {
    impl->m_starts[i].transformBy(m);
    if (i >= impl->m_ends.length()) throw ZaError_InvalidIndex();
    impl->m_ends[i].transformBy(m);
  }
  for (ZaHatchPatternLine& line : impl->m_lines) ZaDbHatchTransformDetail::transformLine(line, m);
  for (ZaDbHatchImpl::Loop& loop : impl->m_loops) ZaDbHatchTransformDetail::transformLoop(loop, m);
}

// ----- copying -----

void ZaDbHatchScaleContextData::copyFrom(const ZaRxObject* source) {
  // There are two useful sources: an object of exactly this class, which is copied as a whole, and
  // a hatch, from which only the pattern is taken. Null and anything else leave the object
  // unchanged.
  if (!source) return;
  if (source->isA() == isA()) {
    ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
    // The cached lines and their mark are set aside and put back after the object copy, so this
    // object keeps its own cache and does not take over that of the source.
    const ZaArray<ZaGePoint2d> starts = impl->m_starts, ends = impl->m_ends;
    const bool valid = impl->m_linesValid;
    ZaDbObject::copyFrom(source);
    impl->m_starts = starts, impl->m_ends = ends, impl->m_linesValid = valid;
    return;
  }
  ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::cast(source);
  // An exact class test: a derived object, such as the view data, takes nothing from a hatch.
  if (!hatch || isA() != desc()) return;
  const auto* from = static_cast<const ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch.get()));
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  // Taken over unscaled; createContextData() resizes them afterwards.
  impl->m_lines = from->m_patternLines;
  double scale = 0.0;
  ZaResult got = eNotApplicable;
  try {
    got = getScale(scale);
  } catch (const ZaError&) {
    // An exception from getScale() is treated like an error result: the pattern scale keeps its
    // value and the copy goes on.
    got = eNotThatKindOfClass;
  }
  // The pattern scale is the reciprocal of the context's scale, so a scale of 0.02 gives 50.
  // Values close to zero are skipped, as they cannot be divided by.
  if (got == eOk && std::fabs(scale) > 1e-10) impl->m_patternScale = 1.0 / scale;
  // Starts from the X axis and turns it by the hatch's pattern angle about its normal: a quarter
  // turn about Z gives the Y axis. Tiny angles leave the X axis exact.
  impl->m_baseAngle = ZaGeVector3d::kXAxis;
  if (std::fabs(from->m_patternAngle) > 1e-10) impl->m_baseAngle.rotateBy(from->m_patternAngle, from->m_normal);
}

void ZaDbHatchViewContextData::copyFrom(const ZaRxObject* source) {
  // Narrower than the base class: a hatch is not accepted as a source, only other view data.
  if (source && source->isA() == isA()) ZaDbHatchScaleContextData::copyFrom(source);
}

// ----- DXF -----

ZaResult ZaDbHatchScaleContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kHatchScaleContextDataMarker);
  const ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  ZaDbHatchDxfDetail::writeLines(filer, impl->m_lines);
  filer->wrDouble(40, impl->m_patternScale);
  filer->wrVector3d(10, impl->m_baseAngle);
  // The count must come before the loops, since the reader takes the first 90 for the count and
  // every later one for a loop.
  filer->wrInt32(90, std::int32_t(impl->m_loops.length()));
  for (const ZaDbHatchImpl::Loop& loop : impl->m_loops) dxfOutLoop(filer, loop);
  return eOk;
}

ZaResult ZaDbHatchScaleContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this marker is not an error; the fields keep their values, and the old loops and
  // pattern lines are cleared only once the marker is found.
  if (!filer->atSubclassData(ZaDbFileLiterals::kHatchScaleContextDataMarker)) return eOk;
  ZaDbHatchScaleContextDataImpl* impl = hatchDataImpl();
  impl->clearBoundary();
  impl->m_lines.clear();
  // Tells the two uses of code 90 apart. In the sequence 90, 90, 290, 90, 290 the first 90 is the
  // count, and each of the other two starts a loop that its 290 then completes.
  bool countSeen = false;
  for (int code; (code = nextInSection(filer)) != -1;) {
    switch (code) {
      case 10: filer->rdVector3d(impl->m_baseAngle); break;
      case 40: impl->m_patternScale = filer->rdDouble(); break;
      case 78: ZaDbHatchDxfDetail::readLines(filer, impl->m_lines); break;
      case 90:
        // Loops are created as their flags arrive, so the filed count is never relied on.
        if (countSeen) impl->m_loops.append(ZaDbHatchImpl::Loop(filer->rdInt32()));
        countSeen = true;
        break;
      case 290:
        // False means that geometry follows, and it goes to the loop begun last. The value is read
        // before the list is tested, so it is consumed even when there is no loop yet.
        if (!filer->rdBool() && !impl->m_loops.isEmpty()) dxfInLoopGeometry(filer, impl->m_loops.last());
        break;
      default: break;
    }
  }
  return eOk;
}

ZaResult ZaDbHatchViewContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbHatchScaleContextData::dxfOutFields(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kHatchViewContextDataClassName);
  const ZaDbHatchViewContextDataImpl* impl = viewDataImpl();
  // Codes 10 and 290 are also used by the scale data with other meanings; the subclass marker
  // written before them keeps the two sections apart.
  filer->wrObjectId(330, impl->m_viewportId);
  filer->wrVector3d(10, impl->m_viewTarget);
  filer->wrAngle(51, impl->m_viewRotation);
  filer->wrBool(290, impl->m_flag290);
  return eOk;
}

ZaResult ZaDbHatchViewContextData::dxfInFields(ZaDbDxfFiler* filer) {
  // The base class stops at the next marker and leaves it unread, which is what the test below
  // depends on.
  const ZaResult result = ZaDbHatchScaleContextData::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kHatchViewContextDataClassName)) return eOk;
  ZaDbHatchViewContextDataImpl* impl = viewDataImpl();
  for (int code; (code = nextInSection(filer)) != -1;) {
    // Items may come in any order; a field whose code is absent keeps its value, and unknown codes
    // are skipped.
    switch (code) {
      case 330: impl->m_viewportId = filer->rdObjectId(); break;
      case 10: filer->rdVector3d(impl->m_viewTarget); break;
      case 51: impl->m_viewRotation = filer->rdAngle(); break;
      case 290: impl->m_flag290 = filer->rdBool(); break;
      default: break;
    }
  }
  return eOk;
}

ZaDbObjectId ZaDbHatchViewContextData::viewportId() const { return assertReadEnabled(), viewDataImpl()->m_viewportId; }
void ZaDbHatchViewContextData::setViewportId(const ZaDbObjectId& id) {
  assertWriteEnabled(), viewDataImpl()->m_viewportId = id;
}
ZaGeVector3d ZaDbHatchViewContextData::viewTarget() const { return assertReadEnabled(), viewDataImpl()->m_viewTarget; }
void ZaDbHatchViewContextData::setViewTarget(const ZaGeVector3d& t) {
  assertWriteEnabled(), viewDataImpl()->m_viewTarget = t;
}
double ZaDbHatchViewContextData::viewRotation() const { return assertReadEnabled(), viewDataImpl()->m_viewRotation; }
void ZaDbHatchViewContextData::setViewRotation(double r) { assertWriteEnabled(), viewDataImpl()->m_viewRotation = r; }

// ----- context extension -----

namespace ZaDbHatchScaleContextDataDetail {
ZaStaticRxObject<ZaDbObjectContextHatchPE>& hatchContextPE() {
  // Created on first use and alive until the program ends, since the hatch class is handed its
  // address at registration.
  static ZaStaticRxObject<ZaDbObjectContextHatchPE> pe;
  return pe;
}

// The collection's name decides the class: plain scale data for annotation scales, view data for
// scale views. Any other name gives null, which makes createContextData() return null too.
ZaSmartPtr<ZaDbHatchScaleContextData> newDataFor(const ZaString& collection) {
  if (collection == ZaDbFileLiterals::kAnnotationScalesCollection)
    return ZaSmartPtr<ZaDbHatchScaleContextData>(new ZaDbHatchScaleContextData, kZaRxObjAttach);
  if (collection == ZaDbFileLiterals::kAnnotationScaleViewCollection)
    return ZaSmartPtr<ZaDbHatchScaleContextData>(new ZaDbHatchViewContextData, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbHatchScaleContextData>();
}
}  // namespace ZaDbHatchScaleContextDataDetail

ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextHatchPE::createContextData(const ZaDbObject* object,
                                                                             const ZaDbObjectContext& context,
                                                                             const ZaDbObjectContext&) const {
  const ZaDbHatch* hatch = ZaDbHatch::cast(object);
  ZaSmartPtr<ZaDbHatchScaleContextData> data = newDataFor(context.collectionName());
  if (!hatch || !data) return ZaSmartPtr<ZaDbObjectContextData>();
  // The context has to be set before copyFrom(), which asks for the scale in order to derive the
  // pattern scale.
  data->setContext(context);
  data->copyFrom(hatch);
  double scale = 0.0;
  // Without a usable scale the data is still returned, with the pattern lines as copyFrom() left
  // them.
  if (data->getScale(scale) == eOk && std::fabs(scale) > 1e-10) {
    const auto* h = static_cast<const ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch));
    // The same reciprocal that copyFrom() stores as pattern scale: at 0.02 the lines grow 50
    // times. Scaling about the hatch's origin point keeps the pattern anchored there.
    const ZaGeMatrix2d m = ZaGeMatrix2d::scaling(1.0 / scale, h->originPoint(hatch));
    // The accessor gives read access only, so a copy is changed and then stored back.
    ZaArray<ZaHatchPatternLine> lines = data->hatchPattern();
    for (ZaHatchPatternLine& line : lines) ZaDbHatchTransformDetail::transformLine(line, m);
    data->setHatchPattern(lines);
  }
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}

void ZaDbHatchContextPEAttachment::rxInit() {
  // Without the interface class there is nothing to attach under, so the call does nothing.
  if (!ZaDbObjectContextInterface::desc()) return;
  ZaDbHatch::desc()->addX(ZaDbObjectContextInterface::desc(), &hatchContextPE());
}

void ZaDbHatchContextPEAttachment::rxUninit() {
  // Both descriptors are tested because either class may already be unregistered when this runs.
  if (ZaDbHatch::desc() && ZaDbObjectContextInterface::desc())
    ZaDbHatch::desc()->delX(ZaDbObjectContextInterface::desc());
}
