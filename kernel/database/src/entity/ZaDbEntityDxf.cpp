// The common entity data in DXF: groups 8, 6, 62/420/430, 440, 60, 48, 370,
// 380/390, 284, 347, 348 and 67, for current DXF and for R12.
#include "database/object/ZaCmColor.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/layout/ZaDbLayout.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace {
// Writes and reads the properties shared by entities as DXF groups, leaving out most values that
// equal the default unless the filer asks for defaults. Writing runs from dxfOutFields through one
// helper per property, with a separate reduced form for R12. Reading runs through a loop that
// hands each group code to dxfReadData, which both the current and the R12 reader use. Space
// membership is not stored as such but derived from the owner, so reading first assumes model
// space and group 67 corrects it. Layers and named colours that cannot be settled at once are left
// to load resolvers.
constexpr ZaDb::DwgVersion kEntDxfR2000 = ZaDb::kDHL_1500;  // 22

/// The database the reader resolves names in.
ZaDbDatabase* zaDbEntDxfDatabase(const ZaDbEntityImpl* r, ZaDbDxfFiler* filer) {
  // The filer's database wins over the entity's own, and the result is null when neither has one.
  return filer->database() ? filer->database() : r->database();
}

/// A colour read from DXF: a method from 0xC3 up whose index is 257 (none)
/// becomes 256.
void zaDbEntFixNoneColor(ZaCmColor& color) {
  // The top byte of the packed colour is the method. A colour with method 0xC3 and index 257 gets
  // index 256, while one with method 0xC2 is left alone whatever its index.
  if ((color.color() >> 24) >= 0xC3 && color.colorIndex() == 257) color.setColorIndex(256);
}

// An empty name means layer zero. The exact name is tried before the trimmed one, so a layer whose
// name really has outer blanks is still found. Null means no database or no such layer.
ZaDbObjectId zaDbEntLayerByName(ZaDbDatabase* db, ZaString name) {
  if (!db) return ZaDbObjectId();
  if (name.isEmpty()) return db->layerIdOf(ZaDbFileLiterals::kLayerZero);
  ZaDbObjectId id = db->layerIdOf(name);
  if (!id.isNull()) return id;
  name.trimLeft();
  name.trimRight();
  return db->layerIdOf(name);
}
}  // namespace

namespace zadb_entdxf {
/// The name of the layout of the block record `block`; false when the
/// record or its layout does not open.
bool layoutNameOf(const ZaDbObjectId& block, ZaString& name) {
  ZaSmartPtr<ZaDbObject> obj, layoutObj;
  if (block.isNull() || block.openObject(obj, ZaDb::kForRead) != eOk) return false;
  const ZaDbBlockTableRecord* record = ZaDbBlockTableRecord::cast(obj.get());
  if (!record || record->getLayoutId().openObject(layoutObj, ZaDb::kForRead) != eOk) return false;
  const ZaDbLayout* layout = ZaDbLayout::cast(layoutObj.get());
  if (!layout) return false;
  name = layout->getLayoutName();
  return true;
}

/// A proxy entity class (or one derived from it).
bool isProxyEntityClass(const ZaRxClass* cls) {
  // Walks up the parent chain comparing names, so a class derived from the proxy entity counts
  // too.
  for (; cls; cls = cls->myParent())
    if (cls->name() == ZaDbFileLiterals::Proxy::kEntityMarker) return true;
  return false;
}
}  // namespace zadb_entdxf

// ----- Writing -----
ZaResult ZaDbEntity::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  // A failure in the base data stops here, before the entity's subclass marker is written.
  if (result != eOk) return result;
  ZaDbEntityImpl* r = entityImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kEntityClassName);
  dxfOutSpace(filer);
  ZaDbObjectId layer = layerId();
  // An erased layer gets no group 8. A layer id without a database gets the group with an empty
  // name.
  if (!layer.isErased()) filer->wrString(8, layer.database() ? layer.database()->symbolNameOf(layer) : ZaString());
  dxfOutLinetype(filer, filer->dwgVersion() < kEntDxfR2000);
  // Material mode 0 is by layer and is implied by the absence of the group, so it is written just
  // when defaults are wanted.
  if (filer->dwgVersion() >= ZaDb::kDHL_2100a && (filer->includesDefaultValues() || r->materialMode(database()) != 0))
    filer->wrObjectId(347, materialId());
  dxfOutColor(filer);
  if (filer->dwgVersion() >= ZaDb::kDHL_1800a && !r->m_transparency.isByLayer())
    filer->wrInt32(440, std::int32_t(r->m_transparency.serializeOut()));
  if (r->isInvisible()) filer->wrInt16(60, 1);
  filer->wrDoubleOpt(48, r->m_linetypeScale, 1.0);
  if (filer->dwgVersion() >= kEntDxfR2000) dxfOutR2000(filer);
  dxfOutProxyGraphics(filer);
  return eOk;
}

