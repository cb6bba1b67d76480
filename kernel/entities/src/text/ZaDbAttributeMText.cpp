// Multiline attributes and attributes made from block definitions: the
// embedded MText kept in line with the single-line data, the conversions
// between the two forms and the copy of a definition placed by the block
// reference's transform.
#include <cmath>
#include <string>
#include <vector>

#include "runtime/gi/GiCommonDraw.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/text/ZaDbAttributeTextCodes.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "text/ZaDbTextAnnotation.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextFields.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbAttributeMTextDetail {
/// The annotative data of a multiline attribute's DWG record: one extended
/// data record in its binary form (group code less 1000, then the value),
/// the marker string and a brace group of two 16-bit 1s, 41 bytes:
///   00 0E 00 'A' 00 'n' 00 ... 'a' 00   1000 "AnnotativeData"
///   02 00  46 01 00  46 01 00  02 01     {  1  1  }
std::vector<std::uint8_t> annotativeDataBlock() {
  const std::wstring marker = ZaDbFileLiterals::kAnnotativeMarkerData;
  // The length is stored low byte first and counts characters, not bytes. For the 14 characters of
  // the marker the block has 3 header bytes, 28 bytes of text and 10 for the brace group, 41 in
  // all.
  std::vector<std::uint8_t> out{0x00, std::uint8_t(marker.size()), std::uint8_t(marker.size() >> 8)};
  // Each character takes exactly two bytes whatever the size of wchar_t, which differs between
  // platforms.
  for (wchar_t c : marker) {
    out.push_back(std::uint8_t(c & 0xFF));
    out.push_back(std::uint8_t((c >> 8) & 0xFF));
  }
  for (std::uint8_t b : {0x02, 0x00, 0x46, 0x01, 0x00, 0x46, 0x01, 0x00, 0x02, 0x01}) out.push_back(b);
  return out;
}

