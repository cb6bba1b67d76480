// Text, attributes and MText under annotation scales: their context data
// store and loading one scale's values into the entity.
#include "text/ZaDbTextFields.h"
#include "entities/text/ZaDbAttribute.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextAnnotation.h"
#include "entities/text/ZaDbTextObjectContextData.h"

// Keeps the values that single-line text and MText hold for each annotation scale in step with the
// entity's own fields. Loading one scale's values multiplies the entity's height and overwrites
// its placement, so code that walks the scales has to start each step from a saved height. Moving
// a text and placing it again on close share one pattern: load a scale, run the ordinary
// single-scale routine, store the result back in that scale's data. On close the base class goes
// first and changed scale data is saved last. MText loads its frame size and columns as well.
std::shared_ptr<ZaDbObjectContextDataManager> zaDbTextNewContextDataManager() {
  return std::make_shared<ZaDbObjectContextDataManager>();
}

namespace ZaDbTextScaleDataDetail {
/// defaultData's scale over data's; 1 unless both have one.
double heightFactor(const ZaDbObjectContextData* data, const ZaDbObjectContextData* defaultData) {
  double s = 1.0, ds = 1.0;
  if (!data || !defaultData) return 1.0;
  if (!ZaDbTextAnnotation::scaleOf(data, s) || !ZaDbTextAnnotation::scaleOf(defaultData, ds)) return 1.0;
  // Data of scale 0.5 against a default of scale 1 gives 1 / 0.5 = 2, so a height of 2.5 becomes 5
  // at that scale.
  return ds / s;
}
}  // namespace ZaDbTextScaleDataDetail

// ----- Single-line text and attributes -----

ZaDbObjectContextDataManager* ZaDbTextImpl::contextDataManager() const {
  return ZaDbTextAnnotation::managerOf(*this, m_contextData.get(), m_contextDataRead);
}

// Goes straight to the stored manager instead of through managerOf, and sets the flag that
// contextDataManager passes to managerOf. The result can be null.
ZaDbObjectContextDataManager* ZaDbTextImpl::filedContextDataManager() {
  m_contextDataRead = true;
  return m_contextData.get();
}

// Needs both the xdata mark and at least one stored piece of data. decomposeForSave relies on the
// difference: a text with the mark but no data gets its marker written anew.
bool ZaDbTextImpl::isAnnotative() const {
  ZaDbObjectContextDataManager* mgr = contextDataManager();
  return mgr && !mgr->isEmpty() && isAnnotativeByXdata();
}

// Expects m_height to be the height at defaultData's scale. The factor is multiplied in, so a
// second call without resetting m_height scales the height twice. The height changes even if data
// turns out not to be text data; rotation, points and horizontal mode then stay. Vertical mode and
// elevation are not part of the data and keep the entity's values.
void ZaDbTextImpl::copyFromContextData(ZaDbObject*, ZaDbObjectContextData* data, ZaDbObjectContextData* defaultData) {
  m_height *= ZaDbTextScaleDataDetail::heightFactor(data, defaultData);
  ZaSmartPtr<ZaDbTextObjectContextData> text = ZaDbTextObjectContextData::cast(data);
  if (!text) return;
  m_rotation = text->rotation();
  m_position = text->positionInEcs();
  m_alignmentPoint = text->alignmentPointInEcs();
  m_horizontalMode = std::uint8_t(text->horizontalMode());
}

// The data holds a flat point in the text's own plane, so the entity's elevation is added before
// the change to world coordinates.
ZaGePoint3d ZaDbTextImpl::positionFor(const ZaDbTextObjectContextData* data) const {
  if (!data) return position();
  const ZaGePoint2d p = data->positionInEcs();
  return toWcs(ZaGePoint3d(p.x, p.y, m_elevation));
}

