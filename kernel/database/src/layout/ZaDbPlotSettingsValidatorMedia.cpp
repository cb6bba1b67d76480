// The validator's devices and media: the active device and paper, the
// built-in papers of "None", choosing a device and a paper, the lists.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbPlotSettingsTables.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "runtime/rx/ZaError.h"

namespace zadb_psv_media {

// Device names are compared with this text without regard to case. It selects the built-in papers
// instead of those of the protocol extension.
constexpr const wchar_t* kNone = L"None";
constexpr const wchar_t* kUserMedia = L"none_user_media";
constexpr const wchar_t* kDefaultNoneMedia = L"Letter_(8.50_x_11.00_Inches)";

ZaDbPlotPaperInfo fromRow(const plotsettings::Paper& row) {
  ZaDbPlotPaperInfo info;
  info.canonicalName = row.canonicalName;
  info.localeName = row.localeName;
  info.width = row.width;
  info.height = row.height;
  info.units = row.units;
  info.leftMargin = row.left;
  info.topMargin = row.top;
  info.rightMargin = row.right;
  info.bottomMargin = row.bottom;
  return info;
}

// The free paper of a page setup on "None", in its own units.
ZaDbPlotPaperInfo userPaper(const ZaDbPlotSettingsImpl& d) {
  // The page setup keeps paper sizes in millimetres even when its unit is inches, so they are
  // divided back here: 215.9 mm become 8.5 inches. Millimetres and pixels pass unchanged.
  // takePaper does the opposite.
  const double f = d.m_paperUnits == ZaDbPlotSettings::kInches ? plotsettings::kMmPerInch : 1.0;
  ZaDbPlotPaperInfo info;
  info.canonicalName = kUserMedia;
  info.width = d.m_paperWidth / f;
  info.height = d.m_paperHeight / f;
  info.leftMargin = d.m_leftMargin / f;
  info.topMargin = d.m_topMargin / f;
  info.rightMargin = d.m_rightMargin / f;
  info.bottomMargin = d.m_bottomMargin / f;
  info.units = d.m_paperUnits;
  const wchar_t* unitNames[] = {L"Inches", L"Millimeters", L"Pixels"};
  // The unit indexes the array, so a value outside 0 to 2 gets an empty unit text and does not
  // read past the end.
  const wchar_t* unit = d.m_paperUnits >= 0 && d.m_paperUnits <= 2 ? unitNames[d.m_paperUnits] : L"";
  info.localeName.format(L"Previous paper size (%.2f x %.2f %ls)", info.width, info.height, unit);
  return info;
}

}  // namespace zadb_psv_media

// Finds the extension through the validator's class. Null means a class is not registered or no
// extension is attached, and callers must check for it.
ZaDbPlotSettingsValidatorPE* ZaDbPlotSettingsValidatorImpl::extension() const {
  ZaRxClass* cls = ZaDbPlotSettingsValidator::desc();
  ZaRxClass* pe = ZaDbPlotSettingsValidatorPE::desc();
  return cls && pe ? static_cast<ZaDbPlotSettingsValidatorPE*>(cls->getX(pe).get()) : nullptr;
}

// Rebuilds m_media for the device at m_activeDevice. An empty list counts as failure, since no
// paper could be chosen from it.
ZaResult ZaDbPlotSettingsValidatorImpl::updateMediaListForActiveDevice(PS* ps) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_activeDevice < 0 || m_activeDevice >= int(m_devices.size())) return eInvalidInput;
  const ZaString& device = m_devices[std::size_t(m_activeDevice)];
  if (device.iCompare(zadb_psv_media::kNone) == 0) {
    m_media.clear();
    for (const plotsettings::Paper& row : plotsettings::nonePapers) m_media.push_back(zadb_psv_media::fromRow(row));
    const ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(ps);
    // The free paper is listed only while the page setup names it as its current media.
    // switchUserMedia relies on this when it changes the name and then empties the list.
    if (d.m_canonicalMediaName.iCompare(zadb_psv_media::kUserMedia) == 0) m_media.push_back(zadb_psv_media::userPaper(d));
  } else if (ZaDbPlotSettingsValidatorPE* pe = extension()) {
    m_media.clear();
    if (pe->getMediaList(device, m_media, false) != eOk) return eInvalidInput;
  }
  return m_media.empty() ? eInvalidInput : eOk;
}

