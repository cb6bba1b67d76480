// A text style applied to a text: the style's values in the units of the
// text's model copied onto the text, the copied properties marked as
// following the style again; and the database defaults of a new text.
#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "runtime/rx/ZaError.h"

namespace {
// Copies a text style onto a text and clears override marks along with it. applyTextStyle picks
// the style, takes the unit factor from textStyleScale and holds the style record merged and
// scaled in a ZaDgScaledStyle while the applyStyle helpers read it. The record is changed in place
// during that time, so those reads must stay within the holder's lifetime. subSetDatabaseDefaults
// sends a text down the same path with the active style and a forced size.
constexpr double kApplyZero = 1e-10;

// The limit is absolute: 1e-11 counts as a size not given, while a negative size such as -2 counts
// as given.
bool zadgIsZero(double v) { return std::fabs(v) <= kApplyZero; }

/// The model behind an id; null for a null id or another kind of object
/// (`strict`: another kind throws ZaError_NotThatKindOfClass).
ZaDgModelPtr zadgOpenModel(const ZaDgElementId& id, bool strict) {
  if (id.isNull()) return ZaDgModelPtr();
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead, false);
  if (element.isNull()) return ZaDgModelPtr();
  ZaDgModelPtr model = ZaDgModel::cast(element.get());
  if (model.isNull() && strict) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgModel::desc());
  return model;
}

/// The active text style of the design-file header; without a header the
/// default style (entry id 0).
std::uint32_t zadgActiveTextStyleEntryId(const ZaDgDatabase& db) {
  const ZaDgElementId headerId = db.getDesignFileHeaderId();
  if (headerId.isNull()) return 0;
  ZaDgElementPtr element = headerId.openObject(ZaDg::kForRead, false);
  ZaSmartPtr<ZaDgDesignFileHeader> header = ZaDgDesignFileHeader::cast(element.get());
  return header.isNull() ? 0 : header->getTextStyleEntryId();
}

/// The first model of the database's model table, the one whose units the
/// styles are stored in.
ZaDgModelPtr zadgReferenceModel(const ZaDgDatabasePtr& db) {
  ZaDgModelTablePtr models = db->getModelTable();
  if (models.isNull()) return ZaDgModelPtr();
  ZaDgElementIteratorPtr it = models->createIterator(true, true);
  // An empty table gives null, which sends textStyleScale to its fallback factor; a first item of
  // another kind throws instead.
  if (it.isNull() || it->done()) return ZaDgModelPtr();
  return zadgOpenModel(it->item(), true);
}

/// The factor from the reference model's master units to the text model's.
double zadgModelScale(const ZaDgModel& text, const ZaDgModel& reference) {
  const Dgn8::MeasureUnit t = text.getMasterUnit(), r = reference.getMasterUnit();
  // The first conversion goes from the reference model's resolution units to its master units; the
  // two fractions then lead to the text model's master unit. With a conversion of 0.001, a text
  // unit of 1000/1 and a reference unit of 1/1, s is 0.001 * 1000 * 1 = 1.
  double s = reference.getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit) *
             (t.numerator / t.denominator) * (r.denominator / r.numerator);
  if (text.getWorkingUnit() == ZaDgModel::kWuUnitOfResolution)
    s *= text.getMeasuresConversion(ZaDgModel::kWuMasterUnit, ZaDgModel::kWuUnitOfResolution);
  return s;
}

/// Holds a style's values merged with its parent and scaled to the text's
/// units, and puts them back on leaving, also when a setter throws.
class ZaDgScaledStyle {
 public:
  // The style is held by reference, so it must outlive this object, and the scale must not be zero
  // because the destructor divides by it. The parent's values are merged before scaling, so that
  // inherited lengths are scaled too.
  ZaDgScaledStyle(CDGTextStyle& style, double scale) : m_style(style), m_scale(scale) {
    if (m_style.GetParentTextStyleID() != 0) {
      m_style.saveStyleData();
      m_style.updateByParentData();
    }
    m_style.Scale(m_scale, true);
  }
  ~ZaDgScaledStyle() {
    // Undone in reverse order: the lengths are scaled back before the saved data returns. A factor
    // of 0.5 is undone by 1 / 0.5 = 2.
    m_style.Scale(1.0 / m_scale, true);
    m_style.restoreStyleData();
  }
  ZaDgScaledStyle(const ZaDgScaledStyle&) = delete;
  ZaDgScaledStyle& operator=(const ZaDgScaledStyle&) = delete;

 private:
  CDGTextStyle& m_style;
  double m_scale;
};
}  // namespace

