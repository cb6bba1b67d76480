// The drawing host application services: the application-level settings
// with their defaults, the identity answers and the support-file search.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/paging/ZaDbPageController.h"
#include "database/root/ZaPwdCache.h"
#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaStreamBuf;
class ZaDbObjectId;
class ZaError;
class ZaDbPlotSettingsValidator;
class ZaDbLayoutManager;
class ZaDbHostAppServices;
/// The hatch library's pattern manager; this library only hands it on.
class ZaHatchPatternManager;

/// Makes the pattern manager of `host`, given the host as its application
/// services, and stores in `holder` the object that keeps it alive. The
/// hatch library fills this slot when its module starts and empties it when
/// the module stops (zadbSetPatternManagerMaker).
using ZaDbPatternManagerMaker = ZaHatchPatternManager* (*)(ZaDbHostAppServices* host, ZaRxObjectPtr& holder);
/// Fills (or, with null, empties) the pattern manager slot.
void zadbSetPatternManagerMaker(ZaDbPatternManagerMaker maker);

// X(type, NAME, default), in declared order; the accessors of these rows
// are virtual.
#define ZA_DB_HOST_VIRTUAL_SETTINGS(X)                           \
  X(std::uint16_t, PLOTTRANSPARENCYOVERRIDE, 1)                  \
  X(bool, ATTREQ, true)                                           \
  X(bool, ATTDIA, true)                                           \
  X(bool, BLIPMODE, false)                                        \
  X(bool, DELOBJ, true)                                           \
  X(bool, FILEDIA, true)                                          \
  X(std::int16_t, COORDS, 1)                                      \
  X(std::int16_t, DRAGMODE, 2)                                    \
  X(std::int16_t, OSMODE, 37)                                     \
  X(bool, PICKFIRST, true)                                        \
  X(std::int16_t, PICKBOX, 3)                                     \
  X(std::int16_t, APERTURE, 10)                                   \
  X(std::int16_t, PICKADD, 2)                                     \
  X(std::int16_t, PICKSTYLE, 1)                                   \
  X(double, LWDISPSCALE, 0.55)                                    \
  X(ZaDb::LineWeight, LWDEFAULT, ZaDb::kLnWt025)                  \
  X(ZaString, FONTALT, ZaString(L"simplex.shx"))                  \
  X(std::int16_t, PLINETYPE, 2)                                   \
  X(bool, PLINEREVERSEWIDTHS, false)                              \
  X(ZaDb::ProxyImage, PROXYSHOW, ZaDb::kProxyShow)                \
  X(bool, TEXTFILL, true)                                         \
  X(std::int16_t, GRIPHOVER, 3)                                   \
  X(std::int16_t, GRIPOBJLIMIT, 100)                              \
  X(std::int16_t, GRIPTIPS, 1)                                    \
  X(std::int16_t, HPASSOC, 1)                                     \
  X(ZaString, LOCALROOTPREFIX, ZaString())                        \
  X(std::int16_t, LOGFILEMODE, 0)                                 \
  X(std::uint32_t, MAXHATCHDENSITY, 100000)                       \
  X(std::int16_t, SILHGENMODE, 0)                                 \
  X(std::int16_t, SMOOTHMESHCONVERT, 0)                           \
  X(std::int16_t, SILHWIDTH, -4)                                  \
  X(std::int16_t, FIELDDISPLAY, 1)                                \
  X(std::int16_t, UCSVIEW, 1)                                     \
  X(std::int16_t, GRIPBLOCK, 0)                                   \
  X(std::int16_t, GRIPCOLOR, 160)                                 \
  X(std::int16_t, GRIPCONTOUR, 251)                               \
  X(std::int16_t, GRIPDYNCOLOR, 140)                              \
  X(std::int16_t, GRIPHOT, 1)                                     \
  X(std::int16_t, GRIPS, 1)                                       \
  X(std::int16_t, GRIPSIZE, 5)                                    \
  X(std::int16_t, SAVEFIDELITY, 1)                                \
  X(bool, DWFOSNAP, true)                                         \
  X(bool, DGNOSNAP, true)                                         \
  X(std::uint8_t, OLEQUALITY, 3)                                  \
  X(std::int8_t, OLEHIDE, 0)                                      \
  X(std::int16_t, ISAVEPERCENT, 50)                               \
  X(std::int16_t, DEMANDLOAD, 3)                                  \
  X(std::int16_t, LAYLOCKFADECTL, 50)                             \
  X(std::int16_t, THUMBSIZE, 3)                                   \
  X(std::int16_t, PUBLISHHATCH, 1)                                \
  X(std::int16_t, OPENPARTIAL, 1)                                 \
  X(double, DGNIMPORTMAX, 0.0)                                    \
  X(std::int16_t, PLINECONVERTMODE, 0)                            \
  X(bool, PDFOSNAP, true)                                         \
  X(std::int16_t, XFADECTL, 50)                                   \
  X(std::int16_t, XDWGFADECTL, 50)                                \
  X(std::int16_t, PARAMETERCOPYMODE, 1)                           \
  X(std::int16_t, OBJECTISOLATIONMODE, 0)                         \
  X(std::int16_t, ARRAYTYPE, 0)                                   \
  X(std::int16_t, POINTCLOUDAUTOUPDATE, 1)                        \
  X(std::int16_t, POINTCLOUDDENSITY, 15)                          \
  X(std::int16_t, POINTCLOUDLOCK, 0)                              \
  X(std::int16_t, POINTCLOUDRTDENSITY, 5)                         \
  X(std::int16_t, ARRAYASSOCIATIVITY, 1)                          \
  X(std::int16_t, POINTCLOUDBOUNDARY, 1)                          \
  X(std::uint32_t, POINTCLOUDPOINTMAX, 1500000)                   \
  X(std::int16_t, TEXTALIGNMODE, 9)                               \
  X(std::int16_t, LINESMOOTHING, 0)                               \
  X(std::int16_t, HPLINETYPE, 0)                                  \
  X(double, HPGAPTOL, 0.0)                                        \
  X(std::int32_t, POINTCLOUDPOINTMAXLEGACY, 1500000)              \
  X(std::int16_t, POINTCLOUDLOD, 10)                              \
  X(std::int16_t, REVCLOUDCREATEMODE, 1)                          \
  X(std::int16_t, REVCLOUDGRIPS, 1)                               \
  X(bool, LTGAPSELECTION, false)                                  \
  X(std::int16_t, SELECTIONEFFECTCOLOR, 0)                        \
  X(std::int16_t, SELECTIONEFFECT, 1)                             \
  X(std::int16_t, IMAGEHLT, 0)                                    \
  X(std::uint32_t, HPMAXCONTOURPOINTS, 100000)                    \
  X(std::uint32_t, HPCUTPOINTSLIMIT, 7500)                        \
  X(std::int16_t, HPSMOOTHEVALUATE, 0)                            \
  X(bool, HPNEWDRAW, true)                                        \
  X(bool, SAVEROUNDTRIP, true)                                    \
  X(double, R12SaveDeviation, 0.0)                                \
  X(std::int16_t, R12SaveAccuracy, 8)                             \
  X(std::int16_t, AcisSaveAsMode, 0)                              \
  X(std::int8_t, AcisProxyMode, 1)                                \
  X(bool, PLINECACHE, false)                                      \
  X(bool, DxfTextAdjustAlignment, false)                          \
  X(bool, RecomputeDimBlocksRequired, true)                       \
  X(bool, AllowSavingEmptyAcisObjects, false)                     \
  X(bool, RestoreHatchFromBlkRef, true)

