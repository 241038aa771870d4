// The storage of a table file: errors, owner key, sidecar locks, stored layouts, row codec,
// SQL text and the statement cache.

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/text.h"
#include "platform/system/paths.h"
#include "platform/tables/internal.h"

namespace platform::tables::detail {

// ---------------------------------------------------------------------------------------------
// Errors

Err errFromSqlite(int rc) {
  // An extended SQLite code keeps the primary code in its low byte, so the mask lets one case
  // serve a whole family. SQLITE_CONSTRAINT_UNIQUE, for example, is 2067, and 2067 & 0xff is 19,
  // SQLITE_CONSTRAINT.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Err::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Err::Busy;
    case SQLITE_CONSTRAINT:
      // The full code is compared here, since the masked one no longer tells a duplicate key from
      // another broken constraint. A connection that reports primary codes gives a plain 19, which
      // ends as InvalidRecord.
      return (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) ? Err::DuplicateKey
                                                                                    : Err::InvalidRecord;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR: return Err::BadFile;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL: return Err::AccessDenied;
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return Err::InvalidRecord;
    default: return Err::BadFile;
  }
}

bool fail(Err e, std::string_view detail, std::string_view file) {
  core::setError(e, detail, file);
  return false;
}

// Returns false in every case, so a caller can write "return sqlFail(...)". The detail is `what`,
// then a cause in French when the code has one: "préparation" with SQLITE_FULL becomes
// "préparation : disque plein".
bool sqlFail(sqlite3* db, int rc, std::string_view file, std::string_view what) {
  Err e = errFromSqlite(rc);
  std::string detail(what);
  int base = rc & 0xff;
  const char* reason = nullptr;
  if (base == SQLITE_FULL) reason = "disque plein";
  else if (base == SQLITE_IOERR) reason = "erreur d'entrée-sortie";
  else if (base == SQLITE_BUSY || base == SQLITE_LOCKED) reason = "verrou d'écriture non obtenu";
  else if (base == SQLITE_CORRUPT || base == SQLITE_NOTADB) reason = "contenu illisible";
  if (reason) {
    if (!detail.empty()) detail += " : ";
    detail += reason;
  } else if (e == Err::BadFile && db) {
    // An unexpected SQL error: keep SQLite's words for the diagnosis.
    if (!detail.empty()) detail += " : ";
    // sqlite3_errmsg speaks of the latest call on this connection, so sqlFail has to run before
    // another SQLite call is made on db.
    detail += sqlite3_errmsg(db);
  }
  core::setError(e, detail, file);
  return false;
}

