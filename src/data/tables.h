#pragma once
// The 47 table declarations of the running system, each with its record buffer, over one
// registry of open files. Members are named by the tables' labels:
//
//   data::Tables t(files);
//   t.setFileNames(data::buildFileNames(ini, currentFolder));
//   t.RESA.open();
//   t.RESA.rec.NUM_RESA = 5;
//   t.RESA.get(t.RESA.KeyNUM_RESA);

#include <span>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/file_names.h"
#include "platform/tables/table.h"

namespace data {

struct Tables {
  template <class Rec>
  using T = platform::tables::TableOf<Rec>;

  explicit Tables(platform::tables::FileRegistry& files);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  // In registration order.
  T<ArtcompRecord> ARTCOMP;
  T<ArticlesRecord> ARTICLES;
  T<CaissehRecord> CAISSEH;
  T<ChambresRecord> CHAMBRES;
  T<ChambresRecord> CHAMBRES2;
  T<ChCopyRecord> CHCOPY;
  T<ChForfaitRecord> CHFORFAIT;
  T<ClientsRecord> CLIENTS;
  T<CopyPreRecord> COPY_PRE;
  T<FacturesRecord> FACTURES;
  T<FerieRecord> FERIE;
  T<FermeRecord> FERME;
  T<ForfaitRecord> FORFAIT;
  T<GrarticleRecord> GRARTICLE;
  T<HotelRecord> HOTEL;
  T<HotelRecord> HOTEL2;
  T<ImpFacRecord> IMP_FAC;
  T<LgFactRecord> LG_FACT;
  T<LgForfaitRecord> LG_FORFAIT;
  T<LgGrartRecord> LG_GRART;
  T<LgTypeClientRecord> LG_TYPE_CLIENT;
  T<MagasinRecord> MAGASIN;
  T<MaincourRecord> MAINCOUR;
  T<MaincourRecord> MAINCOUR2;
  T<MaincourRecord> MAINCOUR3;
  T<ModereglRecord> MODEREGL;
  T<OcxcmdRecord> OCXCMD;
  T<PaysRecord> PAYS;
  T<PeriodeRecord> PERIODE;
  T<PrestationsRecord> PRESTATIONS;
  T<PrestationsRecord> PRESTATIONS2;
  T<PrevisionRecord> PREVISION;
  T<PreReglRecord> PRE_REGL;
  T<PreReglRecord> PRE_REGL2;
  T<ReglementsRecord> REGLEMENTS;
  T<ResaRecord> RESA;
  T<ResaRecord> RESA2;
  T<ResaRecord> RESA3;
  T<RoomingRecord> ROOMING;
  T<RoomingRecord> ROOMING2;
  T<StandardRecord> STANDARD;
  T<StatDispoRecord> STAT_DISPO;
  T<SousFamRecord> Sous_fam;
  T<TitreRecord> TITRE;
  T<TvaRecord> TVA;
  T<TypeChambreRecord> TYPE_CHAMBRE;
  T<TypeClientRecord> TYPE_CLIENT;

  // The folders and names last given to setFileNames (empty before).
  TableFileNames fileNames;

  // Sets every declaration's file-name variable by the file-name rule (an alias gets its
  // file's name); to be done before any table is opened.
  void setFileNames(const TableFileNames& names);

  // Every declaration, in registration order.
  std::span<platform::tables::Table* const> all() const { return all_; }
  // The declaration of a label (exact case), nullptr when none.
  platform::tables::Table* find(std::string_view label) const;

 private:
  std::vector<platform::tables::Table*> all_;
};

}  // namespace data
