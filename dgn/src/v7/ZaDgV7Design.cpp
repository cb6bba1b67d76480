// The driver of the V7-to-V8 conversion and the default design it builds:
// the design-file header element, the model with the file's units, global
// origin and dimension, the 63 levels and the default level, and the colour
// table of the file's colour map; then every record into the model.
#include <cstdio>
#include <cwchar>
#include <map>
#include <set>
#include <string>

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgIsffStream.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
/// Master units per metre (numerator over denominator) and the system.
struct UnitRow {
  double numerator, denominator;
  std::int32_t system;
};
constexpr std::int32_t kEnglish = 1, kMetric = 2, kMeter = 1;

UnitRow unitRow(UnitMeasure measure) {
  switch (measure) {
    case kKilometers: return {1, 1000, kMetric};
    case kMeters: return {1, 1, kMetric};
    case kDecimeters: return {10, 1, kMetric};
    case kCentimeters: return {100, 1, kMetric};
    case kMillimeters: return {1000, 1, kMetric};
    case kMicrometers: return {1000000, 1, kMetric};
    case kMiles: return {10000, 16093440, kEnglish};
    case kYards: return {10000, 9144, kEnglish};
    case kFeet: return {10000, 3048, kEnglish};
    case kInches: return {10000, 254, kEnglish};
    case kUSSurveyFeet: return {39370, 12000, kEnglish};
    case kMicroinches: return {1e10, 254, kEnglish};
    default: return {1, 1, kMetric};
  }
}

ZaString wide(const std::string& s) { return isffText(s); }


/// The file's units with the defaults of empty names and zero counts.
Units effectiveUnits(const DG7Context& context) {
  Units units = context.GetUnits();
  if (units.masterName.empty()) units.masterName = "mu";
  if (units.subName.empty()) units.subName = "su";
  if (units.uorPerSub == 0) units.uorPerSub = 1000;
  if (units.subPerMaster == 0) units.subPerMaster = 10;
  return units;
}

void setUnits(CDGModel& model, DG7Context& context) {
  const Units units = effectiveUnits(context);
  const UnitRow row = unitRow(detectUnitMeasure(units));
  const double uorPerStorage = double(std::int64_t(units.subPerMaster) * std::int64_t(units.uorPerSub));
  model.m_storageUnit = {kMeter, row.system, row.numerator, row.denominator, wide(units.masterName)};
  model.m_masterUnit = {kMeter, row.system, row.numerator, row.denominator, wide(units.masterName)};
  model.m_subUnit = {kMeter, row.system, double(units.subPerMaster) * row.numerator, row.denominator,
                     wide(units.subName)};
  model.m_uorPerStorage = uorPerStorage;
  model.m_workingUnit = ZaDgModel::kWuUnitOfResolution;
  context.setUORPreStorageUnitsFactor(uorPerStorage);
}

/// The design-file header element the active model is found through.
void addHeader(ZaDgDatabase* database) {
  ZaDgDatabaseImpl* db = database->dbImpl();
  if (!db->m_designFileHeaderId.isNull()) return;
  ZaSmartPtr<ZaDgDesignFileHeader> header = createObjectOf<ZaDgDesignFileHeader>();
  db->m_designFileHeaderId = database->addZaDgElement(header.get());
}

ZaDgModelPtr addModel(ZaDgDatabase* database, DG7Context& context) {
  ZaDgModelPtr model = createObjectOf<ZaDgModel>();
  CDGModel& record = *zadgModelImpl(model.get());
  model->setName(ZaString(L"Default"));
  record.m_modelType = ZaDgModel::kDesignModel;
  model->setModelIs3dFlag(context.settings() && context.settings()->Is3D());
  setUnits(record, context);
  // The global origin, in units of resolution like every coordinate.
  if (context.settings()) record.m_globalOrigin = ConvertPoint3D(context.settings()->globalOrigin);
  record.setOwnDatabase(database);
  ZaDgDatabaseImpl::addElement(database, model.get(), ZaDbHandle(), false);
  database->dbImpl()->models().append(model->elementId());
  return model;
}