// Makes the named device active, ignoring case, and makes sure that its papers are loaded. Asking
// for the device that is already active keeps the loaded list, which avoids querying the extension
// again.
ZaResult ZaDbPlotSettingsValidatorImpl::changeActiveDevice(PS* ps, const ZaString& name) {
  bool current = m_activeDevice >= 0 && m_activeDevice < int(m_devices.size()) &&
                 m_devices[std::size_t(m_activeDevice)].iCompare(name) == 0;
  if (!current) {
    auto found = std::find_if(m_devices.begin(), m_devices.end(), [&](const ZaString& d) { return d.iCompare(name) == 0; });
    if (found == m_devices.end()) return eInvalidInput;
    m_activeDevice = int(found - m_devices.begin());
    if (updateMediaListForActiveDevice(ps) != eOk) return eInvalidInput;
  }
  // An empty list is also the request for a reload: switchUserMedia clears m_media and leaves the
  // rebuilding to this line.
  if (m_media.empty() && updateMediaListForActiveDevice(ps) != eOk) return eInvalidInput;
  return eOk;
}

// Accepts a canonical or a locale name. The active paper is tried first, so it stays chosen if it
// fits. On failure m_activeMedia keeps its old value.
ZaResult ZaDbPlotSettingsValidatorImpl::changeActiveMedia(const ZaString& name) {
  if (m_activeMedia >= 0 && m_activeMedia < int(m_media.size())) {
    const ZaDbPlotPaperInfo& active = m_media[std::size_t(m_activeMedia)];
    if (active.canonicalName.iCompare(name) == 0 || active.localeName.iCompare(name) == 0) return eOk;
  }
  // The whole list is searched by canonical name before any locale name is tried. If paper 0 has
  // the name as its locale name and paper 3 as its canonical name, paper 3 wins.
  for (ZaString ZaDbPlotPaperInfo::*field : {&ZaDbPlotPaperInfo::canonicalName, &ZaDbPlotPaperInfo::localeName}) {
    for (std::size_t i = 0; i < m_media.size(); ++i) {
      if ((m_media[i].*field).iCompare(name) != 0) continue;
      m_activeMedia = int(i);
      return eOk;
    }
  }
  return eInvalidInput;
}

// Brings the active indexes in line with the page setup's own device and, on request, its paper.
// The device comes first because the paper is searched in the list that the device loads. It takes
// no lock itself; callers hold the mutex.
ZaResult ZaDbPlotSettingsValidatorImpl::updateActiveDeviceMediaIndexes(PS* ps, bool withMedia) {
  if (changeActiveDevice(ps, ps->getPlotCfgName()) != eOk) return eInvalidInput;
  if (!withMedia) return eOk;
  return changeActiveMedia(ZaDbPlotSettingsImpl::getImpl(ps)->m_canonicalMediaName) == eOk ? eOk : eInvalidInput;
}

// Picks a paper when the caller named none, from the list already loaded for the device. The order
// is the paper last requested, the fixed default of "None", the extension's default, then the
// first paper listed.
ZaString ZaDbPlotSettingsValidatorImpl::chooseMedia(PS* ps, const ZaString& device) {
  auto has = [&](const ZaString& name) {
    return !name.isEmpty() && std::any_of(m_media.begin(), m_media.end(), [&](const ZaDbPlotPaperInfo& p) {
      return p.canonicalName.iCompare(name) == 0;
    });
  };
  const ZaString& requested = ZaDbPlotSettingsImpl::getImpl(ps)->m_requestedMediaName;
  if (has(requested)) return requested;
  if (device.iCompare(zadb_psv_media::kNone) == 0) return zadb_psv_media::kDefaultNoneMedia;
  ZaString chosen;
  ZaString locale;
  if (ZaDbPlotSettingsValidatorPE* pe = extension(); pe && pe->getDefaultMedia(device, locale) == eOk) {
    // The extension names its default by locale name, while page setups keep canonical names, so
    // it is translated through the list. Without a match chosen stays empty and the first paper is
    // taken.
    for (const ZaDbPlotPaperInfo& p : m_media)
      if (p.localeName.iCompare(locale) == 0) chosen = p.canonicalName;
  }
  if (has(chosen)) return chosen;
  return m_media.empty() ? ZaString() : m_media.front().canonicalName;
}

