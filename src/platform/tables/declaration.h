#pragma once
// Record layouts and table declarations.
//
// A table's record is declared once, as an X-macro list of (field name, field type):
//
//   #define HOTEL_RESA_FIELDS(F)
//     F(NUM_RESA, HF_ULONG)
//     F(NOM_CLIENT, HF_STRING(40))
//     F(MONTANT_ARRHES, HF_DECIMAL(5, 2))
//     F(BLOC_NOTE, HF_MEMO(1000))
//
// and its keys as a second list of (key name, attributes, components, "-NAME" descending):
//
//   #define HOTEL_RESA_KEYS(K)
//     K(KeyNUM_RESA, kUniqueNoEmpty, "NUM_RESA")
//     K(KeyDERNIER_NUM, kDupNoEmpty, "-NUM_RESA")
//   HOTEL_DECLARE_RECORD(ResaRecord, HOTEL_RESA_FIELDS, HOTEL_RESA_KEYS)  // in the header
//   HOTEL_DEFINE_RECORD(ResaRecord, HOTEL_RESA_FIELDS,
//                       HOTEL_KEY_SPECS(HOTEL_RESA_KEYS))                  // in one .cpp
//
// From those lists come the buffer struct, the field descriptors (name, type, stored size,
// places, stored offset, offset in the struct), the stored record length, the keys resolved
// against the fields, and one identifier per key (`ResaRecord::KeyNUM_RESA`, also reachable
// from the table: `t.RESA.KeyNUM_RESA`), so that a misspelt key does not compile. A record
// without keys leaves the key list out. Aliases use their file's record type under their own
// prefix.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tables/fields.h"

#define HF_BYTE ::platform::tables::Byte
#define HF_USHORT ::platform::tables::UShort
#define HF_LONG ::platform::tables::Long
#define HF_ULONG ::platform::tables::ULong
#define HF_DATE ::platform::tables::Date
#define HF_TIME ::platform::tables::Time
#define HF_DECIMAL(b, p) ::platform::tables::DecimalField<b, p>
#define HF_STRING(n) ::platform::tables::StringField<n>
#define HF_MEMO(n) ::platform::tables::MemoField<n>

namespace platform::tables {

// What a LONG (or DATE/TIME) field holds, for the data tools and the entry pictures.
enum class Holds : uint8_t { Value, DayNumber, TimeValue };

struct FieldDesc {
  std::string name;  // "NUM_RESA", without prefix
  FieldType type;
  uint16_t bytes;         // stored bytes; 0 for a memo
  uint8_t places;         // DECIMAL places
  uint16_t chars;         // STRING / memo capacity in characters
  uint32_t memberOffset;  // offset in the buffer struct
  uint32_t recordOffset;  // offset in the stored record (memos: the record length)
  Holds holds = Holds::Value;
  bool secret = false;  // kept encrypted in the file and masked by the data tools
  bool isMemo() const { return type == FieldType::Memo; }
};

enum KeyAttr : uint8_t {
  kKeyDuplicates = 0x01,    // without it the key is unique
  kKeyExcludeEmpty = 0x02,  // records whose key fields are all empty are left out
  kKeyStandard = 0x04,      // set on every key
  kKeyRoomNumber = 0x10,    // the room-number key of the rooms layout
};

struct KeyPart {
  uint16_t field;  // index into the layout's fields
  bool descending;
};

struct KeyDesc {
  std::string name;  // as stored after the prefix: "KeyNUM_RESA", "keyDATE", "KEYCODE"
  std::vector<KeyPart> parts;
  uint8_t attrs;
  bool unique() const { return (attrs & kKeyDuplicates) == 0; }
  bool excludesEmpty() const { return (attrs & kKeyExcludeEmpty) != 0; }
};

// A key as written in a layout: component names, "-NAME" for a descending one.
struct KeySpec {
  const char* name;
  std::initializer_list<const char*> parts;
  uint8_t attrs;
};

// Field properties that a layout adds beside the type: what a LONG holds, secret fields.
struct FieldNote {
  const char* field;
  Holds holds = Holds::Value;
  bool secret = false;
};

struct RecordLayout {
  std::vector<FieldDesc> fields;
  std::vector<KeyDesc> keys;
  uint32_t recordBytes = 0;  // sum of the stored sizes of the fixed fields
  size_t bufferSize = 0;     // sizeof the buffer struct

  // -1 when absent; the name is compared without letter case and without prefix.
  int fieldIndex(std::string_view name) const;
  int keyIndex(std::string_view name) const;
  const FieldDesc& field(std::string_view name) const;  // aborts on an unknown name
  const KeyDesc& key(std::string_view name) const;