ZaDbMTextImpl* mtextImplOf(const ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

/// A copy of `m` outside any database.
ZaSmartPtr<ZaDbMText> copyOf(const ZaDbMText* m) {
  // An attribute needs an MText of its own: setAttributeFromBlock later moves it and replaces its
  // contents, which must not reach the definition.
  ZaSmartPtr<ZaDbMText> copy(new ZaDbMText, kZaRxObjAttach);
  const ZaDbMTextImpl* from = mtextImplOf(m);
  ZaDbMTextImpl* to = mtextImplOf(copy.get());
  to->setPropertiesFrom(from, false);
  to->renderData = from->renderData;
  to->background = from->background;
  to->columns = from->columns;
  to->m_textStyle = from->m_textStyle;
  // The annotative marking goes along; the attribute gives the scale data.
  if (ZaSmartPtr<ZaResBuf> xd = m->xData()) copy->setXData(xd.get());
  return copy;
}

/// The object's annotative extension; null when its class has none.
ZaSmartPtr<ZaDbAnnotativeObjectPE> annotativePE(const ZaDbObject* object) {
  const ZaRxClass* cls = ZaDbAnnotativeObjectPE::desc();
  // The attach flag takes over the reference that queryX hands out, so it is released when x goes
  // out of scope.
  ZaRxObjectPtr x(cls ? object->queryX(cls) : nullptr, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbAnnotativeObjectPE>(dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get()));
}

/// Through the extension, else the object's own record.
bool isAnnotative(const ZaDbObject* object) {
  if (ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = annotativePE(object)) return pe->annotative(object);
  return ZaDbSystemInternals::getImpl(object)->isAnnotative();
}

void setAnnotative(ZaDbObject* object, bool on) {
  // An object without the extension is left as it is, with no error.
  if (ZaSmartPtr<ZaDbAnnotativeObjectPE> pe = annotativePE(object)) pe->setAnnotative(object, on);
}

/// Whether the block that holds the definition is annotative.
bool ownerBlockIsAnnotative(const ZaDbAttributeDefinition* definition) {
  const ZaDbObjectId owner = definition->ownerId();
  ZaSmartPtr<ZaDbObject> object;
  // A definition without an owner, or with one that cannot be opened, counts as lying in a plain
  // block.
  if (owner.isNull() || owner.openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  return block && isAnnotative(block.get());
}

/// The scale of annotation data; 1 without one (or for a zero scale).
double scaleOr1(const ZaDbObjectContextData* data) {
  double s = 1.0;
  return data && ZaDbTextAnnotation::scaleOf(data, s) ? s : 1.0;
}

/// An attribute from an annotative definition takes the current scale,
/// its height that scale's; from a plain definition of an annotative
/// block, a new attribute that is not constant becomes annotative.
void takeAnnotationScales(ZaDbAttribute* a, const ZaDbAttributeDefinition* d, bool definitionIsAnnotative) {
  // The caller comes here only if the block or the definition is annotative, so in this branch it
  // is the block. An attribute that already has an owner keeps its state.
  if (!definitionIsAnnotative) {
    if (a->ownerId().isNull() && !a->isConstant()) setAnnotative(a, true);
    return;
  }
  // An attribute that already has data for the current scale keeps its height.
  if (ZaDbTextAnnotation::currentContextData(a)) return;
  setAnnotative(a, true);
  // Asked again because the attribute has only just been made annotative; the first query found
  // nothing.
  ZaSmartPtr<ZaDbObjectContextData> current = ZaDbTextAnnotation::currentContextData(a);
  if (!ZaDbMTextAttributeObjectContextData::cast(current.get())) return;
  const double s = scaleOr1(current.get());
  const double ds = scaleOr1(ZaDbTextAnnotation::defaultContextData(d).get());
  // The definition's stored height is that of its default scale.
  const double h = ZaDbTextImpl::getImpl(d)->m_height;
  // The paper height ds * h stays the same while the scale changes. With h = 10 at a default scale
  // of 0.1, a current scale of 0.05 gives 0.1 * 10 / 0.05 = 20.
  if (h > 0.0) a->setHeight(ds * h / s);
}

/// The contents as single-line text: paragraph, underline and overline
/// codes and unescaped braces removed, escaped characters unescaped.
ZaString singleLineOf(ZaString s) {
  // The codes vanish without a space in their place, so "A\PB" becomes "AB".
  for (const wchar_t* code : {L"\\P", L"\\L", L"\\O"}) s.replace(code, L"");
  std::wstring out;
  for (int i = 0; i < s.getLength(); ++i) {
    const wchar_t c = s.getAt(i);
    // The test for i == 0 keeps getAt from being asked for index -1. A brace after a backslash
    // stays for the replacements below: "a\{b" passes through here whole and ends as "a{b".
    if ((c == L'{' || c == L'}') && (i == 0 || s.getAt(i - 1) != L'\\')) continue;
    out += c;
  }
  ZaString r(out.c_str());
  r.replace(L"\\\\", L"\\");
  r.replace(L"\\{", L"{");
  r.replace(L"\\}", L"}");
  return r;
}
}  // namespace ZaDbAttributeMTextDetail

// The member is held as a general entity pointer, so whatever is stored in it must be a ZaDbMText.
// The result is null for single-line text.
ZaDbMText* ZaDbAttributeImpl::mtext() const { return static_cast<ZaDbMText*>(m_mtext.get()); }

// While an MText exists its contents are the text, not m_text, so edits made in the MText show up
// here.
ZaString ZaDbAttributeImpl::getTextString() const {
  if (!m_mtext) return ZaDbTextImpl::getTextString();
  return ZaDbAttributeTextCodes::convertToText(mtext()->contents(), true, false);
}

// Both forms are written, so that the single-line text and the MText do not drift apart.
void ZaDbAttributeImpl::setTextString(const ZaString& text) {
  ZaDbTextImpl::setTextString(text);
  if (m_mtext) mtext()->setContents(ZaDbAttributeTextCodes::convertToMText(text, false));
}

/// The y axis turned by `rotation`, in world coordinates.
ZaGeVector3d ZaDbAttributeImpl::upDirection(double rotation) const {
  // The rotation is applied in the text's own plane first; ecs() then takes the vector into world
  // coordinates.
  ZaGeVector3d u = ZaGeVector3d::kYAxis;
  u.rotateBy(rotation, ZaGeVector3d::kZAxis);
  return u.transformBy(ecs());
}

ZaGePoint3d ZaDbAttributeImpl::mtextLocationFor(const ZaDbTextObjectContextData* data) const {
  // Default data is treated like none, so the text's own fields decide.
  if (data && data->isDefaultContextData()) data = nullptr;
  // Left-aligned baseline text is placed by its baseline, while the MText hangs from its top, so
  // the point moves up by one height. At (0, 0) with height 2.5 the result is (0, 2.5) for
  // rotation 0 and (-2.5, 0) for 90 degrees.
  if (m_horizontalMode == 0 && m_verticalMode == 0) return positionFor(data) + upDirection(rotationFor(data)) * m_height;
  if (!data) return alignmentPoint();
  // The scale's alignment point is two-dimensional in the text's plane, so the elevation is added
  // before the change to world coordinates.
  const ZaGePoint2d a = data->alignmentPointInEcs();
  return toWcs(ZaGePoint3d(a.x, a.y, m_elevation));
}

// Keeps the MText's place in step after the text's position changes, either for one annotation
// scale or, with null, for the text itself.
void ZaDbAttributeImpl::positionSet(const ZaDbTextObjectContextData* data) {
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> attr =
      ZaDbMTextAttributeObjectContextData::cast(const_cast<ZaDbTextObjectContextData*>(data));
  if (ZaSmartPtr<ZaDbMTextObjectContextData> md = attr ? attr->getMTextObjectContextData() : nullptr)
    md->setLocation(mtextLocationFor(data));
  // The MText itself follows only the default position; a change for another scale ends with that
  // scale's own data.
  if (!m_mtext || (data && !data->isDefaultContextData())) return;
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->clearCache();
  mtext()->setLocation(mtextLocationFor(nullptr));
}

/// The MText's rotation; for text mirrored in x the normal turns over.
double ZaDbAttributeImpl::mtextRotation(ZaGeVector3d& normal) const {
  // The normal is an output as well: callers must use it together with the returned angle, since
  // for mirrored text the two change as a pair.
  normal = m_normal;
  if (!isMirroredInX()) return m_rotation;
  normal = -m_normal;
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  x = -x;
  x.transformBy(ecs()).transformBy(ZaGeMatrix3d::worldToPlane(normal));
  // The reversed x axis is measured in the plane of the turned normal. With plane axes by the DXF
  // arbitrary axis rule, a normal of (0, 0, 1) and 30 degrees become (0, 0, -1) and 330 degrees.
  return ZaGeVector3d::kXAxis.angleTo(x, ZaGeVector3d::kZAxis);
}

namespace ZaDbAttributeMTextDetail {
/// An annotative record's new MText is annotative too.
void makeAnnotativeLike(ZaDbMText* m, const ZaDbAttributeImpl* r) {
  if (!r->isAnnotative()) return;
  // The embedded MText is not a database object of its own, so it is given the record's database
  // before it is made annotative.
  mtextImplOf(m)->setDatabase(r->database());
  setAnnotative(m, true);
}

/// The text height of an annotative MText at its current scale when that
/// is not the default one.
double mtextHeightAtScale(const ZaDbMText* m, double height) {
  if (!isAnnotative(m)) return height;
  ZaSmartPtr<ZaDbObjectContextData> current = ZaDbTextAnnotation::currentNonDefaultData(m);
  double s = 1.0;
  if (!current || !ZaDbTextAnnotation::scaleOf(current.get(), s)) return height;
  // A height of 2 at default scale 1 becomes 1 * 2 / 0.5 = 4 when the current scale is 0.5.
  return scaleOr1(ZaDbTextAnnotation::defaultContextData(m).get()) * height / s;
}
}  // namespace ZaDbAttributeMTextDetail

// Replaces the MText's per-scale data with that held by the attribute's own context data.
void ZaDbAttributeImpl::propagateContextDataToMText() {
  ZaDbObjectContextDataManager* own = contextDataManager();
  ZaDbContextDataSubManager* from = own ? own->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  ZaDbObjectContextDataManager* theirs = m_mtext ? ZaDbSystemInternals::getImpl(mtext())->contextDataManager() : nullptr;
  // If the attribute has no scale data, or the MText has no manager, the MText's data is left
  // alone.
  if (!from || from->getDataCount() == 0 || !theirs) return;
  ZaDbContextDataSubManager* to = theirs->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!to) {
    to = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
    theirs->addSubManager(to);
  } else {
    // Emptied first, so that scales the attribute no longer has do not linger in the MText.
    to->removeAllContextData(true);
  }
  for (ZaDbObjectContextDataIterator it(from); !it.done(); it.next()) {
    ZaSmartPtr<ZaDbMTextAttributeObjectContextData> data = ZaDbMTextAttributeObjectContextData::cast(it.contextData().get());
    // Entries that carry no MText part are passed over.
    if (ZaSmartPtr<ZaDbMTextObjectContextData> md = data ? data->getMTextObjectContextData() : nullptr)
      to->addContextData(md.get());
  }
}

