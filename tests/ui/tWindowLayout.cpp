#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uFormControls.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"

namespace {

// Answers the identifiers it holds with their texts.
class TTableTranslator : public TAbstractTranslator {
 public:
  explicit TTableTranslator(std::map<std::string, std::string> Texts) : m_texts(std::move(Texts)) {}
  std::string TranslateString(std::string_view Identifier, std::string_view Content) const override {
    const auto found = m_texts.find(std::string(Identifier));
    return found != m_texts.end() ? found->second : std::string(Content);
  }

 private:
  std::map<std::string, std::string> m_texts;
};

struct TWindowKind {
  const char* Name;
  std::function<std::unique_ptr<QWidget>()> Make;
};

const TWindowKind kWindows[] = {
    {"main", [] { return std::unique_ptr<QWidget>(new TFormMain); }},
    {"about", [] { return std::unique_ptr<QWidget>(new TFormAbout); }},
    {"settings", [] { return std::unique_ptr<QWidget>(new TFormSettings); }},
};

// A text 60% longer, in letters wider than most (Latin, Cyrillic and Han): longer than any
// translation should be, so the windows prove they grow before the real translations exist.
std::string stretched(const std::string& Text) {
  static const QString kWide[] = {QStringLiteral("W"), QStringLiteral("Ш"), QStringLiteral("漢"), QStringLiteral("Ö"),
                                  QStringLiteral("M")};
  QString text = ToQString(Text);
  const qsizetype extra = (text.size() * 3 + 4) / 5;
  for (qsizetype i = 0; i < extra; ++i) text += kWide[i % std::size(kWide)];
  return FromQString(text);
}

std::unique_ptr<TAbstractTranslator> stretchingTranslator() {
  std::map<std::string, std::string> texts;
  for (const TWindowKind& kind : kWindows) {
    const std::unique_ptr<QWidget> window = kind.Make();
    for (const TWindowText& text : ListWindowTexts(window.get())) texts[text.Identifier] = stretched(text.Text);
  }
  return std::make_unique<TTableTranslator>(std::move(texts));
}

// The stretched window texts, and the string-table text the settings dialog lays out.
void installStretched() {
  SetCurrentTranslator(stretchingTranslator());
  std::vector<std::string> forms = ResPluralForms(rs::sClearClipboardAfter);
  for (std::string& form : forms) form = stretched(form);
  SetResPluralForms(rs::sClearClipboardAfter, std::move(forms), TPluralRule::Parse("nplurals=2; plural=(n != 1);"));
}

struct TLanguageCase {
  std::string Name;
  std::function<void()> Install;
  bool RightToLeft = false;
};

// English, the stretched texts and every translation shipped in the Languages folder.
std::vector<TLanguageCase> languageCases() {
  std::vector<TLanguageCase> cases = {{"en", [] {}}, {"stretched", installStretched}};
  for (const std::string& file : ListTranslationFiles(QUENVAR_LANGUAGES_DIR)) {
    const std::string code = ExtractLanguageCode(file);
    if (code.empty()) continue;
    cases.push_back({code, [file] { TranslateFromFile(file); }, IsRightToLeftLanguage(code)});
  }
  cases.push_back({"stretched, right to left", cases[1].Install, true});
  return cases;
}

// How far the caption and picture drawn on Button's face stay from its left and right edges:
// the columns inside the frame where a pixel differs clearly from the face.
std::pair<int, int> faceMargins(QPushButton* Button) {
  const QImage face = Button->grab().toImage();
  constexpr int kInset = 4;
  int first = face.width(), last = -1;
  for (int y = kInset; y < face.height() - kInset; ++y) {
    int count[256] = {};  // the face's own shade is the commonest one in the row
    for (int x = kInset; x < face.width() - kInset; ++x) ++count[qGray(face.pixel(x, y))];
    const int ground = int(std::max_element(std::begin(count), std::end(count)) - std::begin(count));
    for (int x = kInset; x < face.width() - kInset; ++x)
      if (std::abs(qGray(face.pixel(x, y)) - ground) > 64) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  }
  return {first - kInset, face.width() - kInset - 1 - last};
}

std::string sizeText(const QSize& Size) {
  return std::to_string(Size.width()) + "x" + std::to_string(Size.height());
}

// Describes each visible text in Root, a part of Window, that is cut: by its own size (a label,
// button or check box smaller than its size hint, a group box smaller than its minimum, a tab
// narrower than its text) or by a parent it does not fit in; and each button with a picture whose
// caption and picture are not drawn centred.
void collectClipped(QWidget* Window, QWidget* Root, std::vector<std::string>& Clipped) {
  for (QWidget* widget : Root->findChildren<QWidget*>()) {
    if (!widget->isVisible() || widget->window() != Window) continue;
    QString text;
    QSize needed;
    std::string name = FromQString(widget->objectName());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      needed = label->sizeHint().expandedTo(label->fontMetrics().size(Qt::TextShowMnemonic, text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
      needed = button->sizeHint();
      // Caption and picture are drawn together in the middle, whichever way the text runs.
      if (auto* push = qobject_cast<QPushButton*>(button); push && !push->icon().isNull() && !text.isEmpty()) {
        const auto [left, right] = faceMargins(push);
        // Within a few pixels: an access key's underline may reach past its letter.
        if (std::abs(left - right) > 8 || std::min(left, right) < 2)
          Clipped.push_back(name + " \"" + FromQString(text) + "\": drawn " + std::to_string(left) +
                            " from the left, " + std::to_string(right) + " from the right");
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
      needed = group->minimumSizeHint();
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
      // Each tab whole, and all of them without scrolling.
      name = FromQString(bar->parentWidget()->objectName());
      for (int tab = 0; tab < bar->count(); ++tab) {
        const QSize shown = bar->tabRect(tab).size();
        if (shown.width() < bar->fontMetrics().horizontalAdvance(bar->tabText(tab)))
          Clipped.push_back(name + " tab \"" + FromQString(bar->tabText(tab)) + "\": shown " + sizeText(shown));
      }
      text = QStringLiteral("(tab bar)");
      needed = bar->sizeHint();
    }
    if (text.isEmpty()) continue;
    std::ostringstream problem;
    if (widget->width() < needed.width() || widget->height() < needed.height())
      problem << "shown " << sizeText(widget->size()) << ", needs " << sizeText(needed);
    for (QWidget* parent = widget->parentWidget(); parent && parent != Window->parentWidget();
         parent = parent->parentWidget()) {
      const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
      if (!parent->rect().contains(inParent))
        problem << " cut by " << FromQString(parent->objectName()) << " (" << sizeText(parent->size()) << ")";
    }
    if (!problem.str().empty()) Clipped.push_back(name + " \"" + FromQString(text) + "\": " + problem.str());
  }
}

class WindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings.SetDefaults(); }
  void TearDown() override {
    SetCurrentTranslator(nullptr);
    ResetResStrings();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    Settings.SetDefaults();
  }
};

TEST_F(WindowLayoutTest, EveryTextShowsWholeInEveryLanguage) {
  for (const TLanguageCase& language : languageCases()) {
    ASSERT_NO_THROW(language.Install()) << language.Name;
    QApplication::setLayoutDirection(language.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // A remembered size far below what the layout needs must not shrink the main window.
    Settings.FormLocation.FromText("1,40,30,120,90,0");
    for (const TWindowKind& kind : kWindows) {
      const std::string where = language.Name + ", " + kind.Name + " window: ";
      const std::unique_ptr<QWidget> window = kind.Make();
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << where;
      QApplication::processEvents();
      EXPECT_EQ(window->layoutDirection(), QApplication::layoutDirection()) << where;
      // Whole without scrolling: at least as large as its layout's minimum, and the user cannot make
      // it smaller.
      const QSize minimum = window->minimumSizeHint();
      for (const QSize& size : {window->size(), window->minimumSize()})
        EXPECT_TRUE(size.width() >= minimum.width() && size.height() >= minimum.height())
            << where << "shown " << sizeText(window->size()) << ", at least " << sizeText(window->minimumSize())
            << ", layout needs " << sizeText(minimum);
      std::vector<std::string> clipped;
      collectClipped(window.get(), window.get(), clipped);
      // Every page of a tab widget in turn.
      for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
          if (page == shown) continue;
          pages->setCurrentIndex(page);
          QApplication::processEvents();
          collectClipped(window.get(), pages->widget(page), clipped);
        }
        pages->setCurrentIndex(shown);
      }
      for (const std::string& text : clipped) ADD_FAILURE() << where << text;
    }
    SetCurrentTranslator(nullptr);
    ResetResStrings();
  }
}

