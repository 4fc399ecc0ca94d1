// Time from starting the program until its main window is mapped on the X display named by
// DISPLAY. Usage: bench_window_startup PATH_TO_QUENVAR [RUNS]; prints the median and the spread.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Starts the given program repeatedly and measures how long its window takes to be mapped. The
// main function subscribes to window events on the root window, discards one warm-up start, then
// collects the timed ones and prints their statistics. Each start spawns the program, polls the
// shared connection for map events, compares window names, and ends the process before the next
// start begins.
extern char** environ;

namespace {

std::string windowName(xcb_connection_t* Connection, xcb_window_t Window) {
  // The length is counted in 32-bit units, so 64 reads at most 256 bytes of the name.
  const auto cookie = xcb_get_property(Connection, 0, Window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(Connection, cookie, nullptr);
  std::string name;
  if (reply) {
    name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<size_t>(xcb_get_property_value_length(reply)));
    // xcb replies are allocated with malloc and belong to the caller; the name has been copied out
    // by now.
    free(reply);
  }
  return name;
}

// One start: milliseconds until a window named "Quenvar" is mapped, or -1 after 10 s.
double timeOneStart(xcb_connection_t* Connection, const char* Program) {
  char* argv[] = {const_cast<char*>(Program), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, Program, nullptr, nullptr, argv, environ) != 0) return -1;
  double elapsed = -1;
  while (elapsed < 0) {
    xcb_generic_event_t* event = xcb_poll_for_event(Connection);
    if (!event) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) break;
      // A 0.2 ms pause keeps the polling from taking a whole core while the program starts; it
      // also limits how finely the time is resolved.
      struct timespec pause {
        0, 200000
      };
      nanosleep(&pause, nullptr);
      continue;
    }
    // The top bit of the response type marks events sent by another client, so it is masked off
    // before comparing.
    if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (windowName(Connection, map->window) == "Quenvar")
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    free(event);
  }
  kill(pid, SIGTERM);
  // Waiting reaps the child, so the next start does not overlap with this one, even after a
  // timeout.
  waitpid(pid, nullptr, 0);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_QUENVAR [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "cannot connect to the display\n");
    return 2;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // Substructure events on the root report the mapping of its direct children, which is how
  // another process's window is noticed here.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);

  timeOneStart(connection, argv[1]);  // warm the file cache
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = timeOneStart(connection, argv[1]);
    if (ms < 0) {
      std::fprintf(stderr, "the main window did not appear\n");
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("start to main window shown: median %.1f ms, min %.1f ms, max %.1f ms (%d runs)\n",
              times[times.size() / 2], times.front(), times.back(), runs);
  xcb_disconnect(connection);
  return 0;
}
