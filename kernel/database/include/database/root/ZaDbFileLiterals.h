// Texts that drawing files store, in the form real files carry them. Every
// such literal of the kernel (object model, entities, the DXF layout) is
// kept in this one table.
#pragma once

namespace ZaDbFileLiterals {
/// Run-time class name of the database object base.
inline constexpr const wchar_t* kObjectClassName = L"AcDbObject";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Prefix of names that audits generate (message 549's default text).
inline constexpr const wchar_t* kAuditGeneratedPrefix = L"$KV_AUDIT_GENERATED";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Dictionary: run-time class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kDictionaryClassName = L"AcDbDictionary";
inline constexpr const wchar_t* kDictionaryDxfName = L"DICTIONARY";
/// Entries that DXF files always carry as hard owners (case-sensitive).
inline constexpr const wchar_t* kDictHardOwnedEntries[] = {L"ACAD_SORTENTS", L"SPATIAL", L"ACAD_FILTER"};
/// Xrecord: run-time class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kXrecordClassName = L"AcDbXrecord";
inline constexpr const wchar_t* kXrecordDxfName = L"XRECORD";
/// Application name of classes listed in the classes section.
inline constexpr const wchar_t* kObjectDbxClasses = L"ObjectDBX Classes";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Brace groups of the common object data in DXF.
inline constexpr const wchar_t* kReactorsGroup = L"{ACAD_REACTORS";
inline constexpr const wchar_t* kXDictionaryGroup = L"{ACAD_XDICTIONARY";
/// Classes the common DXF writer treats specially, by run-time class name.
inline constexpr const wchar_t* kDimStyleRecordClassName = L"AcDbDimStyleTableRecord";
inline constexpr const wchar_t* kOnceOnlyClassNames[] = {L"AcDbBlockBegin", L"AcDbBlockEnd", L"AcDbSequenceEnd"};
/// The field dictionary's entry in an extension dictionary.
inline constexpr const wchar_t* kFieldDictionaryKey = L"ACAD_FIELD";
// The database's field list: its named-objects dictionary entry, class,
// DXF record and the subclass of its id set.
inline constexpr const wchar_t* kFieldListKey = L"ACAD_FIELDLIST";
inline constexpr const wchar_t* kFieldListClassName = L"AcDbFieldList";
inline constexpr const wchar_t* kFieldListDxfName = L"FIELDLIST";
inline constexpr const wchar_t* kIdSetSubclass = L"AcDbIdSet";
// The field object: class (also its subclass marker), DXF record, the key
// of its cached value and its data entries.
inline constexpr const wchar_t* kFieldClassName = L"AcDbField";
inline constexpr const wchar_t* kFieldDxfName = L"FIELD";
inline constexpr const wchar_t* kFieldValueKey = L"ACFD_FIELD_VALUE";
inline constexpr const wchar_t* kFieldTextChecksumKey = L"ACFD_FIELDTEXT_CHECKSUM";
inline constexpr const wchar_t* kFieldObjectPropertyIdKey = L"ObjectPropertyId";
inline constexpr const wchar_t* kFieldTextAttDefKey = L"ACFD_FIELDTEXT_ATTDEF";
/// The typed value record's closing text in DXF.
inline constexpr const wchar_t* kValueEndMarker = L"ACVALUE_END";
/// The multileader's class, whose text field leaves the host unmarked.
inline constexpr const wchar_t* kMLeaderClassNameForFields = L"AcDbMLeader";
/// The field-dictionary key of a multileader's block attribute value
/// (printf form, the attribute's 1-based number).
inline constexpr const wchar_t* kMLeaderAttributeFieldFormat = L"MLEADER_ATTFIELD%d";
/// Applications whose extended data marks an object annotative.
inline constexpr const wchar_t* kAnnotativeApp = L"AcadAnnotative";
/// The application of the extended data that records a referenced layer's
/// overridden properties.
inline constexpr const wchar_t* kXrefLayerOverrideApp = L"AcXRefLayerPropertyOverride";
inline constexpr const wchar_t* kAnnotativeDecompositionApp = L"AcadAnnotativeDecomposition";
/// The name of the shape-file text style made for a reference.
inline constexpr const wchar_t* kXrefShapeStyleName = L"SHAPE|REF";
/// The text a reference whose file is not found holds instead of its
/// drawing, followed by the path searched for.
inline constexpr const wchar_t* kXrefPlaceholderPrefix = L"Xref ";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Dictionary with a default entry, place holder and colour object: class
/// names (also their DXF subclass markers) and DXF names.
inline constexpr const wchar_t* kDictWithDefaultClassName = L"AcDbDictionaryWithDefault";
inline constexpr const wchar_t* kDictWithDefaultDxfName = L"ACDBDICTIONARYWDFLT";
inline constexpr const wchar_t* kPlaceHolderClassName = L"AcDbPlaceHolder";
inline constexpr const wchar_t* kPlaceHolderDxfName = L"ACDBPLACEHOLDER";
inline constexpr const wchar_t* kColorClassName = L"AcDbColor";
inline constexpr const wchar_t* kColorDxfName = L"DBCOLOR";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The registered application of the drawing program's own round-trip data.
inline constexpr const wchar_t* kRegAppAcad = L"ACAD";
/// Marks the hard-owner flag of a dictionary saved to R13 and older.
inline constexpr const wchar_t* kTreatAsHard = L"TREAT_AS_HARD";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Marks the full colour of a colour object saved to AC1015 and older.
inline constexpr const wchar_t* kColorXDataMarker = L"DBColXD";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Entity base, block reference and sequence end: run-time class names
/// (also their DXF subclass markers) and DXF names.
inline constexpr const wchar_t* kEntityClassName = L"AcDbEntity";
inline constexpr const wchar_t* kBlockReferenceClassName = L"AcDbBlockReference";
inline constexpr const wchar_t* kBlockReferenceDxfName = L"INSERT";
inline constexpr const wchar_t* kSequenceEndClassName = L"AcDbSequenceEnd";
inline constexpr const wchar_t* kSequenceEndDxfName = L"SEQEND";
/// Names of the standard layer and linetypes.
inline constexpr const wchar_t* kLayerZero = L"0";
inline constexpr const wchar_t* kLinetypeByLayer = L"ByLayer";
inline constexpr const wchar_t* kLinetypeByBlock = L"ByBlock";
inline constexpr const wchar_t* kLinetypeContinuous = L"Continuous";
/// The upper-case forms that files before R2000 (and multiline style
/// elements in DXF) carry.
inline constexpr const wchar_t* kLinetypeByBlockUpper = L"BYBLOCK";
inline constexpr const wchar_t* kLinetypeByLayerUpper = L"BYLAYER";
inline constexpr const wchar_t* kLinetypeContinuousUpper = L"CONTINUOUS";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Block record and attribute: run-time class names and DXF names.
inline constexpr const wchar_t* kBlockTableRecordClassName = L"AcDbBlockTableRecord";
inline constexpr const wchar_t* kBlockTableRecordDxfName = L"BLOCK_RECORD";
inline constexpr const wchar_t* kAttributeClassName = L"AcDbAttribute";
/// The multi-insert's run-time class name.
inline constexpr const wchar_t* kMInsertBlockClassName = L"AcDbMInsertBlock";
/// The multiline's run-time class name (its DXF subclass marker).
inline constexpr const wchar_t* kMlineClassName = L"AcDbMline";
/// The shape's run-time class name (its DXF subclass marker).
inline constexpr const wchar_t* kShapeClassName = L"AcDbShape";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Block begin and end markers: class names (also their DXF subclass
/// markers).
inline constexpr const wchar_t* kBlockBeginClassName = L"AcDbBlockBegin";
inline constexpr const wchar_t* kBlockEndClassName = L"AcDbBlockEnd";
/// The brace group of a block record's references in DXF.
inline constexpr const wchar_t* kBlockRefsGroupStart = L"{BLKREFS";
inline constexpr const wchar_t* kGroupEnd = L"}";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Compound object ids: the implementation classes as files name them.
inline constexpr const wchar_t* kCompoundIdImplClassName = L"AcDbImpCompoundObjectId";
inline constexpr const wchar_t* kBlockRefPathIdClassName = L"AcDbImpBlockRefPathObjectId";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Geometry references: their run-time class names.
inline constexpr const wchar_t* kGeomRefClassName = L"AcDbGeomRef";
inline constexpr const wchar_t* kSubentRefClassName = L"AcDbSubentRef";
inline constexpr const wchar_t* kFaceRefClassName = L"AcDbFaceRef";
inline constexpr const wchar_t* kEdgeRefClassName = L"AcDbEdgeRef";
inline constexpr const wchar_t* kVertexRefClassName = L"AcDbVertexRef";
inline constexpr const wchar_t* kPathRefClassName = L"AcDbPathRef";
inline constexpr const wchar_t* kVectorRefClassName = L"AcDbVectorRef";
inline constexpr const wchar_t* kCoordSystemRefClassName = L"AcDbCoordSystemRef";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Keys of the named-objects dictionary.
inline constexpr const wchar_t* kDictGroup = L"ACAD_GROUP";
inline constexpr const wchar_t* kDictMlineStyle = L"ACAD_MLINESTYLE";
inline constexpr const wchar_t* kDictLayout = L"ACAD_LAYOUT";
inline constexpr const wchar_t* kDictPlotSettings = L"ACAD_PLOTSETTINGS";
inline constexpr const wchar_t* kDictPlotStyleName = L"ACAD_PLOTSTYLENAME";
inline constexpr const wchar_t* kDictMaterial = L"ACAD_MATERIAL";
inline constexpr const wchar_t* kDictColor = L"ACAD_COLOR";
inline constexpr const wchar_t* kDictVisualStyle = L"ACAD_VISUALSTYLE";
inline constexpr const wchar_t* kDictTableStyle = L"ACAD_TABLESTYLE";
inline constexpr const wchar_t* kDictMleaderStyle = L"ACAD_MLEADERSTYLE";
inline constexpr const wchar_t* kDictScaleList = L"ACAD_SCALELIST";
inline constexpr const wchar_t* kDictDetailViewStyle = L"ACAD_DETAILVIEWSTYLE";
inline constexpr const wchar_t* kDictSectionViewStyle = L"ACAD_SECTIONVIEWSTYLE";
inline constexpr const wchar_t* kDictSectionManager = L"ACAD_SECTION_MANAGER";
inline constexpr const wchar_t* kDictVbaProject = L"ACAD_VBA";
inline constexpr const wchar_t* kDictPointCloud = L"ACAD_POINTCLOUD_DICT";
}  // namespace ZaDbFileLiterals

// Curve and polyline entities.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kCurveClassName = L"AcDbCurve";
inline constexpr const wchar_t* kCurvePEClassName = L"ZaDbCurvePE";
inline constexpr const wchar_t* kLineClassName = L"AcDbLine";
inline constexpr const wchar_t* kLineDxfName = L"LINE";
inline constexpr const wchar_t* kCircleClassName = L"AcDbCircle";
inline constexpr const wchar_t* kCircleDxfName = L"CIRCLE";
inline constexpr const wchar_t* kArcClassName = L"AcDbArc";
inline constexpr const wchar_t* kArcDxfName = L"ARC";
inline constexpr const wchar_t* kEllipseClassName = L"AcDbEllipse";
inline constexpr const wchar_t* kEllipseDxfName = L"ELLIPSE";
inline constexpr const wchar_t* kFaceClassName = L"AcDbFace";
inline constexpr const wchar_t* kFaceDxfName = L"3DFACE";
inline constexpr const wchar_t* kTraceClassName = L"AcDbTrace";
inline constexpr const wchar_t* kTraceDxfName = L"TRACE";
inline constexpr const wchar_t* kSolidClassName = L"AcDbSolid";
inline constexpr const wchar_t* kSolidDxfName = L"SOLID";
/// Names of dimension blocks begin with this (case-sensitive).
inline constexpr const wchar_t* kDimBlockPrefix = L"*D";
/// Registered application of the dimension-line number that a recomputed
/// dimension block's lines carry for breaks (group 1070 after its name).
inline constexpr const wchar_t* kDimLineIndexApp = L"Index";
/// Class flags every built-in entity of this library registers with.
inline constexpr unsigned kCustomFlags = 387;
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kPolylineClassName = L"AcDbPolyline";
inline constexpr const wchar_t* kPolylineDxfName = L"LWPOLYLINE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kVertexClassName = L"AcDbVertex";
inline constexpr const wchar_t* k2dVertexClassName = L"AcDb2dVertex";
inline constexpr const wchar_t* k2dVertexDxfName = L"VERTEX";
inline constexpr const wchar_t* k2dPolylineClassName = L"AcDb2dPolyline";
inline constexpr const wchar_t* k2dPolylineDxfName = L"POLYLINE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The round-trip xrecord of data an older file version cannot hold, and
/// the marker of the vertex identifiers in it.
inline constexpr const wchar_t* kRoundTripXrecord = L"ACAD_XREC_ROUNDTRIP";
/// Markers of the inverted clip's sections in the round-trip record.
inline constexpr const wchar_t* kInvertedClipRoundTrip = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
inline constexpr const wchar_t* kInvertedClipRoundTripCompare = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
inline constexpr const wchar_t* kVertexIdentifierMarker = L"VERTEXIDENTIFIER";
/// The MText's extension-dictionary key of its round-trip xrecord.
inline constexpr const wchar_t* kMTextRoundTripKey = L"ACAD_MTEXT_RT";
/// The MText's other text records: contents for R2004, contents with
/// strike-through codes, and the record of objects a strike-through
/// round trip left (read, never written). The last two are not seen in
/// real files; spelled by the rule of the others.
inline constexpr const wchar_t* kMText2008RoundTripKey = L"ACAD_MTEXT_2008_RT";
inline constexpr const wchar_t* kMText2013RoundTripKey = L"ACAD_MTEXT_2013_RT";
inline constexpr const wchar_t* kMTextStrikeRoundTripKey = L"ACAD_MTEXT_STRIKE_RT";
/// Markers of the MText's round-trip sections in its extended data of the
/// "ACAD" application. Line spacing, column settings and the defined
/// height are seen in real files; the rest are spelled by their rule.
inline constexpr const wchar_t* kMTextLineSpacingBegin = L"MTEXTBEGIN";
inline constexpr const wchar_t* kMTextLineSpacingEnd = L"MTEXTEND";
inline constexpr const wchar_t* kMTextBordersBegin = L"ACAD_MTEXT_TEXT_BORDERS_BEGIN";
inline constexpr const wchar_t* kMTextBordersEnd = L"ACAD_MTEXT_TEXT_BORDERS_END";
inline constexpr const wchar_t* kMTextBackgroundBegin = L"ACAD_MTEXT_BBRT";
inline constexpr const wchar_t* kMTextBackgroundEnd = L"ACAD_MTEXT_BERT";
inline constexpr const wchar_t* kMTextColumnInfoBegin = L"ACAD_MTEXT_COLUMN_INFO_BEGIN";
inline constexpr const wchar_t* kMTextColumnInfoEnd = L"ACAD_MTEXT_COLUMN_INFO_END";
inline constexpr const wchar_t* kMTextColumnsBegin = L"ACAD_MTEXT_COLUMNS_BEGIN";
inline constexpr const wchar_t* kMTextColumnsEnd = L"ACAD_MTEXT_COLUMNS_END";
inline constexpr const wchar_t* kMTextDefinedHeightBegin = L"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN";
inline constexpr const wchar_t* kMTextDefinedHeightEnd = L"ACAD_MTEXT_DEFINED_HEIGHT_END";
}  // namespace ZaDbFileLiterals

// Splines, points, rays, 3D polylines, meshes and helixes.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kSplineClassName = L"AcDbSpline";
inline constexpr const wchar_t* kSplineDxfName = L"SPLINE";
inline constexpr const wchar_t* kSplineXDataApp = L"ACAD_SPLINE_DATA";
inline constexpr const wchar_t* kSplineXDataApp2 = L"ACAD_SPLINE_DATA2";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kPointClassName = L"AcDbPoint";
inline constexpr const wchar_t* kPointDxfName = L"POINT";
inline constexpr const wchar_t* kJoinEntityPEClassName = L"ZaDbJoinEntityPE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The layer of definition points: points on it draw as dots.
inline constexpr const wchar_t* kLayerDefpoints = L"Defpoints";
/// The spline's query extension.
inline constexpr const wchar_t* kSplinePEClassName = L"ZaDbSplinePE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kRayClassName = L"AcDbRay";
inline constexpr const wchar_t* kRayDxfName = L"RAY";
inline constexpr const wchar_t* kXlineClassName = L"AcDbXline";
inline constexpr const wchar_t* kXlineDxfName = L"XLINE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* k3dVertexClassName = L"AcDb3dPolylineVertex";
inline constexpr const wchar_t* k3dPolylineClassName = L"AcDb3dPolyline";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kPolyFaceMeshVertexClassName = L"AcDbPolyFaceMeshVertex";
inline constexpr const wchar_t* kFaceRecordClassName = L"AcDbFaceRecord";
inline constexpr const wchar_t* kPolyFaceMeshClassName = L"AcDbPolyFaceMesh";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kPolygonMeshVertexClassName = L"AcDbPolygonMeshVertex";
inline constexpr const wchar_t* kPolygonMeshClassName = L"AcDbPolygonMesh";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kHelixClassName = L"AcDbHelix";
inline constexpr const wchar_t* kHelixDxfName = L"HELIX";
inline constexpr const wchar_t* kHelixAppName = kObjectDbxClasses;
/// The table entity, its subclass marker and the group-301 marker of a
/// cell's value.
inline constexpr const wchar_t* kTableClassName = L"AcDbTable";
inline constexpr const wchar_t* kTableDxfName = L"ACAD_TABLE";
inline constexpr const wchar_t* kTableAppName = kObjectDbxClasses;
inline constexpr const wchar_t* kTableCellValueMarker = L"CELL_VALUE";
}  // namespace ZaDbFileLiterals

