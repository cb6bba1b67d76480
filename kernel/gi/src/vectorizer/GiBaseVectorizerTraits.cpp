// The base vectorizer's traits: setters, preparation before a drawable,
// effective traits with by-block and by-layer resolution, and layer traits.
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"

namespace za_gi_vect_traits_detail {
/// The layer that the auxiliary data's layer overrides put in place of
/// `layerId`, else `layerId`.
ZaDbStub* overriddenLayer(const ZaSmartPtr<ZaGiAuxiliaryData>& auxData, ZaDbStub* layerId) {
  // Missing auxiliary data, missing overrides and a null answer for this layer all fall back to
  // the layer passed in.
  if (auxData.isNull()) return layerId;
  const ZaSmartPtr<ZaGiLayerOverrides> overrides = auxData->getLevelOverrides();
  ZaDbStub* replacement = overrides.isNull() ? nullptr : overrides->getLayerOverride(layerId);
  return replacement ? replacement : layerId;
}
// A change in one of these bits makes effectiveTraits rebuild everything; other known bits are
// served by copyCheapTraits.
constexpr std::uint32_t kFullRecompute = 0x5E0FFF;
// Draw flags that setDrawFlags stores without marking a change. Bit 0x80000, which the clip
// boundary push sets, is among them.
constexpr std::uint32_t kQuietDrawFlags = 0x20090000;
// Draw flags that survive from one drawable to the next in prepareTraits. Bits 0x20000, 0x40000
// and 0x80000 used by the clip calls are kept, while kSecondaryColorActive (0x8000) is dropped.
constexpr std::uint32_t kInheritableDrawFlags = 0x302F00A5;
constexpr std::uint32_t kInheritableLockFlags = 0x5F;
constexpr std::uint32_t kSecondaryColorActive = 0x8000;
// These two values are masked straight out of what a material's setAttributes returns, so they
// must keep matching those result bits.
constexpr std::uint32_t kMaterialByBlock = 0x20000;
constexpr std::uint32_t kMaterialByLayer = 0x40000;

bool isByBlock(const ZaCmEntityColor& c) {
  // By-block has two spellings, the colour method itself or colour index 0, and both must be
  // recognised. For by-layer the index is 256.
  return c.colorMethod() == ZaCmEntityColor::kByBlock ||
         (c.colorMethod() == ZaCmEntityColor::kByACI && c.colorIndex() == 0);
}
bool isByLayer(const ZaCmEntityColor& c) {
  return c.colorMethod() == ZaCmEntityColor::kByLayer ||
         (c.colorMethod() == ZaCmEntityColor::kByACI && c.colorIndex() == 256);
}
}  // namespace za_gi_vect_traits_detail

ZaCmEntityColor ZaGiSubEntityTraitsData::foregroundColor() {
  return ZaCmEntityColor(ZaCmEntityColor::kForeground);
}

ZaGiSubEntityTraitsData::ZaGiSubEntityTraitsData()
    : m_trueColor(foregroundColor()), m_secondaryTrueColor(foregroundColor()) {}

ZaGiLayerTraitsData::ZaGiLayerTraitsData() : color(ZaGiSubEntityTraitsData::foregroundColor()) {}

void ZaGiBaseVectorizer::setEntityTraitsDataChanged(std::uint32_t bits, bool set) {
  // Bits pile up here until effectiveTraits uses them and resets the field to zero.
  m_traitsChangedFlags = set ? (m_traitsChangedFlags | bits) : (m_traitsChangedFlags & ~bits);
}

// ----- setters: compare, mark, store -----

#define ZA_GI_VECT_SETTER(Name, Type, Getter, Bit)          \
  void ZaGiBaseVectorizer::Name(Type value) {               \
    if (m_entityTraits.Getter() == value) return;           \
    setEntityTraitsDataChanged(Bit);                        \
    m_entityTraits.Name(value);                             \
  }
