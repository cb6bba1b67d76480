// The Gs vectorizer's passes over a view: display of the drawable holders
// (the graphics cache is off, so each drawable is drawn), the extents of
// the holders and of the whole view.
#include <exception>
#include <new>

#include "gi/nodes/GiConveyorEmbranchment.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsBaseVectorizer.h"
#include "gs/GsExtAccum.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeContext.h"

namespace za_gs_vectorizer_display_detail {
/// Restores on every exit what an extents pass changes on the vectorizer:
/// the eye-to-output transform and where the main output sends.
class ExtentsOutputState {
 public:
  // The initializer list saves the old values before the body replaces them. The main output is
  // voided so that measuring paints nothing, and the eye-to-world transform makes the collected
  // extents world coordinates.
  explicit ExtentsOutputState(ZaGsBaseVectorizer& v)
      : m_v(v), m_eyeToOutput(v.eyeToOutputTransform()), m_output(&v.output().destGeometry()) {
    m_v.setEyeToOutputTransform(v.view().eyeToWorldMatrix());
    m_v.output().setDestGeometry(ZaGiEmptyGeometry::kVoid);
  }
  ~ExtentsOutputState() {
    m_v.output().setDestGeometry(*m_output);
    m_v.setEyeToOutputTransform(m_eyeToOutput);
  }
  ExtentsOutputState(const ExtentsOutputState&) = delete;
  ExtentsOutputState& operator=(const ExtentsOutputState&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  ZaGeMatrix3d m_eyeToOutput;
  ZaGiConveyorGeometry* m_output;
};

/// Feeds the secondary output into the accumulator for one drawable.
class AccumulatorLink {
 public:
  // The link lasts for one draw. The destructor cuts it even when the draw throws, so sources do
  // not pile up on the accumulator, which is reused for the next holder.
  AccumulatorLink(ZaGsExtAccum& accum, ZaGiConveyorOutput& source) : m_accum(accum), m_source(source) {
    m_accum.input().addSourceNode(m_source);
  }
  ~AccumulatorLink() { m_accum.input().removeSourceNode(m_source); }
  AccumulatorLink(const AccumulatorLink&) = delete;
  AccumulatorLink& operator=(const AccumulatorLink&) = delete;

