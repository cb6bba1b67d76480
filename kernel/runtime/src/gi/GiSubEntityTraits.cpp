// Class records and default bodies of the attribute sinks.
#include "runtime/gi/GiSubEntityTraits.h"

// Gives the attribute sinks their class records and makes many attributes optional for a sink. A
// setter here drops its argument and the matching getter gives a fixed answer, so nothing set
// through these bodies can be read back. A sink that wants to keep such an attribute has to
// override setter and getter together. No state is touched, so these defaults put no demand on the
// order of calls.
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiDrawableTraits, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSubEntityTraits, ZaGiDrawableTraits)

void ZaGiSubEntityTraits::setFillPlane(const ZaGeVector3d*) {}
void ZaGiSubEntityTraits::setVisualStyle(ZaDbStub*) {}
void ZaGiSubEntityTraits::setTransparency(const ZaCmTransparency&) {}
void ZaGiSubEntityTraits::setDrawFlags(std::uint32_t) {}
void ZaGiSubEntityTraits::setLockFlags(std::uint32_t) {}
void ZaGiSubEntityTraits::setSelectionGeom(bool) {}
void ZaGiSubEntityTraits::setShadowFlags(ShadowFlags) {}
void ZaGiSubEntityTraits::setSectionable(bool) {}
void ZaGiSubEntityTraits::setSelectionFlags(SelectionFlags) {}

// Only the return value tells that there is no fill plane. The vector stays as the caller passed
// it and must not be read after false.
bool ZaGiSubEntityTraits::fillPlane(ZaGeVector3d&) { return false; }
ZaDbStub* ZaGiSubEntityTraits::visualStyle() const { return nullptr; }
ZaCmTransparency ZaGiSubEntityTraits::transparency() const { return ZaCmTransparency(); }
std::uint32_t ZaGiSubEntityTraits::drawFlags() const { return 0; }
std::uint32_t ZaGiSubEntityTraits::lockFlags() const { return 0; }
bool ZaGiSubEntityTraits::selectionGeom() const { return false; }
ZaGiSubEntityTraits::ShadowFlags ZaGiSubEntityTraits::shadowFlags() const { return kShadowsCastAndReceive; }
bool ZaGiSubEntityTraits::sectionable() const { return false; }
ZaGiSubEntityTraits::SelectionFlags ZaGiSubEntityTraits::selectionFlags() const { return kNoSelectionFlags; }

void ZaGiSubEntityTraits::setSecondaryTrueColor(const ZaCmEntityColor&) {}
ZaCmEntityColor ZaGiSubEntityTraits::secondaryTrueColor() const { return ZaCmEntityColor(); }
void ZaGiSubEntityTraits::setLineStyleModifiers(const ZaGiDgLinetypeModifiers*) {}
// Null even after a non-null pointer was set, so a caller has to test the result before using it.
const ZaGiDgLinetypeModifiers* ZaGiSubEntityTraits::lineStyleModifiers() const { return nullptr; }
void ZaGiSubEntityTraits::setFill(const ZaGiFill*) {}
const ZaGiFill* ZaGiSubEntityTraits::fill() const { return nullptr; }
void ZaGiSubEntityTraits::setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>&) {}
ZaSmartPtr<ZaGiAuxiliaryData> ZaGiSubEntityTraits::auxData() const { return ZaSmartPtr<ZaGiAuxiliaryData>(); }

// False tells the caller that no override took effect. The pop below does nothing, so calling it
// without a successful push changes nothing here.
bool ZaGiSubEntityTraits::pushLineweightOverride(const ZaGiLineweightOverride*) { return false; }
void ZaGiSubEntityTraits::popLineweightOverride() {}
bool ZaGiSubEntityTraits::pushPaletteOverride(const ZaGiPalette*) { return false; }
void ZaGiSubEntityTraits::popPaletteOverride() {}
std::uint32_t ZaGiSubEntityTraits::setupForEntity() { return 3; }
void ZaGiSubEntityTraits::addLight(ZaDbStub*) {}
