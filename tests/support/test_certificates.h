#pragma once

#include <filesystem>

namespace testsupport {

// PEM files made for one test run: a CA, a server certificate for 127.0.0.1 and localhost
// signed by that CA, and a second CA that signed nothing (trusting only it must fail).
struct TestCertificates {
  std::filesystem::path caCertFile;
  std::filesystem::path serverCertFile;
  std::filesystem::path serverKeyFile;
  std::filesystem::path unrelatedCaCertFile;
};

// Writes the files into directory (which must exist). Throws std::runtime_error on failure.
TestCertificates makeTestCertificates(const std::filesystem::path& directory);

}  // namespace testsupport
