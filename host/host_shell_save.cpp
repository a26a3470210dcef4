#include "host/host_shell_save.h"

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

void HostShellSave::setDefaults() {
  HostShell& h = host_;
  h.totalCoins = 0;
  h.isWalkthroughEnabled_level_id.fill(false);
  h.str3.clear();
  h.effectsoundoff = true;
  h.GtaotalRtime = h.GtotalReduce;
  h.GofferTimeFinish = true;
  h.GsaveTime = 0;
  h.isGiftBoxAvaiable = true;
  h.newGift = false;
  h.gameNameAir = h.setting("gameNameAir");
  h.outnow_airId = h.setting("outnow_airId");
  h.timeString = "0";
  h.newgame_num = 0;
  h.newgame_var = false;
  h.newgame_opened = false;
  h.encoded1.reset();
  h.encoded2.reset();
  h.isFacebookAvaiable = true;
  h.dontshow_hintvar = false;
  h.dontshow_skipvar = false;
  h.dontshow_videovar = false;
  h.LangEnter = false;
  h.selectedState = 0;
  h.Airid = h.setting("app_id");
}

void HostShellSave::read() {
  HostShell& h = host_;
  h.sharedobj.data = amf3::makeObject();
  h.sharedobj3 = amf3::makeObject();
  ReadResult result = storage_->read();
  if (result.status != ReadStatus::Ok || !result.record) return;  // defaults stand
  h.sharedobj3 = result.record;
  if (h.sharedobj3->has("tcoin")) {
    apply();
  } else {
    // Not valid in this run: written back with the balance, applied next time.
    store(nullptr);
  }
}

void HostShellSave::apply() {
  HostShell& h = host_;
  const amf3::Object& r = *h.sharedobj3;
  h.LangEnter = alwaysBool(r, "LangEnter");
  readLanguage(r, "languge", h.languge);
  readText(r, "str3", h.str3);
  readBool(r, "effectsoundoff", h.effectsoundoff);
  readBool(r, "isGiftBoxAvaiable", h.isGiftBoxAvaiable);
  readBool(r, "GofferTimeFinish", h.GofferTimeFinish);
  readNumber(r, "GsaveTime", h.GsaveTime);
  readNumber(r, "GtaotalRtime", h.GtaotalRtime);
  readBool(r, "newGift", h.newGift);
  readBool(r, "isFacebookAvaiable", h.isFacebookAvaiable);
  h.dontshow_hintvar = alwaysBool(r, "dontshow_hintvar");
  h.dontshow_skipvar = alwaysBool(r, "dontshow_skipvar");
  h.dontshow_videovar = alwaysBool(r, "dontshow_videovar");
  readText(r, "timeString", h.timeString);
  readText(r, "gameNameAir", h.gameNameAir);
  readText(r, "outnow_airId", h.outnow_airId);
  if (const amf3::Value* v = r.get("newgame_num"); v && v->isNumber())
    h.newgame_num = static_cast<int>(std::clamp<std::int64_t>(v->asInt(), INT_MIN, INT_MAX));
  h.newgame_opened = alwaysBool(r, "newgame_opened");
  if (const amf3::Value* v = r.get("encoded1"); v && v->isString()) h.encoded1 = v->asString();
  if (const amf3::Value* v = r.get("encoded2"); v && v->isString()) h.encoded2 = v->asString();
  // The balance is never negative, whatever the file says.
  h.totalCoins = static_cast<int>(std::clamp<std::int64_t>(r.value("tcoin").asInt(0), 0, INT_MAX));

  if (amf3::ObjectPtr completed = r.value("completed").asObject()) h.sharedobj.data = completed;

  for (int n = 1; n <= contract::kLevelCount; ++n) {
    bool flag = h.isWalkthroughEnabled_level_id[static_cast<std::size_t>(n)];
    readBool(r, walkthroughKey(n).c_str(), flag);
    h.isWalkthroughEnabled_level_id[static_cast<std::size_t>(n)] = flag;
    amf3::ObjectPtr slot = r.value(slotKey(n)).asObject();
    h.Game[static_cast<std::size_t>(n)] = slot ? slot : amf3::makeObject();
  }
  h.updateCoins();
}

void HostShellSave::store(contract::Record record) {
  HostShell& h = host_;
  if (record && h.ssst >= 1 && h.ssst <= contract::kLevelCount) {
    h.Game[static_cast<std::size_t>(h.ssst)] = record;
    h.sharedobj3->set(slotKey(h.ssst), record);
  }
  h.sharedobj3->set("tcoin", h.totalCoins);
  // A failed write is not shown; the record stays in memory for the next save.
  storage_->write(*h.sharedobj3);
  noteSlotWritten();
}

void HostShellSave::flush() { storage_->flush(); }

// The play clock changes every second by itself; it reaches the file with the
// next change of progress or the next save point, not on its own (a save a
// second for as long as a level is played).
bool HostShellSave::encodeSlotProgress(std::string& into) const {
  const HostShell& h = host_;
  into.clear();
  if (h.ssst < 1 || h.ssst > contract::kLevelCount) return false;
  const contract::Record& slot = h.Game[static_cast<std::size_t>(h.ssst)];
  if (!slot) return false;
  amf3::Object progress = *slot;
  progress.erase("timeCount");
  std::string error;
  return amf3::encodeInto(progress, into, error);
}

void HostShellSave::noteSlotWritten() {
  if (!encodeSlotProgress(writtenProgress_)) writtenProgress_.clear();
}

void HostShellSave::watchLevelProgress() {
  if (!engine::Engine::exists()) return;
  engine::Timers& timers = engine::Engine::current().timers();
  if (timers.active(progressWatch_)) return;
  // The host owns this part: while the host lives, so does it.
  progressWatch_ = timers.setInterval(1000, [this, weak = host_.weak_from_this()] {
    if (weak.lock()) checkLevelProgress();
  });
}

// Once a second while a level runs: a slot whose progress differs from what
// was written last is saved, the whole file through the same atomic write,
// on the save file's own thread so that the frame does not wait for the disk.
void HostShellSave::checkLevelProgress() {
  HostShell& h = host_;
  auto* controller = h.levelController();
  if (!controller) {  // the level has gone: so does the watch
    engine::Engine::current().timers().clear(progressWatch_);
    return;
  }
  // Until the level hands its record over, the slot holds no progress of this run.
  if (h.ssst < 1 || h.ssst > contract::kLevelCount ||
      controller->sharedobj.data != h.Game[static_cast<std::size_t>(h.ssst)])
    return;
  if (!encodeSlotProgress(progressScratch_) || progressScratch_ == writtenProgress_) return;
  writtenProgress_.swap(progressScratch_);
  h.sharedobj3->set(slotKey(h.ssst), h.Game[static_cast<std::size_t>(h.ssst)]);
  h.sharedobj3->set("tcoin", h.totalCoins);
  storage_->writeSoon(*h.sharedobj3);
}

}  // namespace host
