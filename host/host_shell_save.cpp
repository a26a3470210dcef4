#include <algorithm>
#include <climits>

#include "amf3/encoder.h"
#include "engine/engine.h"
#include "host/host_shell.h"
#include "host/numbered.h"

namespace host {

namespace {

std::string slotKey(int n) { return numbered("Game", n); }
std::string walkthroughKey(int n) { return numbered("isWalkthroughEnabled_level_id_", n); }

// Readers for keys applied only when present: a value of the wrong kind counts
// as missing, so a damaged entry never replaces a sound default.
void readBool(const amf3::Object& record, const char* key, bool& field) {
  if (const amf3::Value* v = record.get(key); v && v->isBool()) field = v->asBool();
}
void readText(const amf3::Object& record, const char* key, std::string& field) {
  if (const amf3::Value* v = record.get(key); v && v->isString()) field = v->asString();
}
// A label that names no language counts as missing too.
void readLanguage(const amf3::Object& record, const char* key, engine::Language& field) {
  std::string label;
  readText(record, key, label);
  if (auto language = engine::Language::fromLabel(label)) field = *language;
}
void readNumber(const amf3::Object& record, const char* key, double& field) {
  if (const amf3::Value* v = record.get(key); v && v->isNumber()) field = v->asDouble();
}
// Keys read always: missing reads as false.
bool alwaysBool(const amf3::Object& record, const char* key) {
  return record.value(key).asBool(false);
}

}  // namespace

void HostShell::setDefaults() {
  totalCoins = 0;
  isWalkthroughEnabled_level_id.fill(false);
  str3.clear();
  effectsoundoff = true;
  GtaotalRtime = GtotalReduce;
  GofferTimeFinish = true;
  GsaveTime = 0;
  isGiftBoxAvaiable = true;
  newGift = false;
  gameNameAir = setting("gameNameAir");
  outnow_airId = setting("outnow_airId");
  timeString = "0";
  newgame_num = 0;
  newgame_var = false;
  newgame_opened = false;
  encoded1.reset();
  encoded2.reset();
  isFacebookAvaiable = true;
  dontshow_hintvar = false;
  dontshow_skipvar = false;
  dontshow_videovar = false;
  LangEnter = false;
  selectedState = 0;
  Airid = setting("app_id");
}

void HostShell::readSaveFile() {
  sharedobj.data = amf3::makeObject();
  sharedobj3 = amf3::makeObject();
  ReadResult result = storage_->read();
  if (result.status != ReadStatus::Ok || !result.record) return;  // defaults stand
  sharedobj3 = result.record;
  if (sharedobj3->has("tcoin")) {
    retriveDatas1();
  } else {
    // Not valid in this run: written back with the balance, applied next time.
    storeData1();
  }
}

void HostShell::retriveDatas1() {
  const amf3::Object& r = *sharedobj3;
  LangEnter = alwaysBool(r, "LangEnter");
  readLanguage(r, "languge", languge);
  readText(r, "str3", str3);
  readBool(r, "effectsoundoff", effectsoundoff);
  readBool(r, "isGiftBoxAvaiable", isGiftBoxAvaiable);
  readBool(r, "GofferTimeFinish", GofferTimeFinish);
  readNumber(r, "GsaveTime", GsaveTime);
  readNumber(r, "GtaotalRtime", GtaotalRtime);
  readBool(r, "newGift", newGift);
  readBool(r, "isFacebookAvaiable", isFacebookAvaiable);
  dontshow_hintvar = alwaysBool(r, "dontshow_hintvar");
  dontshow_skipvar = alwaysBool(r, "dontshow_skipvar");
  dontshow_videovar = alwaysBool(r, "dontshow_videovar");
  readText(r, "timeString", timeString);
  readText(r, "gameNameAir", gameNameAir);
  readText(r, "outnow_airId", outnow_airId);
  if (const amf3::Value* v = r.get("newgame_num"); v && v->isNumber())
    newgame_num = static_cast<int>(std::clamp<std::int64_t>(v->asInt(), INT_MIN, INT_MAX));
  newgame_opened = alwaysBool(r, "newgame_opened");
  if (const amf3::Value* v = r.get("encoded1"); v && v->isString()) encoded1 = v->asString();
  if (const amf3::Value* v = r.get("encoded2"); v && v->isString()) encoded2 = v->asString();
  // The balance is never negative, whatever the file says.
  totalCoins = static_cast<int>(std::clamp<std::int64_t>(r.value("tcoin").asInt(0), 0, INT_MAX));

  if (amf3::ObjectPtr completed = r.value("completed").asObject()) sharedobj.data = completed;

  for (int n = 1; n <= contract::kLevelCount; ++n) {
    bool flag = isWalkthroughEnabled_level_id[static_cast<std::size_t>(n)];
    readBool(r, walkthroughKey(n).c_str(), flag);
    isWalkthroughEnabled_level_id[static_cast<std::size_t>(n)] = flag;
    amf3::ObjectPtr slot = r.value(slotKey(n)).asObject();
    Game[static_cast<std::size_t>(n)] = slot ? slot : amf3::makeObject();
  }
  updateCoins();
}

void HostShell::storeData1(contract::Record record) {
  if (record && ssst >= 1 && ssst <= contract::kLevelCount) {
    Game[static_cast<std::size_t>(ssst)] = record;
    sharedobj3->set(slotKey(ssst), record);
  }
  sharedobj3->set("tcoin", totalCoins);
  // A failed write is not shown; the record stays in memory for the next save.
  storage_->write(*sharedobj3);
  noteSlotWritten();
}

void HostShell::flushSaves() { storage_->flush(); }

// The play clock changes every second by itself; it reaches the file with the
// next change of progress or the next save point, not on its own (a save a
// second for as long as a level is played).
bool HostShell::encodeSlotProgress(std::string& into) const {
  into.clear();
  if (ssst < 1 || ssst > contract::kLevelCount) return false;
  const contract::Record& slot = Game[static_cast<std::size_t>(ssst)];
  if (!slot) return false;
  amf3::Object progress = *slot;
  progress.erase("timeCount");
  std::string error;
  return amf3::encodeInto(progress, into, error);
}

void HostShell::noteSlotWritten() {
  if (!encodeSlotProgress(writtenProgress_)) writtenProgress_.clear();
}

void HostShell::watchLevelProgress() {
  if (!engine::Engine::exists()) return;
  engine::Timers& timers = engine::Engine::current().timers();
  if (timers.active(progressWatch_)) return;
  progressWatch_ = timers.setInterval(1000, [weak = weak_from_this()] {
    if (auto self = weak.lock()) static_cast<HostShell*>(self.get())->checkLevelProgress();
  });
}

// Once a second while a level runs: a slot whose progress differs from what
// was written last is saved, the whole file through the same atomic write,
// on the save file's own thread so that the frame does not wait for the disk.
void HostShell::checkLevelProgress() {
  auto* controller = levelController();
  if (!controller) {  // the level has gone: so does the watch
    engine::Engine::current().timers().clear(progressWatch_);
    return;
  }
  // Until the level hands its record over, the slot holds no progress of this run.
  if (ssst < 1 || ssst > contract::kLevelCount ||
      controller->sharedobj.data != Game[static_cast<std::size_t>(ssst)])
    return;
  if (!encodeSlotProgress(progressScratch_) || progressScratch_ == writtenProgress_) return;
  writtenProgress_.swap(progressScratch_);
  sharedobj3->set(slotKey(ssst), Game[static_cast<std::size_t>(ssst)]);
  sharedobj3->set("tcoin", totalCoins);
  storage_->writeSoon(*sharedobj3);
}

}  // namespace host
