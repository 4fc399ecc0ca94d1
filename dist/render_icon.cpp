// Draws the program's SVG icon as square PNG files for the hicolor icon theme:
//   quenvar_render_icon <icon.svg> <size> <out.png> [<size> <out.png>]...
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool renderInto(QSvgRenderer& Renderer, int Size, const QString& Path) {
  QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Renderer.render(&painter, QRectF(0, 0, Size, Size));
  }
  if (!QDir().mkpath(QFileInfo(Path).absolutePath())) return false;
  return image.convertToFormat(QImage::Format_ARGB32).save(Path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // No application object: drawing into an image needs neither a display nor fonts.
  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  if (args.size() < 4 || args.size() % 2 != 0) {
    std::fprintf(stderr, "usage: quenvar_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png]...\n");
    return 2;
  }
  QSvgRenderer renderer(args[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s: not a valid SVG image\n", qPrintable(args[1]));
    return 1;
  }
  for (qsizetype i = 2; i < args.size(); i += 2) {
    bool isNumber = false;
    const int size = args[i].toInt(&isNumber);
    if (!isNumber || size < 1 || size > 4096) {
      std::fprintf(stderr, "%s: not a size in pixels\n", qPrintable(args[i]));
      return 2;
    }
    if (!renderInto(renderer, size, args[i + 1])) {
      std::fprintf(stderr, "%s: cannot be written\n", qPrintable(args[i + 1]));
      return 1;
    }
  }
  return 0;
}
