// The detail view style: registration, accessors, defaults, the current
// style and adding to a drawing.
#include "entities/viewstyle/ZaDbDetailViewStyle.h"

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

// Gives the detail view style its run-time class, its typed properties, its defaults and its place
// in a drawing. The values live in the ZaDbDetailViewStyleImpl that the constructor hands to the
// base, and property setters reach it through the base's changeForRecompute(), so access check,
// edit round and recompute marker are handled in one place. The arrow and label switches have no
// members of their own but are bits in the placement and flag numbers. Dictionary work, the
// standard style and cloning are passed to base helpers, with this class supplying its descriptor
// and its dictionary.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbDetailViewStyle, ZaDbModelDocViewStyle)
ZaRxObjectPtr ZaDbDetailViewStyle::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbDetailViewStyle, kZaRxObjAttach); }
void ZaDbDetailViewStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor doubles as the "already registered" test, so a second call throws instead of
  // replacing a descriptor that may be in use.
  if (g_pZaDbDetailViewStyleDesc) throw ZaError(eExtendedError);
  // The parent descriptor is read here, so ZaDbModelDocViewStyle has to be registered before this
  // class.
  g_pZaDbDetailViewStyleDesc =
      newZaRxClass(vlit::kDetailClassName, ZaDbModelDocViewStyle::desc(), &pseudoConstructor, ZaDb::kDHL_1800, 0,
                   0x401, vlit::kDetailDxfName, vlit::kAppName, appNameChangeFunc, 0x180);
}

ZaDbDetailViewStyle::ZaDbDetailViewStyle() : ZaDbModelDocViewStyle(new ZaDbDetailViewStyleImpl) {}

// Getters check read access and hand out a copy; setters store the value
// as given and mark the style for recompute.
#define ZA_DETAIL_PROPERTY(Type, ArgType, getter, setter, member)                                            \
  Type ZaDbDetailViewStyle::getter() const { return assertReadEnabled(), Type(detailImpl()->member); }       \
  ZaResult ZaDbDetailViewStyle::setter(ArgType value) {                                                      \
    changeForRecompute();                                                                                    \
    detailImpl()->member = decltype(detailImpl()->member)(value);                                            \
    return eOk;                                                                                              \
  }

// Members for enum properties are plain integers: the setter's decltype cast converts the enum to
// the member's type, and the getter's Type(...) converts it back.
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, identifierStyleId, setIdentifierStyleId, m_identifierStyle)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, identifierColor, setIdentifierColor, m_identifierColor)
ZA_DETAIL_PROPERTY(double, double, identifierHeight, setIdentifierHeight, m_identifierHeight)
ZA_DETAIL_PROPERTY(double, double, identifierOffset, setIdentifierOffset, m_identifierOffset)
ZA_DETAIL_PROPERTY(ZaDbDetailViewStyle::IdentifierPlacement, IdentifierPlacement, identifierPlacement,
                   setIdentifierPlacement, m_identifierPlacement)
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, arrowSymbolId, setArrowSymbolId, m_arrowSymbol)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, arrowSymbolColor, setArrowSymbolColor, m_arrowSymbolColor)
ZA_DETAIL_PROPERTY(double, double, arrowSymbolSize, setArrowSymbolSize, m_arrowSymbolSize)
ZA_DETAIL_PROPERTY(ZaDb::LineWeight, ZaDb::LineWeight, boundaryLineWeight, setBoundaryLineWeight, m_boundaryLineWeight)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, boundaryLineColor, setBoundaryLineColor, m_boundaryColor)
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, boundaryLineTypeId, setBoundaryLineTypeId, m_boundaryLinetype)
ZA_DETAIL_PROPERTY(ZaDb::LineWeight, ZaDb::LineWeight, connectionLineWeight, setConnectionLineWeight,
                   m_connectionLineWeight)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, connectionLineColor, setConnectionLineColor, m_connectionColor)
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, connectionLineTypeId, setConnectionLineTypeId,
                   m_connectionLinetype)
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, viewLabelTextStyleId, setViewLabelTextStyleId, m_labelTextStyle)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, viewLabelTextColor, setViewLabelTextColor, m_labelTextColor)
ZA_DETAIL_PROPERTY(double, double, viewLabelTextHeight, setViewLabelTextHeight, m_labelTextHeight)
ZA_DETAIL_PROPERTY(double, double, viewLabelOffset, setViewLabelOffset, m_labelOffset)
ZA_DETAIL_PROPERTY(ZaDbModelDocViewStyle::AttachmentPoint, AttachmentPoint, viewLabelAttachment,
                   setViewLabelAttachment, m_labelAttachment)
