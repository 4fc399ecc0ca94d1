#pragma once
#include <QString>

// Puts plain text on the system clipboard, marked as secret for clipboard managers
// (x-kde-passwordManagerHint), so that they do not keep it in their history.
void PutTextOnClipboard(const QString& Text);
