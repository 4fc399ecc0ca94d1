#include "ui/uStrengthBar.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBarWidth = 4;
constexpr int kGap = 2;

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
  const QColor filled = palette().color(QPalette::Highlight);
  QColor empty = palette().color(QPalette::WindowText);
  empty.setAlphaF(0.25f);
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