template <int Dim>
bool ZaDgTextBody<Dim>::applyTextStyle(const ZaDgElementId& styleId, bool useActiveModel, double fallbackScale,
                                       bool forceStyleSize) {
  assertWriteEnabled(true, true);
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  ZaDgTextStyleTableRecordPtr style;
  // An id that opens to something else throws before any value is copied. A null id means the
  // default style: no database is a failure (false), but a database without a default style
  // returns true with nothing copied.
  if (!styleId.isNull()) {
    ZaDgElementPtr element = styleId.safeOpenObject(ZaDg::kForRead);
    style = ZaDgTextStyleTableRecord::cast(element.get());
    if (style.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgTextStyleTableRecord::desc());
  } else {
    if (db.isNull()) return false;
    ZaDgTextStyleTablePtr table = db->getTextStyleTable();
    if (!table.isNull()) style = table->getDefaultData();
    if (style.isNull()) return true;
  }
  setTextStyleEntryId(style->getEntryId());
  const double s = textStyleScale(useActiveModel, fallbackScale);
  // From here on the record holds scaled values, which the calls below read. The style pointer is
  // declared earlier and destroyed later, so the record is still alive when the destructor turns
  // it back.
  ZaDgScaledStyle scaled(style->rec(), s);
  setFontEntryId(style->getFontEntryId());
  // Cleared after the value is set, here and in the pairs below, so the flag ends false even if
  // the setter raises it.
  setFontNumberOverrideFlag(false);
  setJustification(ZaDg::TextJustification(style->getJustification()));
  setJustificationOverrideFlag(false);
  setFullJustificationFlag(style->getFullJustificationFlag());
  setFullJustificationOverrideFlag(false);
  applyStyleSize(*style, s, forceStyleSize);
  applyStyleFormat(*style);
  return true;
}

template <int Dim>
double ZaDgTextBody<Dim>::textStyleScale(bool useActiveModel, double fallbackScale) const {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  // The owner may be something other than a model, so it is opened leniently; the active model is
  // asked next, if the caller allows, and throws when it is of another kind.
  ZaDgModelPtr model = zadgOpenModel(ownerId(), false);
  if (model.isNull() && useActiveModel && !db.isNull()) model = zadgOpenModel(db->getActiveModelId(), true);
  ZaDgModelPtr reference = db.isNull() ? ZaDgModelPtr() : zadgReferenceModel(db);
  if (!model.isNull() && !reference.isNull()) return zadgModelScale(*model, *reference);
  // The fallback counts when it is above 1e-10; the -1.0 from subSetDatabaseDefaults therefore
  // gives 1.0.
  return fallbackScale > kApplyZero ? fallbackScale : 1.0;
}

template <int Dim>
void ZaDgTextBody<Dim>::applyStyleSize(const ZaDgTextStyleTableRecord& style, double s, bool forceStyleSize) {
  double w = style.getTextWidth(), h = style.getTextHeight();
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  ZaDgTextStyleTablePtr table = db.isNull() ? ZaDgTextStyleTablePtr() : db->getTextStyleTable();
  ZaDgTextStyleTableRecordPtr fallback = table.isNull() ? ZaDgTextStyleTableRecordPtr() : table->getDefaultData();
  // A width the style does not give: the default style's, else the height.
  auto styleWidth = [&] {
    if (!zadgIsZero(w)) return w;
    double d = fallback.isNull() ? 0.0 : fallback->getTextWidth();
    return zadgIsZero(d) ? h : d;
  };
  // A style without a height leaves the text's own sizes alone and fills in the missing ones. For
  // a text without sizes, a default style of height 2 without width, and s = 0.5, h becomes 2 *
  // 0.5 = 1 and the width follows it to 1.
  if (!forceStyleSize && zadgIsZero(h)) {
    if (zadgIsZero(getHeightMultiplier())) {
      if (!fallback.isNull()) h = fallback->getTextHeight() * s;
      ZaDgHostAppServices* host = db.isNull() ? nullptr : db->appServices();
      // The lambda above captures h by reference, so a height found here or two lines earlier also
      // serves as the width's last resort.
      if (zadgIsZero(h) && host) h = host->getVN_TEXTSIZE() * s;
      setHeightMultiplier(h);
    }
    if (zadgIsZero(getLengthMultiplier())) setLengthMultiplier(styleWidth());
    return;
  }
  // The text keeps its width when the style gives none, but the height is written unchecked: with
  // forceStyleSize a style height of 0 replaces the text's.
  if (!zadgIsZero(w) || zadgIsZero(getLengthMultiplier())) setLengthMultiplier(styleWidth());
  setHeightMultiplier(h);
}

