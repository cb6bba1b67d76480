// The validator's registration and its plain setters: origin, units,
// rotation, plot type and window, scales, style sheet, defaults.
#include "database/layout/ZaDbPlotSettingsValidator.h"

#include <algorithm>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/io/RxSystemServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/gicontext/ZaDbPlotStyleServices.h"
#include "database/layout/ZaDbPlotSettingsTables.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPlotSettingsValidator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPlotSettingsValidatorPE, ZaRxObject)

namespace zadb_psv {

using PS = ZaDbPlotSettings;

// Dereferences the implementation at once, so ps must be non-null; the public setters make sure of
// that before they call it.
ZaDbPlotSettingsImpl& data(PS* ps) { return *ZaDbPlotSettingsImpl::getImpl(ps); }

// Sets or clears one bit and leaves the others alone. The casts bring the int results of | and ~
// back to 16 bits: flags 0x0005 with bit 0x0004 switched off become 0x0001.
void setFlag(PS* ps, std::uint16_t bit, bool on) {
  std::uint16_t& flags = data(ps).m_plotFlags;
  flags = on ? std::uint16_t(flags | bit) : std::uint16_t(flags & ~bit);
}

// Whether the page setup shows model space.
bool isModel(PS* ps) { return data(ps).isModelLayout(); }

// Answers before anything is written, so a refused type leaves the page setup unchanged. Layout
// plots belong to paper space and limits plots to model space.
bool typeRefused(PS* ps, PS::PlotType type) {
  const ZaDbPlotSettingsImpl& d = data(ps);
  if (type < PS::kDisplay || type > PS::kLayout) return true;
  // Four zero coordinates count as "no window chosen yet", so setPlotWindowArea has to run before
  // the type can become kWindow.
  if (type == PS::kWindow)
    return d.m_windowMin.x == 0 && d.m_windowMin.y == 0 && d.m_windowMax.x == 0 && d.m_windowMax.y == 0;
  if (type == PS::kLayout) return isModel(ps);
  if (type == PS::kLimits) return !isModel(ps);
  return false;
}

// Where the style sheet is: found by the host, else in one of the folders
// of "QDPLOTSTYLEPATHS" that the style sheet list is made from.
ZaString styleSheetPath(ZaDbBaseHostAppServices& host, const ZaString& name) {
  ZaString path = host.findFile(name, nullptr);
  ZaString folders;
  // The folders are read only when the host found nothing. With an empty list the loop is skipped
  // and the empty path tells the caller that the sheet is missing.
  if (path.isEmpty()) host.getEnv(L"QDPLOTSTYLEPATHS", folders);
  while (path.isEmpty() && !folders.isEmpty()) {
    // Takes one folder off the front per pass. "a;;b" gives "a", then an empty folder that is
    // skipped, then "b", where no semicolon is left and the list becomes empty.
    const int semi = folders.find(L';');
    const ZaString folder = semi < 0 ? folders : folders.left(semi);
    folders = semi < 0 ? ZaString() : folders.mid(semi + 1);
    if (!folder.isEmpty()) path = host.findFile(folder + L"/" + name, nullptr);
  }
  return path;
}

// A page setup of a drawing takes only a table of the drawing's plot style
// mode: colour-dependent (one by colour index) under PSTYLEMODE 1, named
// otherwise. A table that cannot be found, opened or read is refused too.
ZaResult styleSheetKind(ZaDbDatabase& db, const ZaString& name) {
  ZaDbPlotStyleServices* services = zadbPlotStyleServices();
  ZaDbBaseHostAppServices* host = db.appServices();
  if (services == nullptr || host == nullptr) return eInvalidInput;
  const ZaString path = styleSheetPath(*host, name);
  if (path.isEmpty()) return eInvalidInput;
  ZaRxObjectPtr table;
  // Opening and reading may throw. Every exception is turned into a refusal here, so an unreadable
  // table never gets past this function as anything but eInvalidInput.
  try {
    ZaSmartPtr<ZaStreamBuf> stream =
        zarxSystemServices()->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
    // A null stream leaves the table null, which is refused below together with a table the
    // services could not read.
    if (!stream.isNull()) table = services->readPlotStyleTable(stream.get());
  } catch (...) {
    return eInvalidInput;
  }
  if (table.isNull()) return eInvalidInput;
  const bool colourDependent = ZaDbDatabaseImpl::getImpl(&db)->getPSTYLEMODE();
  return services->isColorDependentTable(table.get()) == colourDependent ? eOk : eInvalidInput;
}

}  // namespace zadb_psv

// Every public operation: the mutex, a null page setup refused, write access.
#define ZA_PSV_ENTER(ps)                                  \
  std::lock_guard<std::recursive_mutex> lock(m_mutex);    \
  if (!(ps)) return eInvalidInput;                        \
  (ps)->assertWriteEnabled()

