// The header section of DWG files: one walk over the fields that reads or
// writes each of them, shared row for row by the reader and the writer and
// used by every kind of filer.
#include <initializer_list>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"

/// One pass over the header fields. Writing files the record's values;
/// reading stores into them. In id-only writing (id and purge filers)
/// value fields are skipped.
class ZaDbHeaderSectionFiler {
 public:
  ZaDbHeaderSectionFiler(ZaDbDwgFiler* filer, ZaDbDatabaseImpl& impl, const ZaDbDatabase* db, bool reading)
      : f(filer), h(impl), m_db(db), m_reading(reading) {
    m_type = filer->filerType();
    m_ver = int(filer->dwgVersion());
    m_skipValues = !reading && (m_type == ZaDb::kIdFiler || m_type == ZaDb::kPurgeFiler);
  }

  void run(ZaDbHeaderLoadInfo* info);

 private:
  ZaDbDwgFiler* f;
  ZaDbDatabaseImpl& h;
  const ZaDbDatabase* m_db;
  bool m_reading;
  bool m_skipValues;
  ZaDb::FilerType m_type;
  int m_ver;

  bool upTo14() const { return m_ver <= ZaDb::vAC14; }
  bool after14() const { return m_ver > ZaDb::vAC14; }
  bool upTo15() const { return m_ver <= ZaDb::vAC15; }
  bool after15() const { return m_ver > ZaDb::vAC15; }
  bool after18() const { return m_ver > ZaDb::vAC18; }
  bool after21() const { return m_ver > ZaDb::vAC21; }
  bool after24() const { return m_ver > ZaDb::vAC24; }
  bool fileFiler() const { return m_type == ZaDb::kFileFiler; }

  // Value fields: bit, bit-short, bit-long, raw byte, double, points, text.
  template <class T> void b(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdBool());
    else f->wrBool(bool(v));
  }
  template <class... T> void bits(T&... v) { (b(v), ...); }
  template <class T> void bs(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt16());
    else f->wrInt16(std::int16_t(v));
  }
  template <class... T> void shorts(T&... v) { (bs(v), ...); }
  template <class T> void bl(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt32());
    else f->wrInt32(std::int32_t(v));
  }
  template <class T> void rc(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdUInt8());
    else f->wrUInt8(std::uint8_t(v));
  }
  template <class T> void rcSigned(T& v) {
    if (m_skipValues) return;
    if (m_reading) v = T(f->rdInt8());
    else f->wrInt8(std::int8_t(v));
  }
  // A flag filed as a raw byte: written 1 or 0, read non-zero as true.
  void rcFlag(bool& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdUInt8() != 0;
    else f->wrUInt8(v ? 1 : 0);
  }
  void bd(double& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdDouble();
    else f->wrDouble(v);
  }
  template <class... T> void doubles(T&... v) { (bd(v), ...); }
  void p3(ZaGePoint3d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint3d();
    else f->wrPoint3d(v);
  }
  void p3(ZaGeVector3d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint3d().asVector();
    else f->wrPoint3d(ZaGePoint3d::kOrigin + v);
  }
  template <class... T> void points(T&... v) { (p3(v), ...); }
  void p2(ZaGePoint2d& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdPoint2d();
    else f->wrPoint2d(v);
  }
  void t(ZaString& v) {
    if (m_skipValues) return;
    if (m_reading) v = f->rdString();
    else f->wrString(v);
  }
  void date(ZaDbDate& v) {
    if (m_skipValues) return;
    if (m_reading) v.dwgIn(f);
    else v.dwgOut(f);
  }
  void cmc(ZaCmColor& v) {
    if (m_skipValues) return;
    if (m_reading) v.dwgIn(f);
    else v.dwgOut(f);
  }
  // Written as a constant, read and dropped.
  void dropB(bool value) { bool v = value; b(v); }
  void dropBS(std::int16_t value) { std::int16_t v = value; bs(v); }
  void dropBL(std::int32_t value) { std::int32_t v = value; bl(v); }

  // References: filed in every mode.
  void hp(ZaDbObjectId& id) {
    if (m_reading) id = f->rdHardPointerId();
    else f->wrHardPointerId(id);
  }
  template <class... T> void hps(T&... v) { (hp(v), ...); }
  void ho(ZaDbObjectId& id) {
    if (m_reading) id = f->rdHardOwnershipId();
    else f->wrHardOwnershipId(id);
  }

  void filePrelude();
  void fileModes();
  void fileNumbers();
  void fileCurrentIds();
  void filePaperSpace();
  void fileModelSpace();
  void fileDimR14Flags();
  void fileDimR14Tail(ZaDbHeaderLoadInfo* info);
  void fileDimDoubles();
  void fileDimensions(ZaDbHeaderLoadInfo* info);
  void fileDimAfterR14();
  void fileTables();
  void fileNamedDictionaries();
  void fileSettings();
  void fileFlagsWord();
  void fileBlocks();
  void fileR2007Settings();
  void fileUndoDictionaries();
};