// Setting an equal value returns early, so the cached effective traits stay valid. Pointers are
// compared by address: a fill edited in place and set again counts as unchanged.
ZA_GI_VECT_SETTER(setLineType, ZaDbStub*, lineType, kLineTypeChanged)
ZA_GI_VECT_SETTER(setFillType, ZaGiFillType, fillType, kFillTypeChanged)
ZA_GI_VECT_SETTER(setLineWeight, ZaDb::LineWeight, lineWeight, kLineWeightChanged)
ZA_GI_VECT_SETTER(setLineTypeScale, double, lineTypeScale, kLineTypeScaleChanged)
ZA_GI_VECT_SETTER(setThickness, double, thickness, kThicknessChanged)
ZA_GI_VECT_SETTER(setMaterial, ZaDbStub*, material, kMaterialChanged)
ZA_GI_VECT_SETTER(setVisualStyle, ZaDbStub*, visualStyle, kVisualStyleChanged)
ZA_GI_VECT_SETTER(setLockFlags, std::uint32_t, lockFlags, kLockFlagsChanged)
ZA_GI_VECT_SETTER(setFill, const ZaGiFill*, fill, kFillChanged)
#undef ZA_GI_VECT_SETTER

void ZaGiBaseVectorizer::setMapper(const ZaGiMapper* pMapper) {
  // Mappers are compared by content with the vectorizer's copy, so a caller that edits its mapper
  // and sets it again is noticed. A null mapper only detaches the copy, which stays available for
  // the next one.
  const ZaGiMapper* current = m_entityTraits.mapper();
  if (!pMapper) {
    if (!current) return;
    setEntityTraitsDataChanged(kMapperChanged);
    return m_entityTraits.setMapper(nullptr);
  }
  // The traits point at the vectorizer's own copy, never at the caller's.
  if (current && *current == *pMapper) return;
  setEntityTraitsDataChanged(kMapperChanged);
  *m_pMapperStore = *pMapper;
  m_entityTraits.setMapper(m_pMapperStore);
}

void ZaGiBaseVectorizer::setLineStyleModifiers(const ZaGiDgLinetypeModifiers* pLSMod) {
  const ZaGiDgLinetypeModifiers* current = m_entityTraits.lineStyleModifiers();
  if (!pLSMod) {
    if (!current) return;
    setEntityTraitsDataChanged(kLineStyleModifiersChanged);
    return m_entityTraits.setLineStyleModifiers(nullptr);
  }
  // As with mappers: the traits point at the vectorizer's own copy.
  if (current && *current == *pLSMod) return;
  setEntityTraitsDataChanged(kLineStyleModifiersChanged);
  *m_pLinetypeModifiersStore = *pLSMod;
  m_entityTraits.setLineStyleModifiers(m_pLinetypeModifiersStore);
}

void ZaGiBaseVectorizer::setTrueColor(const ZaCmEntityColor& color) {
  // The packed colour values are compared, so a different object holding the same colour counts as
  // no change.
  if (m_entityTraits.trueColor().color() == color.color()) return;
  setEntityTraitsDataChanged(kColorChanged);
  m_entityTraits.setTrueColor(color);
}

void ZaGiBaseVectorizer::setSecondaryTrueColor(const ZaCmEntityColor& color) {
  if (m_entityTraits.secondaryTrueColor().color() == color.color()) return;
  setEntityTraitsDataChanged(kSecondaryColorChanged);
  m_entityTraits.setSecondaryTrueColor(color);
}

void ZaGiBaseVectorizer::setColor(std::uint16_t color) {
  const ZaCmEntityColor& c = m_entityTraits.trueColor();
  // The index is compared only when the current colour is not an explicit RGB one; an RGB colour
  // is therefore replaced whatever its index reads.
  if (c.colorMethod() != ZaCmEntityColor::kByColor && c.colorIndex() == std::int16_t(color)) return;
  setEntityTraitsDataChanged(kColorChanged);
  ZaCmEntityColor changed = c;
  changed.setColorIndex(std::int16_t(color));
  m_entityTraits.setTrueColor(changed);
}

std::uint16_t ZaGiBaseVectorizer::color() const { return std::uint16_t(m_entityTraits.trueColor().colorIndex()); }

