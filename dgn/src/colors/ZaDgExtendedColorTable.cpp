// The extended colour list of a database and its loading from the
// design-file header's true colour XAttribute.
#include "dgn/colors/ZaDgExtendedColorTable.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/xattributes/ZaDgTrueColorXAttribute.h"
#include "runtime/rx/ZaError.h"

// Keeps the extended colours of a database as a list ordered by position, with a map from packed
// colour word to position for the search by colour. The two must change together, which is why
// adding, replacing and loading all go through the methods here. The table is a member of the
// database implementation, and callers get a plain pointer to it that they do not own. Loading
// replaces its whole content with the colours of the design-file header.
bool ZaDgExtendedColorTable::getColorByIndex(std::uint32_t position, ZaDgCmColor& color) const {
  if (position >= m_colors.length()) return false;
  color = m_colors[position];
  return true;
}

bool ZaDgExtendedColorTable::getIndexByColor(const ZaDgCmColor& color, bool rgbOnly, bool add,
                                             std::uint32_t& position) {
  // This search compares red, green and blue alone, while the other one needs the whole packed
  // word to be equal.
  if (rgbOnly) {
    for (const auto& [packed, at] : m_positions) {
      const ZaDgCmColor& held = m_colors[at];
      if (held.red() == color.red() && held.green() == color.green() && held.blue() == color.blue()) {
        position = at;
        return true;
      }
    }
  } else if (auto it = m_positions.find(color.color()); it != m_positions.end()) {
    position = it->second;
    return true;
  }
  if (!add) return false;
  // Taken before the append, the length is the position of the new colour.
  position = m_colors.length();
  m_colors.append(color);
  m_positions[color.color()] = position;
  return true;
}

bool ZaDgExtendedColorTable::setColor(std::uint32_t position, const ZaDgCmColor& color) {
  if (position >= m_colors.length()) return false;
  auto held = m_positions.find(color.color());
  // The map has one position per colour, so a colour held elsewhere is refused; writing a colour
  // over itself is allowed.
  if (held != m_positions.end() && held->second != position) return false;
  auto old = m_positions.find(m_colors[position].color());
  // The old key goes only if it points here, since a loaded duplicate may have left it pointing to
  // another position.
  if (old != m_positions.end() && old->second == position) m_positions.erase(old);
  m_colors[position] = color;
  m_positions[color.color()] = position;
  return true;
}

void ZaDgExtendedColorTable::assign(const ZaArray<ZaDgCmColor>& colors) {
  m_positions.clear();
  m_colors = colors;
  // Of equal colours the last position wins in the map, while the list keeps them all.
  for (std::uint32_t i = 0; i < m_colors.length(); ++i) m_positions[m_colors[i].color()] = i;
}

ZaDgExtendedColorTable* zadgExtendedColorTable(ZaRxObject* database) {
  ZaDgDatabase* db = zadgDatabaseOf(database);
  return db ? &db->dbImpl()->m_extendedColorTable : nullptr;
}

void zadgLoadExtendedColors(ZaDgDatabase* database) {
  if (!database) return;
  ZaDgElementPtr header = database->dbImpl()->m_designFileHeaderId.openObject(ZaDg::kForRead);
  if (header.isNull()) return;
  ZaArray<ZaRxObjectPtr> found;
  try {
    header->getXAttributes(kZaDgTrueColorHandlerId, found);
  } catch (const ZaError& e) {
    // This one error is treated like an absent attribute and leaves the table as it is.
    if (e.code() != eEndOfFile) throw;
    return;
  }
  if (found.isEmpty()) return;
  ZaSmartPtr<ZaDgTrueColorXAttribute> trueColors = ZaDgTrueColorXAttribute::cast(found[0].get());
  if (trueColors.isNull()) return;
  ZaArray<ZaDgCmColor> colors;
  trueColors->getTrueColors(colors);
  database->dbImpl()->m_extendedColorTable.assign(colors);
}
