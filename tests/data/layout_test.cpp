// Every declaration against the table descriptions: field names, types and offsets in order,
// record lengths, keys with their components and attributes, memos, and the catalogue entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "data/catalogue.h"
#include "data/expected_layouts.h"

namespace {

using platform::tables::FieldDesc;
using platform::tables::FieldType;
using platform::tables::Folder;
using platform::tables::Holds;
using platform::tables::RecordLayout;
using platform::tables::TableDecl;

// Writes a type the way the table descriptions do. A decimal shows its storage bytes and its
// places, so 5 bytes with 2 places give "DECIMAL(5,2)", while strings and memos show their
// characters. A type not listed gives "?", which fails the comparison.
std::string typeText(const FieldDesc& f) {
  switch (f.type) {
    case FieldType::Byte: return "BYTE";
    case FieldType::UShort: return "USHORT";
    case FieldType::Long: return "LONG";
    case FieldType::ULong: return "ULONG";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::Decimal:
      return "DECIMAL(" + std::to_string(f.bytes) + "," + std::to_string(f.places) + ")";
    case FieldType::String: return "STRING(" + std::to_string(f.chars) + ")";
    case FieldType::Memo: return "MEMO(" + std::to_string(f.chars) + ")";
  }
  return "?";
}

// The result points into the layout's own field list and keeps its order, so the layout has to
// outlive it.
std::vector<const FieldDesc*> fixedFields(const RecordLayout& L) {
  std::vector<const FieldDesc*> out;
  for (const auto& f : L.fields)
    if (!f.isMemo()) out.push_back(&f);
  return out;
}

// The other half of the split made by fixedFields: each field of a layout falls in exactly one of
// the two lists.
std::vector<const FieldDesc*> memoFields(const RecordLayout& L) {
  std::vector<const FieldDesc*> out;
  for (const auto& f : L.fields)
    if (f.isMemo()) out.push_back(&f);
  return out;
}

// "NUM_CHAMBRE ascending, DATE_DEBUT descending" as the declaration renders its components.
std::string componentsText(const RecordLayout& L, const platform::tables::KeyDesc& k) {
  // A key part names its field by position in the layout's list, so the name is looked up there.
  // Parts are joined in key order, since the same fields in another order make a different key.
  std::string s;
  for (const auto& p : k.parts) {
    if (!s.empty()) s += ", ";
    s += L.fields[p.field].name + (p.descending ? " descending" : " ascending");
  }
  return s;
}

// The attribute byte a description's words stand for.
uint8_t attributesOf(std::string text) {
  // The value before any word is read. "duplicates, empty left out" then gives 0x04 + 0x01 + 0x02
  // = 0x07, and "unique, 0x10" gives 0x14. The words "unique" and "auto-numbered" are accepted but
  // add nothing, and an unknown word fails the test instead of being passed over.
  uint8_t a = 0x04;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, ',')) {
    // Splitting at the comma leaves the blank that follows it at the front of the next word, where
    // it would spoil the comparisons.
    word.erase(0, word.find_first_not_of(' '));
    if (word == "duplicates") a |= 0x01;
    else if (word == "empty left out") a |= 0x02;
    else if (word == "0x10") a |= 0x10;
    else if (word != "unique" && word != "auto-numbered") ADD_FAILURE() << "attribute " << word;
  }
  return a;
}

// An alias is first traced to the declaration of its file, because the expected layouts are listed
// by file: RESA2 is looked up as RESA. Gives null when no layout has that label.
const expected::Layout* expectedLayout(const TableDecl& d) {
  const TableDecl& file = data::fileDecl(d);
  for (const auto& e : expected::layouts())
    if (std::string(e.label) == file.label) return &e;
  return nullptr;
}

