// The converter's services objects: system services, drawing host services
// with their progress meter, and CVXPdfExport, which adds the job's state and
// the converter's own file search, fonts, code page and clean-up.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/io/RxSystemServicesImpl.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"

/// The POSIX system services of the converter. While a `ProbeScope` lives
/// on a thread, `accessFile` answers each path and mode of that thread once:
/// a file search asks for the same few paths (the program folder's copy of
/// the bare name, for each folder tried) again and again.
class ExSystemServices : public RxSystemServicesImpl {
 public:
  bool accessFile(const ZaString& path, int accessMode) override;

  /// Keeps the answers of `accessFile` on this thread until it ends; no file
  /// may be made or removed meanwhile. Scopes nest: the outermost keeps.
  class ProbeScope {
   public:
    ProbeScope();
    ~ProbeScope();
    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

   private:
    std::map<std::pair<std::wstring, int>, bool> m_answers;
    bool m_outermost;
  };
};

/// The drawing host services: their own progress meter, warnings kept only
/// while a list is given to collect them, drawings read by path through the
/// system services.
class ExHostAppServices : public ZaDbHostAppServices2, public ZaDbHostAppProgressMeter {
 public:
  ZaDbHostAppProgressMeter* newProgressMeter() override { return this; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter*) override {}
  using ZaDbHostAppServices::warning;
  /// Appends "Warning: " and the text to `collectedWarnings` when it is set,
  /// once per text and up to kZaAppMaxCollectedWarnings texts.
  void warning(const char*, const ZaString& text) override;
  using ZaDbHostAppServices::readFile;
  /// The file opened through the system services, then read as a stream.
  ZaSmartPtr<ZaDbDatabase> readFile(const ZaString& path, bool allowCPConversion = false, bool partialLoad = false,
                                    std::uint32_t shareMode = 0x40, const ZaString& password = ZaString()) override;

  void start(const ZaString& displayString = ZaString::kEmpty) override;
  void stop() override;
  void meterProgress() override;
  void setLimit(int max) override;

  ZaString progressPrefix;
  std::int64_t progressLimit = 0;
  std::int64_t progressCount = 0;
  std::int64_t progressShown = 0;
  bool progressSilent = false;
  std::vector<std::string>* collectedWarnings = nullptr;
};

/// The most host warnings one export adds to the report.
constexpr std::size_t kZaAppMaxCollectedWarnings = 200;

/// The two font file names of a text style, and the face its TrueType
/// description asks for.
struct ZaAppStyleFonts {
  std::string fileName;
  std::string bigFontFileName;
  bool bold = false;
  bool italic = false;
};

/// Resolves one style font name in place: true when a file of that name
/// (with ".shx" added when it has none, or lower-cased) is found.
bool fixFontName(std::string& name, CVXPdfExport& services);
/// The style's "_fallback" TrueType file, when one is found.
bool fallbackFont(ZaAppStyleFonts& style, CVXPdfExport& services);
/// The first findable file of `files` becomes the style's font.
bool substituteFontFromList(CVXPdfExport& services, ZaAppStyleFonts& style, const std::vector<std::string>& files);
/// Rewrites the fonts of the drawing's text styles.
void overwriteShapeFontsInStyles(ZaDbDatabase* database, CVXPdfExport& services);

/// Replacement lists for one character set.
class CVXPdfExport;

class ZaDbXrefGraphNode;

struct FallbackFontInfo {
  std::vector<std::string> monospaced;
  std::vector<std::string> proportional;
};

/// One node of the cross-reference tree.
struct xref {
  std::string name;
  std::string path;
  ZaSmartPtr<ZaDbDatabase> database;
  std::string outputPath;
  std::int32_t level = 0;
  std::int32_t id = 0;
  std::int32_t parent = -1;
  std::vector<std::string> layers;
};

/// One reference file of a DGN input as the imported drawing's layers show
/// it: the reference name (or the input's base name) and the full names of
/// its layers in layer-table order.
struct dgnxref {
  std::string name;
  std::vector<std::string> layers;
};

/// The converter's services object and the job's state.
class CVXPdfExport : public ExSystemServices, public ExHostAppServices {
 public:
  CVXPdfExport() = default;
  ~CVXPdfExport() override;
  CVXPdfExport(const CVXPdfExport&) = delete;
  CVXPdfExport& operator=(const CVXPdfExport&) = delete;

  // Both bases come from ZaRxObject; one object answers for both.
  void addRef() override {}
  void release() override {}
  using ExHostAppServices::formatMessage;
  using ExHostAppServices::warning;

