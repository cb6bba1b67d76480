// The base protocol extensions of the drawing database's layers,
// linetypes, materials, visual styles, blocks and block references.
#include "database/database/ZaDbBasePEsImpl.h"
#include "database/draworder/ZaDbSortentsTable.h"

#include <iterator>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/longtx/ZaDbLongTransaction.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/rx/ZaError.h"
#include "gi/linetype/GiLinetype.h"

// Lets code that knows only generic runtime objects ask questions of layers, linetypes, materials,
// visual styles, blocks, block references, sort tables and long transactions. One static instance
// of each extension is attached to the class it serves, and its methods cast the object they are
// given and forward to it. Null arguments are treated in two ways: as() lets them through, so the
// caller can give a neutral answer, while required() throws. zaDbRegisterBasePEs has to run before
// the extensions can be found on their classes, and zaDbUnregisterBasePEs takes them off again in
// the opposite order.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLayerPEImpl, ZaBaseLayerPEImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLinetypePEImpl, ZaBaseLinetypePEImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseMaterialPEImpl, ZaBaseMaterialPEImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseVisualStylePEImpl, ZaBaseVisualStylePEImpl)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseBlockPEImpl, ZaDbBaseBlockPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseSortEntsPEImpl, ZaDbBaseSortEntsPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseBlockRefPEImpl, ZaDbBaseBlockRefPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLongTransactionPEImpl, ZaDbBaseLongTransactionPE)

namespace zadb_base_pes {
/// The object as `T`; null for a null object, ZaError(eNotThatKindOfClass)
/// for another class.
template <class T>
T* as(const ZaRxObject* object) {
  if (!object) return nullptr;
  // The const is cast away so that one helper serves both the readers and the setters; the readers
  // store the result in a const pointer again.
  T* typed = dynamic_cast<T*>(const_cast<ZaRxObject*>(object));
  if (!typed) throw ZaError(eNotThatKindOfClass);
  return typed;
}

template <class T>
T& required(const ZaRxObject* object) {
  // A wrong class has already thrown eNotThatKindOfClass inside as(), so a null here can only mean
  // a null argument. The two mistakes therefore reach the caller as different errors.
  T* typed = as<T>(object);
  if (!typed) throw ZaError(eNullObjectPointer);
  return *typed;
}

/// Runs a setter on a layer, upgraded for it when open for read only.
template <class Set>
void changeLayer(ZaRxObject* object, Set set) {
  ZaDbLayerTableRecord* layer = as<ZaDbLayerTableRecord>(object);
  if (!layer) return;
  // Remembered so that the layer is left as it was found: one that the caller already holds for
  // write is not downgraded under it.
  const bool upgraded = !layer->isWriteEnabled();
  if (upgraded) layer->upgradeOpen();
  set(*layer);
  if (upgraded) layer->downgradeOpen();
}

/// Presents the attributes of a reference as generic objects.
class AttribIteratorWrapper : public ZaRxIterator {
 public:
  AttribIteratorWrapper(ZaSmartPtr<ZaDbObjectIterator> it, bool skipErased) : m_it(it), m_skip(skipErased) {
    // Started here so that done() and object() are valid at once, without a first call of next().
    m_it->start(true, m_skip);
  }
  bool done() const override { return m_it->done(); }
  // Returns whether there is a current attribute after the step. Over two attributes the first
  // call gives true and the second false.
  bool next() override {
    m_it->step(true, m_skip);
    return !m_it->done();
  }
  ZaRxObjectPtr object() const override {
    if (m_it->done()) throw ZaError(eInvalidIndex);
    // The last argument asks for erased attributes to be opened as well. It is the opposite of
    // m_skip, because a walk that stops on erased attributes must also be able to open them.
    return ZaRxObjectPtr(m_it->entity(ZaDb::kForRead, !m_skip).get());
  }