/// The table grid objects and the cell style map: class names (also their
/// DXF subclass markers) and record names.
namespace ZaDbFileLiterals::TableData {
inline constexpr const wchar_t* kLinkedDataClassName = L"AcDbLinkedData";
inline constexpr const wchar_t* kLinkedTableDataClassName = L"AcDbLinkedTableData";
inline constexpr const wchar_t* kCellStyleMapClassName = L"AcDbCellStyleMap";
inline constexpr const wchar_t* kCellStyleMapDxfName = L"CELLSTYLEMAP";
inline constexpr const wchar_t* kAppName = kObjectDbxClasses;
inline constexpr const wchar_t* kDataTableClassName = L"AcDbDataTable";
inline constexpr const wchar_t* kDataTableDxfName = L"DATATABLE";
/// The data table's subclass marker (and record name) in R2000 and older
/// files.
inline constexpr const wchar_t* kDataTableOldMarker = L"ACDBDATATABLE";
inline constexpr const wchar_t* kDataColumnClassName = L"ZaDbDataColumn";
inline constexpr const wchar_t* kDataCellClassName = L"ZaDbDataCell";
/// The formatted grid, the table content and the table geometry objects.
inline constexpr const wchar_t* kFormattedTableDataClassName = L"AcDbFormattedTableData";
inline constexpr const wchar_t* kTableContentClassName = L"AcDbTableContent";
inline constexpr const wchar_t* kTableContentDxfName = L"TABLECONTENT";
inline constexpr const wchar_t* kTableGeometryClassName = L"AcDbTableGeometry";
inline constexpr const wchar_t* kTableGeometryDxfName = L"TABLEGEOMETRY";
/// The table template: class name (also its DXF subclass marker) and
/// record name. No drawing at hand carries one: the class name follows the
/// spelling rule of the other class names.
inline constexpr const wchar_t* kTableTemplateClassName = L"AcDbTableTemplate";
inline constexpr const wchar_t* kTableTemplateDxfName = L"TABLETEMPLATE";
/// The run-time name of the table iterator (never filed).
inline constexpr const wchar_t* kTableIteratorClassName = L"ZaDbTableIterator";
/// The group-300 word before the table-level format of a formatted grid.
inline constexpr const wchar_t* kTableFormatWord = L"TABLEFORMAT";
/// The custom data key of a cell's text checksum, kept for older releases.
inline constexpr const wchar_t* kCellChecksumKey = L"ACAD_ROUNDTRIP_2008_CELL_CHECKSUM";
/// The sections of a table's round-trip xrecord (group 102), and the
/// marker before its cells' values.
inline constexpr const wchar_t* kRoundTrip2008Table = L"ACAD_ROUNDTRIP_2008_TABLE_ENTITY";
inline constexpr const wchar_t* kRoundTripPre2007Table = L"ACAD_ROUNDTRIP_PRE2007_TABLE";
inline constexpr const wchar_t* kRoundTripPre2007Cell = L"ACAD_ROUNDTRIP_PRE2007_TABLECELL";
}  // namespace ZaDbFileLiterals::TableData

/// The nested blocks of the table grid and cell style records in DXF: a
/// group 1 "<name>_BEGIN" opens a block, a group 309 "<name>_END" closes it,
/// and a group 300, 301 or 302 word announces what follows.
namespace ZaDbFileLiterals::TableBlocks {
inline constexpr const wchar_t* kTableFormatBegin = L"TABLEFORMAT_BEGIN";
inline constexpr const wchar_t* kTableFormatEnd = L"TABLEFORMAT_END";
inline constexpr const wchar_t* kContentFormat = L"CONTENTFORMAT";
inline constexpr const wchar_t* kContentFormatBegin = L"CONTENTFORMAT_BEGIN";
inline constexpr const wchar_t* kContentFormatEnd = L"CONTENTFORMAT_END";
inline constexpr const wchar_t* kMargin = L"MARGIN";
inline constexpr const wchar_t* kCellMarginBegin = L"CELLMARGIN_BEGIN";
inline constexpr const wchar_t* kCellMarginEnd = L"CELLMARGIN_END";
inline constexpr const wchar_t* kGridFormat = L"GRIDFORMAT";
inline constexpr const wchar_t* kGridFormatBegin = L"GRIDFORMAT_BEGIN";
inline constexpr const wchar_t* kGridFormatEnd = L"GRIDFORMAT_END";
inline constexpr const wchar_t* kCellStyle = L"CELLSTYLE";
inline constexpr const wchar_t* kCellStyleBegin = L"CELLSTYLE_BEGIN";
inline constexpr const wchar_t* kCellStyleEnd = L"CELLSTYLE_END";
inline constexpr const wchar_t* kColumn = L"COLUMN";
inline constexpr const wchar_t* kRow = L"ROW";
inline constexpr const wchar_t* kCell = L"CELL";
inline constexpr const wchar_t* kContent = L"CONTENT";
inline constexpr const wchar_t* kValue = L"VALUE";
inline constexpr const wchar_t* kCustomData = L"CUSTOMDATA";
inline constexpr const wchar_t* kDataMapBegin = L"DATAMAP_BEGIN";
inline constexpr const wchar_t* kDataMapEnd = L"DATAMAP_END";
inline constexpr const wchar_t* kDataMapValue = L"DATAMAP_VALUE";
inline constexpr const wchar_t* kLinkedColumnBegin = L"LINKEDTABLEDATACOLUMN_BEGIN";
inline constexpr const wchar_t* kLinkedColumnEnd = L"LINKEDTABLEDATACOLUMN_END";
inline constexpr const wchar_t* kFormattedColumnBegin = L"FORMATTEDTABLEDATACOLUMN_BEGIN";
inline constexpr const wchar_t* kFormattedColumnEnd = L"FORMATTEDTABLEDATACOLUMN_END";
inline constexpr const wchar_t* kColumnTableFormat = L"COLUMNTABLEFORMAT";
inline constexpr const wchar_t* kTableColumnBegin = L"TABLECOLUMN_BEGIN";
inline constexpr const wchar_t* kTableColumnEnd = L"TABLECOLUMN_END";
inline constexpr const wchar_t* kLinkedRowBegin = L"LINKEDTABLEDATAROW_BEGIN";
inline constexpr const wchar_t* kLinkedRowEnd = L"LINKEDTABLEDATAROW_END";
inline constexpr const wchar_t* kFormattedRowBegin = L"FORMATTEDTABLEDATAROW_BEGIN";
inline constexpr const wchar_t* kFormattedRowEnd = L"FORMATTEDTABLEDATAROW_END";
inline constexpr const wchar_t* kRowTableFormat = L"ROWTABLEFORMAT";
inline constexpr const wchar_t* kTableRowBegin = L"TABLEROW_BEGIN";
inline constexpr const wchar_t* kTableRowEnd = L"TABLEROW_END";
inline constexpr const wchar_t* kLinkedCellBegin = L"LINKEDTABLEDATACELL_BEGIN";
inline constexpr const wchar_t* kLinkedCellEnd = L"LINKEDTABLEDATACELL_END";
inline constexpr const wchar_t* kFormattedCellBegin = L"FORMATTEDTABLEDATACELL_BEGIN";
inline constexpr const wchar_t* kFormattedCellEnd = L"FORMATTEDTABLEDATACELL_END";
inline constexpr const wchar_t* kCellTableFormat = L"CELLTABLEFORMAT";
inline constexpr const wchar_t* kTableCellBegin = L"TABLECELL_BEGIN";
inline constexpr const wchar_t* kTableCellEnd = L"TABLECELL_END";
inline constexpr const wchar_t* kCellContentBegin = L"CELLCONTENT_BEGIN";
inline constexpr const wchar_t* kCellContentEnd = L"CELLCONTENT_END";
inline constexpr const wchar_t* kFormattedContentBegin = L"FORMATTEDCELLCONTENT_BEGIN";
inline constexpr const wchar_t* kFormattedContentEnd = L"FORMATTEDCELLCONTENT_END";
}  // namespace ZaDbFileLiterals::TableBlocks

/// The words of the DXF file layout, as the byte-level reader and writer
/// compare and write them.
namespace ZaDbFileLiterals::Dxf {

inline constexpr const char* kSection = "SECTION";
inline constexpr const char* kEndSection = "ENDSEC";
inline constexpr const char* kEndOfFile = "EOF";
inline constexpr const char* kHeader = "HEADER";
inline constexpr const char* kClasses = "CLASSES";
inline constexpr const char* kClassRecord = "CLASS";
inline constexpr const char* kThumbnailSection = "THUMBNAILIMAGE";
inline constexpr const char* kDataStorageSection = "ACDSDATA";
inline constexpr const char* kTables = "TABLES";
inline constexpr const char* kBlocks = "BLOCKS";
inline constexpr const char* kEntities = "ENTITIES";
inline constexpr const char* kObjects = "OBJECTS";
inline constexpr const char* kBlockBegin = "BLOCK";
inline constexpr const char* kBlockEnd = "ENDBLK";
inline constexpr const char* kDimStyle = "DIMSTYLE";
inline constexpr const char* kVersionVar = "$ACADVER";
inline constexpr const char* kHandleSeedVar = "$HANDSEED";
inline constexpr const char* kCodePageVar = "$DWGCODEPAGE";
inline constexpr const char* kMaintVersionVar = "$ACADMAINTVER";
inline constexpr const char* kReactorsGroup = "{ACAD_REACTORS";
inline constexpr const char* kXDictionaryGroup = "{ACAD_XDICTIONARY";
inline constexpr const char* kModelSpace = "*Model_Space";
inline constexpr const char* kPaperSpace = "*Paper_Space";
inline constexpr const char* kBinarySentinel = "AutoCAD Binary DXF";
/// The sentinel with the four bytes after it (CR, LF, SUB and the zero
/// that ends the text).
inline constexpr const char* kBinarySentinelFull = "AutoCAD Binary DXF\r\n\x1a";
inline constexpr const wchar_t* kEmbeddedObject = L"Embedded Object";

}  // namespace ZaDbFileLiterals::Dxf

/// HEADER variables (names without the "$") that the DXF reader treats
/// apart from the declaration tables of the database.
namespace ZaDbFileLiterals::DxfHeader {

/// Accepted and not read: the pre-scan has used them, or they are obsolete
/// or per-user values of the host.
inline constexpr const char* kIgnored[] = {"ACADVER", "HANDSEED",  "FLATLAND", "ATTDIA",   "ATTREQ",
                                           "AXISMODE", "BLIPMODE", "COORDS",   "DELOBJ",   "DRAGMODE",
                                           "HANDLING", "OSMODE",   "PICKSTYLE", "SAVEIMAGES", "AXISUNIT",
                                           "ACADMAINTVER"};
/// Accepted and kept as read for the active viewport, the summary
/// information and the records named by name.
inline constexpr const char* kKept[] = {
    "VIEWCTR",  "VIEWSIZE",  "VIEWDIR",     "SNAPMODE",     "SNAPUNIT",    "SNAPBASE",          "SNAPANG",
    "SNAPSTYLE", "SNAPISOPAIR", "GRIDMODE", "GRIDUNIT",     "FASTZOOM",    "TITLE",             "SUBJECT",
    "AUTHOR",   "KEYWORDS",  "COMMENTS",    "LASTSAVEDBY",  "REVISIONNUMBER", "CUSTOMPROPERTYTAG", "CUSTOMPROPERTY",
    "UCSORTHOREF", "PUCSORTHOREF"};
/// File names of variables the database keeps under another name.
inline constexpr const char* kAliases[][2] = {
    {"MENU", "MENUNAME"}, {"OBSCOLOR", "OBSCUREDCOLOR"}, {"OBSLTYPE", "OBSCUREDLTYPE"},
    {"TDCREATE", "TDUCREATE"}, {"TDUPDATE", "TDUUPDATE"}, {"UCSXORI", "UCSXDIR"}, {"UCSYORI", "UCSYDIR"}};
inline constexpr const char* kCurrentColor = "CECOLOR";
inline constexpr const char* kInterferenceColor = "INTERFERECOLOR";
inline constexpr const char* kMeasurement = "MEASUREMENT";
inline constexpr const char* kCodePage = "DWGCODEPAGE";
inline constexpr const char* kDimFit = "DIMFIT";
inline constexpr const char* kDimUnit = "DIMUNIT";
/// Local-time stamps, converted to universal time.
inline constexpr const char* kLocalCreate = "TDCREATE";
inline constexpr const char* kLocalUpdate = "TDUPDATE";

}  // namespace ZaDbFileLiterals::DxfHeader

/// Texts the DXF header writer writes beside the variables of the
/// database (the variable names are those of the header tables).
namespace ZaDbFileLiterals::DxfHeaderOut {
inline constexpr const char* kCustomTag = "$CUSTOMPROPERTYTAG";
inline constexpr const char* kCustomValue = "$CUSTOMPROPERTY";
inline constexpr const wchar_t* kByLayer = L"ByLayer";
inline constexpr const wchar_t* kStandard = L"Standard";
inline constexpr const wchar_t* kMetricDimStyle = L"ISO-25";
}  // namespace ZaDbFileLiterals::DxfHeaderOut

/// Entries the header value converters fall back on when a dictionary
/// variable holds no style name.
namespace ZaDbFileLiterals::HeaderConvert {
inline constexpr const wchar_t* kStandardStyle = L"Standard";
inline constexpr const wchar_t* kMetricViewStyle = L"Metric50";
inline constexpr const wchar_t* kImperialViewStyle = L"Imperial24";
}  // namespace ZaDbFileLiterals::HeaderConvert

/// DXF record names that the DXF reader reads through their own registered
/// classes; records of every other name stay stand-ins.
namespace ZaDbFileLiterals::DxfReal {
inline constexpr const char* kRecordNames[] = {
    "DICTIONARY", "XRECORD", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER",
    // Symbol-table records.
    "LAYER", "LTYPE", "STYLE", "APPID", "VPORT", "BLOCK_RECORD", "DIMSTYLE", "UCS", "VIEW", "VX_TABLE_RECORD",
    // Entities (POLYLINE and VERTEX take their class from their subclass
    // markers; SEQEND follows its owner).
    "LINE", "CIRCLE", "ARC", "POINT", "3DFACE", "ELLIPSE", "SPLINE", "HELIX", "RAY", "XLINE", "SOLID", "TRACE",
    "LWPOLYLINE", "TEXT", "MTEXT", "ATTDEF", "ATTRIB", "INSERT",
    // Layouts, page setups, viewports and scale list entries.
    "LAYOUT", "PLOTSETTINGS", "VIEWPORT", "SCALE",
    // Hatches.
    "HATCH",
    // Dimensions and feature control frames (every kind of dimension is one
    // DXF name; its subclass markers tell the kind).
    "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "TOLERANCE",
    // Classic leaders and their per-scale data.
    "LEADER", "ACDB_LEADEROBJECTCONTEXTDATA_CLASS",
    // Dimension associativity and break data.
    "DIMASSOC", "BREAKDATA",
    // Proxies of objects and entities whose classes are not loaded.
    "ACAD_PROXY_ENTITY", "ACAD_PROXY_OBJECT",
    // Proxies saved as wrappers or DXF zombies, and the transform kept for a
    // proxy entity.
    "ACAD_PROXY_ENTITY_WRAPPER", "ACAD_PROXY_OBJECT_WRAPPER", "ACAD_ZOMBIE_ENTITY", "ACAD_ZOMBIE_OBJECT",
    "ACAD_PROXY_ENTITY_DATA",
    // Visual styles, materials and the sun.
    "VISUALSTYLE", "MATERIAL", "SUN",
    // Multiline styles and multilines.
    "MLINESTYLE", "MLINE",
    // Shapes.
    "SHAPE",
    // Multileader styles, multileaders and their per-scale data.
    "MLEADERSTYLE", "MULTILEADER", "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",
    // Table styles.
    "TABLESTYLE",
    // Tables and the cell style maps of table styles.
    "ACAD_TABLE", "CELLSTYLEMAP", "DATATABLE", "TABLECONTENT", "TABLEGEOMETRY",
    // Data links.
    "DATALINK",
    // Dictionary variables (header values kept outside the header).
    "DICTIONARYVAR",
    // The wipeout frame setting of files up to 2010.
    "WIPEOUTVARIABLES",
    // Fields and the drawing's field list.
    "FIELD", "FIELDLIST",
    // Draw-order tables and the indexes of blocks.
    "SORTENTSTABLE", "LAYER_INDEX", "SPATIAL_INDEX", "IDBUFFER",
    // The clips of block references.
    "SPATIAL_FILTER",
    // Raster images, their definitions and reactors, the image settings.
    "IMAGE", "IMAGEDEF", "IMAGEDEF_REACTOR", "RASTERVARIABLES",
    // Wipeouts.
    "WIPEOUT",
    // The drawing's geographic data.
    "GEODATA",
    // MPolygons.
    "MPOLYGON",
    // Arc-aligned text.
    "ARCALIGNEDTEXT",
    // Reactive text.
    "RTEXT",
    // Underlay references and definitions.
    "PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY", "PDFDEFINITION", "DWFDEFINITION", "DGNDEFINITION",
    // The Navisworks model definition and the coordination model reference.
    "AcDbNavisworksModelDef", "Coordination Model",
    // Table templates.
    "TABLETEMPLATE",
    // Sections, their settings and the drawing's section manager.
    "SECTIONOBJECT", "SECTION_SETTINGS", "SECTION_MANAGER",
    // The view styles of model-documentation views and the position marker.
    "ACDBDETAILVIEWSTYLE", "ACDBSECTIONVIEWSTYLE", "POSITIONMARKER",
    // OLE frames.
    "OLEFRAME", "OLE2FRAME"};
/// Symbol tables by their TABLE names.
inline constexpr const char* kTableBlock = "BLOCK_RECORD";
inline constexpr const char* kTableLayer = "LAYER";
inline constexpr const char* kTableTextStyle = "STYLE";
inline constexpr const char* kTableLinetype = "LTYPE";
inline constexpr const char* kTableViewport = "VPORT";
inline constexpr const char* kTableRegApp = "APPID";
/// Symbol tables placed like the ones above once their classes are
/// registered (found by class name): views and user coordinate systems.
/// (Dimension styles are placed by `Dxf::kDimStyle`.)
inline constexpr const char* kTableView = "VIEW";
inline constexpr const char* kTableUcs = "UCS";
inline constexpr const wchar_t* kViewTableClass = L"AcDbViewTable";
inline constexpr const wchar_t* kUcsTableClass = L"AcDbUCSTable";
/// Records of a chain that follows an INSERT or POLYLINE.
inline constexpr const char* kAttribute = "ATTRIB";
inline constexpr const char* kVertex = "VERTEX";
inline constexpr const char* kSequenceEnd = "SEQEND";
inline constexpr const char* kInsert = "INSERT";
inline constexpr const char* kPolyline = "POLYLINE";
inline constexpr const char* kDimension = "DIMENSION";
/// Records whose class is named by their subclass markers (the most
/// derived registered class among them), not by the record name.
inline constexpr const char* kRecordNamesByMarker[] = {"POLYLINE", "VERTEX", "DIMENSION"};
inline constexpr const char* kTable = "TABLE";
inline constexpr const char* kEndTable = "ENDTAB";
/// Header variables that name records, resolved after the load.
inline constexpr const char* kCurrentLayerVar = "$CLAYER";
inline constexpr const char* kCurrentLinetypeVar = "$CELTYPE";
inline constexpr const char* kCurrentTextStyleVar = "$TEXTSTYLE";
inline constexpr const char* kDimTextStyleVar = "$DIMTXSTY";
inline constexpr const char* kCurrentDimStyleVar = "$DIMSTYLE";
inline constexpr const char* kDimArrowVars[] = {"$DIMBLK", "$DIMBLK1", "$DIMBLK2", "$DIMLDRBLK"};
inline constexpr const char* kDimLinetypeVars[] = {"$DIMLTYPE", "$DIMLTEX1", "$DIMLTEX2"};
}  // namespace ZaDbFileLiterals::DxfReal