void ZaDbHeaderSectionFiler::run(ZaDbHeaderLoadInfo* info) {
  filePrelude();
  fileModes();
  fileNumbers();
  fileCurrentIds();
  filePaperSpace();
  fileModelSpace();
  fileDimensions(info);
  fileTables();
  fileSettings();
  fileBlocks();
  if (after18()) {
    const bool skip = m_skipValues;
    m_skipValues = false;
    fileR2007Settings();
    m_skipValues = skip;
  }
  if (m_type == ZaDb::kUndoFiler) fileUndoDictionaries();
}

void ZaDbHeaderSectionFiler::filePrelude() {
  ZaDbHeaderKeptValues& k = h.headerKept();
  if (after24() && !m_skipValues) {
    if (m_reading) h.m_REQUIREDVERSIONS = f->rdInt64();
    else f->wrInt64(h.m_REQUIREDVERSIONS);
  }
  doubles(k.doubles[0], k.doubles[1], k.doubles[2], k.doubles[3]);
  for (ZaString& s : k.strings) t(s);
  bl(k.longs[0]);
  bl(k.longs[1]);
  if (upTo14()) bs(k.shortValue);
  if (upTo15()) hp(k.activeVxRecordId);
}

void ZaDbHeaderSectionFiler::fileModes() {
  bits(h.m_DIMASO, h.m_DIMSHO);
  if (upTo14()) dropB(false);
  bits(h.m_PLINEGEN, h.m_ORTHOMODE, h.m_REGENMODE, h.m_FILLMODE, h.m_QTEXTMODE, h.m_PSLTSCALE, h.m_LIMCHECK);
  if (upTo14()) dropB(h.getBLIPMODE());
  if (after15()) dropB(false);
  bits(h.m_USRTIMER, h.m_SKPOLY, h.m_ANGDIR, h.m_SPLFRAME);
  if (upTo14()) {
    dropB(h.getATTREQ());
    dropB(h.getATTDIA());
  }
  bits(h.m_MIRRTEXT, h.m_WORLDVIEW);
  if (upTo14()) dropB(false);
  bits(h.m_TILEMODE, h.m_PLIMCHECK, h.m_VISRETAIN);
  if (upTo14()) dropB(h.getDELOBJ());
  bits(h.m_DISPSILH, h.m_PELLIPSE);
  bs(h.m_PROXYGRAPHICS);
  if (upTo14()) dropBS(h.getDRAGMODE());
  shorts(h.m_TREEDEPTH, h.m_LUNITS, h.m_LUPREC, h.m_AUNITS, h.m_AUPREC);
  if (upTo14()) dropBS(h.getOSMODE());
  bs(h.m_ATTMODE);
  if (upTo14()) dropBS(h.getCOORDS());
  bs(h.m_PDMODE);
  if (upTo14()) dropBS(h.getPICKSTYLE());
  if (after15()) {
    dropBL(0);
    dropBL(0);
    dropBL(0);
  }
}

