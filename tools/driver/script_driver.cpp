/*
 * Runs a text script line by line against a DriverTarget. run trims each line, skips blank ones
 * and # comments, and passes the rest to runLine, which tries the commands in turn and ends with
 * expect and its subjects. Objects are looked up by path through resolve, and pointAt picks the
 * stage point where pointer events go. Expectations such as screen, text and save turn the
 * program's state into text and compare it with the script's words. A failing step stores its
 * message through fail and returns false; run then prints it with the script name and line number
 * and returns 1.
 */
#include "tools/driver/script_driver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "amf3/json.h"
#include "engine/localized_text_clip.h"
#include "engine/shapes.h"

namespace driver {

namespace {

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The rest of the line after the first n words.
std::string restAfter(const std::string& line, int n) {
  // Each round skips the blanks before a word, then the word itself. For "expect text label Hello
  // there" and n = 3, pos stops right after "label" and the result is "Hello there". Spacing
  // inside the rest survives, which splitWords would lose. Too few words, or nothing after the
  // nth, gives an empty string.
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  return trim(line.substr(pos));
}

std::string unquote(const std::string& s) {
  // Removes one outer pair, so a script can ask for empty text or for text with blanks at its
  // ends. The size check keeps a lone quote from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool parseInt(const std::string& s, long long& out) {
  // The number must fill the whole string: "12ms" is refused because r.ptr stops at the "m".
  // from_chars takes no leading plus sign either.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseDouble(const std::string& s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string textOf(engine::DisplayObject* object) {
  if (auto* field = dynamic_cast<engine::TextField*>(object)) return field->text();
  if (auto* localized = dynamic_cast<engine::LocalizedTextClip*>(object))
    return localized->textShown();
  return {};
}

// The first object shown and drawn after `object` (not inside it) whose own
// area overlaps the stage area that `object` covers, or null.
const engine::DisplayObject* drawnOver(const engine::DisplayObject& root,
                                       const engine::DisplayObject& object) {
  const engine::Rect area = object.stageBounds();
  // The walk visits a parent before its children and children in order, which is taken as the
  // drawing order, so what comes after the object lies above it. Its ancestors are visited while
  // after is still false and cannot count as covering it.
  bool after = false;
  const engine::DisplayObject* found = nullptr;
  auto visit = [&](auto& self, const engine::DisplayObject& o) -> void {
    // An object that is invisible or fully transparent is skipped along with its children.
    if (found || !o.visible || o.alpha <= 0) return;
    if (&o == &object) {
      after = true;  // its own subtree is what is covered, not what covers
      return;
    }
    // The overlap must exceed half a unit both ways, so neighbours that merely touch do not count.
    // If the object ends at x = 100 and the next begins at 99.7, the 0.3 overlap is ignored.
    if (after && !o.artRect().empty() &&
        o.stageTransform().apply(o.artRect()).intersected(area).w > 0.5 &&
        o.stageTransform().apply(o.artRect()).intersected(area).h > 0.5) {
      found = &o;
      return;
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, root);
  return found;
}

}  // namespace

std::string valueText(const amf3::Value& value) {
  if (value.isBool()) return value.asBool() ? "true" : "false";
  if (value.isInteger()) return std::to_string(value.asInt());
  if (value.isDouble()) {
    double d = value.asDouble();
    // Whole numbers are printed without a decimal point or exponent, so 86401.0 matches a script's
    // 86401; the limit also keeps the cast within long long. Other doubles get the stream's six
    // significant digits: 1234.5678 becomes 1234.57.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<long long>(d));
    std::ostringstream s;
    s << d;
    return s.str();
  }
  if (value.isString()) return value.asString();
  if (value.isNull()) return "null";
  if (value.isUndefined()) return "undefined";
  // Only the dense part is listed, and elements go through valueText again, so nested arrays print
  // as nested brackets.
  if (auto array = value.asArray()) {
    std::string s = "[";
    for (std::size_t i = 0; i < array->dense.size(); ++i) {
      if (i) s += ", ";
      s += valueText(array->dense[i]);
    }
    return s + "]";
  }
  if (value.asObject()) return "{record}";
  return "";
}

int ScriptDriver::run(std::istream& script, const std::string& scriptName) {
  scriptName_ = scriptName;
  std::string line;
  lineNumber_ = 0;
  while (std::getline(script, line)) {
    // Counted before blank lines and comments are skipped, so the reported number matches the line
    // in the script.
    ++lineNumber_;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (!runLine(t)) {
      out_ << scriptName_ << ":" << lineNumber_ << ": " << lastError_ << "\n  in: " << t << "\n";
      return 1;
    }
  }
  return 0;
}

// Returns false so that a caller can record the message and give up in one return statement.
bool ScriptDriver::fail(const std::string& message) {
  lastError_ = message;
  return false;
}

engine::DisplayObject* ScriptDriver::resolve(const std::string& path) {
  return target_.engine().stage().findPath(path);
}

bool ScriptDriver::pointAt(const std::string& path, engine::Point& p) {
  engine::DisplayObject* object = resolve(path);
  if (!object) return fail("nothing matches " + path);
  engine::Rect bounds = object->stageBounds();
  // An object with an empty area has no useful centre, so its own origin is used. Bounds from 100,
  // 100 to 200, 150 give the point 150, 125.
  p = bounds.empty() ? object->localToStage({0, 0}) : bounds.center();
  return true;
}

bool ScriptDriver::runLine(const std::string& line) {
  // The line must hold at least one word, because words[0] is taken straight away; run drops blank
  // lines before calling.
  auto words = splitWords(line);
  const std::string& command = words[0];
  auto& engine = target_.engine();
  // The count includes the command word: need(2) asks for the command and one argument.
  auto need = [&](std::size_t n) {
    if (words.size() < n) return fail("too few arguments");
    return true;
  };

  if (command == "echo") {
    // At once: whoever watches the run sees how far it got, even if it is killed.
    out_ << restAfter(line, 1) << std::endl;
    return true;
  }
  if (command == "tap" || command == "press" || command == "release") {
    if (!need(2)) return false;
    engine::Point p;
    if (!pointAt(words[1], p)) return false;
    // tap runs both halves, press only the first and release only the second. A press leaves the
    // pointer down across later script lines until a release, which may name another object.
    if (command != "release") {
      engine.pointerMove(p);
      engine.pointerDown(p);
    }
    if (command != "press") {
      engine.pointerMove(p);
      engine.pointerUp(p);
    }
    return true;
  }
  if (command == "drag") {
    if (!need(3)) return false;
    engine::Point a, b;
    // Both ends are worked out before the pointer goes down, so an unknown name does not leave it
    // pressed. The end point is also fixed here, even if the object there moves during the drag.
    if (!pointAt(words[1], a) || !pointAt(words[2], b)) return false;
    engine.pointerMove(a);
    engine.pointerDown(a);
    // Eight moves, each followed by 16 ms, make the drag last 128 ms, so the program can react on
    // the way. From x = 0 to 80 the pointer visits 10, 20 and so on; at i = 8, t is exactly 1 and
    // it stands on b before the release.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      double t = static_cast<double>(i) / kSteps;
      engine.pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      target_.advance(16);
    }
    engine.pointerUp(b);
    return true;
  }
  if (command == "key") {
    if (!need(2)) return false;
    if (words[1] != "back") return fail("unknown key " + words[1]);
    target_.backKey();
    return true;
  }
  if (command == "wait" || command == "idle") {
    long long ms = 0;
    // This message replaces the one need may have stored, because fail keeps only the latest.
    if (!need(2) || !parseInt(words[1], ms) || ms < 0) return fail("wait needs milliseconds");
    target_.advance(ms);
    return true;
  }
  if (command == "screenshot") {
    if (!need(2)) return false;
    std::string problem = target_.screenshot(words[1]);
    // The target reports success as an empty string; other text becomes the failure message.
    return problem.empty() || fail(problem);
  }
  if (command == "dump" && words.size() >= 2 && words[1] == "save") {
    auto record = target_.saveFileRecord();
    if (!record) return fail("the save file is missing or unreadable");
    out_ << amf3::toJson(*record) << "\n";
    return true;
  }
  if (command == "focus") {
    if (!need(2)) return false;
    if (words[1] == "lost")
      target_.focusLost();
    else if (words[1] == "back")
      target_.focusBack();
    else
      return fail("focus lost or focus back");
    return true;
  }
  if (command == "advert") {
    if (words.size() < 2 || words[1] != "close") return fail("advert close");
    if (!target_.advertClose()) return fail("no advert is showing");
    return true;
  }
  if (command == "network") {
    if (!need(2) || (words[1] != "on" && words[1] != "off")) return fail("network on|off");
    if (!target_.setNetwork(words[1] == "on")) return fail("the network cannot be changed here");
    return true;
  }
  if (command == "clock") {
    // The sign is required because the value is an offset, not a time of day: +90 is accepted and
    // 90 is refused.
    if (!need(2) || words[1].empty() || (words[1][0] != '+' && words[1][0] != '-'))
      return fail("clock +SECONDS");
    target_.moveWallClock(std::stod(words[1]));
    return true;
  }
  if (command == "goto") {
    if (!need(2)) return false;
    auto* level = target_.levelController();
    if (!level) return fail("no level is loaded");
    // Checked before the jump, so a mistyped label stops the script here with a clear message.
    if (!level->hasLabel(words[1])) return fail("the level has no label " + words[1]);
    level->gotoAndStop(words[1]);
    return true;
  }
  if (command == "random") {
    if (!need(2)) return false;
    target_.setNextRandom(std::stod(words[1]));
    return true;
  }
  // From here on the command is expect: words[1] names the subject and words[2] is its first
  // operand.
  if (command != "expect") return fail("unknown command " + command);