// Hatches.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kHatchClassName = L"AcDbHatch";
inline constexpr const wchar_t* kHatchDxfName = L"HATCH";
/// The pattern names of a solid fill; the first is the one written.
inline constexpr const wchar_t* kHatchSolidName = L"SOLID";
inline constexpr const wchar_t* kHatchSolidAltName = L"_SOLID";
/// The application whose first point of extended data is the pattern origin.
inline constexpr const wchar_t* kHatchOriginApp = L"ACAD";
/// The application whose extended data holds a pattern hatch's background.
inline constexpr const wchar_t* kHatchBackgroundApp = L"HATCHBACKGROUNDCOLOR";
/// The standard pattern files of the English and the metric set.
inline constexpr const wchar_t* kHatchEnglishPatFile = L"acad.pat";
inline constexpr const wchar_t* kHatchMetricPatFile = L"acadiso.pat";
/// The group 102 markers of the gradient's round-trip record: the gradient
/// block, and the name when it follows in a chunk of its own.
inline constexpr const wchar_t* kHatchGradientRoundTrip = L"Gradient1";
inline constexpr const wchar_t* kHatchGradientNameRoundTrip = L"Gradient4";
}  // namespace ZaDbFileLiterals

// Text, attributes and MText.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kTextClassName = L"AcDbText";
inline constexpr const wchar_t* kTextDxfName = L"TEXT";
inline constexpr const wchar_t* kTextFieldName = L"TEXT";
inline constexpr const wchar_t* kAttributeDxfName = L"ATTRIB";
inline constexpr const wchar_t* kAttributeDefinitionClassName = L"AcDbAttributeDefinition";
inline constexpr const wchar_t* kAttributeDefinitionDxfName = L"ATTDEF";
inline constexpr const wchar_t* kMTextClassName = L"AcDbMText";
inline constexpr const wchar_t* kMTextDxfName = L"MTEXT";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Symbol tables and their records: class names (also DXF subclass
/// markers), DXF names and the names of the standard records.
inline constexpr const wchar_t* kSymbolTableClassName = L"AcDbSymbolTable";
inline constexpr const wchar_t* kSymbolTableRecordClassName = L"AcDbSymbolTableRecord";
inline constexpr const wchar_t* kSymbolTableDxfName = L"TABLE";
inline constexpr const wchar_t* kSymbolTableRecordDxfName = L"SYMBOL_TABLE_RECORD";
inline constexpr const wchar_t* kLayerTableRecordClassName = L"AcDbLayerTableRecord";
inline constexpr const wchar_t* kLinetypeTableRecordClassName = L"AcDbLinetypeTableRecord";
inline constexpr const wchar_t* kTextStyleTableRecordClassName = L"AcDbTextStyleTableRecord";
inline constexpr const wchar_t* kRegAppTableRecordClassName = L"AcDbRegAppTableRecord";
inline constexpr const wchar_t* kViewportTableRecordClassName = L"AcDbViewportTableRecord";
inline constexpr const wchar_t* kTextStyleStandard = L"Standard";
inline constexpr const wchar_t* kBlockModelSpace = L"*Model_Space";
inline constexpr const wchar_t* kBlockPaperSpace = L"*Paper_Space";
inline constexpr const wchar_t* kViewportActive = L"*Active";
/// View, UCS and VX records: class names (also DXF subclass markers) and
/// DXF record names.
inline constexpr const wchar_t* kUCSTableRecordClassName = L"AcDbUCSTableRecord";
inline constexpr const wchar_t* kUCSTableRecordDxfName = L"UCS";
inline constexpr const wchar_t* kVXTableRecordClassName = L"AcDbVXTableRecord";
inline constexpr const wchar_t* kVXTableRecordDxfName = L"VX_TABLE_RECORD";
inline constexpr const wchar_t* kViewTableRecordClassName = L"AcDbViewTableRecord";
inline constexpr const wchar_t* kViewTableRecordDxfName = L"VIEW";
inline constexpr const wchar_t* kAbstractViewTableRecordClassName = L"AcDbAbstractViewTableRecord";
inline constexpr const wchar_t* kAbstractViewTableClassName = L"AcDbAbstractViewTable";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Page setups and layouts: class names (also their DXF subclass markers),
/// DXF names, the device name of "no device" and the texts of their data.
inline constexpr const wchar_t* kPlotSettingsClassName = L"AcDbPlotSettings";
inline constexpr const wchar_t* kPlotSettingsDxfName = L"PLOTSETTINGS";
/// The class of render settings, which a shade plot can name instead of a
/// visual style.
inline constexpr const wchar_t* kRenderSettingsClassName = L"AcDbRenderSettings";
inline constexpr const wchar_t* kLayoutClassName = L"AcDbLayout";
inline constexpr const wchar_t* kLayoutDxfName = L"LAYOUT";
inline constexpr const wchar_t* kNoneDevice = L"none_device";
inline constexpr const wchar_t* kPlotTransparencyApp = L"PLOTTRANSPARENCY";
inline constexpr const wchar_t* kAnnoAllVisibleApp = L"AcadAnnoAV";
inline constexpr const wchar_t* kModelLayoutName = L"Model";
/// Markers of the shade plot values kept for older files.
inline constexpr const wchar_t* kShadePlotIdMarker = L"SHADEPLOTID";
inline constexpr const wchar_t* kShadePlotMarker = L"SHADEPLOT";
inline constexpr const wchar_t* kShadePlotResLevelMarker = L"SHADEPLOTRESLEVEL";
inline constexpr const wchar_t* kShadePlotCustomDpiMarker = L"SHADEPLOTCUSTOMDPI";
/// Single-line text round trip: the marker of the strike-through record in
/// the round-trip xrecord, and the marker that keeps the extension
/// dictionary of a multiline attribute's height.
inline constexpr const wchar_t* kTextStrikethroughRoundTrip = L"ACAD_STRIKETHROUGH_RT";
inline constexpr const wchar_t* kTextMAttHeightRoundTrip = L"ACAD_MATT_HEIGHT";
/// Attributes saved to older versions: the application of the lock-position
/// flag (R2004 and older), the extension-dictionary record that rebuilds a
/// multiline attribute, the field key its field waits under, and the field
/// placeholder of a child index.
inline constexpr const wchar_t* kAttributeLockApp = L"AcDbAttr";
inline constexpr const wchar_t* kMLineAttributeXrecord = L"ACAD_MLATT";
inline constexpr const wchar_t* kMAttFieldsKey = L"MATT_ATTR_FIELDS";
inline constexpr const wchar_t* kFieldIndexPlaceholder = L"%%<\\_FldIdx %d>%%";
}  // namespace ZaDbFileLiterals

// Viewports.
namespace ZaDbFileLiterals {
/// Viewport entity: class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kViewportClassName = L"AcDbViewport";
inline constexpr const wchar_t* kViewportDxfName = L"VIEWPORT";
/// Tag of the view record that files of R14 and older keep in a
/// viewport's extended data (application kRegAppAcad).
inline constexpr const wchar_t* kViewportMview = L"MVIEW";
/// The xrecord of a viewport's extension dictionary naming its annotation
/// scale (90 = 1, 340 = the scale list entry).
inline constexpr const wchar_t* kViewportAnnoScaleInfo = L"ASDK_XREC_ANNOTATION_SCALE_INFO";
}  // namespace ZaDbFileLiterals

// Layers that stand for one annotation scale.
namespace ZaDbFileLiterals {
/// The xrecord of a layer's extension dictionary binding it to an
/// annotation scale (second item the scale, third the layer it copies).
inline constexpr const wchar_t* kLayerAnnoScaleInfo = L"ASDK_XREC_ANNO_SCALE_INFO";
}  // namespace ZaDbFileLiterals

// Scale list entries.
namespace ZaDbFileLiterals {
/// Names of the annotation scale collections, also the keys under which
/// annotative objects keep their per-scale data.
inline constexpr const wchar_t* kAnnotationScalesCollection = L"ACDB_ANNOTATIONSCALES";
inline constexpr const wchar_t* kAnnotationScaleViewCollection = L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION";
/// Scale list entry: class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kScaleClassName = L"AcDbScale";
inline constexpr const wchar_t* kScaleDxfName = L"SCALE";
/// The default scale lists: dictionary key, name, paper and drawing units.
struct ZaDbDefaultScale {
  const wchar_t* key;
  const wchar_t* name;
  double paperUnits;
  double drawingUnits;
};
inline constexpr ZaDbDefaultScale kMetricScales[] = {
    {L"A0", L"1:1", 1, 1},     {L"A1", L"1:2", 1, 2},     {L"A2", L"1:4", 1, 4},   {L"A3", L"1:5", 1, 5},
    {L"A4", L"1:8", 1, 8},     {L"A5", L"1:10", 1, 10},   {L"A6", L"1:16", 1, 16}, {L"A7", L"1:20", 1, 20},
    {L"A8", L"1:30", 1, 30},   {L"A9", L"1:40", 1, 40},   {L"B0", L"1:50", 1, 50}, {L"B1", L"1:100", 1, 100},
    {L"B2", L"2:1", 2, 1},     {L"B3", L"4:1", 4, 1},     {L"B4", L"8:1", 8, 1},   {L"B5", L"10:1", 10, 1},
    {L"B6", L"100:1", 100, 1}};
inline constexpr ZaDbDefaultScale kImperialScales[] = {
    {L"A0", L"1:1", 1, 1},
    {L"A1", L"1/128\" = 1'-0\"", 0.0078125, 12},
    {L"A2", L"1/64\" = 1'-0\"", 0.015625, 12},
    {L"A3", L"1/32\" = 1'-0\"", 0.03125, 12},
    {L"A4", L"1/16\" = 1'-0\"", 0.0625, 12},
    {L"A5", L"3/32\" = 1'-0\"", 0.09375, 12},
    {L"A6", L"1/8\" = 1'-0\"", 0.125, 12},
    {L"A7", L"3/16\" = 1'-0\"", 0.1875, 12},
    {L"A8", L"1/4\" = 1'-0\"", 0.25, 12},
    {L"A9", L"3/8\" = 1'-0\"", 0.375, 12},
    {L"B1", L"1/2\" = 1'-0\"", 0.5, 12},
    {L"B2", L"3/4\" = 1'-0\"", 0.75, 12},
    {L"B3", L"1\" = 1'-0\"", 1, 12},
    {L"B4", L"1-1/2\" = 1'-0\"", 1.5, 12},
    {L"B5", L"3\" = 1'-0\"", 3, 12},
    {L"B6", L"6\" = 1'-0\"", 6, 12},
    {L"B7", L"1'-0\" = 1'-0\"", 12, 12}};
}  // namespace ZaDbFileLiterals

// DWG files.
namespace ZaDbFileLiterals {
/// Run-time class names of the entity bases that have no DWG type number of
/// their own: a fixed DWG type whose parents reach one of them is an entity.
inline constexpr const wchar_t* kDwgEntityBaseClassNames[] = {L"AcDbEntity", L"AcDbCurve", L"AcDbFrame"};
/// Paged DWG containers (AC1018 and later): the identification text of the
/// masked file header and the names of the sections in the section map.
inline constexpr const char* kDwgR18HeaderId = "AcFssFcAJMB";
inline constexpr const char* kDwgSectionHeader = "AcDb:Header";
inline constexpr const char* kDwgSectionClasses = "AcDb:Classes";
inline constexpr const char* kDwgSectionHandles = "AcDb:Handles";
inline constexpr const char* kDwgSectionObjects = "AcDb:AcDbObjects";
inline constexpr const char* kDwgSectionObjFreeSpace = "AcDb:ObjFreeSpace";
inline constexpr const char* kDwgSectionTemplate = "AcDb:Template";
inline constexpr const char* kDwgSectionAuxHeader = "AcDb:AuxHeader";
inline constexpr const char* kDwgSectionPreview = "AcDb:Preview";
inline constexpr const char* kDwgSectionSummaryInfo = "AcDb:SummaryInfo";
inline constexpr const char* kDwgSectionAppInfo = "AcDb:AppInfo";
inline constexpr const char* kDwgSectionAppInfoHistory = "AcDb:AppInfoHistory";
inline constexpr const char* kDwgSectionRevHistory = "AcDb:RevHistory";
inline constexpr const char* kDwgSectionFileDepList = "AcDb:FileDepList";
inline constexpr const char* kDwgSectionDataStorage = "AcDb:AcDsPrototype_1b";
/// The data-storage section as the audit report of a recovering read names it.
inline constexpr const char* kDwgSectionDataStorageAudit = "AcDb:AcDsPrototype";
inline constexpr const char* kDwgSectionTrace = "*1AcDb:Trace";
inline constexpr const char* kDwgSectionVbaProject = "AcDb:VBAProject";
inline constexpr const char* kDwgSectionSecurity = "AcDb:Security";
inline constexpr const char* kDwgSectionSignature = "AcDb:Signature";
/// Mask of the 32-byte data page header, XORed with the page's file offset.
inline constexpr unsigned kDwgR18DataPageMask = 0x4164536Bu;
}  // namespace ZaDbFileLiterals

// The data-storage file of the data-storage section.
namespace ZaDbFileLiterals {
/// The records of a DXF file's data-storage section.
inline constexpr const char* kDxfDsSchemaRecord = "ACDSSCHEMA";
inline constexpr const char* kDxfDsDataRecord = "ACDSRECORD";
/// Schema names that give a record its type: modeler data and layout
/// thumbnails.
inline constexpr const char* kDsSchemaAsmData = "AcDb3DSolid_ASM_Data";
inline constexpr const char* kDsSchemaThumbnail = "AcDb_Thumbnail_Schema";
/// The other standard schemas, each with one property of the name given
/// after it, and the properties of the record schemas.
inline constexpr const char* kDsSchemaTreatedAsObjectData = "AcDbDs::TreatedAsObjectDataSchema";
inline constexpr const char* kDsSchemaLegacy = "AcDbDs::LegacySchema";
inline constexpr const char* kDsSchemaIndexedProperty = "AcDbDs::IndexedPropertySchema";
inline constexpr const char* kDsSchemaHandleAttribute = "AcDbDs::HandleAttributeSchema";
inline constexpr const char* kDsPropTreatedAsObjectData = "AcDbDs::TreatedAsObjectData";
inline constexpr const char* kDsPropLegacy = "AcDbDs::Legacy";
inline constexpr const char* kDsPropIndexable = "AcDs:Indexable";
inline constexpr const char* kDsPropHandleAttribute = "AcDbDs::HandleAttribute";
inline constexpr const char* kDsPropId = "AcDbDs::ID";
inline constexpr const char* kDsPropThumbnailData = "Thumbnail_Data";
inline constexpr const char* kDsPropAsmData = "ASM_Data";
/// The file's signature ("jard") and the six-character segment names.
inline constexpr unsigned kDsFileSignature = 0x6472616Au;
inline constexpr const char* kDsSegSegIdx = "segidx";
inline constexpr const char* kDsSegDatIdx = "datidx";
inline constexpr const char* kDsSegData = "_data_";
inline constexpr const char* kDsSegBlob = "blob01";
inline constexpr const char* kDsSegSchIdx = "schidx";
inline constexpr const char* kDsSegSchDat = "schdat";
inline constexpr const char* kDsSegSearch = "search";
}  // namespace ZaDbFileLiterals

