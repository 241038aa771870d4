#pragma once
// The error manager: numbered messages with a level, a title and a text with placeholders, and
// the stack of the running procedures' names that messages show as "%Procedure".
//
// Placeholders: %File, %Field, %Message, %ErrorText, %ErrorCode, %Procedure; "|" breaks a line.
// Level 3 (fatal) appends "  Press OK to end this application" and ends the program once the
// message is acknowledged. Showing a message is left to a presenter (the window backend).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

enum class MessageLevel : int { Benign = 0, YesNo = 1, Program = 2, Fatal = 3, Notify = 5 };

struct MessageDef {
  int id;
  MessageLevel level;
  std::string title;
  std::string text;
};

// Shows a message and answers: for YesNo 1 yes / 0 no; otherwise 1.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual int present(MessageLevel level, const std::string& title, const std::string& text) = 0;
};

class ErrorManager {
 public:
  // Message numbers of the standard table.
  enum : int {
    kRecordInsertError = 4,
    kRecordNotUpdated = 6,
    kRecordChangedElsewhere = 7,
    kDuplicateKey = 13,
    kConfirmDelete = 14,
    kInvalidInsertRequest = 20,
    kTransactionCancelled = 21,
    kNoRecords = 22,
    kRecordDeleteError = 33,
    kRecordUpdateError = 34,
    kInvalidChangeRequest = 38,
    kFileAccessError = 1,
    kFileCreationError = 2,
    kFileUsageError = 3,
  };

  // Loads the standard message table and clears the stacks.
  void initialize();
  void shutdown();
  bool initialized() const { return initialized_; }

  void setPresenter(MessagePresenter* p) { presenter_ = p; }
  // Called after a fatal message was acknowledged (the application ends there).
  void setFatalHandler(std::function<void()> f) { fatal_ = std::move(f); }

  void addMessage(MessageDef def);
  const MessageDef* message(int id) const;

  void setFile(std::string_view f) { file_ = f; }
  void setField(std::string_view f) { field_ = f; }

  // Title and text of message `id` with every placeholder filled and "|" turned into line breaks.
  std::pair<std::string, std::string> format(int id, std::string_view message = {}) const;
  // Shows message `id`; answers the presenter's answer (1 when there is no presenter).
  int throwMessage(int id, std::string_view message = {});
  int throwFile(int id, std::string_view file);

  void pushProcedure(std::string_view name) { procedures_.emplace_back(name); }
  void popProcedure() {
    if (!procedures_.empty()) procedures_.pop_back();
  }
  std::string currentProcedure() const { return procedures_.empty() ? std::string() : procedures_.back(); }
  const std::vector<std::string>& procedureStack() const { return procedures_; }

  // Every message shown since initialize(), for the log and the tests.
  struct Shown {
    int id;
    MessageLevel level;
    std::string title, text;
  };
  const std::vector<Shown>& history() const { return history_; }

 private:
  bool initialized_ = false;
  std::map<int, MessageDef> messages_;
  std::vector<std::string> procedures_;
  std::vector<Shown> history_;
  std::string file_, field_;
  MessagePresenter* presenter_ = nullptr;
  std::function<void()> fatal_;
};

// Pushes a procedure's name for the lifetime of the object.
class ProcedureName {
 public:
  ProcedureName(ErrorManager& em, std::string_view name) : em_(em) { em_.pushProcedure(name); }
  ~ProcedureName() { em_.popProcedure(); }
  ProcedureName(const ProcedureName&) = delete;
  ProcedureName& operator=(const ProcedureName&) = delete;

 private:
  ErrorManager& em_;
};

}  // namespace platform::core
