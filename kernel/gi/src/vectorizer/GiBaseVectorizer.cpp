// The base vectorizer: conveyor wiring, view life and the draw cycle.
#include "gi/vectorizer/GiBaseVectorizer.h"

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "vectorizer/GiBaseVectorizerViewportDraw.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "gi/materials/GiMaterialTraitsCache.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/nodes/GiXform.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/RxRootInterfaces.h"

namespace za_gi_base_vectorizer_detail {
// Bits that go back to their entry value when a drawable has been drawn. Bits outside the mask
// keep what the drawable left in them.
constexpr std::uint32_t kInheritableDrawFlags = 0x302F00A5;
constexpr std::uint32_t kInheritableLockFlags = 0x5F;
constexpr std::uint16_t kSectionableBit = 0x200;
// All of these bits must be set in the parent before a child counts as nested in it.
constexpr std::uint32_t kNestedCompoundParent = 0x85;

/// The shared context that stands in while none is set: no database and
/// nothing to open.
class DummyContext : public ZaGiContext {
 public:
  // Counting does nothing because the one instance has static storage, and a release must not
  // delete it.
  void addRef() override {}
  void release() override {}
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return nullptr; }
};
DummyContext g_dummyContext;

/// Restores on every exit of draw what a drawable may not pass on: the
/// inheritable flags, the selection marker, the attributes-segment bit and
/// the current descriptor.
class DrawExitSaver {
 public:
  // Takes the parent from desc, so desc.parent must be set before the saver is made. The entry
  // flags are read here as well, which puts the saver ahead of any setAttributes call.
  DrawExitSaver(ZaGiBaseVectorizer& vect, ZaGiDrawableDesc*& current, ZaGiDrawableDesc& desc,
                std::uint32_t& vectFlags, std::int64_t& marker)
      : m_vect(vect), m_current(current), m_parent(desc.parent), m_vectFlags(vectFlags), m_marker(marker),
        m_savedSegment(vectFlags & ZaGiBaseVectorizer::kAttributesSegment),
        m_traits(vect.entityTraits()) {
    m_current = &desc;
  }
  // Kept apart from the constructor because draw may first advance the marker, and the advanced
  // value is the one to return to.
  void takeMarker(bool throughTraits) {
    m_savedMarker = m_marker;
    m_markerThroughTraits = throughTraits;
  }
  ~DrawExitSaver() {
    restoreInheritable();
    if (m_marker != m_savedMarker) {
      // The setter also records the replaced marker as the previous one, while the direct
      // assignment leaves the previous marker alone.
      if (m_markerThroughTraits) m_vect.setSelectionMarker(m_savedMarker);
      else m_marker = m_savedMarker;
    }
    // Puts back this one bit only; other vectorizer flags changed while drawing stay changed.
    m_vectFlags = (m_vectFlags & ~std::uint32_t(ZaGiBaseVectorizer::kAttributesSegment)) | m_savedSegment;
    m_current = m_parent;
  }
  DrawExitSaver(const DrawExitSaver&) = delete;
  DrawExitSaver& operator=(const DrawExitSaver&) = delete;

 private:
  void restoreInheritable();

  ZaGiBaseVectorizer& m_vect;
  ZaGiDrawableDesc*& m_current;
  ZaGiDrawableDesc* m_parent;
  std::uint32_t& m_vectFlags;
  std::int64_t& m_marker;
  std::uint32_t m_savedSegment;
  std::int64_t m_savedMarker = 0;
  bool m_markerThroughTraits = false;
  // Must stay declared before the three saved words below, whose initialisers read through it.
  const ZaGiSubEntityTraitsData& m_traits;
  std::uint32_t m_drawFlags = m_traits.drawFlags();
  std::uint32_t m_lockFlags = m_traits.lockFlags();
  std::uint16_t m_selectionBits = m_traits.selectionBits();
};
}  // namespace za_gi_base_vectorizer_detail