// Dimensions, dimension styles, arrowheads and feature control frames.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kDimStyleStandard = L"Standard";
inline constexpr const wchar_t* kDimStyleDxfName = L"DIMSTYLE";
inline constexpr const wchar_t* kDimensionClassName = L"AcDbDimension";
inline constexpr const wchar_t* kDimensionDxfName = L"DIMENSION";
inline constexpr const wchar_t* kAlignedDimensionClassName = L"AcDbAlignedDimension";
inline constexpr const wchar_t* kRotatedDimensionClassName = L"AcDbRotatedDimension";
inline constexpr const wchar_t* k3PointAngularDimensionClassName = L"AcDb3PointAngularDimension";
inline constexpr const wchar_t* k2LineAngularDimensionClassName = L"AcDb2LineAngularDimension";
inline constexpr const wchar_t* kRadialDimensionClassName = L"AcDbRadialDimension";
inline constexpr const wchar_t* kDiametricDimensionClassName = L"AcDbDiametricDimension";
inline constexpr const wchar_t* kOrdinateDimensionClassName = L"AcDbOrdinateDimension";
inline constexpr const wchar_t* kArcDimensionClassName = L"AcDbArcDimension";
inline constexpr const wchar_t* kArcDimensionDxfName = L"ARC_DIMENSION";
inline constexpr const wchar_t* kRadialDimensionLargeClassName = L"AcDbRadialDimensionLarge";
inline constexpr const wchar_t* kRadialDimensionLargeDxfName = L"LARGE_RADIAL_DIMENSION";
/// The class of associative dependencies, whose presence among a
/// dimension's persistent reactors makes it a constraint, and the layer of
/// dynamic constraints.
inline constexpr const wchar_t* kAssocDependencyClassName = L"AcDbAssocDependency";
inline constexpr const wchar_t* kConstraintsLayerName = L"*ADSK_CONSTRAINTS";
/// The layer of the lights a drawing makes for itself.
inline constexpr const wchar_t* kSystemLightsLayerName = L"*ADSK_SYSTEM_LIGHTS";
/// Applications of the dimension properties that live in extended data.
inline constexpr const wchar_t* kDimInspectApp = L"ACAD_DSTYLE_DIMINSPECT";
inline constexpr const wchar_t* kDimJagPositionApp = L"ACAD_DSTYLE_DIMJAG_POSITION";
inline constexpr const wchar_t* kDimJagApp = L"ACAD_DSTYLE_DIMJAG";
inline constexpr const wchar_t* kDimAngularExtensionApp = L"ACAD_DSTYLE_DIMANGULAR_EXTENSION";
inline constexpr const wchar_t* kDimRadialExtensionApp = L"ACAD_DSTYLE_DIMRADIAL_EXTENSION";
inline constexpr const wchar_t* kDimTalnApp = L"ACAD_DSTYLE_DIMTALN";
/// DIMBREAK, extended data of a dimension style record (code 391, a real).
inline constexpr const wchar_t* kDimBreakApp = L"ACAD_DSTYLE_DIMBREAK";
/// Classes of the DIMENSION records of files before R13, which carry no
/// subclass markers, by the kind code in the low bits of their group 70.
inline constexpr const wchar_t* kR12DimensionClassByKind[] = {
    kRotatedDimensionClassName, kAlignedDimensionClassName, k2LineAngularDimensionClassName,
    kDiametricDimensionClassName, kRadialDimensionClassName, k3PointAngularDimensionClassName,
    kOrdinateDimensionClassName};
/// The application of dimension-variable overrides in extended data and
/// the words around its list.
inline constexpr const wchar_t* kDimOverrideApp = kRegAppAcad;
inline constexpr const wchar_t* kDimOverrideMarker = L"DSTYLE";
inline constexpr const wchar_t* kDimOverrideOpen = L"{";
inline constexpr const wchar_t* kDimOverrideClose = L"}";
inline constexpr const wchar_t* kFcfClassName = L"AcDbFcf";
inline constexpr const wchar_t* kLeaderClassName = L"AcDbLeader";
inline constexpr const wchar_t* kFcfDxfName = L"TOLERANCE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Dictionary variable: run-time class name, DXF name, subclass marker, and
/// the entry of the named-objects dictionary that holds the variables.
inline constexpr const wchar_t* kDictionaryVarClassName = L"AcDbDictionaryVar";
inline constexpr const wchar_t* kDictionaryVarDxfName = L"DICTIONARYVAR";
inline constexpr const wchar_t* kDictionaryVarSubclass = L"DictionaryVariables";
inline constexpr const wchar_t* kVariableDictionary = L"AcDbVariableDictionary";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The dimension classes with a child dimension style, by run-time class
/// name, and the suffix that names the child ("Standard$0").
struct DimStyleChildSuffix {
  const wchar_t* className;
  const wchar_t* suffix;
};
inline constexpr DimStyleChildSuffix kDimStyleChildSuffixes[] = {
    {L"AcDbAlignedDimension", L"$0"},       {L"AcDbRotatedDimension", L"$0"},
    {L"AcDbArcDimension", L"$0"},           {L"AcDb2LineAngularDimension", L"$2"},
    {L"AcDb3PointAngularDimension", L"$2"}, {L"AcDbDiametricDimension", L"$3"},
    {L"AcDbRadialDimension", L"$4"},        {L"AcDbRadialDimensionLarge", L"$4"},
    {L"AcDbOrdinateDimension", L"$6"},      {L"AcDbLeader", L"$7"},
    {L"AcDbFcf", L"$7"},
};
}  // namespace ZaDbFileLiterals
// Proxy objects and proxy entities.
namespace ZaDbFileLiterals::Proxy {
inline constexpr const wchar_t* kEntityMarker = L"AcDbProxyEntity";
inline constexpr const wchar_t* kObjectMarker = L"AcDbProxyObject";
/// The markers of files up to R13.
inline constexpr const wchar_t* kZombieEntityMarker = L"AcDbZombieEntity";
inline constexpr const wchar_t* kZombieObjectMarker = L"AcDbZombieObject";
}  // namespace ZaDbFileLiterals::Proxy
// Classes whose objects are proxies: wrappers of proxies saved to R14 and
// older files, and the DXF zombie records of R13.
namespace ZaDbFileLiterals::ProxyWrapper {
inline constexpr const wchar_t* kEntityWrapperClass = L"AcDbProxyEntityWrapper";
inline constexpr const wchar_t* kEntityWrapperDxf = L"ACAD_PROXY_ENTITY_WRAPPER";
inline constexpr const wchar_t* kObjectWrapperClass = L"AcDbProxyObjectWrapper";
inline constexpr const wchar_t* kObjectWrapperDxf = L"ACAD_PROXY_OBJECT_WRAPPER";
inline constexpr const wchar_t* kZombieEntityClass = L"AcDbDxfZombieEntity";
inline constexpr const wchar_t* kZombieEntityDxf = L"ACAD_ZOMBIE_ENTITY";
inline constexpr const wchar_t* kZombieObjectClass = L"AcDbDxfZombieObject";
inline constexpr const wchar_t* kZombieObjectDxf = L"ACAD_ZOMBIE_OBJECT";
inline constexpr const wchar_t* kWrapperApp = L"AutoCAD 2000";
inline constexpr const wchar_t* kZombieApp = L"AutoCAD";
/// The transform kept for a proxy entity, under its extension dictionary.
inline constexpr const wchar_t* kEntityDataClass = L"AcDbProxyEntityData";
inline constexpr const wchar_t* kEntityDataDxf = L"ACAD_PROXY_ENTITY_DATA";
inline constexpr const wchar_t* kEntityDataKey = L"ACAD_PROXY_DATA";
}  // namespace ZaDbFileLiterals::ProxyWrapper
/// What a proxy of later data keeps of its class and data version in the
/// "ACAD" extended data of R14 and older files.
namespace ZaDbFileLiterals::ProxyRoundTrip {
inline constexpr const wchar_t* kSection = L"AcadProxyRoundTripData";
}  // namespace ZaDbFileLiterals::ProxyRoundTrip
/// R12-generation drawing files ("AC1001" to "AC1009"): entity record
/// classes and the DXF words the R12 loader hands on (table record classes
/// are the ones above).
namespace ZaDbFileLiterals::DwgR12 {

/// Entity type codes 1 to 24.
inline constexpr const wchar_t* kEntityClassNames[24] = {
    L"AcDbLine",      L"AcDbPoint",    L"AcDbCircle",      L"AcDbShape",        L"AcDbEllipse",
    L"AcDbSpline",    L"AcDbText",     L"AcDbArc",         L"AcDbTrace",        L"AcDbRegion",
    L"AcDbSolid",     L"AcDbBlockBegin", L"AcDbBlockEnd",  L"AcDbMInsertBlock", L"AcDbAttributeDefinition",
    L"AcDbAttribute", L"AcDbSequenceEnd", L"",             L"AcDbPolyline",     L"AcDbVertex",
    L"AcDbLine",      L"AcDbFace",     L"AcDbDimension",   L"AcDbViewport"};
/// DXF words of the drawing handed on: record names by entity type code
/// (empty: no DXF record) and the linetype and layer names.
inline constexpr const char* kDxfEntityNames[24] = {
    "LINE",   "POINT",  "CIRCLE", "SHAPE",    "",       "",       "TEXT",   "ARC",
    "TRACE",  "",       "SOLID",  "BLOCK",    "ENDBLK", "INSERT", "ATTDEF", "ATTRIB",
    "SEQEND", "",       "POLYLINE", "VERTEX", "LINE",   "3DFACE", "DIMENSION", "VIEWPORT"};
inline constexpr const char* kVersionText = "AC1009";
inline constexpr const char* kByBlock = "BYBLOCK";
inline constexpr const char* kByLayer = "BYLAYER";
inline constexpr const char* kContinuous = "CONTINUOUS";
inline constexpr const char* kLayerZero = "0";
inline constexpr const char* kStandard = "STANDARD";
/// The prefix of records a recovered drawing names but lacks.
inline constexpr const char* kGeneratedName = "$KV_AUDIT_GENERATED";
/// Header variables handed on.
inline constexpr const char* kInsBase = "$INSBASE";
inline constexpr const char* kExtMin = "$EXTMIN";
inline constexpr const char* kExtMax = "$EXTMAX";
inline constexpr const char* kLimMin = "$LIMMIN";
inline constexpr const char* kLimMax = "$LIMMAX";
inline constexpr const char* kLtScale = "$LTSCALE";
inline constexpr const char* kTextSize = "$TEXTSIZE";
/// Header variables at fixed offsets: name, offset, kind (0 int16 under
/// group 70, 1 double under group 40, 2 byte under group 70, 3 colour
/// under group 62, 4 date of a 32-bit day and 32-bit milliseconds under
/// group 40 in days, 5 3D point under 10/20/30, 6 2D point under 10/20),
/// the lowest version code that carries the field, the sub-version the
/// field needs to be above, and whether a zero stands for "not set".
struct R12HeaderVar {
  const char* name;
  unsigned offset;
  int kind;
  int version;
  int subVersion = 0;
  bool zeroUnset = false;
};
inline constexpr R12HeaderVar kHeaderVars[] = {
    {"$ORTHOMODE", 0x128, 0, 0},  {"$REGENMODE", 0x12A, 0, 0},  {"$FILLMODE", 0x12C, 0, 0},
    {"$QTEXTMODE", 0x12E, 0, 0},  {"$TRACEWID", 0x142, 1, 0},   {"$LUNITS", 0x164, 0, 0},
    {"$LUPREC", 0x166, 0, 0},     {"$SKETCHINC", 0x17A, 1, 0},  {"$FILLETRAD", 0x182, 1, 0},
    {"$AUNITS", 0x18A, 0, 0},     {"$AUPREC", 0x18C, 0, 0},     {"$ATTMODE", 0x192, 0, 0},
    {"$DIMSCALE", 0x1A3, 1, 0},   {"$DIMASZ", 0x1AB, 1, 0},     {"$DIMEXO", 0x1B3, 1, 0},
    {"$DIMDLI", 0x1BB, 1, 0},     {"$DIMEXE", 0x1C3, 1, 0},     {"$DIMTP", 0x1CB, 1, 0},
    {"$DIMTM", 0x1D3, 1, 0},      {"$DIMTXT", 0x1DB, 1, 0},     {"$DIMCEN", 0x1E3, 1, 0},
    {"$DIMTSZ", 0x1EB, 1, 0},     {"$DIMTOL", 0x1F3, 2, 0},     {"$DIMLIM", 0x1F4, 2, 0},
    {"$DIMTIH", 0x1F5, 2, 0},     {"$DIMTOH", 0x1F6, 2, 0},     {"$DIMSE1", 0x1F7, 2, 0},
    {"$DIMSE2", 0x1F8, 2, 0},     {"$DIMTAD", 0x1F9, 2, 0},     {"$LIMCHECK", 0x1FA, 0, 0},
    {"$ELEVATION", 0x229, 1, 0},  {"$THICKNESS", 0x231, 1, 0},  {"$DIMZIN", 0x2E5, 2, 0},
    {"$DIMRND", 0x2E6, 1, 0},     {"$DIMDLE", 0x2EE, 1, 0},     {"$CECOLOR", 0x31B, 3, 0},
    {"$USRTIMER", 0x33F, 0, 0},   {"$SKPOLY", 0x343, 0, 0},     {"$ANGBASE", 0x353, 1, 0},
    {"$ANGDIR", 0x35B, 0, 0},     {"$PDMODE", 0x35D, 0, 0},     {"$PDSIZE", 0x35F, 1, 0},
    {"$PLINEWID", 0x367, 1, 0},   {"$DIMALT", 0x3A1, 2, 10},    {"$DIMALTD", 0x3A2, 2, 10},
    {"$DIMASO", 0x3A3, 2, 10},    {"$DIMSHO", 0x3A4, 2, 10},    {"$DIMALTF", 0x3C5, 1, 10},
    {"$DIMLFAC", 0x3CD, 1, 10},   {"$SPLINESEGS", 0x3D5, 0, 11}, {"$SPLFRAME", 0x3D7, 0, 11},
    {"$CHAMFERA", 0x3DD, 1, 11},  {"$CHAMFERB", 0x3E5, 1, 11},  {"$DIMTOFL", 0x47D, 2, 12},
    {"$DIMSAH", 0x4C0, 2, 12},    {"$DIMTIX", 0x4C1, 2, 12},    {"$DIMSOXD", 0x4C2, 2, 12},
    {"$DIMTVP", 0x4C3, 1, 12},    {"$SURFU", 0x4F6, 0, 12},     {"$SURFV", 0x4F8, 0, 12},
    {"$SURFTYPE", 0x4FA, 0, 12},  {"$SURFTAB1", 0x4FC, 0, 12},  {"$SURFTAB2", 0x4FE, 0, 12},
    {"$SPLINETYPE", 0x50C, 0, 12}, {"$DIMCLRD", 0x531, 3, 14},  {"$DIMCLRE", 0x533, 3, 14},
    {"$DIMCLRT", 0x535, 3, 14},   {"$SHADEDGE", 0x537, 0, 14},  {"$SHADEDIF", 0x539, 0, 14},
    {"$UNITMODE", 0x53B, 0, 14},  {"$DIMTFAC", 0x5DF, 1, 14},   {"$TILEMODE", 0x631, 0, 14},
    {"$PLIMCHECK", 0x633, 0, 14}, {"$MAXACTVP", 0x6A9, 0, 14},  {"$DIMGAP", 0x6AB, 1, 14},
    {"$PELEVATION", 0x6B3, 1, 14}, {"$MIRRTEXT", 0x3ED, 0, 11, 80}, {"$VISRETAIN", 0x6BB, 0, 14, 204},
    {"$PLINEGEN", 0x076, 0, 14},  {"$PSLTSCALE", 0x156, 2, 16}, {"$TREEDEPTH", 0x158, 0, 16, 0, true},
    {"$TDCREATE", 0x31F, 4, 0},   {"$TDUPDATE", 0x327, 4, 0},   {"$TDINDWG", 0x32F, 4, 0},
    {"$TDUSRTIMER", 0x337, 4, 0}, {"$USERI1", 0x36F, 0, 10},    {"$USERI2", 0x371, 0, 10},
    {"$USERI3", 0x373, 0, 10},    {"$USERI4", 0x375, 0, 10},    {"$USERI5", 0x377, 0, 10},
    {"$USERR1", 0x379, 1, 10},    {"$USERR2", 0x381, 1, 10},    {"$USERR3", 0x389, 1, 10},
    {"$USERR4", 0x391, 1, 10},    {"$USERR5", 0x399, 1, 10},    {"$UCSORG", 0x3FB, 5, 12},
    {"$UCSXDIR", 0x413, 5, 12},   {"$UCSYDIR", 0x42B, 5, 12},   {"$PUCSORG", 0x5E7, 5, 14},
    {"$PUCSXDIR", 0x5FF, 5, 14},  {"$PUCSYDIR", 0x617, 5, 14},  {"$PEXTMIN", 0x637, 5, 14},
    {"$PEXTMAX", 0x64F, 5, 14},   {"$PLIMMIN", 0x667, 6, 14},   {"$PLIMMAX", 0x677, 6, 14},
    {"$PINSBASE", 0x687, 5, 14}};

}  // namespace ZaDbFileLiterals::DwgR12
/// Words the R12 drawing writer reads from the R12 DXF items it lays out.
namespace ZaDbFileLiterals::DwgR12Write {
inline constexpr const char* k3dLine = "3DLINE";
/// The viewport record whose view the header repeats (upper case).
inline constexpr const char* kActiveViewport = "*ACTIVE";
/// Block names (upper case) of the spaces, which have no block record in
/// R12 drawings.
inline constexpr const char* kSpacePrefixes[] = {"*MODEL_SPACE", "*PAPER_SPACE", "$MODEL_SPACE", "$PAPER_SPACE"};
}  // namespace ZaDbFileLiterals::DwgR12Write

