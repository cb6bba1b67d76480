// The view flags an element draws with, in one place: the auxiliary data's
// when the drawing carries one, else the view's, else the defaults.
#pragma once

#include <cstdint>

#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/views/ZaDgView.h"

class ZaGiAuxDataForDgDatabase;

/// Getters answer the auxiliary data's flag when it is given, else the
/// view's, else the default of the flag. Setters change the auxiliary
/// data when given, else write the view's flag word directly (not opened
/// for write, no undo, no notification), else change nothing; they return
/// the value in force before.
class ZaDgAuxDataDependantAccessors {
 public:
#define ZA_DG_AUX_ACCESSOR(Name)                                                                   \
  static bool get##Name(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view);               \
  static bool set##Name(bool on, ZaGiAuxDataForDgDatabase* aux, ZaDgView* view);
  ZA_DG_AUX_ACCESSOR(FastCurveFlag)
  ZA_DG_AUX_ACCESSOR(HideTextsFlag)
  ZA_DG_AUX_ACCESSOR(HighQualityFontsFlag)
  ZA_DG_AUX_ACCESSOR(ShowLineWeightsFlag)
  ZA_DG_AUX_ACCESSOR(ShowPatternsFlag)
  ZA_DG_AUX_ACCESSOR(ShowTextNodesFlag)
  ZA_DG_AUX_ACCESSOR(ShowDataFieldsFlag)
  ZA_DG_AUX_ACCESSOR(ShowGridFlag)
  ZA_DG_AUX_ACCESSOR(ShowLevelSymbologyFlag)
  ZA_DG_AUX_ACCESSOR(ShowPointsFlag)
  ZA_DG_AUX_ACCESSOR(ShowConstructionFlag)
  ZA_DG_AUX_ACCESSOR(ShowDimensionsFlag)
  ZA_DG_AUX_ACCESSOR(FastCellsFlag)
  ZA_DG_AUX_ACCESSOR(ShowFillsFlag)
  ZA_DG_AUX_ACCESSOR(ShowAxisTriadFlag)
  ZA_DG_AUX_ACCESSOR(OrientationDisplayFlag)
  ZA_DG_AUX_ACCESSOR(ViewRenderedFlag)
  ZA_DG_AUX_ACCESSOR(ShowBackgroundFlag)
  ZA_DG_AUX_ACCESSOR(ShowBoundaryFlag)
  ZA_DG_AUX_ACCESSOR(FastBoundaryClipFlag)
  ZA_DG_AUX_ACCESSOR(InhibitDynamicsFlag)
  ZA_DG_AUX_ACCESSOR(ShowShadowsFlag)
  ZA_DG_AUX_ACCESSOR(ShowTextureMapsFlag)
  ZA_DG_AUX_ACCESSOR(ShowHazeFlag)
  ZA_DG_AUX_ACCESSOR(TransparencyFlag)
  ZA_DG_AUX_ACCESSOR(IgnoreLineStylesFlag)
  ZA_DG_AUX_ACCESSOR(AcceleratedFlag)
  ZA_DG_AUX_ACCESSOR(PatternDynamicsFlag)
  ZA_DG_AUX_ACCESSOR(HiddenLineFlag)
  ZA_DG_AUX_ACCESSOR(ShowTagsFlag)
  ZA_DG_AUX_ACCESSOR(DisplayEdgesFlag)
  ZA_DG_AUX_ACCESSOR(DisplayHiddenEdgesFlag)
  ZA_DG_AUX_ACCESSOR(OverrideBackgroundFlag)
  ZA_DG_AUX_ACCESSOR(ShowClipFrontFlag)
  ZA_DG_AUX_ACCESSOR(ShowClipBackFlag)
  ZA_DG_AUX_ACCESSOR(ShowClipVolumeFlag)
  ZA_DG_AUX_ACCESSOR(UseDisplaySetFlag)
  ZA_DG_AUX_ACCESSOR(ShowConstructionOnlyFlag)
#undef ZA_DG_AUX_ACCESSOR
  static ZaDgView::ZaDgDisplayMode getDisplayMode(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view);
  /// Only bits 23 to 28 change; a mode above 63 keeps its low six bits.
  static ZaDgView::ZaDgDisplayMode setDisplayMode(ZaDgView::ZaDgDisplayMode mode, ZaGiAuxDataForDgDatabase* aux,
                                                  ZaDgView* view);
};

/// What the view (or the drawing's auxiliary data) contributes to the
/// resolution of an element's symbology.
Dgn8::SymbologyView zadgSymbologyView(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view);
