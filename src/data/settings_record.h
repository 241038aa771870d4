#pragma once
// The settings record HOTEL (prefix HOT; alias HOTEL2, prefix HO2): the single record of the
// establishment's options, stored encrypted under the owner password.
//
// Single-record rule: the table holds at most one record and has no key; readers position on
// the start of the file and read the next record. Only the settings window creates it.
//
// Passwords. HOT:MOT_DE_PASSE (general) and HOT:PASS_MANAGER (manager) are kept as salted
// one-way digests (Argon2id, libsodium's crypto_pwhash_str). A digest does not fit the
// 20-character fields, so both digests live in HOT:IMPRIMANTE_FAX, a 255-character field of the
// record that nothing else reads, which sits between the two password fields: the general
// digest, one blank, the manager digest; "-" stands for a password that has no digest yet. Once
// a password has its digest, its 20-character field is blank. A 20-character field that still
// holds text while its digest is missing is a clear password of an earlier installation: it is
// accepted as it stands and rewritten as a digest at the settings window's next save. The whole
// record, digests included, is encrypted in its file; the three fields are secret to the data
// tools. The record keeps its layout and offsets.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/tables/declaration.h"

namespace platform::tables {
class Table;
}

// HOTEL: the two reserved fields (1 byte at 3107, 4 bytes at 3108) are kept as read.
#define HOTEL_HOTEL_FIELDS(F)              \
  F(REP_GESTION, HF_STRING(255))           \
  F(CODE_TVA_34_14, HF_BYTE)               \
  F(CODE_TVA_34, HF_BYTE)                  \
  F(CODE_TVA_14, HF_BYTE)                  \
  F(PCENT_TVA_34, HF_DECIMAL(6, 7))        \
  F(PCENT_TVA_14, HF_DECIMAL(6, 7))        \
  F(IMPRESSION_FACTURE, HF_BYTE)           \
  F(CODE_ARRHES, HF_ULONG)                 \
  F(CODE_MINOR, HF_ULONG)                  \
  F(CODE_MAJOR, HF_ULONG)                  \
  F(HAUTE_BASSE_SAISON, HF_BYTE)           \
  F(SERVEUR, HF_STRING(255))               \
  F(MAILER, HF_STRING(255))                \
  F(SENDER, HF_STRING(255))                \
  F(ORGANISATION, HF_STRING(255))          \
  F(SUJET, HF_STRING(255))                 \
  F(EMAIL, HF_STRING(255))                 \
  F(MESSAGE, HF_STRING(255))               \
  F(TAXE_SEJOUR, HF_ULONG)                 \
  F(JOUR_DEBUT_TAXE, HF_BYTE)              \
  F(JOUR_FIN_TAXE, HF_BYTE)                \
  F(MOIS_DEBUT_TAXE, HF_BYTE)              \
  F(MOIS_FIN_TAXE, HF_BYTE)                \
  F(MOT_DE_PASSE, HF_STRING(20))           \
  F(IMPRIMANTE_FAX, HF_STRING(255))        \
  F(PASS_MANAGER, HF_STRING(20))           \
  F(NB_JOUR_ARRHES, HF_BYTE)               \
  F(REP_CAISSE, HF_STRING(255))            \
  F(PREVIEW_FACTURE, HF_BYTE)              \
  F(AGE_GRATUIT, HF_BYTE)                  \
  F(AGE1_DE, HF_BYTE)                      \
  F(AGE1_A, HF_BYTE)                       \
  F(AGE1_REMISE, HF_DECIMAL(4, 2))         \
  F(AGE2_DE, HF_BYTE)                      \
  F(AGE2_A, HF_BYTE)                       \
  F(AGE2_REMISE, HF_DECIMAL(4, 2))         \
  F(CONFIRM_ETABLISSEMENT, HF_STRING(100)) \
  F(CONFIRM_ETAB_POLICE, HF_STRING(20))    \
  F(CONFIRM_ETAB_TAILLE, HF_BYTE)          \
  F(CONFIRM_TEL, HF_STRING(20))            \
  F(CONFIRM_FAX, HF_STRING(20))            \
  F(CONFIRM_TELFAX_POLICE, HF_STRING(20))  \
  F(CONFIRM_TELFAX_TAILLE, HF_BYTE)        \
  F(CONFIRM_LIEU, HF_STRING(20))           \
  F(CONFIRM_LIEU_POLICE, HF_STRING(20))    \
  F(CONFIRM_LIEU_TAILLE, HF_BYTE)          \
  F(CONFIRM_INTERNET, HF_STRING(40))       \
  F(CONFIRM_EMAIL, HF_STRING(40))          \
  F(CONFIRM_SIRET, HF_STRING(100))         \
  F(CONFIRM_GLOBAL_POLICE, HF_STRING(20))  \
  F(CONFIRM_GLOBAL_TAILLE, HF_BYTE)        \
  F(TYPE_DEFAUT, HF_STRING(5))             \
  F(CLE_PORT, HF_STRING(5))                \
  F(CLE_VITESSE, HF_STRING(8))             \
  F(CLE_PARITE, HF_STRING(1))              \
  F(CLE_BIT, HF_STRING(1))                 \
  F(CLE_STOP, HF_STRING(1))                \
  F(CLE_TDATA, HF_BYTE)                    \
  F(CODE_ART_TEL, HF_ULONG)                \
  F(CONFIRM_SIMPLE, HF_BYTE)               \
  F(NO_DEPART_ANTICIPE, HF_BYTE)           \
  F(CODE_PDEJ, HF_ULONG)                   \
  F(T_CAISSE, HF_BYTE)                     \
  F(CODE_LITSUP, HF_ULONG)                 \
  F(NUM_BASE, HF_LONG)                     \
  F(RESERVE1, HF_BYTE)                     \
  F(RESERVE2, HF_ULONG)                    \
  F(MEMO_RESA, HF_MEMO(3000))              \
  F(MEMO_RESA_RESULT, HF_MEMO(3000))       \
  F(MESSAGE_CONFIRM_FORFAIT, HF_MEMO(1000))

