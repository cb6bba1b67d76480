// The hidden-line remover: a conveyor node that collects a whole view's
// lines and faces and, at the end of the view, sends on only the visible
// parts of the lines; and the results it keeps for its owner.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"

class ZaCmEntityColor;
class ZaDbStub;
class ZaGiConveyorContext;
class ZaGiDeviation;

/// A drawable path: the stubs of the drawables from the outermost in.
using ZaGiHlrDrawablePath = ZaArray<ZaDbStub*, ZaMemoryAllocator<ZaDbStub*>>;

/// What the owner of a remover supplies for hidden output. The remover does
/// not own it; it must stay valid until the output of a view has ended.
class ZaGiHLRContext {
 public:
  virtual ~ZaGiHLRContext() = default;
  /// May replace the colour the hidden pieces of the current line take
  /// (it arrives holding the line's own colour).
  virtual void getObscuredColor(ZaCmEntityColor& color) = 0;
  /// Brackets the hidden pieces, which go out before the visible ones;
  /// called even when there are none.
  virtual void beginHiddenOutput() = 0;
  virtual void endHiddenOutput() = 0;
};

/// An iterator over the records of a remover: one record per input line,
/// with its traits, its visible pieces and, with hidden output on, its
/// hidden pieces. It cannot be created by name; `ZaGiHLRemover::hlrResults`
/// makes one. It stays valid until the remover's `freeResults`.
class ZaGiHlrResults : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiHlrResults);

  /// The traits of a record, shared by every record with equal traits.
  struct Traits {
    /// 0: type 2 (by the object's own) without id; -1, -2, -3: types 0, 1
    /// and 2 without id (the type is the complement); else type 3 with
    /// this value as the id (a `ZaDbStub` pointer).
    std::int64_t plotStyleName = 0;
    std::int64_t selectionMarker = 0;
    /// Packed colours of the visible and the hidden pieces.
    std::uint32_t color = 0;
    std::uint32_t obscuredColor = 0;
    std::int32_t lineWeight = 0;
  };

  /// One input line. Points 2k and 2k+1 of `visible` are the ends of one
  /// visible piece. Before processing `hidden` holds the input line; after
  /// it the hidden pieces as pairs when hidden output is on, else nothing.
  struct Data {
    Traits* traits = nullptr;
    ZaGePoint3dArray visible;
    ZaGePoint3dArray hidden;
  };

  /// The next record, or null after the last.
  virtual Data* next() = 0;
  /// Back to the first record.
  virtual void start() = 0;
  /// The drawable path current for the records returned so far.
  virtual ZaGiHlrDrawablePath currentDrawablePath() const = 0;
};

/// Turns the geometry of a view into its visible line work. While enabled
/// it draws nothing as geometry arrives: lines (and the edges of shells and
/// meshes) are kept as records, face triangles as occluders. `process`, at
/// the end of the view, cuts each line against the triangles and sends the
/// visible pieces to the destination as two-point polylines, after the
/// hidden pieces when those are kept. Faces never reach the destination.
/// While disabled the sources are linked straight to the destination.
///
/// Depth: with `zInverted()` false a larger z is nearer to the viewer.
/// Create it through `createObject` (class "ZaGiHLRemover").
class ZaGiHLRemover : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiHLRemover);

  /// The chordal deviation curves are sampled with.
  virtual void setDeviation(const ZaGeDoubleArray& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  /// The context whose traits, drawable path and abort flag are read.
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  /// Computes visibility of everything collected; with a destination
  /// linked, outputs it and frees the records, else keeps them for
  /// `hlrResults`. The occluders are dropped either way.
  virtual void process() = 0;
  /// Throws ZaError(eNotThatKindOfClass) when a "ThreadPool" module offers
  /// no thread-pool service; a missing module means one worker.
  virtual void enable(bool bEnable) = 0;
  virtual bool enabled() const = 0;
  virtual void invertZ(bool bInvert) = 0;
  virtual bool zInverted() const = 0;
  /// A new iterator over the records; `pCount`, when given, receives
  /// their number.
  virtual ZaSmartPtr<ZaGiHlrResults> hlrResults(std::uint32_t* pCount = nullptr) = 0;
  /// Drops every record, triangle and recorded path; the shared traits stay.
  virtual void freeResults() = 0;
  /// Whether hidden pieces are computed and output.
  virtual void keepHidden(bool bKeep) = 0;
  virtual bool hiddenKept() const = 0;
  virtual ZaGiHlrDrawablePath currentDrawablePath() const = 0;
  virtual void setCurrentDrawablePath(const ZaGiHlrDrawablePath& path) = 0;
  /// Not owned; null for none.
  virtual void setHLRemoverContext(ZaGiHLRContext* pContext) = 0;
};