/// Writes the entity traits back on leaving draw; a friend of the vectorizer.
class ZaGiBaseVectorizerDrawCycle {
 public:
  static ZaGiSubEntityTraitsData& traits(ZaGiBaseVectorizer& v) { return v.m_entityTraits; }
};

// Builds each word from its current bits outside the mask and its entry bits inside it. With the
// lock mask 0x5F, an entry value of 0x01 and a current value of 0xA2 the result is 0xA1. A word is
// written and reported as changed only when it differs.
void za_gi_base_vectorizer_detail::DrawExitSaver::restoreInheritable() {
  ZaGiSubEntityTraitsData& t = ZaGiBaseVectorizerDrawCycle::traits(m_vect);
  const std::uint16_t sel = std::uint16_t((t.selectionBits() & ~kSectionableBit) | (m_selectionBits & kSectionableBit));
  if (sel != t.selectionBits()) {
    t.setSelectionBits(sel);
    m_vect.setEntityTraitsDataChanged(ZaGiBaseVectorizer::kSectionableChanged);
  }
  const std::uint32_t draw = (t.drawFlags() & ~kInheritableDrawFlags) | (m_drawFlags & kInheritableDrawFlags);
  if (draw != t.drawFlags()) {
    t.setDrawFlags(draw);
    m_vect.setEntityTraitsDataChanged(ZaGiBaseVectorizer::kDrawFlagsChanged);
  }
  const std::uint32_t lock = (t.lockFlags() & ~kInheritableLockFlags) | (m_lockFlags & kInheritableLockFlags);
  if (lock != t.lockFlags()) {
    t.setLockFlags(lock);
    m_vect.setEntityTraitsDataChanged(ZaGiBaseVectorizer::kLockFlagsChanged);
  }
}

ZaGiBaseVectorizer::ZaGiBaseVectorizer()
    : m_pContext(&za_gi_base_vectorizer_detail::g_dummyContext),
      m_pCurrentDestination(&m_modelEntry),
      m_pMaterialCache(std::make_unique<ZaGiMaterialTraitsCache>()) {
  ZaSmartPtr<ZaGiModelToViewProc> modelToView = ZaGiModelToViewProc::createObject();
  if (modelToView.isNull()) throw ZaError(eNotInitializedYet);
  // The raw pointer is for use, while the smart pointer stored next keeps the object alive.
  m_pModelToView = modelToView.get();
  m_modelToViewRef = modelToView;
  m_layerTaker.refVectorizer = this;
  connectModelToView(true);
  buildCoordinateXforms();
}

// Gives each of the four entry points a transform node of its own and chains the nodes towards the
// output. Throws when a node cannot be created.
void ZaGiBaseVectorizer::buildCoordinateXforms() {
  for (int i = 0; i < 4; ++i) {
    ZaSmartPtr<ZaGiXform> xform = ZaGiXform::createObject();
    if (xform.isNull()) throw ZaError(eNotInitializedYet);
    m_pXforms[i] = xform.get();
    m_xformRefs[i] = xform;
    m_pXforms[i]->input().addSourceNode(m_entryPoints[i]);
  }
  // Geometry entering at 3 passes through nodes 3, 2 and 1, at 2 through 2 and 1, and at 0 through
  // 0 and 1. Each path ends in node 1, which holds the eye to output transform, so only that node
  // feeds the output.
  m_pXforms[2]->input().addSourceNode(m_pXforms[3]->output());
  m_pXforms[1]->input().addSourceNode(m_pXforms[2]->output());
  m_pXforms[1]->input().addSourceNode(m_pXforms[0]->output());
  m_outputConnector.addSourceNode(m_pXforms[1]->output());
}

// Geometry reaches the output either through node 1 or through the model to view processor, so
// both must hold the same matrix.
void ZaGiBaseVectorizer::setEyeToOutputTransform(const ZaGeMatrix3d& xfm) {
  m_pXforms[1]->setTransform(xfm);
  m_pModelToView->setEyeToOutputTransform(xfm);
}