TEST(Layouts, EveryLayoutHasTheDescribedFieldsKeysAndMemos) {
  ASSERT_EQ(expected::layouts().size(), 38u);
  for (const auto& e : expected::layouts()) {
    SCOPED_TRACE(e.label);
    const TableDecl* d = data::findDecl(e.label);
    ASSERT_NE(d, nullptr);
    const RecordLayout& L = d->layout();
    EXPECT_EQ(L.recordBytes, e.recordBytes);

    auto fixed = fixedFields(L);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(fixed.size(), e.fields.size());
    for (size_t i = 0; i < fixed.size(); ++i) {
      SCOPED_TRACE(e.fields[i].name);
      EXPECT_EQ(fixed[i]->name, e.fields[i].name);
      EXPECT_EQ(typeText(*fixed[i]), e.fields[i].type);
      // This is the place in the stored record. The place in the buffer in memory is a separate
      // number, checked further down.
      EXPECT_EQ(fixed[i]->recordOffset, e.fields[i].offset);
    }
    // Memos follow the fixed fields and are not part of the fixed record.
    auto memos = memoFields(L);
    ASSERT_EQ(memos.size(), e.memos.size());
    for (size_t i = 0; i < memos.size(); ++i) {
      EXPECT_EQ(memos[i]->name, e.memos[i].name);
      EXPECT_EQ(memos[i]->chars, e.memos[i].chars);
      EXPECT_EQ(memos[i]->bytes, 0);
      // Comparing addresses proves the order: the memos come right after the last fixed field in
      // the list, with nothing in between.
      EXPECT_EQ(&L.fields[fixed.size() + i], memos[i]);
    }

    ASSERT_EQ(L.keys.size(), e.keys.size());
    for (size_t i = 0; i < L.keys.size(); ++i) {
      SCOPED_TRACE(e.keys[i].name);
      EXPECT_EQ(L.keys[i].name, e.keys[i].name);
      // Keys are compared position by position, so their order in the layout counts as well as
      // their content.
      EXPECT_EQ(componentsText(L, L.keys[i]), e.keys[i].components);
      EXPECT_EQ(L.keys[i].attrs, attributesOf(e.keys[i].attributes));
    }

    // The buffer holds every field apart, in declaration order.
    for (size_t i = 1; i < L.fields.size(); ++i)
      EXPECT_GT(L.fields[i].memberOffset, L.fields[i - 1].memberOffset);
    EXPECT_LE(L.fields.back().memberOffset, L.bufferSize);
  }
}

// Splits a file description into its folder and the quoted name: REP_TRAVAIL + "RESA.tps" gives
// Folder::Travail and RESA.tps. For a work file the quotes also enclose the backslash, so it
// belongs to the name. The quoted part is taken only after a known beginning has matched; other
// text is reported as a failure.
std::pair<Folder, std::string> folderOf(const std::string& text) {
  auto quoted = [&] {
    auto a = text.find('"'), b = text.find('"', a + 1);
    return text.substr(a + 1, b - a - 1);
  };
  if (text.rfind("REP_TRAVAIL", 0) == 0) return {Folder::Travail, quoted()};
  if (text.rfind("REP_GESTION", 0) == 0) return {Folder::Gestion, quoted()};
  if (text.rfind("REP_CAISSE", 0) == 0) return {Folder::Caisse, quoted()};
  if (text.rfind("current folder", 0) == 0) return {Folder::CurrentFolder, quoted()};
  if (text.rfind("fixed", 0) == 0) return {Folder::Fixed, quoted()};
  ADD_FAILURE() << "file " << text;
  return {Folder::Fixed, ""};
}

