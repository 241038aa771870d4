#include "platform/core/error_manager.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

using namespace platform::core;

namespace {
struct Recorder : MessagePresenter {
  std::vector<std::string> seen;
  int present(MessageLevel, const std::string& title, const std::string& text) override {
    seen.push_back(title + "/" + text);
    return 1;
  }
};
}  // namespace

TEST(ErrorManager, FillsPlaceholdersAndBreaksLines) {
  ErrorManager em;
  em.initialize();
  Recorder r;
  em.setPresenter(&r);
  setError(Err::AccessDenied, {}, "C:\\HOTEL\\RESA.tps");
  em.throwMessage(ErrorManager::kFileAccessError);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0], "File Access Error/File C:\\HOTEL\\RESA.tps could not be opened.  Error: Accès refusé.");
  em.addMessage({900, MessageLevel::Fatal, "%Procedure", "Ligne 1|Ligne 2 (%ErrorCode) %Message"});
  bool ended = false;
  em.setFatalHandler([&] { ended = true; });
  {
    ProcedureName name(em, "FICHE_RESA");
    em.throwMessage(900, "détail");
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(r.seen[1], "FICHE_RESA/Ligne 1\nLigne 2 (5) détail  Press OK to end this application");
  EXPECT_EQ(em.currentProcedure(), "");
  clearError();
}
