// The cross-reference tree of a drawing with references, the layers its
// references' inserts are moved to, and the extra "Default" layer.
#include <algorithm>

#include "app/CVXCadCommon.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"

namespace zaapp_xrefs {
extern std::int32_t& counter();

// Gives null for a null id, for an object that cannot be opened and for one of another class, so
// callers test the pointer and nothing else.
template <class T>
ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

bool hasLayer(ZaDbSymbolTable& layers, const std::string& name) {
  return !layers.getAt(zaAppWide(name)).isNull();
}

/// A layer like "0" under the first free name of "Default", "Default1", ...
ZaDbObjectId copyLayerZero(ZaDbSymbolTable& layers) {
  auto zero = open<ZaDbLayerTableRecord>(layers.getAt(ZaString(L"0")), ZaDb::kForRead);
  if (!zero) return ZaDbObjectId();
  std::string name = "Default";
  // If "Default" and "Default1" exist, the loop stops at "Default2".
  for (int n = 1; hasLayer(layers, name); ++n) name = "Default" + std::to_string(n);
  ZaSmartPtr<ZaDbLayerTableRecord> copy(new ZaDbLayerTableRecord, kZaRxObjAttach);
  copy->setName(zaAppWide(name));
  // The copied properties let entities that take their look from the layer keep it after the move.
  copy->setColor(zero->color());
  copy->setLinetypeObjectId(zero->linetypeObjectId());
  copy->setLineWeight(zero->lineWeight());
  copy->setIsOff(zero->isOff());
  copy->setIsFrozen(zero->isFrozen());
  copy->setIsLocked(zero->isLocked());
  copy->setIsPlottable(zero->isPlottable());
  return layers.add(copy.get());
}

/// Moves the entities on layer "0" of every layout's block to `layer`.
/// Moves `entity` to `layer`. A dimension keeps the block its drawing
/// stores: the move is no edit of its graphics, so closing it does not
/// rebuild the block.
void moveToLayer(ZaDbEntity* entity, const ZaDbObjectId& layer) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(entity);
  // Read before setLayer, which can raise the flag. A dimension gets the old value back and not a
  // plain false, so an earlier edit of its graphics still counts.
  const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  entity->setLayer(layer, true, false);
  if (ZaDbDimension::cast(entity)) impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
}

// Only the entities placed directly in a layout's block are moved. Those on "0" inside other block
// definitions stay, because there "0" stands for the layer of the insert.
void moveLayerZeroEntities(ZaDbDatabase* db, const ZaDbObjectId& layer) {
  for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next()) {
    auto* l = dynamic_cast<ZaDbLayout*>(it->object().get());
    auto block = l ? open<ZaDbBlockTableRecord>(l->getBlockTableRecordId(), ZaDb::kForRead) : nullptr;
    if (!block) continue;
    for (auto e = block->newIterator(); !e->done(); e->step())
      if (ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForWrite); entity && entity->layer() == L"0")
        moveToLayer(entity.get(), layer);
  }
}

/// The names of the drawing's reference blocks, in block table order.
std::vector<std::string> references(ZaDbDatabase* db) {
  std::vector<std::string> names;
  auto blocks = open<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForRead);
  if (!blocks) return names;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> r = it->getRecord(ZaDb::kForRead);
    auto* block = dynamic_cast<ZaDbBlockTableRecord*>(r.get());
    if (block && block->xrefStatus() != 0) names.push_back(zaAppUtf8(block->getName()));
  }
  return names;
}

/// "a|b|...|" from the root down to `id`.
std::string chainName(const std::map<std::int32_t, xref>& map, std::int32_t id) {
  // Walks from the node up to the root and puts each name in front. With root "a" and child "b" it
  // builds "b|" and then "a|b|"; an unknown id gives an empty text. The length limit ends the walk
  // should the parents form a ring.
  std::string chain;
  for (auto it = map.find(id); it != map.end(); it = map.find(it->second.parent)) {
    chain = it->second.name + "|" + chain;
    if (it->second.parent == -1 || chain.size() > 65536) break;
  }
  return chain;
}
}  // namespace zaapp_xrefs

bool zaAppHasReferences(ZaDbDatabase* database) { return !zaapp_xrefs::references(database).empty(); }

std::vector<std::string> zaAppReferenceWarnings(const ZaDbXrefGraph& graph) {
  std::vector<std::string> warnings;
  // Node 0 is the drawing itself, so the references start at 1.
  for (int i = 1; i < graph.numNodes(); ++i) {
    ZaDbXrefGraphNode* node = graph.xrefNode(i);
    const ZaDb::XrefStatus status = node->xrefStatus();
    if (status != ZaDb::kXrfFileNotFound && status != ZaDb::kXrfUnresolved) continue;
    auto block = zaapp_xrefs::open<ZaDbBlockTableRecord>(node->blockId(), ZaDb::kForRead);
    // The stored path is taken from the reference's block; a block that cannot be opened leaves it
    // empty, and the warning is still given.
    const std::string path = block ? zaAppUtf8(block->pathName()) : std::string();
    warnings.push_back("Warning: Reference \"" + zaAppUtf8(node->name()) + "\" " +
                       (status == ZaDb::kXrfFileNotFound ? "not found" : "could not be loaded") + ": " + path);
  }
  return warnings;
}