// Doubling an inner quote is SQL's own escape: the name a"b comes out as "a""b". Field names reach
// the SQL text through here, so reserved words and blanks in them do no harm.
std::string quoteIdent(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// ---------------------------------------------------------------------------------------------
// Owner key

namespace {
struct SodiumInit {
  SodiumInit() {
    if (sodium_init() < 0) std::abort();
  }
};
// A function-local static is built once even when several threads arrive together. The functions
// here that may be the first to use libsodium call this before anything else.
void ensureSodium() { static SodiumInit once; }
}  // namespace

SecretBytes::SecretBytes(size_t n) : n_(n) {
  ensureSodium();
  // sodium_malloc places the block against guard pages and locks it in memory where the system
  // permits. A request for 0 bytes still takes 1, while n_ keeps the size that was asked for.
  p_ = static_cast<unsigned char*>(sodium_malloc(n ? n : 1));
  if (!p_) std::abort();
  // sodium_malloc fills a new block with a non-zero pattern, so it is cleared to give the bytes a
  // known start.
  sodium_memzero(p_, n ? n : 1);
}

SecretBytes::~SecretBytes() { sodium_free(p_); }

// parse() reads this text back. The costs have to be kept with the salt, because the same password
// gives another key under other costs.
std::string KdfParams::text() const {
  return "argon2id13 " + std::to_string(ops) + " " + std::to_string(mem);
}

std::optional<KdfParams> KdfParams::parse(std::string_view s) {
  constexpr std::string_view kAlg = "argon2id13 ";
  if (s.substr(0, kAlg.size()) != kAlg) return std::nullopt;
  s.remove_prefix(kAlg.size());
  KdfParams k;
  auto sp = s.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  try {
    k.ops = std::stoull(std::string(s.substr(0, sp)));
    k.mem = static_cast<size_t>(std::stoull(std::string(s.substr(sp + 1))));
  } catch (...) {
    return std::nullopt;
  }
  // A file may not ask for more work than the strongest cost we make files with.
  if (k.ops < crypto_pwhash_OPSLIMIT_MIN || k.ops > crypto_pwhash_OPSLIMIT_SENSITIVE) return std::nullopt;
  // What kdfFor gives lies inside both ranges, from the minimum to the moderate limits. Without
  // the upper bound, a damaged number could make deriveKey ask for a huge amount of memory.
  if (k.mem < crypto_pwhash_MEMLIMIT_MIN || k.mem > crypto_pwhash_MEMLIMIT_SENSITIVE) return std::nullopt;
  return k;
}

// Cost 0 is the cheapest and 2 the dearest of the three; 1 and unknown values take the interactive
// limits.
KdfParams kdfFor(int cost) {
  ensureSodium();
  KdfParams k;
  switch (cost) {
    case 0:
      k.ops = crypto_pwhash_OPSLIMIT_MIN;
      k.mem = crypto_pwhash_MEMLIMIT_MIN;
      break;
    case 2:
      k.ops = crypto_pwhash_OPSLIMIT_MODERATE;
      k.mem = crypto_pwhash_MEMLIMIT_MODERATE;
      break;
    default:
      k.ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
      k.mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
      break;
  }
  return k;
}

void randomBytes(unsigned char* p, size_t n) {
  ensureSodium();
  randombytes_buf(p, n);
}

// The length of the key is the size of `out`, so the caller sizes it first. `salt` must point to
// crypto_pwhash_SALTBYTES bytes. False usually means that the memory asked for by kdf.mem could
// not be had, not that the password is wrong: a wrong password simply yields another key.
bool deriveKey(const SecretBytes& password, size_t passwordLen, const unsigned char* salt,
               const KdfParams& kdf, SecretBytes& out) {
  ensureSodium();
  return crypto_pwhash(out.data(), out.size(), reinterpret_cast<const char*>(password.data()), passwordLen,
                       salt, kdf.ops, kdf.mem, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The result is nonce, ciphertext and tag in one string: 10 bytes of plain text give 24 + 10 + 16
// = 50. `ad` is authenticated but not stored, so unseal must be given the same one.
std::string seal(const SecretBytes& key, std::string_view plain, std::string_view ad) {
  constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  std::string out(kNonce + plain.size() + kTag, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // A fresh nonce for each call is vital, as one key must not meet the same nonce twice. At 24
  // bytes, random nonces need no counter kept in the file.
  randombytes_buf(o, kNonce);
  unsigned long long clen = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(o + kNonce, &clen,
                                             reinterpret_cast<const unsigned char*>(plain.data()),
                                             plain.size(), reinterpret_cast<const unsigned char*>(ad.data()),
                                             ad.size(), nullptr, o, key.data());
  out.resize(kNonce + clen);
  return out;
}

bool unseal(const SecretBytes& key, std::string_view sealed, std::string_view ad, std::string& plain) {
  constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // Shorter input cannot hold a nonce and a tag, and the subtraction below would wrap round to a
  // huge size. A blob of exactly 40 bytes is valid and opens to an empty text.
  if (sealed.size() < kNonce + kTag) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(sealed.data());
  plain.resize(sealed.size() - kNonce - kTag);
  unsigned long long plen = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plen,
                                                 nullptr, s + kNonce, sealed.size() - kNonce,
                                                 reinterpret_cast<const unsigned char*>(ad.data()), ad.size(),
                                                 s, key.data()) != 0) {
    // The tag did not match: wrong key, wrong `ad` or altered bytes. The output is emptied so that
    // the caller is not left with a buffer of meaningless bytes.
    plain.clear();
    return false;
  }
  plain.resize(plen);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Sidecar locks

SidecarLock::~SidecarLock() {
  // Closing the last descriptor of an open file description also drops its locks, so a lock still
  // held ends here without a call to unlock.
  if (fd_ >= 0) ::close(fd_);
}

bool SidecarLock::open(const std::string& tablePath) {
  std::string p = tablePath + ".lck";
  // O_CLOEXEC matters for the locks: a program started by this one would otherwise inherit the
  // description and keep them alive after this object is gone.
  fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

namespace {
// F_OFD_SETLK ties a lock to the open file description, not to the process. Two SidecarLock
// objects in one process therefore exclude each other, and closing another descriptor of the same
// file releases nothing.
int fcntlOfdLock(int fd, void* fl) { return fcntl(fd, F_OFD_SETLK, static_cast<struct flock*>(fl)); }
}  // namespace

// tryLock and unlock both go through this pointer, so a replacement has to follow fcntl's
// contract: 0 on success, otherwise a failure with errno set.
OfdLockCall ofdLockCall = fcntlOfdLock;

void SidecarLock::openForReading(const std::string& tablePath) {
  std::string p = tablePath + ".lck";
  fd_ = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
  // A write lock needs a descriptor open for writing, hence the read-write attempt first. The
  // read-only fallback, for a file or folder that cannot be written, can still take read locks.
  if (fd_ < 0) fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  // The sidecar is not created here. When it cannot be opened, none_ makes tryLock and unlock
  // report or do nothing further, so reading goes on without locks.
  none_ = fd_ < 0;
}

bool SidecarLock::tryLock(Byte b, bool write) {
  if (none_) return true;
  // The zeroed struct is required: F_OFD_SETLK rejects a request whose l_pid is not 0. Each lock
  // covers the single byte at offset b, so different Byte values are independent locks in one
  // file.
  struct flock fl {};
  fl.l_type = static_cast<short>(write ? F_WRLCK : F_RDLCK);
  fl.l_whence = SEEK_SET;
  fl.l_start = b;
  fl.l_len = 1;
  if (ofdLockCall(fd_, &fl) == 0) {
    contended_ = false;
    errno_ = 0;
    return true;
  }
  // errno is saved before other calls can change it. EAGAIN and EACCES both mean that someone else
  // holds the byte; other values are real failures, for which waiting would not help.
  errno_ = errno;
  contended_ = errno_ == EAGAIN || errno_ == EACCES;
  return false;
}

// Polls about every 10 ms. With 25 ms the tries fall near 0, 10, 20 and 30 ms, as the deadline is
// looked at after a failed try. A timeout of 0 therefore still makes one attempt.
bool SidecarLock::lockWait(Byte b, bool write, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (tryLock(b, write)) return true;
    if (!contended_ && errno_ != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      // The last failure may have been EINTR, which leaves contended_ false; a timeout is reported
      // as contention all the same.
      contended_ = true;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SidecarLock::unlock(Byte b) {
  if (none_) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = b;
  fl.l_len = 1;
  ofdLockCall(fd_, &fl);
}

// ---------------------------------------------------------------------------------------------
// Stored layouts

namespace {

const char* typeName(FieldType t) {
  switch (t) {
    case FieldType::Byte: return "BYTE";
    case FieldType::UShort: return "USHORT";
    case FieldType::Long: return "LONG";
    case FieldType::ULong: return "ULONG";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::Decimal: return "DECIMAL";
    case FieldType::String: return "STRING";
    case FieldType::Memo: return "MEMO";
  }
  return "?";
}

std::optional<FieldType> typeOf(std::string_view s) {
  // Goes through the enumerators by number, so Memo must stay the last one, and a new type needs
  // its case in typeName or its stored name will not be found.
  for (int i = 0; i <= static_cast<int>(FieldType::Memo); ++i)
    if (s == typeName(static_cast<FieldType>(i))) return static_cast<FieldType>(i);
  return std::nullopt;
}

// Empty pieces are kept, and the result has at least one element: "a,,b" gives three and "" gives
// one. Descriptor::parse relies on this when it reads cols[0] unchecked. The views point into `s`,
// which must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t i = 0;
  for (;;) {
    size_t j = s.find(sep, i);
    out.push_back(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return out;
}

std::optional<long> number(std::string_view s) {
  // Nine digits at most keep the value below 1,000,000,000, so it cannot overflow even a 32-bit
  // long. Signs and blanks are refused.
  if (s.empty() || s.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

}  // namespace

// One line per field, then one per key, with tabs between columns. A key on field 2 ascending and
// field 0 descending writes its parts as "2,-0". parse() expects this column order and count, so
// both must change together.
std::string Descriptor::text() const {
  std::string out;
  for (const auto& f : fields) {
    out += "F\t" + f.name + "\t" + typeName(f.type) + "\t" + std::to_string(f.bytes) + "\t" +
           std::to_string(f.places) + "\t" + std::to_string(f.chars) + "\t" + (f.secret ? "1" : "0") + "\n";
  }
  for (const auto& k : keys) {
    out += "K\t" + k.name + "\t" + std::to_string(k.attrs) + "\t";
    for (size_t i = 0; i < k.parts.size(); ++i) {
      if (i) out += ",";
      if (k.parts[i].descending) out += "-";
      out += std::to_string(k.parts[i].field);
    }
    out += "\n";
  }
  return out;
}

// Strict on purpose: an unknown line, a wrong number of columns or a bad number refuses the whole
// text. Keys must follow the fields they name, because a part's number is checked against the
// fields read so far.
std::optional<Descriptor> Descriptor::parse(std::string_view text) {
  Descriptor d;
  for (auto line : split(text, '\n')) {
    if (line.empty()) continue;
    auto cols = split(line, '\t');
    if (cols[0] == "F" && cols.size() == 7) {
      FieldDesc f{};
      f.name = std::string(cols[1]);
      auto t = typeOf(cols[2]);
      auto b = number(cols[3]), p = number(cols[4]), c = number(cols[5]);
      if (!t || !b || !p || !c || f.name.empty()) return std::nullopt;
      f.type = *t;
      f.bytes = static_cast<uint16_t>(*b);
      f.places = static_cast<uint8_t>(*p);
      f.chars = static_cast<uint16_t>(*c);
      f.secret = cols[6] == "1";
      // A decimal of n bytes holds 2n-1 digits, so 5 bytes give 9 digits and at most 9 places. The
      // limit of 9 bytes means 17 digits, which still fit the int64_t that carries the value.
      if (f.type == FieldType::Decimal && (f.bytes < 1 || f.bytes > 9 || f.places > 2 * f.bytes - 1))
        return std::nullopt;
      if (isText(f.type) && (f.chars == 0 || f.chars > 16384)) return std::nullopt;
      d.fields.push_back(std::move(f));
    } else if (cols[0] == "K" && cols.size() == 4) {
      StoredKey k;
      k.name = std::string(cols[1]);
      auto a = number(cols[2]);
      if (!a || *a > 255) return std::nullopt;
      k.attrs = static_cast<uint8_t>(*a);
      for (auto p : split(cols[3], ',')) {
        bool desc = !p.empty() && p.front() == '-';
        if (desc) p.remove_prefix(1);
        auto n = number(p);
        // An empty part list is refused here too: split gives one empty piece, and number rejects
        // it. A parsed key thus has at least one part, and its field numbers can be used as
        // indexes without another test.
        if (!n || static_cast<size_t>(*n) >= d.fields.size()) return std::nullopt;
        k.parts.push_back({static_cast<uint16_t>(*n), desc});
      }
      d.keys.push_back(std::move(k));
    } else {
      return std::nullopt;
    }
  }
  if (d.fields.empty()) return std::nullopt;
  return d;
}

Descriptor Descriptor::of(const RecordLayout& L) {
  Descriptor d;
  d.fields = L.fields;
  for (const auto& k : L.keys) d.keys.push_back({k.name, k.parts, k.attrs});
  return d;
}

// Compares what the file depends on, in order: names without regard to case, the rest exactly.
// Offsets in the record buffer are left out, so two programs may lay out their buffers differently
// over the same file.
bool Descriptor::sameStorage(const Descriptor& o) const {
  if (fields.size() != o.fields.size() || keys.size() != o.keys.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto &a = fields[i], &b = o.fields[i];
    if (!system::sameNameNoCase(a.name, b.name) || a.type != b.type || a.bytes != b.bytes ||
        a.places != b.places || a.chars != b.chars || a.secret != b.secret)
      return false;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto &a = keys[i], &b = o.keys[i];
    if (!system::sameNameNoCase(a.name, b.name) || a.attrs != b.attrs || a.parts.size() != b.parts.size())
      return false;
    for (size_t j = 0; j < a.parts.size(); ++j)
      if (a.parts[j].field != b.parts[j].field || a.parts[j].descending != b.parts[j].descending)
        return false;
  }
  return true;
}

// Builds a buffer layout from the stored description alone, so that a file can be read without its
// declaration. Text takes 2 bytes of length and 4 per character: 10 characters need 42.
RecordLayout syntheticLayout(const Descriptor& d) {
  RecordLayout L;
  size_t offset = 0;
  uint32_t recordOffset = 0;
  for (auto f : d.fields) {
    size_t size = 0, align = 1;
    switch (f.type) {
      case FieldType::Byte: size = align = 1; break;
      case FieldType::UShort: size = align = 2; break;
      case FieldType::Long:
      case FieldType::ULong:
      case FieldType::Date:
      case FieldType::Time: size = align = 4; break;
      case FieldType::Decimal: size = align = 8; break;
      case FieldType::String:
      case FieldType::Memo:
        size = 2 + 4 * static_cast<size_t>(f.chars);
        align = 2;
        break;
    }
    // Rounds up to the field's alignment. A LONG after a single BYTE starts at (1 + 3) / 4 * 4 =
    // 4, not at 1.
    offset = (offset + align - 1) / align * align;
    f.memberOffset = static_cast<uint32_t>(offset);
    offset += size;
    if (!f.isMemo()) {
      f.recordOffset = recordOffset;
      recordOffset += f.bytes;
    }
    L.fields.push_back(std::move(f));
  }
  for (auto& f : L.fields)
    if (f.isMemo()) f.recordOffset = recordOffset;
  L.recordBytes = recordOffset;
  // A whole multiple of 8 keeps the widest fields, the decimals, aligned when buffers are laid one
  // after another, as the read-ahead of a table does.
  L.bufferSize = (offset + 7) / 8 * 8;
  for (const auto& k : d.keys) L.keys.push_back({k.name, k.parts, k.attrs});
  return L;
}

// ---------------------------------------------------------------------------------------------
// Row codec

namespace {

// Wants a numeric field; a text field gives 0. The type decides width and sign, so ULONG
// 4294967295 stays positive here while the same bytes in a LONG give -1.
long long storedInteger(const void* image, const FieldDesc& f) {
  const char* p = static_cast<const char*>(image) + f.memberOffset;
  switch (f.type) {
    case FieldType::Byte: return *reinterpret_cast<const uint8_t*>(p);
    case FieldType::UShort: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case FieldType::ULong: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case FieldType::Decimal: {
      int64_t v;
      std::memcpy(&v, p, 8);
      return v;
    }
    default: return 0;
  }
}

// The largest value for the field's digits, places not considered: 3 bytes hold 5 digits, hence
// 99999. `bytes` must not exceed 9, or the product soon passes the range of int64_t.
int64_t decimalMax(const FieldDesc& f) {
  int64_t r = 1;
  for (int i = 0; i < 2 * f.bytes - 1; ++i) r *= 10;
  return r - 1;
}

void putInteger(void* image, const FieldDesc& f, long long v) {
  if (f.type == FieldType::Decimal) {
    int64_t mx = decimalMax(f);
    // Out-of-range decimals are clamped, not wrapped: with 2 bytes the limit is 999, so 1500 is
    // stored as 999 and -1500 as -999.
    int64_t m = v > mx ? mx : (v < -mx ? -mx : v);
    std::memcpy(static_cast<char*>(image) + f.memberOffset, &m, 8);
  } else {
    access::setInteger(image, f, v);
  }
}

// Text into a STRING or memo field, cut to its characters and never beyond its bytes.
void putText(void* image, const FieldDesc& f, std::string_view s) {
  // A text with no more bytes than f.chars cannot have too many characters, so counting them is
  // skipped. The byte limit that follows protects the field's room in the image, which is 4 bytes
  // per character.
  if (s.size() > f.chars) s = core::leftChars(s, f.chars);
  if (s.size() > 4u * f.chars) s = s.substr(0, 4u * f.chars);
  s = core::trimRight(s);
  char* base = static_cast<char*>(image) + f.memberOffset;
  uint16_t len = static_cast<uint16_t>(s.size());
  std::memcpy(base, &len, sizeof len);
  if (!s.empty()) std::memcpy(base + 2, s.data(), s.size());  // an empty view may hold no pointer
}

std::string_view textOf(const void* image, const FieldDesc& f) {
  const char* base = static_cast<const char*>(image) + f.memberOffset;
  uint16_t len;
  std::memcpy(&len, base, sizeof len);
  // The length comes from the program's buffer and may hold anything, so it is bounded before it
  // is used to read. The view points into the image and lasts no longer than it.
  if (len > 4u * f.chars) len = static_cast<uint16_t>(4u * f.chars);
  return {base + 2, len};
}

// The field's name is part of what is authenticated, so a sealed value copied into another secret
// column does not open there. Changing a label or a field's name makes the values sealed before
// unreadable.
std::string secretAd(const Codec& c, const FieldDesc& f) { return c.label + ":" + f.name; }

void appendU32(std::string& out, uint32_t v) {
  // Low byte first, whatever the machine: 258 is written as 02 01 00 00. decode rebuilds the
  // number with the same shifts.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void appendI64(std::string& out, int64_t v) {
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

}  // namespace

std::string Codec::columnList() const {
  // An encrypted file has one column for the whole record, so its fields cannot be named in SQL.
  if (encrypted) return "_data";
  std::string out;
  for (const auto& f : layout->fields) {
    if (!out.empty()) out += ',';
    out += quoteIdent(f.name);
  }
  return out;
}

// Position and version come first in this fixed order. Readers of these rows take columns 0 and 1
// for them and pass 2 to decode.
std::string Codec::selectList() const { return "_pos,_ver," + columnList(); }

int Codec::columnCount() const { return encrypted ? 1 : static_cast<int>(layout->fields.size()); }

// Writes the fields straight into `image` and may stop halfway with false, so a caller who cares
// about the old content decodes into a copy.
bool Codec::decode(sqlite3_stmt* s, int col, void* image) const {
  if (encrypted) {
    std::string_view sealed(static_cast<const char*>(sqlite3_column_blob(s, col)),
                            static_cast<size_t>(sqlite3_column_bytes(s, col)));
    std::string plain;
    if (!key || !unseal(*key, sealed, label, plain)) return false;
    std::string_view p = plain;
    for (const auto& f : layout->fields) {
      if (isText(f.type)) {
        // The lengths are checked before each read. "AB" was written as 02 00 00 00 41 42: the
        // first four bytes give 2, the next two are the text, and the rest belongs to the
        // following field.
        if (p.size() < 4) return false;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        p.remove_prefix(4);
        if (n > p.size()) return false;
        putText(image, f, p.substr(0, n));
        p.remove_prefix(n);
      } else {
        if (p.size() < 8) return false;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        p.remove_prefix(8);
        putInteger(image, f, static_cast<int64_t>(u));
      }
    }
    return true;
  }
  int c = col;
  for (const auto& f : layout->fields) {
    if (f.secret) {
      std::string_view sealed(static_cast<const char*>(sqlite3_column_blob(s, c)),
                              static_cast<size_t>(sqlite3_column_bytes(s, c)));
      // An empty value stands for a blank secret and needs no key. Such rows can be read even when
      // `key` is null, whereas a sealed value then makes the decode fail.
      if (sealed.empty()) {
        putText(image, f, {});
      } else {
        std::string plain;
        if (!key || !unseal(*key, sealed, secretAd(*this, f), plain)) return false;
        putText(image, f, plain);
      }
    } else if (isText(f.type)) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      size_t n = static_cast<size_t>(sqlite3_column_bytes(s, c));
      // With no more bytes than the field has characters, the text must fit, so the slower
      // counting in putText is avoided. A NULL column gives n = 0 and its null pointer is not
      // touched.
      if (n <= f.chars) {
        // Stored by this layer: already cut and without trailing blanks.
        char* base = static_cast<char*>(image) + f.memberOffset;
        while (n > 0 && t[n - 1] == ' ') --n;
        uint16_t len = static_cast<uint16_t>(n);
        std::memcpy(base, &len, sizeof len);
        if (n) std::memcpy(base + 2, t, n);
      } else {
        putText(image, f, std::string_view(t ? t : "", n));
      }
    } else {
      putInteger(image, f, sqlite3_column_int64(s, c));
    }
    ++c;
  }
  return true;
}

// Fills parameters from `first` on, in the order of columnList. `key` must be set when the record
// is encrypted or a secret field is not blank, because it is used here without a test.
void Codec::bind(sqlite3_stmt* s, int first, const void* image) const {
  if (encrypted) {
    std::string plain;
    for (const auto& f : layout->fields) {
      if (isText(f.type)) {
        auto t = textOf(image, f);
        appendU32(plain, static_cast<uint32_t>(t.size()));
        plain.append(t);
      } else {
        appendI64(plain, storedInteger(image, f));
      }
    }
    std::string sealed = seal(*key, plain, label);
    // The assembled record is wiped before its memory goes back to the heap. `sealed` is a local
    // too, which is why SQLite is told to take its own copy with SQLITE_TRANSIENT.
    sodium_memzero(plain.data(), plain.size());
    sqlite3_bind_blob(s, first, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
    return;
  }
  int p = first;
  for (const auto& f : layout->fields) {
    if (f.secret) {
      // A blank secret is stored empty, so that reading the records without one (most of them)
      // decrypts nothing; what a secret holds is always sealed.
      auto t = textOf(image, f);
      if (core::trimRight(t).empty()) {
        sqlite3_bind_zeroblob(s, p, 0);
      } else {
        std::string sealed = seal(*key, t, secretAd(*this, f));
        sqlite3_bind_blob(s, p, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
      }
    } else if (isText(f.type)) {
      auto t = core::trimRight(textOf(image, f));
      // SQLITE_STATIC makes no copy: the text stays in the caller's image, which must remain
      // unchanged until the statement has run.
      sqlite3_bind_text(s, p, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(s, p, storedInteger(image, f));
    }
    ++p;
  }
}

// ---------------------------------------------------------------------------------------------
// Key values

int paddedCompare(const void* a, int na, const void* b, int nb) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  // Compares as if the shorter text were filled out with blanks: "AB" equals "AB  ", and "AB"
  // comes after "AB" followed by a tab, since a tab is below a blank. Bytes are compared unsigned.
  int n = na < nb ? na : nb;
  if (n > 0) {
    int c = std::memcmp(x, y, static_cast<size_t>(n));
    if (c) return c < 0 ? -1 : 1;
  }
  // The longer text goes on against blanks.
  for (int i = n; i < na; ++i)
    if (x[i] != ' ') return x[i] < ' ' ? -1 : 1;
  for (int i = n; i < nb; ++i)
    if (y[i] != ' ') return y[i] < ' ' ? 1 : -1;
  return 0;
}

void keyValuesOf(const RecordLayout& L, int key, const void* image, std::vector<KeyValue>& out) {
  // A negative key means record order, which has no key values; the position alone then marks the
  // place.
  if (key < 0) {
    out.clear();
    return;
  }
  const auto& k = L.keys[static_cast<size_t>(key)];
  // resize keeps the elements already there, so a vector used again for the same key can reuse the
  // memory of its strings.
  out.resize(k.parts.size());
  for (size_t i = 0; i < k.parts.size(); ++i) {
    const auto& f = L.fields[k.parts[i].field];
    auto& v = out[i];
    if (isText(f.type)) {
      v.text = true;
      v.s.assign(core::trimRight(textOf(image, f)));
    } else {
      v.text = false;
      v.i = storedInteger(image, f);
    }
  }
}

int compareKeyValues(const KeyValue& a, const KeyValue& b) {
  // Numbers sort before text, as SQLite orders INTEGER before TEXT.
  if (a.text != b.text) return a.text ? 1 : -1;
  if (a.text)
    return paddedCompare(a.s.data(), static_cast<int>(a.s.size()), b.s.data(), static_cast<int>(b.s.size()));
  return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// SQL text

namespace sql {

std::string createRecords(const Codec& c, std::string_view table) {
  // AUTOINCREMENT: a record number is never given twice in the file's life (a number freed by
  // a deletion is not reused, so a station holding that record cannot mistake another for it).
  std::string out = "CREATE TABLE " + std::string(table) +
                    "(_pos INTEGER PRIMARY KEY AUTOINCREMENT, _ver INTEGER NOT NULL DEFAULT 0";
  // No column per field exists in this form, so the indexes of createIndex, which name fields,
  // have nothing to stand on in such a table.
  if (c.encrypted) {
    out += ", _data BLOB NOT NULL)";
    return out;
  }
  for (const auto& f : c.layout->fields) {
    out += ", " + quoteIdent(f.name);
    if (f.secret) out += " BLOB";
    else if (isText(f.type)) out += " TEXT NOT NULL DEFAULT '' COLLATE PADDED";
    else out += " INTEGER NOT NULL DEFAULT 0";
  }
  out += ")";
  return out;
}

std::string indexName(const RecordLayout& L, int key) {
  char n[8];
  // The number comes first and keeps names distinct: key 3 called NAME gives "k03_NAME". Queries
  // name the index through this function, so a key that changes its place in the layout also
  // changes its index name.
  std::snprintf(n, sizeof n, "k%02d_", key);
  return quoteIdent(n + L.keys[static_cast<size_t>(key)].name);
}

// True for a record with at least one part filled; with parts CODE and NUM it reads ("CODE" <> ''
// OR "NUM" <> 0). SQLite uses a partial index when the query implies its WHERE, so queries that
// force such an index repeat this text.
std::string excludeEmpty(const RecordLayout& L, int key) {
  const auto& k = L.keys[static_cast<size_t>(key)];
  if (!k.excludesEmpty()) return {};
  std::string out = "(";
  for (size_t i = 0; i < k.parts.size(); ++i) {
    const auto& f = L.fields[k.parts[i].field];
    if (i) out += " OR ";
    out += quoteIdent(f.name) + (isText(f.type) ? " <> ''" : " <> 0");
  }
  return out + ")";
}

std::string createIndex(const RecordLayout& L, int key, std::string_view schema) {
  const auto& k = L.keys[static_cast<size_t>(key)];
  std::string out = k.unique() ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  if (!schema.empty()) out += std::string(schema) + ".";
  // SQLite takes the schema on the index name and does not accept one before the table after ON,
  // which is why `rec` stands alone.
  out += indexName(L, key) + " ON rec(";
  for (size_t i = 0; i < k.parts.size(); ++i) {
    if (i) out += ", ";
    out += quoteIdent(L.fields[k.parts[i].field].name);
    if (k.parts[i].descending) out += " DESC";
  }
  out += ")";
  std::string ex = excludeEmpty(L, key);
  if (!ex.empty()) out += " WHERE " + ex;
  return out;
}

}  // namespace sql

// ---------------------------------------------------------------------------------------------
// Statement cache

StmtCache::~StmtCache() {
  // Statements must be finalized before the connection is closed, as sqlite3_close refuses while
  // some remain. The cache therefore has to go before its connection does.
  for (auto& [id, s] : map_) sqlite3_finalize(s);
  for (auto& [t, s] : texts_) sqlite3_finalize(s);
}

// For SQL whose shape varies, the text itself is the key. The pointer belongs to the cache:
// callers reset it after use and do not finalize it. A failed preparation is not remembered, so a
// later call tries again.
sqlite3_stmt* StmtCache::byText(const std::string& text, std::string_view file) {
  auto it = texts_.find(text);
  if (it != texts_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                              nullptr);
  if (rc != SQLITE_OK) {
    sqlFail(db_, rc, file, "préparation");
    return nullptr;
  }
  texts_.emplace(text, s);
  return s;
}

// Does not look for an existing entry, so it is meant for an id that is not in the map yet. The id
// must stand for one SQL text, as later lookups by id do not compare texts.
sqlite3_stmt* StmtCache::prepare(uint32_t id, const std::string& text, std::string_view file) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                              nullptr);
  if (rc != SQLITE_OK) {
    sqlFail(db_, rc, file, "préparation");
    return nullptr;
  }
  map_.emplace(id, s);
  return s;
}

}  // namespace platform::tables::detail
