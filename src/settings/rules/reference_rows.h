#pragma once
// The rows the settings window adds to its reference lists from its buttons: the articles marked
// in the article chooser added to a package's lines, to a client type's articles or to an article
// group, the complementary article of a package, a tariff period; and the check that keeps a
// package used by a live stay from being deleted.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables.h"

namespace settings {

// Where the marked articles go.
enum class ArticleTarget : uint8_t {
  PackageLines,       // LG_FORFAIT of the package FOR:CODE_FORFAIT (five season prices 0)
  ClientTypeArticles, // LG_TYPE_CLIENT of the client type TCL:CODE (its price: the article's)
  GroupArticles,      // LG_GRART of the group GRA:CODE_GROUPE (an article already there is skipped)
};

struct AddedRows {
  int added = 0;
  int skipped = 0;   // articles already in the group
  bool ok = true;    // false: a write failed (the error code tells which); the marks are cleared
};

// Every article marked (ART:TAG = 1), in stored order, unmarked and added as one row of `target`
// under `parentCode`. ARTICLES and the target table are opened by the caller.
AddedRows addMarkedArticles(data::Tables& t, ArticleTarget target, std::string_view parentCode);

// The complementary article of the package: the article `code` (its first 25 characters of
// designation, its price with VAT). False when the article is not found or the row not added.
bool addComplementaryArticle(data::Tables& t, std::string_view package, int32_t code);
// The rows of the package's complementary article.
int complementaryArticles(data::Tables& t, std::string_view package);

// A tariff period of the season (0 "TARIF DE BASE", 1 to 4 "TARIF n"), undated, of the client
// (blank: a general period).
bool addPeriod(data::Tables& t, uint8_t season, std::string_view client);

// The number of a live stay (state 0 to 2) booked with the package; 0 when none.
uint32_t liveStayWithPackage(data::Tables& t, std::string_view package);

}  // namespace settings