// Long names of table records kept beside the short names of older files.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kExtNamesMarker = L"EXTNAMES";
/// Block settings kept for files before R2007: the "Edit" xrecord of the
/// block data dictionary, the insert units section of the "ACAD" extended
/// data, and the dictionary entries of R14 and older files.
inline constexpr const wchar_t* kBlockRecordDataDict = L"AcDbBlockTableRecordData";
inline constexpr const wchar_t* kBlockRecordDataXrecord = L"Edit";
inline constexpr const wchar_t* kDesignCenterData = L"DesignCenter Data";
inline constexpr const wchar_t* kBlockRefsDictEntry = L"ACAD_BLKREFS";
inline constexpr const wchar_t* kUnloadDictEntry = L"ACAD_UNLOAD";
/// The space block names of files of version code 16 and older.
inline constexpr const wchar_t* kBlockModelSpaceR12 = L"$MODEL_SPACE";
inline constexpr const wchar_t* kBlockPaperSpaceR12 = L"$PAPER_SPACE";
}  // namespace ZaDbFileLiterals

// Per-viewport layer overrides: the xrecords of a layer's extension
// dictionary, the group opener of each entry, and the reconciled flag.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kLayerColorOvr = L"ADSK_XREC_LAYER_COLOR_OVR";
inline constexpr const wchar_t* kLayerLinetypeOvr = L"ADSK_XREC_LAYER_LINETYPE_OVR";
inline constexpr const wchar_t* kLayerLineWtOvr = L"ADSK_XREC_LAYER_LINEWT_OVR";
inline constexpr const wchar_t* kLayerPlotStyleOvr = L"ADSK_XREC_LAYER_PLOTSTYLE_OVR";
inline constexpr const wchar_t* kLayerAlphaOvr = L"ADSK_XREC_LAYER_ALPHA_OVR";
inline constexpr const wchar_t* kLayerColorOvrGroup = L"{ADSK_LYR_COLOR_OVERRIDE";
inline constexpr const wchar_t* kLayerLinetypeOvrGroup = L"{ADSK_LYR_LINETYPE_OVERRIDE";
inline constexpr const wchar_t* kLayerLineWtOvrGroup = L"{ADSK_LYR_LINEWT_OVERRIDE";
inline constexpr const wchar_t* kLayerPlotStyleOvrGroup = L"{ADSK_LYR_PLOTSTYLE_OVERRIDE";
inline constexpr const wchar_t* kLayerAlphaOvrGroup = L"{ADSK_LYR_ALPHA_OVERRIDE";
inline constexpr const wchar_t* kLayerReconciled = L"ADSK_XREC_LAYER_RECONCILED";
inline constexpr const wchar_t* kGroupClose = L"}";
/// The application whose extended data holds a layer's transparency.
inline constexpr const wchar_t* kTransparencyXDataApp = L"AcCmTransparency";
/// The application whose extended data holds a layer's description (the
/// second of its two 1000 strings).
inline constexpr const wchar_t* kLayerDescriptionXDataApp = L"AcAecLayerStandard";
}  // namespace ZaDbFileLiterals

// The extension records of a named view: view information, thumbnail, and
// the markers of its round-trip record for older files.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kViewInfoXrecord = L"ADSK_XREC_VTRVIEWINFO";
inline constexpr const wchar_t* kViewThumbnailXrecord = L"ADSK_XREC_VTRTHUMBNAIL";
inline constexpr const wchar_t* kViewRtCameraPlottable = L"CAMERAPLOTTABLE";
inline constexpr const wchar_t* kViewRtLiveSection = L"LIVESECTIONID";
inline constexpr const wchar_t* kViewRtBackground = L"BACKGROUND";
inline constexpr const wchar_t* kViewRtVisualStyle = L"VISUALSTYLE";
inline constexpr const wchar_t* kViewRtSun = L"SUNID";
inline constexpr const wchar_t* kViewRtUcs = L"UCS";
inline constexpr const wchar_t* kViewRtView = L"VIEW";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Context data of annotative objects: class names (also the DXF subclass
/// markers), DXF names, and the dictionary of the owner's extension
/// dictionary that holds them.
inline constexpr const wchar_t* kObjectContextDataClassName = L"AcDbObjectContextData";
inline constexpr const wchar_t* kAnnotScaleContextDataClassName = L"AcDbAnnotScaleObjectContextData";
inline constexpr const wchar_t* kAnnotScaleContextDataDxfName = L"ACDB_ANNOTSCALEOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kBlkRefContextDataClassName = L"AcDbBlkRefObjectContextData";
inline constexpr const wchar_t* kBlkRefContextDataDxfName = L"ACDB_BLKREFOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kContextDataManager = L"AcDbContextDataManager";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// A viewport's view associations: the xrecord of its extension dictionary
/// and the opener of an id that may point into an external reference.
inline constexpr const wchar_t* kXrecViews = L"ASDK_XREC_VIEWS";
inline constexpr const wchar_t* kXrefObjectIdOpen = L"{AcDbXrefObjectId";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Plot style table files (".ctb", ".stb"): the 48-byte headers, the codec
/// name after which the length words follow, the section openings and the
/// keys of the header lines and of each style block.
inline constexpr const char* kPsCtbHeader = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
inline constexpr const char* kPsStbHeader = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
inline constexpr const char* kPsCodec = "pmzlibcodec";
inline constexpr const char* kPsAciTable = "aci_table{";
inline constexpr const char* kPsPlotStyle = "plot_style{";
inline constexpr const char* kPsLineweightTable = "custom_lineweight_table{";
inline constexpr const char* kPsDescription = "description";
inline constexpr const char* kPsAciTableAvailable = "aci_table_available";
inline constexpr const char* kPsScaleFactor = "scale_factor";
inline constexpr const char* kPsApplyFactor = "apply_factor";
inline constexpr const char* kPsCustomLineweightUnits = "custom_lineweight_display_units";
inline constexpr const char* kPsName = "name";
inline constexpr const char* kPsLocalizedName = "localized_name";
inline constexpr const char* kPsColor = "color";
inline constexpr const char* kPsModeColor = "mode_color";
inline constexpr const char* kPsColorPolicy = "color_policy";
inline constexpr const char* kPsPhysicalPen = "physical_pen_number";
inline constexpr const char* kPsVirtualPen = "virtual_pen_number";
inline constexpr const char* kPsScreen = "screen";
inline constexpr const char* kPsLinePatternSize = "linepattern_size";
inline constexpr const char* kPsLinetype = "linetype";
inline constexpr const char* kPsAdaptiveLinetype = "adaptive_linetype";
inline constexpr const char* kPsLineweight = "lineweight";
inline constexpr const char* kPsFillStyle = "fill_style";
inline constexpr const char* kPsEndStyle = "end_style";
inline constexpr const char* kPsJoinStyle = "join_style";

// Document properties of R13 to R2000 drawings: the xrecord in the named
// objects dictionary and the text that opens its chain.
inline constexpr const wchar_t* kDwgPropsEntry = L"DWGPROPS";
inline constexpr const wchar_t* kDwgPropsCookie = L"DWGPROPS COOKIE";

// Recovering reads: the placeholder made again as the default entry of
// the plot-style-name dictionary.
inline constexpr const wchar_t* kPlotStyleNormal = L"Normal";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The per-scale data of annotative single-line text.
inline constexpr const wchar_t* kTextContextDataClassName = L"AcDbTextObjectContextData";
inline constexpr const wchar_t* kTextContextDataDxfName = L"ACDB_TEXTOBJECTCONTEXTDATA_CLASS";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The per-scale data of annotative MText and of attributes.
inline constexpr const wchar_t* kMTextContextDataClassName = L"AcDbMTextObjectContextData";
inline constexpr const wchar_t* kMTextContextDataDxfName = L"ACDB_MTEXTOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kMTextAttributeContextDataClassName = L"AcDbMTextAttributeObjectContextData";
inline constexpr const wchar_t* kMTextAttributeContextDataDxfName = L"ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Tiled viewport records: the visual style a new record gets (a key of
/// the visual style dictionary) and the sun class of their lighting.
inline constexpr const wchar_t* kVisualStyle2dWireframe = L"2dWireframe";
/// The visual styles a plotted view takes for wireframe, hidden-line and
/// rendered shade plots.
inline constexpr const wchar_t* kVisualStyleWireframe = L"Wireframe";
inline constexpr const wchar_t* kVisualStyleHidden = L"Hidden";
inline constexpr const wchar_t* kVisualStyleGouraud = L"Gouraud";
/// The visual styles that stand for render modes 3, 5 and 6 of older files.
inline constexpr const wchar_t* kVisualStyleFlat = L"Flat";
inline constexpr const wchar_t* kVisualStyleFlatWithEdges = L"FlatWithEdges";
inline constexpr const wchar_t* kVisualStyleGouraudWithEdges = L"GouraudWithEdges";
inline constexpr const wchar_t* kSunClassName = L"AcDbSun";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// The dimension associativity object: class, DXF name, the extension
/// dictionary key a dimension keeps it under, and the record text of its
/// object-snap point references.
inline constexpr const wchar_t* kDimAssocClassName = L"AcDbDimAssoc";
inline constexpr const wchar_t* kDimAssocDxfName = L"DIMASSOC";
inline constexpr const wchar_t* kDimAssocDictKey = L"ACAD_DIMASSOC";
inline constexpr const wchar_t* kOsnapPointRefName = L"AcDbOsnapPointRef";
/// Dimension break data and its break point references.
inline constexpr const wchar_t* kBreakDataClassName = L"AcDbBreakData";
inline constexpr const wchar_t* kBreakDataDxfName = L"BREAKDATA";
inline constexpr const wchar_t* kBreakPointRefClassName = L"AcDbBreakPointRef";
inline constexpr const wchar_t* kBreakPointRefDxfName = L"BREAKPOINTREF";
/// Spelled by the rule of the other extension-dictionary keys: no drawing
/// at hand carries break data.
inline constexpr const wchar_t* kBreakDataDictKey = L"ACAD_BREAKDATA";
/// Dimension properties that R2000 and R2004 files carry in extended data,
/// one application each.
inline constexpr const wchar_t* kRtArcSymbolApp = L"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL";
inline constexpr const wchar_t* kRtJogAngleApp = L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL";
inline constexpr const wchar_t* kRtTextFillApp = L"ACAD_DSTYLE_DIMTEXT_FILL";
inline constexpr const wchar_t* kRtExtFixedApp = L"ACAD_DSTYLE_DIMEXT_ENABLED";
inline constexpr const wchar_t* kRtExtLengthApp = L"ACAD_DSTYLE_DIMEXT_LENGTH";
inline constexpr const wchar_t* kRtDimLinetypeApp = L"ACAD_DSTYLE_DIM_LINETYPE";
inline constexpr const wchar_t* kRtExt1LinetypeApp = L"ACAD_DSTYLE_DIM_EXT1_LINETYPE";
inline constexpr const wchar_t* kRtExt2LinetypeApp = L"ACAD_DSTYLE_DIM_EXT2_LINETYPE";
inline constexpr const wchar_t* kRtFlipArrowApp = L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL";
inline constexpr const wchar_t* kRtFlipArrowWhichApp = L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Sections of a dimension style's round-trip xrecord: variables that R14
/// and older files, and files before R2010, have no field for.
inline constexpr const wchar_t* kDimStyleRtR14Section = L"ACADR14ROUNDTRIP";
inline constexpr const wchar_t* kDimStyleRtR2010Section = L"ACADR2010ROUNDTRIP";
inline constexpr const wchar_t* kDimStyleRtTag = L"DSTYLE";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Sections of a viewport's round-trip xrecord (group 102 markers).
inline constexpr const wchar_t* kVpRtUcs = L"UCS";
inline constexpr const wchar_t* kVpRtView = L"VIEW";
inline constexpr const wchar_t* kVpRtNonRectClip = L"NONRECTVIEWCLIP";
inline constexpr const wchar_t* kVpRtNewViewControl = L"NEWVIEWCONTROL";
inline constexpr const wchar_t* kVpRtShadePlot = L"SHADEPLOT";
inline constexpr const wchar_t* kVpRtBackground = L"BACKGROUND";
inline constexpr const wchar_t* kVpRtVisualStyle = L"VISUALSTYLE";
inline constexpr const wchar_t* kVpRtGridDisplay = L"GRIDDISPLAY";
inline constexpr const wchar_t* kVpRtGridMajor = L"GRIDMAJOR";
inline constexpr const wchar_t* kVpRtDefaultLighting = L"DEFAULTLIGHTING";
inline constexpr const wchar_t* kVpRtDefaultLightingType = L"DEFAULTLIGHTINGTYPE";
inline constexpr const wchar_t* kVpRtBrightness = L"BRIGHTNESS";
inline constexpr const wchar_t* kVpRtContrast = L"CONTRAST";
inline constexpr const wchar_t* kVpRtSunId = L"SUNID";
inline constexpr const wchar_t* kVpRtShadePlotId = L"SHADEPLOTID";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Per-scale and per-view data of annotative hatches: run-time class
/// names, DXF names and the subclass marker of the scale class.
// Per-scale data of dimensions and feature control frames.
inline constexpr const wchar_t* kDimContextDataClassName = L"AcDbDimensionObjectContextData";
inline constexpr const wchar_t* kDimContextDataDxfName = L"ACDB_DIMENSIONOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kAlignedDimContextDataClassName = L"AcDbAlignedDimensionObjectContextData";
inline constexpr const wchar_t* kAlignedDimContextDataDxfName = L"ACDB_ALDIMOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kAngularDimContextDataClassName = L"AcDbAngularDimensionObjectContextData";
inline constexpr const wchar_t* kAngularDimContextDataDxfName = L"ACDB_ANGDIMOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kDiametricDimContextDataClassName = L"AcDbDiametricDimensionObjectContextData";
inline constexpr const wchar_t* kDiametricDimContextDataDxfName = L"ACDB_DMDIMOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kOrdinateDimContextDataClassName = L"AcDbOrdinateDimensionObjectContextData";
inline constexpr const wchar_t* kOrdinateDimContextDataDxfName = L"ACDB_ORDDIMOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kRadialDimContextDataClassName = L"AcDbRadialDimensionObjectContextData";
inline constexpr const wchar_t* kRadialDimContextDataDxfName = L"ACDB_RADIMOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kRadialLargeDimContextDataClassName = L"AcDbRadialDimensionLargeObjectContextData";
inline constexpr const wchar_t* kRadialLargeDimContextDataDxfName = L"ACDB_RADIMLGOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kLeaderContextDataClassName = L"AcDbLeaderObjectContextData";
inline constexpr const wchar_t* kLeaderContextDataDxfName = L"ACDB_LEADEROBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kFcfContextDataClassName = L"AcDbFcfObjectContextData";
inline constexpr const wchar_t* kFcfContextDataDxfName = L"ACDB_FCFOBJECTCONTEXTDATA_CLASS";
inline constexpr const wchar_t* kHatchScaleContextDataClassName = L"AcDbHatchScaleContextData";
inline constexpr const wchar_t* kHatchScaleContextDataDxfName = L"ACDB_HATCHSCALECONTEXTDATA_CLASS";
inline constexpr const wchar_t* kHatchScaleContextDataMarker = L"AcDbHatchObjectContextData";
inline constexpr const wchar_t* kHatchViewContextDataClassName = L"AcDbHatchViewContextData";
inline constexpr const wchar_t* kHatchViewContextDataDxfName = L"ACDB_HATCHVIEWCONTEXTDATA_CLASS";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Visual style objects: class name (also the DXF subclass marker), DXF
/// name, and the extended-data marker of files of AC1018 and older.
inline constexpr const wchar_t* kVisualStyleClassName = L"AcDbVisualStyle";
inline constexpr const wchar_t* kVisualStyleDxfName = L"VISUALSTYLE";
inline constexpr const wchar_t* kVisualStyleSavedByVersion = L"AcDbSavedByObjectVersion";
/// The default visual styles: dictionary key (also the description) and
/// type, in creation order; the internal-use flag of each.
struct ZaDbDefaultVisualStyle {
  const wchar_t* name;
  int type;
  bool internalUseOnly;
};
inline constexpr ZaDbDefaultVisualStyle kDefaultVisualStyles[] = {
    {L"Flat", 0, true},          {L"FlatWithEdges", 1, true},   {L"Gouraud", 2, true},
    {L"GouraudWithEdges", 3, true}, {L"2dWireframe", 4, false}, {L"Wireframe", 5, false},
    {L"Hidden", 6, false},       {L"Basic", 7, true},           {L"Realistic", 8, false},
    {L"Conceptual", 9, false},   {L"Dim", 11, true},            {L"Brighten", 12, true},
    {L"Thicken", 13, true},      {L"Linepattern", 14, true},    {L"Facepattern", 15, true},
    {L"ColorChange", 16, true},  {L"JitterOff", 20, true},      {L"OverhangOff", 21, true},
    {L"EdgeColorOff", 22, true}, {L"Shades of Gray", 23, false}, {L"Sketchy", 24, false},
    {L"X-Ray", 25, false},       {L"Shaded with edges", 26, false}, {L"Shaded", 27, false},
};
/// Entry names of the round-trip xrecord of older files: operations of
/// every property, values and operations of the properties those files
/// lack; the two entries of a colour value end in the colour suffixes.
inline constexpr const wchar_t* kVsRtPropertyOp = L"RTVSPropertyOp";
inline constexpr const wchar_t* kVsRtPost2010Prop = L"RTVSPost2010Prop";
inline constexpr const wchar_t* kVsRtPost2010PropOp = L"RTVSPost2010PropOp";
inline constexpr const wchar_t* kVsRtColorIndex = L"ColorIndex";
inline constexpr const wchar_t* kVsRtColorRGB = L"ColorRGB";
inline constexpr const wchar_t* kVisualStyleCustom = L"Custom";
inline constexpr const wchar_t* kVisualStyleTransparent = L"Transparent";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Materials: class name (also the DXF subclass marker), DXF name, and the
/// three default materials of every drawing in creation order.
inline constexpr const wchar_t* kMaterialClassName = L"AcDbMaterial";
inline constexpr const wchar_t* kMaterialDxfName = L"MATERIAL";
inline constexpr const wchar_t* kMaterialByLayer = L"ByLayer";
inline constexpr const wchar_t* kMaterialByBlock = L"ByBlock";
inline constexpr const wchar_t* kMaterialGlobal = L"Global";
}  // namespace ZaDbFileLiterals

