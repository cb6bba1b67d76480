// Interfaces other parts of the system implement so that format-neutral
// code reaches them: hyperlinks of entities with their collection and
// protocol extension, underlay items with their layers, and the object
// extension ZaNqObjectPE.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaResult.h"

class ZaDbStub;
class ZaGePlane;
class ZaGiRasterImage;
class ZaGiWorldDraw;
class ZaGiViewportDraw;
class ZaDbUnderlayDrawContext;

/// A hyperlink attached to an entity; owned by whoever holds it.
class ZaDbHyperlink {
 public:
  virtual ~ZaDbHyperlink() = default;
  virtual ZaString name() const = 0;
  virtual void setName(const ZaString& name) = 0;
  virtual ZaString description() const = 0;
  virtual void setDescription(const ZaString& description) = 0;
  virtual ZaString subLocation() const = 0;
  virtual void setSubLocation(const ZaString& subLocation) = 0;
  virtual ZaString getDisplayString() const = 0;
  virtual bool isOutermostContainer() const = 0;
  virtual int getNestedLevel() const = 0;
  virtual std::int32_t flags() const = 0;
  virtual void setFlags(std::int32_t flags) = 0;
};

/// The one hyperlink implementation: three texts and a flags word.
class ZaDbHyperlinkImpl : public ZaDbHyperlink {
 public:
  ZaDbHyperlinkImpl() = default;
  ZaDbHyperlinkImpl(const ZaDbHyperlinkImpl&) = default;
  ZaDbHyperlinkImpl& operator=(const ZaDbHyperlinkImpl&) = default;
  /// Reports this hyperlink to the destructor callback, if set, first.
  ~ZaDbHyperlinkImpl() override;

  ZaString name() const override { return m_name; }
  void setName(const ZaString& name) override { m_name = name; }
  ZaString description() const override { return m_description; }
  void setDescription(const ZaString& description) override { m_description = description; }
  ZaString subLocation() const override { return m_subLocation; }
  void setSubLocation(const ZaString& subLocation) override { m_subLocation = subLocation; }
  /// The description; else the name, " - " and the sub-location; else the name.
  ZaString getDisplayString() const override;
  /// Throws ZaError(eNotImplementedYet).
  bool isOutermostContainer() const override;
  /// Throws ZaError(eNotImplementedYet).
  int getNestedLevel() const override;
  std::int32_t flags() const override { return m_flags; }
  void setFlags(std::int32_t flags) override { m_flags = flags; }

 private:
  ZaString m_name;
  ZaString m_description;
  ZaString m_subLocation;
  std::int32_t m_flags = 0;
};

using ZaHyperlinkDestructorCallback = void (*)(const ZaDbHyperlink* hyperlink);
/// Sets the callback, replacing any earlier one.
void zarxRegisterHyperlinkDestructorCallback(ZaHyperlinkDestructorCallback callback);
void zarxUnregisterHyperlinkDestructorCallback();

/// An ordered collection of hyperlinks; the drawing entities implement it.
class ZaDbHyperlinkCollection : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHyperlinkCollection);
  virtual void addHead(const ZaString& name, const ZaString& description, const ZaString& subLocation) = 0;
  virtual void addTail(const ZaString& name, const ZaString& description, const ZaString& subLocation) = 0;
  virtual void addAt(std::int32_t index, const ZaString& name, const ZaString& description,
                     const ZaString& subLocation) = 0;
  virtual void removeHead() = 0;
  virtual void removeTail() = 0;
  virtual void removeAt(std::int32_t index) = 0;
  virtual std::int32_t count() const = 0;
  virtual ZaDbHyperlink* item(std::int32_t index) const = 0;
};

