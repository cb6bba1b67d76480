// The element class map and its lookup rule.
#include "dgn/registry/ZaDgnClassMap.h"

namespace {
ZaDgnClassMap* g_pZaDgnClassMap = nullptr;

struct ZaDgnClassMapWidth {
  std::uint16_t type;
  std::uint32_t slots;
};
constexpr ZaDgnClassMapWidth kZaDgnClassMapWidths[] = {
    {2, 28},  {3, 2},   {4, 2},   {6, 2},   {7, 2},   {11, 2},  {13, 2},  {15, 2},  {16, 2},
    {17, 2},  {21, 2},  {22, 2},  {27, 2},  {87, 2},  {5, 4},   {33, 54}, {39, 239}, {66, 240},
    {91, 12}, {95, 251}, {96, 251}, {105, 7}, {106, 5}, {107, 12},
};

bool zaDgnClassMapUses3dKey(std::uint16_t type) {
  switch (type) {
    case 2: case 3: case 4: case 6: case 7: case 11: case 13: case 15: case 16: case 17: case 21:
    case 22: case 27: case 87:
      return true;
    default:
      return false;
  }
}

bool zaDgnClassMapUsesSubtypeKey(std::uint16_t type) {
  switch (type) {
    case 5: case 33: case 66: case 91: case 95: case 96: case 105:
      return true;
    default:
      return false;
  }
}
}  // namespace

ZaDgnClassMap* zaDgnClassMap() { return g_pZaDgnClassMap; }
void zaDgnSetClassMap(ZaDgnClassMap* map) { g_pZaDgnClassMap = map; }

ZaDgnClassMap::ZaDgnClassMap() : m_rows(kRowCount) {
  for (SubClassArray& row : m_rows) row.slots.resize(1);
  for (const ZaDgnClassMapWidth& w : kZaDgnClassMapWidths) {
    m_rows[w.type].slots.clear();
    m_rows[w.type].slots.resize(w.slots);
  }
}

ZaSmartPtr<ZaRxClass>* ZaDgnClassMap::slot(std::uint16_t type, std::uint8_t key) {
  if (type >= kRowCount || key >= m_rows[type].slots.size()) return nullptr;
  return &m_rows[type].slots[key];
}

void ZaDgnClassMap::registerClass(std::uint16_t type, std::uint8_t key, ZaRxClass* cls) {
  if (ZaSmartPtr<ZaRxClass>* s = slot(type, key)) {
    *s = cls;
    return;
  }
  if (type == kAbstractType) return;
  m_overflow[(std::uint32_t(type) << 16) | key] = cls;
}

void ZaDgnClassMap::unregisterClass(std::uint16_t type, std::uint8_t key) {
  if (ZaSmartPtr<ZaRxClass>* s = slot(type, key)) {
    s->release();
    return;
  }
  if (type == kAbstractType) return;
  m_overflow.erase((std::uint32_t(type) << 16) | key);
}

ZaRxClass* ZaDgnClassMap::findClass(std::uint16_t type, std::uint8_t key) const {
  if (type < kRowCount && key < m_rows[type].slots.size()) return m_rows[type].slots[key].get();
  auto it = m_overflow.find((std::uint32_t(type) << 16) | key);
  return it == m_overflow.end() ? nullptr : it->second.get();
}

std::uint32_t ZaDgnClassMap::slotCount(std::uint16_t type) const {
  return type < kRowCount ? std::uint32_t(m_rows[type].slots.size()) : 0;
}

std::uint32_t ZaDgnClassMap::classCount() const {
  std::uint32_t n = std::uint32_t(m_overflow.size());
  for (const SubClassArray& row : m_rows)
    for (const ZaSmartPtr<ZaRxClass>& c : row.slots) n += c.isNull() ? 0 : 1;
  return n;
}

std::uint8_t ZaDgnClassMap::lookupKey(std::uint16_t type, std::uint32_t subtype, bool is3d) {
  if (type == 39) return subtype == 28 ? 28 : 0;
  if (zaDgnClassMapUses3dKey(type)) return is3d ? 1 : 0;
  if (zaDgnClassMapUsesSubtypeKey(type)) return std::uint8_t(subtype);
  return 0;
}
