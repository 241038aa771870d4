/*
 * Builds the description of a table's records and gives typed access to the fields of a raw buffer
 * through it. build() lays out the fields first, since notes and keys are then resolved to field
 * indexes by name. The access functions find a value by its memberOffset and choose the conversion
 * from the field's type; integers and decimals call each other for the types they don't store
 * themselves. Values out of range are capped instead of wrapping, and an unknown name in a
 * declaration ends the program.
 */
#include "platform/tables/declaration.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform::tables {
namespace {

// Only ASCII letters are folded; accented letters must match byte for byte.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Cuts after the first colon, so "RES:DATE" and "DATE" find the same field.
std::string_view withoutPrefix(std::string_view name) {
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

[[noreturn]] void declarationError(std::string_view what, std::string_view name) {
  std::fprintf(stderr, "hotel: table declaration error: %.*s '%.*s'\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(name.size()), name.data());
  std::abort();
}

// The caller must have checked the type: nothing here verifies that a T lies at that offset.
template <class T>
T* at(void* buffer, const FieldDesc& f) {
  return reinterpret_cast<T*>(static_cast<char*>(buffer) + f.memberOffset);
}
template <class T>
const T* at(const void* buffer, const FieldDesc& f) {
  return reinterpret_cast<const T*>(static_cast<const char*>(buffer) + f.memberOffset);
}

// Caps at the limits of T: for a byte, 300 becomes 255 and -5 becomes 0.
template <class T>
T saturate(long long v) {
  if (v < static_cast<long long>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v > static_cast<long long>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// The largest stored value has 2 * bytes - 1 digits: 3 bytes give 99999, which is 999.99 with two
// places. The result fits int64_t up to 9 bytes.
int64_t maxMantissa(const FieldDesc& f) {
  int64_t r = 1;
  for (int i = 0; i < 2 * f.bytes - 1; ++i) r *= 10;
  return r - 1;
}

}  // namespace

// The first match wins, and -1 means there is none; field() is the form that stops the program
// instead.
int RecordLayout::fieldIndex(std::string_view name) const {
  name = withoutPrefix(name);
  for (size_t i = 0; i < fields.size(); ++i)
    if (sameName(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

int RecordLayout::keyIndex(std::string_view name) const {
  name = withoutPrefix(name);
  for (size_t i = 0; i < keys.size(); ++i)
    if (sameName(keys[i].name, name)) return static_cast<int>(i);
  return -1;
}

const FieldDesc& RecordLayout::field(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) declarationError("unknown field", name);
  return fields[static_cast<size_t>(i)];
}

const KeyDesc& RecordLayout::key(std::string_view name) const {
  int i = keyIndex(name);
  if (i < 0) declarationError("unknown key", name);
  return keys[static_cast<size_t>(i)];
}

RecordLayout RecordLayout::build(std::vector<FieldDesc> fields, size_t bufferSize,
                                 std::initializer_list<KeySpec> keys,
                                 std::initializer_list<FieldNote> notes) {
  RecordLayout L;
  L.fields = std::move(fields);
  L.bufferSize = bufferSize;
  // Memos take no room in the fixed part of the record, and all get its end as their offset. A
  // 4-byte number, a memo and a 20-byte text get offsets 0, 24 and 4, with recordBytes 24.
  uint32_t offset = 0;
  for (auto& f : L.fields) {
    if (f.isMemo()) continue;
    f.recordOffset = offset;
    offset += f.bytes;
  }
  for (auto& f : L.fields)
    if (f.isMemo()) f.recordOffset = offset;
  L.recordBytes = offset;
  for (const auto& n : notes) {
    int i = L.fieldIndex(n.field);
    if (i < 0) declarationError("unknown field in note", n.field);
    auto& f = L.fields[static_cast<size_t>(i)];
    // A note can only add: the default Value leaves `holds` alone, and `secret` once set stays
    // set.
    if (n.holds != Holds::Value) f.holds = n.holds;
    f.secret = f.secret || n.secret;
  }
  for (const auto& k : keys) {
    KeyDesc d;
    d.name = k.name;
    d.attrs = k.attrs;
    for (const char* p : k.parts) {
      std::string_view part = p;
      // A leading "-" marks a descending component and must go before the lookup: "-DATE" is the
      // field DATE, descending.
      bool desc = !part.empty() && part.front() == '-';
      if (desc) part.remove_prefix(1);
      int i = L.fieldIndex(part);
      if (i < 0) declarationError("unknown key component", part);
      d.parts.push_back({static_cast<uint16_t>(i), desc});
    }
    L.keys.push_back(std::move(d));
  }
  return L;
}

namespace access {

long long getInteger(const void* b, const FieldDesc& f) {
  switch (f.type) {
    case FieldType::Byte: return at<Byte>(b, f)->v;
    case FieldType::UShort: return at<UShort>(b, f)->v;
    case FieldType::Long: return at<Long>(b, f)->v;
    case FieldType::ULong: return at<ULong>(b, f)->v;
    case FieldType::Date: return at<Date>(b, f)->v;
    case FieldType::Time: return at<Time>(b, f)->v;
    case FieldType::Decimal: return getDecimal(b, f).toInteger();
    // Texts answer 0 here whatever they contain; getDecimal is the one that parses them.
    default: return 0;
  }
}

void setInteger(void* b, const FieldDesc& f, long long v) {
  switch (f.type) {
    case FieldType::Byte: at<Byte>(b, f)->v = saturate<uint8_t>(v); break;
    case FieldType::UShort: at<UShort>(b, f)->v = saturate<uint16_t>(v); break;
    case FieldType::Long: at<Long>(b, f)->v = saturate<int32_t>(v); break;
    case FieldType::ULong: at<ULong>(b, f)->v = saturate<uint32_t>(v); break;
    case FieldType::Date: at<Date>(b, f)->v = saturate<int32_t>(v); break;
    case FieldType::Time: at<Time>(b, f)->v = saturate<int32_t>(v); break;
    case FieldType::Decimal: setDecimal(b, f, Decimal(v)); break;
    default: break;
  }
}

Decimal getDecimal(const void* b, const FieldDesc& f) {
  if (f.type == FieldType::Decimal) return Decimal::fromScaled(*at<int64_t>(b, f), f.places);
  if (f.type == FieldType::String || f.type == FieldType::Memo) {
    auto d = Decimal::parse(getText(b, f));
    // A text that isn't a number counts as a default Decimal, without an error.
    return d ? *d : Decimal();
  }
  return Decimal(getInteger(b, f));
}

void setDecimal(void* b, const FieldDesc& f, const Decimal& v) {
  if (f.type == FieldType::Decimal) {
    // The scaled value stays in 128 bits until it is capped, since it may not fit int64_t before
    // that. With 3 bytes and two places, 1234.5 scales to 123450 and is held at 99999.
    core::Int128 s = v.scaledTo(f.places);
    int64_t mx = maxMantissa(f);
    if (s > mx) s = mx;
    if (s < -mx) s = -mx;
    *at<int64_t>(b, f) = static_cast<int64_t>(s);
  } else if (f.type == FieldType::String || f.type == FieldType::Memo) {
    setText(b, f, v.toString());
  } else {
    // Rounding comes first, as the integer setters take whole numbers; setInteger then caps the
    // result.
    setInteger(b, f, v.rounded(0).toInteger());
  }
}

// A text is stored as a 16-bit length followed by its bytes. The view points into the buffer, so
// it changes or goes with it.
std::string_view getText(const void* b, const FieldDesc& f) {
  if (f.type != FieldType::String && f.type != FieldType::Memo) return {};
  const char* base = static_cast<const char*>(b) + f.memberOffset;
  uint16_t len;
  std::memcpy(&len, base, sizeof len);
  // The bytes start at the same offset whatever the field's capacity, so the one-character type
  // serves for all.
  return {base + offsetof(StringField<1>, buf), len};
}

void setText(void* b, const FieldDesc& f, std::string_view s) {
  if (f.type != FieldType::String && f.type != FieldType::Memo) return;
  s = core::leftChars(s, f.chars);
  if (s.size() > 4u * f.chars) s = s.substr(0, 4u * f.chars);  // bytes that are not valid UTF-8
  // Trimming after the cut also removes blanks the cut left at the end: "ABCD EF" in 5 characters
  // is stored as "ABCD".
  s = core::trimRight(s);
  char* base = static_cast<char*>(b) + f.memberOffset;
  uint16_t len = static_cast<uint16_t>(s.size());
  std::memcpy(base, &len, sizeof len);
  std::memcpy(base + offsetof(StringField<1>, buf), s.data(), s.size());
}

// A zero number, date or time counts as empty, just like a text of length zero.
bool isEmpty(const void* b, const FieldDesc& f) {
  switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: return getText(b, f).empty();
    case FieldType::Decimal: return *at<int64_t>(b, f) == 0;
    default: return getInteger(b, f) == 0;
  }
}

void clear(void* b, const RecordLayout& layout) {
  for (const auto& f : layout.fields) {
    switch (f.type) {
      case FieldType::String:
      case FieldType::Memo: {
        // A zero length is enough to empty a text, because getText reads no further than the
        // length.
        uint16_t zero = 0;
        std::memcpy(static_cast<char*>(b) + f.memberOffset, &zero, sizeof zero);
        break;
      }
      case FieldType::Decimal: *at<int64_t>(b, f) = 0; break;
      default: setInteger(b, f, 0); break;
    }
  }
}

}  // namespace access
}  // namespace platform::tables
