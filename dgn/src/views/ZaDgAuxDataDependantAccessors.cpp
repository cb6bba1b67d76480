// The view-flag accessors over the auxiliary drawing data and the view.
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"

#include "dgn/views/ZaGiAuxDataForDgDatabase.h"

namespace {
// A flag's place in the words (1, 2, or 3 for the drawing flags of the
// auxiliary data) and what it answers without data and view.
struct AccessorBit {
  int word;
  int bit;
  // True when a set bit means "off". The same value serves reading and writing, so callers see
  // only the plain meaning.
  bool inverted;
  // Returned as it stands: the inversion is not applied to it.
  bool byDefault;
};

// The auxiliary data wins whenever it is given, even if a view is passed too; the view is asked
// only without it, and the default answers when both are null.
bool readBit(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view, const AccessorBit& b) {
  if (aux) return aux->getBit(b.word, b.bit, b.inverted);
  if (!view) return b.byDefault;
  // A view keeps this one outside its two flag words, so bit and inversion play no part here.
  if (b.word == 3) return view->rec().getConstructionOnly();
  const ZaDgViewData& d = view->rec().data();
  // Word 3 has been dealt with above, so whatever is not word 1 is the second word.
  const std::uint32_t value = b.word == 1 ? d.viewFlags : d.viewFlags2;
  // ShowClipFrontFlag is bit 18 of word 2, inverted: a stored 1 gives true != true, so false, and
  // a stored 0 gives false != true, so true.
  return (((value >> b.bit) & 1u) != 0) != b.inverted;
}

// Writes to the same target readBit would read and returns the value from before, which lets a
// caller put the flag back later. With neither data nor view nothing is stored and the default
// comes back.
bool writeBit(bool on, ZaGiAuxDataForDgDatabase* aux, ZaDgView* view, const AccessorBit& b) {
  // Has to come before the write, or the new value would be returned as the old one.
  const bool before = readBit(aux, view, b);
  if (aux) {
    aux->setBit(b.word, b.bit, b.inverted, on);
  } else if (view && b.word == 3) {
    view->rec().setConstructionOnly(on);
  } else if (view) {
    // Straight into the word: drawing is no edit of the view.
    if (b.word == 1) view->rec().setFlag(1u << b.bit, on != b.inverted);
    else view->rec().setFlag2(1u << b.bit, on != b.inverted);
  }
  return before;
}
}  // namespace

// Makes a getter and a setter from one row. Both build their AccessorBit from the same arguments,
// so they cannot disagree about a flag's place or inversion.
#define ZA_DG_AUX_ACCESSOR(Name, Word, Bit, Inverted, Default)                                           \
  bool ZaDgAuxDataDependantAccessors::get##Name(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view) { \
    return readBit(aux, view, {Word, Bit, Inverted, Default});                                           \
  }                                                                                                      \
  bool ZaDgAuxDataDependantAccessors::set##Name(bool on, ZaGiAuxDataForDgDatabase* aux, ZaDgView* view) {    \
    return writeBit(on, aux, view, {Word, Bit, Inverted, Default});                                      \
  }
