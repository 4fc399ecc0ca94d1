#pragma once
#include <QPlainTextEdit>
#include <string>
#include <vector>

// The password list: one password per line, in a fixed-pitch font, unwrapped. What leaves it by
// copy, cut, drag or mouse selection is secret plain text.
class TPasswordList : public QPlainTextEdit {
 public:
  explicit TPasswordList(QWidget* Parent = nullptr);

  // The text split at line breaks; a final line break ends the last line and starts no new one.
  std::vector<std::string> Lines() const;
  void ShowLines(const std::vector<std::string>& Lines);
  // Changes every line at once, as one step the user can undo; the text keeps its final line
  // break, and a change that changes nothing leaves the text and its undo history alone.
  void ChangeLines(void (*Change)(std::vector<std::string>&));

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};
