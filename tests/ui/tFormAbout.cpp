/*
 * Exercises the About window on its own: its captions, size and position, its reaction to keys and
 * clicks, and the colours and icon it draws. The fixture replaces the window's shell opener with
 * one that records the parent and the target and reports success, so a click on a link starts no
 * program. Controls are looked up by object name. Drawing tests grab single widgets and compare
 * the pixels with the palette in force.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "info/uProductInfo.h"
#include "info/uVersionInfo.h"
#include "ui/fAbout.h"
#include "ui/uQtText.h"

namespace {

// Builds the expected clipboard line, name, version and build date in brackets, from the same
// product functions the captions are checked against.
std::string identification() {
  return std::string(ProductName) + " " + GetVersionString() + " (" + FormatDate(GetBuildDate()) + ")";
}

class FormAboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any test clicks, and returning true so that the window takes each opening
    // as successful.
    m_form.SetShellOpener([this](QWidget* Parent, const std::string& FileName) {
      m_opened.emplace_back(Parent, FileName);
      return true;
    });
  }

  void showForm() {
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
  }

  // A missing control fails the test by name but is still returned as null; caption copes with
  // that by giving an empty string.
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

// The window is never shown here, so the captions have to be complete as soon as it is
// constructed.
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

// A full-width colon (Japanese, Chinese) holds its own space: no blank follows it.
TEST_F(FormAboutTest, TranslatedCaptionsAreFollowedByOneBlankAndTheValue) {
  // The labels get bare translated captions, and FormCreate is run a second time to append the
  // values. "Versión:" gains a blank before the version, "日付：" is followed by the date directly.
  qobject_cast<QLabel*>(control("Label_Version"))->setText(QStringLiteral("Versión:"));
  qobject_cast<QLabel*>(control("Label_Date"))->setText(QStringLiteral("日付："));
  m_form.FormCreate();
  EXPECT_EQ(caption("Label_Version"), "Versión: " + GetVersionString());
  EXPECT_EQ(caption("Label_Date"), "日付：" + FormatDate(GetBuildDate()));
}

TEST_F(FormAboutTest, HasItsFixedSizeAndGrowsRatherThanCutLongerTexts) {
  showForm();
  EXPECT_EQ(m_form.size(), QSize(353, 192));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());
  EXPECT_EQ(control("Panel_Header")->height(), 97);

  // Hidden and shown again so that the window can fit itself to the longer caption.
  m_form.hide();
  auto* label = qobject_cast<QLabel*>(control("Label_Website2"));
  label->setText(QStringLiteral("Sitio web oficial del producto, con noticias:"));
  showForm();
  EXPECT_GT(m_form.width(), 353);
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_GE(control("Label_Website")->width(), control("Label_Website")->sizeHint().width());
  // The longer caption pushes the value beside it to the right; the window has to widen enough to
  // keep that value inside.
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
  // Centres of odd and even sizes cannot meet exactly, so a total of 2 pixels is allowed: an
  // offset of (1,1) passes, (2,1) does not.
  const QPoint offset = form.frameGeometry().center() - mainWindow.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(FormAboutTest, EscapeClosesAndOtherKeysDoNothing) {
  showForm();
  for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1, Qt::Key_Backspace}) {
    QTest::keyClick(&m_form, key);
    // Checked after each key, so that the failure names the key that closed the window.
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
    // Written anew for each case, otherwise the line copied by an earlier case could pass for a
    // copy made by this one.
    clipboard->setText(QStringLiteral("untouched"));
    QTest::mouseClick(control(c.Control), c.Button);
    EXPECT_EQ(FromQString(clipboard->text()), c.Copies ? identification() : "untouched");
  }
  // The last case in the table copies nothing, so one more copy is made before looking at the
  // formats. Plain text is wanted, without an HTML version.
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
  // Comparing the whole record checks order and number as well: the right click on the email and
  // the click on the author must leave no entry.
  const std::vector<std::pair<QWidget*, std::string>> expected = {
      {&m_form, "mailto:" + std::string(SupportEmail) + "?subject=Quenvar"},
      {&m_form, std::string(WebSiteAddress)},
  };
  EXPECT_EQ(m_opened, expected);
}

// The colour of Image farthest from Background: what its text is drawn with.
QColor inkOf(const QImage& Image, const QColor& Background) {
  QColor ink = Background;
  // Starting at -1 makes the first pixel count even when it equals Background. The distance is the
  // sum of the three channel differences, and the first of equally distant pixels is kept.
  int farthest = -1;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor pixel = Image.pixelColor(x, y);
      const int distance = std::abs(pixel.red() - Background.red()) + std::abs(pixel.green() - Background.green()) +
                           std::abs(pixel.blue() - Background.blue());
      if (distance > farthest) farthest = distance, ink = pixel;
    }
  return ink;
}

// Thin antialiased strokes may not reach the full text colour, so each channel may be off by up to
// 24.
bool near(const QColor& A, const QColor& B) {
  return std::abs(A.red() - B.red()) <= 24 && std::abs(A.green() - B.green()) <= 24 &&
         std::abs(A.blue() - B.blue()) <= 24;
}

TEST_F(FormAboutTest, HeaderAndLinksTakeTheirColoursFromThePalette) {
  QPalette dark = QApplication::palette();
  // Both groups are set because the test does not make the window active and should not depend on
  // whether it is.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(group, QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(group, QPalette::Text, QColor(0xf4, 0xf4, 0xf4));
    dark.setColor(group, QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  }
  const struct {
    const char* Name;
    QPalette Palette;
  } themes[] = {{"light", QApplication::palette()}, {"dark", dark}};
  for (const auto& theme : themes) {
    SCOPED_TRACE(theme.Name);
    m_form.setPalette(theme.Palette);
    showForm();
    // Header labels stand on Base, the links on Window; each ink is sought against its own ground.
    const QColor header = theme.Palette.color(QPalette::Base), window = theme.Palette.color(QPalette::Window);
    const QImage headerImage = control("Panel_Header")->grab().toImage();
    // A flat ground has no antialiasing, so this pixel near the corner must match exactly.
    EXPECT_EQ(headerImage.pixelColor(2, 2), header);
    for (const char* name : {"Label_Title", "Label_Version"}) {
      const QColor ink = inkOf(control(name)->grab().toImage(), header);
      EXPECT_TRUE(near(ink, theme.Palette.color(QPalette::Text))) << name << " drawn in " << FromQString(ink.name());
    }
    for (const char* name : {"Label_Email", "Label_Website"}) {
      const QColor ink = inkOf(control(name)->grab().toImage(), window);
      EXPECT_TRUE(near(ink, theme.Palette.color(QPalette::Link))) << name << " drawn in " << FromQString(ink.name());
    }
    // Hidden so that the next palette is set before the window is shown again.
    m_form.hide();
  }
}

TEST_F(FormAboutTest, ShowsTheProgramIconAt64PixelsWithTransparency) {
  auto* icon = qobject_cast<QLabel*>(control("Image_Icon"));
  ASSERT_NE(icon, nullptr);
  const QPixmap pixmap = icon->pixmap();
  ASSERT_FALSE(pixmap.isNull());
  // Measured in device-independent pixels, so a pixmap of higher resolution passes too.
  EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(64, 64));
  const QImage image = pixmap.toImage();
  // The corner has to be fully transparent, and a point in the lower middle, inside the drawing,
  // fully opaque.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() * 3 / 4)), 255);
}

}  // namespace