const ZaGeMatrix3d& ZaGiBaseVectorizer::eyeToOutputTransform() const { return m_pModelToView->eyeToOutputTransform(); }

// Brings the transform of one coordinate system up to date on demand and returns cs unchanged in
// every case. Without a view the entry stays invalid, so a later call tries again.
int ZaGiBaseVectorizer::updateDcXform(int cs) {
  if (cs < 0 || cs > 3 || m_xformValid[cs]) return cs;
  const ZaGsView* view = gsView();
  if (!view) return cs;
  if (cs == 0) {
    m_pXforms[0]->setTransform(view->viewingMatrix());
  } else if (cs == 2) {
    // Maps the range 0 to 1 onto the view field centred on the eye axis: with a field width of 10,
    // x = 0 becomes -5, 0.25 becomes -2.5 and 1 becomes 5.
    ZaGeMatrix3d normalizedToEye;
    normalizedToEye[0][0] = view->fieldWidth();
    normalizedToEye[1][1] = view->fieldHeight();
    normalizedToEye[0][3] = -0.5 * view->fieldWidth();
    normalizedToEye[1][3] = -0.5 * view->fieldHeight();
    m_pXforms[2]->setTransform(normalizedToEye);
  } else if (cs == 3) {
    // The output of node 3 runs through node 2, so that one has to be current as well.
    updateDcXform(2);
    // A screen matrix without an inverse keeps the previous transform.
    ZaGeMatrix3d screenToNormalized;
    if (view->screenMatrix().inverse(screenToNormalized, 1e-300)) m_pXforms[3]->setTransform(screenToNormalized);
  }
  // Index 1 has no branch above and is just marked, because its matrix comes from
  // setEyeToOutputTransform.
  m_xformValid[cs] = true;
  return cs;
}

bool ZaGiBaseVectorizer::isClipping() const { return m_pModelToView->isClipping(); }

ZaGiBaseVectorizer::~ZaGiBaseVectorizer() {
  // The processor is reference counted and may live longer than this object, so it must not keep
  // pointing here.
  m_pModelToView->setDrawContext(nullptr);
}

void ZaGiBaseVectorizer::connectModelToView(bool connect) {
  if (connect) {
    m_pModelToView->modelInput().addSourceNode(m_modelEntry);
    m_pModelToView->eyeInput().addSourceNode(m_eyeEntry);
    m_outputConnector.addSourceNode(m_pModelToView->output());
  } else {
    m_pModelToView->modelInput().removeSourceNode(m_modelEntry);
    m_pModelToView->eyeInput().removeSourceNode(m_eyeEntry);
    m_outputConnector.removeSourceNode(m_pModelToView->output());
  }
}

ZaRxClass* ZaGiBaseVectorizer::isA() const { return ZaRxObject::desc(); }

// The result carries a reference that the caller must release. The casts matter because each
// interface is a different base and can have a different address inside the object.
ZaRxObject* ZaGiBaseVectorizer::queryX(const ZaRxClass* c) const {
  auto* self = const_cast<ZaGiBaseVectorizer*>(this);
  ZaRxObject* found = nullptr;
  if (c == nullptr) return nullptr;
  if (c == ZaGiSubEntityTraits::desc() || c == ZaGiDrawableTraits::desc()) found = static_cast<ZaGiSubEntityTraits*>(self);
  else if (c == ZaGiWorldDraw::desc() || c == ZaGiCommonDraw::desc()) found = static_cast<ZaGiWorldDraw*>(self);
  else if (c == ZaGiWorldGeometry::desc() || c == ZaGiGeometry::desc()) found = static_cast<ZaGiWorldGeometry*>(self);
  if (found == nullptr) return ZaGiWorldDraw::queryX(c);
  found->addRef();
  return found;
}

// Null selects the dummy context, so the other methods can use m_pContext without a test.
void ZaGiBaseVectorizer::setContext(ZaGiContext* context) {
  m_pContext = context ? context : &za_gi_base_vectorizer_detail::g_dummyContext;
}