// Brings the MText in line with the single-line data, creating it if there is none. Placement,
// height, style and attachment are overwritten on each call, so a change to one of these made only
// in the MText is lost; the contents of an existing MText are kept apart from the width factor.
void ZaDbAttributeImpl::updateMTextAttribute(bool ownerIsAttribute) {
  if (!m_mtext) {
    m_mtext = ZaSmartPtr<ZaDbEntity>(new ZaDbMText, kZaRxObjAttach);
    ZaDbAttributeMTextDetail::makeAnnotativeLike(mtext(), this);
    // The single-line codes become MText codes, so that the text string
    // reads back as it was.
    mtext()->setContents(ZaDbAttributeTextCodes::convertToMText(ownerIsAttribute ? m_text : m_tag, false));
  }
  ZaDbMText* m = mtext();
  ZaDbAttributeMTextDetail::mtextImplOf(m)->isAttributeText = true;
  ZaDbAttributeMTextDetail::mtextImplOf(m)->setPropertiesFrom(this, true);
  ZaString contents = m->contents();
  // The contents are set again only when the width factor altered them.
  if (ZaDbAttributeTextCodes::applyWidthFactor(contents, m_widthFactor)) m->setContents(contents);
  ZaGeVector3d normal;
  // This call also fills in normal, so it must come before setNormal.
  const double rotation = mtextRotation(normal);
  m->setLocation(mtextLocationFor(nullptr));
  m->setNormal(normal);
  m->setRotation(rotation);
  // A height of zero or less is not passed on; the MText keeps the height it has.
  if (m_height > 0.0) m->setTextHeight(ZaDbAttributeMTextDetail::mtextHeightAtScale(m, m_height));
  m->setTextStyle(m_textStyle);
  m->setAttachment(ZaDbMText::AttachmentPoint(
      ZaDbAttributeTextCodes::calculateMTextAttachment(m_horizontalMode, m_verticalMode)));
  // Comes last, when the MText certainly exists and, if new, has been made annotative where
  // needed.
  propagateContextDataToMText();
}