// The sun: DXF name, application of its class, the xrecord of its sky
// parameters. The tone-operator xrecords of views and viewports.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kSunDxfName = L"SUN";
inline constexpr const wchar_t* kSunAppName = L"SCENEOE";
inline constexpr const wchar_t* kSunSkyInfoKey = L"ADSK_XREC_SKYINFO";
inline constexpr const wchar_t* kToneOperatorInfoKey = L"ADSK_XREC_TONE_OPERATOR_INFO";
inline constexpr const wchar_t* kPhotographicToneOperatorInfoKey = L"ADSK_XREC_PHOTOGRAPHIC_TONE_OPERATOR_INFO";
}  // namespace ZaDbFileLiterals

// Multiline styles: the DXF subclass marker and the default style of a new
// drawing (their elements' linetypes in DXF are the upper-case linetype
// names above). The dimension style of a new metric drawing and the block of its second layout. The view-cube
// setting of viewports.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kMlineStyleClassName = L"AcDbMlineStyle";
inline constexpr const wchar_t* kMlineStyleStandard = L"Standard";
inline constexpr const wchar_t* kDimStyleIso25 = L"ISO-25";
/// The block of a new drawing's second layout.
inline constexpr const wchar_t* kBlockSecondPaperSpace = L"*Paper_Space0";
/// The application whose extended data keeps a viewport's view-cube display.
inline constexpr const wchar_t* kRegAppNavVCubeDisplay = L"ACAD_NAV_VCDISPLAY";
}  // namespace ZaDbFileLiterals

// Named-objects dictionary entries that copies between drawings pair up.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kDictImage = L"ACAD_IMAGE_DICT";
inline constexpr const wchar_t* kDictPointCloudEx = L"ACAD_POINTCLOUD_EX_DICT";
}  // namespace ZaDbFileLiterals

// The application whose extended data marks an annotative object as
// paper-oriented (1070 = 1).
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kRegAppAnnoPaperOrientation = L"AcadAnnoPO";
}  // namespace ZaDbFileLiterals

// The applications whose extended data keeps an entity's material mapper.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kRegAppMaterialMapper = L"ACAD_MATERIAL_MAPPER";
inline constexpr const wchar_t* kRegAppMaterialMapper2 = L"ACAD_MATERIAL_MAPPER_2";
}  // namespace ZaDbFileLiterals

// Multileader styles: the class record, the DXF subclass marker and the
// extended data that marks the newer record layout in older files.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kMLeaderStyleClassName = L"AcDbMLeaderStyle";
inline constexpr const wchar_t* kMLeaderStyleDxfName = L"MLEADERSTYLE";
inline constexpr const wchar_t* kMLeaderStyleAppName = L"ACDB_MLEADERSTYLE_CLASS";
inline constexpr const wchar_t* kMLeaderVersionApp = L"ACAD_MLEADERVER";
inline constexpr const wchar_t* kMLeaderStyleStandard = L"Standard";
/// The multileader: class (also its subclass marker), DXF record and
/// application name of the classes section.
inline constexpr const wchar_t* kMLeaderClassName = L"AcDbMLeader";
inline constexpr const wchar_t* kMLeaderDxfName = L"MULTILEADER";
inline constexpr const wchar_t* kMLeaderAppName = L"ACDB_MLEADER_CLASS";
/// The multileader's per-scale data. Neither name occurs in the sample
/// drawings; both are spelled by the rule the other context-data classes
/// follow.
inline constexpr const wchar_t* kMLeaderContextDataClassName = L"AcDbMLeaderObjectContextData";
inline constexpr const wchar_t* kMLeaderContextDataDxfName = L"ACDB_MLEADEROBJECTCONTEXTDATA_CLASS";
/// The section markers of the multileader's DXF record.
inline constexpr const wchar_t* kMLeaderContextBegin = L"CONTEXT_DATA{";
inline constexpr const wchar_t* kMLeaderLeaderBegin = L"LEADER{";
inline constexpr const wchar_t* kMLeaderLineBegin = L"LEADER_LINE{";
inline constexpr const wchar_t* kMLeaderSectionEnd = L"}";
/// The block names of the multileader's round-trip xrecord (its key is
/// kRoundTripXrecord). "ACAD_ROUNDTRIP_2010_MLEADER" occurs in the sample
/// drawings only inside the style's longer name; it is spelled by the
/// rule of the 2012 name, which they carry. The leader-line block is the
/// prefix followed by the line's number.
inline constexpr const wchar_t* kMLeaderRoundTrip2012 = L"ACAD_ROUNDTRIP_2012_MLEADER";
inline constexpr const wchar_t* kMLeaderRoundTrip2010 = L"ACAD_ROUNDTRIP_2010_MLEADER";
inline constexpr const wchar_t* kMLeaderRoundTripContext = L"ROUNDTRIP_MLCONTEXT";
inline constexpr const wchar_t* kMLeaderRoundTripLine = L"Leaderline";
}  // namespace ZaDbFileLiterals

// Table styles: the class record, the DXF subclass marker, the default
// style of a new drawing and the names of the standard cell styles.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kTableStyleClassName = L"AcDbTableStyle";
inline constexpr const wchar_t* kTableStyleDxfName = L"TABLESTYLE";
inline constexpr const wchar_t* kTableStyleAppName = kObjectDbxClasses;
inline constexpr const wchar_t* kTableStyleStandard = L"Standard";
inline constexpr const wchar_t* kCellStyleData = L"_DATA";
inline constexpr const wchar_t* kCellStyleTitle = L"_TITLE";
inline constexpr const wchar_t* kCellStyleHeader = L"_HEADER";
inline constexpr const wchar_t* kCellStyleTable = L"Table";
}  // namespace ZaDbFileLiterals

// Symbol tables, header and system variables, table and multileader style
// management: the base name of cell styles added by name.
namespace ZaDbFileLiterals::TabStyles {
inline constexpr const wchar_t* kNewCellStyle = L"Cell Style";
}  // namespace ZaDbFileLiterals::TabStyles

// Layout activation: the default pages of a paper layout's first
// activation, the module that brings the view cameras up to date and the
// message of a sun class that cannot be made.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kDefaultMetricMedia = L"ISO_A4_(210.00_x_297.00_MM)";
inline constexpr const wchar_t* kDefaultImperialMedia = L"Letter_(8.50_x_11.00_Inches)";
inline constexpr const wchar_t* kCameraModuleName = L"DEVOVOVO";
/// The module that collects a drawing's lights for the views.
inline constexpr const wchar_t* kLightsModuleName = L"KV_Ave";
/// The module that reads plot style tables for the drawing context.
inline constexpr const wchar_t* kPlotStyleServicesModule = L"PlotStyleServices";
/// The module that reads and writes raster image files.
inline constexpr const wchar_t* kRasterServicesModuleName = L"RxRasterServices";
/// The module that rebuilds dimension blocks, loaded by reads and new
/// drawings when the host asks for recomputed dimension blocks.
inline constexpr const wchar_t* kRecomputeDimBlockModuleName = L"RecomputeDimBlock";
inline constexpr const wchar_t* kClassNotFoundSuffix = L" class was not found";
/// Geographic data: the key of a drawing's geographic data object in the
/// extension dictionary of model space, and a viewport's map mode variable.
inline constexpr const wchar_t* kGeoDataKey = L"ACAD_GEOGRAPHICDATA";
inline constexpr const wchar_t* kGeoMapModeVar = L"GEOMAPMODE";
/// The system-registry key of the process's event source.
inline constexpr const wchar_t* kEventSourceKey = L"ZaRxEvent";
/// The system-registry key of the same source as the editor.
inline constexpr const wchar_t* kEditorKey = L"ZaEditor";
}  // namespace ZaDbFileLiterals

// Draw order and block indexes: classes, DXF names and the keys of a
// block's extension dictionary that hold them.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kSortentsTableClassName = L"AcDbSortentsTable";
inline constexpr const wchar_t* kSortentsTableDxfName = L"SORTENTSTABLE";
inline constexpr const wchar_t* kXDictSortentsKey = L"ACAD_SORTENTS";
inline constexpr const wchar_t* kIndexClassName = L"AcDbIndex";
inline constexpr const wchar_t* kIndexDxfName = L"INDEX";
inline constexpr const wchar_t* kLayerIndexClassName = L"AcDbLayerIndex";
inline constexpr const wchar_t* kLayerIndexDxfName = L"LAYER_INDEX";
inline constexpr const wchar_t* kSpatialIndexClassName = L"AcDbSpatialIndex";
inline constexpr const wchar_t* kSpatialIndexDxfName = L"SPATIAL_INDEX";
inline constexpr const wchar_t* kIdBufferClassName = L"AcDbIdBuffer";
inline constexpr const wchar_t* kIdBufferDxfName = L"IDBUFFER";
inline constexpr const wchar_t* kXDictIndexKey = L"ACAD_INDEX";
inline constexpr const wchar_t* kLayerStatesKey = L"ACAD_LAYERSTATES";
/// The two markers a layer state exchange file opens with.
inline constexpr const wchar_t* kLayerStateFileDictionary = L"LAYERSTATEDICTIONARY";
inline constexpr const wchar_t* kLayerStateFileState = L"LAYERSTATE";
/// Stored layer filters under the layer table's extension dictionary: the
/// tree's dictionary, its anonymous keys, the filter classes and the older
/// flat list.
inline constexpr const wchar_t* kLayerFilterDictKey = L"ACLYDICTIONARY";
inline constexpr const wchar_t* kLayerFilterAnonKey = L"*A";
inline constexpr const wchar_t* kLayerFilterClassName = L"AcLyLayerFilter";
inline constexpr const wchar_t* kLayerGroupClassName = L"AcLyLayerGroup";
inline constexpr const wchar_t* kLegacyLayerFiltersKey = L"ACAD_LAYERFILTERS";
/// Audit texts of a draw-order table (host messages 769, 593 and 620).
inline constexpr const wchar_t* kSortentsAuditBlock = L"BlockTableRecord %ls";
inline constexpr const wchar_t* kSortentsAuditDuplicates = L"Duplicate keys were found";
}  // namespace ZaDbFileLiterals

// The decomposition objects standing for the data storage in drawings saved
// as R2000 to 2010: dictionary keys, the application of their extended data
// and the bracket of an attribute in a schema's xrecord.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kDsDecomposeData = L"AcDsDecomposeData";
inline constexpr const wchar_t* kDsDecomposeRecords = L"AcDsRecords";
inline constexpr const wchar_t* kDsDecomposeSchemas = L"AcDsSchemas";
inline constexpr const wchar_t* kDsDecomposeApp = L"ACAD";
inline constexpr const wchar_t* kDsAttrRecordOpen = L"{ATTRRECORD";
inline constexpr const wchar_t* kDsAttrRecordClose = L"ATTRRECORD}";
}  // namespace ZaDbFileLiterals

// Header variables of a DXF file that name the current multiline style,
// UCS records and the view of the active viewport, applied after the load.
namespace ZaDbFileLiterals::DxfHeaderResolve {
inline constexpr const char* kMlineStyleVar = "$CMLSTYLE";
inline constexpr const char* kUcsNameVar = "$UCSNAME";
inline constexpr const char* kPaperUcsNameVar = "$PUCSNAME";
inline constexpr const char* kUcsBaseVar = "$UCSBASE";
inline constexpr const char* kPaperUcsBaseVar = "$PUCSBASE";
inline constexpr const char* kUcsOrthoRefVar = "$UCSORTHOREF";
inline constexpr const char* kPaperUcsOrthoRefVar = "$PUCSORTHOREF";
inline constexpr const char* kViewCenterVar = "$VIEWCTR";
inline constexpr const char* kViewSizeVar = "$VIEWSIZE";
inline constexpr const char* kViewDirVar = "$VIEWDIR";
inline constexpr const char* kSnapModeVar = "$SNAPMODE";
inline constexpr const char* kSnapUnitVar = "$SNAPUNIT";
inline constexpr const char* kSnapBaseVar = "$SNAPBASE";
inline constexpr const char* kSnapAngleVar = "$SNAPANG";
inline constexpr const char* kSnapStyleVar = "$SNAPSTYLE";
inline constexpr const char* kSnapIsoPairVar = "$SNAPISOPAIR";
inline constexpr const char* kGridModeVar = "$GRIDMODE";
inline constexpr const char* kGridUnitVar = "$GRIDUNIT";
inline constexpr const char* kFastZoomVar = "$FASTZOOM";
inline constexpr const wchar_t* kActiveViewport = L"*Active";
}  // namespace ZaDbFileLiterals::DxfHeaderResolve
// Header values that older file versions keep outside their header: the
// round-trip dictionary of R13 to R2000 files with its entry keys, the
// short names two variables take in the variable dictionary, the
// dimension-style chain, and the dictionary of the dimension variables new
// in R2007.
namespace ZaDbFileLiterals::HeaderRoundTrip {
inline constexpr const wchar_t* kDictionary = L"ACDBHEADERROUNDTRIPXREC";
inline constexpr const wchar_t* kLayoutDict = L"LAYOUTDICT";
inline constexpr const wchar_t* kPlotSettingsDict = L"PLOTSETDICT";
inline constexpr const wchar_t* kPlotStyleNameDict = L"PLOTSTYLNAMDICT";
inline constexpr const wchar_t* kLineWeightUnion = L"LWETCUNION";
inline constexpr const wchar_t* kDimStyleData = L"DIMSTYLEDATA";
inline constexpr const wchar_t* kDimStyleTag = L"DSTYLE";
inline constexpr const wchar_t* kColorDict = L"COLORDICT";
inline constexpr const wchar_t* kMaterialDict = L"MATERIALDICT";
inline constexpr const wchar_t* kObscuredColorShort = L"OBSCOLOR";
inline constexpr const wchar_t* kObscuredLtypeShort = L"OBSLTYPE";
inline constexpr const wchar_t* kR2007DimVars = L"ACAD_2007HEADERVARS_RT";
inline constexpr const wchar_t* kCenterLtypeFileDefault = L"acad.lin";
}  // namespace ZaDbFileLiterals::HeaderRoundTrip

// Entity plot style names of colour-dependent and named plot style modes.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kEntPlotStyleByLayer = L"ByLayer";
inline constexpr const wchar_t* kEntPlotStyleByBlock = L"ByBlock";
inline constexpr const wchar_t* kEntPlotStyleColorFormat = L"Color_%d";
}  // namespace ZaDbFileLiterals

// Block references: the representation tag of anonymous blocks, the
// decomposed forms of annotative objects, the field entry that an explode
// does not carry over, and the audit's note on a missing entities module.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kRegAppBlockRepBTag = L"AcDbBlockRepBTag";
/// A dynamic block definition: its graph in the extension dictionary and
/// the true name kept on a definition saved as an anonymous block.
inline constexpr const wchar_t* kXDictEnhancedBlockKey = L"ACAD_ENHANCEDBLOCK";
/// The extension-dictionary entry of a block holding its associative
/// network; an insert leaves it behind.
inline constexpr const wchar_t* kAssocNetworkKey = L"ACAD_ASSOCNETWORK";
inline constexpr const wchar_t* kRegAppDynamicBlockTrueName = L"AcDbDynamicBlockTrueName";
inline constexpr const wchar_t* kRegAppDynamicBlockTrueName2 = L"AcDbDynamicBlockTrueName2";
/// The registered application of the identifier a dynamic block definition
/// gets when an insert brings it in.
inline constexpr const wchar_t* kRegAppDynamicBlockGuid = L"AcDbDynamicBlockGUID";
inline constexpr const wchar_t* kRegAppAnnoMTextDecomposition = L"AcadAnnotativeMTextDecomposition";
inline constexpr const wchar_t* kRegAppNonAnnoHatchDecomposition = L"AcadNonAnnoHatchDecomposition";
inline constexpr const wchar_t* kNoEntitiesModuleToCompose = L"KV_DbFull module was not found to compose annotative object";
/// Filters of clipped references: class records and the dictionary of the
/// extension dictionary that holds them.
inline constexpr const wchar_t* kFilterClassName = L"AcDbFilter";
inline constexpr const wchar_t* kSpatialFilterClassName = L"AcDbSpatialFilter";
inline constexpr const wchar_t* kLayerFilterObjectClassName = L"AcDbLayerFilter";
inline constexpr const wchar_t* kLayerFilterObjectDxfName = L"LAYER_FILTER";
inline constexpr const wchar_t* kSpatialFilterDxfName = L"SPATIAL_FILTER";
inline constexpr const wchar_t* kXDictFilterKey = L"ACAD_FILTER";
/// The key of a block reference's spatial filter in its filter dictionary.
inline constexpr const wchar_t* kSpatialFilterKey = L"SPATIAL";
}  // namespace ZaDbFileLiterals

// Annotative single-line text saved for older readers: the marker in the
// extended data of the annotative application.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kAnnotativeMarkerData = L"AnnotativeData";
inline constexpr const wchar_t* kAnnotativeMarkerOpen = L"{";
inline constexpr const wchar_t* kAnnotativeMarkerClose = L"}";
}  // namespace ZaDbFileLiterals

