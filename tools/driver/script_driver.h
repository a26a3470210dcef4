#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "tools/driver/driver_target.h"

namespace driver {

// Runs a play script, one command a line (blank lines and # comments skipped):
//   tap PATH | press PATH | release PATH | drag PATH PATH | key back | wait MS | idle MS
//   screenshot FILE.png | echo TEXT | dump save
//   expect screen LABEL | expect scene LABEL | expect level N
//   expect visible PATH | expect hidden PATH | expect text PATH TEXT | expect frame PATH N
//   expect uncovered PATH | expect covered PATH   (whether anything shown is drawn over it)
//   expect save KEY VALUE | expect unsaved KEY (the save file has no such key)
//   expect flag NAME VALUE | expect inventory [P1 P2 ...]
//   expect coins N | expect clock MM:SS | expect event CATEGORY ACTION | expect sound NAME
//   expect cpu PERCENT MS (in a window: waits MS and expects the process to have used
//     less than PERCENT % of one core meanwhile)
//   focus lost | focus back | advert close | clock +SECONDS | random R
//   network on | network off   (the network comes back or goes, as reported to the host)
//   goto LABEL   (the loaded level's timeline to LABEL, as its own code would go:
//                 "goto cong" finishes the level without playing it)
// PATH is instance names joined by '/', each the first match below the previous
// one, starting at the stage. A failed expect or a PATH that matches nothing
// stops the run: the result is 1 and the message names the line.
class ScriptDriver {
 public:
  ScriptDriver(DriverTarget& target, std::ostream& out) : target_(target), out_(out) {}
  int run(std::istream& script, const std::string& scriptName);

 private:
  bool runLine(const std::string& line);
  bool fail(const std::string& message);
  engine::DisplayObject* resolve(const std::string& path);
  bool pointAt(const std::string& path, engine::Point& p);

  DriverTarget& target_;
  std::ostream& out_;
  std::string scriptName_;
  int lineNumber_ = 0;
  std::string lastError_;
};

// The text form values are compared in: true/false, integers without a decimal
// point, other numbers shortest, texts as they are, lists as [a, b].
std::string valueText(const amf3::Value& value);

}  // namespace driver
