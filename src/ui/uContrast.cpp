/*
 * Measures how well two colours can be told apart and shifts a colour until it is distinct enough.
 * WithContrast tries ever larger mixes and tests each against the neighbours by their luminance
 * ratio.
 */
#include "ui/uContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(double Encoded) {
  return Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& Colour) {
  const QColor rgb = Colour.toRgb();
  return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
         0.0722 * linearChannel(rgb.blueF());
}

// True for an empty list, so WithContrast then keeps the colour unmixed.
bool standsOut(const QColor& Colour, const std::vector<QColor>& Neighbours, double Ratio) {
  return std::all_of(Neighbours.begin(), Neighbours.end(),
                     [&](const QColor& Neighbour) { return ContrastRatio(Colour, Neighbour) >= Ratio; });
}

}  // namespace

double ContrastRatio(const QColor& A, const QColor& B) {
  const double a = relativeLuminance(A), b = relativeLuminance(B);
  // The lighter colour goes on top, so the argument order does not matter; 0.05 keeps the divisor
  // above zero for black.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Mixed(const QColor& From, const QColor& To, double Share) {
  const QColor from = From.toRgb(), to = To.toRgb();
  const auto channel = [Share](int A, int B) { return static_cast<int>(std::lround(A + (B - A) * Share)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QColor WithContrast(const QColor& Colour, const QColor& Towards, const std::vector<QColor>& Neighbours, double Ratio) {
  // Steps fine enough that the result is hardly more than the ratio asks.
  constexpr int kSteps = 100;
  // Step 0 is the colour itself and the last mix has a share of 0.99; the full share is the
  // fallback below, returned untested.
  for (int step = 0; step < kSteps; ++step) {
    const QColor mix = Mixed(Colour, Towards, static_cast<double>(step) / kSteps);
    if (standsOut(mix, Neighbours, Ratio)) return mix;
  }
  return Towards.toRgb();
}