ZA_DETAIL_PROPERTY(ZaDbModelDocViewStyle::TextAlignment, TextAlignment, viewLabelAlignment, setViewLabelAlignment,
                   m_labelAlignment)
ZA_DETAIL_PROPERTY(ZaDbDetailViewStyle::ModelEdge, ModelEdge, modelEdge, setModelEdge, m_modelEdge)
ZA_DETAIL_PROPERTY(ZaDb::LineWeight, ZaDb::LineWeight, borderLineWeight, setBorderLineWeight, m_borderLineWeight)
ZA_DETAIL_PROPERTY(ZaCmColor, const ZaCmColor&, borderLineColor, setBorderLineColor, m_borderColor)
ZA_DETAIL_PROPERTY(ZaDbObjectId, const ZaDbObjectId&, borderLineTypeId, setBorderLineTypeId, m_borderLinetype)
#undef ZA_DETAIL_PROPERTY

bool ZaDbDetailViewStyle::showArrows() const { return assertReadEnabled(), (detailImpl()->m_identifierPlacement & 2) != 0; }
// Arrows are bit 2 of the placement number, so setIdentifierPlacement() decides them too. Only
// that bit changes here: placement 1 becomes 3 when switched on, and 3 becomes 1 when switched
// off.
ZaResult ZaDbDetailViewStyle::setShowArrows(bool on) {
  // The cast holds because the constructor installs a ZaDbDetailViewStyleImpl. The call also
  // checks write access, so it has to come before the member is touched.
  ZaDbDetailViewStyleImpl* d = static_cast<ZaDbDetailViewStyleImpl*>(changeForRecompute());
  d->m_identifierPlacement = on ? (d->m_identifierPlacement | 2) : (d->m_identifierPlacement & ~2);
  return eOk;
}

bool ZaDbDetailViewStyle::showViewLabel() const { return assertReadEnabled(), (detailImpl()->m_detailFlags & 2) != 0; }
// The label switch is bit 2 of m_detailFlags and the other bits are kept: the default 3 becomes 1
// when the label is hidden and 3 again when it is shown.
ZaResult ZaDbDetailViewStyle::setShowViewLabel(bool on) {
  ZaDbDetailViewStyleImpl* d = static_cast<ZaDbDetailViewStyleImpl*>(changeForRecompute());
  d->m_detailFlags = on ? (d->m_detailFlags | 2) : (d->m_detailFlags & ~2);
  return eOk;
}

ZaString ZaDbDetailViewStyle::viewLabelPattern() const { return assertReadEnabled(), detailImpl()->m_labelPattern; }
ZaString ZaDbDetailViewStyle::getViewLabelPattern(ZaDbField* field) const {
  assertReadEnabled();
  if (field) throw ZaError(eNotImplementedYet);
  return detailImpl()->m_labelPattern;
}
// Does not call changeForRecompute(): the base routine first compares the texts, and a call that
// changes nothing must leave the recompute marker alone. m_labelPattern goes in by reference and
// is updated there.
ZaResult ZaDbDetailViewStyle::setViewLabelPattern(const ZaString& pattern, const ZaDbField* field) {
  assertWriteEnabled();
  return detailImpl()->setViewLabelPattern(this, detailImpl()->m_labelPattern, pattern, field);
}