// Materials in files of older versions: the records of the extension
// dictionary that keep what the file record cannot hold.
namespace ZaDbFileLiterals::MaterialRecords {
inline constexpr const wchar_t* kChannels[] = {L"DIFFUSE", L"SPECULAR", L"REFLECTION",
                                               L"OPACITY", L"BUMP",     L"REFRACTION"};
inline constexpr const wchar_t* kTileSuffix = L"TILE";
inline constexpr const wchar_t* kAdvanced = L"ADVMATERIAL";
inline constexpr const wchar_t* kContainer = L"Container";
inline constexpr const wchar_t* kRoundTripMarker = L"MATERIAL";
}  // namespace ZaDbFileLiterals::MaterialRecords

// Table styles in files before R2007: the marker of the row data types and
// formats kept in the round-trip xrecord.
namespace ZaDbFileLiterals::TableStyleRecords {
inline constexpr const wchar_t* kPre2007Marker = L"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE";
/// The extension-dictionary key of a table style's cell style map.
inline constexpr const wchar_t* kCellStyleMapKey = L"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";
/// The extension-dictionary key of a table style's template in DXF files
/// (no drawing at hand carries one; spelled as the key above).
inline constexpr const wchar_t* kTemplateKey = L"ACAD_ROUNDTRIP_2008_TABLESTYLE_TEMPLATE";
}  // namespace ZaDbFileLiterals::TableStyleRecords

// Multileader styles in files before R2013: the sections of the round-trip
// xrecord.
namespace ZaDbFileLiterals::MLeaderStyleRecords {
inline constexpr const wchar_t* k2010Section = L"ACAD_ROUNDTRIP_2010_MLEADER_STYLE";
inline constexpr const wchar_t* k2012Section = L"ACAD_ROUNDTRIP_2012_MLEADER_STYLE";
}  // namespace ZaDbFileLiterals::MLeaderStyleRecords

// Record names of older DXF files read by the class of another record
// name: the 3D line of R10 and older files is a line.
namespace ZaDbFileLiterals::DxfRecordAliases {
inline constexpr const char* kAliases[][2] = {{"3DLINE", "LINE"}};
}  // namespace ZaDbFileLiterals::DxfRecordAliases

// Layouts saved for older versions: the xrecord in the extension dictionary
// of the space block that names the block itself, and the xrecord in the
// layout's own that holds its preview (R2010 and older).
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kLayoutSelfRefXrecord = L"ACAD_LAYOUTSELFREF";
inline constexpr const wchar_t* kLayoutThumbnailXrecord = L"ADSK_XREC_LAYOUTTHUMBNAIL";
}  // namespace ZaDbFileLiterals

// Objects an older-version save split up, listed in the named-objects
// dictionary for the next load to recompose.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kRecomposeDataKey = L"ACDB_RECOMPOSE_DATA";
}  // namespace ZaDbFileLiterals

// Reactive text's class; its application name carries the tool and contact
// fields of its sibling add-on classes (no real file holds one). Then the
// classes whose entities draw from the graphics they keep (RText among
// them), found by name when the I/O module starts.
namespace ZaDbFileLiterals::RText {
inline constexpr const wchar_t* kClassName = L"RText";
inline constexpr const wchar_t* kDxfName = L"RTEXT";
inline constexpr const wchar_t* kAppName = L"RText|AutoCAD Express Tool|expresstools@autodesk.com";
}  // namespace ZaDbFileLiterals::RText
namespace ZaDbFileLiterals::StoredGraphicsClasses {
inline constexpr const wchar_t* kRText = RText::kClassName;
inline constexpr const wchar_t* kSubDMesh = L"AcDbSubDMesh";
}  // namespace ZaDbFileLiterals::StoredGraphicsClasses

// Text styles made for exploded text: the name prefix before the font's
// name.
namespace ZaDbFileLiterals {
inline constexpr const wchar_t* kExplodeTextStylePrefix = L"MtXpl_";
}  // namespace ZaDbFileLiterals
// Default records a DXF reader restores: the comments of the continuous
// linetype and the font file of the standard text style.
namespace ZaDbFileLiterals::DxfDefaultRecords {
inline constexpr const wchar_t* kContinuousComments = L"Solid line";
inline constexpr const wchar_t* kStandardFontFile = L"txt";
}  // namespace ZaDbFileLiterals::DxfDefaultRecords

// R12 drawing files: the header variable that decides whether records that
// depend on an external reference are kept.
namespace ZaDbFileLiterals::DwgR12 {
inline constexpr const char* kVisRetainVar = "$VISRETAIN";
}  // namespace ZaDbFileLiterals::DwgR12
// Entity properties an older file version has no place for, kept as
// round-trip entries in the entity's extended data (application
// kRegAppAcad), and the reactor lists of associative boundaries.
namespace ZaDbFileLiterals::EntityRoundTrip {
inline constexpr const wchar_t* kLineWeight = L"RTLwPs";
inline constexpr const wchar_t* kTrueColor = L"RTTcAl";
inline constexpr const wchar_t* kNoColorName = L"$$NoName$$";
inline constexpr const wchar_t* kMaterial = L"RTMaterial";
inline constexpr const wchar_t* kShadowFlags = L"RTShadowFlags";
inline constexpr const wchar_t* kVisualStyle = L"RTVisualStyle";
inline constexpr const wchar_t* kFaceStyle = L"RTFaceStyle";
inline constexpr const wchar_t* kEdgeStyle = L"RTEdgeStyle";
inline constexpr const wchar_t* kBounds = L"ASC_BOUNDS";
inline constexpr const wchar_t* kHatch = L"HATCH";
inline constexpr const wchar_t* kBoundsClose = L"}";
}  // namespace ZaDbFileLiterals::EntityRoundTrip

// R12 drawing files: the name an R12 table record without a name is given
// (followed by its index).
namespace ZaDbFileLiterals::DwgR12 {
inline constexpr const char* kTempRecordName = "$TEMP_REC";
}  // namespace ZaDbFileLiterals::DwgR12
// The drawing-wide image and wipeout frame settings: class records, DXF
// subclass markers and their keys in the named-objects dictionary.
namespace ZaDbFileLiterals::FrameVariables {
inline constexpr const wchar_t* kRasterClassName = L"AcDbRasterVariables";
inline constexpr const wchar_t* kRasterDxfName = L"RASTERVARIABLES";
inline constexpr const wchar_t* kRasterAppName = L"ISM";
inline constexpr const wchar_t* kRasterKey = L"ACAD_IMAGE_VARS";
inline constexpr const wchar_t* kWipeoutClassName = L"AcDbWipeoutVariables";
inline constexpr const wchar_t* kWipeoutDxfName = L"WIPEOUTVARIABLES";
inline constexpr const wchar_t* kWipeoutAppName = L"WipeOut|AutoCAD Express Tool|expresstools@autodesk.com";
inline constexpr const wchar_t* kWipeoutKey = L"ACAD_WIPEOUT_VARS";
}  // namespace ZaDbFileLiterals::FrameVariables

// Raster images: class records and subclass markers, the image dictionary,
// the file-dependency feature and the round trip of inverted clips.
/// Features of the file dependency list (the paged DWG section
/// "AcDb:FileDepList"), and the font entry a save writes for a drawing
/// whose manager has none.
namespace ZaDbFileLiterals::FileDependency {
inline constexpr const wchar_t* kText = L"Acad:Text";
inline constexpr const wchar_t* kXRef = L"Acad:XRef";
inline constexpr const wchar_t* kImage = L"Acad:Image";
inline constexpr const wchar_t* kPlotConfig = L"Acad:PlotConfig";
inline constexpr const wchar_t* kPlotStyle = L"Acad:PlotStyle";
inline constexpr const wchar_t* kDefaultFont = L"txt.shx";
}  // namespace ZaDbFileLiterals::FileDependency

namespace ZaDbFileLiterals::RasterImage {
inline constexpr const wchar_t* kImageClassName = L"AcDbImage";
inline constexpr const wchar_t* kClassName = L"AcDbRasterImage";
inline constexpr const wchar_t* kDxfName = L"IMAGE";
inline constexpr const wchar_t* kAppName = L"ISM";
inline constexpr const wchar_t* kDefClassName = L"AcDbRasterImageDef";
inline constexpr const wchar_t* kDefDxfName = L"IMAGEDEF";
inline constexpr const wchar_t* kReactorClassName = L"AcDbRasterImageDefReactor";
inline constexpr const wchar_t* kReactorDxfName = L"IMAGEDEF_REACTOR";
inline constexpr const wchar_t* kTransReactorClassName = L"ZaDbRasterImageDefTransReactor";
inline constexpr const wchar_t* kImageDictKey = L"ACAD_IMAGE_DICT";
inline constexpr const wchar_t* kRoundTripXrecord = L"ACAD_XREC_ROUNDTRIP";
/// Markers of the inverted clip's sections in the round-trip record.
inline constexpr const wchar_t* kInvertedClipRoundTrip = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
inline constexpr const wchar_t* kInvertedClipRoundTripCompare = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
inline constexpr const wchar_t* kInvertedClipMarker = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
inline constexpr const wchar_t* kInvertedClipCompareMarker = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
inline constexpr const wchar_t* kStandardTextStyle = L"Standard";
inline constexpr const wchar_t* kWipeoutClassName = L"AcDbWipeout";
inline constexpr const wchar_t* kWipeoutDxfName = L"WIPEOUT";
}  // namespace ZaDbFileLiterals::RasterImage

// Geographic data: its class record and subclass marker, and the markers
// around the civil settings of the older record.
namespace ZaDbFileLiterals::GeoData {
inline constexpr const wchar_t* kClassName = L"AcDbGeoData";
inline constexpr const wchar_t* kDxfName = L"GEODATA";
inline constexpr const wchar_t* kAppName = L"ObjectDBX Classes";
inline constexpr const wchar_t* kCivilBegin = L"CIVIL3D_DATA_BEGIN";
inline constexpr const wchar_t* kCivilEnd = L"CIVIL3D_DATA_END";
}  // namespace ZaDbFileLiterals::GeoData

// The MPolygon's class; the first field of its application name is not known
// from real files, so this is only what a new drawing writes.
namespace ZaDbFileLiterals::MPolygon {
inline constexpr const wchar_t* kClassName = L"AcDbMPolygon";
inline constexpr const wchar_t* kDxfName = L"MPOLYGON";
inline constexpr const wchar_t* kAppName =
    L"RaVOvezediZir15|Version(1.0.0.0) Product Desc:     Object enabler for the AcDbMPolygon entity|"
    L"Company:          Autodesk,Inc.|WEB Address:      www.autodesk.com";
}  // namespace ZaDbFileLiterals::MPolygon

// The arc-aligned text's class, spelt as the class table of a real R2000
// drawing (TRAZADOS AVE.dwg) has it; the contact address that ends the
// application name is the one its sibling add-on classes carry.
namespace ZaDbFileLiterals::ArcAlignedText {
inline constexpr const wchar_t* kClassName = L"AcDbArcAlignedText";
inline constexpr const wchar_t* kDxfName = L"ARCALIGNEDTEXT";
inline constexpr const wchar_t* kAppName = L"ATEXT|AutoCAD Express Tool|expresstools@autodesk.com";
}  // namespace ZaDbFileLiterals::ArcAlignedText

// Underlays: the reference and definition classes of the three kinds, the
// subclass markers of their records, the prefix of the per-kind definition
// dictionaries and the extended data of an unloaded definition and of the
// layers switched off. Real files call the reference records
// "PDFUNDERLAY", "DWFUNDERLAY" and "DGNUNDERLAY" (the class table of a
// real R2018 drawing, dynblock_r2018.dwg, for the last two).
namespace ZaDbFileLiterals::Underlay {
inline constexpr const wchar_t* kAppName = L"ObjectDBX Classes";
inline constexpr const wchar_t* kReferenceClassName = L"AcDbUnderlayReference";
inline constexpr const wchar_t* kReferenceDxfName = L"UNDERLAYREFERENCE";
inline constexpr const wchar_t* kPdfReferenceClassName = L"AcDbPdfReference";
inline constexpr const wchar_t* kPdfReferenceDxfName = L"PDFUNDERLAY";
inline constexpr const wchar_t* kDwfReferenceClassName = L"AcDbDwfReference";
inline constexpr const wchar_t* kDwfReferenceDxfName = L"DWFUNDERLAY";
inline constexpr const wchar_t* kDgnReferenceClassName = L"AcDbDgnReference";
inline constexpr const wchar_t* kDgnReferenceDxfName = L"DGNUNDERLAY";
inline constexpr const wchar_t* kDefinitionClassName = L"AcDbUnderlayDefinition";
inline constexpr const wchar_t* kDefinitionDxfName = L"UNDERLAYDEFINITION";
inline constexpr const wchar_t* kPdfDefinitionClassName = L"AcDbPdfDefinition";
inline constexpr const wchar_t* kPdfDefinitionDxfName = L"PDFDEFINITION";
inline constexpr const wchar_t* kDwfDefinitionClassName = L"AcDbDwfDefinition";
inline constexpr const wchar_t* kDwfDefinitionDxfName = L"DWFDEFINITION";
inline constexpr const wchar_t* kDgnDefinitionClassName = L"AcDbDgnDefinition";
inline constexpr const wchar_t* kDgnDefinitionDxfName = L"DGNDEFINITION";
/// The dictionary of a kind is this prefix, the kind's DXF name and "S".
inline constexpr const wchar_t* kDictionaryPrefix = L"ACAD_";
inline constexpr const wchar_t* kUnloadApp = L"ACAD";
inline constexpr const wchar_t* kUnloadFlag = L"NOLOAD";
inline constexpr const wchar_t* kLayerOverrideApp = L"AdeskUnderlayLayerOverrideData";
/// The Navisworks model definition: class name, DXF name and subclass
/// marker alike (not in the corpus; spelled by the rule of the others).
inline constexpr const wchar_t* kNavisworksDefinitionClassName = L"AcDbNavisworksModelDef";
/// The coordination model reference: class name and subclass marker (by
/// the same rule), and its DXF name, which carries no replaced syllable.
inline constexpr const wchar_t* kNavisworksReferenceClassName = L"AcDbNavisworksModel";
inline constexpr const wchar_t* kNavisworksReferenceDxfName = L"Coordination Model";
}  // namespace ZaDbFileLiterals::Underlay

// R12 drawing files: header fields that name records, by index or as text,
// and the view of the active viewport, handed on as the DXF header
// variables of those names.
namespace ZaDbFileLiterals::DwgR12 {
/// A record index at a fixed offset: variable, DXF group, table (the
/// loader's table type), offset, lowest version code carrying it.
struct R12HeaderIndex {
  const char* name;
  int code;
  int table;
  unsigned offset;
  int version;
};
inline constexpr R12HeaderIndex kHeaderIndexes[] = {{"$TEXTSTYLE", 7, 4, 0x18E, 0},
                                                    {"$UCSNAME", 2, 6, 0x510, 12},
                                                    {"$DIMSTYLE", 2, 9, 0x52C, 14},
                                                    {"$PUCSNAME", 2, 6, 0x62F, 14}};
/// CELTYPE: a linetype index or one of these.
inline constexpr const char* kCurrentLinetypeVar = "$CELTYPE";
inline constexpr unsigned kCurrentLinetypeOffset = 0x31D;
/// Arrow block names: variable, offset, width, lowest version code.
struct R12HeaderText {
  const char* name;
  unsigned offset;
  unsigned width;
  int version;
};
inline constexpr R12HeaderText kHeaderTexts[] = {
    {"$DIMBLK", 0x2F6, 31, 0}, {"$DIMBLK1", 0x47E, 32, 12}, {"$DIMBLK2", 0x49F, 32, 12}};
/// View fields: variable, offset, kind (0 int16 under 70, 1 double under
/// 40, 2 2D point, 3 3D vector, 4 angle in radians written in degrees
/// under 50).
struct R12HeaderView {
  const char* name;
  unsigned offset;
  int kind;
};
inline constexpr R12HeaderView kHeaderView[] = {
    {"$VIEWCTR", 0x0C8, 2},    {"$VIEWSIZE", 0x0E0, 1},  {"$SNAPMODE", 0x0E8, 0},    {"$SNAPUNIT", 0x0EA, 2},
    {"$SNAPBASE", 0x0FA, 2},   {"$SNAPANG", 0x10A, 4},   {"$SNAPSTYLE", 0x112, 0},   {"$SNAPISOPAIR", 0x114, 0},
    {"$GRIDMODE", 0x116, 0},   {"$GRIDUNIT", 0x118, 2},  {"$VIEWDIR", 0x239, 3},     {"$FASTZOOM", 0x341, 0}};
}  // namespace ZaDbFileLiterals::DwgR12

// OLE items: the modules that install item handlers, the standard streams
// of an OLE object's compound document (\1 and \2 are U+0001 and U+0002),
// the program ids and type names its analysis compares, and the module
// property of the handler module.
namespace ZaDbFileLiterals::Ole {
/// The application a frame's handler is looked for under (the class name).
inline constexpr const wchar_t* kItemHandlerAppName = L"ZaOleItemHandler";
/// The module of the handler that reads compound documents.
inline constexpr const wchar_t* kSsItemHandlerModuleName = L"ZaOleSsItemHandler";
inline constexpr const wchar_t* kCompObjStream = L"\x0001" L"CompObj";
inline constexpr const wchar_t* kOleStream = L"\x0001" L"Ole";
inline constexpr const wchar_t* kOle10NativeStream = L"\x0001" L"Ole10Native";
/// The presentation streams: the prefix, then three digits 000 to 010.
inline constexpr const wchar_t* kOlePresPrefix = L"\x0002" L"OlePres";
inline constexpr const wchar_t* kContentsStream = L"CONTENTS";
inline constexpr const wchar_t* kRootEntryName = L"Root Entry";
inline constexpr const char* kPBrushProgId = "PBrush";
inline constexpr const char* kOlePackageProgId = "OLE Package";
inline constexpr const char* kPackageProgId = "Package";
inline constexpr const char* kStaticDibProgId = "StaticDib";
inline constexpr const char* kStaticEmfProgId = "StaticEnhancedMetafile";
inline constexpr const char* kStaticMarker = "Static";
inline constexpr const wchar_t* kPaintbrushUserType = L"Paintbrush Picture";
inline constexpr const wchar_t* kWmfSkipGetRaster = L"WmfSkipGetRaster";
}  // namespace ZaDbFileLiterals::Ole

