#include "ui/uIconButton.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <vector>

#include "ui/uContrast.h"

namespace {

constexpr int kIconSide = 16;
// Parts a user must see, against what is beside them.
constexpr double kPartContrast = 3.0;

QImage rendered(const QString& SvgFile, int Side) {
  QImage image(Side, Side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(SvgFile);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// The colour of the picture's most opaque pixel: the one colour it is drawn in.
QColor inkOf(const QImage& Picture) {
  QColor ink;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) {
      const QColor pixel = Picture.pixelColor(x, y);
      if (!ink.isValid() || pixel.alpha() > ink.alpha()) ink = pixel;
    }
  ink.setAlpha(255);
  return ink;
}

// The colours the style paints a push button's face in at rest, under the mouse and pressed, from
// its top to its bottom: Fusion, for one, lightens a dark Button colour and shades the face.
std::vector<QColor> faceColours(const QPushButton* Button) {
  constexpr int kSide = 32;
  std::vector<QColor> colours;
  for (const QStyle::State state : {QStyle::State_Raised, QStyle::State_MouseOver, QStyle::State_Sunken}) {
    QStyleOptionButton option;
    option.initFrom(Button);
    option.rect = QRect(0, 0, kSide, kSide);
    option.state |= state;
    QImage face(kSide, kSide, QImage::Format_ARGB32);
    face.fill(Button->palette().color(QPalette::Window));
    QPainter painter(&face);
    Button->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, Button);
    painter.end();
    for (const int y : {kSide / 4, kSide / 2, kSide * 3 / 4}) colours.push_back(face.pixelColor(kSide / 2, y));
  }
  return colours;
}

QPixmap tinted(QImage Picture, const QColor& Colour) {
  QPainter painter(&Picture);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(Picture.rect(), Colour);
  painter.end();
  return QPixmap::fromImage(Picture);
}

// Draws the button's picture anew when the palette or the style changes.
class TIconTint : public QObject {
 public:
  TIconTint(QPushButton* Button, const QString& SvgFile) : QObject(Button), m_button(Button), m_svgFile(SvgFile) {
    Button->installEventFilter(this);
    apply();
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == m_button && (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange))
      apply();
    return false;
  }

 private:
  void apply() {
    const QImage picture = rendered(m_svgFile, kIconSide), sharp = rendered(m_svgFile, 2 * kIconSide);
    const QColor colour = WithContrast(inkOf(picture), m_button->palette().color(QPalette::ButtonText),
                                       faceColours(m_button), kPartContrast);
    QIcon icon;
    icon.addPixmap(tinted(picture, colour));
    icon.addPixmap(tinted(sharp, colour));
    m_button->setIcon(icon);
  }

  QPushButton* m_button;
  QString m_svgFile;
};

}  // namespace

void SetButtonIcon(QPushButton* Button, const QString& SvgFile) {
  new TIconTint(Button, SvgFile);
  Button->setIconSize(QSize(kIconSide, kIconSide));
  if (Button->isRightToLeft()) Button->setStyleSheet(QStringLiteral("text-align: center"));
}
