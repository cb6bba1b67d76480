/*
 * Publishes device settings as named properties that can be read and written through a dictionary
 * of descriptors. Getter and setter functions are bound into typed descriptors at compile time,
 * and generatePropMap enters one descriptor for each name. A descriptor holds no device's value:
 * the target object is passed in with each get and put, so one map can serve many devices. The
 * color converter is reference counted and has a descriptor class of its own. The last two methods
 * settle multithreaded regeneration, asking the device setting first and the host application
 * second.
 */
#include "gs/GsCommonDeviceProps.h"

#include "database/root/ZaDbBaseHostAppServices.h"
#include "gs/GsDbRootLinkage.h"
#include "runtime/gi/GiContext.h"

namespace {
using Props = ZaCommonDeviceProps;

// These are free functions because the descriptor takes its getter and setter as template
// arguments. Most share the same signatures, so a getter paired with another property's setter
// would still compile; the aliases below have to be matched with care.
bool getDoubleBuffer(const Props& p) { return p.m_doubleBuffer; }
void putDoubleBuffer(Props& p, bool v) { p.m_doubleBuffer = v; }
bool getDrawSelection(const Props& p) { return p.m_drawSelection; }
void putDrawSelection(Props& p, bool v) { p.m_drawSelection = v; }
bool getDrawDragging(const Props& p) { return p.m_drawDragging; }
void putDrawDragging(Props& p, bool v) { p.m_drawDragging = v; }
bool getBlocksCache(const Props& p) { return p.blocksCacheEnabled(); }
void putBlocksCache(Props& p, bool v) { p.setBlocksCacheEnabled(v); }
bool getDynamicSubEntHlt(const Props& p) { return p.dynamicSubEntHltEnabled(); }
void putDynamicSubEntHlt(Props& p, bool v) { p.setDynamicSubEntHltEnabled(v); }
bool getEnableMultithread(const Props& p) { return p.gsMultithreadEnabled(); }
void putEnableMultithread(Props& p, bool v) { p.setGsMultithreadEnabled(v); }
bool getForcePartialUpdate(const Props& p) { return p.forcePartialUpdateForMt(); }
void putForcePartialUpdate(Props& p, bool v) { p.setForcePartialUpdateForMt(v); }
std::uint16_t getMaxRegenThreads(const Props& p) { return p.maxMtRegenThreads(); }
void putMaxRegenThreads(Props& p, std::uint16_t v) { p.setMaxMtRegenThreads(v); }
double getDeviation(const Props& p) { return p.m_deviation; }
void putDeviation(Props& p, double v) { p.m_deviation = v; }

using _DoubleBufferEnabled_PropDesc = ZaTypedPropDesc<Props, bool, getDoubleBuffer, putDoubleBuffer>;
using _DrawSelection_PropDesc = ZaTypedPropDesc<Props, bool, getDrawSelection, putDrawSelection>;
using _DrawDragging_PropDesc = ZaTypedPropDesc<Props, bool, getDrawDragging, putDrawDragging>;
using _BlocksCache_PropDesc = ZaTypedPropDesc<Props, bool, getBlocksCache, putBlocksCache>;
using _DynamicSubEntHlt_PropDesc = ZaTypedPropDesc<Props, bool, getDynamicSubEntHlt, putDynamicSubEntHlt>;
using _EnableMultithread_PropDesc = ZaTypedPropDesc<Props, bool, getEnableMultithread, putEnableMultithread>;
using _ForcePartialUpdate_PropDesc = ZaTypedPropDesc<Props, bool, getForcePartialUpdate, putForcePartialUpdate>;
using _MaxRegenThreads_PropDesc =
    ZaTypedPropDesc<Props, std::uint16_t, getMaxRegenThreads, putMaxRegenThreads>;
using _Deviation_PropDesc = ZaTypedPropDesc<Props, double, getDeviation, putDeviation>;

// The converter travels as the object itself, with a new reference.
class _ColorConverter_PropDesc : public ZaRxPropDesc {
 public:
  explicit _ColorConverter_PropDesc(const wchar_t* name) : m_name(name) {}
  ZaString name() const override { return m_name; }
  ZaRxObjectPtr prop_get(const ZaRxObject* object) const override {
    return ZaRxObjectPtr(zaDevicePropsTarget<Props>(const_cast<ZaRxObject*>(object)).getColorConverter());
  }
  void prop_put(ZaRxObject* object, ZaRxObject* value) override {
    // A null value is accepted and clears the converter. An object of another class is refused by
    // an exception before the device is changed.
    const auto* converter = dynamic_cast<const ZaColorConverterCallback*>(value);
    if (value && !converter)
      throw ZaError_NotThatKindOfClass(value->isA() ? value->isA()->name() : ZaString(),
                                       ZaString(L"ZaColorConverterCallback"));
    zaDevicePropsTarget<Props>(object).setColorConverter(converter);
  }

