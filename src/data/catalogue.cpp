/*
 * Describes the program's 47 tables as constant data and answers questions about them by label.
 * Nine entries are aliases, further views of a file that another entry owns, so the 47 entries
 * name 38 files. The arrays of relations, manager order, bound memos and masked fields refer to
 * entries by label text, and the lookups compare it exactly, case included, so a renamed label has
 * to change in each array. The functions at the end return views of, or pointers into, these
 * static arrays; nothing is opened or modified here.
 */
#include "data/catalogue.h"

namespace data {
namespace decl {

using platform::tables::Folder;

// File names: a folder text glued to the name; "\NAME.tps" in the current folder for the
// per-workstation work files; a fixed name resolved against the current folder.
const TableDecl ARTCOMP{.label = "ARTCOMP",
                        .prefix = "ACP",
                        .layout = &ArtcompRecord::layout,
                        .layoutNumber = 1,
                        .folder = Folder::Travail,
                        .fileName = "ARTCOMP.tps",
                        .secondDriverAttr = true};
// The prefix is Art, but the lookup row in kRelations writes both Art:KEYCODE and ART:CODE. An
// exact text comparison with this prefix would find the key and miss the field.
const TableDecl ARTICLES{.label = "ARTICLES",
                         .prefix = "Art",
                         .layout = &ArticlesRecord::layout,
                         .layoutNumber = 3,
                         .folder = Folder::Gestion,
                         .fileName = "Articles.tps",
                         .secondDriverAttr = true};
// The four Folder::Fixed entries (CAISSEH, CHFORFAIT, LG_TYPE_CLIENT, STAT_DISPO) are also the
// four that set messageName. Here it equals the file name, which has no extension.
const TableDecl CAISSEH{.label = "CAISSEH",
                        .prefix = "CAH",
                        .layout = &CaissehRecord::layout,
                        .layoutNumber = 1,
                        .folder = Folder::Fixed,
                        .fileName = "CAISSEH",
                        .messageName = "CAISSEH"};
const TableDecl CHAMBRES{.label = "CHAMBRES",
                         .prefix = "CHA",
                         .layout = &ChambresRecord::layout,
                         .layoutNumber = 6,
                         .folder = Folder::Travail,
                         .fileName = "CHAMBRES.tps",
                         .secondDriverAttr = true};
// An alias: a second label and prefix over the file of CHAMBRES. Nothing copies the primary's
// values, so layout, layout number, folder, file name and secondDriverAttr are written out again,
// and a change to one entry has to be made to the other.
const TableDecl CHAMBRES2{.label = "CHAMBRES2",
                          .prefix = "CH2",
                          .layout = &ChambresRecord::layout,
                          .layoutNumber = 6,
                          .folder = Folder::Travail,
                          .fileName = "CHAMBRES.tps",
                          .aliasOf = "CHAMBRES",
                          .secondDriverAttr = true};
// The doubled backslash is a single character in the string. The name brings its own separator
// because the folder text is glued on as it is; CHCOPY, COPY_PRE and IMP_FAC are the three entries
// written this way.
const TableDecl CHCOPY{.label = "CHCOPY",
                       .prefix = "CHC",
                       .layout = &ChCopyRecord::layout,
                       .layoutNumber = 4,
                       .folder = Folder::CurrentFolder,
                       .fileName = "\\CHCOPY.tps",
                       .secondDriverAttr = true};
// The file name stops at eight characters while messageName keeps the full label, so neither can
// stand in for the other.
const TableDecl CHFORFAIT{.label = "CHFORFAIT",
                          .prefix = "CHF",
                          .layout = &ChForfaitRecord::layout,
                          .layoutNumber = 1,
                          .folder = Folder::Fixed,
                          .fileName = "CHFORFAI",
                          .secondDriverAttr = true,
                          .messageName = "CHFORFAIT"};
// As with ARTICLES, the spelling of the prefix varies: the bound memo is Cli:MEMO and the lookup
// key Cli:KeyNUM_CLI, but the paired field is CLI:NUM_CLI.
const TableDecl CLIENTS{.label = "CLIENTS",
                        .prefix = "Cli",
                        .layout = &ClientsRecord::layout,
                        .layoutNumber = 3,
                        .folder = Folder::Gestion,
                        .fileName = "Clients.tps",
                        .secondDriverAttr = true};
const TableDecl COPY_PRE{.label = "COPY_PRE",
                         .prefix = "CPR",
                         .layout = &CopyPreRecord::layout,
                         .layoutNumber = 6,
                         .folder = Folder::CurrentFolder,
                         .fileName = "\\COPY_PRE.tps",
                         .secondDriverAttr = true};
const TableDecl FACTURES{.label = "FACTURES",
                         .prefix = "FAC",
                         .layout = &FacturesRecord::layout,
                         .layoutNumber = 1,  // 1: references whole (REF_FAC, REF_SOURCE_AV 24)
                         .folder = Folder::Gestion,
                         .fileName = "Factures.tps"};
const TableDecl FERIE{.label = "FERIE",
                      .prefix = "FER",
                      .layout = &FerieRecord::layout,
                      .layoutNumber = 1,
                      .folder = Folder::Travail,
                      .fileName = "FERIE.tps"};
const TableDecl FERME{.label = "FERME",
                      .prefix = "FEM",
                      .layout = &FermeRecord::layout,
                      .layoutNumber = 1,
                      .folder = Folder::Travail,
                      .fileName = "FERME.tps",
                      .secondDriverAttr = true};
const TableDecl FORFAIT{.label = "FORFAIT",
                        .prefix = "FOR",
                        .layout = &ForfaitRecord::layout,
                        .layoutNumber = 5,
                        .folder = Folder::Travail,
                        .fileName = "FORFAIT.tps"};
// The file name is the label cut to eight characters, as for PRESTATIONS, PREVISION, REGLEMENTS,
// TYPE_CHAMBRE and TYPE_CLIENT. LG_FORFAIT keeps its ten, so a file name cannot be computed from
// the label and has to be written out.
const TableDecl GRARTICLE{.label = "GRARTICLE",
                          .prefix = "GRA",
                          .layout = &GrarticleRecord::layout,
                          .layoutNumber = 1,
                          .folder = Folder::Travail,
                          .fileName = "GRARTICL.tps"};
// HOTEL and its alias are the only encrypted entries. They are the reason the owner password
// matters at start: main ends before the program body when the installation gave none.
const TableDecl HOTEL{.label = "HOTEL",
                      .prefix = "HOT",
                      .layout = &HotelRecord::layout,
                      .layoutNumber = 28,
                      .folder = Folder::Travail,
                      .fileName = "HOTEL.tps",
                      .encrypted = true,
                      .secondDriverAttr = true};
// The encrypted flag is repeated because it belongs to the entry, not to the file. Without it, the
// two entries would describe the same HOTEL.tps in two different ways.
const TableDecl HOTEL2{.label = "HOTEL2",
                       .prefix = "HO2",
                       .layout = &HotelRecord::layout,
                       .layoutNumber = 28,
                       .folder = Folder::Travail,
                       .fileName = "HOTEL.tps",
                       .aliasOf = "HOTEL",
                       .encrypted = true,
                       .secondDriverAttr = true};
// This table is a cascade child of RESA although its file lies in the current folder. The relation
// therefore concerns the IMP_FAC.tps found there, not one shared through the Travail folder.
const TableDecl IMP_FAC{.label = "IMP_FAC",
                        .prefix = "IMP",
                        .layout = &ImpFacRecord::layout,
                        .layoutNumber = 3,
                        .folder = Folder::CurrentFolder,
                        .fileName = "\\IMP_FAC.tps",
                        .secondDriverAttr = true};
const TableDecl LG_FACT{.label = "LG_FACT",
                        .prefix = "LGF",
                        .layout = &LgFactRecord::layout,
                        .layoutNumber = 0,
                        .folder = Folder::Gestion,
                        .fileName = "Lg_fact.tps"};
// The underscore is part of the prefix, so a field reads LG_:CODE_FORFAIT. The table stands on
// both sides of kRelations: as child of FORFAIT, and as parent in the lookup of ARTICLES.
const TableDecl LG_FORFAIT{.label = "LG_FORFAIT",
                           .prefix = "LG_",
                           .layout = &LgForfaitRecord::layout,
                           .layoutNumber = 3,
                           .folder = Folder::Travail,
                           .fileName = "LG_FORFAIT.tps"};
const TableDecl LG_GRART{.label = "LG_GRART",
                         .prefix = "LGG",
                         .layout = &LgGrartRecord::layout,
                         .layoutNumber = 1,
                         .folder = Folder::Travail,
                         .fileName = "LG_GRART.tps"};
// The one Fixed name with an extension, and in upper case. Its parent TYPE_CLIENT is in the
// Travail folder, so the two files of this cascade need not lie side by side.
const TableDecl LG_TYPE_CLIENT{.label = "LG_TYPE_CLIENT",
                               .prefix = "LGT",
                               .layout = &LgTypeClientRecord::layout,
                               .layoutNumber = 2,
                               .folder = Folder::Fixed,
                               .fileName = "LGTYPCLI.TPS",
                               .messageName = "LGTYPCLI.TPS"};
// The only entry that turns createWhenMissing off; the other 46 keep the declaration's default. It
// is also the only table with rows in kMasked.
const TableDecl MAGASIN{.label = "MAGASIN",
                        .prefix = "MAG",
                        .layout = &MagasinRecord::layout,
                        .layoutNumber = 0,
                        .folder = Folder::Gestion,
                        .fileName = "Magasin.tps",
                        .createWhenMissing = false};
const TableDecl MAINCOUR{.label = "MAINCOUR",
                         .prefix = "MAI",
                         .layout = &MaincourRecord::layout,
                         .layoutNumber = 10,
                         .folder = Folder::Travail,
                         .fileName = "MAINCOUR.tps"};
const TableDecl MAINCOUR2{.label = "MAINCOUR2",
                          .prefix = "MA2",
                          .layout = &MaincourRecord::layout,
                          .layoutNumber = 10,
                          .folder = Folder::Travail,
                          .fileName = "MAINCOUR.tps",
                          .aliasOf = "MAINCOUR"};
// MAINCOUR and RESA each have two aliases. Both aliases name the primary itself, not each other,
// because fileDecl follows a single link.
const TableDecl MAINCOUR3{.label = "MAINCOUR3",
                          .prefix = "MA3",
                          .layout = &MaincourRecord::layout,
                          .layoutNumber = 10,
                          .folder = Folder::Travail,
                          .fileName = "MAINCOUR.tps",
                          .aliasOf = "MAINCOUR"};
const TableDecl MODEREGL{.label = "MODEREGL",
                         .prefix = "MOD",
                         .layout = &ModereglRecord::layout,
                         .layoutNumber = 0,
                         .folder = Folder::Gestion,
                         .fileName = "Moderegl.tps"};
// The only entry in the Caisse folder.
const TableDecl OCXCMD{.label = "OCXCMD",
                       .prefix = "OCD",
                       .layout = &OcxcmdRecord::layout,
                       .layoutNumber = 0,
                       .folder = Folder::Caisse,
                       .fileName = "OCXCMD.tps"};
const TableDecl PAYS{.label = "PAYS",
                     .prefix = "PAY",
                     .layout = &PaysRecord::layout,
                     .layoutNumber = 3,
                     .folder = Folder::Travail,
                     .fileName = "PAYS.tps",
                     .secondDriverAttr = true};
const TableDecl PERIODE{.label = "PERIODE",
                        .prefix = "PER",
                        .layout = &PeriodeRecord::layout,
                        .layoutNumber = 4,
                        .folder = Folder::Travail,
                        .fileName = "PERIODE.tps",
                        .secondDriverAttr = true};
const TableDecl PRESTATIONS{.label = "PRESTATIONS",
                            .prefix = "PRE",
                            .layout = &PrestationsRecord::layout,
                            .layoutNumber = 8,
                            .folder = Folder::Travail,
                            .fileName = "PRESTATI.tps",
                            .secondDriverAttr = true};
const TableDecl PRESTATIONS2{.label = "PRESTATIONS2",
                             .prefix = "PR2",
                             .layout = &PrestationsRecord::layout,
                             .layoutNumber = 8,
                             .folder = Folder::Travail,
                             .fileName = "PRESTATI.tps",
                             .aliasOf = "PRESTATIONS",
                             .secondDriverAttr = true};
const TableDecl PREVISION{.label = "PREVISION",
                          .prefix = "PRV",
                          .layout = &PrevisionRecord::layout,
                          .layoutNumber = 1,
                          .folder = Folder::Travail,
                          .fileName = "PREVISIO.tps",
                          .secondDriverAttr = true};
const TableDecl PRE_REGL{.label = "PRE_REGL",
                         .prefix = "PRG",
                         .layout = &PreReglRecord::layout,
                         .layoutNumber = 4,
                         .folder = Folder::Travail,
                         .fileName = "PRE_REGL.tps"};
// This prefix has four characters, as have RES2 and RES3. Code that splits a field name has to
// look for the colon rather than count three characters.
const TableDecl PRE_REGL2{.label = "PRE_REGL2",
                          .prefix = "PRG2",
                          .layout = &PreReglRecord::layout,
                          .layoutNumber = 4,
                          .folder = Folder::Travail,
                          .fileName = "PRE_REGL.tps",
                          .aliasOf = "PRE_REGL"};
const TableDecl REGLEMENTS{.label = "REGLEMENTS",
                           .prefix = "REG",
                           .layout = &ReglementsRecord::layout,
                           .layoutNumber = 0,
                           .folder = Folder::Gestion,
                           .fileName = "Reglemen.tps"};
// The table with the most relations, six of the fourteen: it is the parent in four cascades
// (ROOMING, PRESTATIONS, PRE_REGL, IMP_FAC) and in two lookups (CLIENTS, CHAMBRES).
const TableDecl RESA{.label = "RESA",
                     .prefix = "RES",
                     .layout = &ResaRecord::layout,
                     .layoutNumber = 17,  // 17: the invoice reference whole (REF_FACTURE 24)
                     .folder = Folder::Travail,
                     .fileName = "RESA.tps",
                     .secondDriverAttr = true};
// The layout number has to move together with those of RESA and RESA3, since all three describe
// the same RESA.tps through ResaRecord.
const TableDecl RESA2{.label = "RESA2",
                      .prefix = "RES2",
                      .layout = &ResaRecord::layout,
                      .layoutNumber = 17,
                      .folder = Folder::Travail,
                      .fileName = "RESA.tps",
                      .aliasOf = "RESA",
                      .secondDriverAttr = true};
const TableDecl RESA3{.label = "RESA3",
                      .prefix = "RES3",
                      .layout = &ResaRecord::layout,
                      .layoutNumber = 17,
                      .folder = Folder::Travail,
                      .fileName = "RESA.tps",
                      .aliasOf = "RESA",
                      .secondDriverAttr = true};
const TableDecl ROOMING{.label = "ROOMING",
                        .prefix = "ROO",
                        .layout = &RoomingRecord::layout,
                        .layoutNumber = 11,
                        .folder = Folder::Travail,
                        .fileName = "ROOMING.tps",
                        .secondDriverAttr = true};
const TableDecl ROOMING2{.label = "ROOMING2",
                         .prefix = "RO2",
                         .layout = &RoomingRecord::layout,
                         .layoutNumber = 11,
                         .folder = Folder::Travail,
                         .fileName = "ROOMING.tps",
                         .aliasOf = "ROOMING",
                         .secondDriverAttr = true};
const TableDecl STANDARD{.label = "STANDARD",
                         .prefix = "STA",
                         .layout = &StandardRecord::layout,
                         .layoutNumber = 6,
                         .folder = Folder::Travail,
                         .fileName = "STANDARD.tps"};
const TableDecl STAT_DISPO{.label = "STAT_DISPO",
                           .prefix = "STD",
                           .layout = &StatDispoRecord::layout,
                           .layoutNumber = 1,
                           .folder = Folder::Fixed,
                           .fileName = "STAT_DIS",
                           .messageName = "STAT_DISPO"};
// The label itself is in mixed case, and kManagerOrder spells it the same way.
// findDecl("SOUS_FAM") would answer null.
const TableDecl Sous_fam{.label = "Sous_fam",
                         .prefix = "Sou",
                         .layout = &SousFamRecord::layout,
                         .layoutNumber = 12,
                         .folder = Folder::Gestion,
                         .fileName = "Sous_fam.tps"};
const TableDecl TITRE{.label = "TITRE",
                      .prefix = "TIT",
                      .layout = &TitreRecord::layout,
                      .layoutNumber = 1,
                      .folder = Folder::Travail,
                      .fileName = "TITRE.tps"};
const TableDecl TVA{.label = "TVA",
                    .prefix = "TVA",
                    .layout = &TvaRecord::layout,
                    .layoutNumber = 0,
                    .folder = Folder::Gestion,
                    .fileName = "Tva.tps"};
const TableDecl TYPE_CHAMBRE{.label = "TYPE_CHAMBRE",
                             .prefix = "TCH",
                             .layout = &TypeChambreRecord::layout,
                             .layoutNumber = 2,
                             .folder = Folder::Travail,
                             .fileName = "TYPE_CHA.tps",
                             .secondDriverAttr = true};
const TableDecl TYPE_CLIENT{.label = "TYPE_CLIENT",
                            .prefix = "TCL",
                            .layout = &TypeClientRecord::layout,
                            .layoutNumber = 4,
                            .folder = Folder::Travail,
                            .fileName = "TYPE_CLI.tps",
                            .secondDriverAttr = true};

}  // namespace decl

namespace {

using platform::tables::RelationDecl;
using platform::tables::RelationMode;
using platform::tables::TableDecl;

// Holds pointers to the declarations, not copies, so findDecl("RESA") gives the address of
// decl::RESA itself. The order here is the one catalogue() shows its callers; it differs from
// kManagerOrder. A new declaration stays unknown to findDecl until it is listed here.
constexpr const TableDecl* kCatalogue[] = {
    &decl::ARTCOMP,        &decl::ARTICLES,    &decl::CAISSEH,  &decl::CHAMBRES,   &decl::CHAMBRES2,
    &decl::CHCOPY,         &decl::CHFORFAIT,   &decl::CLIENTS,  &decl::COPY_PRE,   &decl::FACTURES,
    &decl::FERIE,          &decl::FERME,       &decl::FORFAIT,  &decl::GRARTICLE,  &decl::HOTEL,
    &decl::HOTEL2,         &decl::IMP_FAC,     &decl::LG_FACT,  &decl::LG_FORFAIT, &decl::LG_GRART,
    &decl::LG_TYPE_CLIENT, &decl::MAGASIN,     &decl::MAINCOUR, &decl::MAINCOUR2,  &decl::MAINCOUR3,
    &decl::MODEREGL,       &decl::OCXCMD,      &decl::PAYS,     &decl::PERIODE,    &decl::PRESTATIONS,
    &decl::PRESTATIONS2,   &decl::PREVISION,   &decl::PRE_REGL, &decl::PRE_REGL2,  &decl::REGLEMENTS,
    &decl::RESA,           &decl::RESA2,       &decl::RESA3,    &decl::ROOMING,    &decl::ROOMING2,
    &decl::STANDARD,       &decl::STAT_DISPO,  &decl::Sous_fam, &decl::TITRE,      &decl::TVA,
    &decl::TYPE_CHAMBRE,   &decl::TYPE_CLIENT,
};
// The array takes its size from its initializers, so a dropped or extra entry stops the build. An
// entry listed twice in place of another would still pass.
static_assert(std::size(kCatalogue) == 47);

constexpr RelationMode kNone = RelationMode::None;
constexpr RelationMode kCascade = RelationMode::Cascade;

// In each row the first label is the parent, the second the child, and the key belongs to the
// child. In a cascade the parent owns the child's records. In a lookup the parent is the table
// that holds the reference, so RESA is the parent of CLIENTS there. Both mode columns of a row
// hold the same value. The array is const rather than constexpr and may be filled at program
// start, so static initializers in other source files should not depend on it.
const RelationDecl kRelations[] = {
    {"RESA", "ROOMING", kCascade, kCascade, "ROO:KeyNUM_RESA", {{"RES:NUM_RESA", "ROO:NUM_RESA"}}},
    {"RESA", "PRESTATIONS", kCascade, kCascade, "PRE:KeyRESA", {{"RES:NUM_RESA", "PRE:NUM_RESA"}}},
    {"RESA", "PRE_REGL", kCascade, kCascade, "PRG:KeyNUM_RESA", {{"RES:NUM_RESA", "PRG:NUM_RESA"}}},
    {"RESA", "IMP_FAC", kCascade, kCascade, "IMP:KeyNUM_RESA", {{"RES:NUM_RESA", "IMP:NUM_RESA"}}},
    {"FACTURES", "LG_FACT", kCascade, kCascade, "LGF:KeyNUM_FAC_ONLY", {{"FAC:NUM_FAC", "LGF:NUM_FAC"}}},
    {"FACTURES", "REGLEMENTS", kCascade, kCascade, "REG:KeyNUM_FAC", {{"FAC:NUM_FAC", "REG:NUM_FAC"}}},
    {"FORFAIT",
     "ARTCOMP",
     kCascade,
     kCascade,
     "ACP:KeyCODE_FORFAIT",
     {{"FOR:CODE_FORFAIT", "ACP:CODE_FORFAIT"}}},
    {"FORFAIT", "LG_FORFAIT", kCascade, kCascade, "LG_:KeyCODE", {{"FOR:CODE_FORFAIT", "LG_:CODE_FORFAIT"}}},
    {"GRARTICLE", "LG_GRART", kCascade, kCascade, "LGG:KeyCODE", {{"GRA:CODE_GROUPE", "LGG:CODE_GROUPE"}}},
    {"TYPE_CLIENT", "LG_TYPE_CLIENT", kCascade, kCascade, "LGT:KeyCODE", {{"TCL:CODE", "LGT:CODE_TYPE"}}},
    // Lookups: the reference field and the looked-up key field, of different integer types
    // where they are (ULONG against LONG), paired as they are.
    {"RESA", "CLIENTS", kNone, kNone, "Cli:KeyNUM_CLI", {{"RES:NUM_CLIENT_FACT", "CLI:NUM_CLI"}}},
    {"RESA", "CHAMBRES", kNone, kNone, "CHA:KeyNUM_CHAMBRE", {{"RES:NUM_CHAMBRE", "CHA:NUM_CHAMBRE"}}},
    {"CHAMBRES", "TYPE_CHAMBRE", kNone, kNone, "TCH:KeyCODE_TCH", {{"CHA:TYPE_CHAMBRE", "TCH:CODE"}}},
    {"LG_FORFAIT", "ARTICLES", kNone, kNone, "Art:KEYCODE", {{"LG_:CODE_ART", "ART:CODE"}}},
};

// Each table's relations in its declaration order, by the other table's label.
struct Declared {
  // Primary labels only; no alias has a row.
  const char* table;
  // Unused places are null and end the list early. RESA fills all six, so it has no null at the
  // end, and a seventh name needs a larger array.
  const char* others[6];
};
// Each of the fourteen relations appears twice, once from either side, which makes 28 names in
// all. A relation added to kRelations alone would never come out of relationsOf; it needs a name
// in the rows of both its tables. Tables without relations, such as HOTEL or FERIE, have no row.
constexpr Declared kDeclared[] = {
    {"ARTCOMP", {"FORFAIT"}},
    {"ARTICLES", {"LG_FORFAIT"}},
    {"CHAMBRES", {"RESA", "TYPE_CHAMBRE"}},
    {"CLIENTS", {"RESA"}},
    {"FACTURES", {"LG_FACT", "REGLEMENTS"}},
    {"FORFAIT", {"ARTCOMP", "LG_FORFAIT"}},
    {"GRARTICLE", {"LG_GRART"}},
    {"IMP_FAC", {"RESA"}},
    {"LG_FACT", {"FACTURES"}},
    {"LG_FORFAIT", {"FORFAIT", "ARTICLES"}},
    {"LG_GRART", {"GRARTICLE"}},
    {"LG_TYPE_CLIENT", {"TYPE_CLIENT"}},
    {"PRESTATIONS", {"RESA"}},
    {"PRE_REGL", {"RESA"}},
    {"REGLEMENTS", {"FACTURES"}},
    {"RESA", {"CLIENTS", "IMP_FAC", "PRESTATIONS", "PRE_REGL", "CHAMBRES", "ROOMING"}},
    {"ROOMING", {"RESA"}},
    {"TYPE_CHAMBRE", {"CHAMBRES"}},
    {"TYPE_CLIENT", {"LG_TYPE_CLIENT"}},
};

// Labels, not pointers; findDecl turns one into its declaration. Each alias comes after its
// primary: MAINCOUR3 and MAINCOUR2 close the second module, and the other seven form the last
// group.
constexpr const char* kManagerOrder[] = {
    // first module
    "RESA",
    "CAISSEH",
    "MAINCOUR",
    "OCXCMD",
    "Sous_fam",
    "ARTCOMP",
    "PREVISION",
    "CHCOPY",
    "IMP_FAC",
    "MAGASIN",
    "LG_FORFAIT",
    "CHFORFAIT",
    "FORFAIT",
    "HOTEL",
    "STAT_DISPO",
    "MODEREGL",
    "GRARTICLE",
    "FACTURES",
    "FERIE",
    "ARTICLES",
    // second module
    "LG_FACT",
    "LG_TYPE_CLIENT",
    "LG_GRART",
    "PRESTATIONS",
    "REGLEMENTS",
    "CLIENTS",
    "COPY_PRE",
    "CHAMBRES",
    "TYPE_CHAMBRE",
    "FERME",
    "TYPE_CLIENT",
    "ROOMING",
    "PERIODE",
    "PRE_REGL",
    "TITRE",
    "PAYS",
    "TVA",
    "STANDARD",
    "MAINCOUR3",
    "MAINCOUR2",
    // aliases
    "PRE_REGL2",
    "PRESTATIONS2",
    "HOTEL2",
    "ROOMING2",
    "RESA3",
    "CHAMBRES2",
    "RESA2",
};
// Checks the count against the catalogue's 47, not the spelling: a mistyped label compiles and is
// only noticed when findDecl answers null for it.
static_assert(std::size(kManagerOrder) == 47);

// The memo names carry the prefix of their table as its declaration spells it, unlike the bare
// field names of kMasked. HOTEL has three rows, so a search by table has to go on after its first
// hit. The aliases have no rows of their own.
constexpr BoundMemo kBoundMemos[] = {
    {"RESA", "RES:BLOC_NOTE", 1000},
    {"FACTURES", "FAC:MEMO", 1000},
    {"MAGASIN", "MAG:MEMO", 2000},
    {"CLIENTS", "Cli:MEMO", 1000},
    {"HOTEL", "HOT:MEMO_RESA", 3000},
    {"HOTEL", "HOT:MEMO_RESA_RESULT", 3000},
    {"HOTEL", "HOT:MESSAGE_CONFIRM_FORFAIT", 1000},
};

// Clear passwords of a companion file, stored as that program stores them.
struct Masked {
  // The label of the primary, since isMaskedField resolves an alias before it compares.
  const char* table;
  // The field name without prefix, as FieldDesc holds it; the whole name has to match, so PASSE
  // does not cover PASSE_STOCK.
  const char* field;
};
// These fields are listed by hand for the case where their descriptor does not have the secret
// flag set; isMaskedField accepts either source.
constexpr Masked kMasked[] = {{"MAGASIN", "PASSE"},
                              {"MAGASIN", "MOT_PASSE_OUVERTURE"},
                              {"MAGASIN", "PASSE_STOCK"},
                              {"MAGASIN", "PASSE_SUPPR"}};

// The null test comes first because building a string_view from a null pointer is undefined. A
// null label thus equals nothing, not even an empty text. This matters for optional texts and for
// the empty places of Declared.
bool same(const char* a, std::string_view b) { return a != nullptr && std::string_view(a) == b; }

}  // namespace

// The view covers static storage, so it stays valid for the whole run, and the caller cannot
// change the entries through it.
std::span<const TableDecl* const> catalogue() { return kCatalogue; }

// Finds a declaration by its exact label, aliases included: "RESA2" gives the alias entry, not
// RESA. Callers who want the entry that owns the file pass the result on to fileDecl.
const TableDecl* findDecl(std::string_view label) {
  // A linear scan is enough for 47 entries. Labels are unique, so the first hit is the only one.
  for (const TableDecl* d : kCatalogue)
    if (same(d->label, label)) return d;
  // An unknown label is an ordinary answer, so the caller has to test for null before using the
  // result.
  return nullptr;
}

// Gives the entry that owns the file: RESA3 names RESA in aliasOf, so the result is decl::RESA,
// while RESA itself comes back unchanged. The result may be a reference to the argument, which
// therefore has to outlive it.
const TableDecl& fileDecl(const TableDecl& d) {
  if (d.aliasOf == nullptr) return d;
  // One step only: an alias of an alias would stop at the middle entry, so aliasOf has to name a
  // primary.
  const TableDecl* primary = findDecl(d.aliasOf);
  // An aliasOf that names no entry falls back to the alias itself, so the function always has
  // something to refer to.
  return primary != nullptr ? *primary : d;
}

// All relations in the order written above. For the relations of one table in its own declared
// order, use relationsOf.
std::span<const RelationDecl> relations() { return kRelations; }

// Collects the relations of one table, whichever side it is on, in the order of its row in
// kDeclared. For "LG_FORFAIT" the row names FORFAIT, then ARTICLES: the first matches with the
// label as child, the second with it as parent, and two pointers come back. For "RESA" the six
// begin with CLIENTS, although kRelations begins with ROOMING. The pointers lead into kRelations
// and are not to be deleted.
std::vector<const RelationDecl*> relationsOf(std::string_view label) {
  std::vector<const RelationDecl*> out;
  for (const auto& t : kDeclared) {
    if (!same(t.table, label)) continue;
    for (const char* other : t.others) {
      // Stops at the first unused place; for RESA the array bound ends the loop instead.
      if (other == nullptr) break;
      // Tries both directions, because a row of kDeclared does not say which side is the parent. A
      // name without a matching relation adds nothing and raises no error.
      for (const auto& r : kRelations)
        if ((same(r.parent, label) && same(r.child, other)) ||
            (same(r.child, label) && same(r.parent, other)))
          out.push_back(&r);
    }
  }
  // Empty for a table without relations, for an unknown label and for an alias label such as
  // "RESA2". A caller holding an alias passes the label of its fileDecl instead.
  return out;
}

// The same 47 labels as the catalogue, in the order of kManagerOrder.
std::span<const char* const> managerOrder() { return kManagerOrder; }

std::span<const BoundMemo> boundMemos() { return kBoundMemos; }

// Tells whether a field's content is to be masked: either its descriptor is marked secret, or the
// table and field are listed in kMasked.
bool isMaskedField(const TableDecl& d, const platform::tables::FieldDesc& f) {
  // The descriptor's own flag decides first, for any table, without a look at the list.
  if (f.secret) return true;
  // Resolves an alias first, so that a second view of a file masks the same fields as the primary.
  // MAGASIN, the only table listed, has no alias today, so this takes effect once a table with
  // aliases is added to kMasked.
  const TableDecl& file = fileDecl(d);
  // Table and field have to match together: a field named PASSE in another table is not masked by
  // this list.
  for (const auto& m : kMasked)
    if (same(m.table, file.label) && f.name == m.field) return true;
  return false;
}

}  // namespace data
