/*
 * Gives typed access to variables through references and finds those references by name. A Var
 * pairs a base address with a field description, and its reads and writes go through the table
 * access functions, so a change made through it lands in the bound buffer itself. Names holds
 * single variables and whole record buffers under upper-case keys; find() searches them in turn
 * and hands back a Var on which the caller then uses get() or set().
 */
#include "platform/ui/names.h"

#include <limits>

namespace platform::ui {

namespace acc = tables::access;
using tables::FieldType;

// Folds ASCII letters alone and leaves other bytes as they are. Binding and lookup both pass
// through here, so their keys agree.
std::string upperName(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bool Var::isText() const { return desc_->type == FieldType::String || desc_->type == FieldType::Memo; }

Decimal Var::number() const { return acc::getDecimal(base_, *desc_); }

long long Var::integer() const { return acc::getInteger(base_, *desc_); }

std::string_view Var::text() const { return acc::getText(base_, *desc_); }

std::string Var::toText() const { return isText() ? std::string(text()) : number().toString(); }

Value Var::get() const {
  if (isText()) return Value::ofText(std::string(text()));
  return Value::ofNumber(number());
}

// Whole-number types are compared after rounding to no places, so a Byte accepts 255.4 as 255 but
// refuses 256.
bool Var::fits(const Decimal& d) const {
  long long lo = 0, hi = 0;
  switch (desc_->type) {
    case FieldType::Byte: lo = 0, hi = std::numeric_limits<uint8_t>::max(); break;
    case FieldType::UShort: lo = 0, hi = std::numeric_limits<uint16_t>::max(); break;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time:
      lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
      break;
    case FieldType::ULong: lo = 0, hi = std::numeric_limits<uint32_t>::max(); break;
    case FieldType::Decimal: {
      // The limit is ten to the number of digits left before the point. With 3 bytes and 2 places
      // that is 2*3-1-2 = 3 digits, so mx is 1000: 999.99 fits, while 999.996 rounds to 1000.00
      // and does not.
      Decimal mx = Decimal::fromScaled(1, 0);
      for (int i = 0; i < 2 * desc_->bytes - 1 - desc_->places; ++i) mx = mx * 10;
      return d.abs().rounded(desc_->places) < mx;
    }
    default: return true;
  }
  Decimal r = d.rounded(0);
  return r >= Decimal(lo) && r <= Decimal(hi);
}

bool Var::setNumber(const Decimal& d) {
  if (isText()) {
    acc::setText(base_, *desc_, d.toString());
    return true;
  }
  if (!fits(d)) return false;
  acc::setDecimal(base_, *desc_, d);
  return true;
}

void Var::setText(std::string_view s) {
  if (isText()) {
    acc::setText(base_, *desc_, s);
    return;
  }
  // Text that does not parse stores zero here, whereas set() answers false for it and leaves the
  // variable alone.
  auto d = Decimal::parse(s);
  acc::setDecimal(base_, *desc_, d ? *d : Decimal());
}

bool Var::set(const Value& v) {
  if (v.isText) {
    if (isText()) {
      setText(v.text);
      return true;
    }
    auto d = v.text.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(v.text);
    return d && setNumber(*d);
  }
  return setNumber(v.number);
}

void Names::bind(std::string_view name, Var v) { vars_[upperName(name)] = v; }

// Unbinding first makes a second bind of the same prefix replace the earlier one. The buffer and
// layout are kept by address, so both must outlive the binding.
void Names::bindRecord(std::string_view prefix, void* buffer, const tables::RecordLayout& layout) {
  unbindRecord(prefix);
  records_.push_back({upperName(prefix), buffer, &layout});
}

void Names::unbindRecord(std::string_view prefix) {
  std::string p = upperName(prefix);
  std::erase_if(records_, [&](const Record& r) { return r.prefix == p; });
}

std::optional<Var> Names::find(std::string_view name) const {
  std::string up = upperName(name);
  if (auto it = vars_.find(up); it != vars_.end()) return it->second;
  auto colon = up.find(':');
  std::string_view prefix =
      colon == std::string::npos ? std::string_view() : std::string_view(up).substr(0, colon);
  std::string_view field =
      colon == std::string::npos ? std::string_view(up) : std::string_view(up).substr(colon + 1);
  // A name without a colon has an empty prefix and so matches records bound with an empty one. A
  // matching record that lacks the field does not end the search: later records, the resolver
  // (given the name as the caller wrote it) and the parent scope still get their turn.
  for (const auto& r : records_) {
    if (r.prefix != prefix) continue;
    int i = r.layout->fieldIndex(field);
    if (i >= 0) return Var(r.buffer, &r.layout->fields[static_cast<size_t>(i)]);
  }
  if (resolver_)
    if (auto v = resolver_(name)) return v;
  return parent_ ? parent_->find(name) : std::nullopt;
}

}  // namespace platform::ui
