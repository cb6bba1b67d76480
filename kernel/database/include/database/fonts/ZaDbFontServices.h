// The drawing-database font services: the one object through which text
// styles get their fonts. It finds font files (system font folders, folder
// listings, case-insensitive search, TrueType names and styles, an index of
// TrueType descriptors) and loads the fonts of a text style.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/text/ZaString.h"

class ZaDbBaseHostAppServices;
class ZaStreamBuf;

/// The font services registered under "ZaDbFontServices".
///
/// The descriptor index holds one `ZaTtfDescriptor` per indexed TrueType
/// file, newest first; its typeface is the family names read from the file
/// (several joined by " & "). Folders are scanned on demand and each folder
/// at most once per object, so a lookup never scans without bound: the
/// system font folders once, a drawing's folder once, and the listings that
/// `iFindFile` searches are cached per folder.
class ZaDbFontServices : public ZaFontServices {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFontServices);

  // Text-style font loading (ZaDbFontServicesLoad.cpp).
  /// Loads the style's main font and big font; never fails on a missing
  /// file (built-in fonts stand in). Throws ZaError_NotThatKindOfClass for
  /// a database without the database protocol extension.
  void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject* pDb) const override;
  /// The path the host finds for the style's font; empty without a
  /// database or when nothing is found.
  ZaString getFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const override;
  /// The same for the big font; empty when the style names none.
  ZaString getBigFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const override;
  /// The font table's default SHX font; null without a font table.
  ZaSmartPtr<ZaFont> defaultFont() const override;

  // Font file lookup (ZaDbFontServices.cpp).
  /// Fills bold, italic and typeface of `descriptor` from the file; false
  /// (descriptor unchanged) for an empty path, an unreadable file or one
  /// that is no TrueType or OpenType font. Errors of the system services
  /// when opening pass to the caller.
  virtual bool getTTFParamFromFile(const ZaString& path, ZaTtfDescriptor& descriptor);
  /// Indexes `fileName` (empty typeface) or finds the indexed file of the
  /// descriptor's typeface and style into `fileName`; false when none.
  virtual bool ttfFileNameByDescriptor(const ZaTtfDescriptor& descriptor, ZaString& fileName,
                                       ZaDbBaseHostAppServices* host);
  /// The folders of "ZEVU" (":"-separated), or "/usr/share/fonts/truetype"
  /// and its direct subfolders; always true.
  virtual bool getSystemFontFolders(ZaArray<ZaString>& folders, ZaDbBaseHostAppServices* host);
  /// Appends folder + "/" + name for each entry matching the pattern
  /// (without regard to case; an empty pattern matches all). A folder that
  /// cannot be opened adds nothing.
  virtual void collectFilePathsInDirectory(ZaArray<ZaString>& paths, const ZaString& folder,
                                           const ZaString& pattern);
  /// The path of the file named (compared without regard to case) in its
  /// own folder or, for a bare name, in the system font folders; empty when
  /// not found.
  virtual ZaString iFindFile(const ZaString& fileName, ZaDbBaseHostAppServices* host);
  /// False for every file.
  virtual bool addFontResource(const ZaString& path);
  /// Stores the switch; returns the previous value.
  virtual bool setUseNotInstalledWindowsFont(bool value);

  /// Reads one font's family names and style from the stream's position.
  static bool getTrueTypeFontParams(ZaStreamBuf* stream, ZaString& names, bool& bold, bool& italic);
  /// False unless the path is a TrueType name that addFontResource accepts.
  bool useFontResourse(const ZaString& path, ZaTtfDescriptor& descriptor);
  bool useNotInstalledFonts() const { return m_useNotInstalled; }
  /// The number of descriptors indexed so far.
  unsigned indexSize() const;

 private:
  bool indexFile(const ZaTtfDescriptor& descriptor, const ZaString& fileName, ZaDbBaseHostAppServices* host);
  bool searchIndex(const ZaTtfDescriptor& descriptor, ZaString& fileName);
  bool indexFolderOf(const ZaString& fileName, ZaDbBaseHostAppServices* host);
  bool indexSystemFolders(const ZaTtfDescriptor& descriptor, ZaString& fileName, ZaDbBaseHostAppServices* host);
  const std::vector<ZaString>& cachedListing(const ZaString& folder);

  mutable ZaMutex m_indexLock;
  std::deque<ZaTtfDescriptor> m_index;  // newest first
  std::atomic<bool> m_systemFoldersIndexed{false};
  bool m_useNotInstalled = false;
  std::set<ZaString> m_indexedFolders;
  ZaMutex m_listingLock;
  std::map<ZaString, std::vector<ZaString>> m_listings;
};

/// True for names ending in ".ttf", ".ttc" or ".otf" (any case).
bool zaIsTrueTypeFileName(const ZaString& name);

/// Reports the substitution of `name` by `substitute` (found at `path`) to
/// the host as two "FNTSUBST" warnings, once per name and process; an empty
/// name or no host reports nothing.
void checkWarnSubstitutedFont(ZaDbBaseHostAppServices* host, const ZaString& name, const ZaString& substitute,
                              const ZaString& path);
/// Empties the set of font names already reported as substituted.
void zadbrSubstitutedFontWarnCacheClear();