  // Builds the descriptors; aborts with a message on an unknown key component (a declaration
  // error caught by the first test that loads the layout).
  static RecordLayout build(std::vector<FieldDesc> fields, size_t bufferSize,
                            std::initializer_list<KeySpec> keys, std::initializer_list<FieldNote> notes = {});
};

template <class T>
FieldDesc describe(const char* name, size_t memberOffset) {
  static_assert(IsField<T>::value, "not a field type");
  FieldDesc d;
  d.name = name;
  d.type = T::kType;
  d.bytes = T::kBytes;
  d.places = T::kPlaces;
  if constexpr (T::kType == FieldType::String || T::kType == FieldType::Memo) d.chars = T::kChars;
  else d.chars = 0;
  d.memberOffset = static_cast<uint32_t>(memberOffset);
  d.recordOffset = 0;
  d.holds = T::kType == FieldType::Date   ? Holds::DayNumber
            : T::kType == FieldType::Time ? Holds::TimeValue
                                          : Holds::Value;
  return d;
}

// Reading and writing a field of a buffer through its descriptor.
namespace access {
long long getInteger(const void* buffer, const FieldDesc& f);
void setInteger(void* buffer, const FieldDesc& f, long long v);  // saturates to the field's range
Decimal getDecimal(const void* buffer, const FieldDesc& f);      // any numeric field
void setDecimal(void* buffer, const FieldDesc& f, const Decimal& v);
std::string_view getText(const void* buffer, const FieldDesc& f);  // STRING and memo
void setText(void* buffer, const FieldDesc& f, std::string_view s);
bool isEmpty(const void* buffer, const FieldDesc& f);  // zero or blank
void clear(void* buffer, const RecordLayout& layout);  // numbers 0, texts blank
}  // namespace access

}  // namespace platform::tables

#define HOTEL_FIELD_MEMBER_(name, type) type name;
#define HOTEL_FIELD_DESC_(name, type) \
  ::platform::tables::describe<type>(#name, offsetof(HotelRecordBeingDefined_, name)),

#define HOTEL_KEY_ENUMERATOR_(name, attrs, ...) name,
#define HOTEL_KEY_SPEC_(name, attrs, ...) {#name, {__VA_ARGS__}, attrs},

// The key identifiers come first, in an empty base, so that the record stays standard-layout
// and its fields keep their offsets; their values are the keys' indexes in the layout.
#define HOTEL_DECLARE_RECORD(Name, FIELDS, ...)                        \
  struct Name##Keys {                                                  \
    enum Key : int { __VA_OPT__(__VA_ARGS__(HOTEL_KEY_ENUMERATOR_)) }; \
    friend constexpr bool isRecordKey(Key) { return true; }            \
  };                                                                   \
  struct Name : Name##Keys {                                           \
    using Keys = Name##Keys;                                           \
    FIELDS(HOTEL_FIELD_MEMBER_)                                        \
    static const ::platform::tables::RecordLayout& layout();           \
  };

namespace platform::tables {
// A key identifier of a declared record.
template <class E>
concept RecordKey = std::is_enum_v<E> && requires(E e) {
  isRecordKey(e);
};
}  // namespace platform::tables

// The key list of HOTEL_DEFINE_RECORD from a record's key X-macro.
#define HOTEL_KEY_SPECS(KEYS) \
  { KEYS(HOTEL_KEY_SPEC_) }

// The key list (HOTEL_KEY_SPECS of the record's key X-macro, or {}) and the notes follow the
// FIELDS list.
#define HOTEL_DEFINE_RECORD(Name, FIELDS, KEYS, ...)                                             \
  const ::platform::tables::RecordLayout& Name::layout() {                                       \
    using HotelRecordBeingDefined_ = Name;                                                       \
    static const ::platform::tables::RecordLayout kLayout =                                      \
        ::platform::tables::RecordLayout::build({FIELDS(HOTEL_FIELD_DESC_)}, sizeof(Name), KEYS, \
                                                ##__VA_ARGS__);                                  \
    return kLayout;                                                                              \
  }

namespace platform::tables {

// Where a table's file lives: the folder text is glued to the file name with nothing between.
enum class Folder : uint8_t {
  Gestion,        // REP_GESTION + name (commercial-management files)
  Caisse,         // REP_CAISSE + name (cash-register command table)
  Travail,        // REP_TRAVAIL + name (the hotel's own tables)
  CurrentFolder,  // current folder (short form) + "\NAME.tps" (per-workstation work files)
  Fixed,          // the fixed name alone, resolved against the current folder
};

// One of the table declarations of the catalogue.
struct TableDecl {
  const char* label;   // "RESA", "Sous_fam"
  const char* prefix;  // as declared: "RES", "Cli", "PRG2"
  const RecordLayout& (*layout)();
  int layoutNumber;
  Folder folder;
  const char* fileName;               // "RESA.tps", "\CHCOPY.tps", "CAISSEH"
  const char* aliasOf = nullptr;      // label of the primary declaration of the same file
  bool createWhenMissing = true;      // false only for MAGASIN
  bool encrypted = false;             // HOTEL and HOTEL2
  bool secondDriverAttr = false;      // the catalogue's "r" mark (no effect on the storage)
  const char* messageName = nullptr;  // fixed "%File" text; nullptr: the file-name variable
};

enum class RelationMode : uint8_t { None, Clear, Restrict, Cascade };

struct LinkPair {
  const char* parentField;
  const char* childField;
};

// A relation declared by the parent (or, for a lookup, by the table holding the reference).
struct RelationDecl {
  const char* parent;
  const char* child;
  RelationMode onUpdate;
  RelationMode onDelete;
  const char* childKey;  // key of the child used to find the linked rows
  std::initializer_list<LinkPair> links;
};

}  // namespace platform::tables