namespace data {

HOTEL_DECLARE_RECORD(HotelRecord, HOTEL_HOTEL_FIELDS)

// ---- Single record

// Reads the settings record into the table's buffer (HOTEL or HOTEL2, opened by the caller).
// When the table is empty the buffer keeps what it held and no error is left set. Answers
// whether a record was read.
bool loadSettings(platform::tables::Table& hotel);

// Changes the stored settings record field by field, the way a shared record is written: in one
// change of the file, which holds its write lock (waited for up to `waitSeconds`), the record is
// read as stored now into the table's buffer, `change` sets the fields it owns, and the record is
// written back; so no other field is put back from a copy read earlier, and the invoice counter,
// taken the same way, is never undone. Use an alias (HOTEL2) to leave the caller's buffer alone.
// False, with the error left set and the stored record as it was, when the change could not
// start (another station holds the file too long), or the read or the write failed.
bool updateSettings(platform::tables::Table& hotel, const std::function<void(HotelRecord&)>& change,
                    int waitSeconds = 5);

// The settings window's first opening: adds the buffer as the settings record when the table
// holds none, and answers whether it did. A table that holds a record is left as it is, so a
// second record is never created.
bool createSettingsIfMissing(platform::tables::Table& hotel);

// ---- Passwords

enum class Password : uint8_t {
  General,  // HOT:MOT_DE_PASSE, asked before the settings window and the rooms list
  Manager,  // HOT:PASS_MANAGER, asked before the protected actions
};

// Whether `typed` (trailing blanks ignored) is the stored password: checked against its digest,
// or, for a password still kept in clear, compared exactly and case-sensitively. An empty stored
// password is matched by an empty entry.
bool passwordMatches(const HotelRecord& rec, Password which, std::string_view typed);

// Stores the digest of `clear` (trailing blanks removed) as the password and blanks its
// 20-character field. False, with the record unchanged, when the digest cannot be computed.
bool setPassword(HotelRecord& rec, Password which, std::string_view clear);

// Rewrites every password still kept in clear text (an empty one included) as its digest;
// false when a digest could not be computed (that password then stays as it was).
bool digestClearPasswords(HotelRecord& rec);

// Whether the password is kept as a digest.
bool hasPasswordDigest(const HotelRecord& rec, Password which);

}  // namespace data
