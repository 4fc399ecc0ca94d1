/*
 * Gives the program Unicode case mapping, caseless comparison and script direction through ICU,
 * which is loaded with dlopen on first use instead of being linked. Each of three structs loads
 * one library, looks up its functions and keeps their addresses; a function-local static holds one
 * instance of each for the whole run. A library or function that cannot be loaded raises
 * std::runtime_error, and as the static then stays unconstructed, the next call tries again.
 * Errors while mapping or comparing text are not raised: the text is kept unchanged or compared by
 * bytes.
 */
#include "i18n/uUnicode.h"

#include <dlfcn.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uvernum.h>

#include <map>
#include <memory>
#include <stdexcept>

// The headers rename every function after the ICU version (ucol_open becomes ucol_open_72);
// dlsym needs that exact name, and the libraries' names carry the same number.
#define QUENVAR_STRINGIFY_(x) #x
// The extra level makes the preprocessor expand the argument before quoting it; with the inner
// macro alone, the name of the version macro would be quoted instead of its number.
#define QUENVAR_STRINGIFY(x) QUENVAR_STRINGIFY_(x)
// Needs something callable named symbol in scope, which each constructor below supplies as a
// lambda. The pointer type comes from the ICU header, so it follows the declared signature, and
// decltype does not make the program link to the function.
#define QUENVAR_ICU_SYMBOL(function) reinterpret_cast<decltype(&function)>(symbol(QUENVAR_STRINGIFY(function)))

namespace {

class TIcuLibrary {
 public:
  explicit TIcuLibrary(const char* BaseName)
      : m_name(std::string(BaseName) + ".so." QUENVAR_STRINGIFY(U_ICU_VERSION_MAJOR_NUM)) {
    // RTLD_NOW resolves the library's undefined functions at once, so a broken installation shows
    // up here and not in the middle of a later call.
    m_handle = dlopen(m_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) throw std::runtime_error("Unicode support is not available: " + std::string(dlerror()));
  }
  TIcuLibrary(const TIcuLibrary&) = delete;
  TIcuLibrary& operator=(const TIcuLibrary&) = delete;

  void* symbol(const char* Name) const {
    void* address = dlsym(m_handle, Name);
    if (!address) throw std::runtime_error("Unicode support is not available: " + m_name + " lacks " + Name);
    return address;
  }

 private:
  std::string m_name;
  void* m_handle = nullptr;  // kept loaded until the process ends
};

struct TCaseMapping {
  decltype(&ucasemap_open) open;
  decltype(&ucasemap_utf8ToUpper) toUpper;
  decltype(&ucasemap_utf8ToLower) toLower;
  decltype(&ucasemap_close) close;
  UCaseMap* rootMap = nullptr;

  // If a lookup or the opening of the map throws, the destructor does not run, so close is only
  // ever called with a map that was opened.
  TCaseMapping() {
    const TIcuLibrary library("libicuuc");
    const auto symbol = [&](const char* name) { return library.symbol(name); };
    open = QUENVAR_ICU_SYMBOL(ucasemap_open);
    toUpper = QUENVAR_ICU_SYMBOL(ucasemap_utf8ToUpper);
    toLower = QUENVAR_ICU_SYMBOL(ucasemap_utf8ToLower);
    close = QUENVAR_ICU_SYMBOL(ucasemap_close);
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: no Turkish dotless i, no Greek accent removal, whatever the user's locale.
    rootMap = open("", 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode case mapping is not available");
  }
  ~TCaseMapping() { close(rootMap); }
  TCaseMapping(const TCaseMapping&) = delete;
  TCaseMapping& operator=(const TCaseMapping&) = delete;
};

struct TCollation {
  decltype(&ucol_open) open;
  decltype(&ucol_setStrength) setStrength;
  decltype(&ucol_strcollUTF8) compare;
  decltype(&ucol_close) close;
  // Owns the collators; the destructor closes them.
  std::map<std::string, UCollator*, std::less<>> collators;  // one per locale, kept for the run

  TCollation() {
    const TIcuLibrary library("libicui18n");
    const auto symbol = [&](const char* name) { return library.symbol(name); };
    open = QUENVAR_ICU_SYMBOL(ucol_open);
    setStrength = QUENVAR_ICU_SYMBOL(ucol_setStrength);
    compare = QUENVAR_ICU_SYMBOL(ucol_strcollUTF8);
    close = QUENVAR_ICU_SYMBOL(ucol_close);
  }
  ~TCollation() {
    for (const auto& [locale, collator] : collators) close(collator);
  }
  TCollation(const TCollation&) = delete;
  TCollation& operator=(const TCollation&) = delete;

