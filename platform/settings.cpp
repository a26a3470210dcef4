/*
 * Keeps the settings as text in a map whose keys are fixed by the constructor; later steps only
 * replace values. Environment and command line write to the same map, so the order of the calls
 * decides which wins. Numbers are parsed at each read, with the caller's fallback for text that
 * isn't wholly a number.
 */
#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace platform {

Settings::Settings() {
  for (const SettingDefault& entry : kSettingDefaults) values_.emplace(entry.key, entry.value);
}

const std::string& Settings::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::out_of_range("unknown setting: " + std::string(key));
  return it->second;
}

// The whole text must be a number that fits an int: "24" gives 24, while "24fps", " 24" and an
// empty text give the fallback.
int Settings::getInt(std::string_view key, int fallback) const {
  const std::string& text = get(key);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

double Settings::getDouble(std::string_view key, double fallback) const {
  // Read outside the try, so an unknown key still throws instead of turning into the fallback.
  const std::string& text = get(key);
  try {
    std::size_t used = 0;
    double value = std::stod(text, &used);
    return used == text.size() ? value : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Settings::set(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  it->second = std::move(value);
  return true;
}

std::string Settings::environmentName(std::string_view key) {
  std::string name = "QUARROWIN_";
  // toupper() is undefined for most negative values, which a plain char can hold, hence the cast.
  for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

void Settings::applyEnvironment(const Environment& environment) {
  if (!environment) return;
  for (auto& [key, value] : values_) {
    if (auto found = environment(environmentName(key))) value = *found;
  }
}

std::string Settings::applyAssignment(std::string_view assignment) {
  // Only the first '=' splits, so a value may hold more of them; "ca_file=" sets an empty value.
  auto equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0)
    return "--set needs key=value, got \"" + std::string(assignment) + "\"";
  std::string_view key = assignment.substr(0, equals);
  if (!set(key, std::string(assignment.substr(equals + 1))))
    return "unknown setting \"" + std::string(key) + "\"";
  return {};
}

std::vector<std::string> Settings::takeCommandLine(std::vector<std::string>& args) {
  std::vector<std::string> errors;
  std::vector<std::string> rest;
  constexpr std::string_view inlineForm = "--set=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--set") {
      if (i + 1 >= args.size()) {
        errors.push_back("--set needs key=value");
        continue;
      }
      // The next argument is consumed whatever it looks like, and a bad one is reported without
      // stopping the rest.
      if (auto error = applyAssignment(args[++i]); !error.empty()) errors.push_back(error);
    } else if (arg.starts_with(inlineForm)) {
      if (auto error = applyAssignment(std::string_view(arg).substr(inlineForm.size()));
          !error.empty())
        errors.push_back(error);
    } else {
      rest.push_back(arg);
    }
  }
  args = std::move(rest);
  return errors;
}

}  // namespace platform
