// The DGN host application services: the settings the DGN library reads
// from its host with their defaults, the library information, and the file
// search and reading of design files.
#pragma once

#include <cstdint>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaDgElement;

// A scalar or string setting: a field with its getter and setter.
#define ZA_DG_HOST_SETTING(Type, Name, Default)            \
 public:                                                   \
  virtual Type get##Name() const { return m_##Name; }      \
  virtual void set##Name(Type value) { m_##Name = value; } \
                                                           \
 private:                                                  \
  Type m_##Name = Default;

// A list setting: the getter appends to the caller's array, the setter
// replaces the stored list.
#define ZA_DG_HOST_LIST(Name)                                                           \
 public:                                                                                \
  virtual void get##Name(ZaArray<ZaString>& out) const { out.append(m_##Name); }        \
  virtual void set##Name(const ZaArray<ZaString>& value) {                              \
    m_##Name.clear();                                                                   \
    m_##Name.append(value);                                                             \
  }                                                                                     \
                                                                                        \
 private:                                                                               \
  ZaArray<ZaString> m_##Name;

/// Abstract: the host derives from it and adds the reference counting.
class ZaDgDatabase;

class ZaDgHostAppServices : public ZaDbBaseHostAppServices {
 public:
  ZA_DECLARE_MEMBERS(ZaDgHostAppServices);
  ZaDgHostAppServices() = default;

  /// The path of an existing file, or empty; hints as the DGN search reads
  /// them, with the ':'-separated "ZAV_DG" folders.
  ZaString findFile(const ZaString& fileName, ZaRxObject* pDb = nullptr, FindFileHint hint = kDefault) override;
  const ZaString program() override;
  const ZaString product() override { return program(); }
  const ZaString companyName() override;
  const ZaString releaseMajorMinorString() override;
  const ZaString versionString() override;
  ZaString formatMessage(unsigned int code, va_list* args = nullptr) override;
  ZaSmartPtr<ZaDbUndoController> newUndoController() override { return {}; }
  ZaSmartPtr<ZaStreamBuf> newUndoStream() override { return {}; }
  ZaString getAlternateFontName() const override { return getFAST_FONT(); }
  ZaString getFontMapFileName() const override { return ZaString(); }
  ZaString getPreferableFont(const ZaString& fontName, ZaFontType fontType) override;
  ZaString getSubstituteFont(const ZaString&, ZaFontType) override { return getAlternateFontName(); }
  int getMtMode() const override { return m_mtMode; }
  virtual void setMtMode(std::int16_t mode) { m_mtMode = mode; }
  /// What a new database is given: nothing, or the default content with a
  /// 3D or a 2D default model.
  enum DatabaseDefaultContent { kNoDefaultContent = 0, kDefaultContent3d = 1, kDefaultContent2d = 2 };
  /// The class new databases are made of.
  virtual ZaRxClass* databaseClass() const;
  /// A new database bound to this host: the resource fonts started, the
  /// host's default palette taken and the event reactors told.
  virtual ZaSmartPtr<ZaDgDatabase> createDatabase(DatabaseDefaultContent content = kNoDefaultContent);
  /// Reads a design file into a new database; a missing file raises
  /// ZaError_FileNotFound with the path.
  virtual ZaRxObjectPtr readFile(const ZaString& fileName, int shareMode = 32, bool partialLoad = false);
  virtual ZaRxObject* getDbHostAppServices() { return nullptr; }
  /// Drops the process's resource font map and reads it again from this
  /// host's resource file lists (the way to take in changed lists).
  virtual void reloadRscFonts();
  /// Drops the resource font map; a new one holds the fast font alone.
  virtual void cleanupRscFontMap();
  /// Reads one more resource file, found with findFile, into the map;
  /// nothing when it is not found.
  virtual void loadRscFont(const ZaString& fileName);

