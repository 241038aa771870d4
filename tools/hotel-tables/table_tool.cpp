#include "table_tool.h"

#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "data/catalogue.h"
#include "data/file_names.h"
#include "platform/core/errors.h"
#include "platform/ini/ini_file.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "platform/tables/transaction.h"
#include "table_csv.h"

namespace hotel_tables {
namespace tables = platform::tables;
using platform::core::errorText;

namespace {

// A declaration with a buffer of its own, opened on the application's file name.
struct OpenedTable {
  std::vector<std::max_align_t> storage;
  std::unique_ptr<tables::Table> table;
};

ToolResult fail(int code, std::string message) { return {code, std::move(message)}; }

// How long a load waits for another station's write lock.
constexpr int kWriteLockWaitSeconds = 10;

const tables::TableDecl* findTable(const std::string& label) {
  if (const auto* d = data::findDecl(label)) return d;
  for (const auto* d : data::catalogue())
    if (platform::system::sameNameNoCase(d->label, label)) return d;
  return nullptr;
}

std::string unknownTableMessage(const std::string& label) { return "Table « " + label + " » inconnue."; }

// A dump opens the file as it stands, for reading only (never created, never converted, in a
// folder it may not write to); a load opens it as the
// application's managers do (converting an older layout), creating it when the declaration
// says so or when asked to.
bool openTable(tables::FileRegistry& files, const std::string& folder, const tables::TableDecl& d,
               OpenedTable& t, std::string& error, bool forLoad, bool create) {
  platform::ini::IniFile ini(files.resolve("HOTEL.ini"));
  ini.load();
  data::TableFileNames names = data::buildFileNames(ini, folder);
  const auto& layout = d.layout();
  t.storage.assign(layout.bufferSize / sizeof(std::max_align_t) + 1, std::max_align_t{});
  t.table = std::make_unique<tables::Table>(d, t.storage.data(), files);
  t.table->setFileName(names.nameFor(d));
  t.table->clearBuffer();
  t.table->setCreateWhenMissing(forLoad && (create || d.createWhenMissing));
  if (!t.table->open(forLoad ? tables::Access::Shared : tables::Access::ReadOnly, forLoad)) {
    error = "Impossible d'ouvrir la table " + std::string(d.label) + " (" + t.table->fileName() +
            ") : " + errorText();
    return false;
  }
  return true;
}

}  // namespace

ToolResult dumpTable(const std::string& folder, const std::string& label, const std::string& key,
                     std::ostream& out) {
  const auto* d = findTable(label);
  if (!d) return fail(1, unknownTableMessage(label));
  const auto& layout = d->layout();
  int keyIndex = -1;
  if (!key.empty()) {
    keyIndex = layout.keyIndex(key);
    if (keyIndex < 0) return fail(1, "Clé « " + key + " » inconnue pour la table " + d->label + ".");
  }
  tables::FileRegistry files({.baseFolder = folder});
  files.loadOwnerPassword();
  OpenedTable t;
  std::string error;
  if (!openTable(files, folder, *d, t, error, false, false)) return fail(1, error);

  std::vector<std::string> header;
  for (const auto& f : layout.fields) header.push_back(fullFieldName(d->prefix, f));
  out << csvLine(header);
  t.table->setStart(keyIndex);
  std::vector<std::string> cells(layout.fields.size());
  while (t.table->next()) {
    for (size_t i = 0; i < layout.fields.size(); ++i)
      cells[i] = formatCell(t.table->buffer(), layout.fields[i], data::isMaskedField(*d, layout.fields[i]));
    out << csvLine(cells);
  }
  // The reason is taken before the close, which clears it.
  auto code = platform::core::errorCode();
  std::string reason = errorText();
  t.table->close();
  if (code != platform::core::Err::RecordNotAvailable && code != platform::core::Err::None)
    return fail(1, "Lecture interrompue : " + reason);
  return {};
}

ToolResult loadTable(const std::string& folder, const std::string& label, const std::string& csvPath,
                     std::ostream& out, bool create) {
  const auto* d = findTable(label);
  if (!d) return fail(1, unknownTableMessage(label));
  const auto& layout = d->layout();

  std::ifstream in(csvPath, std::ios::binary);
  if (!in) return fail(1, "Fichier « " + csvPath + " » illisible.");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::vector<std::string>> rows;
  std::string error;
  if (!parseCsv(text.str(), rows, error)) return fail(1, csvPath + " : " + error);
  if (rows.empty()) return fail(1, csvPath + " : fichier vide (ligne d'en-tête attendue).");

  // Columns are matched to fields by their full names; a column may be left out (empty field).
  std::vector<int> column;
  std::set<int> seen;
  for (const auto& name : rows[0]) {
    int index = -1;
    for (size_t i = 0; i < layout.fields.size(); ++i)
      if (platform::system::sameNameNoCase(fullFieldName(d->prefix, layout.fields[i]), name))
        index = static_cast<int>(i);
    if (index < 0) return fail(1, "Colonne « " + name + " » inconnue dans la table " + d->label + ".");
    if (!seen.insert(index).second) return fail(1, "Colonne « " + name + " » en double.");
    column.push_back(index);
  }

  // Every row is checked before anything is written.
  std::vector<std::vector<std::max_align_t>> buffers;
  const size_t words = layout.bufferSize / sizeof(std::max_align_t) + 1;
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() != column.size())
      return fail(1, "Ligne " + std::to_string(r + 1) + " : " + std::to_string(rows[r].size()) +
                         " colonnes au lieu de " + std::to_string(column.size()) + ".");
    std::vector<std::max_align_t> buf(words, std::max_align_t{});
    tables::access::clear(buf.data(), layout);
    for (size_t c = 0; c < column.size(); ++c) {
      const auto& f = layout.fields[static_cast<size_t>(column[c])];
      if (!parseCell(buf.data(), f, rows[r][c], error))
        return fail(1, "Ligne " + std::to_string(r + 1) + " : " + error + ".");
    }
    buffers.push_back(std::move(buf));
  }

  tables::FileRegistry files({.baseFolder = folder});
  files.loadOwnerPassword();
  OpenedTable t;
  if (!openTable(files, folder, *d, t, error, true, create)) return fail(1, error);

  // One transaction: every row or none. It holds the file's write lock from the checks on, so
  // that no other station adds a row between the checks and the writes.
  tables::Transaction tx({t.table.get()}, kWriteLockWaitSeconds);
  if (!tx.started()) {
    std::string reason = errorText();
    t.table->close();
    return fail(1, "Écriture impossible : " + reason + " ; rien n'a été écrit.");
  }
  auto refuse = [&](std::string message) {
    tx.rollback();
    t.table->close();
    return fail(1, std::move(message) + " ; rien n'a été écrit.");
  };

  // A row that would duplicate a unique key, in the table or in the file, refuses the load.
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const auto& key = layout.keys[k];
    if (!key.unique()) continue;
    std::map<std::vector<std::string>, size_t> inFile;
    for (size_t r = 0; r < buffers.size(); ++r) {
      std::vector<std::string> value;
      bool allEmpty = true;
      for (const auto& part : key.parts) {
        const auto& f = layout.fields[part.field];
        value.push_back(formatCell(buffers[r].data(), f));
        allEmpty = allEmpty && tables::access::isEmpty(buffers[r].data(), f);
      }
      if (allEmpty && key.excludesEmpty()) continue;
      auto where = inFile.emplace(value, r);
      std::memcpy(t.table->buffer(), buffers[r].data(), layout.bufferSize);
      if (!where.second || t.table->get(static_cast<int>(k)))
        return refuse("Ligne " + std::to_string(r + 2) + " : la clé " + key.name + " existe déjà");
      if (platform::core::errorCode() != platform::core::Err::RecordNotFound)
        return refuse("Lecture impossible : " + errorText());
    }
  }

  size_t added = 0;
  for (const auto& buf : buffers) {
    std::memcpy(t.table->buffer(), buf.data(), layout.bufferSize);
    if (!t.table->add()) return refuse("Ligne " + std::to_string(added + 2) + " refusée : " + errorText());
    ++added;
  }
  if (!tx.commit()) {
    std::string reason = errorText();
    t.table->close();
    return fail(1, "Écriture impossible : " + reason + " ; rien n'a été écrit.");
  }
  t.table->close();
  out << added << " ligne(s) ajoutée(s) à " << d->label << ".\n";
  return {};
}

}  // namespace hotel_tables
