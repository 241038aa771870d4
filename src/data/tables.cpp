/*
 * Builds the table objects over one shared file registry and keeps a list of their addresses for
 * work that spans them all. setFileNames() and find() walk that list, so a table absent from it
 * gets no file name and cannot be found by label. File names have to be set before a table is
 * opened.
 */
#include "data/tables.h"

namespace data {

// Aliases such as RESA, RESA2 and RESA3 are separate objects with their own record buffer, so
// reading through one leaves the fields of the others alone. all_ is declared last and therefore
// initialised after the members it points to; a new table needs an entry both here and in that
// list, in the same order.
Tables::Tables(platform::tables::FileRegistry& files)
    : ARTCOMP(decl::ARTCOMP, files),
      ARTICLES(decl::ARTICLES, files),
      CAISSEH(decl::CAISSEH, files),
      CHAMBRES(decl::CHAMBRES, files),
      CHAMBRES2(decl::CHAMBRES2, files),
      CHCOPY(decl::CHCOPY, files),
      CHFORFAIT(decl::CHFORFAIT, files),
      CLIENTS(decl::CLIENTS, files),
      COPY_PRE(decl::COPY_PRE, files),
      FACTURES(decl::FACTURES, files),
      FERIE(decl::FERIE, files),
      FERME(decl::FERME, files),
      FORFAIT(decl::FORFAIT, files),
      GRARTICLE(decl::GRARTICLE, files),
      HOTEL(decl::HOTEL, files),
      HOTEL2(decl::HOTEL2, files),
      IMP_FAC(decl::IMP_FAC, files),
      LG_FACT(decl::LG_FACT, files),
      LG_FORFAIT(decl::LG_FORFAIT, files),
      LG_GRART(decl::LG_GRART, files),
      LG_TYPE_CLIENT(decl::LG_TYPE_CLIENT, files),
      MAGASIN(decl::MAGASIN, files),
      MAINCOUR(decl::MAINCOUR, files),
      MAINCOUR2(decl::MAINCOUR2, files),
      MAINCOUR3(decl::MAINCOUR3, files),
      MODEREGL(decl::MODEREGL, files),
      OCXCMD(decl::OCXCMD, files),
      PAYS(decl::PAYS, files),
      PERIODE(decl::PERIODE, files),
      PRESTATIONS(decl::PRESTATIONS, files),
      PRESTATIONS2(decl::PRESTATIONS2, files),
      PREVISION(decl::PREVISION, files),
      PRE_REGL(decl::PRE_REGL, files),
      PRE_REGL2(decl::PRE_REGL2, files),
      REGLEMENTS(decl::REGLEMENTS, files),
      RESA(decl::RESA, files),
      RESA2(decl::RESA2, files),
      RESA3(decl::RESA3, files),
      ROOMING(decl::ROOMING, files),
      ROOMING2(decl::ROOMING2, files),
      STANDARD(decl::STANDARD, files),
      STAT_DISPO(decl::STAT_DISPO, files),
      Sous_fam(decl::Sous_fam, files),
      TITRE(decl::TITRE, files),
      TVA(decl::TVA, files),
      TYPE_CHAMBRE(decl::TYPE_CHAMBRE, files),
      TYPE_CLIENT(decl::TYPE_CLIENT, files),
      all_{&ARTCOMP,  &ARTICLES,    &CAISSEH,      &CHAMBRES,     &CHAMBRES2,  &CHCOPY,    &CHFORFAIT,
           &CLIENTS,  &COPY_PRE,    &FACTURES,     &FERIE,        &FERME,      &FORFAIT,   &GRARTICLE,
           &HOTEL,    &HOTEL2,      &IMP_FAC,      &LG_FACT,      &LG_FORFAIT, &LG_GRART,  &LG_TYPE_CLIENT,
           &MAGASIN,  &MAINCOUR,    &MAINCOUR2,    &MAINCOUR3,    &MODEREGL,   &OCXCMD,    &PAYS,
           &PERIODE,  &PRESTATIONS, &PRESTATIONS2, &PREVISION,    &PRE_REGL,   &PRE_REGL2, &REGLEMENTS,
           &RESA,     &RESA2,       &RESA3,        &ROOMING,      &ROOMING2,   &STANDARD,  &STAT_DISPO,
           &Sous_fam, &TITRE,       &TVA,          &TYPE_CHAMBRE, &TYPE_CLIENT} {}

void Tables::setFileNames(const TableFileNames& names) {
  // Keeps a copy for later readers; the loop then asks for each name by declaration, which is how
  // an alias gets the name of its file.
  fileNames = names;
  for (platform::tables::Table* t : all_) t->setFileName(names.nameFor(t->decl()));
}

platform::tables::Table* Tables::find(std::string_view label) const {
  // Linear search with exact case: "Sous_fam" is found, "SOUS_FAM" is not.
  for (platform::tables::Table* t : all_)
    if (t->label() == label) return t;
  return nullptr;
}

}  // namespace data