  ZA_DG_HOST_SETTING(std::uint32_t, PREVIEW_WIDTH, 180)
  ZA_DG_HOST_SETTING(std::uint32_t, PREVIEW_HEIGHT, 88)
  ZA_DG_HOST_SETTING(ZaString, FAST_FONT, L"CHAR_FAST_FONT")
  ZA_DG_HOST_SETTING(ZaString, MS_RSRC, L"ustation.rsc")
  ZA_DG_HOST_LIST(MS_SYMBRSRC)
  ZA_DG_HOST_LIST(MS_PATTERN)
  ZA_DG_HOST_LIST(MS_BUMP)
  ZA_DG_HOST_LIST(MS_MATERIAL)
  ZA_DG_HOST_LIST(MS_MTBL)
  ZA_DG_HOST_LIST(MS_MATPALETTE)
  ZA_DG_HOST_SETTING(std::uint32_t, VN_NURBS_GRID, 10)
  ZA_DG_HOST_SETTING(bool, VN_USE_XREFCTBL, true)
  ZA_DG_HOST_SETTING(bool, VN_REMAP_CLRIDX, true)
  ZA_DG_HOST_SETTING(bool, MS_3DOBJ_WF_ISOLINES, false)
  ZA_DG_HOST_SETTING(ZaString, MS_PENTABLE, L"")
  ZA_DG_HOST_SETTING(ZaString, MS_DEFCTBL, L"")
  ZA_DG_HOST_SETTING(bool, PICKFIRST, true)
  ZA_DG_HOST_SETTING(std::int16_t, PICKBOX, 3)
  ZA_DG_HOST_SETTING(std::int16_t, DG_GRIPSIZE, 5)
  ZA_DG_HOST_SETTING(std::int16_t, DG_GRIPHOT, 2)
  ZA_DG_HOST_SETTING(std::int16_t, DG_GRIPCOLOR, 119)
  ZA_DG_HOST_SETTING(std::int16_t, DG_GRIPHOVER, 4)
  ZA_DG_HOST_SETTING(std::int16_t, DG_GRIPOBJLIMIT, 100)
  ZA_DG_HOST_SETTING(bool, DG_ACTIVELEVELALWAYSVISIBLE, false)
  ZA_DG_HOST_SETTING(bool, DG_PROCESSTAGASSOC, true)
  ZA_DG_HOST_SETTING(bool, MS_REF_NEWLEVELDISPLAY, false)
  ZA_DG_HOST_SETTING(bool, DG_EXACT_EXTENTS, false)
  ZA_DG_HOST_SETTING(bool, DG_INTERNAL_LS_REGEN_DRAW, false)
  ZA_DG_HOST_SETTING(bool, DG_CONE_ISOLINES_REGEN_DRAW, false)
  ZA_DG_HOST_LIST(MS_FONTPATH)
  ZA_DG_HOST_SETTING(double, VN_TEXTSIZE, 2500.0)
  ZA_DG_HOST_SETTING(bool, DG_PROCESSDIMASSOC, true)
  ZA_DG_HOST_SETTING(bool, DG_PROCESSMLINEASSOC, true)
  ZA_DG_HOST_SETTING(bool, VN_LSSCALE_TRANSFORM, true)
  ZA_DG_HOST_SETTING(bool, VN_DRAW_CELLHEADERS, false)
  ZA_DG_HOST_SETTING(bool, DG_RAYANDXLINE_REGEN_DRAW, true)
  ZA_DG_HOST_SETTING(bool, DG_ZEVU_DIM_ANNOTATION_SCALE, false)
  ZA_DG_HOST_SETTING(bool, DG_DOUBLE_INTERNAL_LINESTYLE_SCALE, true)
  ZA_DG_HOST_SETTING(bool, DG_SELECT_EMPTY_SHAREDCELLS, false)
  ZA_DG_HOST_SETTING(bool, DG_AUTO_TEXTNODE_RECALCULATION, false)

 private:
  bool readable(const ZaString& path) const;
  ZaString searchFontFolders(const ZaString& name);
  ZaString searchBesideDatabase(ZaRxObject* db, const ZaString& name, const ZaString& fullPath, FindFileHint hint);

  std::int16_t m_mtMode = 0;
};

/// The DGN library's information record.
class ZaDgLibraryInfo {
 public:
  virtual ~ZaDgLibraryInfo() = default;
  virtual ZaString getLibName() const { return L"ZAV DGN SDK"; }
  /// "26.04", formatted once.
  virtual ZaString getLibVersion() const;
  virtual ZaString getCompanyName() const { return L"Sarvon Consortium"; }
  virtual ZaString getCopyright() const { return L"Copyright (C) 2002-2026 Sarvon Consortium"; }
  virtual ZaString getBuildComments() const { return L"ZAV DGN SDK 26.4.0.0"; }

 private:
  mutable ZaString m_version;
};

ZaDgLibraryInfo* zadgGetLibraryInfo();
