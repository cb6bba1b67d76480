// The strings DWF packages carry, as the files spell them: section types,
// resource roles, MIME types, the stream headers and the names the import
// gives or looks for. One table, so a spelling is fixed in one place.
#pragma once

namespace KV_DWF_IMPORT::DwfLiterals {

// Section types of the manifest.
inline constexpr const char* kSectionEPlot = "com.autodesk.dwf.ePlot";
inline constexpr const char* kSectionEModel = "com.autodesk.dwf.eModel";

// Resource roles.
inline constexpr const char* kRoleDescriptor = "descriptor";
inline constexpr const char* kRole2dStreaming = "2d streaming graphics";
inline constexpr const char* kRole2dOverlay = "2d vector overlay";
inline constexpr const char* kRole2dMarkup = "2d vector markup";
inline constexpr const char* kRole3dStreaming = "3d streaming graphics";
inline constexpr const char* kRoleRasterOverlay = "raster overlay";
inline constexpr const char* kRoleFont = "font";
inline constexpr const char* kRoleTexture = "texture";
inline constexpr const char* kRoleThumbnail = "thumbnail";

// MIME types.
inline constexpr const char* kMimeW2d = "application/x-w2d";
inline constexpr const char* kMimeW2dStreaming = "application/x-w2d-s";
/// A DWFx sheet's page: an XPS fixed page.
inline constexpr const char* kMimeXpsFixedPage = "application/vnd.ms-package.xps-fixedpage+xml";
inline constexpr const char* kMimeW3d = "application/x-w3d";
inline constexpr const char* kMimeW3dStreaming = "application/x-w3d-s";
inline constexpr const char* kMimeFont = "application/x-font";

// The package's table of sections.
inline constexpr const char* kManifestName = "manifest.xml";

// DWFx (OPC and XPS) parts: the package's relationships, the type of the
// one that leads to the fixed pages (by its ending, so that both XPS
// namespaces match), and the elements that list documents and pages.
inline constexpr const char* kOpcRootRelationships = "_rels/.rels";
inline constexpr const char* kXpsFixedRepresentation = "/fixedrepresentation";
inline constexpr const char* kXpsDocumentReference = "DocumentReference";
inline constexpr const char* kXpsPageContent = "PageContent";
inline constexpr const char* kXpsPageLayoutPrefix = "Page ";
// The DWF side of a DWFx package: the root relationship to the sequence of
// DWF manifests, its element naming one, and a page's relationship to the
// 2D stream that carries what the page markup cannot (matched by their
// endings, as for the XPS types).
inline constexpr const char* kDwfxDocumentSequence = "/dwfx/2007/relationships/documentsequence";
inline constexpr const char* kDwfxManifestReference = "ManifestReference";
inline constexpr const char* kDwfxGraphicsExtension = "/dwfx/2007/relationships/graphics2dextensionresource";
inline constexpr const char* kOpcRelationshipsFolder = "_rels/";
inline constexpr const char* kOpcRelationshipsSuffix = ".rels";

// Stream headers (12 bytes with the version digits "nn.nn)").
inline constexpr const char* kDwfHeader = "(DWF V";
inline constexpr const char* kW2dHeader = "(W2D V";

// The descriptor element of a picture resource.
inline constexpr const char* kElementImageResource = "ImageResource";
inline constexpr const char* kElementGraphicResource = "GraphicResource";

// Sheet properties.
inline constexpr const char* kLayoutNameProperty = "Layout Name";
inline constexpr const char* kLayoutNameCategory = "AutoCAD Drawing";
inline constexpr const wchar_t* kModelLayout = L"Model";
inline constexpr const wchar_t* kGeneratedModelPrefix = L"Model";
inline constexpr const wchar_t* kGeneratedLayoutPrefix = L"Layout";

// Paper units.
inline constexpr const char* kUnitsInches = "in";
inline constexpr const char* kUnitsMillimetres = "mm";

// Extracted embedded fonts end so; the converter's clean-up looks for it.
inline constexpr const wchar_t* kEmbeddedFontSuffix = L".dwfembeddedfont.ttf";

// The named view a model's Camera opcode gives (the opcode has no name of
// its own; the last camera of an import wins).
inline constexpr const wchar_t* kW3dCameraView = L"Camera";

// Errors of the package layer reach the caller after this prefix.
inline constexpr const char* kToolkitErrorPrefix = "DWFToolkit: ";

}  // namespace KV_DWF_IMPORT::DwfLiterals
