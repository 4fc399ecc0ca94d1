#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "i18n/uPOFile.h"

// The program's logic speaks UTF-8 std::string; Qt speaks QString. Conversion happens here only.
inline QString ToQString(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}
inline std::string FromQString(const QString& Text) {
  return Text.toStdString();
}

// A caption as a screen reader should say it (see the text version).
inline QString WithoutAccessKey(const QString& Caption) {
  return ToQString(WithoutAccessKey(FromQString(Caption)));
}

// Text that reads left to right in any window (a character sample, a version, a date), between
// left-to-right marks: in a right-to-left window its dots, dashes and blanks then stay in place.
inline QString KeepLeftToRight(const QString& Text) {
  return QChar(0x200E) + Text + QChar(0x200E);
}
