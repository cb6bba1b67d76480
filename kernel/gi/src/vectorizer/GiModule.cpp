// The geometry-interface module: registration of the classes of this library.
#include "gi/vectorizer/GiModule.h"

#include <iterator>

#include "gi/clip/GiClipBoundary.h"
#include "gi/clip/GiClippedGeometryConnector.h"
#include "gi/clip/GiClippedGeometryOutput.h"
#include "gi/nodes/GiConveyorEmbranchment.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/nodes/GiHLRemover.h"
#include "gi/linetype/GiLinetypeApplier.h"
#include "gi/linetype/GiLinetypeRedir.h"
#include "gi/linetype/GiLinetyper.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gi/simplifier/GiPolyline.h"
#include "gi/nodes/GiPostTransform.h"
#include "gi/clip/GiModelSection.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/nodes/GiPerspectivePreprocessor.h"
#include "gi/clip/GiRectIntersDetector.h"
#include "gi/nodes/GiPlaneProjector.h"
#include "gi/clip/GiSpatialFilter.h"
#include "gi/vectorizer/GiTextExtentsCache.h"
#include "gi/nodes/GiXYProjector.h"
#include "gi/nodes/GiXform.h"
#include "runtime/base/ChunkAllocator.h"
#include "runtime/rx/RxInit.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeContext.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaGiModuleObject)

namespace za_gi_module_detail {
// A pair of plain function pointers lets classes of different types share one table.
struct ClassEntry {
  void (*init)();
  void (*uninit)();
};
// Lambdas without captures convert to function pointers, so the tables can be built at compile
// time.
template <class C>
constexpr ClassEntry entry() {
  return {[] { C::rxInit(); }, [] { C::rxUninit(); }};
}

// Registration order; a class comes after its parent and after the classes
// its constructor creates through the registry.
constexpr ClassEntry kClasses[] = {
    entry<ZaGiConveyorNode>(),           entry<ZaGiLinetypeApplier>(),     entry<ZaGiConveyorEmbranchment>(),
    entry<ZaGiExtAccum>(),               entry<ZaGiLinetyper>(),           entry<ZaGiModelToViewProc>(),
    entry<ZaGiOrthoClipper>(),           entry<ZaGiOrthoClipperEx>(),      entry<ZaGiSectionGeometryOutput>(),
    entry<ZaGiCuttedGeometryOutput>(),   entry<ZaGiClippedGeometryConnector>(), entry<ZaGiXform>(),
    entry<ZaGiPolyline>(),               entry<ZaGiXYProjector>(),         entry<ZaGiXformOptimizer>(),
    entry<ZaGiTranslationXform>(),       entry<ZaGiLinetypeRedir>(),       entry<ZaGiPostTransform>(),
    entry<ZaGiSpatialFilter>(),         entry<ZaGiPlaneProjector>(),      entry<ZaGiPerspectivePreprocessor>(),
    entry<ZaGiOrthoPrismIntersector>(), entry<ZaGiModelSection>(), entry<ZaGiRectIntersDetector>(),
    entry<ZaGiHLRemover>(),              entry<ZaGiHlrResults>(),
};

// Unregistration order: derived classes before their parents.
constexpr ClassEntry kUninitOrder[] = {
    entry<ZaGiHlrResults>(),
    entry<ZaGiHLRemover>(),
    entry<ZaGiRectIntersDetector>(),
    entry<ZaGiModelSection>(),
    entry<ZaGiOrthoPrismIntersector>(),
    entry<ZaGiPerspectivePreprocessor>(),
    entry<ZaGiPlaneProjector>(),
    entry<ZaGiSpatialFilter>(),
    entry<ZaGiPostTransform>(),          entry<ZaGiLinetypeRedir>(),       entry<ZaGiTranslationXform>(),
    entry<ZaGiXformOptimizer>(),         entry<ZaGiXYProjector>(),         entry<ZaGiLinetypeApplier>(),
    entry<ZaGiConveyorEmbranchment>(),   entry<ZaGiExtAccum>(),            entry<ZaGiLinetyper>(),
    entry<ZaGiModelToViewProc>(),        entry<ZaGiClippedGeometryConnector>(), entry<ZaGiCuttedGeometryOutput>(),
    entry<ZaGiSectionGeometryOutput>(),  entry<ZaGiOrthoClipperEx>(),      entry<ZaGiOrthoClipper>(),
    entry<ZaGiXform>(),                  entry<ZaGiConveyorNode>(),        entry<ZaGiPolyline>(),
};

// Null while the module is not loaded. initApp sets it as its last step and uninitApp clears it as
// its last, so a non-null value means that the registration was completed.
ZaRxModule* g_module = nullptr;

/// Prepares per-thread heaps and text-extents caches for worker threads
/// while the module is loaded. A static object: counting does nothing.
class ZaGiThreadCounterReactor : public ThreadsCounterReactor {
 public:
  void addRef() override {}
  void release() override {}
  // Flag 0x2 asks for both a heap and a text-extents cache, while 0x4 asks for the cache alone,
  // since the mask 0x6 covers either bit. A call without thread ids is ignored.
  void increase(unsigned int nThreads, const unsigned int* aThreads, unsigned int flags) override {
    if (!aThreads) return;
    if (flags & 0x2) addLocalHeaps(nThreads, aThreads);
    if (flags & 0x6) zagiInitThreadLocalTextExtentsCache(nThreads, aThreads);
  }
  // Undoes increase in reverse order, caches before heaps, and needs the same flags to release
  // what was set up.
  void decrease(unsigned int nThreads, const unsigned int* aThreads, unsigned int flags) override {
    if (!aThreads) return;
    if (flags & 0x6) zagiUninitThreadLocalTextExtentsCache(nThreads, aThreads);
    if (flags & 0x2) releaseLocalHeaps(nThreads, aThreads);
  }
};

// The threads counter gets the address of this object, so it must be removed before the module
// goes away; uninitApp does that first.
ZaGiThreadCounterReactor g_threadReactor;
}  // namespace za_gi_module_detail