// A desktop font larger than the windows' own, for users who need large text: the main window and
// Settings take it, grow with it, and still show every text whole; a smaller one changes nothing.
TEST_F(WindowLayoutTest, LargerDesktopFontGrowsTheWindowsAndEveryTextShowsWhole) {
  const QFont desktop = QApplication::font();
  const std::shared_ptr<void> restore(nullptr, [&](void*) { QApplication::setFont(desktop); });
  for (const int pixels : {21, 8}) {
    QFont font = desktop;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
    for (const TWindowKind& kind : {kWindows[0], kWindows[2]}) {
      const std::string where = std::to_string(pixels) + " px desktop font, " + kind.Name + " window: ";
      const std::unique_ptr<QWidget> window = kind.Make();
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << where;
      QApplication::processEvents();
      EXPECT_EQ(QFontInfo(window->font()).pixelSize(), std::max(pixels, mainlayout::kFontPixels)) << where;
      std::vector<std::string> clipped;
      collectClipped(window.get(), window.get(), clipped);
      for (QTabWidget* pages : window->findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page) {
          pages->setCurrentIndex(page);
          QApplication::processEvents();
          collectClipped(window.get(), pages->widget(page), clipped);
        }
      for (const std::string& text : clipped) ADD_FAILURE() << where << text;
    }
  }
}

