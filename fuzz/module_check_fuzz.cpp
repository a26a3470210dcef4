// Any input: the check of downloaded modules never crashes and keeps its promises. The
// first byte picks what the rest is:
//   0  a signature file, checked under a fixed key: one that passes is the only encoding
//      of its fields (the file made for them, byte for byte);
//   1  a level, a version, cut points and a module: signed, the signature passes with the
//      same fields, the module given in those pieces (its signature at one of the cuts)
//      is handed out whole, and with one byte changed it is refused;
//   2  the text of the version record: it reads back, and recording a version raises that
//      level to it and leaves the others as they were.
#include <sodium.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/net/module_signature.h"
#include "platform/net/module_verifier.h"
#include "platform/net/module_versions.h"

namespace {

struct Keys {
  platform::PublicKey pk{};
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES];
  std::filesystem::path directory;
  Keys() {
    if (sodium_init() < 0) __builtin_trap();
    std::uint8_t seed[crypto_sign_SEEDBYTES];
    for (std::uint8_t& b : seed) b = 0x42;  // the seeds' signatures are made with this key
    crypto_sign_seed_keypair(pk.data(), sk, seed);
    std::string pattern = (std::filesystem::temp_directory_path() / "module-fuzz-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    directory = std::filesystem::path(pattern) / "modules";
  }
  ~Keys() {
    std::error_code ignored;
    std::filesystem::remove_all(directory.parent_path(), ignored);
  }
};

const Keys& keys() {
  static const Keys instance;
  return instance;
}

// Reads numbers off the front of the input; zeros once it is used up.
struct Reader {
  std::span<const std::uint8_t> rest;
  std::uint64_t take(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes && !rest.empty(); ++i) {
      value = value << 8 | rest.front();
      rest = rest.subspan(1);
    }
    return value;
  }
};

void signatureFile(std::span<const std::uint8_t> file) {
  const platform::SignatureCheck check = platform::checkModuleSignature(file, keys().pk);
  if (check.signature.has_value() == !check.error.empty()) __builtin_trap();
  if (!check.signature) return;
  const std::vector<std::uint8_t> made = platform::signFields(*check.signature, keys().sk);
  if (!std::equal(made.begin(), made.end(), file.begin(), file.end())) __builtin_trap();
}

void roundTrip(Reader in) {
  const auto level = static_cast<std::uint32_t>(in.take(4));
  const std::uint64_t version = in.take(8);
  const std::size_t cuts[3] = {in.take(2), in.take(2), in.take(2)};
  const std::size_t signedAt = in.take(2);
  const std::size_t changed = in.take(2);
  const std::vector<std::uint8_t> module(in.rest.begin(), in.rest.end());
  const std::vector<std::uint8_t> file = platform::signModule(module, level, version, keys().sk);
  const platform::SignatureCheck check = platform::checkModuleSignature(file, keys().pk);
  if (!check.signature || check.signature->level != level || check.signature->version != version ||
      check.signature->moduleSize != module.size())
    __builtin_trap();

  const platform::ModuleStore store(keys().directory, keys().pk);
  for (bool tamper : {false, true}) {
    std::vector<std::uint8_t> bytes = module;
    if (tamper && !bytes.empty()) bytes[changed % bytes.size()] ^= 0x01;
    std::string error;
    auto receiver = store.receive(1 << 20, error);
    if (!receiver) __builtin_trap();
    std::size_t at = 0;
    bool refused = false;
    for (std::size_t cut : cuts) {
      const std::size_t end = std::min(bytes.size(), at + cut % 4096);
      if (!refused && at >= signedAt % (bytes.size() + 1) && !receiver->signature())
        refused = !receiver->expect(*check.signature);
      if (!refused) refused = !receiver->add(std::span(bytes.data() + at, end - at));
      at = end;
    }
    if (!refused && !receiver->signature()) refused = !receiver->expect(*check.signature);
    if (!refused) refused = !receiver->add(std::span(bytes.data() + at, bytes.size() - at));
    const platform::ModuleStoreResult result = receiver->finish();
    const bool shouldPass = !tamper && !module.empty();
    if (result.module.has_value() != shouldPass || (shouldPass && refused)) __builtin_trap();
    if (result.module) {
      std::ifstream back(result.module->path(), std::ios::binary);
      const std::vector<std::uint8_t> held((std::istreambuf_iterator<char>(back)),
                                           std::istreambuf_iterator<char>());
      if (held != module) __builtin_trap();
    }
  }
}

void versionRecord(Reader in) {
  const auto level = static_cast<std::uint32_t>(in.take(4));
  const std::uint64_t version = in.take(8);
  std::filesystem::create_directories(keys().directory);
  {
    std::ofstream out(keys().directory / platform::ModuleVersionRecord::kFileName,
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(in.rest.data()),
              static_cast<std::streamsize>(in.rest.size()));
  }
  const platform::ModuleVersionRecord record(keys().directory);
  std::string error;
  const auto before = record.read(error);
  if (!before) return;  // larger than a record may be
  if (!record.record(level, version, error)) __builtin_trap();
  auto expected = *before;
  if (expected[level] < version) expected[level] = version;
  const auto after = record.read(error);
  if (!after || *after != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      signatureFile(rest);
      break;
    case 1:
      roundTrip({rest});
      break;
    default:
      versionRecord({rest});
      break;
  }
  return 0;
}
