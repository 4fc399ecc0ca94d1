#pragma once
// Files for fuzz targets whose parser reads from a path: one private folder per process, in
// memory where the system offers it, removed when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::string& workFolder() {
  static const std::string folder = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/quenvar-fuzz-XXXXXX";
    if (!::mkdtemp(name.data())) std::abort();
    static const std::string removed = name;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return name + "/";
  }();
  return folder;
}

// Writes Bytes to a file of the work folder and returns its path.
inline std::string writeFile(const std::string& name, std::string_view bytes) {
  const std::string path = workFolder() + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  if (std::fclose(file) != 0) std::abort();
  return path;
}

// Stops the run with a message when a property does not hold; libFuzzer keeps the input.
inline void check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "Property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