// The rows after MtMode and NegativeHandlesReserved; plain accessors.
#define ZA_DB_HOST_PLAIN_SETTINGS(X)                             \
  X(std::uint32_t, VerticalApplicationsMode, 0xFFFFFFFBu)        \
  X(bool, EnableAcisAudit, false)                                 \
  X(bool, HonourLockedLayer, false)                               \
  X(bool, TableIndicator, true)                                   \
  X(bool, TableLinkIndicator, true)                               \
  X(bool, TableSelectIndicator, true)                             \
  X(std::uint32_t, TableIndicatorColor, 0xC2ADADADu)              \
  X(std::uint32_t, FieldIndicatorColor, 0xC2C0C0C0u)              \
  X(ZaString, PDFIMPORTIMAGEPATH, ZaString())                     \
  X(bool, PartialViewingMode, false)                              \
  X(bool, LineType3dPline, false)                                 \
  X(std::int16_t, XREFREGAPPCTL, 0)                               \
  X(std::uint8_t, TRACEPAPERCTL, 20)                              \
  X(std::uint8_t, TRACEFADECTL, 40)                               \
  X(std::uint8_t, TRACEOSNAP, 0)                                  \
  X(std::int16_t, VISRETAINMODE, 0)                               \
  X(std::uint8_t, HPDRAWMODE, 0)