  // Returns a borrowed collator that callers must not close. One that fails to open is not stored,
  // so the next request for that locale tries again.
  UCollator* forLocale(const std::string& Locale) {
    if (const auto found = collators.find(Locale); found != collators.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = open(Locale.c_str(), &status);
    // ICU's warnings do not count as failure, so a locale without rules of its own still gets a
    // collator with default rules.
    if (U_FAILURE(status)) throw std::runtime_error("Unicode collation is not available for \"" + Locale + "\"");
    // Secondary strength ignores case but keeps accents apart: "Resume" equals "resume", while
    // "résumé" differs from both.
    setStrength(collator, UCOL_SECONDARY);
    collators.emplace(Locale, collator);
    return collator;
  }
};

struct TLocaleScripts {
  decltype(&uloc_addLikelySubtags) addLikelySubtags;
  decltype(&uloc_isRightToLeft) isRightToLeft;

  TLocaleScripts() {
    const TIcuLibrary library("libicuuc");
    const auto symbol = [&](const char* name) { return library.symbol(name); };
    addLikelySubtags = QUENVAR_ICU_SYMBOL(uloc_addLikelySubtags);
    isRightToLeft = QUENVAR_ICU_SYMBOL(uloc_isRightToLeft);
  }
};

TCaseMapping& caseMapping() {
  static TCaseMapping mapping;
  return mapping;
}

TCollation& collation() {
  static TCollation instance;
  return instance;
}

}  // namespace

// Appends to Out and leaves what it already holds. The result may differ in length from Text: "ß"
// in upper case becomes "SS".
void AppendCaseMapped(std::string& Out, std::string_view Text, TLetterCase Case) {
  TCaseMapping& icu = caseMapping();
  const auto length = static_cast<int32_t>(Text.size());
  // A full mapping of one character yields at most three characters; longer texts take two tries.
  char buffer[64];
  UErrorCode status = U_ZERO_ERROR;
  const auto map = [&](char* destination, int32_t capacity) {
    return Case == TLetterCase::Upper ? icu.toUpper(icu.rootMap, destination, capacity, Text.data(), length, &status)
                                      : icu.toLower(icu.rootMap, destination, capacity, Text.data(), length, &status);
  };
  const int32_t needed = map(buffer, sizeof buffer);
  // On overflow ICU still returns the full length needed. A text of 100 letters "a" reports 100,
  // and the second try writes into a string of just that size.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    std::string large(static_cast<size_t>(needed), '\0');
    // ICU functions do nothing when they are handed a status that already holds an error, so it
    // must be cleared before the second try.
    status = U_ZERO_ERROR;
    map(large.data(), needed);
    if (U_SUCCESS(status)) Out += large;
  } else if (U_SUCCESS(status)) {
    Out.append(buffer, static_cast<size_t>(needed));
  }
  // Reached with an error from either try; nothing has been appended by then, so Text goes in
  // once, unchanged.
  if (U_FAILURE(status)) Out += Text;
}

// Callers should test only the sign, since the byte comparison used on failure may return numbers
// other than -1 and 1. Zero means equal apart from case, not identical.
int CompareIgnoringCase(std::string_view A, std::string_view B, const std::string& Locale) {
  TCollation& icu = collation();
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = icu.compare(icu.forLocale(Locale), A.data(), static_cast<int32_t>(A.size()), B.data(),
                                              static_cast<int32_t>(B.size()), &status);
  if (U_FAILURE(status)) return A.compare(B);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

bool IsRightToLeftLocale(const std::string& Locale) {
  static const TLocaleScripts icu;
  char maximized[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  // Adding the likely script is what lets the region count: "pa_PK" becomes "pa_Arab_PK", which
  // runs right to left.
  const int32_t length = icu.addLikelySubtags(Locale.c_str(), maximized, sizeof maximized, &status);
  // A length equal to the buffer size means there was no room for the terminating zero, so such a
  // result cannot be passed on as a C string; the locale is then judged as given.
  if (U_FAILURE(status) || length >= static_cast<int32_t>(sizeof maximized)) return icu.isRightToLeft(Locale.c_str());
  return icu.isRightToLeft(maximized);
}