void ZaGiBaseVectorizer::setLayer(ZaDbStub* layerId) {
  if (m_entityTraits.layer() == layerId) return;
  setEntityTraitsDataChanged(kLayerChanged);
  // What is stored may be the override's layer and not the one passed in, so layer() can differ
  // from the caller's id.
  m_entityTraits.setLayer(za_gi_vect_traits_detail::overriddenLayer(m_entityTraits.auxData(), layerId));
}

void ZaGiBaseVectorizer::setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData) {
  // Identity decides here; changes inside the same auxiliary data object are not noticed.
  if (m_entityTraits.auxData().get() == pAuxData.get()) return;
  setEntityTraitsDataChanged(kAuxDataChanged);
  m_entityTraits.setAuxData(pAuxData);
}

void ZaGiBaseVectorizer::setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id) {
  if (m_entityTraits.plotStyleNameType() == type && m_entityTraits.plotStyleNameId() == id) return;
  setEntityTraitsDataChanged(kPlotStyleChanged);
  m_entityTraits.setPlotStyleName(type, id);
}

void ZaGiBaseVectorizer::setTransparency(const ZaCmTransparency& transparency) {
  if (m_entityTraits.transparency().serializeOut() == transparency.serializeOut()) return;
  setEntityTraitsDataChanged(kTransparencyChanged);
  m_entityTraits.setTransparency(transparency);
}

void ZaGiBaseVectorizer::setDrawFlags(std::uint32_t drawFlags) {
  const std::uint32_t diff = m_entityTraits.drawFlags() ^ drawFlags;
  if (diff == 0) return;
  // If only quiet bits differ, the new flags are stored but no change is marked, so this alone
  // does not refresh the effective traits.
  if (diff & ~za_gi_vect_traits_detail::kQuietDrawFlags) setEntityTraitsDataChanged(kDrawFlagsChanged);
  m_entityTraits.setDrawFlags(drawFlags);
}

void ZaGiBaseVectorizer::setShadowFlags(ShadowFlags shadowFlags) {
  if (m_entityTraits.shadowFlags() == shadowFlags) return;
  setEntityTraitsDataChanged(kShadowFlagsChanged);
  m_entityTraits.setShadowFlags(shadowFlags);
}

void ZaGiBaseVectorizer::setSelectionGeom(bool on) {
  if (selectionGeom() == on) return;
  setEntityTraitsDataChanged(kSelectionGeomChanged);
  // The selection bits share one 16-bit word: the low byte holds the selection flags, 0x100 the
  // selection geometry and 0x200 the sectionable state. Each setter must leave the others' bits
  // alone.
  m_entityTraits.setSelectionBits(std::uint16_t(on ? (m_entityTraits.selectionBits() | 0x100)
                                                   : (m_entityTraits.selectionBits() & ~0x100)));
}

void ZaGiBaseVectorizer::setSectionable(bool on) {
  if (sectionable() == on) return;
  setEntityTraitsDataChanged(kSectionableChanged);
  m_entityTraits.setSelectionBits(std::uint16_t(on ? (m_entityTraits.selectionBits() | 0x200)
                                                   : (m_entityTraits.selectionBits() & ~0x200)));
}

void ZaGiBaseVectorizer::setSelectionFlags(SelectionFlags flags) {
  if (selectionFlags() == (flags & 0xFF)) return;
  setEntityTraitsDataChanged(kSelectionFlagsChanged);
  m_entityTraits.setSelectionBits(std::uint16_t((m_entityTraits.selectionBits() & 0xFF00) | (flags & 0xFF)));
}


// ----- preparation before a drawable -----

std::uint32_t ZaGiBaseVectorizer::setAttributes(const ZaGiDrawable* pDrawable) {
  // The drawable calls the setters on this object, so leftovers of the previous drawable have to
  // be cleared first.
  prepareTraits();
  return pDrawable->setAttributes(static_cast<ZaGiSubEntityTraits*>(this));
}