// The width a combo box needs to show Text whole in its field.
int comboWidthFor(const QComboBox* Combo, const QString& Text) {
  QStyleOptionComboBox option;
  option.initFrom(Combo);
  option.editable = Combo->isEditable();
  option.frame = Combo->hasFrame();
  const QSize contents(Combo->fontMetrics().horizontalAdvance(Text) + (Combo->isEditable() ? 5 : 0),
                       Combo->fontMetrics().height());
  return Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, Combo).width();
}

// How far the text of Label stays from the first control after it in its row (a field, or the
// check box that switches the field on), on the side the text ends.
int gapToNextControl(const QLabel* Label) {
  const QWidget* page = Label->parentWidget();
  const QRect label(Label->mapTo(page, QPoint(0, 0)), Label->size());
  const int text = Label->fontMetrics().size(Qt::TextShowMnemonic, Label->text()).width();
  const int textEnd = Label->isRightToLeft() ? label.right() - text : label.left() + text;
  int gap = INT_MAX;
  for (const QWidget* control : page->findChildren<QWidget*>()) {
    if (qobject_cast<const QLabel*>(control) || !control->isVisible() || control->parentWidget() != page) continue;
    const QRect place(control->mapTo(page, QPoint(0, 0)), control->size());
    if (place.center().y() < label.top() || place.center().y() > label.bottom()) continue;
    gap = std::min(gap, Label->isRightToLeft() ? textEnd - place.right() : place.left() - textEnd);
  }
  return gap;
}

