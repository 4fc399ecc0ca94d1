#pragma once
#include <QPlainTextEdit>
#include <string>
#include <vector>

// The password list: one password per line, in a fixed-pitch font, unwrapped. What leaves it by
// copy, cut, drag or mouse selection is secret plain text, and never ends in a line break, so a
// line copied whole pastes as the password alone. A double-click selects the whole password under
// the pointer, symbols and all; Ctrl+C with nothing selected copies the password at the cursor.
class TPasswordList : public QPlainTextEdit {
 public:
  explicit TPasswordList(QWidget* Parent = nullptr);

  // The text split at line breaks; a final line break ends the last line and starts no new one.
  std::vector<std::string> Lines() const;
  void ShowLines(const std::vector<std::string>& Lines);
  // Changes every line at once, as one step the user can undo; the text keeps its final line
  // break, and a change that changes nothing leaves the text and its undo history alone.
  void ChangeLines(void (*Change)(std::vector<std::string>&));

  // The line at the cursor, without its line break; empty on an empty line.
  QString CurrentPassword() const;
  // Puts CurrentPassword on the clipboard; false, leaving the clipboard alone, when it is empty.
  bool CopyCurrentPassword();

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
};