// Both lists are walked with the same index, so a declaration in the wrong place fails even when
// it is otherwise correct. The row's counts are a second check on the layout, independent of the
// detailed field lists.
TEST(Catalogue, FortySevenDeclarationsInRegistrationOrder) {
  const auto& rows = expected::catalogueRows();
  auto cat = data::catalogue();
  ASSERT_EQ(rows.size(), 47u);
  ASSERT_EQ(cat.size(), 47u);
  std::map<std::string, const expected::CatalogueRow*> byLabel;
  for (const auto& r : rows) byLabel[r.label] = &r;

  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const TableDecl& d = *cat[i];
    SCOPED_TRACE(r.label);
    EXPECT_STREQ(d.label, r.label);
    EXPECT_STREQ(d.prefix, r.prefix);
    EXPECT_EQ(d.layoutNumber, r.layout);
    EXPECT_EQ(d.secondDriverAttr, r.r);
    const RecordLayout& L = d.layout();
    EXPECT_EQ(L.recordBytes, r.recordBytes);
    EXPECT_EQ(static_cast<int>(fixedFields(L).size()), r.fields);
    EXPECT_EQ(static_cast<int>(L.keys.size()), r.keys);
    EXPECT_EQ(static_cast<int>(memoFields(L).size()), r.memos);

    std::string file = r.file;
    // A description such as "as RESA" marks an alias, and skipping its first three characters
    // leaves the name of the primary table.
    if (file.rfind("as ", 0) == 0) {
      // An alias: the file, name and layout of its file, its own prefix.
      ASSERT_STREQ(d.aliasOf, r.aliasOf);
      EXPECT_EQ(file.substr(3), r.aliasOf);
      const TableDecl* primary = data::findDecl(d.aliasOf);
      ASSERT_NE(primary, nullptr);
      // The primary is not an alias itself, so one step always leads to the file.
      EXPECT_EQ(primary->aliasOf, nullptr);
      // Compared without being called: the alias uses the primary's layout itself, not a second
      // one that happens to look the same.
      EXPECT_EQ(d.layout, primary->layout);
      EXPECT_EQ(d.folder, primary->folder);
      EXPECT_STREQ(d.fileName, primary->fileName);
      EXPECT_EQ(d.layoutNumber, primary->layoutNumber);
      EXPECT_EQ(d.encrypted, primary->encrypted);
      EXPECT_STRNE(d.prefix, primary->prefix);
      EXPECT_EQ(&data::fileDecl(d), primary);
    } else {
      EXPECT_EQ(d.aliasOf, nullptr);
      EXPECT_STREQ(r.aliasOf, "");
      auto [folder, name] = folderOf(file);
      EXPECT_EQ(d.folder, folder);
      EXPECT_EQ(d.fileName, name);
      EXPECT_EQ(&data::fileDecl(d), &d);
    }
    // MAGASIN is the single table that is not created when its file is missing.
    EXPECT_EQ(d.createWhenMissing, std::string(r.label) != "MAGASIN");
    // The alias has to agree with its table on encryption, as both open the same file.
    EXPECT_EQ(d.encrypted, std::string(r.label) == "HOTEL" || std::string(r.label) == "HOTEL2");
    EXPECT_EQ(expectedLayout(d) != nullptr, true);
  }
}

TEST(Catalogue, NamesInMessages) {
  // Just the four tables with a fixed file name carry a name for messages, and it need not be the
  // file name: CHFORFAIT is shown in full although its file is CHFORFAI. The others leave it null.
  const std::map<std::string, std::string> fixed = {{"CAISSEH", "CAISSEH"},
                                                    {"CHFORFAIT", "CHFORFAIT"},
                                                    {"STAT_DISPO", "STAT_DISPO"},
                                                    {"LG_TYPE_CLIENT", "LGTYPCLI.TPS"}};
  for (const TableDecl* d : data::catalogue()) {
    auto it = fixed.find(d->label);
    if (it == fixed.end()) EXPECT_EQ(d->messageName, nullptr) << d->label;
    else EXPECT_STREQ(d->messageName, it->second.c_str()) << d->label;
  }
}

// Keeps two sets of totals. One counts the 47 declarations, the other leaves out the 9 aliases and
// so covers the 38 files. The aliases account for the difference, for example 12 - 7 = 5 memos. A
// field added to or dropped from a layout shows here even if the expected lists were changed along
// with it.
TEST(Catalogue, TotalsOverFilesAndAliases) {
  int files = 0, fields = 0, keys = 0, memos = 0, allFields = 0, allKeys = 0, allMemos = 0;
  uint32_t bytes = 0;
  std::set<std::pair<int, std::string>> names;
  for (const TableDecl* d : data::catalogue()) {
    const RecordLayout& L = d->layout();
    int f = static_cast<int>(fixedFields(L).size()), m = static_cast<int>(memoFields(L).size());
    int k = static_cast<int>(L.keys.size());
    allFields += f;
    allKeys += k;
    allMemos += m;
    if (d->aliasOf != nullptr) continue;
    ++files;
    fields += f;
    keys += k;
    memos += m;
    bytes += L.recordBytes;
    // No two files may share both folder and name, or two tables would write to one file. Aliases
    // do share them, which is why they are skipped above.
    EXPECT_TRUE(names.insert({static_cast<int>(d->folder), d->fileName}).second) << d->label;
  }
  EXPECT_EQ(files, 38);
  EXPECT_EQ(fields, 955);
  EXPECT_EQ(keys, 157);
  EXPECT_EQ(memos, 7);
  EXPECT_EQ(bytes, 18792u);
  EXPECT_EQ(allFields, 1250);
  EXPECT_EQ(allKeys, 204);
  EXPECT_EQ(allMemos, 12);
}