 private:
  ZaSmartPtr<ZaDbObjectIterator> m_it;
  bool m_skip;
};

/// Presents the work set of a long transaction as generic objects.
class LongTransWorkSetIteratorWrapper : public ZaRxIterator {
 public:
  // Takes the iterator at the position it arrives in; unlike the attribute wrapper it does not
  // start it.
  explicit LongTransWorkSetIteratorWrapper(ZaSmartPtr<ZaDbLongTransWorkSetIterator> it) : m_it(it) {}
  bool done() const override { return m_it->done(); }
  bool next() override {
    m_it->step();
    return !m_it->done();
  }
  // There is no test for the end here, so call it only while done() is false.
  ZaRxObjectPtr object() const override {
    return ZaRxObjectPtr(m_it->objectId().openObject(ZaDb::kForRead).get());
  }

 private:
  ZaSmartPtr<ZaDbLongTransWorkSetIterator> m_it;
};

bool classIsNamed(const ZaRxObject* object, const wchar_t* name) {
  // Compares the name of the object's own class, so an object of a class derived from the named
  // one does not match.
  return object && object->isA() && object->isA()->name() == ZaString(name);
}

// kAttachments stores the bare addresses of these instances, so they need static storage to stay
// valid for as long as they are attached. One instance answers for all objects of its class.
ZaStaticRxObject<ZaDbBaseLayerPEImpl> g_layer;
ZaStaticRxObject<ZaDbBaseLinetypePEImpl> g_linetype;
ZaStaticRxObject<ZaDbBaseMaterialPEImpl> g_material;
ZaStaticRxObject<ZaDbBaseVisualStylePEImpl> g_visualStyle;
ZaStaticRxObject<ZaDbBaseBlockPEImpl> g_block;
ZaStaticRxObject<ZaDbBaseBlockRefPEImpl> g_blockRef;
ZaStaticRxObject<ZaDbBaseSortEntsPEImpl> g_sortEnts;
ZaStaticRxObject<ZaDbBaseLongTransactionPEImpl> g_longTransaction;
ZaStaticRxObject<ZaDbBaseLayoutPEImpl> g_layout;
ZaStaticRxObject<ZaDbSetBasePlotSettingsPEImpl> g_setPlotSettings;

struct Attachment {
  // Functions rather than class pointers, since the table is built before the classes need exist;
  // they are called during registration and removal.
  ZaRxClass* (*owner)();
  ZaRxClass* (*extension)();
  ZaRxObject* pe;
};

const Attachment kAttachments[] = {
    {&ZaDbLayerTableRecord::desc, &ZaDbBaseLayerPE::desc, &g_layer},
    {&ZaDbVisualStyle::desc, &ZaDbBaseVisualStylePE::desc, &g_visualStyle},
    {&ZaDbBlockTableRecord::desc, &ZaDbBaseBlockPE::desc, &g_block},
    {&ZaDbBlockReference::desc, &ZaDbBaseBlockRefPE::desc, &g_blockRef},
    {&ZaDbSortentsTable::desc, &ZaDbBaseSortEntsPE::desc, &g_sortEnts},
    {&ZaDbLongTransaction::desc, &ZaDbBaseLongTransactionPE::desc, &g_longTransaction},
    {&ZaDbMaterial::desc, &ZaDbBaseMaterialPE::desc, &g_material},
    {&ZaDbLinetypeTableRecord::desc, &ZaDbBaseLinetypePE::desc, &g_linetype},
    {&ZaDbLayout::desc, &ZaDbBaseLayoutPE::desc, &g_layout},
    {&ZaDbPlotSettings::desc, &ZaDbSetBasePlotSettingsPE::desc, &g_setPlotSettings},
};
}  // namespace zadb_base_pes

