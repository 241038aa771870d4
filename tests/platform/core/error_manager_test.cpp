/*
 * Throws messages through an ErrorManager whose presenter is a recorder, so that the exact title
 * and text shown can be compared. File and error details come from the last setError, which is
 * kept outside the manager; the procedure name comes from a scoped object and the detail from the
 * caller. A fatal message also runs the fatal handler, which both tests replace.
 */
#include "platform/core/error_manager.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

using namespace platform::core;

namespace {
// Joins title and text with a slash, so one string checks both, and the vector keeps the order of
// display.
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
  // Must come before the throw, which fills %File and %ErrorText from this error.
  setError(Err::AccessDenied, {}, "C:\\HOTEL\\RESA.tps");
  em.throwMessage(ErrorManager::kFileAccessError);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0],
            "File Access Error/File C:\\HOTEL\\RESA.tps could not be opened.  Error: Accès refusé.");
  em.addMessage({900, MessageLevel::Fatal, "%Procedure", "Ligne 1|Ligne 2 (%ErrorCode) %Message"});
  bool ended = false;
  em.setFatalHandler([&] { ended = true; });
  {
    // The name holds until the block ends. The throw stays inside it so that %Procedure becomes
    // FICHE_RESA.
    ProcedureName name(em, "FICHE_RESA");
    em.throwMessage(900, "détail");
  }
  EXPECT_TRUE(ended);
  // The 5 is the code of the access error set above, still in force. The bar has become a line
  // break and the caller's detail stands for %Message.
  EXPECT_EQ(r.seen[1], "FICHE_RESA/Ligne 1\nLigne 2 (5) détail  Press OK to end this application");
  EXPECT_EQ(em.currentProcedure(), "");
  // The error is not part of em, so it would outlive this test if it were not cleared.
  clearError();
}

// Every numbered message of the standard table, as the system words it (a text left empty here
// is one whose wording only its title fixes).
TEST(ErrorManager, StandardMessagesHaveTheirExactTitlesAndTexts) {
  struct Case {
    int id;
    const char* title;
    const char* text;
  } cases[] = {
      {ErrorManager::kFileAccessError, "File Access Error",
       "File %File could not be opened.  Error: %ErrorText."},
      {ErrorManager::kFileCreationError, "File Creation Error", "Error: (%ErrorText) creating %File."},
      {ErrorManager::kFileUsageError, "File Usage Error", "Attempt to use file (%File) before it was opened"},
      {ErrorManager::kRecordInsertError, "Record Insert Error", nullptr},
      {ErrorManager::kRecordNotUpdated, "Record Was Not Updated", nullptr},
      {ErrorManager::kRecordChangedElsewhere, "Record Was Not Updated", nullptr},
      {ErrorManager::kDuplicateKey, "Duplicate Key Error", nullptr},
      {ErrorManager::kInvalidInsertRequest, "Invalid Request", "This form cannot be used to insert a record"},
      {ErrorManager::kTransactionCancelled, "Transaction cancelled",
       "Error: (%ErrorText) attempting to frame the transaction on %File."},
      {ErrorManager::kNoRecords, "No Records", "There are no records available to process."},
      {ErrorManager::kRecordDeleteError, "Record Delete Error", nullptr},
      {ErrorManager::kRecordUpdateError, "Record Update Error", nullptr},
      {ErrorManager::kInvalidChangeRequest, "Invalid Request", "This form cannot be used to update a record"},
  };
  ErrorManager em;
  em.initialize();
  for (const auto& c : cases) {
    // The definition comes back raw, with placeholders such as %File still in its text; they are
    // filled when a message is thrown.
    const MessageDef* m = em.message(c.id);
    ASSERT_NE(m, nullptr) << c.id;
    EXPECT_EQ(m->title, c.title) << c.id;
    if (c.text) {
      EXPECT_EQ(m->text, c.text) << c.id;
    }
    // At level Fatal, throwing the message would run the fatal handler and add the closing
    // sentence.
    EXPECT_NE(m->level, MessageLevel::Fatal) << c.id;
  }
  // A fatal message ends with the system's own sentence.
  em.addMessage({901, MessageLevel::Fatal, "T", "Fin."});
  em.setFatalHandler([] {});
  Recorder r;
  em.setPresenter(&r);
  em.throwMessage(901);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0], "T/Fin.  Press OK to end this application");
}
