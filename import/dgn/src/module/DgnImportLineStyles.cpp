// DGN line styles as drawing linetypes. The seven standard styles become
// "DGN1" to "DGN7" with their stroke patterns, sized by the world width of
// a pixel of the file's first view; a named style becomes a linetype of
// its definition, and the continuous linetype when it has none. Entities
// and layers then take the linetype their line style became.
#include "DgnImportLineStyles.h"

#include <cmath>
#include <string>
#include <vector>

#include "../module/DgnImportContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgnlinestyles {

/// The standard line codes in device units: dashes positive, gaps
/// negative, and the pattern length as the code gives it.
struct InternalCode {
  std::vector<double> dashes;
  double length;
};

const InternalCode& internalCode(std::uint32_t entryId) {
  static const InternalCode codes[8] = {
      {{}, 0},
      {{0.1, -5.9}, 6},
      {{4, -4}, 8},
      {{8, -4}, 12},
      {{8, -3.9, 0.1, -3.9}, 16},
      {{2, -4}, 6},
      {{0, -3, 6, -2.9, 0.1, -2.9}, 15},
      {{8, -3, 2, -3}, 16},
  };
  return codes[entryId <= 7 ? entryId : 0];
}

/// The world width of one pixel of the first view of the active view
/// group; 1 without one.
double pixelWidth(ZaDgDatabase* dgn) {
  auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(dgn).openObject(ZaDg::kForRead).get());
  if (group.isNull()) return 1.0;
  ZaDgElementIteratorPtr it = group->createIterator();
  if (it->done()) return 1.0;
  ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
  if (view.isNull()) return 1.0;
  const ZaGsDCRect r = view->getViewRectangle();
  double pixels = std::fabs(double(r.m_maxX) - double(r.m_minX));
  if (pixels == 0.0) pixels = 1.0;
  double width = 0.0;
  if (view->getUseCameraFlag()) {
    ZaGeExtents2d rect;
    view->getCameraVisibleRectangle(rect);
    width = rect.maxPoint().x - rect.minPoint().x;
  } else {
    ZaGeExtents3d box;
    view->getOrthographyVisibleBox(box);
    width = box.maxPoint().x - box.minPoint().x;
  }
  if (!(std::fabs(width) > 1e-10) || !std::isfinite(width)) width = 1.0;
  return width / pixels;
}

ZaSmartPtr<ZaDbSymbolTable> linetypeTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject(ZaDb::kForWrite).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

}  // namespace dgnlinestyles

DgnLSImporter::DgnLSImporter(ZaDgDatabase* dgn, ZaDbDatabase* database)
    : m_dgn(dgn), m_database(database), m_table(dgnlinestyles::linetypeTable(database)) {}

DgnLSImporter::~DgnLSImporter() = default;

