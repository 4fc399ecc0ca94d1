// quenvar_dark_shot FILE: saves the about window, drawn with Qt's Fusion style (unless
// QT_STYLE_OVERRIDE names another) and a dark palette, as a PNG picture to FILE.
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <cstdio>

#include "ui/fAbout.h"

namespace {

// Light text on dark grounds, as dark desktop themes have it.
QPalette darkPalette() {
  // setColor with a role and a colour sets that role for the active, inactive and disabled groups
  // alike.
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee), accent(0x4c, 0x9e, 0xf0);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
  // The bevel shades step down around the button colour 0x35: 0x50 and 0x42 above it, 0x28, 0x1e
  // and black below.
  palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
  palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
  palette.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x1e));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Highlight, accent);
  palette.setColor(QPalette::HighlightedText, Qt::black);
  palette.setColor(QPalette::Link, accent);
  palette.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xf0));
  // This must follow the calls above, which would otherwise overwrite the grey of the disabled
  // texts.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  return palette;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 if the picture cannot be written and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quenvar_dark_shot FILE\n");
    return 2;
  }
  // Both variables must be set before QApplication is constructed, which reads them; values
  // already given by the caller are kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) qputenv("QT_STYLE_OVERRIDE", "Fusion");
  QApplication application(argc, argv);
  QApplication::setPalette(darkPalette());
  TFormAbout about;
  about.show();
  // Handles the events that show() left queued, so that the window is laid out before it is
  // grabbed.
  QApplication::processEvents();
  // The format is given outright, so FILE needs no particular extension.
  if (!about.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "quenvar_dark_shot: Cannot write file \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
