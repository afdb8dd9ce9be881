/*
 * Creates a uniquely named folder under the system's temporary path, reads and writes whole files
 * in it byte for byte, and deletes the tree at the end.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TTempDir::TTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orbisk-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so tmpl then holds the real name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TTempDir::write(const std::string &name, const std::string &bytes) const {
  std::ofstream f(file(name), std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string TTempDir::read(const std::string &name) const {
  std::ifstream f(file(name), std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
