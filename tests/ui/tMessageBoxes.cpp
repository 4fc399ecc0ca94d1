// The program's message boxes show what they are given as it stands: file names, settings and
// translations come from outside and may look like markup.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include "tUiTestKit.h"
#include "ui/uMessageBoxes.h"
#include "ui/uQtText.h"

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
