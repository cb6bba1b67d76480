// The element dispatch of the V7 conversion: one converter per record kind
// and model dimension, the element numbered, completed with its display
// header and linkages, added to its owner (the model or a complex element)
// and registered with the context; then the record's components into it.
#include <algorithm>
#include <type_traits>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/v7/ZaDgV7Complexity.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
/// The records and their components counted as left out.
void countLeftOutTree(DG7Context& context, CRecHeader* record) {
  context.countLeftOut(record->GetType());
  if (CIsffRecordsList* sub = record->GetSubRecordsList())
    for (std::uint32_t i = 0; i < sub->GetCount(); ++i)
      if (CRecHeader* r = sub->GetRecordAt(i)) countLeftOutTree(context, r);
}

/// Records the conversion takes up without an element of their own: the
/// design-file settings, the colour map, the level symbology, the named
/// levels, the line style names of the line style table, the control block
/// and views layout of the views, and the named views that went into the
/// named view table.
bool consumedByDesign(const DG7Context& context, CRecHeader* record) {
  const unsigned type = record->GetType(), level = record->GetLevel();
  if (type == 5 && level == 3) {
    if (!context.records()) return false;
    const std::vector<CRecHeader*>& named = context.records()->m_namedViews;
    return std::find(named.begin(), named.end(), record) != named.end();
  }
  return type == 9 || type == 10 || (type == 5 && level == 1) || (type == 66 && (level == 6 || level == 7 || level == 9 || level == 23));
}

ZaDgElementPtr chooseConverter(ZaDgDatabase* database, DG7Context& context, CRecHeader* record, bool is3d) {
  switch (record->GetType()) {
    case 1: return ConvertLibraryCellHeader(record, database, is3d, context.getHighestDefinedHandle());
    case 2: return is3d ? ConvertCell3D(record) : ConvertCell2D(record);
    case 3: return is3d ? ConvertLine3D(record) : ConvertLine2D(record);
    case 4:
    case 6:
    case 11: return is3d ? ConvertMultiVertices3D(record) : ConvertMultiVertices2D(record);
    case 7: return is3d ? ConvertTextNode3D(&context, record) : ConvertTextNode2D(&context, record);
    case 12:
    case 14: return ConvertComplex(record);
    case 15: return is3d ? ConvertEllipse3D(record) : ConvertEllipse2D(record);
    case 16: return is3d ? ConvertArc3D(record) : ConvertArc2D(record);
    case 17: return is3d ? ConvertText3D(record) : ConvertText2D(record);
    case 22: return is3d ? ConvertPointString3D(record) : ConvertPointString2D(record);
    case 27: return is3d ? ConvertBSpline3D(record, database) : ConvertBSpline2D(record, database);
    case 35: return ConvertSharedCellInstance(record, is3d);
    case 34:
      return ConvertSharedCellDefinition(database, record, is3d, context.getHighestDefinedHandle());
    default: return ZaDgElementPtr();
  }
}

bool isTextNode(const ZaDgElement* element) {
  return element && (element->isKindOf(ZaDgTextNode2d::desc()) || element->isKindOf(ZaDgTextNode3d::desc()));
}

/// The owner a text node goes to: the first owner up from `owner` that is
/// not a text node; null when there is none.
ZaDgElementPtr textNodeOwner(ZaDgElement* owner) {
  ZaDgElementPtr current(owner);
  while (isTextNode(current.get())) {
    const ZaDgElementId up = current->ownerId();
    if (up.isNull()) return ZaDgElementPtr();
    current = up.openObject(ZaDg::kForWrite);
  }
  return current;
}
/// Numbers the element and adds it to its owner; false when the owner does
/// not take it (or, for a text node inside text nodes only, there is none).
bool place(DG7Context& context, CRecHeader* record, ZaDgElement* element, ZaDgElement* owner) {
  // A text node inside a text node goes to the first owner that is none.
  ZaDgElementPtr nodeOwner;
  if (isTextNode(element) && isTextNode(owner)) {
    nodeOwner = textNodeOwner(owner);
    if (nodeOwner.isNull()) return false;
    owner = nodeOwner.get();
  }
  setUniqueIdToV8Element(record, element, context.getHighestDefinedHandle());
  Complexity_extension* complexity = zadgComplexityOf(owner);
  if (!complexity) throw ZaError_NotThatKindOfClass(owner ? owner->isA() : nullptr, Complexity_extension::desc());
  try {
    complexity->add(owner, element);
  } catch (const ZaError& e) {
    // A component its owner does not take is left out.
    if (e.code() != eNotThatKindOfClass || element->isDBRO()) throw;
    return false;
  }
  return true;
}
}  // namespace