TEST(Layouts, DayNumbersTimeValuesAndSecrets) {
  struct Note {
    const char* table;
    const char* field;
    Holds holds;
    bool secret;
  };
  // Lists the fields whose meaning or secrecy does not follow from their type. A field added here
  // must match its declaration, and one left out is held to the general rule at the end of the
  // test.
  const Note notes[] = {
      {"RESA", "DATE_OPTION", Holds::DayNumber, false},
      {"RESA", "NUM_CARTE_BLEUE", Holds::Value, true},
      {"PRE_REGL", "DATE", Holds::DayNumber, false},
      {"PRE_REGL", "ECHEANCE", Holds::DayNumber, false},
      {"FACTURES", "DATE", Holds::DayNumber, false},
      {"FACTURES", "ECHEANCE", Holds::DayNumber, false},
      {"FACTURES", "HEURE", Holds::TimeValue, false},
      {"LG_FACT", "DATE", Holds::DayNumber, false},
      {"LG_FACT", "HEURE", Holds::TimeValue, false},
      {"REGLEMENTS", "DATE", Holds::DayNumber, false},
      {"REGLEMENTS", "ECHEANCE", Holds::DayNumber, false},
      {"HOTEL", "MOT_DE_PASSE", Holds::Value, true},
      {"HOTEL", "PASS_MANAGER", Holds::Value, true},
      {"HOTEL", "IMPRIMANTE_FAX", Holds::Value, true},  // where the password digests live
  };
  std::set<std::pair<std::string, std::string>> noted;
  for (const auto& n : notes) {
    const FieldDesc& f = data::findDecl(n.table)->layout().field(n.field);
    EXPECT_EQ(f.holds, n.holds) << n.table << ":" << n.field;
    EXPECT_EQ(f.secret, n.secret) << n.table << ":" << n.field;
    // Remembered so that the closing sweep passes over these exceptions.
    noted.insert({n.table, n.field});
  }
  // The clear passwords of the establishment record stay as the companion program stores
  // them, masked by the data tools only.
  for (const char* f : {"PASSE", "MOT_PASSE_OUVERTURE", "PASSE_STOCK", "PASSE_SUPPR"}) {
    const FieldDesc& d = data::decl::MAGASIN.layout().field(f);
    // Secret and masked are separate properties: these fields do not carry the secret mark, yet
    // isMaskedField, which is also given the table, still answers yes.
    EXPECT_FALSE(d.secret) << f;
    EXPECT_TRUE(data::isMaskedField(data::decl::MAGASIN, d)) << f;
  }
  // Masking has to hold through an alias too, or the same value could be read in clear under the
  // second label.
  EXPECT_TRUE(data::isMaskedField(data::decl::RESA2, data::decl::RESA2.layout().field("NUM_CARTE_BLEUE")));
  EXPECT_TRUE(data::isMaskedField(data::decl::HOTEL2, data::decl::HOTEL2.layout().field("PASS_MANAGER")));
  // Ordinary fields stay readable, so a rule that simply masked everything would fail here.
  EXPECT_FALSE(data::isMaskedField(data::decl::MAGASIN, data::decl::MAGASIN.layout().field("ENSEIGNE")));
  EXPECT_FALSE(data::isMaskedField(data::decl::RESA, data::decl::RESA.layout().field("NOM_CLIENT")));

  // No other LONG field is taken for a date or a time, and nothing else is secret; DATE and
  // TIME fields hold day numbers and time values by their type.
  for (const TableDecl* d : data::catalogue()) {
    if (d->aliasOf != nullptr) continue;
    for (const auto& f : d->layout().fields) {
      // Aliases share the layout of their table, so looking at the files alone covers them and the
      // labels noted above are sufficient.
      if (noted.count({d->label, f.name})) continue;
      EXPECT_FALSE(f.secret) << d->label << ":" << f.name;
      Holds want = f.type == FieldType::Date   ? Holds::DayNumber
                   : f.type == FieldType::Time ? Holds::TimeValue
                                               : Holds::Value;
      EXPECT_EQ(f.holds, want) << d->label << ":" << f.name;
    }
  }
}

