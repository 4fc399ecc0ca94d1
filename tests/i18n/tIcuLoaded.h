#pragma once
#include <fstream>
#include <string>

// Whether an ICU library is mapped into this process: ICU is loaded on first use only.
inline bool IcuLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/libicu") != std::string::npos) return true;
  return false;
}