bool IsConvertible(unsigned type) {
  return (type >= 1 && type <= 19) || (type >= 21 && type <= 28) || (type >= 33 && type <= 39) || type == 66 ||
         type == 87 || type == 88 || type == 90 || (type >= 100 && type <= 103) || type == 105;
}

void setUniqueIdToV8Element(CRecHeader* record, ZaDgElement* element, std::uint32_t highestHandle) {
  if (!record || !element) return;
  std::uint64_t id = record->getRecordIndex();
  if (id != 0 && !record->getFixedElementIdFlag()) id += std::uint64_t(highestHandle) + 1;
  element->impl()->setUniqueId(id);
}

ZaDgElementPtr convertV7Element(ZaDgDatabase* database, DG7Context& context, CRecHeader* record,
                                ZaDgElement* owner) {
  if (!record) return ZaDgElementPtr();
  const unsigned type = record->GetType();
  const bool is3d = owner && owner->isKindOf(ZaDgModel::desc()) ? static_cast<ZaDgModel*>(owner)->getModelIs3dFlag()
                                                                 : context.settings() && context.settings()->Is3D();
  ZaDgElementPtr element;
  if (IsConvertible(type) && record->IsKnownRecordType())
    element = chooseConverter(database, context, record, is3d);
  if (element.isNull()) {
    if (!consumedByDesign(context, record)) countLeftOutTree(context, record);
    return element;
  }
  // Library cells and shared cell definitions number and file themselves.
  if (type != 1 && type != 34 && !place(context, record, element.get(), owner)) {
    countLeftOutTree(context, record);
    return ZaDgElementPtr();
  }
  ConvertLevel(record, element.get());
  ConvertDisplayHeaderInfo(&context, record, element.get());
  ConvertAttributes(&context, record, element.get());
  context.countMade(element->getElementType());
  if (CDispHeader* disp = record->GetDispHeader())
    if (const std::uint32_t assoc = disp->GetAssocID()) context.AddAssociation(assoc, element->elementId());
  return element;
}

void convertV7RecList(ZaDgDatabase* database, DG7Context& context, CIsffRecordsList* list, ZaDgElement* owner) {
  if (!list) throw ZaError(eInvalidInput);
  // An owner without the extension owns no converted components.
  if (!zadgComplexityOf(owner)) {
    for (std::uint32_t i = 0; i < list->GetCount(); ++i)
      if (CRecHeader* record = list->GetRecordAt(i)) countLeftOutTree(context, record);
    return;
  }
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    CRecHeader* record = list->GetRecordAt(i);
    if (!record) continue;
    ZaDgElementPtr element = convertV7Element(database, context, record, owner);
    if (element.isNull()) continue;
    if (CIsffRecordsList* sub = record->GetSubRecordsList()) convertV7RecList(database, context, sub, element.get());
    if (element->isKindOf(ZaDgCellHeader2d::desc()) || element->isKindOf(ZaDgCellHeader3d::desc())) {
      const CDGDispHeader& header = static_cast<CDGElementGeneral*>(element->impl())->getElementHeader();
      if (header.GetProperties() & Dgn8::kPropHBit) context.addCellHeaderId(element->elementId(), false);
    }
  }
}
}  // namespace Dgn7to8