ZaSmartPtr<ZaDbLinetypeTableRecord> DgnLSImporter::copyLinetype(const ZaDgLineStyleTableRecord* style) {
  if (!style) return {};
  // Named styles need their definition, which the DGN library does not
  // read yet: only the standard line codes come in.
  const std::uint32_t entry = style->getEntryId();
  if (style->getRefersToElementFlag() || entry < 1 || entry > 7) return {};
  const ZaString name((L"DGN" + std::to_wstring(entry)).c_str());
  if (m_table->has(name))
    return ZaDbLinetypeTableRecord::cast(m_table->getAt(name).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::createObject();
  record->setName(name);
  record->setComments(ZaString(L"internal stroke component"));
  processPrimitiveInternal(record.get(), entry);
  m_table->add(record.get());
  return record;
}

void DgnLSImporter::processPrimitiveInternal(ZaDbLinetypeTableRecord* record, std::uint32_t entryId) const {
  const dgnlinestyles::InternalCode& code = dgnlinestyles::internalCode(entryId);
  const double f = dgnlinestyles::pixelWidth(m_dgn);
  record->setPatternLength(code.length * f);
  if (code.dashes.empty()) return;
  record->setNumDashes(int(code.dashes.size()));
  for (std::size_t i = 0; i < code.dashes.size(); ++i) record->setDashLengthAt(int(i), code.dashes[i] * f);
}

namespace dgnlinestyles {

/// The style a name stands for: "DGN1" to "DGN7" the standard line codes
/// by entry id, any other name the record of that name; null when the
/// table has none.
ZaSmartPtr<ZaDgLineStyleTableRecord> styleNamed(ZaDgDatabase* dgn, const ZaString& name) {
  ZaSmartPtr<ZaDgLineStyleTable> table = dgn->getLineStyleTable();
  if (table.isNull()) return {};
  const std::wstring n(name.c_str());
  const bool standard = n.size() == 4 && n.compare(0, 3, L"DGN") == 0;
  const ZaDgElementId id = standard ? table->getAt(std::uint32_t(n[3] - L'0')) : table->getAt(name);
  if (id.isNull()) return {};
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  auto style = ZaDgLineStyleTableRecord::cast(element.get());
  if (style.isNull() && !element.isNull())
    throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLineStyleTableRecord::desc());
  return style;
}

/// The element import extensions attached for the life of the scope,
/// unless a run attached them already.
class ImportPEScope {
 public:
  ImportPEScope() : m_attached(ZaDgElement::desc()->getX(ZaDgnImportPE::desc()).isNull()) {
    if (m_attached) setImportPEToElements();
  }
  ~ImportPEScope() {
    if (m_attached) removeImportPEFromElements();
  }
  ImportPEScope(const ImportPEScope&) = delete;
  ImportPEScope& operator=(const ImportPEScope&) = delete;

 private:
  bool m_attached;
};

/// The style's linetype in a scratch drawing; null when it is not copied.
ZaDbObjectId copyIntoScratch(ZaDgDatabase* dgn, ZaDbDatabase* scratch, const ZaDgLineStyleTableRecord* style) {
  try {
    DgnLSImporter importer(dgn, scratch);
    ZaSmartPtr<ZaDbLinetypeTableRecord> made = importer.copyLinetype(style);
    return made ? made->objectId() : ZaDbObjectId();
  } catch (const ZaError&) {
    return {};
  }
}

/// The clone of a scratch linetype in the target's linetype table.
ZaDbObjectId cloneInto(ZaDbDatabase* scratch, ZaDbDatabase* target, const ZaDbObjectId& linetype) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(scratch);
  mapping->setDestDb(target);
  mapping->setDeepCloneContext(ZaDb::kCloneWblock);
  ZaArray<ZaDbObjectId> ids;
  ids.push_back(linetype);
  ZaDbClone::wblockCloneObjects(ids, target->getLinetypeTableId(), *mapping, ZaDb::kDrcIgnore, false);
  // A linetype of that name the target has already is kept by the ignore
  // rule and is the style's linetype there.
  ZaDbIdPair pair(linetype);
  return mapping->compute(pair) ? pair.value() : ZaDbObjectId();
}

}  // namespace dgnlinestyles

ZaDbObjectId ZaDgnImportLineStyleImpl::importLineStyle(ZaDgDatabase* dgn, ZaRxObject* target, const ZaString& name) {
  auto* database = dynamic_cast<ZaDbDatabase*>(target);
  auto* services = database ? dynamic_cast<ZaDbHostAppServices*>(database->appServices()) : nullptr;
  if (!dgn || !services || dgn->getLineStyleTable().isNull()) return {};
  if (name == ZaString(L"DGN0")) return database->getLinetypeContinuousId();
  ZaSmartPtr<ZaDgLineStyleTableRecord> style = dgnlinestyles::styleNamed(dgn, name);
  if (style.isNull()) return {};
  dgnlinestyles::ImportPEScope extensions;
  ZaSmartPtr<ZaDbDatabase> scratch = services->createDatabase(true, ZaDb::kEnglish);
  const ZaDbObjectId made = dgnlinestyles::copyIntoScratch(dgn, scratch.get(), style.get());
  return made.isNull() ? ZaDbObjectId() : dgnlinestyles::cloneInto(scratch.get(), database, made);
}

