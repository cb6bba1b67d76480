// The DXF writer: the controller that writes a drawing through a text or
// binary DXF filer.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/object/ZaDbObjectId.h"

#include "dwgio/dxf/ZaDbDxfLoader.h"

namespace zadxf_writer {
struct WriterTableFrames;
}

/// Writes a drawing database as the sections of a DXF file, then "EOF":
/// HEADER from the database's variables, CLASSES from its class list,
/// TABLES from its tables (records outside them as the layout read keeps
/// them), BLOCKS from
/// the block table, ENTITIES from model space and paper space, OBJECTS
/// from the named-objects dictionary down (each object after the record
/// that owns it), then the sections kept as read. Objects that the
/// records written refer to under owner codes are collected in the
/// pending list. Stream errors pass through.
class ZaDbDxfWriter : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfWriter);

  /// One section as written: its name, its items when kept as read, and
  /// the records the writer wrote into it, in order (sub-records that
  /// their owner writes itself are not listed).
  struct WrittenSection {
    std::string name;
    const ZaDxfRawItems* items = nullptr;
    std::vector<ZaDbObjectId> records;
  };

  void setFiler(ZaDbCommonDxfFilerImpl* filer);
  ZaDbCommonDxfFilerImpl* filer() const { return m_filer.get(); }
  void addPending(const ZaDbObjectId& id) { m_pending.push_back(id); }
  const std::vector<ZaDbObjectId>& pending() const { return m_pending; }

  /// Writes the database bound by startDbSaving, with `layout` for the
  /// sections above, and the end marker; the DXF-out events go to the
  /// event source's reactors (begin, then complete or abort).
  void writeDatabase(const ZaDbDxfContents& layout);
  /// Whether writeDatabase sends the DXF-out events (not when the items
  /// are laid out as another form, an R12 drawing file).
  void setFiresEvents(bool fires) { m_firesEvents = fires; }
  /// The sections written by writeDatabase.
  const std::vector<WrittenSection>& written() const { return m_written; }

 private:
  /// Every section and the end marker.
  void writeSections(const ZaDbDxfContents& layout);
  void writeSectionStart(const std::string& name);
  void writeSectionEnd();
  void writeHeader(const ZaDbDxfContents& layout);
  void writeClasses();
  void writeKeptSection(const ZaDbDxfContents::Section& section);
  /// THUMBNAILIMAGE from the preview read: its byte count, then its bitmap
  /// (or, lacking one, its PNG data) in chunks; nothing for no preview.
  void writeThumbnail(const ZaThumbnailImage& image);
  void writeTables(const ZaDbDxfContents& layout);
  /// A TABLE with its records and ENDTAB.
  void writeTable(const ZaDbObjectId& frame, const char* recordName, const zadxf_writer::WriterTableFrames& frames);
  /// Block records without begin and end entities of their own or kept
  /// from a DXF read get them before the header (and its handle seed) is
  /// written.
  void addBlockFrames(const ZaDbDxfContents& layout);
  void writeBlocks(const ZaDbDxfContents& layout);
  void writeBlockEntities(const ZaDbObjectId& block);
  void writeEntities(const ZaDbDxfContents& layout);
  void writeObjects(const ZaDbDxfContents& layout);
  /// Records of `section` of the layout read that the walk did not reach.
  void writeUnreached(const ZaDbDxfContents& layout, const char* section);
  /// Writes one record once and lists it; false when it was written before
  /// (a warning) or does not open.
  bool writeOnce(const ZaDbObjectId& id);
  /// Writes the begin record `frame` of `block` once: one kept as read
  /// under the block's present name (a save's conversion may rename it).
  void writeBlockBegin(const ZaDbObjectId& frame, const ZaDbObjectId& block);
  /// Writes the end record `frame` of `block` once.
  void writeBlockEnd(const ZaDbObjectId& frame, const ZaDbObjectId& block);
  /// Writes `block`, which has no begin and end records (their classes
  /// are not loaded), into an R12 file with a frame made from the block
  /// record; false when the version written is later than R12 or `block`
  /// does not open.
  bool writeUnframedR12Block(const ZaDbObjectId& block);
  /// A frame kept as read from an R12 file, written once into a later
  /// version in that version's form; false when `frame` is not such a
  /// record or the version written is R12 or older.
  bool writeR12FrameLater(const ZaDbObjectId& frame, const ZaDbObjectId& block);
  /// Writes, in place of `object`, what its class gives for the version
  /// written (its save replacement or, in R12 files that have no record of
  /// its class, the pieces it explodes into); false when it saves as
  /// itself. `original` is the database's entity the pieces stand for.
  bool writeReplaced(ZaDbObject& object, const ZaDbObject& original, int depth);
  /// One replacement or piece, with the vertices and sequence end of a
  /// chain made for the save.
  void writePiece(ZaDbObject& piece, const ZaDbObject& original, int depth);
  /// A record made for the save, with the common data of `original` it
  /// cannot give itself (the handle for the `first` record).
  void writeLoose(const ZaDbObject& piece, const ZaDbObject& original, bool first);
  /// The vertices and sequence end of a chain head other than a block
  /// reference (which writes its own).
  void writeChainOf(const ZaDbObject& head);

  ZaSmartPtr<ZaDbCommonDxfFilerImpl> m_filer;
  std::vector<ZaDbObjectId> m_pending;
  std::vector<WrittenSection> m_written;
  std::set<const void*> m_done;
  /// Whether a record made for the current object was written.
  bool m_pieceWritten = false;
  bool m_firesEvents = true;
};

/// Writes one record: a symbol table with its TABLE framing (group 2 with
/// the table's name), any other object through its own dxfOut.
void zadbDxfOutRecord(const ZaDbObject& object, ZaDbDxfFiler* filer);

/// An R12 file's record of a symbol-table record of the program's own
/// (linetype, layer, text style, application): the groups R12 has for it;
/// false (nothing written) for any other object or a later version.
bool zadbDxfOutR12TableRecord(const ZaDbObject& object, ZaDbDxfFiler* filer);
/// Writes a block's begin entity as the BLOCK record of R12 (its entity
/// groups and the block's name, flags, base point and path); false, with
/// nothing written, for any other object or version.
bool zadbDxfOutR12BlockBegin(const ZaDbObject& object, ZaDbDxfFiler* filer);