void ZaGiBaseVectorizer::prepareTraits() {
  using namespace za_gi_vect_traits_detail;
  ZaGiSubEntityTraitsData& t = m_entityTraits;
  // A pending reset replaces the piecemeal clean-up below. Auxiliary data and lock flags are saved
  // before the reset wipes them: under kKeepAuxData the current ones return, otherwise the block's
  // are taken if there is a block.
  if (m_traitsResetPending) {
    const std::uint32_t lock = t.lockFlags();
    const ZaSmartPtr<ZaGiAuxiliaryData> kept = (lock & kKeepAuxData) ? t.auxData() : ZaSmartPtr<ZaGiAuxiliaryData>();
    resetEntityTraits();
    if (lock & kKeepAuxData) t.setAuxData(kept), t.setLockFlags(lock & kInheritableLockFlags);
    else if (m_pByBlock) t.setAuxData(m_pByBlock->auxData()), t.setLockFlags(m_pByBlock->lockFlags() & kInheritableLockFlags);
    return;
  }
  // Only the sectionable bit carries over to the next drawable. The others are cleared, and a
  // change is marked just for those that were set.
  if (t.selectionBits() & ~0x200) {
    if (t.selectionBits() & 0x100) setEntityTraitsDataChanged(kSelectionGeomChanged);
    if (t.selectionBits() & 0xFF) setEntityTraitsDataChanged(kSelectionFlagsChanged);
    t.setSelectionBits(t.selectionBits() & 0x200);
  }
  if (t.drawFlags() & ~kInheritableDrawFlags) {
    t.setDrawFlags(t.drawFlags() & kInheritableDrawFlags);
    setEntityTraitsDataChanged(kDrawFlagsChanged);
  }
  // Inside a block the lock flags come from the block each time. Outside one they are trimmed to
  // the inheritable bits, unless kKeepAuxData is set, in which case they stay as they are.
  if (m_pByBlock) {
    const std::uint32_t lock = m_pByBlock->lockFlags() & kInheritableLockFlags;
    if (lock != t.lockFlags()) setEntityTraitsDataChanged(kLockFlagsChanged);
    t.setLockFlags(lock);
  } else if (!(t.lockFlags() & kKeepAuxData) && (t.lockFlags() & ~kInheritableLockFlags)) {
    t.setLockFlags(t.lockFlags() & kInheritableLockFlags);
    setEntityTraitsDataChanged(kLockFlagsChanged);
  }
  // These resets use the setters, so traits already at these values mark no change.
  setFillType(kZaGiFillNever);
  setLineStyleModifiers(nullptr);
  if (t.plotStyleNameId()) setPlotStyleName(t.plotStyleNameType(), nullptr);
}

// ----- effective traits -----

const ZaGiSubEntityTraitsData& ZaGiBaseVectorizer::effectiveTraits() const {
  using namespace za_gi_vect_traits_detail;
  const std::uint32_t changed = m_traitsChangedFlags;
  // With no change recorded, the cached result is returned as it is, which keeps repeated calls
  // cheap.
  if (!(changed & kAllChanged)) return m_effectiveTraits;
  auto* self = const_cast<ZaGiBaseVectorizer*>(this);
  if (changed & kFullRecompute) {
    // The entity's own values are copied first and then resolved in the copy, so by-block and
    // by-layer settings remain in m_entityTraits for the next recompute.
    m_effectiveTraits = m_entityTraits;
    self->affectTraits(m_pByBlock, m_effectiveTraits);
  } else {
    copyCheapTraits(changed);
  }
  m_traitsChangedFlags = 0;
  return m_effectiveTraits;
}

void ZaGiBaseVectorizer::copyCheapTraits(std::uint32_t changed) const {
  ZaGiSubEntityTraitsData& e = m_effectiveTraits;
  const ZaGiSubEntityTraitsData& t = m_entityTraits;
  if (changed & kLockFlagsChanged) e.setLockFlags(t.lockFlags());
  // The mask limits the copy to the changed parts: with only the sectionable bit changed,
  // effective 0x101 and entity 0x301 give mask 0x200 and the result 0x301.
  std::uint16_t mask = 0;
  if (changed & kSelectionGeomChanged) mask |= 0x100;
  if (changed & kSectionableChanged) mask |= 0x200;
  if (changed & kSelectionFlagsChanged) mask |= 0xFF;
  e.setSelectionBits(std::uint16_t((e.selectionBits() & ~mask) | (t.selectionBits() & mask)));
  if (changed & kShadowFlagsChanged) e.setShadowFlags(t.shadowFlags());
  if (changed & kDrawFlagsChanged) {
    // Must be worked out before the next line overwrites the old effective flags.
    const bool secondaryFlip = ((e.drawFlags() ^ t.drawFlags()) & za_gi_vect_traits_detail::kSecondaryColorActive) != 0;
    e.setDrawFlags(t.drawFlags());
    // The secondary colour is resolved only while its bit is on, so switching the bit needs
    // another resolving pass even though draw flags are otherwise just copied.
    if (secondaryFlip) const_cast<ZaGiBaseVectorizer*>(this)->affectTraits(m_pByBlock, e);
  }
}