// ----- Layers -----
ZaString ZaDbBaseLayerPEImpl::name(const ZaRxObject* object) const {
  const ZaDbLayerTableRecord* layer = zadb_base_pes::as<ZaDbLayerTableRecord>(object);
  // A null object has an empty name, but an object of another class makes as() throw. The other
  // layer queries follow the same pattern and answer false for null.
  return layer ? layer->getName() : ZaString();
}
bool ZaDbBaseLayerPEImpl::isOff(const ZaRxObject* object) const {
  const ZaDbLayerTableRecord* layer = zadb_base_pes::as<ZaDbLayerTableRecord>(object);
  return layer && layer->isOff();
}
bool ZaDbBaseLayerPEImpl::isFrozen(const ZaRxObject* object) const {
  const ZaDbLayerTableRecord* layer = zadb_base_pes::as<ZaDbLayerTableRecord>(object);
  return layer && layer->isFrozen();
}
void ZaDbBaseLayerPEImpl::setIsOff(ZaRxObject* object, bool off) const {
  // changeLayer does nothing for a null object, so switching a missing layer is silently accepted.
  zadb_base_pes::changeLayer(object, [off](ZaDbLayerTableRecord& layer) { layer.setIsOff(off); });
}
void ZaDbBaseLayerPEImpl::setIsFrozen(ZaRxObject* object, bool frozen) const {
  zadb_base_pes::changeLayer(object, [frozen](ZaDbLayerTableRecord& layer) { layer.setIsFrozen(frozen); });
}

void ZaDbBaseLayerPEImpl::getLineType(ZaRxObject* object, ZaGiLinetype& linetype) const {
  const ZaDbLayerTableRecord* layer = zadb_base_pes::as<ZaDbLayerTableRecord>(object);
  // With no layer the caller's linetype is left untouched. From here on it is overwritten in all
  // cases, if need be with an empty pattern.
  if (!layer) return;
  ZaSmartPtr<ZaDbObject> opened;
  const ZaDbObjectId id = layer->linetypeObjectId();
  // A null id is not an early exit: the record stays null and the linetype is set to a continuous
  // one below.
  if (!id.isNull()) id.openObject(opened, ZaDb::kForRead);
  ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::cast(opened.get());
  const ZaGiLinetypeDashArray dashes = record ? record->dashes() : ZaGiLinetypeDashArray();
  linetype.setDashes(dashes);
  // The test on the dashes also guards the pointer, because a null record always gives an empty
  // array. Dashes of 0.5 and -0.25 take the length stored in the record; no dashes give 0.
  linetype.setPatternLength(dashes.isEmpty() ? 0.0 : record->patternLength());
}

// ----- Linetypes, materials, visual styles -----
ZaString ZaDbBaseLinetypePEImpl::name(const ZaRxObject* object) const {
  // A plain cast instead of as(), so an object of another class gives an empty name here and not
  // an exception.
  const auto* record = dynamic_cast<const ZaDbLinetypeTableRecord*>(object);
  return record ? record->getName() : ZaString();
}

ZaString ZaDbBaseMaterialPEImpl::name(const ZaRxObject* object) const {
  const ZaDbMaterial* material = zadb_base_pes::as<ZaDbMaterial>(object);
  return material ? material->name() : ZaString();
}
bool ZaDbBaseMaterialPEImpl::isDefault(const ZaRxObject* object) const {
  const ZaDbMaterial* material = zadb_base_pes::as<ZaDbMaterial>(object);
  ZaDbDatabase* db = material ? material->database() : nullptr;
  // A material outside a database has no ids to compare with and is not a default. Inside one, it
  // is a default if it is the by-block, the by-layer or the global material.
  if (!db) return false;
  const ZaDbObjectId id = material->objectId();
  return id == db->byBlockMaterialId() || id == db->byLayerMaterialId() || id == db->globalMaterialId();
}

ZaString ZaDbBaseVisualStylePEImpl::name(const ZaRxObject* object) const {
  const ZaDbVisualStyle* style = zadb_base_pes::as<ZaDbVisualStyle>(object);
  ZaString text;
  if (style) style->name(text);
  return text;
}
bool ZaDbBaseVisualStylePEImpl::isInternal(const ZaRxObject* object) const {
  const ZaDbVisualStyle* style = zadb_base_pes::as<ZaDbVisualStyle>(object);
  return style && style->isInternalUseOnly();
}

