#include "GsBaseVectorizer.h"

#include <new>

#include "GiConveyorEmbranchment.h"
#include "GiDrawable.h"
#include "GsViewImpl.h"

ZaGsBaseVectorizer::ZaGsBaseVectorizer() = default;
ZaGsBaseVectorizer::~ZaGsBaseVectorizer() = default;

ZaGiConveyorOutput& ZaGsBaseVectorizer::output() const { return outputEmbranchment().output(); }

ZaGiConveyorOutput& ZaGsBaseVectorizer::secondaryOutput() const { return outputEmbranchment().secondOutput(); }

void ZaGsBaseVectorizer::setUp(ZaGsViewImpl& view) { ZaGiBaseVectorizerImpl::setUp(view); }

void ZaGsBaseVectorizer::beginViewVectorization() {
  ZaGiBaseVectorizerImpl::beginViewVectorization();
  setEyeToOutputTransform(view().eyeToScreenMatrix());
}

void ZaGsBaseVectorizer::endViewVectorization() { ZaGiBaseVectorizerImpl::endViewVectorization(); }

bool ZaGsBaseVectorizer::regenAbort() const {
  if (vectorizerFlags() & kNoRegenAbort) return false;
  return ZaGiBaseVectorizerImpl::regenAbort();
}

void ZaGsBaseVectorizer::pushMetafileTransform(const ZaGeMatrix3d& xfm, std::uint32_t) {
  m_metafileTransforms.push_back(m_metafileTransforms.empty() ? xfm : m_metafileTransforms.back() * xfm);
}

void ZaGsBaseVectorizer::popMetafileTransform(std::uint32_t) {
  if (!m_metafileTransforms.empty()) m_metafileTransforms.pop_back();
}

ZaGeMatrix3d ZaGsBaseVectorizer::metafileTransform() const {
  return m_metafileTransforms.empty() ? ZaGeMatrix3d() : m_metafileTransforms.back();
}

const ZaGeMatrix3d& ZaGsBaseVectorizer::objectToDeviceMatrix() const { return ZaGiBaseVectorizerImpl::objectToDeviceMatrix(); }

void ZaGsBaseVectorizer::reportUpdateError(ZaDbStub*, const ZaError&) {}

bool ZaGsBaseVectorizer::doDraw(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) {
  if (vectorizerFlags() & kViewsFilterDrawables) raiseAware(0x4000000);
  return drawIsolated(attributeFlags, pDrawable);
}

bool ZaGsBaseVectorizer::drawIsolated(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) {
  try {
    return ZaGiBaseVectorizerImpl::doDraw(attributeFlags, pDrawable);
  } catch (const ZaGsDrawCancelException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const ZaError& e) {
    if (e.code() == eOutOfMemory) throw;
    reportUpdateError(pDrawable->id(), e);
  } catch (const std::exception&) {
    reportUpdateError(pDrawable->id(), ZaError(ZaString(L"Unknown error")));
  }
  return true;
}

void ZaGsBaseVectorizer::displayUncached(const ZaGiDrawable& drawable) { draw(&drawable); }