// Maps the data of each scale by running transformText on this object with that scale's values
// loaded, then puts the entity's placement back. It must run before the entity's own
// transformText, because each pass starts from the normal, elevation and thickness the entity had
// before the move.
void ZaDbTextImpl::transformAnnotations(ZaDbText* text, const ZaGeMatrix3d& m, bool mirrorText, bool upsideDown,
                                        ZaGiContext& measure, const ZaGiTextStyle& style) {
  ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(text);
  if (!store || store->getDataCount() == 0) return;
  const double h0 = m_height, z0 = m_elevation, t0 = m_thickness;
  const std::uint8_t flags0 = m_generationFlags;
  const ZaGeVector3d n0 = m_normal;
  ZaSmartPtr<ZaDbObjectContextData> fallback = store->getDefaultContextData();
  // The entity's own values, kept in a data object of the first data's scale.
  ZaSmartPtr<ZaDbTextObjectContextData> own =
      ZaDbTextObjectContextData::cast(store->entries().front().second->clone().get());
  // Nothing has been changed up to here, so a first entry that is not text data leaves the text
  // and its store as they were.
  if (!own) return;
  own->copyFrom(text);
  for (ZaDbContextDataSubManager::Entry& entry : store->entries()) {
    ZaDbObjectContextData* data = entry.second.get();
    // A store without a default piece of data uses its first entry instead.
    if (!fallback) fallback = entry.second;
    // copyFromContextData multiplies the height and transformText scales it again, so each entry
    // starts from the saved one.
    m_height = h0;
    copyFromContextData(text, data, own.get());
    // The data carries no elevation, and the previous pass has already moved it.
    m_elevation = z0;
    transformText(m, mirrorText, upsideDown, false, measure, style);
    data->copyFrom(text);
    // A mirroring matrix toggles the generation flags. Without this reset, a second entry would
    // toggle them back, and it would also be mapped from the normal that the first pass left.
    m_generationFlags = flags0, m_normal = n0, m_thickness = t0;
  }
  // Brings back rotation, both points and horizontal mode. The height factor applied here has no
  // effect, as the next line overwrites the height.
  copyFromContextData(text, own.get(), fallback.get());
  m_height = h0, m_elevation = z0;
}

// Without data the entity's own rotation counts, as positionFor does for the position.
double ZaDbTextImpl::rotationFor(const ZaDbTextObjectContextData* data) const {
  return data ? data->rotation() : m_rotation;
}

namespace ZaDbTextScaleDataDetail {
/// A text outside any database with `r`'s values, so that its setters
/// write its own fields (no scale data of its own).
ZaSmartPtr<ZaDbText> alignmentWorker(const ZaDbTextImpl& r) {
  ZaSmartPtr<ZaDbText> worker(new ZaDbText, kZaRxObjAttach);
  // Most fields are written directly; only the string and the normal go through setters.
  ZaDbTextImpl* w = ZaDbTextImpl::getImpl(worker.get());
  w->m_textStyle = r.m_textStyle;
  w->m_elevation = r.m_elevation, w->m_height = r.m_height, w->m_rotation = r.m_rotation;
  w->m_widthFactor = r.m_widthFactor, w->m_oblique = r.m_oblique;
  w->m_position = r.m_position, w->m_alignmentPoint = r.m_alignmentPoint;
  w->m_generationFlags = r.m_generationFlags;
  w->m_horizontalMode = r.m_horizontalMode, w->m_verticalMode = r.m_verticalMode;
  w->setTextString(r.getString());
  worker->setNormal(r.normal());
  return worker;
}
}  // namespace ZaDbTextScaleDataDetail

// Runs the ordinary alignment once for each scale on a separate worker text, so the entity's own
// points and height stay untouched. It does nothing without a database or scale data.
void ZaDbTextImpl::adjustAlignmentContext(ZaDbText* text, ZaDbDatabase* db) {
  ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(text);
  if (!store || store->getDataCount() == 0 || !db) return;
  const double h0 = m_height;
  ZaSmartPtr<ZaDbObjectContextData> fallback = store->getDefaultContextData();
  ZaSmartPtr<ZaDbText> worker = ZaDbTextScaleDataDetail::alignmentWorker(*this);
  ZaDbTextImpl* w = getImpl(worker.get());
  for (ZaDbContextDataSubManager::Entry& entry : store->entries()) {
    ZaDbObjectContextData* data = entry.second.get();
    if (!fallback) fallback = entry.second;
    // The worker's height goes from the default scale to this entry's, so the alignment is worked
    // out at the size this scale shows.
    w->copyFromContextData(worker.get(), data, fallback.get());
    worker->adjustAlignment(db);
    data->copyFrom(worker.get());
    // With a default scale of 1 and an entry of 0.5, a height of 2.5 is now 5. The next entry has
    // to start from 2.5 again.
    if (h0 > 0) w->m_height = h0;
  }
}

