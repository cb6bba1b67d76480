// The OLE frames: the abstract frame, the old frame that holds nothing of
// its own and the OLE2 frame, which keeps its corners and hands its stored
// item to an item handler; the frame's extended-data record of display
// settings and the drawing-wide counter of item numbers.
#pragma once

#include <cstdint>
#include <functional>

#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaResBuf.h"
#include "database/ole/ZaOleItemHandler.h"

/// Four corners in the order upper-left, upper-right, lower-left, lower-right.
struct ZaRectangle3d {
  ZaGePoint3d upLeft, upRight, lowLeft, lowRight;
};

class ZaDbFrameImpl : public ZaDbEntityImpl {};
class ZaDbOleFrameImpl : public ZaDbFrameImpl {};

class ZaDbOle2FrameImpl : public ZaDbOleFrameImpl {
 public:
  ZaDbOle2FrameImpl();
  /// Drawings of R12 and older get no OLE frames.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The frame binary record: two bytes, the corners clockwise from the
  /// upper left, the HIMETRIC size, the model flag, the handler's record.
  void save(ZaStreamBuf* stream, const ZaDbObject* frame) const;
  /// Throws the stream's errors; non-finite and denormal corners read as 0.
  void load(ZaStreamBuf* stream);
  /// The DWG fields up to the binary record, and the DXF groups after the
  /// subclass marker; both throw the filer's and the record's errors.
  void dwgInFrame(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  void dxfInFrame(ZaDbDxfFiler* filer, const ZaDbObjectId& id);
  /// The record of `save` as bytes.
  ZaBinaryData savedRecord(const ZaDbObject* frame) const;
  /// 1 when the frame (null: none) is owned by its drawing's model space.
  static std::int32_t modelFlag(const ZaDbObject* frame);
  ZaOleItemHandler* handler();

  std::int32_t m_frameVersion = 2;
  ZaString m_userType;
  std::int32_t m_unknown0 = 0;
  std::uint8_t m_unknown1 = 0x80;
  std::uint8_t m_unknown2 = 0x55;
  std::uint8_t m_type = 0;
  std::uint8_t m_outputQuality = 1;
  /// Stored clockwise: upper-left, upper-right, lower-right, lower-left.
  ZaGePoint3d m_corners[4];
  std::uint16_t m_himetricWidth = 0;
  std::uint16_t m_himetricHeight = 0;
  ZaOleItemHandlerPtr m_handler;
};

/// The abstract base of the frames.
class ZaDbFrame : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFrame);

 protected:
  explicit ZaDbFrame(ZaDbFrameImpl* impl) : ZaDbEntity(impl) {}
};

/// The old OLE frame: it files as a plain entity.
class ZaDbOleFrame : public ZaDbFrame {
 public:
  ZA_DECLARE_MEMBERS(ZaDbOleFrame);
  ZaDbOleFrame() : ZaDbFrame(new ZaDbOleFrameImpl) {}

 protected:
  explicit ZaDbOleFrame(ZaDbOleFrameImpl* impl) : ZaDbFrame(impl) {}
};

class ZaDbOle2Frame : public ZaDbOleFrame {
 public:
  ZA_DECLARE_MEMBERS(ZaDbOle2Frame);
  using PlotQuality = ZaOleItemHandler::PlotQuality;
  ZaDbOle2Frame();

  std::int32_t getType() const;
  ZaString getUserType() const;
  ZaString getLinkName() const;
  ZaString getLinkPath() const;
  PlotQuality outputQuality() const;
  void setOutputQuality(PlotQuality quality);
  void position(ZaRectangle3d& rect) const;
  void setPosition(const ZaRectangle3d& rect);
  ZaGePoint3d getLocation() const;
  std::uint32_t getCompoundDocumentDataSize() const;
  void getCompoundDocument(ZaStreamBuf* stream) const;
  void setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream);
  ZaOleItemHandler* getItemHandler();
  const ZaOleItemHandler* itemHandler() const;
  void* getOleClientItem() const;
  std::int32_t unhandled_unknown0() const;
  std::uint8_t unhandled_unknown1() const;
  std::uint8_t unhandled_unknown2() const;
  void unhandled_setUnknown(std::int32_t unknown0, std::uint8_t unknown1, std::uint8_t unknown2);
  std::uint16_t unhandled_himetricWidth() const;
  std::uint16_t unhandled_himetricHeight() const;
  void unhandled_setHimetricSize(std::uint16_t width, std::uint16_t height);

  /// Edge lengths: the lower edge and the left edge.
  double wcsWidth() const;
  double wcsHeight() const;
  /// Resize keeping the upper-left corner (and the aspect when locked).
  void setWcsWidth(double width);
  void setWcsHeight(double height);
  /// Percent of the base size in the extended-data record; 0 without one.
  double scaleWidth() const;
  double scaleHeight() const;
  /// ZaError(eInvalidInput) when the record has no base size.
  void setScaleWidth(double percent);
  void setScaleHeight(double percent);
  double rotation() const;
  void setRotation(double angle);
  bool lockAspect() const;
  void setLockAspect(bool lock);
  bool autoOutputQuality() const;
  void setAutoOutputQuality(bool automatic);
  /// A default record; its base size is the frame's when `useFrameSize`.
  void reset(bool useFrameSize);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult subGetClassID(void* out) const override;
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool) override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

  ZaDbOle2FrameImpl* frameImpl() const { return static_cast<ZaDbOle2FrameImpl*>(entityImpl()); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  void subClose() override;

 private:
  /// Runs a read of the frame's record; false after a warned error.
  bool loadRecord(const std::function<void()>& read, ZaDbFiler* filer);
};

/// The display settings of the frame's extended-data record, in key order
/// 70, 71, 40, 41, 42, 72, 3, 90, 43, 4, 91, 44.
struct ZaDbOle2FrameOLEXData {
  std::int16_t autoOutputQuality = 1;
  std::int16_t lockAspect = 1;
  double rotation = 0.0;
  double baseWidth = 0.0;
  double baseHeight = 0.0;
  std::int16_t int16Value = 0;
  ZaString text1;
  std::int32_t int32Value1 = 12;
  double real1 = 4.23333;
  ZaString text2;
  std::int32_t int32Value2 = 12;
  double real2 = 4.23333;
};

bool zadbOLEXDataGet(const ZaDbOle2Frame* frame, ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& item,
                     std::int16_t key, std::uint32_t* flags);
void zadbOLEXDataInitDefault(const ZaDbOle2Frame* frame, ZaDbOle2FrameOLEXData& data);
void zadbOLEXDataFill(const ZaDbOle2Frame* frame, ZaDbOle2FrameOLEXData& data);
void zadbOLEXDataRemove(ZaDbOle2Frame* frame);
void zadbOLEXDataAdd(ZaDbOle2Frame* frame, const ZaDbOle2FrameOLEXData& data);
void zadbOLEXDataGet4Set(ZaDbOle2Frame* frame, ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& item,
                         std::int16_t key);
void zadbOLEXDataSet(ZaDbOle2Frame* frame, const ZaResBuf* head);

/// The drawing's OLE counter: raised to `n` when below it; incremented.
void zabbUpdateOLECounter(ZaDbDatabase* db, std::uint32_t n);
std::uint32_t zabbIncrementOLECounter(ZaDbDatabase* db);
/// The counter of the drawing, 0 when it has none.
std::uint32_t zabbOLECounter(const ZaDbDatabase* db);