void ZaDbAttributeImpl::closeMText(bool ownerIsAttribute) {
  if (!m_mtext) return;
  ZaDbMTextImpl* r = ZaDbAttributeMTextDetail::mtextImplOf(mtext());
  // The cached layout may predate the edits of this open, so it is dropped before anything reads
  // the MText.
  r->clearCache();
  // An MText that carries a field of its own shows what that field shows.
  ZaDbTextFields::refreshFromField(mtext(), r->renderData.contents, database());
  // Follows the field refresh, so the width factor is applied to the refreshed contents.
  updateMTextAttribute(ownerIsAttribute);
}

void ZaDbAttribute::subClose() {
  // Asked before the base class closes, so the answer cannot depend on what that call changes.
  const bool changed = graphicsChangedOnClose();
  ZaDbText::subClose();
  // A saved position no longer holds once the graphics have changed.
  if (changed) attributeImpl()->m_hasSavedPosition = false;
  if (changed) attributeImpl()->closeMText(true);
}

void ZaDbAttributeDefinition::subClose() {
  const bool changed = graphicsChangedOnClose();
  ZaDbText::subClose();
  if (changed) definitionImpl()->m_hasSavedPosition = false;
  // Passing false marks the owner as a definition, whose new MText would start from the tag rather
  // than the text.
  if (changed) definitionImpl()->closeMText(false);
}

