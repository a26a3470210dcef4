#pragma once

// A loopback HTTPS server for tests, started by the test itself.
//
//   testsupport::HttpsTestServer server;                 // listens on 127.0.0.1:<free port>
//   server.serve("/assets/Game7.so", moduleBytes);       // 200 with these bytes
//   testsupport::Reply broken;
//   broken.status = 500;                                  // or .delivery =
//   Reply::Delivery::Stalled, server.serve("/feed.xml", broken);                    // .sentBytes =
//   100, ... platform::HttpsFetcher fetcher({clock, server.caFile()});
//   fetcher.get(server.url("/assets/Game7.so"), ...);
//
// The certificate is made for this run (a CA of its own signs the server's certificate for
// 127.0.0.1 and localhost); trust caFile() to accept the server, unrelatedCaFile() to see
// the certificate refused. Paths that were never served answer 404. The query string is
// not part of the path ("/verxml/Quarrowin.xml?123" is served by "/verxml/Quarrowin.xml").
// Handlers run on the server's own threads; serve() may be called at any time.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace testsupport {

struct Reply {
  enum class Delivery {
    Whole,       // the full body at once
    Truncated,   // Content-Length of the full body, sentBytes sent, then the connection closes
    Stalled,     // headers and sentBytes sent, then nothing until releaseStalls() or stallLimit
    SlowChunks,  // the full body in pieces of chunkBytes, chunkDelay apart
  };

  std::string body;
  int status = 200;
  Delivery delivery = Delivery::Whole;
  std::size_t sentBytes = 0;
  std::size_t chunkBytes = 4096;
  std::chrono::milliseconds chunkDelay{2};
  std::string contentType = "application/octet-stream";
  // False sends Whole and SlowChunks replies with chunked transfer encoding, no length.
  bool announceLength = true;
};

class HttpsTestServer {
 public:
  // A stalled reply gives up after this much real time, so a test cannot hang.
  static constexpr std::chrono::seconds kStallLimit{10};

  HttpsTestServer();   // throws std::runtime_error when it cannot start
  ~HttpsTestServer();  // releases stalls, stops and removes its temporary files
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  void serve(const std::string& path, Reply reply);
  void serve(const std::string& path, std::string body);

  std::string url(const std::string& path) const;  // "https://127.0.0.1:<port><path>"
  int port() const;
  const std::string& caFile() const;
  const std::string& unrelatedCaFile() const;

  void releaseStalls();  // ends every stall, the current ones and any later one
  int requestCount(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testsupport