void ZaGiBaseVectorizer::setVectorizerFlags(std::uint32_t flags, bool set) {
  m_vectorizerFlags = set ? (m_vectorizerFlags | flags) : (m_vectorizerFlags & ~flags);
}

void ZaGiBaseVectorizer::setDrawContextFlags(std::uint32_t flags, bool set) {
  m_drawContextFlags = set ? (m_drawContextFlags | flags) : (m_drawContextFlags & ~flags);
}

// Resets the state that belongs to one view. It must come before drawing and be paired with
// endViewVectorization, which empties the caches and detaches the processor again.
void ZaGiBaseVectorizer::beginViewVectorization() {
  m_lastLayer = m_layerDrawableId = nullptr;
  m_layerTaker.data = ZaGiLayerTraitsData();
  m_pModelToView->setDrawContext(this);
  m_pCurrentDrawableDesc = nullptr;
  m_pByBlock = nullptr;
  m_drawContextFlags |= 0xF;
  // The view may have changed since the last cycle, so each transform is computed again when it is
  // next asked for.
  for (bool& valid : m_xformValid) valid = false;
  m_pMaterialCache->setCacheMode(ZaGiMaterialTraitsCache::kPseudoMaterials);
  m_lastTraitsMaterial = nullptr;
  m_lastMaterial = m_byLayerMaterial = m_byBlockMaterial = nullptr;
  m_materialAttributes = 0;
  resetEntityTraits();
  // Entity and effective traits start out equal, which needs the reset just above.
  m_effectiveTraits = m_entityTraits;
}

void ZaGiBaseVectorizer::endViewVectorization() {
  m_layerTraitsCache.clear();
  m_pMaterialCache->setCacheMode(ZaGiMaterialTraitsCache::kNoCache);
  m_pMaterialCache->clear();
  m_pModelToView->setDrawContext(nullptr);
  m_pCurrentDrawableDesc = nullptr;
  m_pByBlock = nullptr;
}

void ZaGiBaseVectorizer::resetEntityTraits() {
  m_traitsResetPending = false;
  m_entityTraits = ZaGiSubEntityTraitsData();
  setEntityTraitsDataChanged();
}

// Stores the current marker in the descriptor first, so the path shows the latest one. The
// descriptor is a local of draw, so the result must not be kept after that drawable is finished.
const ZaGiPathNode* ZaGiBaseVectorizer::currentGiPath() const {
  if (!m_pCurrentDrawableDesc) return nullptr;
  m_pCurrentDrawableDesc->selectionMarker = m_selectionMarker;
  // Every descriptor is made by draw, as a local descriptor.
  return static_cast<ZaGiLocalDrawableDesc*>(m_pCurrentDrawableDesc);
}

const ZaGiDrawable* ZaGiBaseVectorizer::currentDrawable() const {
  return m_pCurrentDrawableDesc ? m_pCurrentDrawableDesc->drawable : nullptr;
}

ZaGiRegenType ZaGiBaseVectorizer::regenType() const { return ZaGiRegenType(2); }
bool ZaGiBaseVectorizer::regenAbort() const { return m_pContext->regenAbort(); }
// The vectorizer is itself the traits object and the geometry, so this accessor and the two
// geometry ones below return the same object under different interfaces.
ZaGiSubEntityTraits& ZaGiBaseVectorizer::subEntityTraits() const {
  return *const_cast<ZaGiBaseVectorizer*>(this);
}
ZaGiGeometry& ZaGiBaseVectorizer::rawGeometry() const { return *const_cast<ZaGiBaseVectorizer*>(this); }
ZaGiWorldGeometry& ZaGiBaseVectorizer::geometry() const { return *const_cast<ZaGiBaseVectorizer*>(this); }
std::uint32_t ZaGiBaseVectorizer::numberOfIsolines() const { return m_pContext->numberOfIsolines(); }
const ZaGiDeviation& ZaGiBaseVectorizer::modelDeviation() const { return m_pModelToView->modelDeviation(); }
const ZaGiDeviation& ZaGiBaseVectorizer::eyeDeviation() const { return m_pModelToView->eyeDeviation(); }
ZaGeMatrix3d ZaGiBaseVectorizer::getModelToWorldTransform() const { return m_pModelToView->modelToWorldTransform(); }
ZaGeMatrix3d ZaGiBaseVectorizer::getWorldToModelTransform() const { return m_pModelToView->worldToModelTransform(); }

