/*
 * Answers HTTPS requests on the loopback address with replies that a test has set per path,
 * including cut-off, stalled and slow ones. The constructor makes certificates in a temporary
 * directory, binds a free port and starts a listening thread; the destructor undoes this in a
 * fixed order. Test and server threads meet in State, where one mutex guards the replies, the
 * request counts and the release flag. Each request copies its reply under that lock and then
 * builds the response without it.
 */
#include "tests/support/https_test_server.h"

#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/support/test_certificates.h"

namespace testsupport {

struct HttpsTestServer::State {
  std::filesystem::path directory;
  std::string caFile;
  std::string unrelatedCaFile;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable stallReleased;
  // Never set back to false, so a stall that begins after the release ends at once.
  bool released = false;
  std::map<std::string, Reply> replies;
  std::map<std::string, int> requests;

  void handle(const httplib::Request& request, httplib::Response& response);
  void waitForRelease();
};

void HttpsTestServer::State::waitForRelease() {
  std::unique_lock lock(mutex);
  // The lock is given up while waiting, so serve() and other requests go on. The condition is
  // tested before the first wait and after each wake-up, which covers an earlier release and
  // spurious wake-ups.
  stallReleased.wait_for(lock, kStallLimit, [this] { return released; });
}

void HttpsTestServer::State::handle(const httplib::Request& request, httplib::Response& response) {
  Reply reply;
  {
    std::lock_guard lock(mutex);
    // Counted before the lookup, so requests answered with 404 count too.
    ++requests[request.path];
    auto it = replies.find(request.path);
    if (it == replies.end()) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    // A copy, so a later serve() for the same path cannot change a reply already under way.
    reply = it->second;
  }
  response.status = reply.status;
  // The providers below run after this function has returned; their shared pointer keeps the body
  // alive until the last piece is sent.
  auto body = std::make_shared<const std::string>(std::move(reply.body));
  // Asking for 100 bytes of a 40-byte body sends 40.
  const std::size_t sent = std::min(reply.sentBytes, body->size());

  switch (reply.delivery) {
    case Reply::Delivery::Whole:
      if (reply.announceLength) {
        response.set_content(*body, reply.contentType.c_str());
      } else {
        response.set_chunked_content_provider(reply.contentType.c_str(),
                                              [body](std::size_t, httplib::DataSink& sink) {
                                                // In chunked encoding an empty chunk marks the end,
                                                // and done() is what writes that mark.
                                                if (!body->empty())
                                                  sink.write(body->data(), body->size());
                                                sink.done();
                                                return true;
                                              });
      }
      return;
    case Reply::Delivery::Truncated:
      response.set_content_provider(
          body->size(), reply.contentType.c_str(),
          [body, sent](std::size_t, std::size_t, httplib::DataSink& sink) {
            if (sent > 0) sink.write(body->data(), sent);
            return false;  // closes the connection short of the announced length
          });
      return;
    case Reply::Delivery::Stalled:
      response.set_content_provider(
          body->size(), reply.contentType.c_str(),
          [this, body, sent](std::size_t, std::size_t, httplib::DataSink& sink) {
            if (sent > 0) sink.write(body->data(), sent);
            waitForRelease();
            // Even after a release the rest of the body is not sent: the connection closes short,
            // as for Truncated.
            return false;
          });
      return;
    case Reply::Delivery::SlowChunks: {
      // At least one byte, since pieces of zero bytes would never reach the end of the body.
      const std::size_t chunk = std::max<std::size_t>(1, reply.chunkBytes);
      const auto delay = reply.chunkDelay;
      if (!reply.announceLength) {
        response.set_chunked_content_provider(
            reply.contentType.c_str(),
            [body, chunk, delay](std::size_t offset, httplib::DataSink& sink) {
              if (offset > 0) std::this_thread::sleep_for(delay);
              // With 10000 bytes in pieces of 4096, the calls send 4096, 4096 and 1808; the last
              // one reaches the size and ends the reply.
              const std::size_t n = std::min(chunk, body->size() - offset);
              if (n > 0) sink.write(body->data() + offset, n);
              if (offset + n >= body->size()) sink.done();
              return true;
            });
        return;
      }
      response.set_content_provider(
          body->size(), reply.contentType.c_str(),
          [body, chunk, delay](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset > 0) std::this_thread::sleep_for(delay);
            // `length` is what remains of the announced size, so the last piece is cut to fit and
            // no done() is needed.
            sink.write(body->data() + offset, std::min(chunk, length));
            return true;
          });
      return;
    }
  }
}

HttpsTestServer::HttpsTestServer() : state_(std::make_unique<State>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarrowin-https-XXXXXX");
  // mkdtemp writes the final name over the X's in place, so `pattern` holds the real directory
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("test server: no temp dir");
  state_->directory = pattern;
  const TestCertificates certs = makeTestCertificates(state_->directory);
  state_->caFile = certs.caCertFile.string();
  state_->unrelatedCaFile = certs.unrelatedCaCertFile.string();

  state_->server = std::make_unique<httplib::SSLServer>(certs.serverCertFile.c_str(),
                                                        certs.serverKeyFile.c_str());
  if (!state_->server->is_valid()) throw std::runtime_error("test server: bad certificate");
  state_->server->set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; without this, delayed acknowledgements
  // hold every reply back by tens of milliseconds.
  state_->server->set_tcp_nodelay(true);
  // The handler and the thread use State through a plain pointer. It stays valid because the
  // destructor joins the thread before state_ is freed.
  State* state = state_.get();
  state_->server->Get(".*", [state](const httplib::Request& request, httplib::Response& response) {
    state->handle(request, response);
  });
  state_->port = state_->server->bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("test server: cannot bind");
  // The port is bound before the thread starts, so url() is right from the beginning. The wait
  // that follows makes sure the server is running before a test connects or the destructor calls
  // stop().
  state_->thread = std::thread([state] { state->server->listen_after_bind(); });
  while (!state_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsTestServer::~HttpsTestServer() {
  // Stalls end first, or a stalled handler could hold up the shutdown for as long as kStallLimit.
  // The files go last, once the thread has ended, and the error code keeps remove_all from
  // throwing in a destructor.
  releaseStalls();
  state_->server->stop();
  if (state_->thread.joinable()) state_->thread.join();
  std::error_code ec;
  std::filesystem::remove_all(state_->directory, ec);
}

void HttpsTestServer::serve(const std::string& path, Reply reply) {
  std::lock_guard lock(state_->mutex);
  state_->replies[path] = std::move(reply);
}

void HttpsTestServer::serve(const std::string& path, std::string body) {
  Reply reply;
  reply.body = std::move(body);
  serve(path, std::move(reply));
}

std::string HttpsTestServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(state_->port) + path;
}

int HttpsTestServer::port() const { return state_->port; }
const std::string& HttpsTestServer::caFile() const { return state_->caFile; }
const std::string& HttpsTestServer::unrelatedCaFile() const { return state_->unrelatedCaFile; }

void HttpsTestServer::releaseStalls() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the mutex, so a handler between testing the flag and falling asleep cannot miss
    // the notification.
    state_->released = true;
  }
  state_->stallReleased.notify_all();
}

int HttpsTestServer::requestCount(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->requests.find(path);
  return it == state_->requests.end() ? 0 : it->second;
}

}  // namespace testsupport
