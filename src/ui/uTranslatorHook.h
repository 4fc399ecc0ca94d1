#pragma once
#include <string>
#include <vector>

class QObject;
class QWidget;

// Window texts offered to the installed translator (CurrentTranslator) once a window is built.
// A text is identified by the window's class, the object's name and the property's name
// (TFORMMAIN.CB_USEDIGITS.CAPTION); an object without a name, or with one of Qt's own ("qt_..."),
// has no identifier and keeps its text.

// Marks Object's text as a copy of another object's text (a menu item or button standing for an
// action): it is not offered, and follows its source when that is translated.
void MarkTextAsFollowing(QObject* Object);

struct TWindowText {
  std::string Identifier;
  std::string Text;
};

// Every non-empty text property of Window and of the named objects it holds (widgets, actions,
// menus, tab pages; never another window's), in the order of the object tree.
std::vector<TWindowText> ListWindowTexts(QWidget* Window);

// Replaces each text of ListWindowTexts by the installed translator's non-empty result. Nothing
// changes when no translator is installed.
void TranslateWindow(QWidget* Window);
