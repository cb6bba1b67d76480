// The process-wide constant texts of the DGN library: cell names that mark
// lights, associative regions and B-rep solids, schema and class names of
// table elements, parametric cells and item types, KML placemark kinds, and
// the names of the storages and streams of a V8 design file.
#pragma once

#include "runtime/text/ZaString.h"

extern const ZaConstString sTemplateElementParams;
extern const ZaConstString sDistantLight;
extern const ZaConstString sPointLight;
extern const ZaConstString sSpotLight;
extern const ZaConstString sAreaLight;
extern const ZaConstString sSkyLight;
extern const ZaConstString sAssocRgn;
extern const ZaConstString sAssocRgnName;
extern const ZaConstString sKMLPlaceMark;
extern const ZaConstString sXAttrKMLPlaceMark;
extern const ZaConstString sGCSKMLPlaceMark;
extern const ZaConstString sFileKMLPlaceMark;
extern const ZaConstString sDatumKMLPlaceMark;
extern const ZaConstString sKMLPlacemarkDatum;
extern const ZaConstString sTableElementBodyData;
extern const ZaConstString sTableElementCellData;
extern const ZaConstString sTableElementMergeData;
extern const ZaConstString sTableElementFill;
extern const ZaConstString sTableElementSymbology;
extern const ZaConstString sTableElementEdgeRun;
extern const ZaConstString sTableElementRowData;
extern const ZaConstString sTableElementColumnData;
extern const ZaConstString sSnippetTextData;
extern const ZaConstString sPCMCellData;
extern const ZaConstString sPCMCellDefData;
extern const ZaConstString sSmartSurface;
extern const ZaConstString sSMSURF;
extern const ZaConstString sSmartSolid;
extern const ZaConstString sSMSLD;
extern const ZaConstString sFeatureSolid;
extern const ZaConstString sTextTablePrototype;
extern const ZaConstString sTextSnippetStoredPrototype;
extern const ZaConstString sTextPCMPersistence;
extern const ZaConstString sDgnComponentSchema;
extern const ZaConstString sDgnParameterValuesContainer;
extern const ZaConstString sDgnCustomItemTypes;
extern const ZaConstString sDgnH;
extern const ZaConstString sDgnMf;
extern const ZaConstString sDgnMh;
extern const ZaConstString sDgnMix;
extern const ZaConstString szNonModelStorage;
extern const ZaConstString szNonModelAStorage;
extern const ZaConstString szGraphicElementsStorage;
extern const ZaConstString szGraphicElementsAStorage;
extern const ZaConstString szControlElementsStorage;
extern const ZaConstString szControlElementsAStorage;
extern const ZaConstString szModelHeaderStream;
extern const ZaConstString szDesignFileIndexStorage;
extern const ZaConstString szDesignFileIndexStream;
extern const ZaConstString szModelRootStorage;
extern const ZaConstString szModelRootStorageExt;
extern const ZaConstString szDesignFileHeader;
extern const ZaConstString szSessionInformation;
extern const ZaConstString szDesignFileManifest;
extern const ZaConstString szZavSysHeaderStream;
extern const ZaConstString szDgnULCStream;
/// The two property-set streams of the root storage (their names start
/// with the character U+0005).
extern const ZaConstString szSummaryInformationStream;
extern const ZaConstString szDocumentSummaryInformationStream;
