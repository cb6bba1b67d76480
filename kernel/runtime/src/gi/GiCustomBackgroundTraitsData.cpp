// The named variants of a custom background.
#include "runtime/gi/GiCustomBackgroundTraitsData.h"

ZaGiVariant* ZaGiCustomBackgroundTraitsData::property(const ZaString& name) const {
  if (!m_pProperties) return nullptr;
  auto it = m_pProperties->find(name);
  return it == m_pProperties->end() ? nullptr : it->second.get();
}

void ZaGiCustomBackgroundTraitsData::setProperty(const ZaString& name, const ZaGiVariant* value) {
  if (!m_pProperties) m_pProperties = std::make_unique<Map>();
  (*m_pProperties)[name] = value;
}

bool ZaGiCustomBackgroundTraitsData::compare(const ZaGiCustomBackgroundTraitsData& other) const {
  if (!m_pProperties || !other.m_pProperties) return !m_pProperties && !other.m_pProperties;
  if (m_pProperties->size() != other.m_pProperties->size()) return false;
  auto b = other.m_pProperties->begin();
  for (auto a = m_pProperties->begin(); a != m_pProperties->end(); ++a, ++b) {
    if (a->first != b->first) return false;
    if (!ZaGiVariant::isEquivalent(a->second.get(), b->second.get())) return false;
  }
  return true;
}
