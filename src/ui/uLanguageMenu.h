#pragma once
#include <QIcon>
#include <QSize>
#include <string>

class QMenu;
class TLanguages;

// The folder of the translations, with their flags in its "Flags" folder: "Languages" beside the
// executable unless set.
std::string LanguagesFolder();
void SetLanguagesFolder(std::string Folder);

// The size of a flag in the Language menu.
inline constexpr QSize kFlagSize(16, 11);

// The flag picture of FileName fitted into kFlagSize without distortion (scaled down, or kept,
// and centred on a transparent ground); a null icon when the file does not load as a picture.
QIcon LoadFlagImage(const std::string& FileName);

// Appends Catalogue's menu items to Menu: language items with a check mark on the one in force
// and a flag where its picture loads, separators, and the "How to translate?" command. Picking a
// language calls Catalogue.LanguageItemClick and leaves the check marks as they are, for the
// choice applies at the next start.
void BuildMenu(TLanguages& Catalogue, QMenu* Menu);