// Sets the device and then a paper for it. An unknown device is refused before the page setup is
// written.
ZaResult ZaDbPlotSettingsValidatorImpl::setPlotCfgName(PS* ps, const ZaString& device, const ZaString& media) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps || device.isEmpty()) return eInvalidInput;
  ps->assertWriteEnabled();
  if (changeActiveDevice(ps, device) != eOk) return eInvalidInput;
  const bool none = device.iCompare(zadb_psv_media::kNone) == 0;
  // A name ending in ".pc3" enters the drawing's file dependencies.
  ZaDbPlotSettingsImpl::getImpl(ps)->m_plotCfgName = none ? ZaString(ZaDbFileLiterals::kNoneDevice) : device;
  // The new device name must be stored by now: the dependencies are synchronised from the page
  // setup, and the media step below looks the device up again through getPlotCfgName().
  ZaDbPlotSettingsImpl::getImpl(ps)->syncFileDependencies(ps->database(), true);
  ZaString chosen = media.isEmpty() ? chooseMedia(ps, device) : media;
  // Only a paper named by the caller is recorded as requested. One picked by chooseMedia is not,
  // so the earlier request survives and is used again when a later device offers that paper.
  return setCanonicalMediaName(ps, chosen, !media.isEmpty());
}

ZaResult ZaDbPlotSettingsValidatorImpl::setCanonicalMediaName(PS* ps, const ZaString& media) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps) return eInvalidInput;
  return setCanonicalMediaName(ps, media, true);
}

// Prepares a change to or from the free paper. The current name has to change before the list is
// rebuilt, because that name decides whether the free paper is listed.
void ZaDbPlotSettingsValidatorImpl::switchUserMedia(PS* ps, const ZaString& media) {
  ZaString& current = ZaDbPlotSettingsImpl::getImpl(ps)->m_canonicalMediaName;
  const bool toUser = media == ZaString(zadb_psv_media::kUserMedia);
  const bool fromUser = current == ZaString(zadb_psv_media::kUserMedia);
  if (toUser && !fromUser) current = zadb_psv_media::kUserMedia;
  if (!toUser && fromUser) current = ZaString();
  // The list is dropped even when the free paper merely stays selected, so that its entry is
  // rebuilt from the page setup's present size and margins.
  if (toUser || fromUser) m_media.clear();
}

void ZaDbPlotSettingsValidatorImpl::takePaper(PS* ps, const ZaDbPlotPaperInfo& paper) {
  ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(ps);
  ZaDbDatabase* db = ps->database();
  const int pixels = ZaDbPlotSettings::kPixels;
  // Without a database the paper's unit is simply taken over. With one, the unit changes only when
  // crossing between pixels and lengths, so a setup in millimetres keeps them on paper listed in
  // inches.
  if (!db) {
    d.m_paperUnits = std::int16_t(paper.units);
  } else if (d.m_paperUnits != pixels && paper.units == pixels) {
    d.m_paperUnits = std::int16_t(pixels);
  } else if (d.m_paperUnits == pixels && paper.units != pixels) {
    // Coming from pixels there is no earlier length unit to keep, so the drawing's MEASUREMENT
    // decides between millimetres and inches.
    bool metric = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() != ZaDb::kEnglish;
    d.m_paperUnits = std::int16_t(metric ? ZaDbPlotSettings::kMillimeters : ZaDbPlotSettings::kInches);
  }
  // Depends on the paper's unit, not the page setup's. Paper 8.5 inches wide is stored as 215.9
  // even if the setup shows inches; pixel sizes are stored as they are.
  const double f = paper.units == ZaDbPlotSettings::kInches ? plotsettings::kMmPerInch : 1.0;
  d.m_paperWidth = paper.width * f;
  d.m_paperHeight = paper.height * f;
  d.m_leftMargin = paper.leftMargin * f;
  d.m_topMargin = paper.topMargin * f;
  d.m_rightMargin = paper.rightMargin * f;
  d.m_bottomMargin = paper.bottomMargin * f;
}

ZaResult ZaDbPlotSettingsValidatorImpl::setCanonicalMediaName(PS* ps, const ZaString& media, bool setRequested) {
  if (media.isEmpty()) return eInvalidInput;
  ps->assertWriteEnabled();
  // Must precede the index update, which rebuilds the list that this call may have emptied.
  // Otherwise the free paper would not be found by name.
  switchUserMedia(ps, media);
  if (updateActiveDeviceMediaIndexes(ps, false) != eOk || changeActiveMedia(media) != eOk) return eInvalidInput;
  ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(ps);
  if (setRequested) d.m_requestedMediaName = media;
  d.m_canonicalMediaName = media;
  // A reference, so that margins fetched below stay in m_media and need not be asked for again
  // while the list is kept.
  ZaDbPlotPaperInfo& paper = m_media[std::size_t(m_activeMedia)];
  // A top margin of minus infinity marks margins not fetched yet. They are asked for only when the
  // paper is really chosen.
  if (std::isinf(paper.topMargin) && paper.topMargin < 0) {
    if (ZaDbPlotSettingsValidatorPE* pe = extension()) {
      ZaResult result = pe->getMediaMargins(m_devices[std::size_t(m_activeDevice)], paper);
      if (result != eOk) return result;
    }
  }
  takePaper(ps, paper);
  return recalculateIfResident(ps);
}

