#pragma once
// The marks of the articles (ART:TAG = 1), kept in the shared articles file for the caller of
// the article chooser to walk.

#include <cstdint>

#include "data/tables.h"

namespace settings {

using Articles = data::Tables::T<data::ArticlesRecord>;

// Every marked article unmarked, in one transaction of the file. The buffer is left as it was.
bool clearMarks(Articles& articles);
// The number of marked articles.
long countMarks(Articles& articles);
// The article fetched by its code gets its mark switched (0 to 1, 1 to 0) or set. False when it
// is not found or not written (the error code tells why).
bool toggleMark(Articles& articles, int32_t code);
bool setMark(Articles& articles, int32_t code);

}  // namespace settings