 private:
  ZaGsExtAccum& m_accum;
  ZaGiConveyorOutput& m_source;
};

// These two end the whole display pass; other errors are charged to one holder and the loop goes
// on.
bool isFatal(const ZaError& e) { return e.code() == eOutOfMemory || e.code() == eOpenFileCancelled; }
}  // namespace za_gs_vectorizer_display_detail

using namespace za_gs_vectorizer_display_detail;

// Null both without a view and with a view of another class, so callers have to test the result.
ZaGsBaseVectorizeView* ZaGsBaseVectorizer::vectorizeView() const {
  return hasView() ? dynamic_cast<ZaGsBaseVectorizeView*>(&view()) : nullptr;
}

void ZaGsBaseVectorizer::updateViewport() {
  double front = 0.0, back = 0.0;
  // In this branch the extents are refreshed before the viewport is loaded, and the holders are
  // walked twice: once to measure, without kScreenUpdate, and once to draw, without
  // kGeometryUpdate. Both sets of flags are derived from the saved value, so the second walk has
  // kScreenUpdate again if it was set at the start.
  if (view().usesDept(&front, &back)) {
    const std::uint32_t saved = passFlags();
    setPassFlags(saved & ~std::uint32_t(kScreenUpdate));
    updateExtents(true);
    setPassFlags(saved & ~std::uint32_t(kGeometryUpdate));
    loadViewport();
    display(false);
    setPassFlags(saved);
  } else {
    loadViewport();
    display(true);
  }
  drawViewportFrame();
}

void ZaGsBaseVectorizer::display(bool) {
  ZaGsBaseVectorizeView* v = vectorizeView();
  if (!v) return;
  for (std::size_t i = 0; i < v->drawableHolders().size() && !regenAbort(); ++i) displayHolder(*v, i);
  // Cleared here so that a render abort raised during this display does not carry over into the
  // next one.
  setRenderAbort(false);
}

void ZaGsBaseVectorizer::displayHolder(ZaGsBaseVectorizeView& v, std::size_t index) {
  ZaGsBaseVectorizeView::DrawableHolder& holder = v.drawableHolders()[index];
  setVectorizerFlags(kDisplayingCache, false);
  // No metafiles are recorded while the cache is off; a pending one is
  // dropped and the drawable drawn.
  holder.pendingMetafile.release();
  ZaSmartPtr<ZaGiDrawable> drawable = v.drawableAt(holder);
  if (drawable.isNull()) return;
  try {
    displayUncached(*drawable);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const ZaError& e) {
    if (isFatal(e)) throw;
    reportUpdateError(holder.drawableId, e);
  } catch (const std::exception&) {
    reportUpdateError(holder.drawableId, ZaError(ZaString(L"Unknown error")));
  }
}

// Created on first use and kept for later passes. m_extAccumRef holds the reference and
// m_pExtAccum is the plain pointer used for access, so the two have to be set and dropped
// together.
ZaGsExtAccum& ZaGsBaseVectorizer::extAccum() {
  if (!m_pExtAccum) {
    ZaSmartPtr<ZaGsExtAccum> accum = ZaGsExtAccum::createObject();
    if (accum.isNull()) throw ZaError(eNotInitializedYet);
    m_pExtAccum = accum.get();
    m_extAccumRef = accum;
  }
  return *m_pExtAccum;
}

void ZaGsBaseVectorizer::updateExtents(bool) {
  ZaGsBaseVectorizeView* v = vectorizeView();
  if (!v) return;
  // The view's extents start again from invalid, and holderExtents then hands in each holder's
  // box. If regenAbort stops the loop, only the holders visited so far have contributed.
  v->setExtents(ZaGsViewImpl::kAllOverlays, ZaGsViewImpl::invalidExtents(), false, true);
  extAccum().setDrawContext(this);
  for (std::size_t i = 0; i < v->drawableHolders().size() && !regenAbort(); ++i) holderExtents(*v, i);
}

void ZaGsBaseVectorizer::drawForExtents(const ZaGiDrawable& drawable) {
  // The guards are undone in reverse order: the link to the accumulator is cut first, then the
  // main output and the transform are put back.
  ExtentsOutputState outputState(*this);
  AccumulatorLink link(extAccum(), secondaryOutput());
  extAccum().setBaseView(nullptr);
  draw(&drawable);
}

void ZaGsBaseVectorizer::holderExtents(ZaGsBaseVectorizeView& v, std::size_t index) {
  ZaGsExtAccum& accum = extAccum();
  // One accumulator serves all holders, so it is emptied first; otherwise this box would include
  // the holders measured before.
  accum.resetExtents(ZaGsViewImpl::invalidExtents());
  ZaGsBaseVectorizeView::DrawableHolder& holder = v.drawableHolders()[index];
  setVectorizerFlags(kDisplayingCache, false);
  holder.pendingMetafile.release();
  ZaSmartPtr<ZaGiDrawable> drawable = v.drawableAt(holder);
  if (!drawable.isNull()) drawForExtents(*drawable);
  const ZaGsUpdateExtents old = holder.knownExtents;
  // The old place has to be repainted as well as the new one: a drawable moved from x 0..10 to x
  // 20..30 invalidates both ranges. The old box is left out when the view is already marked
  // kInvalid.
  if (!(v.viewFlags() & ZaGsViewImpl::kInvalid) && old.isValid()) v.invalidate(old.extents, old.lineweight);
  // After an abort the measured box may be incomplete, so knownExtents keeps its former value.
  if (regenAbort()) return;
  ZaGsUpdateExtents found;
  // A null drawable, or one that gave no geometry, ends here. The holder is left with no valid
  // box, so the next pass has no old place to invalidate for it.
  if (!accum.getExtents(found.extents)) {
    holder.knownExtents = ZaGsUpdateExtents::kInvalid;
    return;
  }
  found.lineweight = std::int32_t(accum.getLineweight());
  holder.knownExtents = found;
  v.invalidate(found.extents, found.lineweight);
  v.setExtents(0, found.extents, true, true);
}

namespace za_gs_vectorizer_display_detail {
// A zero vector counts as lying along an axis, so the missing edges of a flat or linear block do
// not disqualify it.
bool alongAnAxis(const ZaGeVector3d& d) {
  return d.isParallelTo(ZaGeVector3d::kXAxis) || d.isParallelTo(ZaGeVector3d::kYAxis) ||
         d.isParallelTo(ZaGeVector3d::kZAxis) || d.isZeroLength();
}

/// What `doViewExtents` changes, restored on every exit.
class ViewExtentsState {
 public:
  explicit ViewExtentsState(ZaGsBaseVectorizer& v)
      : m_v(v), m_output(&v.output().destGeometry()), m_flags(v.vectorizerFlags()), m_pass(v.passFlags()) {
    m_v.output().setDestGeometry(ZaGiEmptyGeometry::kVoid);
    // setVectorizerFlags switches bits on or off and cannot assign a value, so all are cleared
    // first and the wanted ones set after. The destructor restores the saved flags in the same two
    // steps.
    m_v.setVectorizerFlags(~0u, false);
    m_v.setVectorizerFlags(ZaGiBaseVectorizer::kDrawLayerOff, true);
    m_v.setPassFlags(ZaGsBaseVectorizer::kExtentsPass | ZaGsBaseVectorizer::kGeometryUpdate);
  }
  ~ViewExtentsState() {
    m_v.setPassFlags(m_pass);
    m_v.setVectorizerFlags(~0u, false);
    m_v.setVectorizerFlags(m_flags, true);
    m_v.output().setDestGeometry(*m_output);
  }
  ViewExtentsState(const ViewExtentsState&) = delete;
  ViewExtentsState& operator=(const ViewExtentsState&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  ZaGiConveyorGeometry* m_output;
  std::uint32_t m_flags;
  std::uint32_t m_pass;
};
}  // namespace za_gs_vectorizer_display_detail

bool ZaGsBaseVectorizer::doViewExtents(ZaGeBoundBlock3d& boundBlock) {
  {
    // The inner scope ends this guard before the extents are read back, so flags and output are
    // already restored by then.
    ViewExtentsState state(*this);
    // The state guard does not cover this setting, so it is undone by hand on both exits.
    detachInfiniteLines(true);
    try {
      beginViewVectorization();
      updateExtents(false);
      endViewVectorization();
    } catch (...) {
      detachInfiniteLines(false);
      throw;
    }
    detachInfiniteLines(false);
  }
  ZaGeExtents3d e = ZaGsViewImpl::invalidExtents();
  view().getExtents(ZaGsViewImpl::kAllOverlays, e, false);
  // With nothing to measure, the result is false and the caller's block is left untouched.
  if (!ZaGsUpdateExtents{e, 0}.isValid()) return false;
  ZaGeBoundBlock3d block(e.minPoint(), e.maxPoint());
  block.transformBy(view().viewingMatrix());
  ZaGePoint3d base;
  ZaGeVector3d d1, d2, d3;
  block.get(base, d1, d2, d3);
  // The world box is carried into view space and may be turned there. After a quarter turn its
  // edges still lie along the axes and it becomes a plain box; after a turn of 30 degrees it stays
  // an oriented block.
  if (alongAnAxis(d1) && alongAnAxis(d2) && alongAnAxis(d3)) block.setToBox(true);
  boundBlock = block;
  // A single point has three zero edges and gives false, although boundBlock has been written by
  // then.
  return d1.length() + d2.length() + d3.length() > ZaGeContext::gZeroTol.equalPoint();
}
