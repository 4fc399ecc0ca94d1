#pragma once
#include <QWidget>

// The strength level as four bars of rising height, as many filled as the level is high: the
// count reads without colour, and the colours come from the palette, so a dark theme draws it as
// well as a light one.
class TStrengthBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBars = 4;

  explicit TStrengthBar(QWidget* Parent = nullptr);

  // 0 (nothing to show) to kBars.
  int Filled() const { return m_filled; }
  void SetFilled(int Filled);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  int m_filled = 0;
};
