// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_desktop_p.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace kyqt {

namespace {

// Works out whether the desktop asks for reduced motion by trying sources in turn and stopping at
// the first with a readable answer. The environment's word goes straight through ParseSwitch;
// otherwise each settings file is read whole and handed to ReducedMotionFromGtkSettings, which
// uses the same ParseSwitch and inverts its result. No state is kept between calls.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An unset variable and one set to nothing both come back empty, so callers need only test for
// empty().
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Folders of a colon-separated list, empty ones left out.
std::vector<std::string> Folders(const std::string& list) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(list);
  while (std::getline(in, item, ':'))
    if (!item.empty()) out.push_back(item);
  return out;
}

}  // namespace

// Blanks and case are ignored, so " Yes " gives true. An unknown or empty word gives nothing
// rather than false, which lets the search go on to the next source.
std::optional<bool> ParseSwitch(std::string_view word) {
  const std::string w = Lower(Trim(word));
  if (w == "1" || w == "true" || w == "yes" || w == "on") return true;
  if (w == "0" || w == "false" || w == "no" || w == "off") return false;
  return std::nullopt;
}

std::optional<bool> ReducedMotionFromGtkSettings(std::string_view ini) {
  std::optional<bool> result;
  bool inSettings = false;
  while (!ini.empty()) {
    const std::size_t end = ini.find('\n');
    std::string_view line = Trim(ini.substr(0, end));
    // A last line without a newline gives npos: the rest is taken and removed whole, which ends
    // the loop.
    ini.remove_prefix(end == std::string_view::npos ? ini.size() : end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      inSettings = Trim(line) == "[Settings]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSettings || eq == std::string_view::npos) continue;
    // The key must match in case. An unreadable value leaves an earlier one standing: "0" followed
    // by "maybe" still gives true.
    if (Trim(line.substr(0, eq)) != "gtk-enable-animations") continue;
    // GTK takes true/false and 1/0; animations on is no reduced motion.
    if (const auto on = ParseSwitch(line.substr(eq + 1))) result = !*on;
  }
  return result;
}

std::optional<bool> DesktopReducedMotion() {
  if (const auto set = ParseSwitch(Env("KYBAR_REDUCED_MOTION"))) return set;
  std::vector<std::string> roots;
  std::string home = Env("XDG_CONFIG_HOME");
  if (home.empty() && !Env("HOME").empty()) home = Env("HOME") + "/.config";
  if (!home.empty()) roots.push_back(home);
  std::vector<std::string> dirs = Folders(Env("XDG_CONFIG_DIRS"));
  if (dirs.empty()) dirs.push_back("/etc/xdg");
  roots.insert(roots.end(), dirs.begin(), dirs.end());
  roots.push_back("/etc");
  for (const std::string& root : roots)
    for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
      std::ifstream file(root + "/" + gtk + "/settings.ini");
      if (!file) continue;
      std::ostringstream text;
      text << file.rdbuf();
      // A file that does not settle the question does not end the search.
      if (const auto reduced = ReducedMotionFromGtkSettings(text.str())) return reduced;
    }
  return std::nullopt;
}

}  // namespace kyqt