void ZaDbHeaderSectionFiler::fileNumbers() {
  shorts(h.m_USERI1, h.m_USERI2, h.m_USERI3, h.m_USERI4, h.m_USERI5, h.m_SPLINESEGS, h.m_SURFU, h.m_SURFV,
         h.m_SURFTYPE, h.m_SURFTAB1, h.m_SURFTAB2, h.m_SPLINETYPE, h.m_SHADEDGE, h.m_SHADEDIF, h.m_UNITMODE,
         h.m_MAXACTVP, h.m_ISOLINES, h.m_CMLJUST, h.m_TEXTQLTY);
  doubles(h.m_LTSCALE, h.m_TEXTSIZE, h.m_TRACEWID, h.m_SKETCHINC, h.m_FILLETRAD, h.m_THICKNESS, h.m_ANGBASE,
          h.m_PDSIZE, h.m_PLINEWID, h.m_USERR1, h.m_USERR2, h.m_USERR3, h.m_USERR4, h.m_USERR5, h.m_CHAMFERA,
          h.m_CHAMFERB, h.m_CHAMFERC, h.m_CHAMFERD, h.m_FACETRES, h.m_CMLSCALE, h.m_CELTSCALE);
  t(h.m_MENUNAME);
  date(h.m_TDUCREATE);
  date(h.m_TDUUPDATE);
  if (after15()) {
    dropBL(0);
    dropBL(0);
    dropBL(0);
  }
  date(h.m_TDINDWG);
  date(h.m_TDUSRTIMER);
  cmc(h.m_CECOLOR);
  if (!fileFiler()) return;
  if (m_reading) h.setHandseed(f->rdDbHandle());
  else f->wrDbHandle(m_db ? m_db->handseed() : h.handleSeed());
}

void ZaDbHeaderSectionFiler::fileCurrentIds() {
  hps(h.m_CLAYER, h.m_TEXTSTYLE, h.m_CELTYPE);
  if (after18()) hp(h.m_CMATERIAL);
  hps(h.m_DIMSTYLE, h.m_CMLSTYLE);
}

void ZaDbHeaderSectionFiler::filePaperSpace() {
  if (after14()) bd(h.m_PSVPSCALE);
  points(h.m_PINSBASE, h.m_PEXTMIN, h.m_PEXTMAX);
  p2(h.m_PLIMMIN);
  p2(h.m_PLIMMAX);
  bd(h.m_PELEVATION);
  points(h.m_PUCSORG, h.m_PUCSXDIR, h.m_PUCSYDIR);
  hp(h.m_PUCSNAME);
  if (!after14()) return;
  hp(h.headerKept().psUcsOrthoRef);
  bs(h.m_PUCSORTHOVIEW);
  hp(h.m_PUCSBASE);
  points(h.m_PUCSORGTOP, h.m_PUCSORGBOTTOM, h.m_PUCSORGLEFT, h.m_PUCSORGRIGHT, h.m_PUCSORGFRONT, h.m_PUCSORGBACK);
}

void ZaDbHeaderSectionFiler::fileModelSpace() {
  points(h.m_INSBASE, h.m_EXTMIN, h.m_EXTMAX);
  p2(h.m_LIMMIN);
  p2(h.m_LIMMAX);
  bd(h.m_ELEVATION);
  points(h.m_UCSORG, h.m_UCSXDIR, h.m_UCSYDIR);
  hp(h.m_UCSNAME);
  if (!after14()) return;
  hp(h.headerKept().msUcsOrthoRef);
  bs(h.m_UCSORTHOVIEW);
  hp(h.m_UCSBASE);
  points(h.m_UCSORGTOP, h.m_UCSORGBOTTOM, h.m_UCSORGLEFT, h.m_UCSORGRIGHT, h.m_UCSORGFRONT, h.m_UCSORGBACK);
}

