/*
 * Compiles a filter typed as text into an expression tree and tests it against the current values
 * of its variables. FilterParser appends nodes to a flat vector in which children are referred to
 * by index, and compile() keeps them only if the whole text was read. matches() then walks the
 * tree from root_: truth() answers conditions, eval() answers values, and each hands over to the
 * other for the nodes it does not handle. A blank filter has no nodes and matches; a refused one
 * has none either, so the result of compile() must be checked before matches() is relied on.
 */
#include "platform/ui/filter.h"

#include <algorithm>
#include <cctype>

#include "platform/core/clock.h"
#include "platform/core/text.h"

namespace platform::ui {

namespace {

bool isNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are accepted so that accented letters in UTF-8 can be part of a name. A
  // colon or a digit may continue a name but not start one.
  return std::isalnum(u) || c == '_' || c == ':' || u >= 0x80;
}

bool isNameStart(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalpha(u) || c == '_' || u >= 0x80;
}

}  // namespace

// Recursive descent over the text:
//   or   := and { OR and }
//   and  := not { AND not }
//   not  := NOT not | cmp
//   cmp  := sum [ (= | <> | < | <= | > | >=) sum ]
//   sum  := unary { (+ | -) unary }
//   unary:= - unary | primary
//   primary := number | 'text' | name | name ( args ) | ( or )
// The nesting of the text (parentheses, NOT, signs, function values) and the depth of the
// compiled expression are both held within kMaxDepth, so that neither the parser nor the test
// of a record can run out of stack on a crafted filter.
class FilterParser {
 public:
  FilterParser(Filter& f, std::string_view text, const Names& names) : f_(f), s_(text), names_(names) {}

  bool parse() {
    f_.root_ = parseOr();
    if (failed_) return false;
    skip();
    if (i_ < s_.size()) return fail("caractère inattendu « " + std::string(1, s_[i_]) + " »");
    return true;
  }

 private:
  using Op = Filter::Op;
  static constexpr int kMaxDepth = 200;

  // One more level of the text's nesting while alive; false (the filter refused) beyond the limit.
  struct Nested {
    // The destructor gives the level back on every return path, so the object must live as long as
    // the recursive call it counts. Check ok() before going deeper.
    explicit Nested(FilterParser& p) : p_(p) { ++p_.nest_; }
    ~Nested() { --p_.nest_; }
    bool ok() const { return p_.nest_ <= kMaxDepth || p_.tooDeep(); }
    FilterParser& p_;
  };
  bool tooDeep() { return fail("filtre trop imbriqué (plus de " + std::to_string(kMaxDepth) + " niveaux)"); }

