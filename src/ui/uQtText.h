#pragma once
#include <QString>
#include <string>
#include <string_view>

// The program's logic speaks UTF-8 std::string; Qt speaks QString. Conversion happens here only.
inline QString ToQString(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}
inline std::string FromQString(const QString& Text) {
  return Text.toStdString();
}

// A caption as a screen reader should say it: without its access key marker, "&Save" or the
// "(&S)" that follows a caption in Japanese and Chinese; "&&" is a plain "&".
inline QString WithoutAccessKey(const QString& Caption) {
  QString text;
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    if (Caption[i] != QLatin1Char('&') || i + 1 == Caption.size()) {
      text += Caption[i];
      continue;
    }
    ++i;
    // "(&S)": the whole suffix goes.
    if (i >= 2 && Caption[i - 2] == QLatin1Char('(') && i + 1 < Caption.size() && Caption[i + 1] == QLatin1Char(')')) {
      text.chop(1);
      ++i;
      continue;
    }
    text += Caption[i];
  }
  return text;
}

// Text that reads left to right in any window (a character sample, a version, a date), between
// left-to-right marks: in a right-to-left window its dots, dashes and blanks then stay in place.
inline QString KeepLeftToRight(const QString& Text) {
  return QChar(0x200E) + Text + QChar(0x200E);
}
