// The id translation filer (filer type 4): after a clone every copy still
// names the objects of its source; the filer files each copy out into
// memory and back in, and on the way back every id reads as what the
// clone's id mapping says.
#pragma once

#include "database/filing/ZaDbCopyFilerWrap.h"
#include "database/object/ZaDbIdMapping.h"

class ZaDbObject;
class ZaDbObjectImpl;

/// Every id the object reads back, whatever its reference kind: one the
/// mapping knows reads as its value (null for an entry never cloned); any
/// other stays when it belongs to the filer's current database (the
/// destination during the read) and reads as null otherwise. So an
/// uncloned reference survives a clone inside one database and is cut by a
/// clone into another, unless the mapping names a replacement.
///
/// Options: only objects whose ids are marked in flux are translated (on by
/// default); the ids inside extended data are translated too (on by
/// default). The mapping is not owned. Used as a stack object
/// (ZaStaticRxObject<ZaDbXlateFilerImpl>); its stream of 256-byte pages is
/// rewound for every object.
class ZaDbXlateFilerImpl : public ZaDbCopyFilerWrap<ZaDbDwgFiler> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbXlateFilerImpl);
  explicit ZaDbXlateFilerImpl(ZaDbIdMapping* mapping);
  explicit ZaDbXlateFilerImpl(ZaDbIdMapping& mapping) : ZaDbXlateFilerImpl(&mapping) {}

  ZaDb::FilerType filerType() const override { return ZaDb::kIdXlateFiler; }
  bool usesReferences() const override { return false; }
  ZaDbObjectId rdSoftOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdSoftOwnershipId()); }
  ZaDbObjectId rdHardOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdHardOwnershipId()); }
  ZaDbObjectId rdHardPointerId() override { return translate(ZaDbCopyFilerWrap::rdHardPointerId()); }
  ZaDbObjectId rdSoftPointerId() override { return translate(ZaDbCopyFilerWrap::rdSoftPointerId()); }

  void setIdMapping(ZaDbIdMapping* mapping) { m_pMapping = mapping; }
  void setTranslateOnlyInFluxObjects(bool onlyInFlux) { m_onlyInFlux = onlyInFlux; }
  void setTranslateXdata(bool translateXdata) { m_translateXdata = translateXdata; }

  /// Makes `mapping` the filer's and translates every cloned entry's copy,
  /// telling each source object's reactors that it was copied. Entries
  /// added during the walk are walked too. A copy that does not open for
  /// write, or a source that does not open even erased, throws the open's
  /// error and ends the walk.
  void translateIds(ZaDbIdMapping& mapping);
  /// Translates the ids of `object` (open for write) under the options;
  /// afterwards its ids are no longer in flux and its graphics-modified
  /// mark is as before. Throws ZaError(eNullPtr) without a mapping.
  void translateObjectIds(ZaDbObject* object);
  /// translateObjectIds with the in-flux option given for this one call.
  void translateObject(ZaDbObject* object, bool onlyInFlux);
  /// `id` when its database (after redirection) is the filer's current
  /// database, else the null id.
  ZaDbObjectId validate(const ZaDbObjectId& id) const;

 protected:
  ZaDbIdMapping& idMapping() const { return *m_pMapping; }

 private:
  ZaDbObjectId translate(const ZaDbObjectId& id) const;
  void fileThrough(ZaDbObject* object, ZaDbObjectImpl* impl);

  bool m_onlyInFlux = true;
  bool m_translateXdata = true;
  ZaDbIdMapping* m_pMapping;
};

/// Replaces the ids that the extended data of `object` holds by their
/// clones in `mapping`: application ids of a holder keyed by id, and
/// handles (1005) and layers (1003). A handle naming no object of the
/// source database becomes null. Handles are translated when the clone
/// crosses databases or explodes; then an unmapped one becomes null unless
/// its object lives in the destination. A block damaged part-way keeps its
/// values from there on. Throws ZaError(eNullPtr) for a null object.
void zadbTranslateXData(ZaDbObject* object, ZaDbIdMapping& mapping);
