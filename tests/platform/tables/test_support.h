/*
 * Gives each test a temporary folder and a registry on it, created with the fixture and removed
 * when it is destroyed.
 */
#pragma once
// A scratch folder per test and a few helpers shared by the table tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/errors.h"
#include "test_layouts.h"

namespace tabletest {

inline std::string makeScratch() {
  // mkdtemp writes the unique name over the six X in place.
  std::string t = (std::filesystem::temp_directory_path() / "hotel-tables-XXXXXX").string();
  if (!mkdtemp(t.data())) std::abort();
  return t;
}

class TablesTest : public ::testing::Test {
 protected:
  TablesTest() : dir(makeScratch()), reg(testOptions(dir)) { reg.setOwnerPassword("proprio8"); }
  ~TablesTest() override {
    // With an error code, remove_all reports a failed removal there instead of throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  std::string bytesOf(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Must stay declared before reg, whose options are built from it.
  std::string dir;
  platform::tables::FileRegistry reg;
};

inline int err() { return platform::core::errorNumber(); }

}  // namespace tabletest