TEST(Layouts, SharedShapes) {
  // The payments of a stay have the commercial-management payments' fields but the third.
  const RecordLayout& prg = data::decl::PRE_REGL.layout();
  const RecordLayout& reg = data::decl::REGLEMENTS.layout();
  for (size_t i = 0; i < 27; ++i) {
    // The third field is the one that differs between the two tables.
    if (i == 2) continue;
    EXPECT_EQ(prg.fields[i].name, reg.fields[i].name);
    EXPECT_EQ(typeText(prg.fields[i]), typeText(reg.fields[i]));
  }
  EXPECT_EQ(prg.fields[11].name, "RÉFÉRENCE");
  // A field can also be found by its name with the table prefix, accents included, and gives the
  // same position as the plain name.
  EXPECT_EQ(prg.fieldIndex("PRG:RÉFÉRENCE"), 11);
  // COPY_PRE is PRESTATIONS without its covers.
  const RecordLayout& cpr = data::decl::COPY_PRE.layout();
  const RecordLayout& pre = data::decl::PRESTATIONS.layout();
  // Exactly one field more, which the last check of this test names.
  ASSERT_EQ(cpr.fields.size() + 1, pre.fields.size());
  for (size_t i = 0; i < cpr.fields.size(); ++i) EXPECT_EQ(cpr.fields[i].name, pre.fields[i].name);
  EXPECT_EQ(pre.fields.back().name, "COUVERTS");
}

// Copies a charge line to the work record and back into a fresh one, so a field forgotten in
// either direction differs from the original at the end.
TEST(Layouts, ChargeLineCopyKeepsEverySharedField) {
  data::PrestationsRecord pre{};
  pre.NUM_CLI = 12;
  pre.NUM_CHAMBRE = 101;
  pre.NUM_RESA = 7;
  pre.DATE = 80000;
  pre.CODE_ARTICLE = 3;
  pre.DESI_ARTICLE = "Nuitée été";
  pre.QT_ARTICLE = 2;
  // Scaled by two places, this is -123.45, which puts both the sign and the decimals to the test.
  pre.MONTANT_ARTICLE = platform::core::Decimal::fromScaled(-12345, 2);
  pre.CODE_FORFAIT = "DP";
  pre.EXTRA = 1;
  pre.TYPE_PRESTA = "F";
  pre.IGNORE = 1;
  pre.DATE_TIC = 80001;
  pre.HEURE_TIC = 3960001;
  pre.COUVERTS = 4;
  data::CopyPreRecord cpr{};
  data::copyChargeLine(pre, cpr);
  data::PrestationsRecord back{};
  // Differs both from the original's 4 and from an empty 0. The work record has no covers, so the
  // copy back must leave this 9 alone.
  back.COUVERTS = 9;
  data::copyChargeLine(cpr, back);
  const auto& L = data::decl::PRESTATIONS.layout();
  for (const auto& f : L.fields) {
    if (f.name == "COUVERTS") continue;
    EXPECT_EQ(platform::tables::access::getDecimal(&back, f), platform::tables::access::getDecimal(&pre, f))
        << f.name;
  }
  // The accented text is compared as text as well, to show that it passes through both copies
  // whole.
  EXPECT_EQ(back.DESI_ARTICLE.view(), "Nuitée été");
  EXPECT_EQ(back.COUVERTS, 9);
}