namespace ZaDbTextScaleDataDetail {
/// The text data of each scale of `from` copied into `to`'s store (made
/// when missing).
void copyScaleData(const ZaDbContextDataSubManager& from, ZaDbObjectContextDataManager& to) {
  ZaDbContextDataSubManager* store = to.getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!store) {
    store = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
    to.addSubManager(store);
  }
  // The cast is there only to reach entries(); the source store is read, not changed.
  for (const ZaDbContextDataSubManager::Entry& entry : const_cast<ZaDbContextDataSubManager&>(from).entries()) {
    ZaSmartPtr<ZaDbTextObjectContextData> src = ZaDbTextObjectContextData::cast(entry.second.get());
    // Entries that are not text data are passed over, so the target may end up with fewer scales.
    if (!src) continue;
    ZaSmartPtr<ZaDbTextObjectContextData> copy = ZaDbTextObjectContextData::createObject();
    if (const ZaDbObjectContext* context = src->context()) copy->setContext(*context);
    copy->setIsDefault(src->isDefaultContextData());
    copy->setHorizontalMode(src->horizontalMode());
    copy->setRotation(src->rotation());
    copy->setPositionInEcs(src->positionInEcs());
    copy->setAlignmentPointInEcs(src->alignmentPointInEcs());
    store->addContextData(copy.get());
  }
}
}  // namespace ZaDbTextScaleDataDetail

// General entity properties come first, then the text fields one by one, then the scale data. An
// attribute without a scale store leaves this text's store alone.
void ZaDbText::copyFromAttribute(const ZaDbAttribute* attribute) {
  assertWriteEnabled();
  setPropertiesFrom(attribute);
  const ZaDbTextImpl* a = ZaDbTextImpl::getImpl(attribute);
  ZaDbTextImpl* t = textImpl();
  t->m_horizontalMode = a->m_horizontalMode, t->m_verticalMode = a->m_verticalMode;
  t->m_height = a->m_height, t->m_rotation = a->m_rotation;
  t->m_widthFactor = a->m_widthFactor, t->m_oblique = a->m_oblique;
  t->setTextString(a->getTextString());
  t->m_generationFlags = a->m_generationFlags, t->m_elevation = a->m_elevation;
  t->m_position = a->m_position, t->m_alignmentPoint = a->m_alignmentPoint;
  t->m_normal = a->normal();
  t->m_thickness = a->thickness();
  t->m_textStyle = a->m_textStyle;
  const ZaDbContextDataSubManager* from = ZaDbTextAnnotation::scaleStore(attribute);
  if (ZaDbObjectContextDataManager* to = from ? t->contextDataManager() : nullptr)
    ZaDbTextScaleDataDetail::copyScaleData(*from, *to);
}

// Erased texts, texts being undone and texts of a drawing still loading are left out, so closing
// them does not move their points or reread their fields.
bool ZaDbText::graphicsChangedOnClose() const {
  ZaDbDatabase* db = database();
  const ZaDbTextImpl* r = textImpl();
  return isWriteEnabled() && r->hasFlag(ZaDbObjectImpl::kModifiedGraphics) && !r->hasFlag(ZaDbObjectImpl::kUndoing) &&
         !isErased() && db && !db->isDatabaseLoading();
}

void ZaDbText::subClose() {
  // Text changed in its graphics is placed again at every scale it has
  // data for, then by its own values.
  if (graphicsChangedOnClose()) {
    // Goes before the entity's own alignment, since the worker is filled from the entity's present
    // fields.
    textImpl()->adjustAlignmentContext(this, database());
    adjustAlignment(nullptr);
    // The text shows what its field shows now.
    ZaDbTextFields::refreshFromField(this, textImpl()->m_text);
  }
  ZaDbEntity::subClose();
  ZaDbTextAnnotation::saveChangedData(this);
}

// ----- MText -----

void ZaDbMText::subClose() {
  ZaDbMTextImpl* r = mtextImpl();
  ZaDbDatabase* db = database();
  // Both steps below need these conditions. The style step also asks for a new object, the field
  // step for changed graphics.
  const bool editing = isWriteEnabled() && !r->hasFlag(ZaDbObjectImpl::kUndoing) && !isErased() && db &&
                       !db->isDatabaseLoading();
  // A new MText made without a style takes the drawing's current one (one
  // read from a file keeps what the file gave).
  if (editing && isNewObject() && r->m_textStyle.isNull() && !ZaDbTextFields::readingDrawing(db)) {
    // The cache is cleared ahead of the change of style or contents, so that no result worked out
    // from the old ones is used again.
    r->clearCache();
    r->m_textStyle = ZaDbDatabaseImpl::getImpl(db)->getTEXTSTYLE();
  }
  if (editing && r->hasFlag(ZaDbObjectImpl::kModifiedGraphics)) {
    r->clearCache();
    ZaDbTextFields::refreshFromField(this, r->renderData.contents);
  }
  ZaDbEntity::subClose();
  ZaDbTextAnnotation::saveChangedData(this);
}

