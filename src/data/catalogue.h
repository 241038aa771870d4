#pragma once
// The catalogue of the 47 table declarations (38 files, 9 aliases): label, prefix, layout,
// layout number, folder and file name, alias, creation, encryption, driver mark and the name
// used in messages; the relations between the tables; and the order in which the table
// managers are brought up and taken down.

#include <span>
#include <string_view>
#include <vector>

#include "data/gestion_tables.h"
#include "data/reference_tables.h"
#include "data/settings_record.h"
#include "data/stay_tables.h"
#include "platform/tables/declaration.h"

namespace data {

// One declaration per table, named by its label.
namespace decl {
using platform::tables::TableDecl;
extern const TableDecl ARTCOMP, ARTICLES, CAISSEH, CHAMBRES, CHAMBRES2, CHCOPY, CHFORFAIT, CLIENTS, COPY_PRE,
    FACTURES, FERIE, FERME, FORFAIT, GRARTICLE, HOTEL, HOTEL2, IMP_FAC, LG_FACT, LG_FORFAIT, LG_GRART,
    LG_TYPE_CLIENT, MAGASIN, MAINCOUR, MAINCOUR2, MAINCOUR3, MODEREGL, OCXCMD, PAYS, PERIODE, PRESTATIONS,
    PRESTATIONS2, PREVISION, PRE_REGL, PRE_REGL2, REGLEMENTS, RESA, RESA2, RESA3, ROOMING, ROOMING2, STANDARD,
    STAT_DISPO, Sous_fam, TITRE, TVA, TYPE_CHAMBRE, TYPE_CLIENT;
}  // namespace decl

// The 47 declarations in their registration order (the order in which they are registered for
// layout conversion at start).
std::span<const platform::tables::TableDecl* const> catalogue();

// The declaration of a label ("RESA", "Sous_fam"; exact case), nullptr when none.
const platform::tables::TableDecl* findDecl(std::string_view label);

// The declaration whose file an alias opens; the declaration itself when it is no alias.
const platform::tables::TableDecl& fileDecl(const platform::tables::TableDecl& d);

// The relations, in the order of the relation table: cascades first (parent = the owning
// table, child = the dependent table found through its key), then the lookups (parent = the
// table holding the reference, child = the table looked up through its key). Field and key
// names carry their prefix ("RES:NUM_RESA", "ROO:KeyNUM_RESA").
std::span<const platform::tables::RelationDecl> relations();

// The relations a table declares, in its own declaration order (RESA: CLIENTS, IMP_FAC,
// PRESTATIONS, PRE_REGL, CHAMBRES, ROOMING); a child or looked-up table declares its relation
// back. Aliases and the tables without relations get none.
std::vector<const platform::tables::RelationDecl*> relationsOf(std::string_view label);

// The order in which the table managers are initialised and killed (47 labels).
std::span<const char* const> managerOrder();

// Lock recovery given to every file manager: the count sent with "Recover=" when an open is
// refused as if the file were left locked.
inline constexpr int kLockRecovery = 10;

// The one key numbered by its table manager on an insert through the form protocol.
inline constexpr const char* kAutoNumberedTable = "CLIENTS";
inline constexpr int kAutoNumberedKey = ClientsRecord::KeyNUM_CLI;

// Memos bound for expressions and reports under a name of their own (aliases bind none).
struct BoundMemo {
  const char* table;
  const char* name;  // "RES:BLOC_NOTE", "Cli:MEMO"
  int chars;
};
std::span<const BoundMemo> boundMemos();

// Whether the data tools must mask a field: the secret fields of the layouts (kept sealed in
// their file: RES:NUM_CARTE_BLEUE, the passwords of HOTEL) and the clear passwords of MAGASIN,
// which stay stored as the commercial-management program stores them (MAG:PASSE,
// MAG:MOT_PASSE_OUVERTURE, MAG:PASSE_STOCK, MAG:PASSE_SUPPR).
bool isMaskedField(const platform::tables::TableDecl& d, const platform::tables::FieldDesc& f);

}  // namespace data