// Rows of R14 and older files: flags, bytes and shorts of the dimension
// variables before the common doubles.
void ZaDbHeaderSectionFiler::fileDimR14Flags() {
  ZaDimensionInfo& d = h;
  bits(d.m_dimtol, d.m_dimlim, d.m_dimtih, d.m_dimtoh, d.m_dimse1, d.m_dimse2, d.m_dimalt, d.m_dimtofl, d.m_dimsah,
       d.m_dimtix, d.m_dimsoxd);
  rc(d.m_dimaltd);
  rc(d.m_dimzin);
  bits(d.m_dimsd1, d.m_dimsd2);
  rc(d.m_dimtolj);
  rc(d.m_dimjust);
  std::int16_t fit = d.dimfit();
  rc(fit);
  if (m_reading) d.setDimfit(fit);
  b(d.m_dimupt);
  rc(d.m_dimtzin);
  rc(d.m_dimaltz);
  rc(d.m_dimalttz);
  rc(d.m_dimtad);
  std::int16_t unit = d.dimunit();
  bs(unit);
  if (m_reading) d.setDimunit(unit);
  shorts(d.m_dimaunit, d.m_dimdec, d.m_dimtdec, d.m_dimaltu, d.m_dimalttd);
  hp(d.m_dimtxsty);
}

// Rows 75 and 76: texts and, as names, the arrow blocks.
void ZaDbHeaderSectionFiler::fileDimR14Tail(ZaDbHeaderLoadInfo* info) {
  ZaDimensionInfo& d = h;
  t(d.m_dimpost);
  t(d.m_dimapost);
  ZaDbDatabase* db = const_cast<ZaDbDatabase*>(m_db);
  ZaString names[3];
  const ZaDbObjectId ids[3] = {d.m_dimblk, d.m_dimblk1, d.m_dimblk2};
  for (int i = 0; i < 3; ++i) {
    if (!m_reading && db && !ids[i].isNull()) names[i] = db->symbolNameOf(ids[i]);
    t(names[i]);
  }
  if (m_reading && info) {
    info->dimblk = names[0];
    info->dimblk1 = names[1];
    info->dimblk2 = names[2];
  }
}

void ZaDbHeaderSectionFiler::fileDimDoubles() {
  ZaDimensionInfo& d = h;
  doubles(d.m_dimscale, d.m_dimasz, d.m_dimexo, d.m_dimdli, d.m_dimexe, d.m_dimrnd, d.m_dimdle, d.m_dimtp, d.m_dimtm);
  if (after18()) {
    doubles(d.m_dimfxl, d.m_dimjogang);
    bs(d.m_dimtfill);
    cmc(d.m_dimtfillclr);
  }
  if (after14()) {
    bits(d.m_dimtol, d.m_dimlim, d.m_dimtih, d.m_dimtoh, d.m_dimse1, d.m_dimse2);
    shorts(d.m_dimtad, d.m_dimzin, d.m_dimazin);
  }
  if (after18()) bs(d.m_dimarcsym);
  doubles(d.m_dimtxt, d.m_dimcen, d.m_dimtsz, d.m_dimaltf, d.m_dimlfac, d.m_dimtvp, d.m_dimtfac, d.m_dimgap);
}

