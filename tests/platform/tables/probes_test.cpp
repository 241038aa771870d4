// Probes of the table layer's answers where it once answered wrongly: each case sets up its own
// folder, does what a procedure does and says what came out otherwise than the system wants.

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/tables/buffers.h"
#include "platform/tables/internal.h"
#include "platform/tables/managers.h"
#include "test_support.h"

using namespace platform::tables;

namespace tabletest {
namespace {

using Old = TableOf<V1Record>;
using New = TableOf<V2Record>;

// An alias of PARENT, as RESA2 is of RESA.
const TableDecl kParent2{"PARENT2", "PA2", &ParentRecord::layout, 1, Folder::Travail, "PARENT.tps", "PARENT"};

// The lock call failing for another reason than another station's lock (a share without
// locks), for the whole-file lock only.
int noLockSupport(int fd, void* fl) {
  // The offset tells the whole-file lock from the others, and unlock requests are let through.
  // Setting errno and returning -1 is how fcntl itself reports a failure.
  if (static_cast<struct flock*>(fl)->l_start == detail::SidecarLock::kFileLock &&
      static_cast<struct flock*>(fl)->l_type != F_UNLCK) {
    errno = ENOLCK;
    return -1;
  }
  // F_OFD_SETLK does not wait: a conflicting lock makes it fail at once.
  return fcntl(fd, F_OFD_SETLK, static_cast<struct flock*>(fl));
}

// A parent and its children in CHILDA, linked by the parent's name and found through the
// child's key KeyTEXT, which leaves out the lines without a text.
struct Family {
  explicit Family(FileRegistry& reg) : p(kParent, reg), p2(kParent2, reg), a(kChildA, reg) {
    pr.addRelation(ar, RelationMode::Cascade, RelationMode::Cascade, a.key("KeyTEXT"), {{1, 2}});
    ar.addRelationBack(pr);
    // The alias gets no relation of its own, only this tie to pr; the second case checks that the
    // tie brings no cascade with it.
    p2r.setAliasOf(&pr);
  }
  bool add(std::string_view name, std::vector<std::string> lines) {
    p.clearBuffer();
    p->NUM = ++parents;
    p->NAME = name;
    if (!p.add()) return false;
    for (const auto& text : lines) {
      a.clearBuffer();
      a->NUM_PARENT = static_cast<int>(parents);
      a->LINE = ++line;
      a->TEXT = text;
      if (!a.add()) return false;
    }
    return true;
  }
  // Members are built in the order declared: the file managers need the tables, and the relation
  // managers need the file managers.
  Parent p, p2;
  Child a;
  TableFileManager pf{p}, p2f{p2}, af{a};
  TableRelationManager pr{pf}, p2r{p2f}, ar{af};
  unsigned parents = 0;
  int line = 0;
};

using Probe = std::function<std::string(FileRegistry& reg, const std::string& dir)>;

TEST(TableProbes, EachAnswersAsTheSystemWants) {
  struct Case {
    const char* what;
    Probe probe;  // "" when the answer is right, else what went wrong
  } cases[] = {
      {"a cascade walks the children through the child's key, never the rows it leaves out",
       [](FileRegistry& reg, const std::string&) -> std::string {
         Family f(reg);
         if (!f.pr.open() || !f.add("", {"", "", "x"}) || !f.add("x", {"x"})) return "set-up";
         f.p->NUM = 1;  // the parent without a name: its key value is empty
         if (!f.p.get(0) || !f.pr.remove()) return "delete: " + platform::core::errorText();
         // The two children with an empty text equal the parent's empty name, but KeyTEXT leaves
         // them out, so the cascade must not reach them and all four stay.
         long long left = f.a.records();
         if (left != 4) return "children left: " + std::to_string(left) + " of 4";
         f.p->NUM = 2;
         if (!f.p.get(0) || !f.pr.remove()) return "delete 2: " + platform::core::errorText();
         left = f.a.records();
         return left == 2 ? "" : "after the named parent, children left: " + std::to_string(left) + " of 2";
       }},
      {"an alias has no relations: a delete through it cascades nowhere",
       [](FileRegistry& reg, const std::string&) -> std::string {
         Family f(reg);
         if (!f.pr.open() || !f.p2r.open() || !f.add("x", {"x", "x"})) return "set-up";
         f.p2->NUM = 1;
         if (!f.p2.get(0) || !f.p2r.remove()) return "delete: " + platform::core::errorText();
         // PA2 opens the same PARENT.tps, so a delete made through p2 shows in p's count.
         long long parents = f.p.records(), left = f.a.records();
         if (parents != 0) return "the parent is still there";
         return left == 2 ? "" : "children left: " + std::to_string(left) + " of 2";
       }},
      {"only another station's lock answers 32; a lock that cannot be taken answers its own error",
       [](FileRegistry& reg, const std::string&) -> std::string {
         Item t(kItem, reg);
         if (!t.open()) return "open";
         auto saved = detail::ofdLockCall;
         detail::ofdLockCall = noLockSupport;
         bool locked = t.lock(0);
         // The error is read before another call can replace it.
         int code = err();
         std::string text = platform::core::errorText();
         // The hook is global, so it is restored before the first return; otherwise the later
         // cases would run with the failing lock.
         detail::ofdLockCall = saved;
         if (locked) return "locked";
         if (code == 32) return "answered 32";
         if (code != 5 || text.find("verrous non disponibles") == std::string::npos)
           return "answered " + text;
         // The failed attempt must not leave the table believing that it holds the lock.
         return t.lock(0) && t.unlock() ? "" : "no lock once the lock works again";
       }},
      {"the direct shared open converts nothing; the managers' open converts",
       [](FileRegistry& reg, const std::string& dir) -> std::string {
         {
           Old old(kV1, reg);
           if (!old.open()) return "set-up";
           old->NUM = 1;
           if (!old.add()) return "set-up";
         }
         // Measured again at each call: an unchanged size and no backup file are the signs that
         // the refused open left the file alone.
         auto bytes = [&] { return std::filesystem::file_size(dir + "/OLDV.tps"); };
         auto before = bytes();
         New t(kV2, reg);
         if (t.open()) return "the direct open opened the older file";
         if (err() != 46) return "direct open answered " + platform::core::errorText();
         if (bytes() != before || std::filesystem::exists(dir + "/OLDV.tps.v1.bak"))
           return "the direct open changed the file";
         // The same table object, refused a moment ago, is now opened through its manager, and the
         // record must survive the conversion.
         TableFileManager m(t);
         if (!m.open()) return "managers' open: " + platform::core::errorText();
         return t.records() == 1 ? "" : "records lost";
       }},
      {"a record number freed at the top is never given again, conversion or not",
       [](FileRegistry& reg, const std::string&) -> std::string {
         {
           Old old(kV1, reg);
           if (!old.open()) return "set-up";
           for (int i = 1; i <= 3; ++i) {
             old->NUM = i;
             if (!old.add()) return "set-up";
           }
           // Record 3 is the highest, and a plain SQLite rowid would be given again as highest +
           // 1, that is 3. The next add must get 4.
           if (!old.getPosition(3) || !old.remove()) return "delete";
           old->NUM = 4;
           if (!old.add()) return "add";
           if (old.position() != 4)
             return "after a delete, the add got number " + std::to_string(old.position());
           // With 4 gone too, the highest row left is 2. The conversion must therefore carry the
           // counter over, since one worked out from the rows would give 3 instead of 5.
           if (!old.getPosition(4) || !old.remove()) return "delete 4";
         }
         New t(kV2, reg);
         // The second argument allows this direct open to convert.
         if (!t.open(Access::Shared, true)) return "conversion: " + platform::core::errorText();
         t->num = 5;
         if (!t.add()) return "add after conversion";
         return t.position() == 5
                    ? ""
                    : "after the conversion, the add got number " + std::to_string(t.position());
       }},
      {"a file of the former format is converted by the managers' open alone, then never reuses a number",
       [](FileRegistry& reg, const std::string& dir) -> std::string {
         {
           Item t(kItem, reg);
           if (!t.open()) return "set-up";
           for (int i = 1; i <= 3; ++i) {
             t->NUM = i;
             if (!t.add()) return "set-up";
           }
         }
         sqlite3* db = nullptr;
         sqlite3_open((dir + "/ITEM.tps").c_str(), &db);
         // Marks the file as format 1 and empties the table where SQLite keeps its AUTOINCREMENT
         // counters. The Item above has gone out of scope, so this connection has the file to
         // itself.
         int rc = sqlite3_exec(db, "UPDATE meta SET v = '1' WHERE k = 'format'; DELETE FROM sqlite_sequence",
                               nullptr, nullptr, nullptr);
         sqlite3_close(db);
         if (rc != SQLITE_OK) return "set-up of the former format";
         Item t(kItem, reg);
         if (t.open()) return "the direct open took the former format as it stands";
         TableFileManager m(t);
         if (!m.open()) return "managers' open: " + platform::core::errorText();
         if (t.records() != 3) return "records lost";
         // The counter was wiped, so the conversion has to start it again from the highest row, 3.
         // Only then does the add after this delete get 4 and not 3 once more.
         if (!t.getPosition(3) || !t.remove()) return "delete";
         t->NUM = 4;
         if (!t.add()) return "add";
         return t.position() == 4 ? "" : "the add got number " + std::to_string(t.position());
       }},
  };
  for (const auto& c : cases) {
    std::string dir = makeScratch();
    {
      // The registry lives in an inner scope so that it is destroyed before its folder is removed.
      FileRegistry reg(testOptions(dir));
      EXPECT_EQ(c.probe(reg, dir), "") << c.what;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace tabletest