// Uses blockId rather than the direct owner, so an entity nested in another reports the space of
// the block around both. A bag filer gets an explicit 67, and 410 when a layout is found. Other
// filers get 67 for paper space alone, since a missing group means model space.
void ZaDbEntity::dxfOutSpace(ZaDbDxfFiler* filer) const {
  ZaDbDatabase* db = database();
  const ZaDbObjectId block = blockId();
  if (filer->filerType() == ZaDb::kBagFiler) {
    ZaString layout;
    if (zadb_entdxf::layoutNameOf(block, layout)) {
      filer->wrInt16(67, db && block == db->modelSpaceId() ? 0 : 1);
      filer->wrString(410, layout);
    } else {
      filer->wrInt16(67, 0);
    }
  } else if (db && !block.isNull() && block == db->paperSpaceId()) {
    filer->wrInt16(67, 1);
  }
}

void ZaDbEntity::dxfOutLinetype(ZaDbDxfFiler* filer, bool upperCase) const {
  ZaDbObjectId id = linetypeId();
  ZaDbDatabase* db = id.database();
  // By layer is the meaning of a missing group 6, so it is not written. Names are looked up in the
  // linetype's own database.
  if (id.isNull() || !db || id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer)) return;
  ZaString name = db->symbolNameOf(id);
  // Old versions get the two standard names in upper case; other linetype names pass unchanged.
  if (upperCase && id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous))
    name = ZaDbFileLiterals::kLinetypeContinuousUpper;
  else if (upperCase && id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByBlock))
    name = ZaDbFileLiterals::kLinetypeByBlockUpper;
  filer->wrString(6, name);
}

void ZaDbEntity::dxfOutColor(ZaDbDxfFiler* filer) const {
  // The index repair is done on a copy, so writing does not alter the stored colour.
  ZaCmColor c = color();
  zaDbEntFixNoneColor(c);
  if (!c.isByLayer() || filer->includesDefaultValues()) c.dxfOut(filer, 0);
}

void ZaDbEntity::dxfOutR2000(ZaDbDxfFiler* filer) const {
  ZaDbEntityImpl* r = entityImpl();
  bool defaults = filer->includesDefaultValues();
  // The record holds an index, while the group carries the lineweight value; case 370 of
  // dxfReadData turns it back.
  if (r->m_lineWeightIndex != ZaDbEntityImpl::kLineWeightByLayerIndex || defaults)
    filer->wrInt16(370, std::int16_t(ZaDbUtils::lineWeightByIndex(std::int8_t(r->m_lineWeightIndex))));
  ZaDb::PlotStyleNameType ps = r->plotStyleNameType();
  // A by-id style writes its handle in 390 and no 380, and the reader takes the by-id type from
  // the presence of 390. By layer writes neither group.
  if (ps == ZaDb::kPlotStyleNameById) filer->wrObjectId(390, r->m_plotStyleId);
  else if (ps != ZaDb::kPlotStyleNameByLayer) filer->wrInt16(380, std::int16_t(ps));
  std::uint8_t shadows = std::uint8_t(r->m_entityFlags & 3);
  if (filer->dwgVersion() >= ZaDb::kDHL_2100a && (shadows || defaults)) filer->wrUInt8(284, shadows);
}

// Writes the handle, space, layer, linetype and colour index, without calling the base class or
// writing a subclass marker. A true colour survives just as its index.
void ZaDbEntity::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  if (filer->dwgVersion() > ZaDb::kDHL_1004 && isDBRO()) filer->wrHandle(5, getDbHandle());
  ZaDbDatabase* db = database();
  if (db && !blockId().isNull() && blockId() == db->paperSpaceId()) filer->wrInt16(67, 1);
  ZaDbObjectId layer = layerId();
  filer->wrString(8, layer.database() ? layer.database()->symbolNameOf(layer) : ZaString());
  dxfOutLinetype(filer, true);
  if (!r->m_color.isByLayer()) filer->wrInt16(62, r->m_color.colorIndex());
}

