// Applying a job's plot styles to the drawing (see ZaAppPlotStyles.h).
#include <set>
#include <vector>

#include "app/CVXCadCommon.h"
#include "runtime/io/RxSystemServices.h"
#include "ZaAppJobRun.h"
#include "app/ZaAppPlotStyles.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zaapp_psapply {
template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// The override of an explicit lineweight, or false.
bool lineweightOverride(ZaDb::LineWeight lw, const PlotStyleDirectOverrides& o, ZaDb::LineWeight& out) {
  if (lw < 0) return false;  // by layer, by block, default
  const int index = mapLineWeightToIndex(int(lw));
  const auto it = index < 0 ? o.lineweights.end() : o.lineweights.find(std::uint16_t(index));
  if (it == o.lineweights.end()) return false;
  out = ZaDb::LineWeight(it->second);
  return true;
}

/// The override of a colour given by index, or false.
bool colorOverride(const ZaCmColor& color, const PlotStyleDirectOverrides& o, ZaCmColor& out) {
  if (!color.isByACI()) return false;
  const auto it = o.colors.find(std::uint16_t(color.colorIndex()));
  if (it == o.colors.end()) return false;
  out = it->second;
  return true;
}

/// The blocks one application of direct overrides has entered; the
/// outermost of nested instances begins and ends the application.
class OneApplication {
 public:
  OneApplication() : m_outer(s_blocks == nullptr) {
    if (m_outer) s_blocks = &m_blocks;
  }
  ~OneApplication() {
    if (m_outer) s_blocks = nullptr;
  }
  OneApplication(const OneApplication&) = delete;
  OneApplication& operator=(const OneApplication&) = delete;
  /// False when the block was entered before.
  bool firstVisit(const ZaDbObjectId& id) const { return s_blocks->insert(static_cast<ZaDbStub*>(id)).second; }
  bool visited(const ZaDbObjectId& id) const { return s_blocks->count(static_cast<ZaDbStub*>(id)) != 0; }

 private:
  static thread_local std::set<ZaDbStub*>* s_blocks;
  std::set<ZaDbStub*> m_blocks;
  bool m_outer;
};
thread_local std::set<ZaDbStub*>* OneApplication::s_blocks = nullptr;

void applyOverrides(ZaDbDatabase* db, const PlotStyleDirectOverrides& o) {
  auto layers = openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForWrite);
  if (!layers) throw ZaError(eNullObjectPointer);
  for (auto it = layers->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForWrite);
    if (auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(record.get())) apply_plotstyle_helper(*layer, db, o);
  }
  auto blocks = openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForRead);
  if (!blocks) throw ZaError(eNullObjectPointer);
  const OneApplication application;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForWrite);
    if (auto* block = dynamic_cast<ZaDbBlockTableRecord*>(record.get())) apply_plot_style_on_block(*block, db, o);
  }
}

void say(const std::string& text, const char* collected) {
  zaapp_run::say(text, true);
  if (collected) out_pipe_data += collected;
}

ZaSmartPtr<ZaDbLayout> layoutForWrite(ZaDbDatabase* db, const std::wstring& name) {
  // A drawing without a named-objects dictionary has no layout objects.
  if (db->getNamedObjectsDictionaryId().isNull()) return ZaSmartPtr<ZaDbLayout>();
  for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next()) {
    auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get());
    if (layout && layout->getLayoutName().iCompare(ZaString(name.c_str())) == 0)
      return openFor<ZaDbLayout>(layout->objectId(), ZaDb::kForWrite);
  }
  return ZaSmartPtr<ZaDbLayout>();
}

/// Every exported layout plots with the style table; false when one refuses it.
bool setStyleSheets(ZaDbDatabase* db, const std::vector<std::wstring>& layouts, const std::string& sheet) {
  // A drawing read without host services gets a validator of its own.
  ZaRxObjectPtr own;
  ZaDbPlotSettingsValidator* validator = nullptr;
  if (auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices())) {
    validator = host->plotSettingsValidator();
  } else if (ZaDbPlotSettingsValidator::desc()) {
    own = ZaRxObjectImpl<ZaDbPlotSettingsValidatorImpl>::createObject();
    validator = static_cast<ZaDbPlotSettingsValidator*>(own.get());
  }
  if (!validator) {
    say("Error: Failed to get plot settings validator instance", "Error: applying plot styles");
    return false;
  }
  validator->refreshLists(nullptr);
  for (const std::wstring& name : layouts) {
    ZaSmartPtr<ZaDbLayout> layout = layoutForWrite(db, name);
    if (!layout || validator->setCurrentStyleSheet(layout.get(), zaAppWide(sheet)) != eOk) {
      say("Error: Failed to apply plotstyle on layout", "Error: applying plot styles");
      return false;
    }
    layout->setPlotPlotStyles(true);
  }
  return true;
}

