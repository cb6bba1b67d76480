// The driver of the V7-to-V8 conversion and the default design it builds:
// the design-file header element, the model with the file's units, global
// origin and dimension, the 63 levels and the default level, and the colour
// table of the file's colour map; then every record into the model.
#include <cstdio>
#include <cwchar>

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgV7Convert.h"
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

ZaString wide(const std::string& s) { return ZaString(std::wstring(s.begin(), s.end()).c_str()); }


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

/// Levels 1 to 63 under their V7 numbers (entry ids alike) and the default
/// level (number 0, entry id 64) that level 0 stands for.
void addLevels(ZaDgDatabase* database) {
  ZaDgDatabaseImpl* db = database->dbImpl();
  if (!db->m_levelTable.isNull()) return;
  ZaSmartPtr<ZaDgLevelTable> table = createObjectOf<ZaDgLevelTable>();
  database->addZaDgElement(table.get());
  db->m_levelTable = table;
  ETable::registerDatabaseCopy(table.get());
  for (std::uint32_t n = 1; n <= 63; ++n) {
    wchar_t name[32];
    std::swprintf(name, 32, L"Level %u", n);
    table->impl()->add(newLevel(ZaString(name), n, n).get());
  }
  table->impl()->add(newLevel(ZaString(L"Default"), 64, 0).get());
}

/// The colour table of the file's colour map: slot i is colour i + 1, the
/// background (colour 0) goes to slot 255.
void addColorTable(ZaDgDatabase* database, const CIsffRecordsList& records) {
  auto* map = dynamic_cast<const CIsffDispHeaderUnknown*>(records.GetColorMap());
  ZaDgDatabaseImpl* db = database->dbImpl();
  if (!map || !db->m_colorTableId.isNull()) return;
  // The word after the display header, then 256 colours of three bytes.
  if (map->data.size() < 2 + 256 * 3) return;
  const std::uint8_t* colors = map->data.data() + 2;
  auto rgb = [&](unsigned i) {
    return std::uint32_t(colors[3 * i] | colors[3 * i + 1] << 8 | colors[3 * i + 2] << 16);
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
  addLevels(database);
  addColorTable(database, *file.getRecords());
}

void writeToZav(CDGFile7& file, ZaDgDatabase* database) {
  CIsffRecordsList* records = file.getRecords();
  if (!records || !database) throw ZaError(eInvalidInput);
  DG7Context context(records);
  initDefaultV7Design(database, context, file);
  ZaDgElementPtr modelElement = database->getActiveModelId().openObject(ZaDg::kForWrite);
  ZaDgModelPtr model = ZaDgModel::cast(modelElement.get());
  if (model.isNull()) {
    if (modelElement.isNull()) throw ZaError(eInvalidInput);
    throw ZaError_NotThatKindOfClass(modelElement->isA(), ZaDgModel::desc());
  }
  convertV7RecList(database, context, records, model.get());
  database->dbImpl()->m_originalMajorVersion = 7;
  database->dbImpl()->m_originalMinorVersion = 0;
}
}  // namespace Dgn7to8