// Switches between the two forms; a call for the form already in place does nothing.
void ZaDbAttributeImpl::convertIntoMText(bool toMText, bool ownerIsAttribute) {
  if (toMText && !m_mtext) {
    // Modes 3 and up are the aligned, middle and fit forms of single-line text, which fall back to
    // left here.
    if (m_horizontalMode >= 3) m_horizontalMode = 0;
    // Baseline text becomes top-aligned, and its point moves up one height so that the text stays
    // in place. Left text at (10, 5) with height 2 and no rotation gets the alignment point (10,
    // 7).
    if (m_verticalMode == 0) {
      m_verticalMode = 3;
      // Centred and right-aligned text hangs on its alignment point, other text on its position.
      // Text whose mode was just reset to 0 therefore uses the position.
      const ZaGePoint3d from = m_horizontalMode == 1 || m_horizontalMode == 2 ? alignmentPoint() : position();
      // The sum is in world coordinates, while the setter expects the plane of the text's normal.
      setOcsAlignmentPoint((from + upDirection() * m_height).transformBy(ZaGeMatrix3d::worldToPlane(m_normal)));
    }
    // Must follow the changes above, since the MText's location and attachment are derived from
    // the new modes and point.
    updateMTextAttribute(ownerIsAttribute);
  } else if (!toMText && m_mtext) {
    // The text is taken out before the pointer is dropped, as the MText holds the current
    // contents. Formatting that singleLineOf removes does not come back on a later conversion.
    m_text = ZaDbAttributeMTextDetail::singleLineOf(mtext()->contents());
    m_mtext = nullptr;
  }
}

bool ZaDbAttribute::isMTextAttribute() const {
  assertReadEnabled();
  return attributeImpl()->m_mtext != nullptr;
}

ZaSmartPtr<ZaDbMText> ZaDbAttribute::getMTextAttribute() const {
  assertReadEnabled();
  // Hands out the embedded MText itself, not a copy, so changes made through it reach the
  // attribute; null for a single-line attribute.
  return ZaSmartPtr<ZaDbMText>(attributeImpl()->mtext());
}

void ZaDbAttribute::setMTextAttribute(ZaDbMText* mtext) {
  assertWriteEnabled();
  // The raw contents go into m_text, formatting codes included. Passing null removes the MText and
  // leaves m_text as it was.
  if (mtext) attributeImpl()->m_text = mtext->contents();
  if (mtext) ZaDbAttributeMTextDetail::mtextImplOf(mtext)->isAttributeText = true;
  // The attribute keeps the caller's object itself, so later changes to it show in the attribute.
  attributeImpl()->m_mtext = ZaSmartPtr<ZaDbEntity>(mtext);
}

// ----- Filing of the embedded MText -----

void ZaDbAttributeImpl::dwgOutMultiline(ZaDbDwgFiler* filer) const {
  // The leading byte 1 means single-line and ends the record; dwgInMultiline takes any other value
  // as a sign that an MText follows.
  if (!m_mtext) {
    filer->wrUInt8(1);
    return;
  }
  filer->wrUInt8(std::uint8_t(getTypeAtrribute()));
  // Files carry the MText's entity data (mode, reactors, colour, linetype,
  // plot style, lineweight and their references) before its own fields.
  if (filer->filerType() == ZaDb::kFileFiler) mtext()->ZaDbEntity::dwgOutFields(filer);
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->dwgOutFields(filer);
  // An annotative record has a size, the block, the application id and a closing 0. Without
  // annotation the closing 0 stands where the size would be, and the reader stops there.
  if (isAnnotative()) {
    const std::vector<std::uint8_t> block = ZaDbAttributeMTextDetail::annotativeDataBlock();
    filer->wrInt16(std::int16_t(block.size()));
    filer->wrBytes(block.data(), std::uint32_t(block.size()));
    filer->wrHardPointerId(m_annotativeAppId);
  }
  filer->wrInt16(0);
}

