#include "ui/uStrengthBar.h"

#include <QPainter>
#include <algorithm>

#include "ui/uContrast.h"

namespace {

constexpr int kBarWidth = 4;
constexpr int kGap = 2;
// Each bar against the window, and filled bars against empty ones.
constexpr double kPartContrast = 3.0;

}  // namespace

TStrengthBar::TStrengthBar(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TStrengthBar::SetFilled(int Filled) {
  Filled = std::clamp(Filled, 0, kBars);
  if (Filled == m_filled) return;
  m_filled = Filled;
  update();
}

QSize TStrengthBar::sizeHint() const {
  return {kBars * kBarWidth + (kBars - 1) * kGap, fontMetrics().ascent()};
}

void TStrengthBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor window = palette().color(QPalette::Window), ink = palette().color(QPalette::WindowText);
  // Empty bars stand out from the window just enough to leave room for the filled ones to stand
  // out from both; the theme's colours lean towards its text colour where they fall short.
  const QColor empty = WithContrast(Mixed(window, ink, 0.25), ink, {window}, kPartContrast);
  const QColor filled = WithContrast(palette().color(QPalette::Highlight), ink, {window, empty}, kPartContrast);
  const int tallest = std::min(height(), fontMetrics().ascent());
  const int bottom = (height() + tallest) / 2;
  for (int i = 0; i < kBars; ++i) {
    // The shortest bar is at the reading start, also right to left.
    const int slot = isRightToLeft() ? kBars - 1 - i : i;
    const int barHeight = std::max(2, tallest * (i + 1) / kBars);
    painter.fillRect(slot * (kBarWidth + kGap), bottom - barHeight, kBarWidth, barHeight,
                     i < m_filled ? filled : empty);
  }
}