void ZaDbEntity::dxfOut(ZaDbDxfFiler* filer) const {
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) {
    // The class tested is the one the entity would be saved as, which can differ from its own. For
    // R12 and older, types 1 to 37 go through; type 0 or 38 makes the whole entity be left out,
    // without an error.
    std::uint16_t type = zaDbDwgClassMap()->dwgType(entityImpl()->saveAsClass(isA()));
    if (type < 1 || type > 37) return;
  }
  ZaDbObject::dxfOut(filer);
}

// ----- Reading -----
ZaResult ZaDbEntity::dxfIn(ZaDbDxfFiler* filer) {
  ZaDbDatabase* db = filer->database();
  // The owner is set to model space before any group is read, so that a later non-zero group 67
  // finds an owner it can move to paper space.
  if (filer->filerType() == ZaDb::kFileFiler && isDBRO() && db && !db->modelSpaceId().isNull())
    entityImpl()->setOwnerId(db->modelSpaceId());
  return ZaDbObject::dxfIn(filer);
}

ZaResult ZaDbEntity::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without the entity's subclass marker is accepted, and the properties keep their current
  // values.
  if (!filer->atSubclassData(ZaDbFileLiterals::kEntityClassName)) return eOk;
  ZaDbEntityImpl* r = entityImpl();
  if (filer->filerType() == ZaDb::kFileFiler) {
    r->m_propertySet = ZaDbEntityImpl::kAllFromFile;
    // Model space is the default because the writer leaves 67 out for it. If the group follows
    // with 1, the owner is moved to paper space then.
    resolveOwnerSpace(filer, 0);
  }
  ZaBinaryData graphics;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 100) {
      // The next class's subclass data begins.
      filer->pushBackItem();
      break;
    }
    r->dxfReadData(filer, code, &graphics);
  }
  // Binary chunks are gathered over several 310 groups and stored once. When none came, the
  // graphics held before are kept.
  if (!graphics.isEmpty()) r->m_grData = graphics;
  return eOk;
}

ZaResult ZaDbEntity::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // R12 data has no subclass markers, so the loop runs to the end of the object or its extended
  // data. Chunks need a buffer to be read at all, and this one is thrown away.
  ZaBinaryData dropped;
  while (!filer->atEndOfObject() && !filer->atExtendedData())
    entityImpl()->dxfReadData(filer, filer->nextItem(), &dropped);
  return eOk;
}

/// Group 67: non-zero moves a model-space owner to paper space, zero a
/// paper-space owner to model space.
void ZaDbEntity::resolveOwnerSpace(ZaDbDxfFiler* filer, int space) {
  ZaDbDatabase* db = filer->database();
  if (!db || !isDBRO()) return;
  ZaDbObjectId model = db->modelSpaceId(), paper = db->paperSpaceId();
  ZaDbObjectId owner = ownerId();
  // Owners other than the two spaces, such as an ordinary block, are left alone. Both tests use
  // the owner as it was on entry, and `space` lets at most one of them act.
  if (space && !model.isNull() && owner == model) entityImpl()->setOwnerId(paper);
  if (!space && !paper.isNull() && owner == paper) entityImpl()->setOwnerId(model);
}