void ZaDbAttributeImpl::dwgInMultiline(ZaDbDwgFiler* filer) {
  // A single-line record also clears an MText left from before, so reading into a used object
  // gives what the stream says.
  if (filer->rdUInt8() == 1) {
    m_mtext = nullptr;
    return;
  }
  if (!m_mtext) m_mtext = ZaSmartPtr<ZaDbEntity>(new ZaDbMText, kZaRxObjAttach);
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->isAttributeText = true;
  // The entity data is present in file streams only; this test must match the one in
  // dwgOutMultiline to keep the two in step.
  if (filer->filerType() == ZaDb::kFileFiler) mtext()->ZaDbEntity::dwgInFields(filer);
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->dwgInFields(filer, ZaDbObjectId());
  const std::uint16_t size = std::uint16_t(filer->rdInt16());
  if (size == 0) return;
  // The block's contents are always the same marker: skipped.
  zadbCheckCount(filer, size, 1);
  std::vector<std::uint8_t> skipped(size);
  filer->rdBytes(skipped.data(), size);
  m_annotativeAppId = filer->rdHardPointerId();
  // A null id is replaced by that of the registered annotative application, looked up in the
  // object's database or, without one, in the filer's.
  if (m_annotativeAppId.isNull()) {
    ZaDbDatabase* db = database() ? database() : filer->database();
    if (db) m_annotativeAppId = db->regAppIdOf(ZaString(ZaDbFileLiterals::kAnnotativeApp));
  }
  // Takes in the closing 0 that the writer puts after the id, so that the next field starts in the
  // right place.
  filer->rdInt16();
}

void ZaDbAttributeImpl::dxfOutMultiline(ZaDbDxfFiler* filer) const {
  const bool bag = filer->filerType() == ZaDb::kBagFiler;
  // File versions up to 31 get no embedded object, so there only the single-line data remains. A
  // bag filer gets it at any version.
  if (!m_mtext || !(bag || int(filer->dwgVersion()) > 31)) return;
  filer->wrEmbeddedObjectStart();
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->dxfOutFields(filer);
}

void ZaDbAttributeImpl::dxfInMultiline(ZaDbDxfFiler* filer, bool ownerIsAttribute) {
  const ZaDb::FilerType type = filer->filerType();
  if (type != ZaDb::kBagFiler && type != ZaDb::kFileFiler) return;
  try {
    if (!filer->atEmbeddedObjectStart()) return;
  } catch (const ZaError& e) {
    // A filer that does not support the question counts as having no embedded object; any other
    // error goes on to the caller.
    if (e.code() != eNotApplicable) throw;
    return;
  }
  // Makes sure an MText exists and takes its defaults from the text fields already read; the
  // groups read next then override them.
  updateMTextAttribute(ownerIsAttribute);
  ZaDbAttributeMTextDetail::mtextImplOf(mtext())->dxfInFields(filer, ZaDbObjectId());
}

void ZaDbAttribute::convertIntoMTextAttribute(bool toMText) {
  assertWriteEnabled();
  attributeImpl()->convertIntoMText(toMText, true);
}

void ZaDbAttribute::updateMTextAttribute() {
  assertWriteEnabled();
  attributeImpl()->updateMTextAttribute(true);
}

namespace ZaDbAttributeMTextDetail {
/// The text values of the definition through the public setters.
void copyTextValues(ZaDbAttribute* a, const ZaDbAttributeDefinition* d) {
  a->setNormal(d->normal());
  a->setPosition(d->position());
  a->setAlignmentPoint(d->alignmentPoint());
  a->setThickness(d->thickness());
  a->setOblique(d->oblique());
  a->setRotation(d->rotation());
  // A definition without a positive height leaves the attribute's height as it is.
  if (d->height() > 0.0) a->setHeight(d->height());
  a->setWidthFactor(d->widthFactor());
  a->mirrorInX(d->isMirroredInX());
  a->mirrorInY(d->isMirroredInY());
  a->setTextStyle(d->textStyle());
  a->setHorizontalMode(d->horizontalMode());
  a->setVerticalMode(d->verticalMode());
}
}  // namespace ZaDbAttributeMTextDetail

