// Shared declarations of the geometry interface: the enumerations every
// drawable and sink passes, and forward declarations of the types that
// belong to higher layers (geometry values, database ids, graphics caches).
// The runtime only passes those by pointer or reference.
#pragma once

#include <cstdint>

// Geometry values, defined by the geometry library above the runtime.
class ZaGePoint2d;
class ZaGePoint3d;
class ZaGeVector3d;
class ZaGeMatrix3d;
class ZaGeNurbCurve3d;
class ZaGeEllipArc3d;
class ZaGeCurve2d;
class ZaGeBoundBlock3d;
class ZaGeExtents3d;
class ZaGeTol;

// Database and graphics-system types of higher layers.
class ZaDbStub;
class ZaGsCache;
struct ZaGsDCRect;

// Geometry-interface types defined by the graphics layer.
class ZaGiPathNode;
class ZaGiPolyline;
class ZaGiEdgeData;
class ZaGiFaceData;
class ZaGiVertexData;
class ZaGiClipBoundary;
class ZaGiAbstractClipBoundary;
class ZaGiImageBGRA32;
class ZaGiRasterImage;
class ZaGiMetafile;
class ZaGiBrep;
class ZaGiMapper;
class ZaGiDgLinetypeModifiers;
class ZaGiFill;
class ZaGiAuxiliaryData;
class ZaGiLineweightOverride;
class ZaGiPalette;
class ZaGiConveyorGeometry;
class ZaGiConveyorContext;
class ZaGiSectionGeometryManager;
class ZaGiDrawablePESelectionReactor;
class ZaSiShape;
struct ZaPsPlotStyleData;

// Interfaces of this library, declared in their own headers.
class ZaGiDrawable;
class ZaGiContext;
class ZaGiTextStyle;
class ZaGiPointCloud;
class ZaGiSelectionStyle;

/// Database enumerations the geometry interface passes through. The
/// database library completes them with their enumerators; the underlying
/// type is fixed here so that both declarations agree.
namespace ZaDb {
enum LineWeight : std::int32_t;
enum PlotStyleNameType : std::int32_t;
}  // namespace ZaDb

/// What a draw context is regenerating for.
enum ZaGiRegenType : std::int32_t {
  eZaGiRegenTypeInvalid = 0,
  kZaGiStandardDisplay = 2,
  kZaGiHideOrShadeCommand = 3,
  kZaGiRenderCommand = 4,
  kZaGiForExplode = 5,
  kZaGiSaveWorldDrawForProxy = 6,
  kZaGiForExtents = 7
};

/// How a circular or elliptical arc is closed.
enum ZaGiArcType : std::int32_t { kZaGiArcSimple = 0, kZaGiArcSector = 1, kZaGiArcChord = 2 };

/// Whether closed primitives are filled.
enum ZaGiFillType : std::int32_t { kZaGiFillAlways = 1, kZaGiFillNever = 2 };

/// The kind of tessellation deviation asked of a draw context.
enum ZaGiDeviationType : std::int32_t {
  kZaGiMaxDevForCircle = 0,
  kZaGiMaxDevForCurve = 1,
  kZaGiMaxDevForBoundary = 2,
  kZaGiMaxDevForIsoline = 3,
  kZaGiMaxDevForFacet = 4
};

/// Takes any arguments and does nothing: the body of a primitive expanded
/// from a primitive list that ignores its call names each parameter once
/// through it, so that none is unused.
template <class... Args>
constexpr void zagiIgnore(const Args&...) {}