  /// The offscreen OpenGL device of "WinOpenGL.qxv" when that module
  /// loads, else the software device of "VizAzarad.qxv"; none when the
  /// flags hold both 2 and 4 or neither module loads. A module that is no
  /// graphics-device module throws ZaError_NotThatKindOfClass.
  ZaSmartPtr<ZaGsDevice> gsBitmapDevice(ZaRxObject* pViewObj = nullptr, ZaRxObject* pDb = nullptr,
                                        std::uint32_t flags = 0) override;

  // File search.
  ZaString findFile(const ZaString& fileName, ZaRxObject* pDb = nullptr, FindFileHint hint = kDefault) override;
  std::string findFile(const std::string& fileName, FindFileHint hint = kDefault);
  std::string findFileHelper(const std::string& fileName, FindFileHint hint);
  /// The number of searches that went to the disk; an answer given before
  /// (a miss too) comes from the run's list and is not counted.
  std::size_t fileSearchesMade() const { return m_fileSearchesMade; }
  void HandleAbsolutePath(const std::string& fileName, std::string& result, FindFileHint hint);
  /// Rewraps the GP4 raster at `found` as a TIFF file in the temporary
  /// folder (deleted at the clean-up), sets `found` to its path and answers
  /// the kernel's search for it. Without a file object for the raster it
  /// prints "Unable to read input file" and answers empty; errors of
  /// opening or creating files pass on.
  std::string handleGP4(std::string& found, FindFileHint hint);
  static void parseEnvPathForTest(std::string& path);

  // Fonts.
  void loadFontSubstitutionInfoFromJsonFile(const std::string& path);
  /// Reads the substitution file's text; false leaves the built-in lists.
  void loadFontSubstitutionInfo(std::string_view json);
  bool ttfFileNameByDescriptor(const ZaTtfDescriptor& descriptor, ZaString& fileName) override;
  bool findFallbackFontFromMap(const ZaTtfDescriptor& descriptor, std::string& fileName);
  static bool isGothicJP(const std::wstring& typeface);
  /// Points one text style's fonts at files that exist (see ZaAppStyleFonts).
  void resolveStyleFonts(ZaAppStyleFonts& style);
  static bool isMinchoJP(const std::wstring& typeface);
  /// A font file search; `findFile` keeps each answer, a miss too.
  std::string findFontFile(const std::string& fileName);
  /// The path of a font file of this name anywhere below the font folders
  /// (listed once per run); empty when there is none.
  std::string machineFontFile(const std::string& fileName);
  /// The TrueType file for a typeface by its substitution key
  /// ("Arial", bold: "arialbd.ttf"); empty when there is none.
  std::string typefaceSubstitute(const ZaTtfDescriptor& descriptor);

  // DXF code page.
  bool validateCodePageDXF(const std::string& inputPath, std::string& outputPath);
  int detectCodePage(const std::string& path);

  // Layouts and cross-references.
  void retrieveLayouts(ZaDbDatabase* database, bool includeModel);
  /// Drops from the export's layout list the names that are no layout of
  /// the drawing or that show nothing, with their records.
  void removeInvalidLayouts(ZaAppPdfExportParams& params, ZaDbDatabase* database);
  bool layoutIsValid(ZaDbDatabase* database, const std::wstring& name);
  void eraseLayoutRecord(const std::wstring& name);
  /// Makes every non-plottable layer plottable; a refusal becomes a warning.
  void enableNonPlottableLayers(ZaDbDatabase* database);
  /// Freezes every layer that is off.
  void freezeOffLayers(ZaDbDatabase* database);
  /// Renames layers to "prefix|name", passing over "0", "Defpoints",
  /// "Mview" and names that hold "|".
  void renameLayers(ZaDbDatabase* database, const std::string& prefix);
  /// Erases every layer but "0" that no model-space entity uses.
  void eraseEmptyLayers(ZaDbDatabase* database);
  std::int64_t getEntitiesCount(const layout& record) const { return record.entityCount; }
  void fillXrefRoot(ZaDbDatabase* database, const std::string& inputPath, ZaAppPdfExportParams& params);
  /// The drawing's layer names into `record`, plain or as "record|layer";
  /// "0", "Defpoints", "Mview" and names with "|" are passed over.
  void retrieveLayers(ZaDbDatabase* database, xref& record, bool withPrefix);
  /// The node of a drawing of the reference graph and, through its
  /// outgoing references, of every drawing it references: each read once
  /// more (a loaded reference from the file it was loaded from, another
  /// looked up beside `database` by its name); layers listed as
  /// "node|layer". A drawing that cannot be read leaves no node.
  void fillXrefTree(ZaDbDatabase* database, ZaDbXrefGraphNode* node, std::int32_t level, std::int32_t parent);
  /// Loads the references, then puts the inserts of each referenced
  /// drawing on the layer "<chain of drawings>|Default", made when missing.
  void bindXrefs(ZaDbDatabase* database);
  /// A copy of layer "0" under the first free "Default", "Default1", ...
  /// takes the entities of layer "0" of every layout.
  void prepareForLayerZero(ZaDbDatabase* database);
  /// Layer "0" is shown as "Default" (or "Default1", ... when taken).
  void remapLayerZeroName(ZaDbDatabase* database, ZaAppPdfExportParams& params);
  /// Groups the used layers of the drawing a DGN import filled into
  /// `dgnXrefs` ("Defpoints" and "Mview" passed over): by the reference
  /// name before the last "|" when the importer adopted the levels of
  /// references, else all in one record named `baseName`. Gives `adopted`.
  bool initDGNXRefLayers(ZaDbDatabase* database, const std::string& baseName, bool adopted);
  /// One node of the cross-reference tree from a DGN reference record.
  void addDgnXRef(const dgnxref& record, std::int32_t level, std::int32_t parent);