void ZaGiBaseVectorizer::setEffectiveTraits(const ZaGiSubEntityTraitsData& t, const ZaGeVector3d* fillNormal) {
  // Values go through the setters, so only real differences are marked as changed. They are still
  // subject to by-block and by-layer resolution.
  setTrueColor(t.trueColor());
  setFillType(t.fillType());
  setLayer(t.layer());
  setLineType(t.lineType());
  setLineTypeScale(t.lineTypeScale());
  setLineWeight(t.lineWeight());
  setPlotStyleName(t.plotStyleNameType(), t.plotStyleNameId());
  setMaterial(t.material());
  setThickness(t.thickness());
  setMapper(t.mapper());
  setVisualStyle(t.visualStyle());
  setTransparency(t.transparency());
  setDrawFlags(t.drawFlags());
  setLockFlags(t.lockFlags());
  setSelectionGeom((t.selectionBits() & 0x100) != 0);
  setShadowFlags(ShadowFlags(t.shadowFlags()));
  setSectionable((t.selectionBits() & 0x200) != 0);
  setSelectionFlags(SelectionFlags(t.selectionBits() & 0xFF));
  setFillPlane(fillNormal);
  setSecondaryTrueColor(t.secondaryTrueColor());
  setLineStyleModifiers(t.lineStyleModifiers());
  setFill(t.fill());
  setAuxData(t.auxData());
  // Called for its side effect: it brings the cached effective traits up to date at once.
  effectiveTraits();
}

void ZaGiBaseVectorizer::affectTraits(const ZaGiSubEntityTraitsData* pByBlock, ZaGiSubEntityTraitsData& traits) {
  // The order matters. The layer data and material attributes are loaded first because the later
  // steps test them. By-block goes before by-layer because a block's value may itself be by-layer:
  // a by-block colour can become index 256 and then the layer's colour.
  updateLayerTraits(traits);
  actualizeMaterialAttributes(traits.material());
  resolveByBlock(pByBlock, traits);
  resolveByLayer(traits);
}

void ZaGiBaseVectorizer::takeBlockLayer(const ZaGiSubEntityTraitsData& byBlock, ZaGiSubEntityTraitsData& traits) {
  traits.setLayer(byBlock.layer());
  // Reloads the layer data, so that by-layer values are later read from the block's layer and not
  // the entity's own.
  updateLayerTraits(traits);
}