void ZaDbDetailViewStyleImpl::setDefault(ZaDbObject* object, ZaDbDatabase* db) {
  // The base runs first because it rejects a null object or one that is not a view style before
  // any detail member changes.
  ZaDbModelDocViewStyleImpl::setDefault(object, db);
  // The base resolved the database only in its own parameter, so a null db has to be resolved
  // again before it is used below.
  db = databaseFor(object, db);
  const ZaCmColor byLayer(ZaCmEntityColor::kByLayer);
  // 3 sets bits 1 and 2, and bit 2 is the one showViewLabel() tests, so a default style shows its
  // label.
  m_detailFlags = 3;
  m_identifierStyle = m_labelTextStyle = db->getTextStyleStandardId();
  m_identifierColor = m_arrowSymbolColor = m_boundaryColor = m_labelTextColor = m_connectionColor = m_borderColor =
      byLayer;
  m_arrowSymbol = ZaDbObjectId::kNull;
  m_reservedText.empty();
  m_identifierOffset = 0.36;
  m_boundaryLinetype = m_connectionLinetype = m_borderLinetype = db->getLinetypeContinuousId();
  m_boundaryLineWeight = m_connectionLineWeight = m_borderLineWeight = ZaDb::LineWeight(25);
  m_labelAlignment = ZaDbModelDocViewStyle::kAlignCenter;
  m_modelEdge = ZaDbDetailViewStyle::kSmooth;
  const bool metric = isMetric(db);
  // Sizes follow the drawing's measurement: a metric drawing gets 5.0 for these three heights and
  // 15.0 for the label offset, an English one 0.24 and 0.75.
  m_identifierHeight = m_arrowSymbolSize = m_labelTextHeight = metric ? 5.0 : 0.24;
  m_identifierPlacement = metric ? ZaDbDetailViewStyle::kOutsideBoundaryWithLeader
                                 : ZaDbDetailViewStyle::kOnBoundaryWithLeader;
  m_labelAttachment = metric ? ZaDbModelDocViewStyle::kAboveView : ZaDbModelDocViewStyle::kBelowView;
  m_labelOffset = metric ? 15.0 : 0.75;
  m_labelPattern = metric ? vlit::kDetailLabelMetric : vlit::kDetailLabelImperial;
}

// A style that already has an object id is returned as it is, with db and name unused, though an
// empty name is refused even then. The database is required only when the style really has to be
// added.
ZaDbObjectId ZaDbDetailViewStyle::postViewStyleToDb(ZaDbDatabase* db, const ZaString& name) {
  if (name.isEmpty()) throw ZaError(eInvalidInput);
  if (!objectId().isNull()) return objectId();
  if (!db) throw ZaError(eNoDatabase);
  return addToDictionary(this, db->getDetailViewStyleDictionaryId(true), name);
}

ZaDbObjectId ZaDbDetailViewStyle::defaultDetailViewStyle(ZaDbDatabase* db, bool createIfNotFound) {
  if (!db) throw ZaError(eNoDatabase);
  const ZaDbObjectId current = db->getCVIEWDETAILSTYLE();
  // With createIfNotFound false the stored id is returned even when it is null or erased, so such
  // callers must check it.
  if ((!current.isNull() && !current.isErased()) || !createIfNotFound) return current;
  const ZaDbObjectId id = standardStyle(db, db->getDetailViewStyleDictionaryId(true), desc());
  // Making the standard style current lets the next call return through the test above, without
  // another dictionary lookup.
  db->setCVIEWDETAILSTYLE(id);
  return id;
}

ZaSmartPtr<ZaDbObject> ZaDbDetailViewStyle::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                      bool primary) const {
  // The getter is passed as a member pointer because the base calls it on two databases, the
  // source and the destination.
  return cloneIntoStyleDictionary(mapping, owner, primary, &ZaDbDatabase::getDetailViewStyleDictionaryId);
}
