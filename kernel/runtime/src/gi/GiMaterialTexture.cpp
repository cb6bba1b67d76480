// Material textures: copying through each texture's own setters, and
// member-wise equality.
#include "runtime/gi/GiMaterialTexture.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiMaterialTexture, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiImageTexture, ZaGiMaterialTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiImageFileTexture, ZaGiImageTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiRasterImageTexture, ZaGiImageTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiRasterImageFileTexture, ZaGiImageFileTexture)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiProceduralTexture, ZaGiMaterialTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiWoodTexture, ZaGiProceduralTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiMarbleTexture, ZaGiProceduralTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiGenericTexture, ZaGiProceduralTexture)
ZA_CONS_DEFINE_MEMBERS(ZaGiSceneTexture, ZaGiMaterialTexture)

namespace {
/// The source as a T (held by `keep`); throws ZaError(eNotApplicable) for
/// null or another class.
template <class T>
const T& sourceAs(const ZaRxObject* other, ZaRxObjectPtr& keep) {
  keep = ZaRxObjectPtr(other ? other->queryX(T::desc()) : nullptr, kZaRxObjAttach);
  if (keep.isNull()) throw ZaError(eNotApplicable);
  return *static_cast<const T*>(keep.get());
}

/// The other texture as a T when it has exactly this one's class.
template <class T>
const T* sameClass(const T& self, const ZaGiMaterialTexture& other) {
  return self.isA() == other.isA() ? static_cast<const T*>(&other) : nullptr;
}
}  // namespace

bool ZaGiMaterialTexture::operator==(const ZaGiMaterialTexture& other) const {
  return isA() == other.isA();
}

void ZaGiImageFileTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  setSourceFileName(sourceAs<ZaGiImageFileTexture>(other, keep).sourceFileName());
}

bool ZaGiImageFileTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && sourceFileName() == o->sourceFileName();
}

void ZaGiRasterImageTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  setRasterImage(sourceAs<ZaGiRasterImageTexture>(other, keep).rasterImage());
}

bool ZaGiRasterImageTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && rasterImage() == o->rasterImage();
}

void ZaGiRasterImageFileTexture::setRasterImage(const ZaGiRasterImage* image) {
  if (!image) {
    m_pTexture.release();
    return;
  }
  if (m_pTexture.isNull()) m_pTexture = ZaGiRasterImageTexture::createObject();
  m_pTexture->setRasterImage(image);
}

const ZaGiRasterImage* ZaGiRasterImageFileTexture::rasterImage() const {
  return m_pTexture.isNull() ? nullptr : m_pTexture->rasterImage();
}

void ZaGiRasterImageFileTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  const auto& source = sourceAs<ZaGiRasterImageFileTexture>(other, keep);
  setRasterImage(source.rasterImage());
  setSourceFileName(source.sourceFileName());
}

bool ZaGiRasterImageFileTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && rasterImage() == o->rasterImage() && sourceFileName() == o->sourceFileName();
}

void ZaGiWoodTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  const auto& s = sourceAs<ZaGiWoodTexture>(other, keep);
  setColor1(s.color1());
  setColor2(s.color2());
  setRadialNoise(s.radialNoise());
  setAxialNoise(s.axialNoise());
  setGrainThickness(s.grainThickness());
}

bool ZaGiWoodTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && color1() == o->color1() && color2() == o->color2() &&
         radialNoise() == o->radialNoise() && axialNoise() == o->axialNoise() &&
         grainThickness() == o->grainThickness();
}

void ZaGiMarbleTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  const auto& s = sourceAs<ZaGiMarbleTexture>(other, keep);
  setStoneColor(s.stoneColor());
  setVeinColor(s.veinColor());
  setVeinSpacing(s.veinSpacing());
  setVeinWidth(s.veinWidth());
}

bool ZaGiMarbleTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && stoneColor() == o->stoneColor() && veinColor() == o->veinColor() &&
         veinSpacing() == o->veinSpacing() && veinWidth() == o->veinWidth();
}

void ZaGiGenericTexture::setDefinition(const ZaGiVariant& definition) {
  if (m_pDefinition.isNull())
    m_pDefinition = ZaGiVariant::createObject(definition);
  else
    *m_pDefinition = definition;
}

void ZaGiGenericTexture::definition(ZaSmartPtr<ZaGiVariant>& out) const {
  out = m_pDefinition.isNull() ? ZaGiVariant::createObject() : ZaGiVariant::createObject(*m_pDefinition);
}

void ZaGiGenericTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  ZaSmartPtr<ZaGiVariant> held = sourceAs<ZaGiGenericTexture>(other, keep).definition();
  if (!held.isNull()) setDefinition(*held);
}

bool ZaGiGenericTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && ZaGiVariant::isEquivalent(m_pDefinition.get(), o->m_pDefinition.get());
}

void ZaGiSceneTexture::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr keep;
  m_bFlag = sourceAs<ZaGiSceneTexture>(other, keep).m_bFlag;
}

bool ZaGiSceneTexture::operator==(const ZaGiMaterialTexture& other) const {
  const auto* o = sameClass(*this, other);
  return o && m_bFlag == o->m_bFlag;
}