// ----- Blocks -----
ZaDbStub* ZaDbBaseSortEntsPEImpl::blockId(const ZaRxObject* sortTable) const {
  // Uses the class's cast and a test rather than required(), so a null result is answered with a
  // null stub.
  ZaSmartPtr<ZaDbSortentsTable> table = ZaDbSortentsTable::cast(sortTable);
  return table ? static_cast<ZaDbStub*>(table->blockId()) : nullptr;
}

bool ZaDbBaseBlockPEImpl::isBlockReferenceAdded(ZaRxObject* block) const {
  // This and the other block queries go through required(), so a null block throws and is not
  // mistaken for a plain false or an empty name.
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).blockImpl()->isBlockReferenceAdded();
}
bool ZaDbBaseBlockPEImpl::isFromExternalReference(const ZaRxObject* block) const {
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).isFromExternalReference();
}
ZaRxObject* ZaDbBaseBlockPEImpl::xrefDatabase(const ZaRxObject* block) const {
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).xrefDatabase(false);
}
ZaDbStub* ZaDbBaseBlockPEImpl::getLayoutId(const ZaRxObject* block) const {
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).getLayoutId();
}
bool ZaDbBaseBlockPEImpl::isAnonymous(const ZaRxObject* block) const {
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).isAnonymous();
}
ZaString ZaDbBaseBlockPEImpl::getName(const ZaRxObject* block) const {
  return zadb_base_pes::required<ZaDbBlockTableRecord>(block).getName();
}

// ----- Block references -----
ZaDbStub* ZaDbBaseBlockRefPEImpl::blockId(const ZaRxObject* ref) const {
  return zadb_base_pes::required<ZaDbBlockReference>(ref).blockTableRecord();
}
ZaGeMatrix3d ZaDbBaseBlockRefPEImpl::blockTransform(const ZaRxObject* ref) const {
  return zadb_base_pes::required<ZaDbBlockReference>(ref).blockTransform();
}
ZaRxIteratorPtr ZaDbBaseBlockRefPEImpl::newAttribIterator(const ZaRxObject* ref, bool skipErased) const {
  ZaSmartPtr<ZaDbObjectIterator> it = zadb_base_pes::required<ZaDbBlockReference>(ref).attributeIterator();
  // The wrapper shares ownership of the iterator through its smart pointer, so the attribute
  // iterator lives as long as the returned object does.
  return ZaRxObjectImpl<zadb_base_pes::AttribIteratorWrapper, ZaRxIterator>::createObject(it, skipErased);
}
bool ZaDbBaseBlockRefPEImpl::isAttribute(const ZaRxObject* object) const {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  // The attribute class is looked up by name on each call. If there is no class dictionary, or the
  // class is not registered, nothing counts as an attribute.
  ZaSmartPtr<ZaRxClass> cls =
      classes.isNull() ? nullptr : ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kAttributeClassName));
  // The object is tested for null before its class is read. Classes derived from the attribute
  // class count as attributes too.
  return object && cls && object->isA()->isDerivedFrom(cls.get());
}
bool ZaDbBaseBlockRefPEImpl::isGeneric(const ZaRxObject*) const { return true; }
bool ZaDbBaseBlockRefPEImpl::isMInsert(const ZaRxObject* ref) const {
  return zadb_base_pes::classIsNamed(ref, ZaDbFileLiterals::kMInsertBlockClassName);
}
bool ZaDbBaseBlockRefPEImpl::isBasic(const ZaRxObject* ref) const {
  // Demands exactly the block reference class, so a multiple insert, whose class has another name,
  // is not basic although it can be used as a block reference.
  return ref && ref->isA() == ZaDbBlockReference::desc();
}
bool ZaDbBaseBlockRefPEImpl::isSelfReferential(const ZaRxObject*) const { return false; }

