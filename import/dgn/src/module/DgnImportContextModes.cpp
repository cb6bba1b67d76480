// The import modes, flags and locks of the import context record on top
// of the stack; without a run each answers its default and a change does
// nothing.
#include "DgnImportContext.h"

namespace KV_DGN_IMPORT {

namespace dgncontextmodes {

// Implements the accessors of ZaDgnImportContext for modes, flags and locks over the record on top
// of the context stack. Most getters read a DgnImportModes member through current() and their
// setters write it through set(), while the ellipse and shape modes come from the run's properties
// through mode(). The colour conversion flag and the level priorities sit in the record itself.
// Values belong to one record: a newly pushed record answers with its own, and the earlier ones
// are back once it is popped. This constant instance supplies the answers outside a run, so the
// defaults are those written in the struct.
const DgnImportModes& defaults() {
  static const DgnImportModes modes;
  return modes;
}

// The reference points into the top record or the static defaults. The getters return copies, so
// nothing they give out depends on the record staying alive.
const DgnImportModes& current() {
  const DgnImportContext* context = currentImportContext();
  return context ? context->modes : defaults();
}

// `Value` is deduced from both arguments, so the value must have exactly the member's type; an int
// passed for a std::uint32_t member does not compile.
template <class Value>
void set(Value DgnImportModes::*member, const Value& value) {
  if (DgnImportContext* context = currentImportContext()) context->modes.*member = value;
}

// The default also applies when there is a record but it has no properties. The member's type is a
// template parameter of its own, and the value is converted to eight bits on return.
template <class Mode>
std::uint8_t mode(Mode DgnPropertyValues::*member, std::uint8_t byDefault) {
  const DgnImportContext* context = currentImportContext();
  return context && context->properties ? context->properties->*member : byDefault;
}

}  // namespace dgncontextmodes

namespace m = dgncontextmodes;

// These four have no setters; they follow the properties, so a change there shows at the next
// call.
std::uint8_t ZaDgnImportContext::getEllipse2dImportMode() { return m::mode(&DgnPropertyValues::ellipseImportMode2d, 0); }
std::uint8_t ZaDgnImportContext::getEllipse3dImportMode() { return m::mode(&DgnPropertyValues::ellipseImportMode3d, 0); }
std::uint8_t ZaDgnImportContext::getShape2dImportMode() { return m::mode(&DgnPropertyValues::shapeImportMode2d, 0); }
std::uint8_t ZaDgnImportContext::getShape3dImportMode() { return m::mode(&DgnPropertyValues::shapeImportMode3d, 1); }

bool ZaDgnImportContext::getImportCurvesOnlyFlag() { return m::current().curvesOnly; }
void ZaDgnImportContext::setImportCurvesOnlyFlag(bool on) { m::set(&DgnImportModes::curvesOnly, on); }
bool ZaDgnImportContext::isImportDgTextAsDbMText() { return m::current().textAsMText; }
void ZaDgnImportContext::setImportDgTextAsDbMText(bool on) { m::set(&DgnImportModes::textAsMText, on); }
bool ZaDgnImportContext::getConvertEmptyDataFieldsToSpacesFlag() { return m::current().emptyDataFieldsToSpaces; }
void ZaDgnImportContext::setConvertEmptyDataFieldsToSpacesFlag(bool on) {
  m::set(&DgnImportModes::emptyDataFieldsToSpaces, on);
}
bool ZaDgnImportContext::getUnderlineDataFieldsFlag() { return m::current().underlineDataFields; }
void ZaDgnImportContext::setUnderlineDataFieldsFlag(bool on) { m::set(&DgnImportModes::underlineDataFields, on); }

// The lock switches and the locked values are stored apart. setLockColor(3) alone leaves
// getLockColorMode() false, and getLockColor() answers 3 whether or not the lock is on, so callers
// have to test the mode first. The line style and line weight locks work the same way.
bool ZaDgnImportContext::getLockColorMode() { return m::current().lockColor; }
void ZaDgnImportContext::setLockColorMode(bool on) { m::set(&DgnImportModes::lockColor, on); }
std::uint32_t ZaDgnImportContext::getLockColor() { return m::current().lockedColor; }
void ZaDgnImportContext::setLockColor(std::uint32_t color) { m::set(&DgnImportModes::lockedColor, color); }
bool ZaDgnImportContext::getLockLineStyleMode() { return m::current().lockLineStyle; }
void ZaDgnImportContext::setLockLineStyleMode(bool on) { m::set(&DgnImportModes::lockLineStyle, on); }
std::uint32_t ZaDgnImportContext::getLockLineStyle() { return m::current().lockedLineStyle; }
void ZaDgnImportContext::setLockLineStyle(std::uint32_t entryId) { m::set(&DgnImportModes::lockedLineStyle, entryId); }
bool ZaDgnImportContext::getLockLineWeightMode() { return m::current().lockLineWeight; }
void ZaDgnImportContext::setLockLineWeightMode(bool on) { m::set(&DgnImportModes::lockLineWeight, on); }
std::uint32_t ZaDgnImportContext::getLockLineWeight() { return m::current().lockedLineWeight; }
void ZaDgnImportContext::setLockLineWeight(std::uint32_t weight) { m::set(&DgnImportModes::lockedLineWeight, weight); }
bool ZaDgnImportContext::getLockLevelFlag() { return m::current().lockLevel; }
ZaDgElementId ZaDgnImportContext::getLockedLevelId() { return m::current().lockedLevelId; }
// Turning the lock off replaces the locked level too, so the earlier level is lost unless the
// caller passes it again.
void ZaDgnImportContext::setLockLevelId(bool on, const ZaDgElementId& level) {
  m::set(&DgnImportModes::lockLevel, on);
  m::set(&DgnImportModes::lockedLevelId, level);
}

// Kept in the record and not among the modes because dwgColorOf reads the same member; the default
// of false comes from the null test here.
bool ZaDgnImportContext::getConvertColorIndexToTrueColorFlag() {
  const DgnImportContext* context = currentImportContext();
  return context && context->convertColorIndexToTrueColor;
}
void ZaDgnImportContext::setConvertColorIndexToTrueColorFlag(bool on) {
  if (DgnImportContext* context = currentImportContext()) context->convertColorIndexToTrueColor = on;
}
bool ZaDgnImportContext::getCropXRefExtraClipByExtentsFlag() { return m::current().cropXRefExtraClipByExtents; }
void ZaDgnImportContext::setCropXRefExtraClipByExtentsFlag(bool on) {
  m::set(&DgnImportModes::cropXRefExtraClipByExtents, on);
}
bool ZaDgnImportContext::getSupportPriorityFor2dElementsFlag() { return m::current().supportPriorityFor2dElements; }
void ZaDgnImportContext::setSupportPriorityFor2dElementsFlag(bool on) {
  m::set(&DgnImportModes::supportPriorityFor2dElements, on);
}
bool ZaDgnImportContext::getShowNewXRefLevelsFlag() { return m::current().showNewXRefLevels; }
void ZaDgnImportContext::setShowNewXRefLevelsFlag(bool on) { m::set(&DgnImportModes::showNewXRefLevels, on); }
std::uint8_t ZaDgnImportContext::getViewportImportMode() { return m::current().viewportImportMode; }
void ZaDgnImportContext::setViewportImportMode(std::uint8_t mode) { m::set(&DgnImportModes::viewportImportMode, mode); }

bool ZaDgnImportContext::getLevelPriorityMap(const ZaRxObject* dgn,
                                             std::map<std::uint32_t, std::int32_t>& priorities) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return false;
  const auto it = context->levelPriorities.find(dgn);
  // `priorities` stays as it was when nothing is kept. A kept map that is empty still answers
  // true, so a database without priorities can be told from one not read yet.
  if (it == context->levelPriorities.end()) return false;
  priorities = it->second;
  return true;
}

void ZaDgnImportContext::setLevelPriorityMap(const ZaRxObject* dgn,
                                             const std::map<std::uint32_t, std::int32_t>& priorities) {
  // Replaces the whole earlier map for this database and does not merge the two. The key is the
  // object's address, so an entry has meaning only while that object exists.
  if (DgnImportContext* context = currentImportContext()) context->levelPriorities[dgn] = priorities;
}

ZaGeMatrix3d ZaDgnImportContext::getCellHeaderTransform() { return m::current().cellHeaderTransform; }
// The transform is replaced, not multiplied with the one in force. A caller that needs the earlier
// one again has to read it before and set it back.
void ZaDgnImportContext::setCellHeaderTransform(const ZaGeMatrix3d& transform) {
  m::set(&DgnImportModes::cellHeaderTransform, transform);
}
double ZaDgnImportContext::getDimDataScale() { return m::current().dimDataScale; }
// Replaces the factor as well: setting 2.0 and then 3.0 leaves 3.0, not 6.0.
void ZaDgnImportContext::setDimDataScale(double scale) { m::set(&DgnImportModes::dimDataScale, scale); }

}  // namespace KV_DGN_IMPORT
