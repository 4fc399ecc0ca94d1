#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/uGenerationRun.h"
#include "engine/uPasswordStrength.h"
#include "storage/uTextFile.h"

// What the window's strength line shows for the parameters: the figure, or the message that
// generating would give instead.
struct TStrengthReport {
  std::optional<TStrength> Figure;
  std::string Message;  // empty when there is a figure or no generator type is chosen
};

// Measures parameters as the user changes them. The word list is read once per file (path, size
// and modification time), and the word distribution once per list and word case, so a change of
// any other control costs next to nothing.
class TStrengthMeter {
 public:
  TStrengthReport Measure(const TPwdGenParams& Params);

  // How many times a word list file was read, and a word distribution worked out.
  int32_t ListLoads() const { return m_listLoads; }
  int32_t DistributionBuilds() const { return m_distributionBuilds; }

 private:
  struct TListFile {
    std::string Path;
    TFileStamp Stamp;
  };

  TStrengthReport measureWords(const TPwdGenParams& Params);
  void forgetList();

  TListFile m_listFile;
  TPwdGenWords m_words;                  // holds the list read last
  std::map<int32_t, double> m_wordBits;  // by word case
  int32_t m_listLoads = 0;
  int32_t m_distributionBuilds = 0;
};
