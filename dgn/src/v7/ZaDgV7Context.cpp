// The state of one V7-to-V8 conversion: the file's units, the association
// map, the cell headers made, the lists the later passes read (line styles,
// symbol patterns, references, tags, solids, tag definitions), and the
// counts of what was made and left out.
#include <algorithm>
#include <cctype>

#include "dgn/v7/ZaDgV7Convert.h"

namespace Dgn7to8 {
// Converters write their results here and later steps look them up, so order matters: line styles
// must be registered before the elements whose linkages ask for them. The context keeps a plain
// pointer to the records, which must outlive it. Lookups do not throw on a miss but return a null
// id, 0, false or an empty list. Without a settings record m_settings stays null, and
// initDefaultV7Design refuses the file.
DG7Context::DG7Context(CIsffRecordsList* records) : m_records(records) {
  if (!records) return;
  m_settings = dynamic_cast<const CIsffSettings*>(records->GetFileSettings());
  m_highestHandle = records->getHighestElementId();
}

// The stored values come back as they are, empty names and zero counts included; effectiveUnits in
// the design code puts defaults in their place.
Units DG7Context::GetUnits() const {
  Units units;
  if (!m_settings) return units;
  units.masterName = m_settings->masterName;
  units.subName = m_settings->subName;
  units.subPerMaster = m_settings->subPerMaster;
  units.uorPerSub = m_settings->uorPerSub;
  return units;
}

// Units of resolution per master unit: 10 subunits of 1000 give 10000. A zero count gives 0, so
// check before dividing by it.
double DG7Context::GetScaleFactor() const {
  const Units units = GetUnits();
  return double(units.subPerMaster) * double(units.uorPerSub);
}

void DG7Context::AddAssociation(std::uint32_t assocId, const ZaDgElementId& id) {
  m_associations[assocId].push_back(id);
}

// Several elements may share a number; the one added first is returned.
ZaDgElementId DG7Context::GetUID8ByAssocID(std::uint32_t assocId) const {
  auto it = m_associations.find(assocId);
  return it == m_associations.end() || it->second.empty() ? ZaDgElementId() : it->second.front();
}

std::vector<ZaDgElementId> DG7Context::GetUID8ArrByAssocID(std::uint32_t assocId) const {
  auto it = m_associations.find(assocId);
  return it == m_associations.end() ? std::vector<ZaDgElementId>() : it->second;
}

// Without the lock the caller must see to it that no other thread uses the set; convertV7RecList
// calls it this way.
void DG7Context::addCellHeaderId(const ZaDgElementId& id, bool lock) {
  if (!lock) {
    m_cellHeaders.insert(id);
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_cellHeaders.insert(id);
}

std::vector<ZaDgElementId> DG7Context::getCellHeaderIdArray() const {
  std::vector<ZaDgElementId> out;
  out.reserve(m_cellHeaders.size());
  out.assign(m_cellHeaders.begin(), m_cellHeaders.end());
  return out;
}

// The number must come with its high bits masked off, as convertCustomStyle does: 0x10000005 is
// looked up as 5. The first match wins, and 0 means no style.
std::uint32_t DG7Context::getLineStyleV8(std::uint32_t v7Number) const {
  for (const ZaDgV7LineStyleAssocItem& item : m_lineStyles)
    if (item.v7Number == v7Number) return item.v8Id;
  return 0;
}

// Records are matched by address, not by content.
ZaDgElementId DG7Context::getTagIdByRecHandlerPtr(const CRecHeader* record) const {
  for (const ZaDgV7TagAssocItem& item : m_tags)
    if (item.record == record) return item.tagId;
  return ZaDgElementId();
}

void DG7Context::addOnce(std::vector<ZaDgElementId>& list, const ZaDgElementId& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// On a miss, out is left untouched.
bool DG7Context::getTagDefAssociation(std::int64_t key, ZaDgDefinitionSetDescription& out) const {
  auto it = m_tagDefs.find(key);
  if (it == m_tagDefs.end()) return false;
  out = it->second;
  return true;
}

// Updates the definitions of each entry with this tag set, whatever its key; a set without an
// entry is not added.
void DG7Context::setTagDefAssociation(const ZaDgDefinitionSetDescription& set) {
  for (auto& [key, entry] : m_tagDefs)
    if (entry.tagSetId == set.tagSetId) entry.definitions = set.definitions;
}

bool DG7Context::getTagDefByTagSetId(const ZaDgElementId& tagSetId,
                                     std::map<std::int32_t, std::uint16_t>& out) const {
  for (const auto& [key, entry] : m_tagDefs)
    if (entry.tagSetId == tagSetId) {
      out = entry.definitions;
      return true;
    }
  return false;
}

// Case is ignored but the whole name must match: "MM" gives millimetres, "feet" matches nothing.
UnitMeasure detectUnitMeasure(const Units& units) {
  std::string name = units.masterName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  static const struct {
    const char* name;
    UnitMeasure measure;
  } kNames[] = {{"cm", kCentimeters}, {"ft", kFeet},       {"km", kKilometers},  {"m", kMeters},
                {"mi", kMiles},       {"mm", kMillimeters}, {"ui", kMicroinches}, {"um", kMicrometers},
                {"yd", kYards},       {"dm", kDecimeters},  {"in", kInches},      {"\"", kInches},
                {"sf", kUSSurveyFeet}};
  for (const auto& entry : kNames)
    if (name == entry.name) return entry.measure;
  // An unknown name with 12 subunits per master unit is taken as feet; otherwise unitRow treats
  // the undefined measure as metres.
  return units.subPerMaster == 12 ? kFeet : kUndefinedMeasure;
}
}  // namespace Dgn7to8
