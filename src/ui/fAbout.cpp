#include "ui/fAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "info/uProductInfo.h"
#include "info/uVersionInfo.h"
#include "ui/uClipboard.h"
#include "ui/uContrast.h"
#include "ui/uFixedSizeDialog.h"
#include "ui/uMessageBoxes.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"

TFormAbout* FormAbout = nullptr;

namespace {

// The client area; the window grows only when translated texts need more room.
constexpr QSize kClientSize(353, 192);
constexpr int kIconSize = 64;
// The links are text, read against the window.
constexpr double kTextContrast = 4.5;

QPixmap programIcon(qreal Ratio) {
  QSvgRenderer renderer(QStringLiteral(":/icons/quenvar.svg"));
  QPixmap pixmap(QSize(kIconSize, kIconSize) * Ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(Ratio);
  return pixmap;
}

QLabel* newLabel(QWidget* Parent, const char* Name, const char* Text = "") {
  auto* label = new QLabel(QString::fromUtf8(Text), Parent);
  label->setObjectName(QString::fromLatin1(Name));
  return label;
}

void makeBold(QLabel* Label) {
  QFont font = Label->font();
  font.setBold(true);
  Label->setFont(font);
}

// Drawn in the palette's link colour, so that it reads on a dark window as well as on a light one.
void makeLink(QLabel* Label) {
  Label->setForegroundRole(QPalette::Link);
  Label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TFormAbout::TFormAbout(QWidget* Parent) : QDialog(Parent), m_shellOpener(&ShellOpenWithMessageBox) {
  buildLayout();
  TranslateWindow(this);
  FormCreate();
}

TFormAbout::~TFormAbout() {
  if (FormAbout == this) FormAbout = nullptr;
}

// Labels at x 128 and 32, rows 24 pixels apart, laid out with minimum sizes rather than fixed
// places, so that longer texts widen the window instead of being cut.
void TFormAbout::buildLayout() {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(QStringLiteral("About"));
  SetFixedSizeDialogFrame(this);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  Panel_Header = new QFrame(this);
  Panel_Header->setObjectName(QStringLiteral("Panel_Header"));
  Panel_Header->setFrameShape(QFrame::NoFrame);
  Panel_Header->setMinimumHeight(97);
  Panel_Header->setAutoFillBackground(true);
  // The colours of a text area: white with black text in a light theme, and whatever pair the
  // palette gives in a dark one. The labels on it take the matching text colour.
  Panel_Header->setBackgroundRole(QPalette::Base);
  Panel_Header->installEventFilter(this);
  root->addWidget(Panel_Header);

  auto* header = new QVBoxLayout(Panel_Header);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  auto* headerRow = new QHBoxLayout;
  // Margins that differ on the two sides are spacings of the rows and columns, which mirror with
  // the window; a layout's own margins do not.
  headerRow->setContentsMargins(12, 8, 12, 0);
  headerRow->setSpacing(24);
  headerRow->addSpacing(22 - 12);
  header->addLayout(headerRow, 1);

  Image_Icon = newLabel(Panel_Header, "Image_Icon");
  Image_Icon->setFixedSize(82, 79);
  Image_Icon->setAlignment(Qt::AlignCenter);
  Image_Icon->setPixmap(programIcon(devicePixelRatioF()));
  headerRow->addWidget(Image_Icon, 0, Qt::AlignTop);

  auto* headerTexts = new QVBoxLayout;
  headerTexts->setSpacing(0);
  headerRow->addLayout(headerTexts, 1);
  Label_Title = newLabel(Panel_Header, "Label_Title");
  QFont titleFont = Label_Title->font();
  titleFont.setPixelSize(29);
  Label_Title->setFont(titleFont);
  Label_Title->setMinimumHeight(46);
  Label_Title->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  Label_Version = newLabel(Panel_Header, "Label_Version", "Version:");
  Label_Version->setMinimumHeight(18);
  Label_Date = newLabel(Panel_Header, "Label_Date", "Date:");
  Label_Date->setMinimumHeight(17);
  headerTexts->addWidget(Label_Title);
  headerTexts->addWidget(Label_Version);
  headerTexts->addWidget(Label_Date);
  headerTexts->addStretch(1);

  // A bevel whose only line runs along its bottom edge.
  Bevel_Header = new QFrame(Panel_Header);
  Bevel_Header->setObjectName(QStringLiteral("Bevel_Header"));
  Bevel_Header->setFixedHeight(8);
  auto* bevel = new QVBoxLayout(Bevel_Header);
  bevel->setContentsMargins(0, 0, 0, 0);
  bevel->addStretch(1);
  auto* line = new QFrame(Bevel_Header);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(2);
  bevel->addWidget(line);
  header->addWidget(Bevel_Header);

  auto* body = new QGridLayout;
  body->setContentsMargins(12, 15, 12, 8);
  body->setHorizontalSpacing(8);
  body->setVerticalSpacing(0);
  body->setColumnMinimumWidth(0, 32 - 12);
  body->setColumnMinimumWidth(1, 128 - 32 - 8);
  body->setColumnStretch(2, 1);
  root->addLayout(body, 1);

  Label_Author2 = newLabel(this, "Label_Author2", "Author:");
  Label_Author = newLabel(this, "Label_Author");
  Label_Email2 = newLabel(this, "Label_Email2", "Email:");
  Label_Email = newLabel(this, "Label_Email");
  Label_Website2 = newLabel(this, "Label_Website2", "Website:");
  Label_Website = newLabel(this, "Label_Website");
  QLabel* const rows[][2] = {
      {Label_Author2, Label_Author}, {Label_Email2, Label_Email}, {Label_Website2, Label_Website}};
  for (int row = 0; row < 3; ++row) {
    makeBold(rows[row][0]);
    body->setRowMinimumHeight(row, 24);
    body->addWidget(rows[row][0], row, 1, Qt::AlignLeading | Qt::AlignTop);
    body->addWidget(rows[row][1], row, 2, Qt::AlignLeading | Qt::AlignTop);
  }
  makeLink(Label_Email);
  makeLink(Label_Website);
  Label_Email->installEventFilter(this);
  Label_Website->installEventFilter(this);
  updateLinkColours();
}

// Some themes pick a link colour that reads poorly on their own window; the links then lean
// towards the window's text colour until they read.
void TFormAbout::updateLinkColours() {
  const QPalette& own = palette();
  QPalette links;
  links.setColor(QPalette::Link, WithContrast(own.color(QPalette::Link), own.color(QPalette::WindowText),
                                              {own.color(QPalette::Window)}, kTextContrast));
  Label_Email->setPalette(links);
  Label_Website->setPalette(links);
}

void TFormAbout::fitSize() {
  setFixedSize(kClientSize.expandedTo(sizeHint()));
}

void TFormAbout::FormCreate() {
  // After a right-to-left caption, digits read as Arabic ones and the date's dashes would reorder it.
  const auto completed = [this](const QLabel* Label, const QString& Value) {
    const bool rightToLeft = isRightToLeft() || Label->text().isRightToLeft();
    // A full-width colon holds its own space.
    const QString blank = Label->text().endsWith(QChar(0xFF1A)) ? QString() : QStringLiteral(" ");
    return Label->text() + blank + (rightToLeft ? KeepLeftToRight(Value) : Value);
  };
  Label_Title->setText(ToQString(ProductName));
  Label_Version->setText(completed(Label_Version, ToQString(GetVersionString())));
  Label_Date->setText(completed(Label_Date, ToQString(FormatDate(GetBuildDate()))));
  Label_Author->setText(ToQString(AuthorCredit));
  Label_Email->setText(ToQString(SupportEmail));
  Label_Website->setText(ToQString(WebSiteHost));
  fitSize();
}

void TFormAbout::FormKeyPress(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    close();
  } else {
    Event->ignore();
  }
}

void TFormAbout::Panel_HeaderMouseUp(QMouseEvent* Event) {
  if (Event->button() != Qt::RightButton || !Panel_Header->rect().contains(Event->position().toPoint())) return;
  const QString identification =
      QStringLiteral("%1 %2 (%3)")
          .arg(ToQString(ProductName), ToQString(GetVersionString()), ToQString(FormatDate(GetBuildDate())));
  PutTextOnClipboard(identification);
}

void TFormAbout::Label_EmailClick() {
  m_shellOpener(this, "mailto:" + std::string(SupportEmail) + "?subject=" + std::string(ProductName));
}

void TFormAbout::Label_WebsiteClick() {
  m_shellOpener(this, std::string(WebSiteAddress));
}

// Bypasses QDialog's own keys (Return, Enter): only Escape means anything here.
void TFormAbout::keyPressEvent(QKeyEvent* Event) {
  FormKeyPress(Event);
}

void TFormAbout::showEvent(QShowEvent* Event) {
  // Sized before QDialog centres the window over its parent.
  fitSize();
  QDialog::showEvent(Event);
}

void TFormAbout::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::PaletteChange) updateLinkColours();
  QDialog::changeEvent(Event);
}

bool TFormAbout::eventFilter(QObject* Watched, QEvent* Event) {
  const bool press = Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
  const bool release = Event->type() == QEvent::MouseButtonRelease;
  if (!press && !release) return QDialog::eventFilter(Watched, Event);
  auto* mouse = static_cast<QMouseEvent*>(Event);
  if (Watched == Panel_Header) {
    if (release) Panel_HeaderMouseUp(mouse);
    return true;
  }
  if (Watched == Label_Email || Watched == Label_Website) {
    auto* label = static_cast<QLabel*>(Watched);
    if (release && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
      if (label == Label_Email)
        Label_EmailClick();
      else
        Label_WebsiteClick();
    }
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}
