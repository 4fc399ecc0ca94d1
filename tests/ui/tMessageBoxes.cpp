// The program's message boxes show what they are given as it stands: file names, settings and
// translations come from outside and may look like markup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <string>
#include <vector>

#include "tUiTestKit.h"
#include "ui/uInteractiveRun.h"
#include "ui/uLanguageMenu.h"
#include "ui/uMessageBoxes.h"
#include "ui/uQtText.h"
#include "ui/uUiTranslation.h"

TEST(MessageBoxes, ShowMarkupAsPlainText) {
  const std::string text =
      "Word list file not found: <h1>Big</h1><a href=\"https://example.com\">here</a>&amp;<img src=\"/x\">";
  for (const auto show : {ShowWarningBox, ShowInformationBox}) {
    bool seen = false;
    uitest::OnNextModalDialog([&](QDialog* Box) {
      const auto* label = Box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << "the text would be read as markup";
      EXPECT_EQ(FromQString(label->text()), text);
      seen = true;
      Box->accept();
    });
    show(nullptr, text);
    EXPECT_TRUE(seen);
  }
}

// A batch run's warning box speaks the run's language, as its message does: the title, Qt's own
// button and the direction, whether the language comes from the settings or from --LANG.
TEST(MessageBoxes, BatchWarningBoxSpeaksTheRunsLanguage) {
  struct {
    std::string Code;
    std::vector<std::string> Arguments;
    std::string Title;
    Qt::LayoutDirection Direction;
  } const cases[] = {
      {"he", {"--file", "out.txt"}, "אזהרה", Qt::RightToLeft},
      {"", {"--file", "out.txt", "--LANG=de"}, "Warnung", Qt::LeftToRight},
      {"DEFAULT", {"--file", "out.txt"}, "Warning", Qt::LeftToRight},
  };
  SetLanguagesFolder(QUENVAR_LANGUAGES_DIR);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    QString title, button;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    uitest::OnNextModalDialog([&](QDialog* Dialog) {
      auto* box = qobject_cast<QMessageBox*>(Dialog);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      button = box->buttons().value(0) ? box->buttons().value(0)->text() : QString();
      direction = box->layoutDirection();
      box->accept();
    });
    ShowBatchWarningBox("message", c.Code, "", c.Arguments);
    EXPECT_EQ(FromQString(title), c.Title);
    EXPECT_EQ(direction, c.Direction);
    // Qt's catalogue of the language names the button, where the system has it.
    const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
    EXPECT_EQ(button.remove(QLatin1Char('&')), ok);
    if (c.Code == "he" && QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_he.qm")) {
      EXPECT_NE(ok, QStringLiteral("OK"));
    }
  }
  InitUiTranslation("DEFAULT", "", {}, QUENVAR_LANGUAGES_DIR);
  QApplication::setLayoutDirection(Qt::LeftToRight);
}