/// Layers named in the map get their plot style names; the first failure
/// ends the step with a warning.
void setLayerStyles(ZaDbDatabase* db, const std::map<std::string, std::string>& layerToStyle) {
  try {
    auto layers = openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForRead);
    if (!layers) throw ZaError(eNullObjectPointer);
    for (auto it = layers->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead);
      auto style = record ? layerToStyle.find(zaAppUtf8(record->getName())) : layerToStyle.end();
      if (style == layerToStyle.end()) continue;
      record = it->getRecord(ZaDb::kForWrite);
      auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(record.get());
      if (!layer) continue;
      // A name new to the drawing is added and stored (eKeyNotFound).
      const ZaResult result = layer->setPlotStyleName(zaAppWide(style->second));
      if (result != eOk && result != eKeyNotFound) throw ZaError(result);
    }
  } catch (const ZaError&) {
    say("Warning: Failed to plot style name on layer", "Warning: applying plot styles");
  }
}
}  // namespace zaapp_psapply

void apply_plotstyle_helper(ZaDbEntity& entity, ZaDbDatabase*, const PlotStyleDirectOverrides& o) {
  ZaDb::LineWeight lw;
  if (zaapp_psapply::lineweightOverride(entity.lineWeight(), o, lw)) entity.setLineWeight(lw, true);
  ZaCmColor color;
  if (zaapp_psapply::colorOverride(entity.color(), o, color)) entity.setColor(color, true);
}

void apply_plotstyle_helper(ZaDbLayerTableRecord& layer, ZaDbDatabase*, const PlotStyleDirectOverrides& o) {
  ZaDb::LineWeight lw;
  if (zaapp_psapply::lineweightOverride(layer.lineWeight(), o, lw)) layer.setLineWeight(lw);
  ZaCmColor color;
  if (zaapp_psapply::colorOverride(layer.color(), o, color)) layer.setColor(color);
}

void apply_plot_style_on_block(ZaDbBlockTableRecord& block, ZaDbDatabase* db, const PlotStyleDirectOverrides& o) {
  // Each block of one application is overridden once, from the values it
  // had: a block met again (through another reference, as a table record
  // after a reference, or inside itself) is passed over, so a width
  // overridden into another overridden width does not change twice.
  const zaapp_psapply::OneApplication application;
  if (!application.firstVisit(block.objectId())) return;
  for (auto it = block.newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForWrite);
    if (!entity) continue;
    auto* ref = dynamic_cast<ZaDbBlockReference*>(entity.get());
    const ZaDbObjectId inner = ref ? ref->blockTableRecord() : ZaDbObjectId();
    if (!inner.isNull() && !application.visited(inner)) {
      if (auto b = zaapp_psapply::openFor<ZaDbBlockTableRecord>(inner, ZaDb::kForWrite))
        apply_plot_style_on_block(*b, db, o);
    }
    apply_plotstyle_helper(*entity, db, o);
  }
}

void apply_plotstyle(ZaDbDatabase* db, const std::vector<std::wstring>& layouts, const std::string& tempFolder,
                     const std::string& styleFileName, const std::map<std::string, std::string>& layerToStyle,
                     const PlotStyleDirectOverrides& overrides) {
  if (overrides.changed) return zaapp_psapply::applyOverrides(db, overrides);
  if (styleFileName.empty() || tempFolder.empty()) return;
  if (db->getPSTYLEMODE()) {
    zaapp_run::say("Warning: Changing plot style mode for db from Color dependanct to Named late after the db is created",
                   true);
    zaDbSetPSTYLEMODE(db, false);
  }
  zarxSystemServices()->setEnvVar(ZaString(L"QDPLOTSTYLEPATHS"), zaAppWide(tempFolder));
  if (!zaapp_psapply::setStyleSheets(db, layouts, styleFileName)) return;
  if (!layerToStyle.empty()) zaapp_psapply::setLayerStyles(db, layerToStyle);
}