void ZaDbHeaderSectionFiler::fileDimensions(ZaDbHeaderLoadInfo* info) {
  ZaDimensionInfo& d = h;
  if (after14()) {
    t(d.m_dimpost);
    t(d.m_dimapost);
  }
  if (upTo14()) fileDimR14Flags();
  fileDimDoubles();
  if (upTo14()) fileDimR14Tail(info);
  if (after14()) fileDimAfterR14();
  cmc(d.m_dimclrd);
  cmc(d.m_dimclre);
  cmc(d.m_dimclrt);
  if (!after14()) return;
  shorts(d.m_dimadec, d.m_dimdec, d.m_dimtdec, d.m_dimaltu, d.m_dimalttd, d.m_dimaunit, d.m_dimfrac, d.m_dimlunit,
         d.m_dimdsep, d.m_dimtmove, d.m_dimjust);
  bits(d.m_dimsd1, d.m_dimsd2);
  shorts(d.m_dimtolj, d.m_dimtzin, d.m_dimaltz, d.m_dimalttz);
  b(d.m_dimupt);
  bs(d.m_dimatfit);
  if (after18()) b(d.m_dimfxlon);
  if (after21()) {
    b(d.m_dimtxtdirection);
    bd(d.m_dimaltmzf);
    t(d.m_dimaltmzs);
    bd(d.m_dimmzf);
    t(d.m_dimmzs);
  }
  hps(d.m_dimtxsty, d.m_dimldrblk, d.m_dimblk, d.m_dimblk1, d.m_dimblk2);
  if (after18()) hps(d.m_dimltype, d.m_dimltex1, d.m_dimltex2);
  bs(d.m_dimlwd);
  bs(d.m_dimlwe);
}

// Rows 77 to 80, between the common doubles and the colours.
void ZaDbHeaderSectionFiler::fileDimAfterR14() {
  ZaDimensionInfo& d = h;
  bd(d.m_dimaltrnd);
  b(d.m_dimalt);
  bs(d.m_dimaltd);
  bits(d.m_dimtofl, d.m_dimsah, d.m_dimtix, d.m_dimsoxd);
}

void ZaDbHeaderSectionFiler::fileTables() {
  ZaDbDatabaseIds& ids = h.dbIds();
  for (ZaDbObjectId* id : {&ids.blockTable, &ids.layerTable, &ids.textStyleTable, &ids.linetypeTable, &ids.viewTable,
                           &ids.ucsTable, &ids.viewportTable, &ids.regAppTable, &ids.dimStyleTable})
    ho(*id);
  const bool vx = m_reading ? (upTo15() && fileFiler()) : (m_skipValues || (upTo15() && fileFiler()));
  if (vx) ho(ids.vxTable);
  fileNamedDictionaries();
}

namespace {
// The entry `key` of the named-objects dictionary `dict`; null when the
// dictionary or the entry is missing.
ZaDbObjectId zaDbHdrNamedEntry(const ZaSmartPtr<ZaDbObject>& dict, const wchar_t* key) {
  ZaDbDictionary* d = dict ? ZaDbDictionary::cast(dict.get()) : nullptr;
  return d ? d->getAt(ZaString(key)) : ZaDbObjectId();
}
}  // namespace

// Rows 95 to 102. Writing takes the dictionary ids from the named-objects
// dictionary as it is; reading stores them unchecked.
void ZaDbHeaderSectionFiler::fileNamedDictionaries() {
  namespace L = ZaDbFileLiterals;
  ZaDbDatabaseIds& ids = h.dbIds();
  ZaSmartPtr<ZaDbObject> dict;
  if (!m_reading && !ids.namedObjectsDict.isNull()) dict = ids.namedObjectsDict.openObject(ZaDb::kForRead);
  auto named = [&](ZaDbObjectId& id, const wchar_t* key) {
    ZaDbObjectId value = m_reading ? ZaDbObjectId() : zaDbHdrNamedEntry(dict, key);
    hp(value);
    if (m_reading) id = value;
  };
  named(ids.groupDict, L::kDictGroup);
  named(ids.mlineStyleDict, L::kDictMlineStyle);
  ho(ids.namedObjectsDict);
  if (after14()) {
    shorts(h.m_TSTACKALIGN, h.m_TSTACKSIZE);
    t(h.m_HYPERLINKBASE);
    t(h.m_STYLESHEET);
    named(ids.layoutDict, L::kDictLayout);
    named(ids.plotSettingsDict, L::kDictPlotSettings);
    named(ids.plotStyleNameDict, L::kDictPlotStyleName);
  }
  if (after15()) {
    named(ids.materialDict, L::kDictMaterial);
    named(ids.colorDict, L::kDictColor);
  }
  if (after18()) named(ids.visualStyleDict, L::kDictVisualStyle);
  if (after24()) hp(h.headerKept().furtherDictionary);
}

