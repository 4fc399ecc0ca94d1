#pragma once
#include <string>
#include <string_view>
#include <vector>

// Walks the files directly in one folder (not its subfolders) whose names end with a given text,
// letters A to Z matched without regard to case: the mask "*.po" is the ending ".po". Regular files
// count, links followed. Matches are offered in byte order of their names, so the first match
// does not depend on the order the file system keeps. A missing or unreadable folder, or an empty
// folder name, offers nothing.
class TFileSearcher {
 public:
  virtual ~TFileSearcher() = default;

  void Search(const std::string& Folder, std::string_view NameEnding);

 protected:
  // Called with Folder + separator + name for each match until Stop is called.
  virtual void DoFileFound(const std::string& FileName) = 0;
  void Stop() { m_stopped = true; }

 private:
  bool m_stopped = false;
};

// Keeps the first match and stops there.
class TFirstFileSearcher : public TFileSearcher {
 public:
  bool Found = false;
  std::string FirstFileName;

 protected:
  void DoFileFound(const std::string& FileName) override;
};

// Appends every match to TargetList, which it does not own.
class TListFileSearcher : public TFileSearcher {
 public:
  explicit TListFileSearcher(std::vector<std::string>& TargetList) : m_target(TargetList) {}

 protected:
  void DoFileFound(const std::string& FileName) override;

 private:
  std::vector<std::string>& m_target;
};