template <int Dim>
void ZaDgTextBody<Dim>::applyStyleFormat(const ZaDgTextStyleTableRecord& style) {
  const CDGTextStyle& data = style.rec();
  using Props = ZaDgTextExtendedProperties;
  // Fixed width wins when the style has both flags set.
  Props::Spacing kind = style.getFixedSpacingFlag()          ? Props::kFixedWidth
                        : style.getZevuIntercharSpacingFlag() ? Props::kZevuInterCharacter
                                                              : Props::kNone;
  setSpacing(data.GetIntercharSpacing(), kind);
  setZevuInterCharSpacingOverrideFlag(false);
  setFixedSpacingOverrideFlag(false);
  setLineCharSpacingOverrideFlag(false);
  setSlant(style.getSlant());
  setItalics(style.getItalicsFlag());
  setSlantOverrideFlag(false);
  setUnderlineSpacing(data.GetUnderlineOffset());
  setUnderlineOffsetOverrideFlag(false);
  setLineOffset(data.GetLineOffset());
  setLineOffsetOverrideFlag(false);
  const std::uint32_t direction = style.getTextDirection();
  setBackwardsFlag((direction & ZaDg::kBackwards) != 0);
  setUpsidedownFlag((direction & ZaDg::kUpsideDown) != 0);
  setVerticalFlag((direction & ZaDg::kVertical) != 0);
  setShxBigFontEntryId(style.getShxBigFontId());
  setShxBigFontOverrideFlag(false);
  applyStyleLines(style);
  // Without a colour of its own the style leaves the text's colour index and its override mark
  // alone; the flag is copied either way.
  if (style.getColorFlag()) {
    setColorIndex(style.getColorIndex(), false);
    setColorOverrideFlag(false);
  }
  setColorFlag(style.getColorFlag());
  setColorFlagOverrideFlag(false);
  setSubscriptFlag(style.getSubscriptFlag());
  setSuperscriptFlag(style.getSuperscriptFlag());
  setBoldFlag(style.getBoldFlag());
}

template <int Dim>
void ZaDgTextBody<Dim>::applyStyleLines(const ZaDgTextStyleTableRecord& style) {
  const CDGTextStyle& data = style.rec();
  setBackground(style.getBackgroundLineStyleEntryId(), style.getBackgroundLineWeight(),
                style.getBackgroundColorIndex(), style.getBackgroundFillColorIndex(), data.GetBackgroundBorder());
  for (auto clear : {&ZaDgTextBody::setBackgroundOverrideFlag, &ZaDgTextBody::setBackgroundStyleOverrideFlag,
                     &ZaDgTextBody::setBackgroundWeightOverrideFlag, &ZaDgTextBody::setBackgroundColorOverrideFlag,
                     &ZaDgTextBody::setBackgroundFillColorOverrideFlag,
                     &ZaDgTextBody::setBackgroundBorderOverrideFlag})
    (this->*clear)(false);
  setBgColorFlag(style.getBackgroundFlag());
  setBackgroundOverrideFlag(false);
  setOverlineSpacing(data.GetOverlineOffset());
  setOverlineOffsetOverrideFlag(false);
  setUnderlineStyle(style.getUnderlineColorIndex(), style.getUnderlineLineStyleEntryId(),
                    style.getUnderlineLineWeight());
  setUnderlineColorOverrideFlag(false);
  setUnderlineStyleOverrideFlag(false);
  setUnderlineWeightOverrideFlag(false);
  setUnderlineFlag(style.getUnderlineFlag());
  setUnderlineStyleFlag(style.getUnderlineStyleFlag());
  setUnderlineOverrideFlag(false);
  setUnderlineStyleOverrideFlag(false);
  setOverlineStyle(style.getOverlineColorIndex(), style.getOverlineLineStyleEntryId(), style.getOverlineLineWeight());
  setOverlineColorOverrideFlag(false);
  setOverlineStyleOverrideFlag(false);
  setOverlineWeightOverrideFlag(false);
  setOverlineFlag(style.getOverlineFlag());
  setOverlineStyleFlag(style.getOverlineStyleFlag());
  setOverlineOverrideFlag(false);
  setOverlineStyleOverrideFlag(false);
}

template <int Dim>
void ZaDgTextBody<Dim>::subSetDatabaseDefaults(ZaRxObject* database, bool doSubElements) {
  ZaDgGraphicsElement::subSetDatabaseDefaults(database, doSubElements);
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  if (db.isNull()) return;
  // A style the table lacks gives a null id: the default style then.
  ZaDgTextStyleTablePtr table = db->getTextStyleTable();
  ZaDgElementId id = table.isNull() ? ZaDgElementId() : table->getAt(zadgActiveTextStyleEntryId(*db), false);
  // The size is forced, so the style's height counts even when it is 0, and the units come from
  // the active model when the owner is not a model.
  applyTextStyle(id, true, -1.0, true);
}

// The templates are defined in this source file, so other files link to the instances made here,
// for dimensions 2 and 3. A new member template above needs a line of its own.
#define ZA_DG_TEXT_STYLE_APPLY_MEMBERS(Dim)                                                              \
  template bool ZaDgTextBody<Dim>::applyTextStyle(const ZaDgElementId&, bool, double, bool);            \
  template double ZaDgTextBody<Dim>::textStyleScale(bool, double) const;                               \
  template void ZaDgTextBody<Dim>::applyStyleSize(const ZaDgTextStyleTableRecord&, double, bool);      \
  template void ZaDgTextBody<Dim>::applyStyleFormat(const ZaDgTextStyleTableRecord&);                  \
  template void ZaDgTextBody<Dim>::applyStyleLines(const ZaDgTextStyleTableRecord&);                   \
  template void ZaDgTextBody<Dim>::subSetDatabaseDefaults(ZaRxObject*, bool);
ZA_DG_TEXT_STYLE_APPLY_MEMBERS(2)
ZA_DG_TEXT_STYLE_APPLY_MEMBERS(3)
#undef ZA_DG_TEXT_STYLE_APPLY_MEMBERS
