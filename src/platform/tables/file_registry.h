#pragma once
// The table files of this process (one workstation).
//
// The registry holds what every open needs: where the program started (fixed names and names
// without a folder are resolved against it, once, so that a later change of the working folder
// cannot move them), how Windows-style names map onto this machine, the owner password of the
// encrypted tables, and one open file per table file: a table and its aliases share one SQLite
// connection, one set of inter-process locks and one buffered-writing transaction.
//
// The owner password is a setting of the installation: the environment variable
// HOTEL_OWNER_PASSWORD, or the first line of the file named by HOTEL_OWNER_PASSWORD_FILE. There
// is no built-in value; the password is kept in guarded memory and never written anywhere.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/system/paths.h"

namespace platform::tables {

namespace detail {
class FileHandle;
class SecretBytes;
}  // namespace detail

struct FileRegistryOptions {
  std::string baseFolder;       // empty: the working folder when the registry is made; a
                                // relative folder is taken against the working folder then
  std::string driveRoot = "/";  // the folder that stands for "C:\" (and every other drive)
  int busyTimeoutMs = 10000;    // wait for another station's write lock before Err::Busy
  int setupTimeoutMs = 30000;   // wait for another station creating or converting the file
  // Rows read ahead by a walk are served without asking SQLite whether another station wrote,
  // for at most this long after they were read or last checked. Own writes always invalidate.
  int freshnessMs = 20;
  // Cost of the key derivation for files created from now on: 0 minimum (tests only),
  // 1 interactive (the default), 2 moderate. An existing file keeps the cost it was made with.
  int kdfCost = 1;
  int cacheKiB = 8192;  // page cache of each file's connection
};

class FileRegistry {
 public:
  explicit FileRegistry(FileRegistryOptions options = {});
  ~FileRegistry();
  FileRegistry(const FileRegistry&) = delete;
  FileRegistry& operator=(const FileRegistry&) = delete;

  const FileRegistryOptions& options() const { return options_; }
  const std::string& baseFolder() const { return options_.baseFolder; }
  system::PathMap& paths() { return paths_; }

  // The path on this machine that a Windows-style name reaches (see platform/system/paths.h).
  std::string resolve(std::string_view name) const;

  void setOwnerPassword(std::string_view password);
  void clearOwnerPassword();
  bool hasOwnerPassword() const;
  // Takes the password from the installation's setting; false when none is given. With
  // `scrubEnvironment` the password's bytes are wiped where the environment holds them (the block
  // /proc/<pid>/environ shows) and both variables are removed, so that nothing of them stays
  // readable or reaches the programs started later.
  bool loadOwnerPassword(bool scrubEnvironment = false);

  // For the table layer: the one open file of a path, opened on first use.
  std::shared_ptr<detail::FileHandle> find(const std::string& path);
  void remember(const std::string& path, const std::shared_ptr<detail::FileHandle>& h);
  std::recursive_mutex& mutex() { return mu_; }
  // The owner key for a salt and cost, derived once per password.
  bool ownerKey(const std::string& saltAndCost, const unsigned char* salt, unsigned long long ops, size_t mem,
                detail::SecretBytes& out);

  // Read scopes (see ReadScope): counted; the last one to end closes the files' read transactions.
  void enterReadScope();
  void leaveReadScope();
  bool inReadScope() const { return readScopes_ > 0; }

 private:
  FileRegistryOptions options_;
  system::PathMap paths_;
  std::recursive_mutex mu_;
  std::map<std::string, std::weak_ptr<detail::FileHandle>> files_;
  std::unique_ptr<detail::SecretBytes> password_;
  size_t passwordLen_ = 0;
  std::map<std::string, std::unique_ptr<detail::SecretBytes>> keys_;
  std::atomic<int> readScopes_{0};
};

// Streams (from stream() to flush()), framed changes and file locks open in this process now,
// over all its registries: none may stay open while a window waits for the user, since every
// other station's writes wait for them.
int writeHoldsInProcess();

// While alive, the reads of each file run in one read transaction of that file (taken at the
// first read of the file, committed when the last scope ends) instead of one per read: a
// drawing routine sees one state of each file and pays for one transaction. A write, a stream,
// a lock or a framed change on a file first ends that file's read transaction, so no write ever
// runs inside it. Meant around pure reads only; never kept while the window waits for the user,
// since another station's commit waits for the read to end. Scopes nest.
class ReadScope {
 public:
  explicit ReadScope(FileRegistry& files) : files_(files) { files_.enterReadScope(); }
  ~ReadScope() { files_.leaveReadScope(); }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  FileRegistry& files_;
};

}  // namespace platform::tables