// Ignored within an attributes segment, where draw numbers the drawables itself. Setting the same
// marker again makes the previous marker equal to the current one; a different marker goes through
// selectionMarkerOnChange.
void ZaGiBaseVectorizer::setSelectionMarker(std::int64_t marker) {
  if (m_vectorizerFlags & kAttributesSegment) return;
  if (marker == m_selectionMarker) m_previousSelectionMarker = marker;
  else selectionMarkerOnChange(marker);
}

void ZaGiBaseVectorizer::selectionMarkerOnChange(std::int64_t marker) {
  m_previousSelectionMarker = m_selectionMarker;
  m_selectionMarker = marker;
}

void ZaGiBaseVectorizer::startAttributesSegment() {
  m_vectorizerFlags |= kAttributesSegment;
  if (m_selectionMarker == 0) m_previousSelectionMarker = 0;
}

// Draws one drawable, and is entered again for each nested one. The descriptors form a chain of
// locals from the innermost drawable to the outermost, and the saver restores the state on every
// way out.
void ZaGiBaseVectorizer::draw(const ZaGiDrawable* pDrawable) {
  using namespace za_gi_base_vectorizer_detail;
  if (regenAbort() || m_pModelToView->isEmptyClipSet()) return;
  ZaGiLocalDrawableDesc local;
  ZaGiDrawableDesc& desc = local;
  ZaGiDrawableDesc* parent = m_pCurrentDrawableDesc;
  desc.parent = parent;
  desc.persistentId = pDrawable->id();
  desc.drawable = pDrawable;
  DrawExitSaver saver(*this, m_pCurrentDrawableDesc, desc, m_vectorizerFlags, m_selectionMarker);
  if (parent) {
    // Records in the parent which marker was active when this child was drawn.
    parent->selectionMarker = m_selectionMarker;
    if (!m_pModelToView->isEmptyModelMatrixStack()) {
      desc.modelToWorld = m_pModelToView->modelToWorldTransform();
      desc.pModelToWorld = &desc.modelToWorld;
    }
  }
  // Numbers the drawables of a segment one after another: from marker 5 the first is drawn with 6
  // and the next with 7, because the saver returns to the advanced value.
  if (m_vectorizerFlags & kAttributesSegment) m_previousSelectionMarker = m_selectionMarker++;
  saver.takeMarker(parent && !(parent->flags & kDrawableUsesNesting));
  if (parent && (parent->flags & kDrawableIsCompound)) drawByBlock(desc, pDrawable);
  else drawPlain(desc, pDrawable);
  // Nested draws overwrite m_lastAttributeFlags, so this tests the last drawable handled inside
  // this one, or this one itself if it had none.
  if (m_lastAttributeFlags & kDrawableIsCompound) m_traitsResetPending = true;
  // Read from the descriptor only after drawing, because a child may have added
  // kDrawableMarkParent to it in the meantime.
  const std::uint32_t flags = m_lastAttributeFlags = desc.flags;
  if ((flags & kDrawableIsXref) && (m_vectorizerFlags & kXrefPropertiesOverride)) {
    bool inXref = false;
    // Only the outermost xref ends the override. When xref B lies inside xref A, leaving B finds A
    // among the parents and keeps the bit; leaving A clears it.
    for (const ZaGiDrawableDesc* d = parent; d && !inXref; d = d->parent) inXref = (d->flags & kDrawableIsXref) != 0;
    if (!inXref) m_vectorizerFlags &= ~std::uint32_t(kXrefPropertiesOverride);
  }
  if ((flags & kDrawableMarkParent) && parent) parent->flags |= kDrawableMarkParent;
}

