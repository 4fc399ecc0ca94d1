#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tXvfb.h"

// One object of a program as a screen reader sees it on the accessibility bus.
struct TAccessible {
  int Parent = -1;  // index in the tree, -1 for the application itself
  std::string Role;
  std::string Name;
  int X = 0, Y = 0, Width = 0, Height = 0;  // on the screen
  std::set<std::string> States;
  std::string LabelledBy;  // the name of the label that names it, if one does

  bool Has(const std::string& State) const { return States.count(State) > 0; }
};
using TAccessibleTree = std::vector<TAccessible>;

// A private session bus with an accessibility bus and the screen reader flag on, so that programs
// started on X while it lives offer their controls there. The test process takes the bus's address
// for as long as this lives. The buses and whatever they start form a process group of their own,
// which ends with this.
class TScreenReader {
 public:
  explicit TScreenReader(const TXvfb& X);
  ~TScreenReader();
  TScreenReader(const TScreenReader&) = delete;
  TScreenReader& operator=(const TScreenReader&) = delete;

  // The objects of the program with process id Pid, parents before their children, once it shows
  // a window; empty when it shows none within Seconds.
  TAccessibleTree Read(int Pid, double Seconds = 20) const;
  // Clicks the object of that role and name through its action, as a screen reader's user does;
  // false when the program has no such object.
  bool Activate(int Pid, const std::string& Role, const std::string& Name) const;

 private:
  void stop();
  TXvfb::TOutput runHelper(const std::vector<std::string>& Args) const;

  const TXvfb& m_x;
  int m_group = -1;  // the session bus, leader of the group
  std::string m_runtimeFolder;
  std::optional<std::string> m_previousAddress;
};

// The objects of Tree with that role (and name, unless Name is empty).
std::vector<const TAccessible*> FindAll(const TAccessibleTree& Tree, const std::string& Role,
                                        const std::string& Name = "");
// Whether Node is Ancestor or lies inside it.
bool IsWithin(const TAccessibleTree& Tree, const TAccessible& Node, const TAccessible& Ancestor);
// The children of Node.
std::vector<const TAccessible*> ChildrenOf(const TAccessibleTree& Tree, const TAccessible& Node);