ZaDbObjectContextDataManager* ZaDbMTextImpl::contextDataManager() const {
  return ZaDbTextAnnotation::managerOf(*this, m_contextData.get(), m_contextDataRead);
}

ZaDbObjectContextDataManager* ZaDbMTextImpl::filedContextDataManager() {
  m_contextDataRead = true;
  return m_contextData.get();
}

// The same two conditions as for single-line text: stored data and the xdata mark.
bool ZaDbMTextImpl::isAnnotative() const {
  ZaDbObjectContextDataManager* mgr = contextDataManager();
  return mgr && !mgr->isEmpty() && isAnnotativeByXdata();
}

// Unlike the single-line version, a missing data object counts as scale 1 in the height factor,
// and the placement and columns are taken only when both objects are present.
void ZaDbMTextImpl::copyFromContextData(ZaDbObject*, ZaDbObjectContextData* data, ZaDbObjectContextData* defaultData) {
  ZaSmartPtr<ZaDbMTextObjectContextData> a = ZaDbMTextObjectContextData::cast(data);
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> b = ZaDbAnnotScaleObjectContextData::cast(defaultData);
  double sa = 1.0, sb = 1.0;
  // A scale that cannot be read ends the call before anything is changed.
  if ((a && a->getScale(sa) != eOk) || (b && b->getScale(sb) != eOk)) return;
  // Keeps the division below away from zero: a scale of practically nothing counts as 1.
  if (std::abs(sa) <= 1e-10) sa = 1.0;
  if (std::abs(sb) <= 1e-10) sb = 1.0;
  renderData.textHeight = renderData.textHeight * sb / sa;
  clearCache();
  if (!a || !b) return;
  const ZaMTextRendererData& r = a->renderData();
  renderData.attachment = r.attachment, renderData.direction = r.direction, renderData.normal = r.normal;
  renderData.location = r.location;
  renderData.actualWidth = r.actualWidth, renderData.actualHeight = r.actualHeight;
  renderData.definedHeight = r.definedHeight, renderData.definedWidth = r.definedWidth;
  const ZaColumnsData& c = a->columnsData();
  columns.type = c.type;
  // Data without columns changes only the type; the other column settings stay in place but do not
  // count for type 0.
  if (c.type == 0) return;
  columns.count = c.count, columns.width = c.width, columns.gutter = c.gutter;
  columns.autoHeight = c.autoHeight, columns.flowReversed = c.flowReversed;
  // Emptied first, since the loop below appends; otherwise heights of the scale loaded before
  // would stay in front.
  columns.heights.setLogicalLength(0);
  if (c.autoHeight || c.type != 2) return;
  // Gives exactly count heights. With a count of 3 and stored heights 10 and 8, the result is 10,
  // 8, 0.
  for (int i = 0; i < c.count; ++i) columns.heights.append(unsigned(i) < c.heights.length() ? c.heights[unsigned(i)] : 0.0);
}

// Works out one scale's values into the caller's objects and leaves the MText itself unchanged.
// Here scale is the finished height factor, not an annotation scale, and the normal in render is
// left as the caller set it.
void ZaDbMTextImpl::applyContextData(const ZaDbMTextObjectContextData& data, double scale, ZaMTextRendererData& render,
                                     ZaColumnsData& cols) const {
  const ZaMTextRendererData& r = data.renderData();
  render.location = r.location, render.attachment = r.attachment, render.direction = r.direction;
  render.actualWidth = r.actualWidth, render.actualHeight = r.actualHeight;
  render.definedHeight = r.definedHeight, render.definedWidth = r.definedWidth;
  render.textHeight = scale * renderData.textHeight;
  const ZaColumnsData& c = data.columnsData();
  if (c.type == 0) {
    cols = columns;
    return;
  }
  // Starts from an empty object, so no column heights from the caller remain.
  cols = ZaColumnsData();
  cols.type = c.type, cols.autoHeight = c.autoHeight, cols.count = c.count;
  cols.flowReversed = c.flowReversed, cols.gutter = c.gutter, cols.width = c.width;
  // With columns, the width of one column replaces the defined width copied above.
  render.definedWidth = c.width;
  if (c.type == 2 && !c.autoHeight)
    for (int i = 0; i < c.count; ++i) cols.heights.append(unsigned(i) < c.heights.length() ? c.heights[unsigned(i)] : 0.0);
}