void CVXPdfExport::prepareForLayerZero(ZaDbDatabase* database) {
  auto layers = zaapp_xrefs::open<ZaDbSymbolTable>(database->getLayerTableId(), ZaDb::kForWrite);
  if (!layers || layers->getAt(ZaString(L"0")).isNull()) return;
  const ZaDbObjectId layer = zaapp_xrefs::copyLayerZero(*layers);
  // The layer table is let go here so that it is not held open for writing while the entities
  // change layer.
  layers.release();
  if (!layer.isNull()) zaapp_xrefs::moveLayerZeroEntities(database, layer);
}

namespace zaapp_xrefs {
/// The file a node's drawing is read from for the tree: the input for the
/// root, the file a loaded reference came from, else the node's name (with
/// ".dwg") looked up beside the input.
std::string fileOf(CVXPdfExport& services, ZaDbXrefGraphNode* node, std::int32_t parent, ZaDbDatabase* input) {
  if (parent == -1) return services.inputPath;
  if (ZaDbDatabase* loaded = node->database(); loaded && !loaded->getFilename().isEmpty())
    return zaAppUtf8(loaded->getFilename());
  const std::string name = zaAppUtf8(node->name());
  const std::string file = name.find(".dwg") == std::string::npos ? name + ".dwg" : name;
  // The qualified call runs the base class's search even if CVXPdfExport overrides findFile.
  return zaAppUtf8(services.ZaDbHostAppServices::findFile(zaAppWide(file), input));
}
}  // namespace zaapp_xrefs

// Enters the node's drawing into xrefMap and then its references, depth first. Only ancestors are
// checked for the same name, so a drawing used in two branches gets a node in each, while one that
// refers back to itself ends there. A node whose drawing cannot be read is left out together with
// everything below it; its siblings go on.
void CVXPdfExport::fillXrefTree(ZaDbDatabase* database, ZaDbXrefGraphNode* node, std::int32_t level,
                                std::int32_t parent) {
  prepareForLayerZero(database);
  if (!node) return;
  xref record;
  record.name = zaAppUtf8(node->name());
  record.level = level;
  record.parent = parent;
  record.id = zaapp_xrefs::counter();
  // A drawing already on the way down from the root is not entered again.
  for (auto it = xrefMap.find(parent); it != xrefMap.end(); it = xrefMap.find(it->second.parent))
    if (it->second.name == record.name) return;
  try {
    const std::string found = zaapp_xrefs::fileOf(*this, node, parent, database);
    if (found.empty()) return;
    bool recovered = false;
    record.database = zaAppReadDrawing(*this, found, recovered);
    prepareForLayerZero(record.database.get());
    retrieveLayers(record.database.get(), record, true);
    // The counter moves on only after the drawing has been read, so a failed node uses up no id,
    // and before the recursion, so children get their own. If the root takes 0, its first child
    // takes 1.
    ++zaapp_xrefs::counter();
    // The node has to be in the map before its children are visited, because their search for
    // ancestors starts at this entry.
    xrefMap[record.id] = record;
    for (int i = 0; i < node->numOut(); ++i)
      fillXrefTree(database, static_cast<ZaDbXrefGraphNode*>(node->out(i)), level + 1, record.id);
  } catch (const ZaError&) {
    // A drawing that cannot be found or read leaves no node.
  }
}

// Moves the inserts of each reference to a layer named after its place in the tree, such as
// "main|site|Default". It needs the xrefMap that fillXrefTree fills: a reference without a node
// there keeps its inserts where they are.
void CVXPdfExport::bindXrefs(ZaDbDatabase* database) {
  ZaDbXRefMan::loadAll(database, false);
  auto layers = zaapp_xrefs::open<ZaDbSymbolTable>(database->getLayerTableId(), ZaDb::kForWrite);
  auto blocks = zaapp_xrefs::open<ZaDbSymbolTable>(database->getBlockTableId(), ZaDb::kForWrite);
  if (!layers || !blocks) throw ZaError(eNullObjectPointer);
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> r = it->getRecord(ZaDb::kForWrite);
    auto* block = dynamic_cast<ZaDbBlockTableRecord*>(r.get());
    if (!block || block->xrefStatus() == 0) continue;
    const std::string name = zaAppUtf8(block->getName());
    // The map runs in id order, so a name that occurs in several branches resolves to the node
    // with the lowest id.
    auto node = std::find_if(xrefMap.begin(), xrefMap.end(), [&](const auto& n) { return n.second.name == name; });
    if (node == xrefMap.end() || !node->second.database) continue;
    eraseEmptyLayers(node->second.database.get());
    const std::string layerName = zaapp_xrefs::chainName(xrefMap, node->first) + "Default";
    ZaDbObjectId layer = layers->getAt(zaAppWide(layerName));
    // A layer of that name is reused, so a second call adds none.
    if (layer.isNull()) {
      ZaSmartPtr<ZaDbLayerTableRecord> added(new ZaDbLayerTableRecord, kZaRxObjAttach);
      added->setName(zaAppWide(layerName));
      layer = layers->add(added.get());
    }
    for (const ZaDbObjectId& id : block->getBlockReferenceIds())
      if (auto insert = zaapp_xrefs::open<ZaDbEntity>(id, ZaDb::kForWrite)) insert->setLayer(layer, true, false);
  }
}
