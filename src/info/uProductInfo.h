#pragma once
#include <string_view>

// The product and the maker's contacts, in one place so that they are easy to change.
inline constexpr std::string_view ProductName = "Quenvar";
inline constexpr std::string_view AuthorCredit = "Morlaq";
inline constexpr std::string_view SupportEmail = "support@morlaq.org";
inline constexpr std::string_view WebSiteAddress = "https://quenvar.morlaq.org/";
inline constexpr std::string_view HelpAddress = "https://quenvar.morlaq.org/help/";
inline constexpr std::string_view ForumAddress = "https://quenvar.morlaq.org/forum/";
inline constexpr std::string_view TranslatorsGuideAddress = "https://quenvar.morlaq.org/translate/";
// The AppStream id, which also names the installed menu entry (<id>.desktop) and the icon.
inline constexpr std::string_view AppStreamId = QUENVAR_APPSTREAM_ID;

namespace info {
// The host part of an address such as "https://host/path": between "://" and the next "/".
constexpr std::string_view HostOf(std::string_view Address) {
  const size_t start = Address.find("://");
  if (start == std::string_view::npos) return {};
  Address.remove_prefix(start + 3);
  return Address.substr(0, Address.find('/'));
}
}  // namespace info

// The web site's host name, shown in the about window.
inline constexpr std::string_view WebSiteHost = info::HostOf(WebSiteAddress);
static_assert(!WebSiteHost.empty(), "WebSiteAddress needs a scheme and a host");