void ZaGiBaseVectorizer::resolveByBlock(const ZaGiSubEntityTraitsData* pB, ZaGiSubEntityTraitsData& t) {
  using namespace za_gi_vect_traits_detail;
  const bool useB = pB != nullptr;
  const bool forceColor = useB && (pB->lockFlags() & kLockColor);
  const bool forceLineweight = useB && (pB->lockFlags() & kLockLineweight);
  if (useB) {
    // A locked layer is taken from the block unconditionally. Otherwise the block's layer replaces
    // the entity's only if the entity is on a layer flagged kLayerZero and the block does not
    // forbid it.
    if (pB->lockFlags() & kLockLayer) {
      t.setLockFlags(t.lockFlags() | kLockLayer);
      takeBlockLayer(*pB, t);
    } else if (!(pB->lockFlags() & kNoLayerZeroInherit) &&
               (m_layerTaker.data.flags & ZaGiLayerTraitsData::kLayerZero)) {
      takeBlockLayer(*pB, t);
    }
  }
  // Outside a block, by-block colours become the foreground colour.
  const ZaCmEntityColor blockColor = useB ? pB->trueColor() : ZaGiSubEntityTraitsData::foregroundColor();
  if (isByBlock(t.trueColor()) || forceColor) t.setTrueColor(blockColor);
  if ((t.drawFlags() & kSecondaryColorActive) && (isByBlock(t.secondaryTrueColor()) || forceColor))
    t.setSecondaryTrueColor(blockColor);
  // Weight -2 means by-block. Without a block it becomes -3, which resolveByLayer then replaces
  // with the context's default weight.
  if (t.lineWeight() == -2 || forceLineweight) t.setLineWeight(useB ? pB->lineWeight() : ZaDb::LineWeight(-3));
  // Type 1 takes the block's plot style, or type 2 with no id when there is no block.
  if (t.plotStyleNameType() == 1) {
    if (useB) t.setPlotStyleName(pB->plotStyleNameType(), pB->plotStyleNameId());
    else t.setPlotStyleName(ZaDb::PlotStyleNameType(2), nullptr);
  }
  if ((m_materialAttributes & kMaterialByBlock) && useB) {
    t.setMaterial(pB->material());
    // The block's material may itself be by-layer, so the attributes are read again for
    // resolveByLayer to test.
    actualizeMaterialAttributes(t.material());
  }
  // The block's mapper only fills a gap; a mapper set on the entity wins.
  if (useB && !t.mapper() && pB->mapper()) t.setMapper(pB->mapper());
  if (t.transparency().isByBlock()) t.setTransparency(useB ? pB->transparency() : ZaCmTransparency(std::uint8_t(255)));
}

void ZaGiBaseVectorizer::resolveByLayer(ZaGiSubEntityTraitsData& t) {
  using namespace za_gi_vect_traits_detail;
  const ZaGiLayerTraitsData& L = m_layerTaker.data;
  const bool xref = (m_vectorizerFlags & kXrefPropertiesOverride) != 0;
  // A layer colour that is itself by-layer leads nowhere further, so the foreground colour is
  // used.
  const ZaCmEntityColor layerColor = isByLayer(L.color) ? ZaGiSubEntityTraitsData::foregroundColor() : L.color;
  // With kXrefPropertiesOverride set, the layer's colour, line weight, plot style and transparency
  // replace even explicit entity values. Material is not affected by it.
  if (isByLayer(t.trueColor()) || xref) t.setTrueColor(layerColor);
  if ((t.drawFlags() & kSecondaryColorActive) && (isByLayer(t.secondaryTrueColor()) || xref))
    t.setSecondaryTrueColor(layerColor);
  if (t.lineWeight() == -1 || xref) t.setLineWeight(L.lineweight == -1 ? ZaDb::LineWeight(-3) : L.lineweight);
  // Runs after the line above so that it also catches a layer weight of -1, which has just become
  // -3.
  if (t.lineWeight() == -3) t.setLineWeight(m_pContext->defaultLineWeight());
  if (t.plotStyleNameType() == 0 || xref) t.setPlotStyleName(L.plotStyleNameType, L.plotStyleNameId);
  if (!(t.flags() & kZaGiLayerFrozen) && !layerVisible(m_layerDrawableId))
    t.setFlags(std::uint16_t(t.flags() | kZaGiLayerFrozen));
  if (m_materialAttributes & kMaterialByLayer) t.setMaterial(L.material);
  if (t.transparency().isByLayer() || xref)
    t.setTransparency(L.transparency.isByLayer() ? ZaCmTransparency(std::uint8_t(255)) : L.transparency);
}

// Gives true for whatever layer it is asked about, so with this version resolveByLayer adds no
// frozen flag.
bool ZaGiBaseVectorizer::layerVisible(ZaDbStub*) const { return true; }