// Columns are name, word, bit, inverted and default. No row for word 1 may use bits 23 to 28: they
// hold the display mode, which setDisplayMode overwrites as a whole.
ZA_DG_AUX_ACCESSOR(FastCurveFlag, 1, 0, false, false)
ZA_DG_AUX_ACCESSOR(HideTextsFlag, 1, 1, false, false)
ZA_DG_AUX_ACCESSOR(HighQualityFontsFlag, 1, 2, false, false)
ZA_DG_AUX_ACCESSOR(ShowLineWeightsFlag, 1, 3, false, true)
ZA_DG_AUX_ACCESSOR(ShowPatternsFlag, 1, 4, false, true)
ZA_DG_AUX_ACCESSOR(ShowTextNodesFlag, 1, 5, false, true)
ZA_DG_AUX_ACCESSOR(ShowDataFieldsFlag, 1, 6, false, true)
ZA_DG_AUX_ACCESSOR(ShowGridFlag, 1, 9, false, true)
ZA_DG_AUX_ACCESSOR(ShowLevelSymbologyFlag, 1, 10, false, false)
ZA_DG_AUX_ACCESSOR(ShowPointsFlag, 1, 11, false, false)
ZA_DG_AUX_ACCESSOR(ShowConstructionFlag, 1, 12, false, true)
ZA_DG_AUX_ACCESSOR(ShowDimensionsFlag, 1, 13, false, true)
ZA_DG_AUX_ACCESSOR(FastCellsFlag, 1, 14, false, false)
ZA_DG_AUX_ACCESSOR(ShowFillsFlag, 1, 16, false, true)
ZA_DG_AUX_ACCESSOR(ShowAxisTriadFlag, 1, 18, false, true)
ZA_DG_AUX_ACCESSOR(OrientationDisplayFlag, 1, 19, false, false)
ZA_DG_AUX_ACCESSOR(ViewRenderedFlag, 1, 20, false, false)
ZA_DG_AUX_ACCESSOR(ShowBackgroundFlag, 1, 29, false, false)
ZA_DG_AUX_ACCESSOR(ShowBoundaryFlag, 1, 30, false, false)
ZA_DG_AUX_ACCESSOR(FastBoundaryClipFlag, 1, 31, false, false)
ZA_DG_AUX_ACCESSOR(InhibitDynamicsFlag, 2, 1, false, false)
ZA_DG_AUX_ACCESSOR(ShowShadowsFlag, 2, 3, false, false)
ZA_DG_AUX_ACCESSOR(ShowTextureMapsFlag, 2, 4, false, false)
ZA_DG_AUX_ACCESSOR(ShowHazeFlag, 2, 5, false, false)
ZA_DG_AUX_ACCESSOR(TransparencyFlag, 2, 6, false, false)
ZA_DG_AUX_ACCESSOR(IgnoreLineStylesFlag, 2, 8, false, false)
ZA_DG_AUX_ACCESSOR(AcceleratedFlag, 2, 9, false, false)
ZA_DG_AUX_ACCESSOR(PatternDynamicsFlag, 2, 10, false, false)
ZA_DG_AUX_ACCESSOR(HiddenLineFlag, 2, 11, false, false)
ZA_DG_AUX_ACCESSOR(ShowTagsFlag, 2, 12, true, false)
ZA_DG_AUX_ACCESSOR(DisplayEdgesFlag, 2, 13, false, false)
ZA_DG_AUX_ACCESSOR(DisplayHiddenEdgesFlag, 2, 14, false, false)
ZA_DG_AUX_ACCESSOR(OverrideBackgroundFlag, 2, 17, false, false)
ZA_DG_AUX_ACCESSOR(ShowClipFrontFlag, 2, 18, true, false)
ZA_DG_AUX_ACCESSOR(ShowClipBackFlag, 2, 19, true, false)
ZA_DG_AUX_ACCESSOR(ShowClipVolumeFlag, 2, 20, true, false)
ZA_DG_AUX_ACCESSOR(UseDisplaySetFlag, 2, 21, false, false)
ZA_DG_AUX_ACCESSOR(ShowConstructionOnlyFlag, 3, 0, false, false)
#undef ZA_DG_AUX_ACCESSOR

ZaDgView::ZaDgDisplayMode ZaDgAuxDataDependantAccessors::getDisplayMode(const ZaGiAuxDataForDgDatabase* aux,
                                                                        const ZaDgView* view) {
  // Same precedence as for the flags: auxiliary data, then view, then wireframe as the fixed
  // answer.
  if (aux) return ZaDgView::ZaDgDisplayMode(aux->getDisplayMode());
  return view ? view->getDisplayMode() : ZaDgView::kWireFrame;
}

ZaDgView::ZaDgDisplayMode ZaDgAuxDataDependantAccessors::setDisplayMode(ZaDgView::ZaDgDisplayMode mode,
                                                                        ZaGiAuxDataForDgDatabase* aux,
                                                                        ZaDgView* view) {
  // Read first, since the return value is the mode that was in force before the call.
  const ZaDgView::ZaDgDisplayMode before = getDisplayMode(aux, view);
  if (aux) {
    aux->setDisplayMode(std::uint32_t(mode));
  } else if (view) {
    // A reference, so that the assignment below changes the view's own word and not a copy.
    std::uint32_t& flags = view->rec().data().viewFlags;
    // The old six bits are cleared before the new ones go in; otherwise mode 4 over mode 3 would
    // leave 7. Mode 6 is stored as 6 << 23, which is 0x3000000, and the bits outside 0x1F800000
    // keep their values.
    flags = (flags & ~(0x3Fu << 23)) | (std::uint32_t(mode) & 0x3Fu) << 23;
  }
  return before;
}

// Collects the three flags through the accessors, so the auxiliary data overrides the view here as
// well. With both null, line weights are shown, level symbology is off and line styles are not
// ignored.
Dgn8::SymbologyView zadgSymbologyView(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view) {
  Dgn8::SymbologyView s;
  s.showLevelSymbology = ZaDgAuxDataDependantAccessors::getShowLevelSymbologyFlag(aux, view);
  s.showLineWeights = ZaDgAuxDataDependantAccessors::getShowLineWeightsFlag(aux, view);
  s.ignoreLineStyles = ZaDgAuxDataDependantAccessors::getIgnoreLineStylesFlag(aux, view);
  return s;
}