// The origin is stored before the recalculation, whose result is returned; a failure there does
// not bring the old origin back.
ZaResult ZaDbPlotSettingsValidatorImpl::setPlotOrigin(PS* ps, double x, double y) {
  ZA_PSV_ENTER(ps);
  zadb_psv::data(ps).m_plotOrigin = ZaGePoint2d(x, y);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotPaperUnits(PS* ps, PS::PlotPaperUnits units) {
  ZA_PSV_ENTER(ps);
  const bool valid = units >= PS::kInches && units <= PS::kPixels;
  // If the device or its paper cannot be made active, a valid unit is still stored, but the caller
  // gets eInvalidInput and nothing is recalculated.
  if (updateActiveDeviceMediaIndexes(ps, true) != eOk) {
    if (valid) zadb_psv::data(ps).m_paperUnits = std::int16_t(units);
    return eInvalidInput;
  }
  if (m_activeMedia < 0 || m_activeDevice < 0 || !valid) return eInvalidInput;
  // Pixels go only with pixel paper, and inches or millimetres only with paper that is not
  // measured in pixels. A mismatch is refused with the old unit kept.
  const bool pixelMedia = m_media[std::size_t(m_activeMedia)].units == PS::kPixels;
  if (pixelMedia != (units == PS::kPixels)) return eInvalidInput;
  zadb_psv::data(ps).m_paperUnits = std::int16_t(units);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotRotation(PS* ps, PS::PlotRotation rotation) {
  ZA_PSV_ENTER(ps);
  if (rotation < PS::k0degrees || rotation > PS::k270degrees) return eInvalidInput;
  zadb_psv::data(ps).m_plotRotation = std::int16_t(rotation);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotCentered(PS* ps, bool centered) {
  ZA_PSV_ENTER(ps);
  zadb_psv::setFlag(ps, PS::kPlotCentered, centered);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotType(PS* ps, PS::PlotType type) {
  ZA_PSV_ENTER(ps);
  if (zadb_psv::typeRefused(ps, type)) return eInvalidInput;
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  d.m_plotType = std::int16_t(type);
  // A layout plot is neither centred nor fitted to the paper. If the standard scale in use is
  // scale-to-fit, the factor becomes 1 with one paper unit to one drawing unit; other scales stay.
  if (type == PS::kLayout) {
    zadb_psv::setFlag(ps, PS::kPlotCentered, false);
    if ((d.m_plotFlags & PS::kUseStandardScale) && d.m_stdScaleType == PS::kScaleToFit) {
      d.m_stdScaleFactor = 1.0;
      d.m_customPaperUnits = d.m_customDrawingUnits = 1.0;
    }
  }
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotWindowArea(PS* ps, double x1, double y1, double x2, double y2) {
  ZA_PSV_ENTER(ps);
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  // The corners may come in any order: (10, 2) and (4, 8) are stored as minimum (4, 2) and maximum
  // (10, 8). typeRefused reads these two points to tell whether a window exists.
  d.m_windowMin = ZaGePoint2d(std::min(x1, x2), std::min(y1, y2));
  d.m_windowMax = ZaGePoint2d(std::max(x1, x2), std::max(y1, y2));
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setPlotViewName(PS* ps, const ZaString& viewName) {
  ZA_PSV_ENTER(ps);
  // The name is looked up in the database's view table and kept as an id, so a page setup without
  // a database cannot take one. This is thrown, not returned, as is the error for an unusable view
  // table.
  if (!ps->database()) throw ZaError(eNoDatabase);
  zadb_psv::data(ps).setPlotViewName(ps->database(), viewName);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setUseStandardScale(PS* ps, bool on) {
  ZA_PSV_ENTER(ps);
  zadb_psv::setFlag(ps, PS::kUseStandardScale, on);
  return recalculatePlotData(ps);
}

ZaResult ZaDbPlotSettingsValidatorImpl::setCustomPrintScale(PS* ps, double numerator, double denominator) {
  ZA_PSV_ENTER(ps);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(numerator > 0) || !(denominator > 0)) return eInvalidInput;
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  d.m_customPaperUnits = numerator;
  d.m_customDrawingUnits = denominator;
  // Without clearing the flag the page setup would still be marked as using a standard scale
  // beside the custom ratio just stored.
  zadb_psv::setFlag(ps, PS::kUseStandardScale, false);
  return recalculatePlotData(ps);
}

// Stores a style sheet name after checking it against the list that refreshLists fills, and for a
// page setup with an object id also against the drawing's plot style mode. No plot data is
// recalculated on any path.
ZaResult ZaDbPlotSettingsValidatorImpl::setCurrentStyleSheet(PS* ps, const ZaString& name) {
  ZA_PSV_ENTER(ps);
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  // An empty name removes the style sheet without any lookup. The file dependencies are
  // synchronised after the name has changed, here and at the end.
  if (name.isEmpty()) {
    d.m_styleSheet = ZaString();
    d.syncFileDependencies(ps->database(), true);
    return eOk;
  }
  if (!ps->objectId().isNull() && !ps->database()) return eNoDatabase;
  if (!ps->objectId().isNull()) {
    const ZaResult kind = zadb_psv::styleSheetKind(*ps->database(), name);
    if (kind != eOk) return kind;
  }
  // The comparison ignores case, but the caller's spelling is what gets stored, not the one in the
  // list.
  auto found = std::find_if(m_styleSheets.begin(), m_styleSheets.end(),
                            [&](const ZaString& sheet) { return sheet.iCompare(name) == 0; });
  if (found == m_styleSheets.end()) return eInvalidInput;
  d.m_styleSheet = name;
  d.syncFileDependencies(ps->database(), true);
  return eOk;
}

ZaResult ZaDbPlotSettingsValidatorImpl::setStdScaleType(PS* ps, PS::StdScaleType type) {
  ZA_PSV_ENTER(ps);
  // The type is used directly as a row number of plotScaleSetting, so this range check must stay
  // ahead of the lookup.
  if (type < 0 || type >= int(plotsettings::kScaleCount)) return eInvalidInput;
  const plotsettings::ScaleSetting& row = plotsettings::plotScaleSetting[type];
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  // Flag, type, factor and both custom units are written together from one row, so the ratio
  // agrees with the chosen standard scale when the recalculation runs.
  zadb_psv::setFlag(ps, PS::kUseStandardScale, true);
  d.m_stdScaleType = std::int16_t(type);
  d.m_stdScaleFactor = row.scale;
  d.m_customPaperUnits = row.paperUnits;
  d.m_customDrawingUnits = row.drawingUnits;
  return recalculatePlotData(ps);
}

// Maps a factor to its scale type and hands over to setStdScaleType, which locks the same mutex
// again; that works because the mutex is recursive. A negative type means that no standard scale
// fits the factor.
ZaResult ZaDbPlotSettingsValidatorImpl::setStdScale(PS* ps, double scale) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  int type = plotsettings::findScaleType(scale);
  if (!ps || type < 0) return eInvalidInput;
  return setStdScaleType(ps, PS::StdScaleType(type));
}

ZaResult ZaDbPlotSettingsValidatorImpl::setZoomToPaperOnUpdate(PS* ps, bool on) {
  ZA_PSV_ENTER(ps);
  zadb_psv::setFlag(ps, PS::kZoomToPaperOnUpdate, on);
  return eOk;
}

// Works on a copy and overwrites only the listed fields, so whatever is not named here keeps its
// value. The page setup is changed by a single assignment at the end.
ZaResult ZaDbPlotSettingsValidatorImpl::setDefaultPlotConfig(PS* ps) {
  ZA_PSV_ENTER(ps);
  ZaDbPlotSettingsImpl& d = zadb_psv::data(ps);
  // Flags, shade plot, plotted view and requested media stay as they are.
  ZaDbPlotSettingsData fresh = d;
  // Supplies the paper image origin and the device name, whose defaults are defined by the data
  // class and not repeated here.
  const ZaDbPlotSettingsData defaults;
  fresh.m_paperImageOrigin = defaults.m_paperImageOrigin;
  fresh.m_stdScaleFactor = 1.0;
  fresh.m_stdScaleType = PS::kScaleToFit;
  fresh.m_styleSheet = ZaString();
  fresh.m_plotType = PS::kDisplay;
  fresh.m_plotRotation = PS::k0degrees;
  fresh.m_paperUnits = PS::kInches;
  fresh.m_customPaperUnits = fresh.m_customDrawingUnits = 1.0;
  fresh.m_windowMin = fresh.m_windowMax = fresh.m_plotOrigin = ZaGePoint2d();
  fresh.m_paperWidth = fresh.m_paperHeight = 0.0;
  fresh.m_leftMargin = fresh.m_bottomMargin = fresh.m_rightMargin = fresh.m_topMargin = 0.0;
  fresh.m_canonicalMediaName = ZaString();
  fresh.m_plotCfgName = defaults.m_plotCfgName;
  fresh.m_name = ZaString();
  // Assigns through the base class, so only the plot settings data is replaced and the rest of the
  // implementation object is untouched. No recalculation follows.
  static_cast<ZaDbPlotSettingsData&>(d) = fresh;
  return eOk;
}

#undef ZA_PSV_ENTER

namespace zadb_psv {
// Guards the creation of validators. One mutex serves all host service objects and is separate
// from the mutex inside each validator.
std::mutex g_hostValidatorMutex;
}  // namespace zadb_psv

// Creates the validator on the first request and returns the same one afterwards. While desc()
// gives null nothing is created, so callers can get null.
ZaDbPlotSettingsValidator* ZaDbHostAppServices::plotSettingsValidator() {
  std::lock_guard<std::mutex> lock(zadb_psv::g_hostValidatorMutex);
  if (!m_plotSettingsValidator && ZaDbPlotSettingsValidator::desc())
    m_plotSettingsValidator = ZaRxObjectImpl<ZaDbPlotSettingsValidatorImpl>::createObject();
  return static_cast<ZaDbPlotSettingsValidator*>(m_plotSettingsValidator.get());
}
