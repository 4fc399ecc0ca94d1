#include "ui/uTranslatorHook.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <string_view>

#include "i18n/uTranslationKit.h"
#include "ui/uQtText.h"

namespace {

constexpr char kFollowsProperty[] = "quenvarTextFollows";

// Where a text lives: a Qt property of the object, or the tab that shows a tab widget's page.
enum class TSlot { Property, TabText, TabToolTip };

struct TTextProperty {
  const char* QtClass;  // the object must inherit it; for tab slots, the page's class
  TSlot Slot;
  const char* QtProperty;  // for TSlot::Property
  const char* Name;        // the property's name in identifiers
};

// The one mapping from Qt's text properties to the names translations know them by.
constexpr TTextProperty kTextProperties[] = {
    {"QWidget", TSlot::Property, "windowTitle", "CAPTION"},
    {"QLabel", TSlot::Property, "text", "CAPTION"},
    {"QAbstractButton", TSlot::Property, "text", "CAPTION"},
    {"QGroupBox", TSlot::Property, "title", "CAPTION"},
    {"QMenu", TSlot::Property, "title", "CAPTION"},
    {"QAction", TSlot::Property, "text", "CAPTION"},
    {"QWidget", TSlot::TabText, nullptr, "CAPTION"},
    {"QWidget", TSlot::Property, "toolTip", "HINT"},
    {"QAction", TSlot::Property, "toolTip", "HINT"},
    {"QWidget", TSlot::TabToolTip, nullptr, "HINT"},
    {"QLineEdit", TSlot::Property, "placeholderText", "TEXTHINT"},
    {"QComboBox", TSlot::Property, "placeholderText", "TEXTHINT"},
};

using TSetter = std::function<void(const QString&)>;
using TVisitor = std::function<void(const std::string& Identifier, const QString& Text, const TSetter& Set)>;

bool hasIdentifier(const QObject* Object) {
  const QString name = Object->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !Object->property(kFollowsProperty).toBool();
}

// An action's tool tip that Qt derives from its caption is no text of its own: it follows the
// caption, translated or not.
bool isDerivedToolTip(const QAction* Action) {
  QAction probe;
  probe.setText(Action->text());
  probe.setIconText(Action->iconText());
  return probe.toolTip() == Action->toolTip();
}

// The tab widget showing Page and its index there, or null.
QTabWidget* tabOf(QObject* Page, int& Index) {
  auto* widget = qobject_cast<QWidget*>(Page);
  if (!widget) return nullptr;
  // A page's parent is the tab widget's stack, whose parent is the tab widget.
  for (QObject* up = widget->parent(); up; up = up->parent()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
      Index = tabs->indexOf(widget);
      return Index >= 0 ? tabs : nullptr;
    }
    if (up->isWidgetType() && static_cast<QWidget*>(up)->isWindow()) break;
  }
  return nullptr;
}

void visitObject(const std::string& ClassName, QObject* Object, bool IsWindow, const TVisitor& Visit) {
  if (!IsWindow && !hasIdentifier(Object)) return;
  const std::string component = IsWindow ? std::string() : FromQString(Object->objectName());
  int tabIndex = -1;
  QTabWidget* tabs = IsWindow ? nullptr : tabOf(Object, tabIndex);
  for (const TTextProperty& row : kTextProperties) {
    if (!Object->inherits(row.QtClass)) continue;
    QString text;
    TSetter set;
    switch (row.Slot) {
      case TSlot::Property: {
        if (row.QtProperty == std::string_view("toolTip"))
          if (auto* action = qobject_cast<QAction*>(Object); action && isDerivedToolTip(action)) continue;
        text = Object->property(row.QtProperty).toString();
        set = [Object, property = row.QtProperty](const QString& Value) { Object->setProperty(property, Value); };
        break;
      }
      case TSlot::TabText:
        if (!tabs) continue;
        text = tabs->tabText(tabIndex);
        set = [tabs, tabIndex](const QString& Value) { tabs->setTabText(tabIndex, Value); };
        break;
      case TSlot::TabToolTip:
        if (!tabs) continue;
        text = tabs->tabToolTip(tabIndex);
        set = [tabs, tabIndex](const QString& Value) { tabs->setTabToolTip(tabIndex, Value); };
        break;
    }
    if (text.isEmpty()) continue;
    Visit(BuildPropertyIdentifier(ClassName, component, row.Name), text, set);
  }
}

void visitTree(const std::string& ClassName, QObject* Parent, const TVisitor& Visit) {
  for (QObject* child : Parent->children()) {
    // Another window has texts of its own class; a menu is a window too, but part of this one.
    if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow() && !qobject_cast<QMenu*>(child)) continue;
    visitObject(ClassName, child, false, Visit);
    visitTree(ClassName, child, Visit);
  }
}

void visitWindow(QWidget* Window, const TVisitor& Visit) {
  const std::string className = Window->metaObject()->className();
  visitObject(className, Window, true, Visit);
  visitTree(className, Window, Visit);
}

}  // namespace

void MarkTextAsFollowing(QObject* Object) {
  Object->setProperty(kFollowsProperty, true);
}

std::vector<TWindowText> ListWindowTexts(QWidget* Window) {
  std::vector<TWindowText> texts;
  visitWindow(Window, [&texts](const std::string& Identifier, const QString& Text, const TSetter&) {
    texts.push_back({Identifier, FromQString(Text)});
  });
  return texts;
}

void TranslateWindow(QWidget* Window) {
  const TAbstractTranslator* translator = CurrentTranslator();
  if (!translator) return;
  visitWindow(Window, [translator](const std::string& Identifier, const QString& Text, const TSetter& Set) {
    const std::string translated = translator->TranslateString(Identifier, FromQString(Text));
    if (!translated.empty() && translated != FromQString(Text)) Set(ToQString(translated));
  });
}
