#pragma once
#include <QClipboard>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QMimeData;

// Text as the program offers it on every clipboard, selection and drag: plain text marked as secret
// for clipboard managers (x-kde-passwordManagerHint), so that they do not keep it in their
// history, and no other format.
QMimeData* NewSecretTextData(const QString& Text);

// Puts Text on the system clipboard as NewSecretTextData.
void PutTextOnClipboard(const QString& Text);

// From now on until Context is destroyed, whatever text the program itself puts on the clipboard
// or the selection (a text box copying or selecting, a label selected with the mouse) is replaced
// at once by NewSecretTextData of its plain text. Another program's clipboard is left alone.
void KeepClipboardTextSecret(QObject* Context);

// Takes text that the program put on the clipboard or the selection off again once it has stayed
// there for the Seconds() in force when it was put there (0: it stays). A newer text starts the
// time anew; text another program put there is left alone.
class TClipboardClearer : public QObject {
 public:
  TClipboardClearer(std::function<int()> Seconds, QObject* Parent);

  // Clears at once what is still waiting to be cleared, if the program still holds it.
  void ClearPending();

  // Told when text of the program has just reached the clipboard (not the selection), with the
  // seconds it will stay there (0: it stays).
  std::function<void(int Seconds)> OnCopied;

 private:
  struct TPending {
    QTimer Timer;
    QString Text;
  };
  void changed(QClipboard::Mode Mode);
  void clearIfStillHeld(QClipboard::Mode Mode);
  TPending* pendingOf(QClipboard::Mode Mode);

  std::function<int()> m_seconds;
  TPending m_clipboard;
  TPending m_selection;
};
