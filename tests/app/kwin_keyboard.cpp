// A keyboard on a KDE (KWin) session, through KWin's fake-input protocol; KWin must run with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1, as in its own tests. It prints "ready" once it is
// connected, then reads one key combination a line from standard input ("F5", "ctrl+c",
// "shift+Tab"), presses it and prints "ok".
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

const std::map<std::string, uint32_t> kKeys = {
    {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT}, {"alt", KEY_LEFTALT}, {"Tab", KEY_TAB}, {"Up", KEY_UP},
    {"Down", KEY_DOWN},     {"Return", KEY_ENTER},    {"Escape", KEY_ESC},  {"F4", KEY_F4},   {"F5", KEY_F5},
    {"a", KEY_A},           {"c", KEY_C},             {"v", KEY_V},         {"x", KEY_X},
};

org_kde_kwin_fake_input* g_input = nullptr;

void global(void*, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
  if (std::strcmp(Interface, org_kde_kwin_fake_input_interface.name) == 0 && Version >= 4)
    g_input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(Registry, Name, &org_kde_kwin_fake_input_interface, 4));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {global, globalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (!g_input) return 2;
  org_kde_kwin_fake_input_authenticate(g_input, "Quenvar tests", "press keys in the window under test");
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::vector<uint32_t> keys;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, '+');)
      if (kKeys.count(name)) keys.push_back(kKeys.at(name));
    for (const uint32_t key : keys) org_kde_kwin_fake_input_keyboard_key(g_input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
      org_kde_kwin_fake_input_keyboard_key(g_input, *key, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (wl_display_roundtrip(display) < 0) return 3;
    std::cout << "ok" << std::endl;
  }
  org_kde_kwin_fake_input_destroy(g_input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