// setAttributes has to run first: it yields the flags, and needDraw then looks at the effective
// traits.
void ZaGiBaseVectorizer::drawPlain(ZaGiDrawableDesc& desc, const ZaGiDrawable* pDrawable) {
  const std::uint32_t flags = desc.flags = m_lastAttributeFlags = setAttributes(pDrawable);
  if (flags & kDrawableIsXref) setVectorizerFlags(kXrefPropertiesOverride, m_pContext->xrefPropertiesOverride());
  if (needDraw(flags)) doDraw(flags, pDrawable);
}

void ZaGiBaseVectorizer::drawByBlock(ZaGiDrawableDesc& desc, const ZaGiDrawable* pDrawable) {
  using namespace za_gi_base_vectorizer_detail;
  // Must be made before setAttributes, because it keeps the present traits as the by-block values
  // for the child. Its destructor puts them back when this method ends.
  ZaGiByBlockSaveState state(*this);
  const std::uint32_t flags = desc.flags = m_lastAttributeFlags = setAttributes(pDrawable);
  if (needDraw(flags)) {
    const bool nested = (desc.parent->flags & kNestedCompoundParent) == kNestedCompoundParent;
    const std::uint32_t before = m_vectorizerFlags & kNestedCompoundDraw;
    if (nested) m_vectorizerFlags |= kNestedCompoundDraw;
    doDraw(flags, pDrawable);
    // Returns the bit to its earlier value instead of clearing it, since an outer nested draw may
    // have set it already.
    if (nested) m_vectorizerFlags = (m_vectorizerFlags & ~std::uint32_t(kNestedCompoundDraw)) | before;
  }
  // The saved traits are about to return, so the entity traits are reported as changed.
  setEntityTraitsDataChanged();
}

// A worldDraw that returns false asks for a view dependent pass, which follows unless only world
// drawing is wanted. The result is that of worldDraw alone.
bool ZaGiBaseVectorizer::doDraw(std::uint32_t, const ZaGiDrawable* pDrawable) {
  const bool done = pDrawable->worldDraw(this);
  if (!done && !(m_vectorizerFlags & kWorldDrawOnly)) pDrawable->viewportDraw(&viewportDraw());
  return done;
}

bool ZaGiBaseVectorizer::needDraw(std::uint32_t flags) {
  const std::uint16_t t = effectiveTraits().flags();
  if ((flags & kDrawableIsInvisible) && !(m_vectorizerFlags & kDrawInvisible)) return false;
  if ((t & kZaGiLayerFrozen) && !(m_vectorizerFlags & kDrawLayerFrozen)) return false;
  // On a layer that is off, a drawable with nesting or a compound one still passes. Under the
  // compound rule, flags that contain all of 0x85 pass only through kDrawableUsesNesting.
  if (!(m_vectorizerFlags & kDrawLayerOff) && (t & kZaGiLayerOff)) {
    std::uint32_t mask = kDrawableUsesNesting | kDrawableIsCompound;
    if ((m_vectorizerFlags & kCompoundLayerOffRule) && (flags & 0x85) == 0x85) mask = kDrawableUsesNesting;
    if (!(flags & mask)) return false;
  }
  if ((t & kZaGiLayerNotPlottable) && !(m_vectorizerFlags & kDrawNonPlottable)) return false;
  // A frozen layer gets this far only when kDrawLayerFrozen is set; while plotting it is then
  // drawn unless only the extents are being updated.
  if (m_pContext->isPlotGeneration() && (t & kZaGiLayerFrozen)) return !updateExtentsOnly();
  return true;
}