  // Clean-up.
  void cleanUp();
  void deleteTempFilesFromTempFontPath();
  /// Notes the temporary font folder's files present now; the clean-up
  /// spares them.
  void snapshotTempFontPath();

  std::map<std::string, std::vector<std::string>> fontFileMappings;
  std::map<std::string, FallbackFontInfo> fallbackFonts;
  bool substitutionLoaded = false;
  std::map<std::string, std::string> machineFonts;
  bool machineFontsListed = false;
  std::vector<std::string> fontFolders;
  std::vector<std::string> xrefSearchFolders;
  std::string inputPath;
  std::string tempPath;
  std::string tempFontPath;
  std::string tempPrefix;
  std::vector<std::string> tempFilesToDelete;
  bool includeInvisibleLayers = true;
  bool includeNonPlottableLayers = false;
  std::map<std::int32_t, xref> xrefMap;
  std::vector<dgnxref> dgnXrefs;
  std::map<std::int32_t, layout> layoutMap;
  /// The answers of `findFile` for the folders and input they were found
  /// with (the key's context): the files a search reads do not change
  /// while a job runs, and text asks for the same few files again and again.
  std::map<std::pair<int, std::string>, std::string> m_fileSearches;
  std::string m_fileSearchContext;
  std::size_t m_fileSearchesMade = 0;
  /// Files of the temporary font folder that were there before this run.
  std::set<std::string> tempFontFilesBefore;

  static std::vector<std::string> files_to_delete_retry;

 private:
  const std::vector<std::string>& foldersFor(FindFileHint hint) const;
  std::string searchFile(const std::string& fileName, FindFileHint hint);
  std::string probeFile(const std::string& fileName, FindFileHint hint, bool& gp4);
  /// The answers of `baseSearch` while a search probes (the places a search
  /// tries repeat: the input's folder is reached two ways, and the bare name
  /// is tried in each folder again); null between searches.
  std::map<std::pair<int, std::string>, std::string>* m_baseSearches = nullptr;
  std::string searchBesideInput(const std::string& folder, const std::string& name, FindFileHint hint);
  std::string baseSearch(const std::string& path, FindFileHint hint);
  std::vector<std::string> candidatesFor(const ZaTtfDescriptor& descriptor);
};

/// Text collected for the report's "pipe_data" and "export_warnings".
extern std::string out_pipe_data;
extern std::vector<std::string> out_warnings;

/// Whether the drawing has reference blocks.
bool zaAppHasReferences(ZaDbDatabase* database);
class ZaDbXrefGraph;
/// A warning for each reference of the graph whose drawing was not found
/// or could not be loaded, with the block's name and stored path.
std::vector<std::string> zaAppReferenceWarnings(const ZaDbXrefGraph& graph);
/// UTF-8 and wide text of the kernel's strings.
std::string zaAppUtf8(const ZaString& text);
/// True when a block shows nothing: references only to missing or empty
/// blocks, and viewports without extension data.
bool IsEmptyLayout(const ZaDbObjectId& blockId);
ZaString zaAppWide(const std::string& utf8);