// The default document properties the structured-storage library writes
// into a new document's summary information.
namespace ZaDbFileLiterals::Ssrw {
inline constexpr const wchar_t* kSummaryInformation = L"\x0005" L"SummaryInformation";
inline constexpr const wchar_t* kDocumentSummaryInformation = L"\x0005" L"DocumentSummaryInformation";
inline constexpr const char* kDefaultTitle = "No title";
inline constexpr const char* kDefaultAuthor = " Auto-generated";
inline constexpr const char* kDefaultSubject = "unknown";
inline constexpr const char* kApplicationName = "ZaStructuredStorage 3.0";
}  // namespace ZaDbFileLiterals::Ssrw

/// The data link object and its dictionary. None of these occurs in the
/// corpus: the spellings follow the rule by which every other class name
/// and named-objects key of this table was confirmed.
namespace ZaDbFileLiterals::DataLink {
inline constexpr const wchar_t* kClassName = L"AcDbDataLink";
inline constexpr const wchar_t* kDxfName = L"DATALINK";
inline constexpr const wchar_t* kAppName = kObjectDbxClasses;
/// The named-objects dictionary's entry that holds the links by name.
inline constexpr const wchar_t* kDictionaryKey = L"ACAD_DATALINK";
/// The group-305 word before the link's custom data block.
inline constexpr const wchar_t* kCustomDataWord = L"CUSTOMDATA";
/// The custom data items an update records.
inline constexpr const wchar_t* kUpdateOptionsKey = L"ACEXCEL_UPDATEOPTIONS";
inline constexpr const wchar_t* kConnectionStringKey = L"ACEXCEL_CONNECTION_STRING";
inline constexpr const wchar_t* kSourceDateKey = L"ACEXCEL_SOURCEDATE";
/// The adapter id of spreadsheet links.
inline constexpr const wchar_t* kExcelAdapterId = L"AcExcel";
/// The status message an update without an adapter records.
inline constexpr const wchar_t* kAdapterNotFoundMessage = L"DataLink adapter not found";
}  // namespace ZaDbFileLiterals::DataLink

namespace ZaDbFileLiterals::Section {
/// The section entity, its settings object and the drawing's section
/// manager: class names (DXF subclass markers) and DXF record names.
inline constexpr const wchar_t* kSectionClassName = L"AcDbSection";
inline constexpr const wchar_t* kSectionDxfName = L"SECTIONOBJECT";
inline constexpr const wchar_t* kSettingsClassName = L"AcDbSectionSettings";
inline constexpr const wchar_t* kSettingsDxfName = L"SECTION_SETTINGS";
inline constexpr const wchar_t* kManagerClassName = L"AcDbSectionManager";
inline constexpr const wchar_t* kManagerDxfName = L"SECTION_MANAGER";
/// Key prefix of a section's indicator visual style (followed by the
/// section's handle in hexadecimal).
inline constexpr const wchar_t* kIndicatorStylePrefix = L"AcSection";
/// Applications of the extended data that keeps the slice settings for
/// older files.
inline constexpr const wchar_t* kIsSliceApp = L"IsSlice";
inline constexpr const wchar_t* kThicknessDepthApp = L"ThicknessDepth";
/// Markers of the settings object's DXF records.
inline constexpr const wchar_t* kTypeSettings = L"SectionTypeSettings";
inline constexpr const wchar_t* kTypeSettingsEnd = L"SectionTypeSettingsEnd";
inline constexpr const wchar_t* kGeometrySettings = L"SectionGeometrySettings";
inline constexpr const wchar_t* kGeometrySettingsEnd = L"SectionGeometrySettingsEnd";
/// Default names of the generated geometry's properties.
inline constexpr const wchar_t* kPlotStyleByColor = L"ByColor";
inline constexpr const wchar_t* kLayerZero = L"0";
inline constexpr const wchar_t* kLinetypeContinuous = L"Continuous";
inline constexpr const wchar_t* kLinetypeDashed = L"DASHED";
inline constexpr const wchar_t* kPatternSolid = L"SOLID";
}  // namespace ZaDbFileLiterals::Section
// Model-documentation view styles: the abstract base (subclass marker
// only), the detail and section view styles, the key and value markers of
// the record that carries the display name and flags through files older
// than R2018, and the texts their defaults store.
namespace ZaDbFileLiterals::ViewStyle {
inline constexpr const wchar_t* kAppName = kObjectDbxClasses;
inline constexpr const wchar_t* kModelDocClassName = L"AcDbModelDocViewStyle";
inline constexpr const wchar_t* kDetailClassName = L"AcDbDetailViewStyle";
inline constexpr const wchar_t* kDetailDxfName = L"ACDBDETAILVIEWSTYLE";
inline constexpr const wchar_t* kSectionClassName = L"AcDbSectionViewStyle";
inline constexpr const wchar_t* kSectionDxfName = L"ACDBSECTIONVIEWSTYLE";
inline constexpr const wchar_t* kRoundTripDisplayName = L"DISPLAYNAME";
inline constexpr const wchar_t* kRoundTripFlags = L"FLAGS";
/// The field that evaluates a style's label pattern.
inline constexpr const wchar_t* kLabelFieldName = L"TEXT";
inline constexpr const wchar_t* kFieldEvaluatorModule = L"ExFieldEvaluator";
inline constexpr const wchar_t* kDetailLabelImperial =
    L"%<\\AcVar ViewType \\f \"%tc1\">% %<\\AcVar ViewDetailId>%\\PSCALE %<\\AcVar ViewScale \\f \"%sn\">%";
inline constexpr const wchar_t* kDetailLabelMetric = L"%<\\AcVar ViewDetailId>% (%<\\AcVar ViewScale \\f \"%sn\">%)";
inline constexpr const wchar_t* kSectionLabelImperial =
    L"%<\\AcVar ViewType \\f \"%tc1\">% %<\\AcVar ViewSectionStartId>%-%<\\AcVar ViewSectionEndId>%\\PSCALE "
    L"%<\\AcVar ViewScale \\f \"%sn\">%";
inline constexpr const wchar_t* kSectionLabelMetric =
    L"%<\\AcVar ViewSectionStartId>%-%<\\AcVar ViewSectionEndId>% (%<\\AcVar ViewScale \\f \"%sn\">%)";
inline constexpr const wchar_t* kExcludeCharacters = L"I, O, Q, S, X, Z";
inline constexpr const wchar_t* kHatchPattern = L"ANSI31";
inline constexpr const wchar_t* kPlaneLinetype = L"PHANTOM2";
}  // namespace ZaDbFileLiterals::ViewStyle

// The geographic position marker (not in the corpus; class name spelled by
// the rule of the others).
namespace ZaDbFileLiterals::GeoMarker {
inline constexpr const wchar_t* kAppName = kObjectDbxClasses;
inline constexpr const wchar_t* kClassName = L"AcDbGeoPositionMarker";
inline constexpr const wchar_t* kDxfName = L"POSITIONMARKER";
}  // namespace ZaDbFileLiterals::GeoMarker

// Raster images whose pixels the drawing itself holds: the classes of the
// embedded image module, the dictionary of the image data objects and the
// module's name in the static module map.
namespace ZaDbFileLiterals::EmbeddedImage {
inline constexpr const wchar_t* kModuleName = L"AECIIB";
inline constexpr const wchar_t* kAppName = L"AECIIB|Autodesk Raster Design|www.autodesk.com";
inline constexpr const wchar_t* kDataClassName = L"AeciDbEmbeddedImageData";
inline constexpr const wchar_t* kDataDxfName = L"AECIDBEMBEDDEDIMAGEDATA";
inline constexpr const wchar_t* kImageClassName = L"AeciDbEmbeddedRasterImage";
inline constexpr const wchar_t* kImageDxfName = L"AECIDBEMBEDDEDRASTERIMAGE";
inline constexpr const wchar_t* kDefClassName = L"AeciDbEmbeddedRasterImageDef";
inline constexpr const wchar_t* kDefDxfName = L"AECIDBEMBEDDEDRASTERIMAGEDEF";
inline constexpr const wchar_t* kDataDictKey = L"AECI_EMBED_IMAGE_DATA_DICT";
}  // namespace ZaDbFileLiterals::EmbeddedImage

// OLE frames: the abstract frame's class (not in the corpus; spelled by the
// rule of the other class names), the OLE2 frame's subclass marker, the
// text closing its DXF record, the extended data of the frame's display
// record and of the drawing's item counter, and the drawing variable that
// shows frame outlines.
namespace ZaDbFileLiterals::OleFrame {
inline constexpr const wchar_t* kFrameClassName = L"AcDbFrame";
inline constexpr const wchar_t* kOle2FrameClassName = L"AcDbOle2Frame";
inline constexpr const wchar_t* kRecordEnd = L"OLE";
inline constexpr const wchar_t* kAppName = L"ACAD";
inline constexpr const wchar_t* kXDataBegin = L"OLEBEGIN";
inline constexpr const wchar_t* kXDataEnd = L"OLEEND";
inline constexpr const wchar_t* kCounterText = L"OLE COUNTER";
inline constexpr const wchar_t* kFrameVariable = L"OLEFRAME";
}  // namespace ZaDbFileLiterals::OleFrame

// Long transactions (the record's class and DXF names are the drawing class
// map's row 76): the extension-dictionary key that parks a block's draw
// order during an in-place edit (not in the corpus; spelled by the rule of
// the other keys), the name pattern of the temporary layer of the edited
// reference, and the manager's key in the system registry.
namespace ZaDbFileLiterals::LongTransaction {
inline constexpr const wchar_t* kRefEditKey = L"ACAD_REFEDIT";
inline constexpr const wchar_t* kRefEditLayerFormat = L"%ls-RefEdit%d";
inline constexpr const wchar_t* kManagerKey = L"ZaApLongTransactionManager";
inline constexpr const wchar_t* kBindTypeVariable = L"BINDTYPE";
}  // namespace ZaDbFileLiterals::LongTransaction
// The named-objects dictionary entries the audit checks that no other part
// of the kernel names: the render backgrounds, and the classes of the VBA
// project, the backgrounds and the groups, looked up by name because their
// modules may not be loaded.
namespace ZaDbFileLiterals::AuditNamed {
inline constexpr const wchar_t* kDictBackground = L"ACAD_BACKGROUND";
inline constexpr const wchar_t* kBackgroundClassName = L"AcDbBackground";
inline constexpr const wchar_t* kVbaProjectClassName = L"AcDbVbaProject";
inline constexpr const wchar_t* kGroupClassName = L"AcDbGroup";
}  // namespace ZaDbFileLiterals::AuditNamed

namespace ZaDbFileLiterals {
/// Start of the run-time class names of the built-in classes; the audit
/// judges the reals of these classes only (compared without regard to case).
inline constexpr const wchar_t* kBuiltInClassPrefix = L"AcDb";
/// Run-time class name of associative networks, audited after the walk.
inline constexpr const wchar_t* kAssocNetworkClassName = L"AcDbAssocNetwork";
}  // namespace ZaDbFileLiterals

// DGN display styles: the element and key names of a display style's XML
// record, in their order of writing, and the handler names a display
// style's element type filter stores. Two flag keys are spelled as the
// real V8 drawings carry them ("ApplyEdgeStyleToLines",
// "HLineMaterialColors"). The handler names carry their maker's word as
// the real drawings spell it in their EC schema names and XML namespaces;
// the names themselves are unverified: no real drawing's filter holds one.
namespace ZaDbFileLiterals::DgnDisplayStyle {
inline constexpr const wchar_t* kRoot = L"DisplayStyle";
inline constexpr const wchar_t* kFlags = L"Flags";
inline constexpr const wchar_t* kOverrides = L"Overrides";
inline constexpr const wchar_t* kTrue = L"true";
inline constexpr const wchar_t* kFalse = L"false";
inline constexpr const wchar_t* kRootKeys[] = {
    L"Name", L"EnvironmentName", L"EnvironmentTypeDisplayed", L"GroundPlaneColor.R", L"GroundPlaneColor.G",
    L"GroundPlaneColor.B", L"GroundPlaneHeight", L"GroundPlaneTransparency", L"ShowGroundFromBelow", L"Usages"};
inline constexpr const wchar_t* kFlagKeys[] = {
    L"LegacyDrawOrder", L"IgnoreGeometryMaps", L"IgnoreImageMaps", L"DisplayShadows", L"SmoothIgnoreLights",
    L"HLineTransparency", L"HLineMaterialColors", L"DisplayGroundPlane", L"FillColor", L"Transparency",
    L"LineStyle", L"LineWeight", L"Material", L"BackgroundColor", L"InvisibleToCamera", L"UseDisplayHandler",
    L"DisplayVisibleEdges", L"DisplayHiddenEdges", L"VisibleEdgeColor", L"VisibleEdgeStyle", L"VisibleEdgeWeight",
    L"HiddenEdgeLineStyle", L"HiddenEdgeWeight", L"ApplyEdgeStyleToLines", L"HideInPicker"};
inline constexpr const wchar_t* kOverrideKeys[] = {
    L"DisplayMode", L"VisibleEdgeColor", L"VisibleEdgeWeight", L"BackgroundColor", L"FillColor", L"LineStyle",
    L"LineWeight", L"HiddenEdgeLineStyle", L"Transparency", L"HLineTransparencyThreshold", L"Material",
    L"DisplayHandler"};
/// Element type filter: the stored name of each element type code 0 to 47.
inline constexpr const char* kElementTypeNames[] = {
    "struct Bentley::Ustn::Element::BSplineSurfaceHandler",
    "struct Bentley::Ustn::Element::BSplineCurveHandler",
    "struct Bentley::Ustn::Element::MstnCellHeaderHandler",
    "struct Bentley::Ustn::Element::SpiralCurveHandler",
    "class Bentley::Ustn::Element::AssocRegionCellHeaderHandler",
    "struct Bentley::Ustn::Element::DimensionHandler",
    "class Bentley::Ustn::Element::BrepCellHeaderHandler",
    "struct Bentley::Ustn::Element::SharedCellHandler",
    "class Bentley::Ustn::Element::NoteCellHeaderHandler",
    "struct Bentley::Ustn::Element::MultilineHandler",
    "class Bentley::Ustn::Element::GroupedHoleHandler",
    "struct Bentley::Ustn::Element::AttributeHandler",
    "struct Bentley::Ustn::Element::LineStringHandler",
    "struct Bentley::Ustn::Element::RasterHdrHandler",
    "struct Bentley::Ustn::Element::TextNodeHandler",
    "class HIERasterFrameHandler",
    "struct Bentley::Ustn::Element::ComplexStringHandler",
    "struct Bentley::Ustn::Element::MeshHeaderHandler",
    "struct Bentley::Ustn::Element::EllipseHandler",
    "struct XGraphicsDisplayHandler",
    "struct Bentley::Ustn::Element::TextElemHandler",
    "struct NamedViewDisplayHandler",
    "struct Bentley::Ustn::Element::SolidHandler",
    "struct Bentley::Ustn::Element::SectionClipElementHandler",
    "struct Bentley::Ustn::Element::ConeHandler",
    "struct Bentley::Ustn::Element::SectionCalloutHandler",
    "class FeatureNodeHandler",
    "struct Bentley::Ustn::Element::DetailCallout3DViewHandler",
    "class Bentley::Ustn::Element::DigitalSignatureCellHeaderHandler",
    "struct Bentley::Ustn::Element::ElevationCalloutHandler",
    "struct Bentley::Ustn::Element::LineHandler",
    "struct Bentley::Ustn::Element::TitleTextHandler",
    "struct Bentley::Ustn::Element::CurveHandler",
    "struct Bentley::Ustn::Element::SurfaceHandler",
    "struct Bentley::Ustn::Element::PointStringHandler",
    "struct Bentley::Markup::ContentAreaHandler",
    "struct Bentley::Ustn::Element::OleCellHeaderHandler",
    "class Bentley::Ustn::Element::AnnotationCellHeaderHandler",
    "struct Bentley::Ustn::Element::ShapeHandler",
    "struct Bentley::Ustn::Element::ComplexShapeHandler",
    "struct Bentley::Ustn::Element::DrawingTitleHandler",
    "struct Bentley::Ustn::Element::UnderlineDrawingTitleHandler",
    "struct Bentley::Ustn::Element::DrawingTitleProxyClipElementHandler",
    "struct Bentley::Ustn::Element::PlanCalloutHandler",
    "struct Bentley::Ustn::Element::OrthogonalSectionCalloutHandler",
    "struct Bentley::Ustn::Element::InteriorElevationCalloutHandler",
    "struct Bentley::Ustn::Element::DetailCalloutHandler",
    "struct Bentley::Ustn::Element::ArcHandler",
};
}  // namespace ZaDbFileLiterals::DgnDisplayStyle

// DGN extended colours: the one-line XML document of the true colour
// XAttribute on the design-file header.
namespace ZaDbFileLiterals::DgnTrueColors {
inline constexpr const wchar_t* kRoot = L"ExtendedColors";
inline constexpr const wchar_t* kEntry = L"Entry";
inline constexpr const wchar_t* kColor = L"Color";
inline constexpr const wchar_t* kBook = L"Book";
inline constexpr const wchar_t* kName = L"Name";
}  // namespace ZaDbFileLiterals::DgnTrueColors
