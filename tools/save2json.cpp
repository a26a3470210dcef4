// quarrowin-save2json FILE [PATH]: prints a save file (or the value at PATH,
// such as "Game41/labelname") as JSON.
#include <cstdio>
#include <filesystem>
#include <string>

#include "amf3/json.h"
#include "host/save/save_file.h"

// Reads the save into a record, narrows it to the value at PATH when one is given, and prints that
// with a closing newline; wrong usage exits with 2, a missing or unreadable file or a PATH that
// finds nothing with 1.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FILE [PATH]\n", argv[0]);
    return 2;
  }
  std::filesystem::path file = argv[1];
  // SaveFile takes folder and name apart: "saves/a" splits into "saves" and "a", while a bare "a"
  // has an empty parent and gets ".".
  std::filesystem::path directory = file.parent_path().empty() ? "." : file.parent_path();
  host::SaveFile save(directory, file.filename().string());
  host::ReadResult result = save.read();
  if (result.status == host::ReadStatus::Missing) {
    std::fprintf(stderr, "%s: no such file\n", argv[1]);
    return 1;
  }
  if (result.status != host::ReadStatus::Ok) {
    std::fprintf(stderr, "%s: not a readable save file\n", argv[1]);
    return 1;
  }
  amf3::Value value{result.record};
  if (argc == 3) {
    auto found = amf3::lookup(value, argv[2]);
    if (!found) {
      std::fprintf(stderr, "%s: nothing at %s\n", argv[1], argv[2]);
      return 1;
    }
    value = *found;
  }
  std::string json = amf3::toJson(value);
  json += '\n';
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
