// Proxy objects and proxy entities: objects of classes that are not loaded,
// kept with their data unparsed; a proxy entity draws the proxy graphics
// stored with it.
#pragma once

#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/proxy/ZaProxyStuff.h"

class ZaDwgStream;

class ZaDbProxyObjectImpl : public ZaDbObjectImpl, public ZaProxyStuff {
 public:
  const ZaDbObject* getObject() const override { return m_owner; }
  /// The object's own step, then the proxy data's round trip.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  /// DXF writes of data kept in DXF form in the data's own version go out
  /// as records of the original class.
  void adjustProxyForSave(ZaDbDxfFiler* filer) override { ZaProxyStuff::adjustProxyForSave(filer); }
  ZaRxClass* saveAsClass(ZaRxClass* given) const override { return ZaProxyStuff::saveAsClass(given); }
  ZaRxClass* proxyOriginalClass() const override { return m_pClass.get(); }
  const ZaDbObject* m_owner = nullptr;
};

class ZaDbProxyEntityImpl : public ZaDbEntityImpl, public ZaProxyStuff {
 public:
  ZaDbEntityImpl* getEntityImpl() override { return this; }
  const ZaDbObject* getObject() const override { return m_owner; }
  /// The entity's own step, then the proxy data's round trip; for files
  /// before R13 the entity is broken into the entities of its graphics.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  /// DXF writes of data kept in DXF form in the data's own version go out
  /// as records of the original class.
  void adjustProxyForSave(ZaDbDxfFiler* filer) override { ZaProxyStuff::adjustProxyForSave(filer); }
  ZaRxClass* saveAsClass(ZaRxClass* given) const override { return ZaProxyStuff::saveAsClass(given); }
  ZaRxClass* proxyOriginalClass() const override { return m_pClass.get(); }
  const ZaDbObject* m_owner = nullptr;
  /// 0 no graphics, 1 bounding box only, 2 full graphics; set by reads.
  std::uint32_t m_metafileType = 0;
};

/// An object of a class that is not loaded (DWG class map slot 83).
class ZaDbProxyObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbProxyObject);
  ZaDbProxyObject();
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaProxyStuff& proxyStuff() const;

  /// What the original class allows on its proxies (bit 0x1 erase, 0x100
  /// merge style 2, 0x200 merge style 4); 0 without a class.
  std::uint32_t proxyFlags() const;
  ZaString originalClassName() const;
  ZaString originalDxfName() const;
  ZaString applicationDescription() const;
  /// 2 (kDrcReplace) with flag 0x100, else 4 (kDrcMangleName) with 0x200,
  /// else 1 (kDrcIgnore).
  ZaDb::DuplicateRecordCloning mergeStyle() const override;
  /// eNotAllowedForThisProxy unless flag 0x1 allows erasing.
  ZaResult subErase(bool erasing) override;
  /// With flag 0x80 as any object; else no clone in contexts 0, 1 and 8,
  /// ZaError(eNotAllowedForThisProxy) in the others.
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// As any object with flag 0x80 or where the context allows any proxy;
  /// no clone where it skips disabled proxies; ZaError(eNotAllowedForThisProxy)
  /// otherwise.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
};

