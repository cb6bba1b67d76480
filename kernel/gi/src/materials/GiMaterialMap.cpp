/*
 * Keeps a material map's source kind and its texture in step, and compares maps and mappers by
 * value. Setting a file name or a texture decides the source, while changing the source by hand
 * drops the texture.
 */
#include "gi/materials/GiMaterialMap.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"

const ZaGiMapper ZaGiMapper::kIdentity;
const ZaGiMaterialMap ZaGiMaterialMap::kNull;

bool ZaGiMapper::operator==(const ZaGiMapper& other) const {
  return m_projection == other.m_projection && m_uTiling == other.m_uTiling && m_vTiling == other.m_vTiling &&
         m_autoTransform == other.m_autoTransform && m_transform.isEqualTo(other.m_transform);
}

// Setting the same source again keeps the texture.
void ZaGiMaterialMap::setSource(Source source) {
  if (source == m_source) return;
  m_source = source;
  m_pTexture = nullptr;
}

ZaString ZaGiMaterialMap::sourceFileName() const {
  const auto* file = m_source == kSourceFile ? dynamic_cast<const ZaGiImageFileTexture*>(m_pTexture.get()) : nullptr;
  return file ? file->sourceFileName() : ZaString();
}

// An unchanged name keeps the existing texture object. The class check comes before any member
// changes, so a throw leaves the map as it was.
void ZaGiMaterialMap::setSourceFileName(const ZaString& fileName) {
  const auto* file = m_source == kSourceFile ? dynamic_cast<const ZaGiImageFileTexture*>(m_pTexture.get()) : nullptr;
  if (file && file->sourceFileName() == fileName) return;
  if (!ZaGiImageFileTexture::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaGiImageFileTexture> texture(ZaGiImageFileTexture::desc()->create());
  texture->setSourceFileName(fileName);
  m_source = kSourceFile;
  m_pTexture = texture.get();
}

// Null leaves a file source with no texture; a class that is neither image file nor scene counts
// as procedural.
void ZaGiMaterialMap::setTexture(const ZaSmartPtr<ZaGiMaterialTexture>& pTexture) {
  m_source = kSourceFile;
  m_pTexture = nullptr;
  if (pTexture.isNull()) return;
  const ZaRxClass* cls = pTexture->isA();
  if (ZaGiImageFileTexture::desc() && cls->isDerivedFrom(ZaGiImageFileTexture::desc())) m_source = kSourceFile;
  else if (ZaGiSceneTexture::desc() && cls->isDerivedFrom(ZaGiSceneTexture::desc())) m_source = kSourceScene;
  else m_source = kSourceProcedural;
  m_pTexture = pTexture;
}

bool ZaGiMaterialMap::operator==(const ZaGiMaterialMap& other) const {
  if (m_source != other.m_source || m_flags != other.m_flags || m_blendFactor != other.m_blendFactor ||
      m_secondFactor != other.m_secondFactor || m_mapper != other.m_mapper)
    return false;
  // The same object, or two nulls, match at once; otherwise both must exist and be equal in
  // content.
  const ZaGiMaterialTexture *a = m_pTexture.get(), *b = other.m_pTexture.get();
  return a == b || (a && b && *a == *b);
}