ZaDgLevelTableRecordPtr newLevel(const ZaString& name, std::uint32_t entryId, std::uint32_t number) {
  ZaDgLevelTableRecordPtr level = createObjectOf<ZaDgLevelTableRecord>();
  auto* record = static_cast<CDGLevel*>(level->impl());
  record->setName(name);
  record->data().entryId = entryId;
  record->data().code = number;
  return level;
}

/// Name and comment of a named level.
struct LevelName {
  ZaString name, comment;
};

/// The named levels of the file's named level records, by level number.
std::map<unsigned, LevelName> namedLevels(const CIsffRecordsList& records) {
  std::map<unsigned, LevelName> out;
  const auto* named = dynamic_cast<const CIsffNamedLevel*>(records.GetNamedLevel());
  if (!named) return out;
  for (int i = 0; i < named->GetLevelsCount(); ++i)
    out[named->GetLevelNumberAt(i)] = {named->GetNameOfLevelAt(i), named->GetCommentOfLevelAt(i)};
  return out;
}

/// The level symbology's overrides; without the record no colour or
/// weight override and the style overridden, symbology words 0.
struct LevelSymbology {
  bool color = false, weight = false, style = true;
  std::uint16_t words[64] = {};
};

LevelSymbology levelSymbology(const CIsffRecordsList& records) {
  LevelSymbology out;
  auto* r = dynamic_cast<const CIsffLevelSymbology*>(records.GetLevelSymbology());
  if (!r) return out;
  out.style = r->IsStyleOverridden();
  out.weight = r->IsWeightOverridden();
  out.color = r->IsColorOverridden();
  for (int level = 1; level <= 64; ++level) out.words[level - 1] = r->GetLevelSymbAt(level);
  return out;
}

ZaString uniqueName(const ZaString& base, std::set<std::wstring>& used) {
  std::wstring name = base.c_str();
  for (int counter = 0; used.count(name); ++counter) {
    wchar_t text[160];
    std::swprintf(text, 160, L"%ls-%d", base.c_str(), counter);
    name = text;
  }
  used.insert(name);
  return ZaString(name.c_str());
}

/// Levels 1 to 63 under their V7 numbers (entry ids alike), named by the
/// named-level records or "Level n", with the level symbology's overrides,
/// and the default level (number 0, entry id 64) that level 0 stands for.
void addLevels(ZaDgDatabase* database, const CIsffRecordsList& records) {
  ZaDgDatabaseImpl* db = database->dbImpl();
  if (!db->m_levelTable.isNull()) return;
  ZaSmartPtr<ZaDgLevelTable> table = createObjectOf<ZaDgLevelTable>();
  database->addZaDgElement(table.get());
  db->m_levelTable = table;
  ETable::registerDatabaseCopy(table.get());
  const std::map<unsigned, LevelName> names = namedLevels(records);
  const LevelSymbology symbology = levelSymbology(records);
  // The default level holds its name first: a V7 level of that name takes
  // a counter.
  std::set<std::wstring> used = {L"Default"};
  for (std::uint32_t n = 1; n <= 63; ++n) {
    auto named = names.find(n);
    ZaString name = named == names.end() ? ZaString() : named->second.name;
    if (name.isEmpty()) {
      wchar_t text[32];
      std::swprintf(text, 32, L"Level %u", n);
      name = ZaString(text);
    }
    ZaDgLevelTableRecordPtr level = newLevel(uniqueName(name, used), n, n);
    auto* record = static_cast<CDGLevel*>(level->impl());
    if (named != names.end()) record->setDescription(named->second.comment);
    const std::uint16_t w = symbology.words[n - 1];
    ZaDgLevelData& data = record->data();
    data.overrideColor = w >> 8;
    data.overrideLineStyle = w & 7;
    data.overrideLineWeight = w >> 3 & 0x1F;
    data.flags = std::uint16_t((data.flags & ~0x7u) | (symbology.color ? 1 : 0) | (symbology.style ? 2 : 0) |
                               (symbology.weight ? 4 : 0));
    table->impl()->add(level.get());
  }
  ZaDgLevelTableRecordPtr zero = newLevel(ZaString(L"Default"), 64, 0);
  static_cast<CDGLevel*>(zero->impl())->data().flags |= 0x7;
  table->impl()->add(zero.get());
}

