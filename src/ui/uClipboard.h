#pragma once
#include <QString>

class QMimeData;
class QObject;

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
