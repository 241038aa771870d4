/*
 * Keeps the chooser's selection as a flag stored in each article record. The whole-file walks go
 * in stored order and restore the caller's position, while the single-article changes leave the
 * fetched article in the buffer.
 */
#include "settings/rules/articles.h"

namespace settings {

bool clearMarks(Articles& articles) {
  const auto keep = articles.saveState();
  articles.stream();
  bool ok = true;
  if (articles.setStart(-1)) {
    while (articles.next()) {
      if (articles.rec.TAG != 1) continue;
      articles.rec.TAG = 0;
      // put() stands before `&& ok` so that one failed write does not stop the later ones; the
      // failure is still returned.
      ok = articles.put() && ok;
    }
  }
  ok = articles.flush() && ok;
  articles.restoreState(*keep);
  return ok;
}

long countMarks(Articles& articles) {
  const auto keep = articles.saveState();
  long n = 0;
  if (articles.setStart(-1))
    while (articles.next())
      if (articles.rec.TAG == 1) ++n;
  articles.restoreState(*keep);
  return n;
}

namespace {
bool fetch(Articles& articles, int32_t code) {
  articles.rec.CODE = code;
  return articles.get(articles.KEYCODE);
}
}  // namespace

bool toggleMark(Articles& articles, int32_t code) {
  if (!fetch(articles, code)) return false;
  // Any value other than 0 becomes 0, not just 1.
  articles.rec.TAG = articles.rec.TAG == 0 ? 1 : 0;
  return articles.put();
}

bool setMark(Articles& articles, int32_t code) {
  if (!fetch(articles, code)) return false;
  articles.rec.TAG = 1;
  return articles.put();
}

}  // namespace settings
