/*
 * Keeps a table of message definitions by id and turns an id into a titled text with its
 * placeholders filled in. throwMessage is the central path: it formats, records the result in the
 * history, asks the presenter for an answer and runs the fatal handler when the level calls for
 * it. throwFile wraps it with a file name that holds for that one message. initialize() loads the
 * standard table and should come before custom messages are added, because it empties the table
 * first.
 */
#include "platform/core/error_manager.h"

#include "platform/core/errors.h"

namespace platform::core {
namespace {
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  // Builds a separate string, so inserted text is not searched again in the same pass. The search
  // text must not be empty, or the position would never advance.
  for (size_t pos; (pos = s.find(from, start)) != std::string::npos; start = pos + from.size()) {
    out.append(s, start, pos - start);
    out.append(to);
  }
  out.append(s, start, std::string::npos);
  s = std::move(out);
}
}  // namespace

void ErrorManager::initialize() {
  // Starts from nothing: messages added earlier and the recorded history are lost on a second
  // call.
  messages_.clear();
  procedures_.clear();
  history_.clear();
  const MessageDef table[] = {
      {kRecordInsertError, MessageLevel::Notify, "Record Insert Error",
       "Error: (%ErrorText) attempting to add a new record to the %File file."},
      {kRecordNotUpdated, MessageLevel::Notify, "Record Was Not Updated",
       "This record was changed by another station.|Your changes were not saved."},
      {kRecordChangedElsewhere, MessageLevel::Notify, "Record Was Not Updated",
       "This record was changed or deleted by another station.|Your changes were not saved."},
      {kDuplicateKey, MessageLevel::Notify, "Duplicate Key Error",
       "Adding this record creates a duplicate entry for the key: %Field"},
      {kConfirmDelete, MessageLevel::YesNo, "Confirm Delete",
       "Are you sure you want to delete the highlighted record?"},
      {kInvalidInsertRequest, MessageLevel::Notify, "Invalid Request",
       "This form cannot be used to insert a record"},
      {kTransactionCancelled, MessageLevel::Notify, "Transaction cancelled",
       "Error: (%ErrorText) attempting to frame the transaction on %File."},
      {kNoRecords, MessageLevel::Notify, "No Records", "There are no records available to process."},
      {kRecordDeleteError, MessageLevel::Notify, "Record Delete Error",
       "Error: (%ErrorText) attempting to delete a record from the %File file."},
      {kRecordUpdateError, MessageLevel::Notify, "Record Update Error",
       "Error: (%ErrorText) attempting to change a record in the %File file."},
      {kInvalidChangeRequest, MessageLevel::Notify, "Invalid Request",
       "This form cannot be used to update a record"},
      {kFileAccessError, MessageLevel::Notify, "File Access Error",
       "File %File could not be opened.  Error: %ErrorText."},
      {kFileCreationError, MessageLevel::Notify, "File Creation Error",
       "Error: (%ErrorText) creating %File."},
      {kFileUsageError, MessageLevel::Program, "File Usage Error",
       "Attempt to use file (%File) before it was opened"},
  };
  // Indexed by the definition's own id; of two entries with the same id, the later one would win.
  for (const auto& m : table) messages_[m.id] = m;
  initialized_ = true;
}

void ErrorManager::shutdown() {
  messages_.clear();
  procedures_.clear();
  history_.clear();
  initialized_ = false;
}

// An existing id is overwritten, which lets a caller reword a standard message.
void ErrorManager::addMessage(MessageDef def) { messages_[def.id] = std::move(def); }

// The pointer refers into the table, so it must not be kept across initialize() or shutdown().
const MessageDef* ErrorManager::message(int id) const {
  auto it = messages_.find(id);
  return it == messages_.end() ? nullptr : &it->second;
}

std::pair<std::string, std::string> ErrorManager::format(int id, std::string_view msg) const {
  const MessageDef* def = message(id);
  std::string title = def ? def->title : "Erreur";
  // An unknown id still produces a readable text carrying the error code and the caller's message.
  std::string text = def ? def->text : "Message %ErrorCode inconnu : %Message";
  // An explicitly set file name takes precedence over the one recorded with the last error.
  std::string file = file_.empty() ? errorFile() : file_;
  for (std::string* s : {&title, &text}) {
    // The passes run in sequence over the same string, so text inserted by one is seen by the
    // next: a "|" inside msg also becomes a line break. That replacement must stay last for this
    // to hold.
    replaceAll(*s, "%File", file);
    replaceAll(*s, "%Field", field_);
    replaceAll(*s, "%Message", msg);
    replaceAll(*s, "%ErrorText", errorText());
    replaceAll(*s, "%ErrorCode", std::to_string(errorNumber()));
    replaceAll(*s, "%Procedure", currentProcedure());
    replaceAll(*s, "|", "\n");
  }
  if (def && def->level == MessageLevel::Fatal) text += "  Press OK to end this application";
  return {title, text};
}

int ErrorManager::throwMessage(int id, std::string_view msg) {
  auto [title, text] = format(id, msg);
  const MessageDef* def = message(id);
  // An unknown id is treated as a program error, so it never reaches the fatal handler.
  MessageLevel level = def ? def->level : MessageLevel::Program;
  // Recorded before presenting, so the history has the message even with no presenter installed.
  history_.push_back({id, level, title, text});
  // Without a presenter nobody can answer, and 1 is returned as the default.
  int answer = presenter_ ? presenter_->present(level, title, text) : 1;
  // Runs only after the presenter has returned, so the user has seen the message first.
  if (level == MessageLevel::Fatal && fatal_) fatal_();
  return answer;
}

int ErrorManager::throwFile(int id, std::string_view file) {
  setFile(file);
  int answer = throwMessage(id);
  // The name is cleared, not put back to an earlier one, so a file set before this call has to be
  // set again.
  setFile({});
  return answer;
}

}  // namespace platform::core
