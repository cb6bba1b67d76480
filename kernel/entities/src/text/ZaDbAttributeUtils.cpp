// Filling a block reference with the attributes its block defines.
#include "entities/text/ZaDbAttributeUtils.h"

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Gives a block reference one attribute for each non-constant attribute definition of a block,
// filled from the definition and placed by the reference's block transform. The id must lead to a
// block table record, otherwise an exception is thrown before the reference is changed.
void ZaDbUtils::appendAttributeToBlockRef(ZaDbBlockReference* reference, const ZaDbObjectId& blockId) {
  const ZaGeMatrix3d transform = reference->blockTransform();
  const ZaSmartPtr<ZaDbObject> object = blockId.safeOpenObject(ZaDb::kForRead);
  const ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block) zaRxThrowNotThatKindOfClass(object.get(), ZaDbBlockTableRecord::desc());
  if (!block->hasAttributeDefinitions()) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true); !it->done(); it->step()) {
    const ZaSmartPtr<ZaDbAttributeDefinition> definition = ZaDbAttributeDefinition::cast(it->entity().get());
    // The text of a constant definition is the same in every reference, so it needs no attribute.
    if (!definition || definition->isConstant()) continue;
    ZaSmartPtr<ZaDbAttribute> attribute(new ZaDbAttribute, kZaRxObjAttach);
    attribute->setAttributeFromBlock(definition.get(), transform);
    reference->appendAttribute(attribute.get());
  }
}