// Handles one group per call and keeps no state between calls except in the entity and `graphics`.
// Unknown codes are skipped with eOk, so new groups are ignored until a case is added.
ZaResult ZaDbEntityImpl::dxfReadData(ZaDbDxfFiler* filer, int code, ZaBinaryData* graphics) {
  switch (code) {
    case 8: {
      ZaString name = filer->rdString();
      ZaDbObjectId id = zaDbEntLayerByName(zaDbEntDxfDatabase(this, filer), name);
      // The layer may come later in the load, so an unknown name is queued with this object's id.
      // Without a database the name is dropped and the layer stays as it was.
      if (!id.isNull())
        m_layerId = id;
      else if (zaDbEntDxfDatabase(this, filer))
        DxfLoadResolver::addResolver(MissingLayerReferenceResolver::createObject(objectId(), name).get(), filer);
      break;
    }
    case 6: {
      ZaString name = filer->rdString();
      // The linetype check works on the entity's own database, so an entity without one takes over
      // the reader's first.
      if (!database() && zaDbEntDxfDatabase(this, filer)) setDatabase(zaDbEntDxfDatabase(this, filer));
      if (database()) setLinetypeWithCheck(name, filer->getAuditInfo());
      break;
    }
    case 39: setThickness(filer->rdDouble()); break;
    case 48: m_linetypeScale = filer->rdDouble(); break;
    case 60: setInvisible(filer->rdInt16() != 0); break;
    case 62:
    case 420:
    case 430: {
      // The colour object reads its own group code, so the item just taken has to go back before
      // dxfIn.
      filer->pushBackItem();
      ZaCmColor color;
      color.dxfIn(filer, 0);
      zaDbEntFixNoneColor(color);
      m_color.setColor(color.color());
      // A named colour is resolved after loading through its dictionary key; the plain colour
      // value set above applies until then.
      if (!color.colorName().isEmpty())
        DxfLoadResolver::addResolver(ColorNameDxfLoadResolver::createObject(objectId(), color.getDictionaryKey()).get(),
                                     filer);
      break;
    }
    case 67: {
      ZaDbObject* entity = static_cast<ZaDbObject*>(getObject());
      if (auto* e = ZaDbEntity::cast(entity).get()) e->resolveOwnerSpace(filer, filer->rdInt16());
      break;
    }
    // Replaces the two shadow bits and keeps the rest: flags 0x0D with a value of 2 become 0x0E.
    case 284: m_entityFlags = std::uint8_t((m_entityFlags & ~3) | (filer->rdUInt8() & 3)); break;
    case 310:
      if (graphics) {
        ZaBinaryData chunk;
        filer->rdBinaryChunk(chunk);
        graphics->append(chunk);
      }
      break;
    case 347:
      m_materialId = filer->rdObjectId();
      // Mode 3 marks a material given by handle, 0 one taken from the layer. materialMode is
      // tested on writing, so the flags must follow the id.
      setMaterialFlags(m_materialId.isNull() ? 0 : 3);
      break;
    case 348: m_visualStyleIds[0] = filer->rdObjectId(); break;
    case 370: m_lineWeightIndex = std::uint8_t(ZaDbUtils::lineWeightIndex(ZaDb::LineWeight(filer->rdInt16()))); break;
    case 380: setPlotStyleNameType(ZaDb::PlotStyleNameType(filer->rdInt16())); break;
    case 390:
      setPlotStyleNameType(ZaDb::kPlotStyleNameById);
      m_plotStyleId = filer->rdObjectId();
      break;
    case 440: m_transparency.serializeIn(std::uint32_t(filer->rdInt32())); break;
    default: break;
  }
  return eOk;
}

// ----- Proxy graphics of classes outside the class map -----
void ZaDbEntityImpl::createGrData(const ZaDbEntity* entity, ZaBinaryData& data, ZaDb::DwgVersion version) const {
  data.clear();
  ZaRxModulePtr module = zarxLoadApp(L"KV_DbIO");
  if (ZaDbIOModule* io = dynamic_cast<ZaDbIOModule*>(module.get())) io->CreateGrData(entity, data, version);
}

void ZaDbEntity::dxfOutProxyGraphics(ZaDbDxfFiler* filer) const {
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database();
  ZaRxClass* cls = r->saveAsClass(isA());
  // Proxy graphics let a reader that lacks the class still show the entity. They are left out for
  // bag filers, for entities without a database and for classes that are proxies already.
  if (!db || filer->filerType() == ZaDb::kBagFiler || zadb_entdxf::isProxyEntityClass(cls)) return;
  if (zaDbDwgClassMap()->has(cls) || ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(cls->name()) == 0) return;
  ZaBinaryData data;
  r->createGrData(this, data, filer->dwgVersion());
  if (data.empty()) return;
  // The byte count goes ahead of the chunks: 32 bits in group 92 up to kDHL_1021, 64 bits in group
  // 160 after it.
  if (filer->dwgVersion() <= ZaDb::kDHL_1021) filer->wrInt32(92, std::int32_t(data.size()));
  else filer->wrInt64(160, std::int64_t(data.size()));
  filer->wrBinaryChunk(310, data);
}
