#include "ui/uPasswordList.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

#include "ui/uClipboard.h"
#include "ui/uFormControls.h"
#include "ui/uQtText.h"

namespace {

QString joinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += Lines[i];
  }
  return ToQString(text);
}

}  // namespace

TPasswordList::TPasswordList(QWidget* Parent) : QPlainTextEdit(Parent) {
  setObjectName(QStringLiteral("Memo_Passwords"));
  QFont listFont(QStringLiteral("Courier New"));
  listFont.setStyleHint(QFont::Monospace);  // any fixed-pitch font where Courier New is missing
  listFont.setFixedPitch(true);
  listFont.setPixelSize(std::max(mainlayout::kFontPixels, QFontInfo(font()).pixelSize()));
  setFont(listFont);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
}

std::vector<std::string> TPasswordList::Lines() const {
  const std::string text = FromQString(toPlainText());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void TPasswordList::ShowLines(const std::vector<std::string>& Lines) {
  setPlainText(joinLines(Lines));
}

void TPasswordList::ChangeLines(void (*Change)(std::vector<std::string>&)) {
  const QString before = toPlainText();
  std::vector<std::string> lines = Lines();
  if (lines.empty()) return;
  Change(lines);
  QString after = joinLines(lines);
  if (before.endsWith(QLatin1Char('\n'))) after += QLatin1Char('\n');
  if (after == before) return;
  // One edit step, so the user can undo a command that changed the list.
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(after);
}

QString TPasswordList::CurrentPassword() const {
  return textCursor().block().text();
}

bool TPasswordList::CopyCurrentPassword() {
  const QString password = CurrentPassword();
  if (password.isEmpty()) return false;
  PutTextOnClipboard(password);
  return true;
}

QMimeData* TPasswordList::createMimeDataFromSelection() const {
  QString text = textCursor().selection().toPlainText();
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // a line selected by a triple-click or to the next line
  return NewSecretTextData(text);
}

void TPasswordList::mouseDoubleClickEvent(QMouseEvent* Event) {
  // The base class keeps its count towards a triple-click; its word selection stops at symbols
  // ("h!2YcV" would give "2YcV"), so the whole line replaces it. Releasing the button offers the
  // line as the mouse selection.
  QPlainTextEdit::mouseDoubleClickEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  QTextCursor line = cursorForPosition(Event->position().toPoint());
  line.movePosition(QTextCursor::StartOfBlock);
  line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(line);
}

void TPasswordList::keyPressEvent(QKeyEvent* Event) {
  if (Event == QKeySequence::Copy && !textCursor().hasSelection()) {
    CopyCurrentPassword();
    Event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(Event);
}
