#pragma once

#include <map>
#include <string>

#include "amf3/value.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

// The longest play time a game keeps (100 hours); a saved timeCount outside 0
// to this reads as 0.
constexpr int kMaxPlaySeconds = 360'000;

// The level's progress state: the common members and the flags and counters
// its schema declares. Every write goes to the member and then, in the same
// step, to the live record under the member's name (`labelname` for
// `currentlabel`); counters the schema stores as text are written as text.
class LevelData {
 public:
  explicit LevelData(StateSchema schema = {});

  int timeCount = 0;
  std::string currentlabel = "main1";
  int hintnum = 0;
  int langvar = 1;
  double volumse = 1;

  bool hasFlag(const std::string& name) const { return flags_.count(name) != 0; }
  bool hasCounter(const std::string& name) const { return counters_.count(name) != 0; }
  // Undeclared names read as false / 0.
  bool flag(const std::string& name) const;
  int counter(const std::string& name) const;
  bool roll(int n) const { return flag(numbered("roll", n)); }

  // Writers; an undeclared flag or counter is declared by its first write.
  void setFlag(const std::string& name, bool value, amf3::Object& record);
  void setCounter(const std::string& name, int value, amf3::Object& record);
  void setRoll(int n, bool value, amf3::Object& record) {
    setFlag(numbered("roll", n), value, record);
  }
  void setTimeCount(int value, amf3::Object& record);
  void setCurrentLabel(const std::string& label, amf3::Object& record);
  // Brings a counter within 0 to limit; the record is not touched.
  void boundCounter(const std::string& name, int limit);

  // Every member back to its reset value; the record is not touched.
  void resets();
  // Copies the listed members from a record holding a game in progress.
  void sharedfun(const amf3::Object& record);

  // A member by name, or undefined.
  amf3::Value value(const std::string& name) const;
  const StateSchema& schema() const { return schema_; }

 private:
  bool isTextCounter(const std::string& name) const;
  bool restores(const std::string& name) const;

  StateSchema schema_;
  std::map<std::string, bool> flags_;
  std::map<std::string, int> counters_;
};

// Reads a saved number that may be stored as a number or as decimal text; any
// other value gives the fallback.
int readSavedNumber(const amf3::Value& value, int fallback = 0);

}  // namespace level_runtime
