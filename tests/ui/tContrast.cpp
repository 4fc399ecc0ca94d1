/*
 * Renders the main window and the About window in a light and a dark palette and measures contrast
 * ratios on the grabbed pixels. The fixture switches the application to the Fusion style;
 * inEachTheme then sets each palette in turn, shows the window and calls the test's lambda. That
 * lambda grabs an image, takes the most frequent colour of an area as the ground and compares the
 * drawn colours with it. Style and palette belong to the whole application, so SetUp saves them
 * and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/uQtText.h"
#include "ui/uStrengthBar.h"

using namespace uitest;

namespace {

// Ratios run from 1 (same colour) to 21 (black on white). Text has to reach 4.5, while shapes such
// as bars and icons pass at 3.
constexpr double kTextContrast = 4.5;
constexpr double kPartContrast = 3.0;

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1. The curve has a straight piece
// near black and a power above it: 0x35 is 53 / 255 = 0.208, which gives about 0.036.
double linearChannel(int Encoded) {
  const double c = Encoded / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& Colour) {
  return 0.2126 * linearChannel(Colour.red()) + 0.7152 * linearChannel(Colour.green()) +
         0.0722 * linearChannel(Colour.blue());
}

double contrast(const QColor& A, const QColor& B) {
  const double a = luminance(A), b = luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// "4.52:1 (#6cb4ff on #353535)", for the failure messages.
std::string described(const QColor& Colour, const QColor& Ground) {
  char ratio[16];
  std::snprintf(ratio, sizeof ratio, "%.2f", contrast(Colour, Ground));
  return std::string(ratio) + ":1 (" + FromQString(Colour.name()) + " on " + FromQString(Ground.name()) + ")";
}

// The colour most pixels of Area have, leaving out those Skip picks.
QColor mostFrequent(const QImage& Image, const QRect& Area, const std::function<bool(QRgb)>& Skip = nullptr) {
  std::map<QRgb, int> counts;
  // Clipping to the image lets callers pass areas widened by a margin without reading outside it.
  const QRect area = Area.intersected(Image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      // Alpha is forced to opaque so that pixels of one colour are counted together.
      const QRgb pixel = Image.pixel(x, y) | 0xff000000u;
      if (!Skip || !Skip(pixel)) ++counts[pixel];
    }
  // With no pixel left to count the result is an invalid QColor, which the caller has to test for.
  if (counts.empty()) return QColor();
  return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& A, const auto& B) {
                  return A.second < B.second;
                })->first);
}

// The pixel of Area that contrasts most with Ground: the full colour of antialiased text or lines.
QColor extremeAgainst(const QImage& Image, const QRect& Area, const QColor& Ground) {
  // Starting from Ground means that an area without any drawing returns Ground itself. Its ratio
  // of 1 then fails the expectation instead of passing unnoticed.
  QColor extreme = Ground;
  const QRect area = Area.intersected(Image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel(Image.pixel(x, y) | 0xff000000u);
      if (contrast(pixel, Ground) > contrast(extreme, Ground)) extreme = pixel;
    }
  return extreme;
}

// Gives the child's rectangle in the window's coordinates, which the tests use directly as pixel
// positions in the window's grab. That holds at a device pixel ratio of 1.
QRect placeIn(const QWidget* Child, const QWidget* Window) {
  return QRect(Child->mapTo(Window, QPoint(0, 0)), Child->size());
}

// Light text on dark grounds, as dark desktop themes have it.
QPalette darkPalette() {
  // The setColor calls name no colour group, so active, inactive and disabled widgets get the same
  // colours.
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee), accent(0x4c, 0x9e, 0xf0);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  // The bevel shades keep their usual order around Button: Light and Midlight are brighter than
  // 0x35, Mid and Dark darker.
  palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
  palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
  palette.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x1e));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Highlight, accent);
  palette.setColor(QPalette::HighlightedText, Qt::black);
  palette.setColor(QPalette::Link, accent);
  return palette;
}

struct TTheme {
  const char* Name;
  QPalette Palette;
};

// The windows drawn by Qt's Fusion style in its own light palette and in a dark one, measured on
// their rendered pixels.
class ContrastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.SetDefaults();
    // This instance serves for its name and its standard palette. The application creates its own
    // style by name, because it would take ownership of an object passed to it.
    m_fusion.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(m_fusion, nullptr);
    m_savedStyle = QApplication::style()->name();
    m_savedPalette = QApplication::palette();
    if (m_savedStyle.compare(m_fusion->name(), Qt::CaseInsensitive) != 0)
      QApplication::setStyle(QStringLiteral("Fusion"));
    m_themes = {{"light", m_fusion->standardPalette()}, {"dark", darkPalette()}};
  }
  void TearDown() override {
    if (QApplication::style()->name() != m_savedStyle) QApplication::setStyle(m_savedStyle);
    QApplication::setPalette(m_savedPalette);
    Settings.SetDefaults();
  }

  // Runs Measure on Window, shown, once in each theme.
  void inEachTheme(QWidget& Window, const std::function<void()>& Measure) {
    // A failed ASSERT in here leaves this function and skips the remaining themes, but does not by
    // itself end the calling test.
    for (const TTheme& theme : m_themes) {
      SCOPED_TRACE(theme.Name);
      QApplication::setPalette(theme.Palette);
      // The new palette reaches open windows through the event loop.
      QApplication::processEvents();
      Window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
      Measure();
    }
  }

  std::unique_ptr<QStyle> m_fusion;
  QString m_savedStyle;
  QPalette m_savedPalette;
  std::vector<TTheme> m_themes;
};

TEST_F(ContrastTest, StrengthBarsStandOutFromTheWindowAndFromEachOther) {
  TFormMain form;
  auto* bar = Child<TStrengthBar>(&form, "Bar_Strength");
  ASSERT_NE(bar, nullptr);
  inEachTheme(form, [&] {
    for (int filled = 0; filled <= TStrengthBar::kBars; ++filled) {
      SCOPED_TRACE("level " + std::to_string(filled));
      bar->SetFilled(filled);
      const QImage shot = form.grab().toImage();
      const QRect place = placeIn(bar, &form);
      // The margin of 4 pixels brings plain window into the area, so that its colour can outnumber
      // the bars.
      const QColor window = mostFrequent(shot, place.adjusted(-4, -4, 4, 4));
      const auto isWindow = [&](QRgb Pixel) { return QColor(Pixel) == window; };
      // Each bar in its own share of the width, the shortest first, left to right.
      std::vector<QColor> bars;
      for (int i = 0; i < TStrengthBar::kBars; ++i) {
        // Integer shares meet without gap or overlap. A width of 30 split among 4 bars would give
        // the offsets 0-6, 7-14, 15-21 and 22-29.
        const int left = place.left() + place.width() * i / TStrengthBar::kBars;
        const int right = place.left() + place.width() * (i + 1) / TStrengthBar::kBars - 1;
        const QColor colour =
            mostFrequent(shot, QRect(QPoint(left, place.top()), QPoint(right, place.bottom())), isWindow);
        // A bar that left no pixel of its own counts as window-coloured, so its ratio is 1 and the
        // check below reports it.
        bars.push_back(colour.isValid() ? colour : window);
      }
      for (int i = 0; i < TStrengthBar::kBars; ++i) {
        EXPECT_GE(contrast(bars[i], window), kPartContrast) << (i < filled ? "filled" : "empty") << " bar " << i + 1
                                                            << " against the window: " << described(bars[i], window);
      }
      // Levels 0 and kBars have bars of one kind only; between them, the last filled bar is
      // compared with the first empty one.
      if (filled > 0 && filled < TStrengthBar::kBars) {
        EXPECT_GE(contrast(bars[filled - 1], bars[filled]), kPartContrast)
            << "filled bar against empty bar: " << described(bars[filled - 1], bars[filled]);
      }
    }
  });
}

TEST_F(ContrastTest, GenerateIconStandsOutFromTheButtonFace) {
  TFormMain form;
  auto* button = Child<QPushButton>(&form, "BB_Generate");
  ASSERT_NE(button, nullptr);
  inEachTheme(form, [&] {
    // The icon's pixels are those that change when a transparent picture of its size takes its
    // place; the caption stays where it was.
    const QIcon icon = button->icon();
    const QRect place = placeIn(button, &form);
    const QImage withIcon = form.grab(place).toImage();
    QPixmap blank(button->iconSize());
    blank.fill(Qt::transparent);
    button->setIcon(QIcon(blank));
    const QImage withoutIcon = form.grab(place).toImage();
    // The real icon goes back before the measuring ends, since the next theme starts from it.
    button->setIcon(icon);
    QRect iconArea;
    // Uniting one-pixel rectangles gives the bounding box of the pixels that differ.
    for (int y = 0; y < withIcon.height(); ++y)
      for (int x = 0; x < withIcon.width(); ++x)
        if (withIcon.pixel(x, y) != withoutIcon.pixel(x, y)) iconArea |= QRect(x, y, 1, 1);
    ASSERT_FALSE(iconArea.isEmpty()) << "no icon drawn";
    // Taken from the picture without the icon, so the icon's own colour cannot be mistaken for the
    // face.
    const QColor face = mostFrequent(withoutIcon, iconArea.adjusted(-2, -2, 2, 2));
    const QColor ink = extremeAgainst(withIcon, iconArea, face);
    EXPECT_GE(contrast(ink, face), kPartContrast) << "Generate icon against the button face: " << described(ink, face);
  });
}

TEST_F(ContrastTest, AboutLinksReadAgainstTheirBackground) {
  TFormAbout about;
  inEachTheme(about, [&] {
    const QImage shot = about.grab().toImage();
    for (const char* name : {"Label_Email", "Label_Website"}) {
      const QRect place = placeIn(Child<QLabel>(&about, name), &about);
      // Letters cover less of a label than its background does, so the most frequent colour is the
      // ground.
      const QColor ground = mostFrequent(shot, place);
      const QColor ink = extremeAgainst(shot, place, ground);
      EXPECT_GE(contrast(ink, ground), kTextContrast) << name << ": " << described(ink, ground);
    }
  });
}

}  // namespace