  if (!need(3)) return false;
  const std::string& what = words[1];
  auto mismatch = [&](const std::string& want, const std::string& got) {
    return fail("expected " + what + " " + want + ", found " + got);
  };
  if (what == "screen") {
    std::string got = target_.screenLabel();
    // mismatch returns false, so this yields the result of the comparison and stores a message
    // only when the texts differ. The other expectations use the same form.
    return got == words[2] || mismatch(words[2], got);
  }
  if (what == "scene") {
    auto* level = target_.levelController();
    std::string got = level ? level->currentLabel() : "(no level)";
    return got == words[2] || mismatch(words[2], got);
  }
  if (what == "level") {
    std::string got = std::to_string(target_.loadedLevelNumber());
    return got == words[2] || mismatch(words[2], got);
  }
  if (what == "visible" || what == "hidden") {
    engine::DisplayObject* object = resolve(words[2]);
    if (!object) return fail("nothing matches " + words[2]);
    bool shown = object->effectivelyVisible();
    // Fails when the wish and the state disagree, which serves visible and hidden with one test.
    if ((what == "visible") != shown) return mismatch(words[2], shown ? "visible" : "hidden");
    return true;
  }
  if (what == "uncovered" || what == "covered") {
    engine::DisplayObject* object = resolve(words[2]);
    if (!object) return fail("nothing matches " + words[2]);
    // A hidden object fails both covered and uncovered, so neither can pass for something that is
    // not shown.
    if (!object->effectivelyVisible()) return mismatch(words[2], "hidden");
    const engine::DisplayObject* over = drawnOver(engine.stage(), *object);
    if ((what == "uncovered") == (over == nullptr)) return true;
    return mismatch(words[2], over ? "under " + (over->name().empty() ? "an object" : over->name())
                                   : "uncovered");
  }
  if (what == "text") {
    engine::DisplayObject* object = resolve(words[2]);
    if (!object) return fail("nothing matches " + words[2]);
    // Taken from the line, not from words, to keep the spacing inside the text. Nothing after the
    // path means that empty text is expected, and an object that textOf cannot read also gives
    // empty text.
    std::string want = unquote(restAfter(line, 3));
    std::string got = textOf(object);
    return got == want || mismatch("\"" + want + "\"", "\"" + got + "\"");
  }
  if (what == "frame") {
    // The cast turns null into null, so an unknown path and an object that is not a clip share one
    // message.
    auto* clip = dynamic_cast<engine::Clip*>(resolve(words[2]));
    if (!clip) return fail("no clip matches " + words[2]);
    if (!need(4)) return false;
    std::string got = std::to_string(clip->currentFrame());
    return got == words[3] || mismatch(words[3], got);
  }
  if (what == "save" || what == "unsaved") {
    const bool present = what == "save";
    if (present && !need(4)) return false;
    // Read anew for each expectation, so a script sees what has been saved up to this line. A
    // missing or unreadable file fails unsaved too, so it does not pass as an absent key.
    auto record = target_.saveFileRecord();
    if (!record) return fail("the save file is missing or unreadable");
    auto value = amf3::lookup(*record, words[2]);
    if (!present)
      return !value ||
             fail("expected no " + words[2] + " in the save file, found " + valueText(*value));
    std::string want = unquote(restAfter(line, 3));
    if (!value) return mismatch(words[2] + " = " + want, "no such key");
    std::string got = valueText(*value);
    return got == want || mismatch(words[2] + " = " + want, got);
  }
  if (what == "flag") {
    if (!need(4)) return false;
    auto* level = target_.levelController();
    if (!level) return fail("no level is loaded");
    std::string got = valueText(level->stateValue(words[2]));
    std::string want = unquote(restAfter(line, 3));
    return got == want || mismatch(words[2] + " = " + want, got);
  }
  if (what == "inventory") {
    auto* level = target_.levelController();
    if (!level) return fail("no level is loaded");
    std::string want = restAfter(line, 2);
    std::string got = "[";
    auto pictures = level->inventoryPictures();
    for (std::size_t i = 0; i < pictures.size(); ++i)
      got += (i ? " " : "") + std::to_string(pictures[i]);
    got += "]";
    // Commas and spare blanks in the wanted list do not matter. "[ 3,  5 ]" loses its comma, then
    // compact drops the blanks next to the brackets and shrinks the inner run to one, giving "[3
    // 5]", the form built in got.
    std::string normalized;
    for (char c : want)
      if (c != ',') normalized += c;
    auto compact = [](std::string s) {
      std::string out;
      bool space = false;
      for (char c : s) {
        if (c == ' ') {
          space = true;
          continue;
        }
        if (space && !out.empty() && out.back() != '[' && c != ']') out += ' ';
        space = false;
        out += c;
      }
      return out;
    };
    return compact(normalized) == got || mismatch(want, got);
  }
  if (what == "coins") {
    auto* host = target_.host();
    std::string got = host ? std::to_string(host->totalCoins) : "(no host)";
    return got == words[2] || mismatch(words[2], got);
  }
  if (what == "clock") {
    auto* level = target_.levelController();
    if (!level) return fail("no level is loaded");
    std::string got = level->clockText();
    return got == words[2] || mismatch(words[2], got);
  }
  if (what == "sound") {
    // The list goes back to the start of the program, so a sound played well before this line also
    // satisfies the check.
    for (const auto& name : target_.soundsPlayed())
      if (name == words[2]) return true;
    return fail("the sound " + words[2] + " was not played");
  }
  if (what == "cpu") {
    double percent = 0;
    long long ms = 0;
    if (!need(4) || !parseDouble(words[2], percent) || !parseInt(words[3], ms) || ms <= 0)
      return fail("expect cpu PERCENT MS");
    // In virtual time a wait passes without real time going by, so a share of CPU time would mean
    // nothing.
    if (!target_.wallClock()) return fail("expect cpu needs a window: waits here take no time");
    double before = target_.cpuSeconds();
    target_.advance(ms);
    // CPU seconds divided by the seconds waited: 0.05 s used over 2000 ms gives 100 * 0.05 / 2 =
    // 2.5 percent. Several busy threads can push it above 100. The figure is printed on success as
    // well, and must be strictly below the limit.
    double used = 100.0 * (target_.cpuSeconds() - before) / (static_cast<double>(ms) / 1000.0);
    std::ostringstream figure;
    figure.precision(2);
    figure << std::fixed << used << "% of one core over " << ms << " ms";
    out_ << "cpu: " << figure.str() << "\n";
    return used < percent || mismatch("below " + words[2] + "%", figure.str());
  }
  if (what == "event") {
    if (!need(4)) return false;
    std::ifstream in(target_.analyticsFile());
    // The closing quote is part of the pattern, so the action "tap" does not match an entry with
    // "tapped".
    std::string category = "\"category\":\"" + words[2] + "\"";
    std::string action = "\"action\":\"" + unquote(restAfter(line, 3)) + "\"";
    std::string entry;
    // Category and action must appear in the same line of the file. Blanks are removed from both
    // sides, so an entry written as "category": "x" still matches. A file that cannot be opened
    // yields no lines and ends in the failure below.
    while (std::getline(in, entry)) {
      std::string squeezed;
      for (char c : entry)
        if (c != ' ') squeezed += c;
      std::string wantCategory, wantAction;
      for (char c : category)
        if (c != ' ') wantCategory += c;
      for (char c : action)
        if (c != ' ') wantAction += c;
      if (squeezed.find(wantCategory) != std::string::npos &&
          squeezed.find(wantAction) != std::string::npos)
        return true;
    }
    return fail("no analytics event " + words[2] + " " + restAfter(line, 3));
  }
  return fail("unknown expectation " + what);
}

}  // namespace driver