bool isContinuousDgnStyle(const ZaDgLineStyleTableRecord*) {
  // A style without a definition draws continuous, and the DGN library
  // reads no line style definitions yet.
  return true;
}

void DgnImporter::copyLineStyles(ZaDgDatabase* dgn, ZaDbDatabase* database) {
  ZaSmartPtr<ZaDgLineStyleTable> table = dgn->getLineStyleTable();
  if (table.isNull()) return;
  DgnLSImporter importer(dgn, database);
  for (std::uint32_t i = 0; i <= 7; ++i) {
    auto style = ZaDgLineStyleTableRecord::cast(table->getAt(i).openObject(ZaDg::kForRead, true).get());
    if (ZaSmartPtr<ZaDbLinetypeTableRecord> made = importer.copyLinetype(style.get())) addResourceId(made->objectId(), true);
  }
  const ZaDbObjectId continuous = database->getLinetypeContinuousId();
  ZaString c, c2;
  if (auto record = ZaDbSymbolTableRecord::cast(continuous.openObject(ZaDb::kForRead).get())) {
    c = record->getName();
    c2 = c + ZaString(L"_DGN");
  }
  for (ZaDgElementIteratorPtr it = table->createIterator(true, true); !it->done(); it->step()) {
    auto style = ZaDgLineStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (style.isNull()) continue;
    const ZaString name = style->getName();
    if ((name == c || name == c2) && isContinuousDgnStyle(style.get())) {
      addObjectPath(style->elementId(), continuous);
      m_context.continuousLineStyle = continuous;
      continue;
    }
    ZaSmartPtr<ZaDbLinetypeTableRecord> made = importer.copyLinetype(style.get());
    if (!made) {
      addObjectPath(style->elementId(), continuous);
      continue;
    }
    addObjectPath(style->elementId(), made->objectId());
    addResourceId(made->objectId());
    if (made->getName() == c2) m_context.continuousLineStyle = made->objectId();
  }
}

namespace {

// "DGN1" to "DGN7", looked up once per run: exploded elements ask per entity.
ZaDbObjectId standardLinetypeOf(ZaDbDatabase* database, std::uint32_t value) {
  DgnImportContext* context = currentImportContext();
  const bool cached = context && context->database == database;
  if (cached)
    if (auto found = context->standardLinetypes.find(value); found != context->standardLinetypes.end())
      return found->second;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(database->getLinetypeTableId().openObject(ZaDb::kForRead).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId id = table->getAt(ZaString((L"DGN" + std::to_wstring(value)).c_str()));
  if (cached) context->standardLinetypes[value] = id;
  return id;
}

}  // namespace

ZaDbObjectId dwgLinetypeOf(ZaDbDatabase* database, ZaDgDatabase* dgn, std::int32_t lineStyle) {
  ZaDbObjectId id;
  const auto value = std::uint32_t(lineStyle);
  if (value == 0) return database->getLinetypeContinuousId();
  if (value >= 1 && value <= 7) {
    id = standardLinetypeOf(database, value);
    setResourceUsage(id, true);
  } else if (value == 0x7FFFFFFFu) {
    id = database->getLinetypeByLayerId();
  } else if (value == 0x7FFFFFFEu) {
    id = database->getLinetypeByBlockId();
  } else if (dgn) {
    if (ZaSmartPtr<ZaDgLineStyleTable> table = dgn->getLineStyleTable(); !table.isNull())
      if (const ZaDgElementId record = table->getAt(value); !record.isNull()) id = getObjectId(record);
    // The linetype made of the DGN continuous line style draws continuous.
    if (const DgnImportContext* context = currentImportContext(); context && id == context->continuousLineStyle)
      id = ZaDbObjectId();
  }
  return id.isNull() ? database->getLinetypeContinuousId() : id;
}

}  // namespace KV_DGN_IMPORT
