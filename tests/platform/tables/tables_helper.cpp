// A second station for the two-process tests: works on a folder and reports on stdout.
//   hold <dir> shared|exclusive   open ITEM and keep it open until stdin closes
//   lock <dir>                    open ITEM shared, lock it, keep it until stdin closes
//   add <dir> <num>               add ITEM <num>; prints the error number
//   has <dir> <num>               read ITEM <num> by its key; prints the error number
//   cascade <dir>                 change PARENT 1's number again and again through its relations
//   replace <dir> <num> <new>     delete ITEM <num> and add ITEM <new>
//   read <dir>                    read ITEM inside a read scope, kept until stdin closes
//   environ <dir> <self> <child>  take the owner password with the environment scrubbed, then
//                                 copy its own /proc/self/environ to <self> and start
//                                 "dumpenv <child>" as a program of its own
//   dumpenv <out>                 copy its /proc/self/environ to <out>
// Every command prints "ready <error number>" once it stands where the test wants it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/errors.h"
#include "platform/system/programs.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/managers.h"
#include "test_layouts.h"

using namespace platform::tables;
using namespace tabletest;

namespace {
void ready() {
  std::printf("ready %d\n", platform::core::errorNumber());
  std::fflush(stdout);
}
// /proc files tell no size: read to the end.
bool copyFile(const char* from, const char* to) {
  std::FILE* in = std::fopen(from, "rb");
  std::FILE* out = std::fopen(to, "wb");
  if (!in || !out) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
  std::fclose(in);
  return std::fclose(out) == 0;
}
void waitForStdinClose() {
  char c;
  while (read(0, &c, 1) > 0) {}
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string cmd = argv[1];
  if (cmd == "dumpenv") {
    return copyFile("/proc/self/environ", argv[2]) ? 0 : 1;
  }
  FileRegistry reg(testOptions(argv[2]));
  if (cmd == "hold") {
    Item t(kItem, reg);
    t.open(argc > 3 && std::string(argv[3]) == "exclusive" ? Access::Exclusive : Access::Shared);
    ready();
    waitForStdinClose();
  } else if (cmd == "lock") {
    Item t(kItem, reg);
    if (t.open()) t.lock(0);
    ready();
    waitForStdinClose();
  } else if (cmd == "add" && argc > 3) {
    Item t(kItem, reg);
    if (t.open()) {
      t->NUM = std::atoi(argv[3]);
      t->CODE = "P2";
      t.add();
    }
    ready();
  } else if (cmd == "has" && argc > 3) {
    Item t(kItem, reg);
    if (t.open()) {
      t->NUM = std::atoi(argv[3]);
      t.get(kNum);
    }
    ready();
  } else if (cmd == "replace" && argc > 4) {
    Item t(kItem, reg);
    if (t.open()) {
      t->NUM = std::atoi(argv[3]);
      if (t.get(kNum) && t.remove()) {
        t->NUM = std::atoi(argv[4]);
        t.add();
      }
    }
    ready();
  } else if (cmd == "read") {
    Item t(kItem, reg);
    ReadScope scope(reg);
    if (t.open()) t.records();
    ready();
    waitForStdinClose();
  } else if (cmd == "environ" && argc > 4) {
    reg.loadOwnerPassword(true);
    if (!copyFile("/proc/self/environ", argv[3])) return 1;
    auto r = platform::system::runProgram({argv[0], "dumpenv", argv[4]}, argv[2], true);
    if (!r.started || r.exitCode != 0) return 1;
    ready();
  } else if (cmd == "cascade") {
    Parent p(kParent, reg);
    Child a(kChildA, reg), b(kChildB, reg);
    TableFileManager pf(p), af(a), bf(b);
    TableRelationManager pr(pf), ar(af), br(bf);
    pr.addRelation(ar, RelationMode::Cascade, RelationMode::Cascade, 0, {{0, 0}});
    pr.addRelation(br, RelationMode::Cascade, RelationMode::Cascade, 0, {{0, 0}});
    ar.addRelationBack(pr);
    br.addRelationBack(pr);
    if (!pr.open()) return 1;
    bool first = true;
    for (;;) {
      p.setStart(0);
      if (!p.next()) return 1;
      p->NUM = p->NUM + 1;
      if (!pr.update()) return 1;
      if (first) ready();
      first = false;
    }
  }
  return 0;
}