// Stricter than needDraw for a layer that is off, as compound and nesting drawables get no
// exception, but milder for a layer that is not plottable, which counts only while plotting.
bool ZaGiBaseVectorizer::effectivelyVisible() const {
  const std::uint16_t t = effectiveTraits().flags();
  if (!(m_vectorizerFlags & kDrawLayerOff) && (t & kZaGiLayerOff)) return false;
  if (!(m_vectorizerFlags & kDrawLayerFrozen) && (t & kZaGiLayerFrozen)) return false;
  if (m_vectorizerFlags & kDrawNonPlottable) return true;
  if (!(t & kZaGiLayerNotPlottable)) return true;
  return !m_pContext->isPlotGeneration();
}

// Pushes a new by-block level: the vectorizer now points to copies held in this object, so changes
// to the two stores stay inside the level. The copied traits then go through affectTraits together
// with the outer level.
ZaGiByBlockSaveState::ZaGiByBlockSaveState(ZaGiBaseVectorizer& v)
    : m_vectorizer(v), m_byBlock(v.m_entityTraits), m_savedEntity(v.m_entityTraits),
      m_savedEffective(v.m_effectiveTraits), m_pPrevious(v.m_pByBlock), m_mapperStore(*v.m_pMapperStore),
      m_pPreviousMapperStore(v.m_pMapperStore), m_linetypeModifiersStore(*v.m_pLinetypeModifiersStore),
      m_pPreviousLinetypeModifiersStore(v.m_pLinetypeModifiersStore) {
  v.m_pByBlock = &m_byBlock;
  v.m_pMapperStore = &m_mapperStore;
  v.m_pLinetypeModifiersStore = &m_linetypeModifiersStore;
  v.affectTraits(m_pPrevious, m_byBlock);
}

// Restores raw pointers to the outer level, so nested states must end in the reverse order of
// their creation.
ZaGiByBlockSaveState::~ZaGiByBlockSaveState() {
  m_vectorizer.m_pByBlock = m_pPrevious;
  m_vectorizer.m_pMapperStore = m_pPreviousMapperStore;
  m_vectorizer.m_pLinetypeModifiersStore = m_pPreviousLinetypeModifiersStore;
  m_vectorizer.m_entityTraits = m_savedEntity;
  m_vectorizer.m_effectiveTraits = m_savedEffective;
}

namespace za_gi_base_vectorizer_detail {
/// The heap form of the by-block save state.
class ByBlockStateObject : public ZaRxObject {
 public:
  explicit ByBlockStateObject(ZaGiBaseVectorizer& v) : m_state(v) {}

 private:
  ZaGiByBlockSaveState m_state;
};
}  // namespace za_gi_base_vectorizer_detail

// The state lasts as long as the returned object. The caller must let go of it before the
// vectorizer ends, and inner states before outer ones.
ZaRxObjectPtr ZaGiBaseVectorizer::saveByBlockTraits() {
  using namespace za_gi_base_vectorizer_detail;
  return ZaRxObjectImpl<ByBlockStateObject, ZaRxObject>::createObject(*this);
}

// Loads the material only when its id differs from the last one. The reference is to the current
// entry of the cache, whose content a later call may replace, so copy the data to keep it.
const ZaGiMaterialTraitsData& ZaGiBaseVectorizer::effectiveMaterialTraitsData() const {
  ZaDbStub* material = effectiveTraits().material();
  if (material != m_lastTraitsMaterial) {
    m_pMaterialCache->load(material, *m_pContext);
    m_lastTraitsMaterial = material;
  }
  return m_pMaterialCache->current();
}

void ZaGiBaseVectorizer::effectiveMaterialTraitsData(ZaGiMaterialTraitsData& data) const {
  data = effectiveMaterialTraitsData();
}

void ZaGiBaseVectorizer::setEffectiveMaterialTraitsData(ZaDbStub* materialId, const ZaGiMaterialTraitsData& data,
                                                        bool force) {
  // Data for the material already loaded is ignored unless forced. Storing the id below makes the
  // next lookup of that material use this data and not load it again.
  if (materialId == m_lastTraitsMaterial && !force) return;
  m_lastTraitsMaterial = materialId;
  m_pMaterialCache->current() = data;
}