void ZaGiBaseVectorizer::updateLayerTraits(ZaGiSubEntityTraitsData& t) {
  // The layer is loaded only when it changes, but the flags below are worked out on each call
  // because the context state can change while the layer stays the same.
  if (t.layer() != m_lastLayer) {
    m_lastLayer = t.layer();
    m_layerDrawableId = switchLayer(t.layer());
  }
  const bool ext = updateExtentsOnly();
  const std::uint32_t f = m_layerTaker.data.flags;
  // True when a plot is being generated and the layer may not be plotted. Such a layer is marked
  // off when only extents are updated; otherwise it is marked frozen and not plottable.
  const bool np = m_pContext->isPlotGeneration() && !(f & ZaGiLayerTraitsData::kLayerPlottable);
  std::uint16_t flags = 0;
  if ((f & ZaGiLayerTraitsData::kLayerOff) || (ext && np)) flags |= kZaGiLayerOff;
  if ((f & ZaGiLayerTraitsData::kLayerFrozen) || (!ext && np)) flags |= kZaGiLayerFrozen;
  if (!ext && np) flags |= kZaGiLayerNotPlottable;
  t.setFlags(flags);
}

ZaDbStub* ZaGiBaseVectorizer::switchLayer(ZaDbStub* layerId) {
  // Layer table records reach here as drawables opened through the drawing
  // context; nothing else of them is read.
  auto hit = m_layerTraitsCache.find(layerId);
  // A layer seen before is served from the cache without being opened; both its traits and its
  // drawable id are restored.
  if (hit != m_layerTraitsCache.end()) {
    m_layerTaker.data = hit->second.traits;
    return hit->second.id;
  }
  // Start from defaults, so a null or unopenable layer does not keep the previous layer's values.
  // That failure is not cached, so a later switch to the same layer tries again.
  m_layerTaker.data = ZaGiLayerTraitsData();
  ZaSmartPtr<ZaGiDrawable> layer = layerId ? m_pContext->openDrawable(layerId) : ZaSmartPtr<ZaGiDrawable>();
  if (layer.isNull()) return nullptr;
  m_layerTaker.refVectorizer = this;
  m_layerTaker.setAuxData(m_entityTraits.auxData());
  // The layer writes its traits into m_layerTaker through its setters, while its state flags
  // arrive as the return value. The worldDraw call that follows can add to the same data, so the
  // cache entry is filled only after both.
  m_layerTaker.data.flags = layer->setAttributes(static_cast<ZaGiLayerTraits*>(&m_layerTaker));
  layer->worldDraw(&m_layerTaker);
  LayerTraitsCache& entry = m_layerTraitsCache[layerId];
  entry.traits = m_layerTaker.data;
  entry.id = layer->id();
  return entry.id;
}

void ZaGiBaseVectorizer::actualizeMaterialAttributes(ZaDbStub* id) {
  using namespace za_gi_vect_traits_detail;
  // The result for the last material is remembered, so repeated calls with the same id cost
  // nothing.
  if (id == m_lastMaterial) return;
  m_lastMaterial = id;
  m_materialAttributes = 0;
  if (!id) return;
  if (m_byBlockMaterial && m_byLayerMaterial) {
    ZaRxObject* db = m_pContext->getDatabaseByStub(id);
    // When both special materials are known and share a database with this one, comparing ids
    // settles the matter, and 0 marks an ordinary material without opening it.
    if (db == m_pContext->getDatabaseByStub(m_byBlockMaterial) && db == m_pContext->getDatabaseByStub(m_byLayerMaterial)) {
      m_materialAttributes = id == m_byBlockMaterial ? kMaterialByBlock : id == m_byLayerMaterial ? kMaterialByLayer : 0;
      return;
    }
  }
  if (id == m_byBlockMaterial) m_materialAttributes = kMaterialByBlock;
  else if (id == m_byLayerMaterial) m_materialAttributes = kMaterialByLayer;
  if (m_materialAttributes) return;
  // The ids gave no answer, so the material is opened and asked. If it cannot be opened, the
  // attributes stay 0 and it is treated as an ordinary material.
  ZaSmartPtr<ZaGiDrawable> material = m_pContext->openDrawable(id);
  if (material.isNull()) return;
  m_materialAttributes = material->setAttributes(nullptr) & (kMaterialByBlock | kMaterialByLayer);
  // The first by-layer and by-block materials found are remembered, so later calls can decide by
  // id alone.
  if (!m_byLayerMaterial && (m_materialAttributes & kMaterialByLayer)) m_byLayerMaterial = id;
  if (!m_byBlockMaterial && (m_materialAttributes & kMaterialByBlock)) m_byBlockMaterial = id;
}
