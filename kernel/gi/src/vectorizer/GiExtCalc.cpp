/*
 * Measures drawables by running their world draw through the vectorizer. Geometry leaves
 * modelToView() and enters an accumulator node, which keeps the bounding box. resetExtents()
 * empties that box, draw() adds to it and getExtents() reads it, so drawables drawn without a
 * reset between them share one box.
 */
#include "gi/vectorizer/GiExtCalc.h"

#include "runtime/gi/GiDrawable.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

ZaGiExtCalc::ZaGiExtCalc() {
  ZaSmartPtr<ZaGiExtAccum> accumulator = ZaGiExtAccum::createObject();
  if (accumulator.isNull()) throw ZaError(eNotInitializedYet);
  m_pAccumulator = accumulator.get();
  m_accumulatorRef = accumulator;
  m_pAccumulator->input().addSourceNode(modelToView().output());
  modelToView().setDrawContext(this);
  m_pAccumulator->setDrawContext(this);
}

// Both nodes hold this object as their draw context, and the counted accumulator may outlive it,
// so the links are cut here.
ZaGiExtCalc::~ZaGiExtCalc() {
  modelToView().setDrawContext(nullptr);
  m_pAccumulator->setDrawContext(nullptr);
}

ZaGiRegenType ZaGiExtCalc::regenType() const { return ZaGiRegenType(7); }

// newExtents must point to two points, which are drawn as an ordinary line.
void ZaGiExtCalc::setExtents(const ZaGePoint3d* newExtents) {
  polyline(2, newExtents);
  m_extentsSet = true;
}

void ZaGiExtCalc::setContext(ZaGiContext* context) {
  ZaGiBaseVectorizer::setContext(context);
  modelToView().setDrawContext(this);
  m_pAccumulator->setDrawContext(this);
}

void ZaGiExtCalc::draw(const ZaGiDrawable* pDrawable) {
  m_extentsSet = false;
  pDrawable->setAttributes(static_cast<ZaGiSubEntityTraits*>(this));
  pDrawable->worldDraw(this);
  m_extentsSet = false;
}

void ZaGiExtCalc::resetExtents() {
  m_pAccumulator->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
}

void ZaGiExtCalc::getExtents(ZaGeExtents3d& extents) const { m_pAccumulator->getExtents(extents); }