  bool fail(const std::string& why) {
    // Only the first error is kept, since those that follow are mere consequences of it. The
    // position is i_ + 1, counted in bytes, which is why some callers move i_ back to the start of
    // a name before they fail: in "A ? 1", with A known, the "?" is reported at position 3.
    if (!failed_) {
      failed_ = true;
      std::string shown(core::leftChars(s_, 200));
      if (shown.size() < s_.size()) shown += "…";
      f_.error_ =
          "Filtre incorrect : " + why + " (position " + std::to_string(i_ + 1) + ") dans « " + shown + " »";
    }
    return false;
  }

  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }

  // A keyword (AND, OR, NOT) standing as a whole word here.
  bool keyword(std::string_view kw) {
    skip();
    if (s_.size() - i_ < kw.size()) return false;
    // Only the text is put in upper case, so kw must be given in capitals.
    for (size_t k = 0; k < kw.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(s_[i_ + k])) != kw[k]) return false;
    // Keeps a name such as ORDER from being read as OR followed by DER.
    if (i_ + kw.size() < s_.size() && isNameChar(s_[i_ + kw.size()])) return false;
    i_ += kw.size();
    return true;
  }

  bool symbol(std::string_view sym) {
    skip();
    if (s_.substr(i_, sym.size()) != sym) return false;
    i_ += sym.size();
    return true;
  }

  int depthOf(int i) const {
    // An absent child (-1) counts as depth 0, and so does the index 0 returned after a failure
    // when no node exists yet.
    return i >= 0 && static_cast<size_t>(i) < depth_.size() ? depth_[static_cast<size_t>(i)] : 0;
  }
  int add(Filter::Node n) {
    // Nested does not see long chains, because "1+1+1" is read by a loop, yet each sign puts the
    // tree one level deeper on the left. A number has depth 1, so 199 additions reach 200 and
    // pass, and one more is refused.
    int d = 1 + std::max({depthOf(n.a), depthOf(n.b), depthOf(n.c)});
    if (d > kMaxDepth && !failed_) tooDeep();
    f_.nodes_.push_back(std::move(n));
    // depth_ grows in step with nodes_, so one index serves both.
    depth_.push_back(d);
    return static_cast<int>(f_.nodes_.size()) - 1;
  }
  int add(Op op, int a, int b = -1, int c = -1) {
    Filter::Node n;
    n.op = op, n.a = a, n.b = b, n.c = c;
    return add(std::move(n));
  }

  // Known from the node alone, before any value is read. The index must be that of a real node,
  // hence the failed_ test that callers make first.
  bool textNode(int n) const {
    const auto& node = f_.nodes_[static_cast<size_t>(n)];
    return node.op == Op::Text || (node.op == Op::Variable && node.var.isText());
  }

  int parseOr() {
    int l = parseAnd();
    while (!failed_ && keyword("OR")) l = add(Op::Or, l, parseAnd());
    return l;
  }

  int parseAnd() {
    int l = parseNot();
    while (!failed_ && keyword("AND")) l = add(Op::And, l, parseNot());
    return l;
  }

  int parseNot() {
    if (keyword("NOT")) {
      // NOT binds more loosely than a comparison: NOT A = 1 means NOT (A = 1).
      Nested level(*this);
      if (!level.ok()) return 0;
      return add(Op::Not, parseNot());
    }
    return parseCmp();
  }

  int parseCmp() {
    int l = parseSum();
    if (failed_) return l;
    // The two-character signs come first; otherwise "<=" would be taken as "<" and the "=" left
    // over would be refused as a value.
    static const std::pair<const char*, Op> kOps[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                      {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
    for (const auto& [sym, op] : kOps)
      if (symbol(sym)) return add(op, l, parseSum());
    // At most one comparison is read per level, so in "1 < 2 < 3" the second "<" is left over and
    // parse() refuses it.
    return l;
  }

  int parseSum() {
    int l = parseUnary();
    for (;;) {
      if (failed_) return l;
      Op op;
      if (symbol("+")) op = Op::Add;
      else if (symbol("-")) op = Op::Sub;
      else return l;
      int r = parseUnary();
      if (!failed_ && (textNode(l) || textNode(r))) fail("« + » et « - » ne portent que sur des nombres");
      l = add(op, l, r);
    }
  }

  int parseUnary() {
    if (symbol("-")) {
      Nested level(*this);
      if (!level.ok()) return 0;
      int a = parseUnary();
      if (!failed_ && textNode(a)) fail("« - » ne porte que sur un nombre");
      return add(Op::Neg, a);
    }
    return parsePrimary();
  }

  int parsePrimary() {
    skip();
    if (i_ >= s_.size()) return fail("valeur attendue en fin de filtre"), 0;
    char c = s_[i_];
    if (c == '(') {
      ++i_;
      Nested level(*this);
      if (!level.ok()) return 0;
      // Parentheses add no node; they only restart at the lowest precedence.
      int e = parseOr();
      if (!failed_ && !symbol(")")) fail("« ) » attendu");
      return e;
    }
    if (c == '\'') return parseText();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return parseNumber();
    if (isNameStart(c)) return parseName();
    return fail("valeur attendue à la place de « " + std::string(1, c) + " »"), 0;
  }

  int parseText() {
    ++i_;
    std::string t;
    for (;;) {
      if (i_ >= s_.size()) return fail("texte sans apostrophe de fin"), 0;
      if (s_[i_] == '\'') {
        // A doubled apostrophe stands for one: 'l''eau' gives l'eau.
        if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
          t += '\'';
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      t += s_[i_++];
    }
    Filter::Node n;
    n.op = Op::Text;
    n.text = std::move(t);
    return add(std::move(n));
  }

  int parseNumber() {
    size_t start = i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
    auto d = Decimal::parse(s_.substr(start, i_ - start));
    if (!d) return fail("nombre mal écrit"), 0;
    // Refuses "12AB" instead of reading 12 and then stumbling on a name.
    if (i_ < s_.size() && isNameStart(s_[i_])) return fail("nombre mal écrit"), 0;
    Filter::Node n;
    n.op = Op::Number;
    n.number = *d;
    return add(std::move(n));
  }

  int parseName() {
    size_t start = i_;
    while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
    std::string name(s_.substr(start, i_ - start));
    std::string up = upperName(name);
    // A name followed by "(" is always taken as a function, so a variable called TODAY can still
    // be used without parentheses.
    if (symbol("(")) {
      if (up == "TODAY") {
        if (!symbol(")")) fail("TODAY() ne prend pas de valeur");
        return add(Op::Today, -1);
      }
      if (up == "INRANGE") {
        Nested level(*this);
        if (!level.ok()) return 0;
        int x = parseOr();
        if (!failed_ && !symbol(",")) fail("INRANGE attend trois valeurs séparées par des virgules");
        // After a failure the remaining arguments are not parsed; the 0 is a placeholder that is
        // never evaluated, as compile() drops the nodes.
        int lo = failed_ ? 0 : parseOr();
        if (!failed_ && !symbol(",")) fail("INRANGE attend trois valeurs séparées par des virgules");
        int hi = failed_ ? 0 : parseOr();
        if (!failed_ && !symbol(")")) fail("« ) » attendu après les trois valeurs d'INRANGE");
        return add(Op::InRange, x, lo, hi);
      }
      i_ = start;
      return fail("fonction inconnue « " + name + " »"), 0;
    }
    if (up == "AND" || up == "OR" || up == "NOT") {
      i_ = start;
      return fail("valeur attendue avant « " + name + " »"), 0;
    }
    auto v = names_.find(name);
    if (!v) {
      i_ = start;
      return fail("nom inconnu « " + name + " »"), 0;
    }
    Filter::Node n;
    n.op = Op::Variable;
    n.var = *v;
    return add(std::move(n));
  }

  Filter& f_;
  std::string_view s_;
  const Names& names_;
  size_t i_ = 0;
  bool failed_ = false;
  int nest_ = 0;
  std::vector<int> depth_;  // of each node: the longest path to a leaf
};

bool Filter::compile(std::string_view text, const Names& names) {
  clear();
  // Kept even when the filter is refused, as is the error, until the next compile() or clear().
  text_ = std::string(text);
  if (core::trim(text).empty()) return true;
  FilterParser p(*this, text, names);
  if (!p.parse()) {
    nodes_.clear();
    root_ = -1;
    return false;
  }
  return true;
}

void Filter::clear() {
  nodes_.clear();
  root_ = -1;
  text_.clear();
  error_.clear();
}

// The empty test must come first: root_ is then -1, which is no index.
bool Filter::matches() const { return nodes_.empty() || truth(root_); }

int Filter::compare(const Val& x, const Val& y) {
  if (x.isText && y.isText) return core::comparePadded(x.text, y.text);
  if (x.isText != y.isText) {
    const Val& t = x.isText ? x : y;
    auto d = Decimal::parse(t.text);
    // Text against a number is compared as numbers when the text reads as one, so '12' equals 12.
    // Other text is compared as text with the number written out, 'abc' against "12", and blank
    // text that does not parse takes the value of Decimal(). Each branch keeps x on the left so
    // that the sign stays right.
    if (!d && !core::trim(t.text).empty()) {
      std::string other = (x.isText ? y : x).number.toString();
      return x.isText ? core::comparePadded(x.text, other) : core::comparePadded(other, y.text);
    }
    Decimal dx = x.isText ? (d ? *d : Decimal()) : x.number;
    Decimal dy = y.isText ? (d ? *d : Decimal()) : y.number;
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
}

Filter::Val Filter::eval(int i) const {
  const Node& n = nodes_[static_cast<size_t>(i)];
  Val v;
  switch (n.op) {
    case Op::Number: v.number = n.number; return v;
    case Op::Text: v.isText = true, v.text = n.text; return v;
    case Op::Variable:
      // The variable is read at each evaluation, so one compiled filter follows its changing
      // values.
      if (n.var.isText()) v.isText = true, v.text = n.var.text();
      else v.number = n.var.number();
      return v;
    case Op::Today: v.number = Decimal(static_cast<long long>(core::today())); return v;
    case Op::Neg: v.number = -eval(n.a).number; return v;
    case Op::Add: v.number = eval(n.a).number + eval(n.b).number; return v;
    case Op::Sub: v.number = eval(n.a).number - eval(n.b).number; return v;
    // A condition used as a value counts 1 or 0, so (A = 1) + (B = 1) = 1 holds when exactly one
    // of the two does. Every op must have its own case in eval() or in truth(): one missing from
    // both would send the two defaults calling each other without end.
    default: v.number = Decimal(truth(i) ? 1 : 0); return v;
  }
}

bool Filter::truth(int i) const {
  const Node& n = nodes_[static_cast<size_t>(i)];
  switch (n.op) {
    case Op::Eq: return compare(eval(n.a), eval(n.b)) == 0;
    case Op::Ne: return compare(eval(n.a), eval(n.b)) != 0;
    case Op::Lt: return compare(eval(n.a), eval(n.b)) < 0;
    case Op::Le: return compare(eval(n.a), eval(n.b)) <= 0;
    case Op::Gt: return compare(eval(n.a), eval(n.b)) > 0;
    case Op::Ge: return compare(eval(n.a), eval(n.b)) >= 0;
    case Op::And: return truth(n.a) && truth(n.b);
    case Op::Or: return truth(n.a) || truth(n.b);
    case Op::Not: return !truth(n.a);
    case Op::InRange: {
      Val x = eval(n.a);
      // Both bounds are included: INRANGE(5, 1, 5) is true. The upper one is evaluated only if the
      // lower one holds.
      return compare(eval(n.b), x) <= 0 && compare(x, eval(n.c)) <= 0;
    }
    default: {
      Val v = eval(i);
      // A bare value used as a condition is true when it is a text that is not blank or a number
      // other than zero.
      return v.isText ? !core::trim(v.text).empty() : !v.number.isZero();
    }
  }
}

}  // namespace platform::ui