void ZaDbHeaderSectionFiler::fileSettings() {
  if (!after14()) return;
  fileFlagsWord();
  bs(h.m_INSUNITS);
  bs(h.m_CEPSNTYPE);
  if (h.m_CEPSNTYPE == 3) hp(h.m_CEPSNID);
  t(h.m_FINGERPRINTGUID);
  t(h.m_VERSIONGUID);
  if (!after15()) return;
  rc(h.m_SORTENTS);
  rc(h.m_INDEXCTL);
  rcFlag(h.m_HIDETEXT);
  std::int16_t xclip = h.m_XCLIPFRAME;
  if (!m_reading && m_ver <= ZaDb::kDHL_2400a) xclip &= 1;
  rcSigned(xclip);
  if (m_reading) h.m_XCLIPFRAME = xclip;
  rc(h.m_DIMASSOC);
  rc(h.m_HALOGAP);
  shorts(h.m_OBSCUREDCOLOR, h.m_INTERSECTIONCOLOR);
  rc(h.m_OBSCUREDLTYPE);
  rcFlag(h.m_INTERSECTIONDISPLAY);
  t(h.m_PROJECTNAME);
}

// Row 103: lineweight index, line ends and joins and five switches in one word.
void ZaDbHeaderSectionFiler::fileFlagsWord() {
  std::uint32_t word = 0;
  if (!m_reading) {
    word = (ZaDbUtils::lineWeightIndex(h.m_CELWEIGHT) & 31) | (std::uint32_t(h.m_ENDCAPS & 3) << 5) |
           (std::uint32_t(h.m_JOINSTYLE & 3) << 7) | (h.m_LWDISPLAY ? 0 : 0x200) | (h.m_XEDIT ? 0 : 0x400) |
           (h.m_EXTNAMES ? 0x800 : 0) | (h.m_PSTYLEMODE ? 0x2000 : 0) | (h.m_OLESTARTUP ? 0x4000 : 0);
  }
  bl(word);
  if (!m_reading || m_skipValues) return;
  h.m_CELWEIGHT = ZaDbUtils::lineWeightByIndex(std::int32_t(word & 31));
  h.m_ENDCAPS = ZaDb::EndCaps((word >> 5) & 3);
  h.m_JOINSTYLE = ZaDb::JoinStyle((word >> 7) & 3);
  h.m_LWDISPLAY = (word & 0x200) == 0;
  h.m_XEDIT = (word & 0x400) == 0;
  h.m_EXTNAMES = (word & 0x800) != 0;
  h.m_PSTYLEMODE = (word & 0x2000) != 0;
  h.m_OLESTARTUP = (word & 0x4000) != 0;
}

// Rows 113 to 115: the paper-space block (kept for incremental saves), the
// model-space block and the three standard linetypes.
void ZaDbHeaderSectionFiler::fileBlocks() {
  ZaDbDatabaseIds& ids = h.dbIds();
  ZaDbObjectId& kept = h.headerKept().paperSpaceBlock;
  ZaDbObjectId paper = (m_reading || h.isIncrementalSaving()) ? kept : ids.paperSpace;
  hp(paper);
  if (fileFiler() || (m_reading && f->isPersistentMode())) kept = paper;
  hps(ids.modelSpace, ids.linetypeByLayer, ids.linetypeByBlock, ids.linetypeContinuous);
}