// Registers the classes in table order and undoes the finished ones if one of them throws.
void ZaGiModuleObject::initApp() {
  using namespace za_gi_module_detail;
  // Counts the classes that are fully registered. If the entry at index 3 throws, done is 3 and
  // the handler unregisters 2, 1 and 0, leaving out the one that failed.
  std::size_t done = 0;
  try {
    for (; done < std::size(kClasses); ++done) kClasses[done].init();
  } catch (...) {
    while (done-- > 0) kClasses[done].uninit();
    // Passed on so that the caller learns that the module did not start.
    throw;
  }
  // The null test keeps dashes that already exist from being created again.
  if (ZaGiLinetypeApplierImpl::const_dashes == nullptr) ZaGiLinetypeApplierImpl::createConstDashes();
  zaThreadsCounter().addReactor(&g_threadReactor);
  g_module = this;
}

// The reactor goes first, so that no thread callback arrives during the teardown, and the dashes
// are released while their class is still registered. The classes follow their own table, which is
// not a plain reversal of kClasses, so a new class must be entered in both.
void ZaGiModuleObject::uninitApp() {
  using namespace za_gi_module_detail;
  zaThreadsCounter().removeReactor(&g_threadReactor);
  ZaGiLinetypeApplierImpl::releaseConstDashes();
  for (const ClassEntry& c : kUninitOrder) c.uninit();
  g_module = nullptr;
}

// Null before initApp has finished and after uninitApp.
ZaRxModule* zagiModule() { return za_gi_module_detail::g_module; }

// Loads the module if needed and adds one reference per call, to be given back by
// zagiUninitialize. If loading returns null, the function returns without a report.
void zagiInitialize() {
  ZaRxModule* module = za_gi_module_detail::g_module;
  if (module == nullptr) module = zarxLoadModuleInternal(L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject);
  if (module != nullptr) module->addRef();
}

// Gives back one reference and unloads the module when none is left. Throws if the module is not
// loaded, so a surplus call after the unload is reported.
void zagiUninitialize() {
  ZaRxModule* module = za_gi_module_detail::g_module;
  if (module == nullptr) throw ZaError(eNotInitializedYet);
  module->release();
  if (module->numRefs() == 0) {
    // The local string keeps the name available while the module it came from is being unloaded.
    const ZaString name = module->moduleName();
    zarxDynamicLinker()->unloadModule(name);
  }
}

// Accepts an outline with at least three points and no self-intersection, whether or not it
// repeats its first point at the end.
bool zagiIsValidClipBoundary(const ZaGePoint2dArray& points) {
  unsigned count = points.size();
  if (count == 0) return false;
  // A repeated closing point is not counted: a square given as five points counts as 4, while a
  // triangle side given as A, B, A counts as 2 and is rejected. A single point equals itself and
  // drops to 0.
  if (points[count - 1].isEqualTo(points[0])) --count;
  if (count <= 2) return false;
  return !ZaGeClipUtils::isPolygonSelfItersections(points.getPtr(), count, ZaGeContext::gTol);
}

// Puts the boundary into a neutral state: no points, identity transforms and no front or back
// clipping. Without points it does not pass zagiIsValidClipBoundary.
void zagiEmptyClipBoundary(ZaGiClipBoundary& boundary) {
  boundary.m_vNormal = ZaGeVector3d::kZAxis;
  boundary.m_ptPoint = ZaGePoint3d::kOrigin;
  boundary.m_bDrawBoundary = false;
  boundary.m_Points.clear();
  boundary.m_xToClipSpace.setToIdentity();
  boundary.m_xInverseBlockRefXForm.setToIdentity();
  boundary.m_bClippingFront = false;
  boundary.m_bClippingBack = false;
  boundary.m_dFrontClipZ = 0.0;
  boundary.m_dBackClipZ = 0.0;
}