/// The model's view group, made the active one, with the file's saved views.
void addViews(ZaDgDatabase* database, const ZaDgModel* model, CIsffRecordsList* records,
              const ZaDgDesignFileHeaderPtr& header) {
  if (header.isNull()) return;
  if (zadgActiveViewGroupId(database).isNull()) {
    ZaDgViewGroupTablePtr table = zadgViewGroupTable(database);
    const ZaDgElementId group = table->createViewGroupForModel(model);
    header->setActiveViewGroupId(std::uint64_t(group.getHandle()));
  }
  ConvertViews(database, records);
}

/// The colour table of the file's colour map: slot i is colour i + 1, the
/// background (colour 0) goes to slot 255.
void addColorTable(ZaDgDatabase* database, const CIsffRecordsList& records) {
  auto* map = dynamic_cast<const CIsffColorMap*>(records.GetColorMap());
  ZaDgDatabaseImpl* db = database->dbImpl();
  if (!map || !db->m_colorTableId.isNull()) return;
  const I_dgColorMap::PaletteEntry* colors = map->GetColors();
  auto rgb = [&](unsigned i) {
    return std::uint32_t(colors[i].red | colors[i].green << 8 | colors[i].blue << 16);
  };
  ZaSmartPtr<ZaDgColorTable> table = createObjectOf<ZaDgColorTable>();
  auto* record = static_cast<ZaDgColorTableImpl*>(table->impl());
  for (unsigned i = 0; i < 255; ++i) record->palette()[i] = rgb(i + 1);
  record->palette()[255] = rgb(0);
  db->m_colorTableId = database->addZaDgElement(table.get());
}
}  // namespace

void initDefaultV7Design(ZaDgDatabase* database, DG7Context& context, CDGFile7& file) {
  if (!database || !file.getRecords() || !context.settings()) throw ZaError(eInvalidInput);
  addHeader(database);
  ZaDgModelPtr model = addModel(database, context);
  ZaDgDesignFileHeaderPtr header = database->dbImpl()->getFileHeader(ZaDg::kForWrite);
  if (!header.isNull()) header->setActiveModelIndex(model->getEntryId());
  addViews(database, model.get(), file.getRecords(), header);
  addLevels(database, *file.getRecords());
  addColorTable(database, *file.getRecords());
  // Before any element: line style linkages look their numbers up here.
  ConvertLineStyles(&context, file.getRecords(), database);
}

void writeToZav(CDGFile7& file, ZaDgDatabase* database) {
  CIsffRecordsList* records = file.getRecords();
  if (!records || !database) throw ZaError(eInvalidInput);
  DG7Context context(records);
  context.clearSymbolPatternAssociations();
  initDefaultV7Design(database, context, file);
  ZaDgElementPtr modelElement = database->getActiveModelId().openObject(ZaDg::kForWrite);
  ZaDgModelPtr model = ZaDgModel::cast(modelElement.get());
  if (model.isNull()) {
    if (modelElement.isNull()) throw ZaError(eInvalidInput);
    throw ZaError_NotThatKindOfClass(modelElement->isA(), ZaDgModel::desc());
  }
  convertV7RecList(database, context, records, model.get());
  convertNamedViews(context, records, database);
  database->dbImpl()->m_originalMajorVersion = 7;
  database->dbImpl()->m_originalMinorVersion = 0;
}
}  // namespace Dgn7to8
