// The bit streams of drawing files: object references are handles of the
// file, turned into the ids of the database being read.
#pragma once

#include <cstdint>
#include <utility>

#include "dwgio/dwg/ZaDwgStream.h"

class ZaDbFilerControllerImpl;

/// A DWG bit stream of a file read: file filer, version of its controller,
/// references read as handle records (a code byte and the handle bytes)
/// and given as the database's ids without creating any (a handle the
/// object map lacks gives the null id). Relative codes 6, 8, 10 and 12 are
/// taken from the current object's handle; other invalid codes throw
/// ZaError(eDwgNeedsRecovery). References come from the id stream when one
/// is set (the handle part of an object record), else from this stream.
class ZaDwgFileStream : public ZaDwgStream {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgFileStream);

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  ZaDbFilerController* controller() const override;
  ZaDbDatabase* database() const override;
  bool isPersistentMode() const override { return true; }

  void setFileController(ZaDbFilerControllerImpl* controller) { m_pController = controller; }
  /// The handle the relative references start from.
  void setCurrentHandle(std::uint64_t handle) { m_current = handle; }
  /// The stream that references are read from; null: this one.
  void setIdStream(ZaDwgFileStream* ids) { m_pIds = ids; }
  /// The stream that texts are read from (the string data of R2007 and
  /// later records); null: this one.
  void setStringStream(ZaDwgStream* strings) { m_pStrings = strings; }
  /// The stream references are read from or written to (this one when
  /// none is set).
  ZaDwgFileStream* idStream() { return m_pIds ? m_pIds : this; }
  /// The stream texts of R2007 and later records go to; null: this one.
  virtual ZaDwgStream* stringStream() const { return m_pStrings; }
  /// Texts of files up to R2004 are in the drawing's code page (the
  /// system's where it names none); from R2007 on they are read from the
  /// string stream.
  ZaString rdString() override;
  void wrString(const ZaString& value) override;
  /// The bytes left of this stream and, when set, of the string and id
  /// streams: what the record's fields may still take.
  std::uint64_t bytesLeft() const override;

  ZaDbObjectId rdObjectId(ZaDb::ReferenceType* kind = nullptr) override;
  ZaDbObjectId rdSoftOwnershipId() override;
  ZaDbObjectId rdHardOwnershipId() override;
  ZaDbObjectId rdHardPointerId() override;
  ZaDbObjectId rdSoftPointerId() override;
  /// References are written as handle records with the code of their
  /// kind (soft pointer 4, hard pointer 5, soft owner 2, hard owner 3),
  /// into the id stream when one is set; an erased object owned is
  /// written as handle 0.
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { writeReference(2, id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { writeReference(3, id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { writeReference(4, id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { writeReference(5, id); }
  /// The shortest form from the handle of `baseId` (`zadwgRelativeReference`).
  void wrRelativeSoftPointerId(const ZaDbObjectId& baseId, const ZaDbObjectId& id) override;
  /// Scale factors: three bit-coded doubles up to R14; from R2000 on two
  /// flag bits (uniform, x is 1) and only the factors they leave open,
  /// y and z as doubles with default x.
  ZaGeScale3d rdScale3d() override;
  void wrScale3d(const ZaGeScale3d& value) override;
  /// A reference's handle with the relative codes applied.
  std::uint64_t rdReferenceHandle(ZaDb::ReferenceType* kind = nullptr);

 private:
  ZaDbObjectId readReference(ZaDb::ReferenceType* kind);
  void writeReference(std::uint8_t code, const ZaDbObjectId& id);

  ZaDbFilerControllerImpl* m_pController = nullptr;
  ZaDwgFileStream* m_pIds = nullptr;
  ZaDwgStream* m_pStrings = nullptr;
  std::uint64_t m_current = 0;
};

/// The code and value of a soft pointer to handle `target` written from the
/// object of handle `base`: 4 and 0 for none; 6 (base + 1) and 8 (base - 1)
/// without a value; 10 with the distance up; 12 with the distance down
/// when it takes no more bytes than the handle; else 4 with the handle.
std::pair<std::uint8_t, std::uint64_t> zadwgRelativeReference(std::uint64_t base, std::uint64_t target);

/// Where the string data of an R2007 or later record lies, in bits: from
/// `start` to `end` (equal when there is none); the main data ends at
/// `start`.
struct ZaDwgStringData {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

/// Finds the string data that ends before bit `dataBits` of `bytes`: a flag
/// bit just before it, then its length in 15-bit pieces read backwards
/// (`r2007`: the second word taken whole). Lengths and positions outside
/// the bytes throw ZaError_DwgObjectImproperlyRead.
ZaDwgStringData zadwgFindStringData(const std::uint8_t* bytes, std::size_t size, std::uint64_t dataBits, bool r2007);
