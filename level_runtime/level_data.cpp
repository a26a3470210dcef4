/*
 * Keeps a level's progress in two maps, flags and counters keyed by name, beside a few plain
 * members. The constructor declares the schema's names through resets, and sharedfun later refills
 * only names already in the maps, so a name has to be declared before it can be restored. The
 * setters change member and record together and so keep the two in step during play.
 */
#include "level_runtime/level_data.h"
#include "level_runtime/text_util.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace level_runtime {

int readSavedNumber(const amf3::Value& value, int fallback) {
  if (value.isNumber()) {
    double d = value.asDouble();
    // The range is tested on the double before the cast, so 3000000000 gives the fallback instead
    // of an overflowed int; NaN fails both comparisons and does the same.
    if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return static_cast<int>(value.asInt());
    return fallback;
  }
  if (value.isString()) {
    const std::string& s = value.asString();
    int out = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars accepts a minus sign but not a plus.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text has to be one number that fits an int: "12" gives 12, while "12a" and an
    // empty text give the fallback.
    if (ec == std::errc{} && ptr == end && begin != end) return out;
  }
  return fallback;
}

LevelData::LevelData(StateSchema schema) : schema_(std::move(schema)) { resets(); }

bool LevelData::flag(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second;
}

int LevelData::counter(const std::string& name) const {
  auto it = counters_.find(name);
  return it == counters_.end() ? 0 : it->second;
}

bool LevelData::isTextCounter(const std::string& name) const {
  const auto& list = schema_.textCounters;
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool LevelData::restores(const std::string& name) const {
  const auto& list = schema_.restore;
  return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}

void LevelData::setFlag(const std::string& name, bool value, amf3::Object& record) {
  flags_[name] = value;
  record.set(name, value);
}

void LevelData::setCounter(const std::string& name, int value, amf3::Object& record) {
  counters_[name] = value;
  // The two stored forms need no distinction on restore, since readSavedNumber takes both.
  if (isTextCounter(name))
    record.set(name, std::to_string(value));
  else
    record.set(name, value);
}

void LevelData::setTimeCount(int value, amf3::Object& record) {
  timeCount = value;
  record.set("timeCount", value);
}

void LevelData::setCurrentLabel(const std::string& label, amf3::Object& record) {
  currentlabel = label;
  record.set("labelname", label);
}

// An undeclared name stays undeclared. With limit 5, a 7 becomes 5 and a -2 becomes 0; limit must
// not be negative, because std::clamp needs its bounds in order.
void LevelData::boundCounter(const std::string& name, int limit) {
  if (auto it = counters_.find(name); it != counters_.end())
    it->second = std::clamp(it->second, 0, limit);
}

void LevelData::resets() {
  // Clearing first also drops names that exist only through a setter's first write.
  flags_.clear();
  counters_.clear();
  for (const auto& f : schema_.flags) flags_[f] = false;
  for (int n = 1; n <= schema_.rollCount; ++n) flags_[numbered("roll", n)] = false;
  for (const auto& c : schema_.counters) counters_[c] = 0;
  for (const auto& c : schema_.textCounters) counters_[c] = 0;
  timeCount = 0;
  currentlabel = "main1";
  hintnum = 0;
  langvar = 1;
  volumse = 1;
}

void LevelData::sharedfun(const amf3::Object& record) {
  // The restore list uses the member's name, while the record holds the value as labelname.
  if (restores("currentlabel")) {
    amf3::Value label = record.value("labelname");
    currentlabel = label.isString() && !label.asString().empty() ? label.asString() : "main1";
  }
  if (restores("timeCount")) {
    timeCount = readSavedNumber(record.value("timeCount"));
    if (timeCount < 0 || timeCount > kMaxPlaySeconds) timeCount = 0;
  }
  // The loop runs over declared names, so other entries of the record are ignored.
  for (auto& [name, value] : flags_)
    if (restores(name)) value = record.value(name).asBool(false);
  for (auto& [name, value] : counters_)
    if (restores(name)) value = readSavedNumber(record.value(name));
  hintnum = 0;
}

// The plain members are looked up first, so a flag or counter sharing one of their names is hidden
// here; a flag likewise hides a counter.
amf3::Value LevelData::value(const std::string& name) const {
  if (name == "timeCount") return timeCount;
  if (name == "currentlabel") return currentlabel;
  if (name == "hintnum") return hintnum;
  if (name == "langvar") return langvar;
  if (name == "volumse") return volumse;
  if (auto it = flags_.find(name); it != flags_.end()) return it->second;
  if (auto it = counters_.find(name); it != counters_.end()) return it->second;
  return {};
}

}  // namespace level_runtime