/// An entity of a class that is not loaded (DWG class map slot 84); it
/// draws its stored proxy graphics.
class ZaDbProxyEntity : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbProxyEntity);
  ZaDbProxyEntity();
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaProxyStuff& proxyStuff() const;

  /// What the original class allows on its proxies; 0 without a class.
  std::uint32_t proxyFlags() const;
  /// Names of the original class; empty without one.
  ZaString originalClassName() const;
  ZaString originalDxfName() const;
  ZaString applicationDescription() const;
  /// What the graphics read with the entity hold: 0 none (8 bytes or
  /// fewer), 1 bounding box only (the drawing saves no proxy graphics), 2
  /// full graphics; 0 for an entity not read from a file.
  std::uint32_t graphicsMetafileType() const;
  /// The ids the original data refers to, in filing order.
  void getReferences(ZaArray<ZaDbObjectId>& ids) const;
  /// eNotAllowedForThisProxy unless flag 0x1 allows erasing.
  ZaResult subErase(bool erasing) override;
  /// With flag 0x2, a uniformly scaled orthogonal matrix and a database:
  /// the graphics are recorded again through the matrix (for the drawing's
  /// file version) and the matrix joins the transform kept in the extension
  /// dictionary ("ACAD_PROXY_DATA"). eNotAllowedForThisProxy,
  /// eCannotScaleNonUniformly or eNotInDatabase otherwise, nothing changed.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// As any entity with flag 0x80, else no clone.
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// As the proxy object's wblock clone.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  // Property changes, each eNotAllowedForThisProxy unless its flag allows
  // it: colour 0x4, layer 0x8, linetype 0x10, linetype scale 0x20,
  // visibility 0x40, lineweight 0x100, plot style 0x200, material 0x800.
  ZaResult setColor(const ZaCmColor& color, bool doSubents = true) override;
  ZaResult setColorIndex(std::uint16_t index, bool doSubents = true) override;
  ZaResult setColorId(const ZaDbObjectId& id, bool doSubents = true) override;
  ZaResult setLayer(const ZaString& name, bool doSubents = true, bool allowHidden = false) override;
  ZaResult setLayer(const ZaDbObjectId& id, bool doSubents = true, bool allowHidden = false) override;
  ZaResult setLinetype(const ZaString& name, bool doSubents = true) override;
  ZaResult setLinetype(const ZaDbObjectId& id, bool doSubents = true) override;
  ZaResult setMaterial(const ZaDbObjectId& id, bool doSubents = true) override;
  ZaResult setLinetypeScale(double scale, bool doSubents = true) override;
  ZaResult setLineWeight(ZaDb::LineWeight weight, bool doSubents = true) override;
  ZaResult setPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id = ZaDbObjectId(),
                            bool doSubents = true) override;
  ZaResult subSetVisibility(ZaDb::Visibility value, bool doSubents) override;
  /// The stored graphics as entities, made by the entities module's
  /// explode; eNotImplementedYet when that module does not load.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

 protected:
  /// Draws as the stored-graphics extension does, also while the I/O
  /// module has not attached it to the class.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};

/// Whether the mapping's context clones every proxy: insert-like and bind
/// contexts (3, 4, 6, 9, 10), and the wblock of a whole drawing (7 with
/// proxy override 1).
bool cloningContextAllowsAnyProxy(const ZaDbIdMapping& mapping);
/// The same table, except that context 7 answers for the wblock of a block
/// (proxy override 2), which leaves proxies without flag 0x80 out.
bool cloningSkipsDisabledProxies(const ZaDbIdMapping& mapping);

/// Keeps the graphics bytes of a DWG entity record on a proxy entity;
/// other objects leave them. Graphics read from a file also set the
/// proxy's graphics metafile type.
void zadbDwgSetProxyGraphics(ZaDbObject* object, const std::vector<std::uint8_t>& graphics, bool fromFile = true);
/// The graphics part of an entity record: a proxy entity's graphics with
/// their size (64-bit from 2010 on, else raw 32-bit), a cleared bit for
/// any other entity, nothing for an object.
void zadbDwgWriteEntityGraphics(ZaDwgStream& stream, const ZaDbObject* object);
/// The proxy data of a proxy object or entity; null for other objects.
ZaProxyStuff* zadbProxyStuffOf(const ZaDbObject* object);
/// The type code a DWG record of `object` takes: for a proxy, decided
/// for this write, its original class's number when it is saved as that
/// class, else 498 (entity) or 499; `type` for any other object.
std::int16_t zadbDwgRecordType(const ZaDbObject* object, ZaDwgStream& stream, std::int16_t type);