/// The application's side of the drawing database: one object made by the
/// host at start-up, handed to every database. Cannot be created by name.
class ZaDbHostAppServices : public ZaDbBaseHostAppServices {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHostAppServices);
  ZaDbHostAppServices() = default;

  /// What findFile looks for; other values are accepted.
  enum FindFileHintValue {
    hintAnyFile = 0,
    hintFontFile = 1,
    hintShapeFile = 2,
    hintTrueTypeFont = 3,
    hintReferencedDrawing = 5
  };

  /// The full path of a readable file of that name, or empty. Looks at the
  /// name itself, its bare name and, by hint, the folders of "ZEVU", the
  /// drawing's folder and the program folder; a candidate made of a folder
  /// and the name never leaves that folder.
  ZaString findFile(const ZaString& fileName, ZaRxObject* pDb = nullptr, FindFileHint hint = kDefault) override;
  /// "ZAV SDK".
  const ZaString program() override;
  /// What program() answers.
  const ZaString product() override;
  /// "Sarvon Consortium".
  const ZaString companyName() override;
  /// The FONTALT setting.
  ZaString getAlternateFontName() const override;
  /// Empty: no font map file.
  ZaString getFontMapFileName() const override;
  /// The font mapper's name for it; empty for shape files or an unloaded map.
  ZaString getPreferableFont(const ZaString& fontName, ZaFontType fontType) override;
  /// The alternate font, except for shape files, big fonts and the "gdt" shape font.
  ZaString getSubstituteFont(const ZaString& fontName, ZaFontType fontType) override;
  /// A typeface that draws `ch`: Arial, then Gulim (Hangul), SimSun (CJK
  /// and full-width forms) or Tahoma, loaded for `pDb`, then what a loaded
  /// TrueType font offers in its place; empty when nothing does.
  ZaString getSubstituteFontByChar(const ZaFont& font, wchar_t ch, ZaRxObject* pDb) override;
  ZaString fileDialog(int flags, const ZaString& dialogCaption, const ZaString& defExt,
                      const ZaString& defFilename, const ZaString& filter) override;

  /// The class databases are made as: ZaDbDatabase's.
  virtual ZaRxClass* databaseClass() const;
  /// A new database of databaseClass() that knows these services; with
  /// `defaultContents` initialized for `measurement`, else only given the
  /// system code page.
  virtual ZaSmartPtr<ZaDbDatabase> createDatabase(bool defaultContents = true,
                                                  ZaDb::MeasurementValue measurement = ZaDb::kEnglish);

  /// The error's text, then (for a non-null id) a line feed and the name of
  /// the object: class and handle, or the handle alone when it does not
  /// open; to the base warning with the group.
  using ZaDbBaseHostAppServices::warning;
  virtual void warning(ZaResult code, const ZaDbObjectId& id);
  virtual void warning(const char* warnVisGroup, ZaResult code, const ZaDbObjectId& id);
  /// The error's description text to the base warning.
  virtual void warning(const ZaError& error);
  virtual void warning(const char* warnVisGroup, const ZaError& error);
  /// A generated name for a repaired record: the audit prefix, "_" and
  /// the record's handle in parentheses.
  virtual ZaString fixName(const ZaDbObjectId& recordId);

  /// A database made without contents that reads the stream through the
  /// I/O module; on failure it is released and the error passes on.
  virtual ZaSmartPtr<ZaDbDatabase> readFile(ZaStreamBuf* stream, bool allowCPConversion = false,
                                            bool partialLoad = false, const ZaString& password = ZaString());
  /// The same as a recovering read (whole, without code-page conversion)
  /// that fixes what it finds and reports to `audit`; a null `audit` is
  /// replaced by one the entities module makes for this read.
  virtual ZaSmartPtr<ZaDbDatabase> recoverFile(ZaStreamBuf* stream, ZaAuditInfo* audit,
                                               const ZaString& password = ZaString());
  /// Opens an existing file for read and reads it as above; ZaError
  /// (eNoFileName) for an empty path.
  virtual ZaSmartPtr<ZaDbDatabase> readFile(const ZaString& path, bool allowCPConversion = false,
                                            bool partialLoad = false, std::uint32_t shareMode = 0x40,
                                            const ZaString& password = ZaString());

  /// The database's history file (its file name and ".history") opened for
  /// reading and writing when the system services grant that access; an
  /// empty pointer otherwise.
  virtual ZaSmartPtr<ZaStreamBuf> getHistoryFile(ZaDbDatabase* db);

  /// True: DWG loaders verify checksums.
  virtual bool doFullCRCCheck() { return true; }
  /// False: the host supplies no password.
  virtual bool getPassword(const ZaString& fileName, bool isDwg, ZaString& password);
  /// The passwords that opened protected drawings, kept while the host
  /// lives: made on the first call, the same cache on every call.
  virtual ZaPwdCache* getPasswordCache();
  /// The page store of a new database's object pager; null here, so that
  /// no database pages unless the host supplies a store.
  virtual ZaDbPageControllerPtr newPageController();
  /// False.
  virtual bool educationalPlotStamp() { return false; }
  /// The host's one hatch pattern manager, made on the first call through
  /// the slot the hatch library fills (its module "KV_DbEntities" is loaded
  /// when the slot is empty); the same manager on every later call.
  /// ZaError "ZaHatchPatternManager class was not found" when the slot
  /// stays empty.
  virtual ZaHatchPatternManager* patternManager();
  /// The square thumbnail size of THUMBSIZE (index limited to 8).
  virtual void getThumbSize(std::uint32_t& width, std::uint32_t& height) const;
  /// The gsBitmapDevice flag that asks for a device giving a preview image.
  static constexpr std::uint32_t kThumbnailDeviceFlag = 8;
  /// With flag 8 (a preview) and a database whose active viewport is shown
  /// by a view of a device: a ThumbnailExtractionDevice over the device's
  /// snapshot of a square cut centred on its output. Otherwise the base's
  /// bitmap device. A database argument that is no database throws
  /// ZaError_NotThatKindOfClass.
  ZaSmartPtr<ZaGsDevice> gsBitmapDevice(ZaRxObject* pViewObj = nullptr, ZaRxObject* pDb = nullptr,
                                        std::uint32_t flags = 0) override;

