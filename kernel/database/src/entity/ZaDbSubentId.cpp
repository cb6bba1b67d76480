/*
 * Compares two paths by their subentity first, then by the number, order and value of their ids.
 */
#include "database/entity/ZaDbSubentId.h"

bool ZaDbFullSubentPath::operator==(const ZaDbFullSubentPath& other) const {
  if (m_subent != other.m_subent || m_ids.length() != other.m_ids.length()) return false;
  for (unsigned i = 0; i < m_ids.length(); ++i) {
    if (m_ids[i] != other.m_ids[i]) return false;
  }
  return true;
}