// A page setup outside a database keeps the new paper but skips the recalculation, and this counts
// as success.
ZaResult ZaDbPlotSettingsValidatorImpl::recalculateIfResident(PS* ps) {
  return ps->database() ? recalculatePlotData(ps) : eOk;
}

// Looks for the best paper on the page setup's present device, which is not changed. The paper
// found is recorded as requested, as if the caller had named it.
ZaResult ZaDbPlotSettingsValidatorImpl::setClosestMediaName(PS* ps, double width, double height,
                                                            PS::PlotPaperUnits units, bool matchPrintableArea) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps || units < PS::kInches || units > PS::kPixels) return eInvalidInput;
  ps->assertWriteEnabled();
  if (updateActiveDeviceMediaIndexes(ps, false) != eOk) return eInvalidInput;
  int u = units;
  bool rotated = false;
  ZaString name = plotsettings::findClosestPaper(width, height, u, rotated, m_media, matchPrintableArea);
  if (name.isEmpty()) return eInvalidInput;
  // Set before the media so that the recalculation started by the next call already sees the
  // rotation. When the paper fits unrotated, the old rotation stays.
  if (rotated) ZaDbPlotSettingsImpl::getImpl(ps)->m_plotRotation = PS::k90degrees;
  return setCanonicalMediaName(ps, name, true);
}

// Appends pointers into m_devices without clearing names. They hold only until refreshLists
// rebuilds that list.
void ZaDbPlotSettingsValidatorImpl::plotDeviceList(std::vector<const ZaString*>& names) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const ZaString& device : m_devices) names.push_back(&device);
}

// The pointers lead into m_media, which is rebuilt when another device becomes active, the free
// paper is switched or the lists are refreshed. Callers should copy the names they want to keep.
ZaResult ZaDbPlotSettingsValidatorImpl::canonicalMediaNameList(PS* ps, std::vector<const ZaString*>& names) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps || updateActiveDeviceMediaIndexes(ps, false) != eOk) return eInvalidInput;
  for (const ZaDbPlotPaperInfo& paper : m_media) names.push_back(&paper.canonicalName);
  return eOk;
}

// Only reads the page setup, but may change the validator's active device and reload m_media. An
// unknown name gives an empty string.
ZaString ZaDbPlotSettingsValidatorImpl::getLocaleMediaName(PS* ps, const ZaString& canonicalName) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps || canonicalName.isEmpty()) return ZaString();
  ps->assertReadEnabled();
  if (updateActiveDeviceMediaIndexes(ps, false) != eOk) return ZaString();
  for (const ZaDbPlotPaperInfo& paper : m_media)
    if (paper.canonicalName.iCompare(canonicalName) == 0) return paper.localeName;
  return ZaString();
}

ZaString ZaDbPlotSettingsValidatorImpl::getLocaleMediaName(PS* ps, int index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ps || updateActiveDeviceMediaIndexes(ps, false) != eOk) return ZaString();
  // A negative index throws while one past the end gives an empty string. The check comes after
  // the device lookup, so a null page setup gives an empty string for any index.
  if (index < 0) throw ZaError(eInvalidIndex);
  return std::size_t(index) < m_media.size() ? m_media[std::size_t(index)].localeName : ZaString();
}

ZaResult ZaDbPlotSettingsValidatorImpl::plotStyleSheetList(std::vector<const ZaString*>& names) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const ZaString& sheet : m_styleSheets) names.push_back(&sheet);
  return eOk;
}

// Rebuilds the device, paper and style sheet lists from the extension. Pointers handed out earlier
// by the list methods are invalid afterwards.
void ZaDbPlotSettingsValidatorImpl::refreshLists(PS* ps) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (ps) ps->assertReadEnabled();
  m_devices.assign(1, ZaString(zadb_psv_media::kNone));
  m_media.clear();
  // The old indexes refer to lists that are gone. With -1 the next lookup has to search for the
  // device and load its papers anew.
  m_activeDevice = m_activeMedia = -1;
  ZaDbPlotSettingsValidatorPE* pe = extension();
  // Without an extension "None" is the only device, and the style sheet list stays as it was.
  if (!pe) return;
  pe->getDeviceList(m_devices);
  // The result is ignored on purpose of the flow: a page setup naming an absent device or paper
  // must not keep the style sheets from being listed.
  if (ps) updateActiveDeviceMediaIndexes(ps, true);
  m_styleSheets.clear();
  pe->getPlotStyleSheetList(m_styleSheets, ps ? ps->database() : nullptr);
}
