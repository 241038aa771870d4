/*
 * Defines the settings record and keeps its two passwords as digests packed into one text field.
 * Checks and changes unpack that field into a pair, and a change repacks both, so setting one
 * password keeps the other's digest. The clear field is consulted only while a digest is missing.
 * These functions alter the record in memory; the caller has to write it to the table.
 */
#include "data/settings_record.h"

#include <sodium.h>

#include <string>

#include "platform/core/text.h"

namespace data {

using platform::tables::Holds;

HOTEL_DEFINE_RECORD(HotelRecord, HOTEL_HOTEL_FIELDS, {},
                    {{"MOT_DE_PASSE", Holds::Value, true},
                     {"IMPRIMANTE_FAX", Holds::Value, true},
                     {"PASS_MANAGER", Holds::Value, true}})

// ---- Passwords

namespace {

// Holds the place of a missing digest; without it a lone manager digest would be read back as the
// general one.
constexpr std::string_view kNoDigest = "-";
constexpr std::string_view kDigestPrefix = "$argon2";

// sodium_init answers 1 when already initialised, so only a negative result is a failure; the
// outcome is kept for the life of the process.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The two tokens of the digest field; a token that is not a digest counts as none.
struct Digests {
  std::string general, manager;
};

bool isDigest(std::string_view s) { return s.substr(0, kDigestPrefix.size()) == kDigestPrefix; }

Digests readDigests(const HotelRecord& rec) {
  std::string_view text = platform::core::trim(rec.IMPRIMANTE_FAX.view());
  Digests d;
  auto blank = text.find(' ');
  std::string_view first = text.substr(0, blank);
  std::string_view second =
      blank == std::string_view::npos ? std::string_view{} : platform::core::trim(text.substr(blank));
  if (isDigest(first)) d.general = first;
  if (isDigest(second)) d.manager = second;
  return d;
}

// A libsodium digest has at most 127 characters, so two and the blank take 127 + 1 + 127 = 255,
// exactly the field's size.
void writeDigests(HotelRecord& rec, const Digests& d) {
  std::string text = d.general.empty() ? std::string(kNoDigest) : d.general;
  text += ' ';
  text += d.manager.empty() ? std::string(kNoDigest) : d.manager;
  rec.IMPRIMANTE_FAX = text;
}

std::string& digestOf(Digests& d, Password which) {
  return which == Password::General ? d.general : d.manager;
}

platform::tables::StringField<20>& clearField(HotelRecord& rec, Password which) {
  return which == Password::General ? rec.MOT_DE_PASSE : rec.PASS_MANAGER;
}
const platform::tables::StringField<20>& clearField(const HotelRecord& rec, Password which) {
  return which == Password::General ? rec.MOT_DE_PASSE : rec.PASS_MANAGER;
}

// The salt is random, so the same password gives a different digest each time and must be
// verified, not compared. On failure `out` is untouched.
bool makeDigest(std::string_view clear, std::string& out) {
  if (!sodiumReady()) return false;
  char digest[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(digest, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return false;
  out = digest;
  sodium_memzero(digest, sizeof digest);
  return true;
}

}  // namespace

bool hasPasswordDigest(const HotelRecord& rec, Password which) {
  Digests d = readDigests(rec);
  return !digestOf(d, which).empty();
}

bool passwordMatches(const HotelRecord& rec, Password which, std::string_view typed) {
  typed = platform::core::trimRight(typed);
  Digests d = readDigests(rec);
  const std::string& digest = digestOf(d, which);
  if (digest.empty()) {
    // A password of an earlier installation, kept in clear: compared in constant time.
    std::string_view stored = platform::core::trimRight(clearField(rec, which).view());
    // The comparison below reads the same number of bytes from both sides, so the lengths must
    // agree first.
    if (stored.size() != typed.size()) return false;
    return typed.empty() || sodium_memcmp(stored.data(), typed.data(), typed.size()) == 0;
  }
  if (!sodiumReady()) return false;
  return crypto_pwhash_str_verify(digest.c_str(), typed.data(), typed.size()) == 0;
}

bool setPassword(HotelRecord& rec, Password which, std::string_view clear) {
  std::string digest;
  // Computed before the record is touched, so a failure leaves it unchanged.
  if (!makeDigest(platform::core::trimRight(clear), digest)) return false;
  Digests d = readDigests(rec);
  digestOf(d, which) = digest;
  writeDigests(rec, d);
  clearField(rec, which) = "";
  return true;
}

bool digestClearPasswords(HotelRecord& rec) {
  bool ok = true;
  for (Password which : {Password::General, Password::Manager}) {
    // The clear field of a digested password is blank; going on would replace the real password
    // with an empty one.
    if (hasPasswordDigest(rec, which)) continue;
    std::string clear(platform::core::trimRight(clearField(rec, which).view()));
    // A failure does not stop the loop: the other password still gets its turn.
    if (!setPassword(rec, which, clear)) ok = false;
    sodium_memzero(clear.data(), clear.size());
  }
  return ok;
}

}  // namespace data