void ZaDbHeaderSectionFiler::fileR2007Settings() {
  b(h.m_CAMERADISPLAY);
  dropBL(0);
  dropBL(10);
  double unnamed = 1.0;
  bd(unnamed);
  doubles(h.m_STEPSPERSEC, h.m_STEPSIZE, h.m_3DDWFPREC, h.m_LENSLENGTH, h.m_CAMERAHEIGHT);
  rcSigned(h.m_SOLIDHIST);
  rcSigned(h.m_SHOWHIST);
  doubles(h.m_PSOLWIDTH, h.m_PSOLHEIGHT, h.m_LOFTANG1, h.m_LOFTANG2, h.m_LOFTMAG1, h.m_LOFTMAG2);
  bs(h.m_LOFTPARAM);
  rcSigned(h.m_LOFTNORMALS);
  doubles(h.m_LATITUDE, h.m_LONGITUDE, h.m_NORTHDIRECTION);
  bl(h.m_TIMEZONE);
  rcSigned(h.m_LIGHTGLYPHDISPLAY);
  rcSigned(h.m_TILEMODELIGHTSYNCH);
  rcSigned(h.m_DWFFRAME);
  rcSigned(h.m_DGNFRAME);
  dropB(true);
  cmc(h.m_INTERFERECOLOR);
  hps(h.m_INTERFEREOBJVS, h.m_INTERFEREVPVS, h.m_DRAGVS);
  rcSigned(h.m_CSHADOW);
  bd(h.m_SHADOWPLANELOCATION);
}

void ZaDbHeaderSectionFiler::fileUndoDictionaries() {
  ZaDbDatabaseIds& ids = h.dbIds();
  hps(ids.layoutDict, ids.plotSettingsDict, ids.colorDict, ids.materialDict, ids.visualStyleDict,
      ids.tableStyleDict, ids.mleaderStyleDict, ids.plotStyleNameDict, ids.scaleListDict, ids.detailViewStyleDict,
      ids.sectionViewStyleDict, ids.pointCloudDict, ids.mlineStyleDict, ids.groupDict);
}

ZaResult ZaDbDatabaseImpl::dwgInFields(ZaDbDwgFiler* filer, ZaDbHeaderLoadInfo& info) {
  ZaDbHeaderSectionFiler(filer, *this, nullptr, true).run(&info);
  return eOk;
}

void ZaDbDatabaseImpl::dwgOutFields(ZaDbDwgFiler* filer, const ZaDbDatabase* db) const {
  ZaDbHeaderSectionFiler(filer, const_cast<ZaDbDatabaseImpl&>(*this), db, false).run(nullptr);
}

void ZaDbDatabaseImpl::dwgOutChecksum(ZaDbDwgFiler* filer) const {
  const int ver = int(filer->dwgVersion());
  if (ver <= ZaDb::vAC13) return;
  for (int i = 0; i < 4; ++i) filer->wrInt16(-1);
  if (ver < ZaDb::kDHL_1800a) return;
  filer->wrInt32(0);
  filer->wrInt32(0);
  filer->wrBool(false);
}

void ZaDbDatabaseImpl::dwgInChecksum(ZaDbDwgFiler* filer) {
  const int ver = int(filer->dwgVersion());
  if (ver <= ZaDb::vAC13) return;
  try {
    for (int i = 0; i < 4; ++i) filer->rdInt16();
    if (ver < ZaDb::kDHL_1800a) return;
    filer->rdInt32();
    filer->rdInt32();
    filer->rdBool();
  } catch (const ZaError_DwgObjectImproperlyRead&) {
  }
}

ZaResult ZaDbDatabase::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbHeaderLoadInfo info;
  return m_pImpl->dwgInFields(filer, info);
}

// Purge and wblock filers also get what the drawing needs although no
// object may point to it (ZaDbDatabasePurge.cpp).
void zadbAddHeaderReferences(ZaDbDatabase* db, ZaDbDwgFiler* filer);

ZaResult ZaDbDatabase::dwgOutFields(ZaDbDwgFiler* filer) const {
  m_pImpl->dwgOutFields(filer, this);
  zadbAddHeaderReferences(const_cast<ZaDbDatabase*>(this), filer);
  return eOk;
}
