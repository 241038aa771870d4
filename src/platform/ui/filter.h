#pragma once
// Filter expressions of views: a text compiled once against the names it reads, then tested on
// every record. Nothing of the text ever reaches SQL.
//
//   names    RES:ETAT (a field of a bound record), LOCAL_DATE_DEBUT (a bound variable)
//   values   12, 1.5, 'text' ('' for a quote), TODAY() (the date when the record is tested)
//   compare  =  <>  <  <=  >  >=      numbers as numbers, texts blank-padded, a text and a
//                                     number as numbers when the text spells one
//   logic    AND  OR  NOT  ( )        (any letter case)
//   sums     +  -                     on numbers (dates are day numbers: TODAY() - 1)
//   INRANGE(x, low, high)             low <= x <= high
// A bare value is true when it is not zero or blank. Variables are read when each record is
// tested, so a bound variable changed between two refreshes takes effect at the second.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/names.h"

namespace platform::ui {

class Filter {
 public:
  Filter() = default;
  // False, with a French message in error(), when the text is malformed or names something
  // unknown; the filter is then empty.
  bool compile(std::string_view text, const Names& names);
  void clear();

  bool empty() const { return nodes_.empty(); }
  // True for an empty filter.
  bool matches() const;
  const std::string& error() const { return error_; }
  const std::string& text() const { return text_; }

 private:
  enum class Op : uint8_t {
    Number,
    Text,
    Variable,
    Today,
    Neg,
    Add,
    Sub,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    Not,
    InRange
  };
  struct Node {
    Op op;
    int a = -1, b = -1, c = -1;
    Decimal number;
    std::string text;
    Var var;
  };
  struct Val {
    bool isText = false;
    Decimal number;
    std::string_view text;
  };
  Val eval(int i) const;
  bool truth(int i) const;
  static int compare(const Val& x, const Val& y);

  friend class FilterParser;
  std::vector<Node> nodes_;
  int root_ = -1;
  std::string text_, error_;
};

}  // namespace platform::ui