void zaDbRegisterBasePEs() {
  // The extension classes are initialised before the loop below attaches their instances. The
  // drawing classes must exist by then as well: a row whose owner is still null is skipped without
  // an error, and that class stays without its extension.
  ZaDbBaseLayerPEImpl::rxInit();
  ZaDbBaseLinetypePEImpl::rxInit();
  ZaDbBaseMaterialPEImpl::rxInit();
  ZaDbBaseVisualStylePEImpl::rxInit();
  ZaDbBaseBlockPEImpl::rxInit();
  ZaDbBaseBlockRefPEImpl::rxInit();
  ZaDbBaseSortEntsPEImpl::rxInit();
  ZaDbBaseLongTransactionPEImpl::rxInit();
  ZaDbBaseLayoutPEImpl::rxInit();
  ZaDbSetBasePlotSettingsPEImpl::rxInit();
  for (const auto& a : zadb_base_pes::kAttachments)
    if (a.owner()) a.owner()->addX(a.extension(), a.pe);
}

void zaDbUnregisterBasePEs() {
  // Detaching comes before the rxUninit calls, so no drawing class is left holding an extension
  // whose class is gone. Either class of a row may already be missing, in which case there is
  // nothing to detach.
  for (auto a = std::rbegin(zadb_base_pes::kAttachments); a != std::rend(zadb_base_pes::kAttachments); ++a)
    if (a->owner() && a->extension()) a->owner()->delX(a->extension());
  // The exact reverse of the rxInit order, so keep both lists in step when adding an extension.
  ZaDbSetBasePlotSettingsPEImpl::rxUninit();
  ZaDbBaseLayoutPEImpl::rxUninit();
  ZaDbBaseLongTransactionPEImpl::rxUninit();
  ZaDbBaseSortEntsPEImpl::rxUninit();
  ZaDbBaseBlockRefPEImpl::rxUninit();
  ZaDbBaseBlockPEImpl::rxUninit();
  ZaDbBaseVisualStylePEImpl::rxUninit();
  ZaDbBaseMaterialPEImpl::rxUninit();
  ZaDbBaseLinetypePEImpl::rxUninit();
  ZaDbBaseLayerPEImpl::rxUninit();
}

// ----- Long transactions -----
ZaDbStub* ZaDbBaseLongTransactionPEImpl::destinationBlock(const ZaRxObject* transaction) const {
  // All queries on long transactions throw for a null transaction, as they go through required().
  return zadb_base_pes::required<ZaDbLongTransaction>(transaction).destinationBlock();
}
ZaRxObject* ZaDbBaseLongTransactionPEImpl::getDatabase(const ZaRxObject* transaction) const {
  return zadb_base_pes::required<ZaDbLongTransaction>(transaction).database();
}
bool ZaDbBaseLongTransactionPEImpl::workSetHas(const ZaRxObject* transaction, ZaDbStub* id) const {
  return zadb_base_pes::required<ZaDbLongTransaction>(transaction).workSetHas(id, false);
}
bool ZaDbBaseLongTransactionPEImpl::needsFading(const ZaRxObject* transaction, ZaDbStub* id) const {
  return zadb_base_pes::required<ZaDbLongTransaction>(transaction).needsFading(id);
}
ZaRxIteratorPtr ZaDbBaseLongTransactionPEImpl::newWorkSetIterator(const ZaRxObject* transaction, bool incRemoved,
                                                                  bool incSecondary) const {
  // The two flags go to the transaction unchanged, so what the set includes is settled when the
  // iterator is made; the wrapper itself filters nothing.
  auto it = zadb_base_pes::required<ZaDbLongTransaction>(transaction).newWorkSetIterator(incRemoved, incSecondary);
  return ZaRxObjectImpl<zadb_base_pes::LongTransWorkSetIteratorWrapper, ZaRxIterator>::createObject(it);
}