TEST(Catalogue, Relations) {
  using platform::tables::RelationMode;
  auto rel = data::relations();
  ASSERT_EQ(rel.size(), 14u);
  int cascades = 0;
  for (const auto& r : rel) {
    SCOPED_TRACE(std::string(r.parent) + " -> " + r.child);
    const TableDecl* parent = data::findDecl(r.parent);
    const TableDecl* child = data::findDecl(r.child);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    // Each relation treats a change of the linked value and a deletion in the same way, either
    // carrying both to the children or neither.
    EXPECT_EQ(r.onUpdate, r.onDelete);
    // Of the 14 relations 10 cascade, and the remaining 4 are lookups that leave the other table
    // alone.
    if (r.onDelete == RelationMode::Cascade) ++cascades;
    else EXPECT_EQ(r.onDelete, RelationMode::None);
    EXPECT_GE(child->layout().keyIndex(r.childKey), 0);
    ASSERT_EQ(r.links.size(), 1u);
    const auto& link = *r.links.begin();
    EXPECT_GE(parent->layout().fieldIndex(link.parentField), 0);
    EXPECT_GE(child->layout().fieldIndex(link.childField), 0);
    // The child's key starts with the linked field.
    const auto& key = child->layout().key(r.childKey);
    // The first key part is found by position and the linked field by name, and both must be the
    // same object. Only then do the rows belonging to one parent lie together in key order.
    EXPECT_EQ(&child->layout().fields[key.parts.front().field], &child->layout().field(link.childField));
  }
  EXPECT_EQ(cascades, 10);

  // Lists the table at the other end of each relation, whichever end the given table is: FORFAIT
  // sees LG_FORFAIT, and LG_FORFAIT sees FORFAIT.
  auto labels = [](std::string_view table) {
    std::vector<std::string> out;
    for (const auto* r : data::relationsOf(table))
      out.push_back(std::string(r->parent) == table ? r->child : r->parent);
    return out;
  };
  using V = std::vector<std::string>;
  // Compared as lists, so the order in which relations are declared is checked along with their
  // number.
  EXPECT_EQ(labels("RESA"), (V{"CLIENTS", "IMP_FAC", "PRESTATIONS", "PRE_REGL", "CHAMBRES", "ROOMING"}));
  EXPECT_EQ(labels("FACTURES"), (V{"LG_FACT", "REGLEMENTS"}));
  EXPECT_EQ(labels("FORFAIT"), (V{"ARTCOMP", "LG_FORFAIT"}));
  EXPECT_EQ(labels("LG_FORFAIT"), (V{"FORFAIT", "ARTICLES"}));
  EXPECT_EQ(labels("CHAMBRES"), (V{"RESA", "TYPE_CHAMBRE"}));
  EXPECT_EQ(labels("TYPE_CLIENT"), (V{"LG_TYPE_CLIENT"}));
  EXPECT_EQ(labels("LG_TYPE_CLIENT"), (V{"TYPE_CLIENT"}));
  EXPECT_EQ(labels("CLIENTS"), (V{"RESA"}));
  EXPECT_EQ(labels("ARTICLES"), (V{"LG_FORFAIT"}));
  for (const char* none :
       {"CAISSEH",   "MAINCOUR", "OCXCMD",     "Sous_fam",     "PREVISION", "CHCOPY",    "MAGASIN",
        "CHFORFAIT", "HOTEL",    "STAT_DISPO", "MODEREGL",     "FERIE",     "COPY_PRE",  "FERME",
        "PERIODE",   "TITRE",    "PAYS",       "TVA",          "STANDARD",  "RESA2",     "RESA3",
        "CHAMBRES2", "ROOMING2", "HOTEL2",     "PRESTATIONS2", "PRE_REGL2", "MAINCOUR2", "MAINCOUR3"})
    EXPECT_TRUE(data::relationsOf(none).empty()) << none;
  // Every relation is declared from both ends.
  size_t declared = 0;
  // Each of the 14 relations is met once from its parent and once from its child, which makes 28.
  for (const TableDecl* d : data::catalogue()) declared += data::relationsOf(d->label).size();
  EXPECT_EQ(declared, 2 * rel.size());
}

// With 47 distinct labels that are all known, the list holds every declaration exactly once. It is
// a different order from the catalogue's, so the fixed positions below are checked separately.
TEST(Catalogue, ManagerOrder) {
  auto order = data::managerOrder();
  ASSERT_EQ(order.size(), 47u);
  std::set<std::string> seen;
  for (const char* label : order) {
    EXPECT_NE(data::findDecl(label), nullptr) << label;
    EXPECT_TRUE(seen.insert(label).second) << label;
  }
  EXPECT_STREQ(order[0], "RESA");
  EXPECT_STREQ(order[19], "ARTICLES");
  EXPECT_STREQ(order[20], "LG_FACT");
  EXPECT_STREQ(order[39], "MAINCOUR2");
  EXPECT_STREQ(order[40], "PRE_REGL2");
  EXPECT_STREQ(order[46], "RESA2");
  // The last module holds the seven aliases that are not MAINCOUR's.
  for (size_t i = 40; i < 47; ++i) EXPECT_NE(data::findDecl(order[i])->aliasOf, nullptr);

  // The constant is a position in the key list, so placing a key before KeyNUM_CLI would number
  // clients by the wrong key.
  EXPECT_EQ(data::decl::CLIENTS.layout().keys.at(data::kAutoNumberedKey).name, "KeyNUM_CLI");
  // Each memo's length is given here a second time and has to match the layout. There are 7, as
  // many as the files have in total.
  for (const auto& m : data::boundMemos()) {
    const FieldDesc& f = data::findDecl(m.table)->layout().field(m.name);
    EXPECT_TRUE(f.isMemo()) << m.name;
    EXPECT_EQ(f.chars, m.chars) << m.name;
  }
  EXPECT_EQ(data::boundMemos().size(), 7u);
}

}  // namespace