#define ZA_DB_HOST_VIRTUAL_ACCESSORS(T, N, def) \
  virtual T get##N() const { return m_##N; }    \
  virtual void set##N(T value) { m_##N = value; }
  ZA_DB_HOST_VIRTUAL_SETTINGS(ZA_DB_HOST_VIRTUAL_ACCESSORS)
#undef ZA_DB_HOST_VIRTUAL_ACCESSORS
  /// The multi-threading setting; its getter is getMtMode.
  int getMtMode() const override { return m_MtMode; }
  virtual void setMtMode(std::int16_t mode) { m_MtMode = mode; }
  /// The host's plot settings validator, made on first use; null while
  /// its class is not registered.
  virtual ZaDbPlotSettingsValidator* plotSettingsValidator();
  /// The host's layout manager, made on first use and shared by all its
  /// databases; ZaError(eNotInitializedYet) while its class is not
  /// registered.
  virtual ZaSmartPtr<ZaDbLayoutManager> layoutManager();
  virtual bool getNegativeHandlesReserved() const { return m_NegativeHandlesReserved; }
  virtual void setNegativeHandlesReserved(bool value) { m_NegativeHandlesReserved = value; }

#define ZA_DB_HOST_PLAIN_ACCESSORS(T, N, def) \
  T get##N() const { return m_##N; }          \
  void set##N(T value) { m_##N = value; }
  ZA_DB_HOST_PLAIN_SETTINGS(ZA_DB_HOST_PLAIN_ACCESSORS)
#undef ZA_DB_HOST_PLAIN_ACCESSORS

 private:
#define ZA_DB_HOST_FIELD(T, N, def) T m_##N = def;
  ZA_DB_HOST_VIRTUAL_SETTINGS(ZA_DB_HOST_FIELD)
  std::int16_t m_MtMode = 1;
  bool m_NegativeHandlesReserved = false;
  ZaRxObjectPtr m_plotSettingsValidator;
  std::mutex m_passwordCacheLock;
  ZaSmartPtr<ZaPwdCache> m_passwordCache;
  ZaRxObjectPtr m_layoutManager;
  std::recursive_mutex m_patternManagerLock;
  ZaHatchPatternManager* m_patternManager = nullptr;
  ZaRxObjectPtr m_patternManagerHolder;
  ZA_DB_HOST_PLAIN_SETTINGS(ZA_DB_HOST_FIELD)
#undef ZA_DB_HOST_FIELD
};

/// Host services with a key: none.
class ZaDbHostAppServices2 : public ZaDbHostAppServices {
 public:
  virtual const void* key() const { return nullptr; }
};
