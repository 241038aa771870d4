#pragma once
// Variables by name: what window controls show ("use" names) and what filter expressions read.
//
// A Var is a reference to one typed variable: a field of a record buffer, or a standalone
// variable of the same field types (tables::Byte, Long, DecimalField<5,2>, StringField<20>...).
// Names are looked up without letter case: "GLOBAL_MULT", a window's "LOCAL_PASSE", and
// "PREFIX:FIELD" for the fields of a bound record buffer ("RES:ETAT").

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/decimal.h"
#include "platform/tables/declaration.h"

namespace platform::ui {

using core::Decimal;

// A number or a text.
struct Value {
  bool isText = false;
  Decimal number;
  std::string text;
  static Value ofNumber(Decimal d) { return Value{false, d, {}}; }
  static Value ofText(std::string s) { return Value{true, {}, std::move(s)}; }
};

class Var {
 public:
  Var() = default;
  Var(void* base, const tables::FieldDesc* desc) : base_(base), desc_(desc) {}
  // A standalone variable of a field type: Var::of(globals.GLOBAL_MULT).
  template <class F>
  static Var of(F& field) {
    static const tables::FieldDesc kDesc = tables::describe<F>("", 0);
    return Var(&field, &kDesc);
  }

  bool valid() const { return base_ != nullptr; }
  bool isText() const;
  const tables::FieldDesc& desc() const { return *desc_; }
  const void* address() const { return static_cast<const char*>(base_) + desc_->memberOffset; }

  Decimal number() const;  // a text variable reads as the number it spells, else 0
  long long integer() const;
  std::string_view text() const;  // only for text variables
  std::string toText() const;     // any variable as text (numbers in their shortest form)
  Value get() const;
  // Stores a value, converting numbers and texts; false (nothing stored) when a number does not
  // fit the variable's range (a BYTE given 300, an unsigned one given -1).
  bool set(const Value& v);
  bool setNumber(const Decimal& d);
  void setText(std::string_view s);
  // Whether the number fits the variable's range and places.
  bool fits(const Decimal& d) const;

  friend bool operator==(const Var& a, const Var& b) { return a.base_ == b.base_ && a.desc_ == b.desc_; }

 private:
  void* base_ = nullptr;
  const tables::FieldDesc* desc_ = nullptr;
};

// A scope of names: its own variables and record buffers, then its parent's.
class Names {
 public:
  explicit Names(const Names* parent = nullptr) : parent_(parent) {}

  void setParent(const Names* parent) { parent_ = parent; }
  void bind(std::string_view name, Var v);
  template <class F>
  void bind(std::string_view name, F& field) {
    bind(name, Var::of(field));
  }
  // Every field of a record buffer, as "PREFIX:FIELD" (or plain "FIELD" with an empty prefix).
  void bindRecord(std::string_view prefix, void* buffer, const tables::RecordLayout& layout);
  template <class Rec>
  void bindRecord(std::string_view prefix, Rec& rec) {
    bindRecord(prefix, &rec, Rec::layout());
  }
  void unbindRecord(std::string_view prefix);
  // Asked for a name that nothing bound knows (the table catalogue answers "PREFIX:FIELD").
  void setResolver(std::function<std::optional<Var>(std::string_view)> r) { resolver_ = std::move(r); }

  std::optional<Var> find(std::string_view name) const;

 private:
  struct Record {
    std::string prefix;  // upper case
    void* buffer;
    const tables::RecordLayout* layout;
  };
  const Names* parent_;
  std::unordered_map<std::string, Var> vars_;  // upper-case names
  std::vector<Record> records_;
  std::function<std::optional<Var>(std::string_view)> resolver_;
};

std::string upperName(std::string_view s);

}  // namespace platform::ui