// Each label of the parameter pages ends at least kLabelGap before the control it names, every
// item of every combo box shows whole, and no language makes the main window wider than English
// does: a translation too long for its place is worded shorter, not given a wider window.
TEST_F(WindowLayoutTest, LabelsKeepTheirDistanceAndTranslationsTheWindowsWidth) {
  constexpr int kLabelGap = 6;
  int englishWidth = 0;
  for (const TLanguageCase& language : languageCases()) {
    if (language.Name.starts_with("stretched")) continue;
    language.Install();
    QApplication::setLayoutDirection(language.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    {
      TFormMain window;
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      if (language.Name == "en") englishWidth = window.width();
      EXPECT_LE(window.width(), englishWidth) << language.Name << ": the main window is wider than in English";
      for (QWidget* page : {static_cast<QWidget*>(window.TabSheet_Characters), static_cast<QWidget*>(window.TabSheet_Words)}) {
        window.PageControl_Parameters->setCurrentWidget(page);
        QApplication::processEvents();
        for (QLabel* label : page->findChildren<QLabel*>())
          EXPECT_GE(gapToNextControl(label), kLabelGap) << language.Name << ": " << FromQString(label->text());
        EXPECT_GE(gapToNextControl(window.Label7), kLabelGap) << language.Name << ": " << FromQString(window.Label7->text());
        for (QComboBox* combo : page->findChildren<QComboBox*>())
          for (int item = 0; item < combo->count(); ++item)
            EXPECT_LE(comboWidthFor(combo, combo->itemText(item)), combo->width())
                << language.Name << ": " << FromQString(combo->objectName()) << " \"" << FromQString(combo->itemText(item))
                << "\" is cut";
      }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
    SetCurrentTranslator(nullptr);
    ResetResStrings();
  }
}

// Where each named, visible widget of Window is, in the window's coordinates.
std::map<std::string, QRect> placesOf(QWidget* Window) {
  std::map<std::string, QRect> places;
  for (QWidget* widget : Window->findChildren<QWidget*>()) {
    if (!widget->isVisible() || widget->window() != Window || widget->objectName().isEmpty()) continue;
    // Qt's own parts share their names; their owner tells them apart.
    std::string name = FromQString(widget->objectName());
    if (name.starts_with("qt_") && widget->parentWidget())
      name = FromQString(widget->parentWidget()->objectName()) + "/" + name;
    places[name] = QRect(widget->mapTo(Window, QPoint(0, 0)), widget->size());
  }
  return places;
}

std::string rectText(const QRect& Rect) {
  return std::to_string(Rect.x()) + "," + std::to_string(Rect.y()) + " " + sizeText(Rect.size());
}

// Right to left, every window is its left-to-right self in a mirror: each control as far from the
// right edge as it is from the left one there, margins and gaps included.
TEST_F(WindowLayoutTest, RightToLeftWindowsAreMirrorImagesOfLeftToRightOnes) {
  for (const TLanguageCase& language : {languageCases()[0], languageCases()[1]}) {
    language.Install();
    for (const TWindowKind& kind : kWindows) {
      std::map<std::string, QRect> places[2];
      int widths[2] = {};
      for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(direction);
        const std::unique_ptr<QWidget> window = kind.Make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        // Every page of a tab widget in turn.
        for (QTabWidget* pages : window->findChildren<QTabWidget*>())
          for (int page = pages->count() - 1; page >= 0; --page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            places[direction == Qt::RightToLeft].merge(placesOf(window.get()));
          }
        places[direction == Qt::RightToLeft].merge(placesOf(window.get()));
        widths[direction == Qt::RightToLeft] = window->width();
      }
      const std::string where = language.Name + ", " + kind.Name + " window: ";
      ASSERT_EQ(widths[0], widths[1]) << where;
      ASSERT_FALSE(places[0].empty()) << where;
      for (const auto& [name, leftToRight] : places[0]) {
        const QRect mirrored(widths[0] - leftToRight.x() - leftToRight.width(), leftToRight.y(), leftToRight.width(),
                             leftToRight.height());
        const auto found = places[1].find(name);
        ASSERT_NE(found, places[1].end()) << where << name;
        EXPECT_EQ(rectText(found->second), rectText(mirrored)) << where << name << " (left to right at "
                                                               << rectText(leftToRight) << ")";
      }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
    SetCurrentTranslator(nullptr);
    ResetResStrings();
  }
}

// Where the English windows put their controls, from their design; QUENVAR_WRITE_PLACES=1 writes
// the file anew after a deliberate change.
TEST_F(WindowLayoutTest, EnglishWindowsKeepTheirDesignPlaces) {
  const std::string file = QUENVAR_TEST_DATA "/english-places.txt";
  std::ostringstream shown;
  for (const TWindowKind& kind : kWindows) {
    const std::unique_ptr<QWidget> window = kind.Make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    shown << kind.Name << " " << sizeText(window->size()) << "\n";
    for (const auto& [name, place] : placesOf(window.get()))
      if (name.find("qt_") == std::string::npos) shown << "  " << name << " " << rectText(place) << "\n";
  }
  if (std::getenv("QUENVAR_WRITE_PLACES")) {
    std::ofstream(file) << shown.str();
    GTEST_SKIP() << "written to " << file;
  }
  std::ifstream stored(file);
  ASSERT_TRUE(stored) << file;
  EXPECT_EQ(shown.str(), std::string(std::istreambuf_iterator<char>(stored), {}));
}

}  // namespace
