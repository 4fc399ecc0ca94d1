#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/uGenerationRun.h"
#include "engine/uPasswordStrength.h"
#include "storage/uTextFile.h"

// What the window's strength line shows for the parameters: the figure, or the message that
// generating would give instead.
struct TStrengthReport {
  std::optional<TStrength> Figure;
  std::string Message;  // empty when there is a figure or no generator type is chosen
  // The word list that must be read before there is a figure or a message, when the meter reads
  // lists apart: nothing can be shown meanwhile. Empty otherwise.
  std::string PendingList;
};

// A word list file as read apart from the meter (ReadWordListFile), for TStrengthMeter::AcceptList.
struct TWordListFile {
  std::string Path;
  std::optional<TFileStamp> Stamp;  // as found before reading
  std::vector<std::string> Words;
  std::string Failure;  // why it could not be read; empty when it was
};

// Reads the word list at Path for the meter. Shares nothing with any meter: a window runs it on a
// thread of its own, so that a large list never holds up the window.
TWordListFile ReadWordListFile(const std::string& Path);

// Measures parameters as the user changes them. The word list is read once per file (path, size
// and modification time), the word distribution once per list and word case, and whether the texts
// read back one way once per list, word case, delimiter and extras, so a change of any other
// control costs next to nothing.
class TStrengthMeter {
 public:
  // With ReadListsApart, Measure never reads a word list itself: one it has not read comes back as
  // PendingList, for the caller to read with ReadWordListFile and hand over with AcceptList.
  explicit TStrengthMeter(bool ReadListsApart = false) : m_readListsApart(ReadListsApart) {}

  TStrengthReport Measure(const TPwdGenParams& Params);
  // Keeps List as the list read last; a failure is kept too, and reported while the file stays.
  void AcceptList(TWordListFile List);

  // How many times a word list file was read, a word distribution worked out, and the readings of
  // its texts searched.
  int32_t ListLoads() const { return m_listLoads; }
  int32_t DistributionBuilds() const { return m_distributionBuilds; }
  int32_t ReadingChecks() const { return m_readingChecks; }

 private:
  TStrengthReport measureWords(const TPwdGenParams& Params);
  void forgetList();

  bool m_readListsApart;
  std::optional<TWordListFile> m_list;   // the list read last, its words in m_words
  TPwdGenWords m_words;                  // holds the list read last
  std::map<int32_t, double> m_wordBits;  // by word case
  // The fewest words of a text two draws make, by word case, delimiter and extras.
  std::map<std::tuple<int32_t, std::string, bool>, int32_t> m_fewestReadTwoWays;
  int32_t m_listLoads = 0;
  int32_t m_distributionBuilds = 0;
  int32_t m_readingChecks = 0;
};