 private:
  ZaString m_name;
};

// One argument supplies both the dictionary key and the descriptor's own name, so the two cannot
// differ.
template <class Desc>
void enter(ZaRxDictionary* map, const wchar_t* name) {
  ZaRxObjectPtr desc = ZaRxObjectImpl<Desc, ZaRxObject>::createObject(name);
  map->putAt(ZaString(name), desc.get());
}

// Null means no host could be reached; the callers then fall back to no multithreading and one
// thread.
ZaDbBaseHostAppServices* hostOf(ZaGiContext* context) {
  return context ? ZaGsDbRootLinkage::getDatabaseDbBaseHostAppServices(context->database()) : nullptr;
}
}  // namespace

ZaCommonDeviceProps::~ZaCommonDeviceProps() {
  // Gives back the reference taken in setColorConverter.
  if (m_colorConverter) m_colorConverter->release();
}

ZaRxDictionaryPtr ZaCommonDeviceProps::propertiesInfo() const {
  // Built on the first call and shared by later ones; the language runs this initialization once
  // even when several threads arrive together. The object that happens to call first builds the
  // map, so its content must not depend on that object's state.
  static const ZaRxDictionaryPtr info = newPropertiesInfo();
  return info;
}

// Deviation and DrawDragging are also names the vectorizer looks up among its device's properties,
// where a missing name is passed over silently. Renaming one here therefore means renaming it
// there.
void ZaCommonDeviceProps::generatePropMap(ZaRxDictionary* map) const {
  enter<_DoubleBufferEnabled_PropDesc>(map, L"DoubleBufferEnabled");
  enter<_DrawSelection_PropDesc>(map, L"DrawSelection");
  enter<_DrawDragging_PropDesc>(map, L"DrawDragging");
  enter<_BlocksCache_PropDesc>(map, L"BlocksCache");
  enter<_DynamicSubEntHlt_PropDesc>(map, L"DynamicSubEntHlt");
  enter<_EnableMultithread_PropDesc>(map, L"EnableMultithread");
  enter<_ForcePartialUpdate_PropDesc>(map, L"ForcePartialUpdate");
  enter<_MaxRegenThreads_PropDesc>(map, L"MaxRegenThreads");
  enter<_ColorConverter_PropDesc>(map, L"ColorConverter");
  enter<_Deviation_PropDesc>(map, L"Deviation");
}

void ZaCommonDeviceProps::setColorConverter(const ZaColorConverterCallback* converter) {
  // Setting the same converter again must not touch its reference count.
  if (converter == m_colorConverter) return;
  auto* next = const_cast<ZaColorConverterCallback*>(converter);
  // The new converter is referenced before the old one is released, in case the old one holds the
  // last other reference to it. Null skips this step and simply leaves the device without a
  // converter.
  if (next) next->addRef();
  if (m_colorConverter) m_colorConverter->release();
  m_colorConverter = next;
}

// The device setting is enough by itself; the host is asked only when it is off. Of the host's
// mode only the bit of value 2 counts: mode 3 enables regeneration threads, mode 1 does not.
bool ZaCommonDeviceProps::checkMtRegenEnabled(ZaGiContext* context) const {
  if (gsMultithreadEnabled()) return true;
  ZaDbBaseHostAppServices* host = hostOf(context);
  return host && (host->getMtMode() & 2) != 0;
}

// Takes the same order as checkMtRegenEnabled but does not look at the host's mode. With the
// device setting off, the host's count comes back even when that mode bit is clear, so the number
// alone does not tell whether multithreading is on.
unsigned ZaCommonDeviceProps::getMtRegenThreadsCount(ZaGiContext* context) const {
  if (gsMultithreadEnabled()) return maxMtRegenThreads();
  ZaDbBaseHostAppServices* host = hostOf(context);
  return host ? unsigned(host->numThreads(2)) : 1u;
}