/// Reads and writes the hyperlinks of entities.
class ZaDbEntityHyperlinkPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEntityHyperlinkPE);
  using IdArray = ZaArray<ZaDbStub*>;
  virtual ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const ZaRxObject* object,
                                                                      bool oneOnly = false,
                                                                      bool ignoreBlockDefinition = true) = 0;
  virtual ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollectionEx(const ZaRxObject* object,
                                                                        bool oneOnly = false,
                                                                        bool ignoreBlockDefinition = true) = 0;
  virtual ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const IdArray*& idContainers,
                                                                      bool oneOnly = false,
                                                                      bool ignoreBlockDefinition = true) = 0;
  virtual void setHyperlinkCollection(const ZaRxObject* object, ZaDbHyperlinkCollection* collection) = 0;
  virtual std::uint32_t getHyperlinkCount(const ZaRxObject* object, bool ignoreBlockDefinition = true) = 0;
  virtual std::uint32_t getHyperlinkCount(const IdArray*& idContainers, bool ignoreBlockDefinition = true) = 0;
  virtual bool hasHyperlink(const ZaRxObject* object, bool ignoreBlockDefinition = true) = 0;
  virtual bool hasHyperlink(const IdArray*& idContainers, bool ignoreBlockDefinition = true) = 0;
};

/// One layer of an underlay, with its own record.
class ZaUnderlayLayer {
 public:
  enum State { kOff = 0, kOn = 1 };
  /// Empty name, state on.
  ZaUnderlayLayer();
  ZaUnderlayLayer(const ZaUnderlayLayer& other);
  ZaUnderlayLayer& operator=(const ZaUnderlayLayer& other);
  ~ZaUnderlayLayer();
  ZaString name() const;
  void setName(const ZaString& name);
  State state() const;
  void setState(State state);

 private:
  struct Record;
  Record* m_pImpl;
};

/// The content of an attached underlay file; the PDF and DGN underlay
/// modules implement it. Optional operations have defaults.
class ZaDbUnderlayItem : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnderlayItem);
  enum OsnapMode : std::int32_t {};
  enum Intersect : std::int32_t {};

  virtual ZaString getName() const = 0;
  virtual ZaSmartPtr<ZaGiRasterImage> getThumbnail() const = 0;
  /// getThumbnail (); the size is ignored.
  virtual ZaSmartPtr<ZaGiRasterImage> getThumbnail(std::int32_t width, std::int32_t height) const;
  virtual void getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const = 0;
  virtual int getUnits() const = 0;
  /// False.
  virtual bool usingPartialContent() const;
  virtual bool worldDraw(ZaGiWorldDraw* pWd, const ZaDbUnderlayDrawContext& context) const = 0;
  virtual void viewportDraw(ZaGiViewportDraw* pVd, const ZaDbUnderlayDrawContext& context) const = 0;
  /// The identity.
  virtual ZaGeMatrix3d modelTransform() const;
  /// eNotImplementedYet; the points are untouched.
  virtual ZaResult getMediaBox(ZaGePoint2d& min, ZaGePoint2d& max) const;
  /// eOk, nothing added.
  virtual ZaResult getOsnapPoints(const ZaGeMatrix3d& modelToWorld, OsnapMode osnapMode, std::int64_t gsSelectionMark,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, const ZaGeMatrix3d& ucs,
                                  ZaArray<ZaGePoint3d>& snapPoints, ZaArray<std::int32_t>& geomIds) const;
  /// Null.
  virtual ZaRxObjectPtr getSubEntityAtGsMarker(const ZaGeMatrix3d& modelToWorld, std::int64_t gsMark) const;
  /// eOk, nothing added.
  virtual ZaResult intersectWith(const ZaGeMatrix3d& modelToWorld, const ZaRxObject* other, Intersect intType,
                                 const ZaGePlane* projPlane, ZaArray<ZaGePoint3d>& points,
                                 std::int64_t thisGsMarker, std::int64_t otherGsMarker) const;
  /// 0.
  virtual std::int32_t underlayLayerCount() const;
  /// eNotImplementedYet; the layer is untouched.
  virtual ZaResult getUnderlayLayer(std::int32_t index, ZaUnderlayLayer& layer) const;
  /// 1.
  std::int32_t version() const { return 1; }
};

/// An object extension registered but neither implemented nor called in
/// the system.
class ZaNqObjectPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaNqObjectPE);
  virtual void slot1() = 0;
  virtual void slot2() = 0;
  virtual void slot3() = 0;
  virtual void slot4() = 0;
};
