#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "info/uProductInfo.h"
#include "info/uVersionInfo.h"
#include "ui/fAbout.h"
#include "ui/uQtText.h"

namespace {

std::string identification() {
  return std::string(ProductName) + " " + GetVersionString() + " (" + FormatDate(GetBuildDate()) + ")";
}

class FormAboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_form.SetShellOpener([this](QWidget* Parent, const std::string& FileName) {
      m_opened.emplace_back(Parent, FileName);
      return true;
    });
  }

  void showForm() {
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
  }

  QWidget* control(const char* Name) {
    auto* widget = m_form.findChild<QWidget*>(QString::fromLatin1(Name));
    EXPECT_NE(widget, nullptr) << Name;
    return widget;
  }

  std::string caption(const char* Name) {
    auto* label = qobject_cast<QLabel*>(control(Name));
    return label ? FromQString(label->text()) : std::string();
  }

  TFormAbout m_form;
  std::vector<std::pair<QWidget*, std::string>> m_opened;
};

TEST_F(FormAboutTest, CaptionsAreCompletedAtCreation) {
  EXPECT_EQ(FromQString(m_form.windowTitle()), "About");
  EXPECT_EQ(caption("Label_Title"), "Quenvar");
  EXPECT_EQ(caption("Label_Version"), "Version: " + GetVersionString());
  EXPECT_EQ(caption("Label_Date"), "Date: " + FormatDate(GetBuildDate()));
  EXPECT_EQ(caption("Label_Author2"), "Author:");
  EXPECT_EQ(caption("Label_Author"), AuthorCredit);
  EXPECT_EQ(caption("Label_Email2"), "Email:");
  EXPECT_EQ(caption("Label_Email"), SupportEmail);
  EXPECT_EQ(caption("Label_Website2"), "Website:");
  EXPECT_EQ(caption("Label_Website"), WebSiteHost);
}

TEST_F(FormAboutTest, TranslatedCaptionsAreFollowedByOneBlankAndTheValue) {
  qobject_cast<QLabel*>(control("Label_Version"))->setText(QStringLiteral("Versión:"));
  qobject_cast<QLabel*>(control("Label_Date"))->setText(QStringLiteral("Дата:"));
  m_form.FormCreate();
  EXPECT_EQ(caption("Label_Version"), "Versión: " + GetVersionString());
  EXPECT_EQ(caption("Label_Date"), "Дата: " + FormatDate(GetBuildDate()));
}

TEST_F(FormAboutTest, HasItsFixedSizeAndGrowsRatherThanCutLongerTexts) {
  showForm();
  EXPECT_EQ(m_form.size(), QSize(353, 192));
  EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());
  EXPECT_EQ(control("Panel_Header")->height(), 97);

  m_form.hide();
  auto* label = qobject_cast<QLabel*>(control("Label_Website2"));
  label->setText(QStringLiteral("Sitio web oficial del producto, con noticias:"));
  showForm();
  EXPECT_GT(m_form.width(), 353);
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_GE(control("Label_Website")->width(), control("Label_Website")->sizeHint().width());
  EXPECT_LE(control("Label_Website")->geometry().right(), m_form.rect().right());
}

TEST_F(FormAboutTest, OpensOverTheCentreOfItsParent) {
  QWidget mainWindow;
  mainWindow.setGeometry(40, 30, 600, 420);
  mainWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  TFormAbout form(&mainWindow);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QPoint offset = form.frameGeometry().center() - mainWindow.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(FormAboutTest, EscapeClosesAndOtherKeysDoNothing) {
  showForm();
  for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1, Qt::Key_Backspace}) {
    QTest::keyClick(&m_form, key);
    EXPECT_TRUE(m_form.isVisible()) << "key " << key;
  }
  QTest::keyClick(&m_form, Qt::Key_Escape);
  EXPECT_FALSE(m_form.isVisible());
}

TEST_F(FormAboutTest, RightButtonOverTheHeaderCopiesTheIdentificationLine) {
  showForm();
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct TCase {
    const char* Control;
    Qt::MouseButton Button;
    bool Copies;
  } cases[] = {
      {"Panel_Header", Qt::RightButton, true},   {"Label_Title", Qt::RightButton, true},
      {"Image_Icon", Qt::RightButton, true},     {"Panel_Header", Qt::LeftButton, false},
      {"Panel_Header", Qt::MiddleButton, false}, {"Label_Author", Qt::RightButton, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Control) + " button " + std::to_string(c.Button));
    clipboard->setText(QStringLiteral("untouched"));
    QTest::mouseClick(control(c.Control), c.Button);
    EXPECT_EQ(FromQString(clipboard->text()), c.Copies ? identification() : "untouched");
  }
  QTest::mouseClick(control("Panel_Header"), Qt::RightButton);
  const QMimeData* data = clipboard->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasText());
  EXPECT_FALSE(data->hasHtml());
}

TEST_F(FormAboutTest, LinksOpenTheMailProgramAndTheWebSite) {
  showForm();
  QTest::mouseClick(control("Label_Email"), Qt::LeftButton);
  QTest::mouseClick(control("Label_Website"), Qt::LeftButton);
  QTest::mouseClick(control("Label_Email"), Qt::RightButton);
  QTest::mouseClick(control("Label_Author"), Qt::LeftButton);
  const std::vector<std::pair<QWidget*, std::string>> expected = {
      {&m_form, "mailto:" + std::string(SupportEmail) + "?subject=Quenvar"},
      {&m_form, std::string(WebSiteAddress)},
  };
  EXPECT_EQ(m_opened, expected);
}

TEST_F(FormAboutTest, ShowsTheProgramIconAt64PixelsWithTransparency) {
  auto* icon = qobject_cast<QLabel*>(control("Image_Icon"));
  ASSERT_NE(icon, nullptr);
  const QPixmap pixmap = icon->pixmap();
  ASSERT_FALSE(pixmap.isNull());
  EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(64, 64));
  const QImage image = pixmap.toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() * 3 / 4)), 255);
}

}  // namespace