// Makes the attribute a copy of the definition and then places it by the block reference's
// transform. The steps build on each other: properties and text values, flags, MText, contents,
// annotation scales and, at the end, the transform.
void ZaDbAttribute::setAttributeFromBlock(const ZaDbAttributeDefinition* definition, const ZaGeMatrix3d& blockTransform) {
  namespace detail = ZaDbAttributeMTextDetail;
  assertWriteEnabled();
  definition->assertReadEnabled();
  const bool blockIsAnnotative = detail::ownerBlockIsAnnotative(definition);
  const bool definitionIsAnnotative = detail::isAnnotative(definition);
  // When neither block nor definition is annotative, the attribute's own marking is removed before
  // the definition's data is copied in.
  if (!blockIsAnnotative && !definitionIsAnnotative && detail::isAnnotative(this)) detail::setAnnotative(this, false);
  setPropertiesFrom(definition, true);
  if (ZaSmartPtr<ZaResBuf> xd = definition->xData()) setXData(xd.get());
  ZaDbAttributeMTextDetail::copyTextValues(this, definition);
  ZaDbAttributeImpl* r = attributeImpl();
  r->m_fieldLength = definition->fieldLength();
  r->m_tag = definition->tag();
  r->setFlag(ZaDbAttributeImpl::kInvisible, definition->isInvisible());
  r->setFlag(ZaDbAttributeImpl::kConstant, definition->isConstant());
  r->setFlag(ZaDbAttributeImpl::kVerifiable, definition->isVerifiable());
  r->setFlag(ZaDbAttributeImpl::kPreset, definition->isPreset());
  r->setFlag(ZaDbAttributeImpl::kLockPosition, definition->lockPositionInBlock());
  // The copy is assigned before the text string is set below, so the text meets the new MText.
  if (ZaSmartPtr<ZaDbMText> m = definition->getMTextAttributeDefinition()) r->m_mtext = ZaDbAttributeMTextDetail::copyOf(m.get());
  setTextString(definition->textString());
  // Needs the height that copyTextValues has set, and may replace it with the height for the
  // current scale.
  if (blockIsAnnotative || definitionIsAnnotative) detail::takeAnnotationScales(this, definition, definitionIsAnnotative);
  // The transform comes last because everything copied so far is in the block's own coordinates.
  setAttributeFromBlock(blockTransform);
}

void ZaDbAttribute::setAttributeFromBlock(const ZaGeMatrix3d& blockTransform) {
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  // Without a database the MIRRTEXT setting cannot be read and counts as off.
  const bool mirrorText = db && ZaDbDatabaseImpl::getImpl(db)->getMIRRTEXT();
  const ZaString text = textString();
  // The text is emptied for the transform and put back below, both through the implementation
  // rather than the entity's setter.
  attributeImpl()->setTextString(ZaString());  // the text's own field stays
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(attributeImpl()->m_textStyle, style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  // The extended data is transformed only if the text was, so the two do not come apart on
  // failure.
  if (attributeImpl()->transformText(blockTransform, mirrorText, false, false, ctx, style) == eOk)
    xDataTransformBy(blockTransform);
  // Runs whether or not the transform succeeded; otherwise a failure would leave the attribute
  // empty.
  attributeImpl()->setTextString(text);
  // The transform worked on the single-line data, so the MText takes its new place, height and
  // rotation from there.
  if (attributeImpl()->m_mtext) attributeImpl()->updateMTextAttribute(true);
}

bool ZaDbAttributeDefinition::isMTextAttributeDefinition() const {
  assertReadEnabled();
  return definitionImpl()->m_mtext != nullptr;
}

ZaSmartPtr<ZaDbMText> ZaDbAttributeDefinition::getMTextAttributeDefinition() const {
  assertReadEnabled();
  // As with the attribute, this is the embedded object itself, or null for a single-line
  // definition.
  return ZaSmartPtr<ZaDbMText>(definitionImpl()->mtext());
}

void ZaDbAttributeDefinition::setMTextAttributeDefinition(ZaDbMText* mtext) {
  assertWriteEnabled();
  if (mtext) ZaDbAttributeMTextDetail::mtextImplOf(mtext)->isAttributeText = true;
  // Unlike setMTextAttribute, this leaves m_text unchanged. Null makes the definition single-line.
  definitionImpl()->m_mtext = ZaSmartPtr<ZaDbEntity>(mtext);
}

void ZaDbAttributeDefinition::convertIntoMTextAttributeDefinition(bool toMText) {
  assertWriteEnabled();
  // False makes a newly created MText start from the tag; converting back puts the MText's
  // contents into m_text, not into the tag.
  definitionImpl()->convertIntoMText(toMText, false);
}

void ZaDbAttributeDefinition::updateMTextAttributeDefinition() {
  assertWriteEnabled();
  definitionImpl()->updateMTextAttribute(false);
}

