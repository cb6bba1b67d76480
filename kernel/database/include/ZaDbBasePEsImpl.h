// The drawing database's implementations of the base protocol extensions
// of layers, linetypes, materials, visual styles, blocks and block
// references, attached by the core module. They hold no state and forward
// to the record or object; another class raises ZaError(eNotThatKindOfClass).
#pragma once

#include "ZaDbBasePEs.h"

class ZaDbBaseLayerPEImpl : public ZaBaseLayerPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLayerPEImpl);
  using ZaDbBaseLayerPE::name;
  /// Empty for a null object.
  ZaString name(const ZaRxObject* object) const override;
  bool isOff(const ZaRxObject* object) const override;
  bool isFrozen(const ZaRxObject* object) const override;
  /// A layer open for read is upgraded for the change and downgraded again.
  void setIsOff(ZaRxObject* object, bool off) const override;
  void setIsFrozen(ZaRxObject* object, bool frozen) const override;
  /// The dashes of the layer's linetype as recorded (no annotation scale
  /// applied); an empty pattern when it does not open.
  void getLineType(ZaRxObject* object, ZaGiLinetype& linetype) const override;
};

class ZaDbBaseLinetypePEImpl : public ZaBaseLinetypePEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLinetypePEImpl);
  /// The record name; empty for an object of another class.
  ZaString name(const ZaRxObject* object) const override;
};

class ZaDbBaseMaterialPEImpl : public ZaBaseMaterialPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseMaterialPEImpl);
  ZaString name(const ZaRxObject* object) const override;
  /// One of its drawing's by-block, by-layer and global materials.
  bool isDefault(const ZaRxObject* object) const override;
};

class ZaDbBaseVisualStylePEImpl : public ZaBaseVisualStylePEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseVisualStylePEImpl);
  ZaString name(const ZaRxObject* object) const override;
  bool isInternal(const ZaRxObject* object) const override;
};

class ZaDbBaseBlockPEImpl : public ZaDbBaseBlockPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockPEImpl);
  bool isBlockReferenceAdded(ZaRxObject* block) const override;
  bool isFromExternalReference(const ZaRxObject* block) const override;
  ZaRxObject* xrefDatabase(const ZaRxObject* block) const override;
  ZaDbStub* getLayoutId(const ZaRxObject* block) const override;
  bool isAnonymous(const ZaRxObject* block) const override;
  ZaString getName(const ZaRxObject* block) const override;
};

class ZaDbBaseBlockRefPEImpl : public ZaDbBaseBlockRefPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockRefPEImpl);
  ZaDbStub* blockId(const ZaRxObject* ref) const override;
  ZaGeMatrix3d blockTransform(const ZaRxObject* ref) const override;
  /// The reference's attributes as generic objects, erased ones returned
  /// too unless skipped.
  ZaRxIteratorPtr newAttribIterator(const ZaRxObject* ref, bool skipErased) const override;
  bool isAttribute(const ZaRxObject* object) const override;
  /// True.
  bool isGeneric(const ZaRxObject* ref) const override;
  /// The class is exactly the multi-insert's.
  bool isMInsert(const ZaRxObject* ref) const override;
  /// The class is exactly the block reference's.
  bool isBasic(const ZaRxObject* ref) const override;
  /// False.
  bool isSelfReferential(const ZaRxObject* ref) const override;
};

/// Attaches the extensions to their classes; detaching runs backwards.
void zaDbRegisterBasePEs();
void zaDbUnregisterBasePEs();
