/*
 * Queues HTTP requests from any thread, performs them on a worker thread and hands the responses
 * to the main-thread dispatcher. Enqueue files the completion under its id in live and the job in
 * queue; WorkerLoop takes a job, Perform turns it into a response, and Deliver later looks the
 * completion up again. An id missing from live means cancelled, which lets Cancel stop a
 * completion at any stage before it runs. The mutex guards the shared state except the two
 * atomics, which the progress check in Perform reads without it.
 */
#include "engine/net/HttpClient.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/net/Network.h"
#include "engine/net/Url.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace engine::net {

using runtime::Log;
using runtime::MainThreadDispatcher;
using Clock = std::chrono::steady_clock;

struct HttpClient::Job {
  uint64_t id = 0;
  std::string method;
  std::string url;
  std::string body;
  Options options;
};

// State shared by the client, its worker and the completions waiting in the dispatcher, so each
// can outlive the others.
struct HttpClient::Shared {
  std::mutex mutex;
  std::condition_variable wake;    // worker: a job arrived or shutdown
  std::condition_variable exited;  // Shutdown: the worker has left its loop
  std::deque<Job> queue;
  std::unordered_map<uint64_t, Completion> live;  // requests whose completion may still run
  uint64_t nextId = 1;
  bool workerExited = false;
  // Points at a local variable of Perform, so it may only be used with the mutex held; Perform
  // clears it under the mutex before the client is destroyed.
  httplib::Client* current = nullptr;  // the request in flight, for aborting it
  uint64_t currentId = 0;
  std::atomic<bool> shutdown{false};
  std::atomic<uint64_t> abortId{0};  // in-flight request to abandon at its next progress check

  // Main thread, from the dispatcher.
  void Deliver(uint64_t id, const HttpResponse& response) {
    Completion done;
    {
      std::lock_guard lock(mutex);
      if (shutdown.load()) return;
      auto it = live.find(id);
      if (it == live.end()) return;  // cancelled
      done = std::move(it->second);
      live.erase(it);
    }
    // Runs with the mutex released, so the completion may itself call Post, Cancel or PendingCount
    // on the same client without deadlocking.
    if (done) done(response);
  }
};

namespace {

constexpr float kDefaultTimeout = 10.0f;
constexpr float kMaxTimeout = 3600.0f;

// CR and LF are refused in values because either could end the line and start another header;
// names must be visible ASCII without a colon, which separates name from value.
bool ValidHeader(const std::string& name, const std::string& value) {
  if (name.empty() || name.size() > 256 || value.size() > 8192) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == ':') return false;
  }
  for (char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Resolves(const std::string& host) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (found) ::freeaddrinfo(found);
  return rc == 0;
}

// Canceled can stem from the size check, the deadline, or Cancel and Shutdown, so the two flags
// decide the wording, with size tested first.
std::string Describe(httplib::Error error, bool timedOut, bool tooLarge) {
  switch (error) {
    case httplib::Error::Connection:
      return timedOut ? "timeout" : "connection refused";
    case httplib::Error::ConnectionTimeout:
      return "timeout";
    case httplib::Error::Read:
    case httplib::Error::Write:
      return timedOut ? "timeout" : "connection closed";
    case httplib::Error::Canceled:
      if (tooLarge) return "response too large";
      return timedOut ? "timeout" : "cancelled";
    default:
      return "request failed: " + httplib::to_string(error);
  }
}

}  // namespace

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
  // The dispatcher must outlive every client (a static client included), so make it exist first.
  MainThreadDispatcher::Instance();
}

HttpClient::~HttpClient() {
  Shutdown();
}

HttpClient::Request HttpClient::Post(std::string url, nlohmann::json body, Options options, Completion done) {
  return Enqueue("POST", std::move(url), body.dump(), std::move(options), std::move(done));
}

HttpClient::Request HttpClient::PostText(std::string url, std::string body, Options options,
                                         Completion done) {
  return Enqueue("POST", std::move(url), std::move(body), std::move(options), std::move(done));
}

HttpClient::Request HttpClient::Get(std::string url, Options options, Completion done) {
  return Enqueue("GET", std::move(url), {}, std::move(options), std::move(done));
}

HttpClient::Request HttpClient::Enqueue(std::string method, std::string url, std::string body,
                                        Options options, Completion done) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->shutdown.load()) {
    Log::Warning("http: request after shutdown ignored");
    return {};
  }
  uint64_t id = shared_->nextId++;
  shared_->live.emplace(id, std::move(done));
  shared_->queue.push_back(Job{id, std::move(method), std::move(url), std::move(body), std::move(options)});
  // The worker starts with the first request. Testing and starting under the mutex keeps two
  // callers from both creating a thread.
  if (!worker_.joinable()) worker_ = std::thread(&HttpClient::WorkerLoop, shared_);
  shared_->wake.notify_one();
  return {id};
}

bool HttpClient::Cancel(Request request) {
  if (!request.valid()) return false;
  Completion dropped;  // destroyed after the lock is released
  std::lock_guard lock(shared_->mutex);
  // Covers a request that is queued, in flight, or finished with its response waiting in the
  // dispatcher. Erasing the live entry is enough for the last, since Deliver then finds nothing.
  auto it = shared_->live.find(request.id);
  if (it == shared_->live.end()) return false;
  dropped = std::move(it->second);
  shared_->live.erase(it);
  std::erase_if(shared_->queue, [&](const Job& job) { return job.id == request.id; });
  // currentId is 0 between requests and ids start at 1, so an idle worker does not match. stop
  // wakes a call blocked on the socket, and abortId makes the next progress check give up.
  if (shared_->currentId == request.id) {
    shared_->abortId.store(request.id);
    if (shared_->current) shared_->current->stop();
  }
  return true;
}

void HttpClient::Shutdown() {
  std::unordered_map<uint64_t, Completion> dropped;
  std::deque<Job> droppedJobs;
  {
    std::unique_lock lock(shared_->mutex);
    shared_->shutdown.store(true);
    dropped.swap(shared_->live);
    droppedJobs.swap(shared_->queue);
    shared_->wake.notify_all();
    if (worker_.joinable()) {
      // A request in flight is aborted by closing its socket. The socket may not exist yet when
      // we first try, so keep trying until the worker has left.
      while (!shared_->workerExited) {
        if (shared_->current) shared_->current->stop();
        // wait_for releases the mutex while it sleeps, which the worker needs in order to clear
        // current and set workerExited.
        shared_->exited.wait_for(lock, std::chrono::milliseconds(20));
      }
    }
  }
  if (worker_.joinable()) worker_.join();
}

size_t HttpClient::PendingCount() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->live.size();
}

void HttpClient::WorkerLoop(std::shared_ptr<Shared> shared) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->shutdown.load() || !shared->queue.empty(); });
      if (shared->shutdown.load()) break;
      job = std::move(shared->queue.front());
      shared->queue.pop_front();
    }
    HttpResponse response = Perform(*shared, job);
    if (shared->shutdown.load()) break;
    MainThreadDispatcher::Instance().Post(
        [shared, id = job.id, response = std::move(response)] { shared->Deliver(id, response); });
  }
  std::lock_guard lock(shared->mutex);
  shared->workerExited = true;
  shared->exited.notify_all();
}

HttpResponse HttpClient::Perform(Shared& shared, const Job& job) {
  HttpResponse r;
  if (Network::forcedOffline()) {
    r.error = "network not reachable";
    return r;
  }
  std::string urlError;
  std::optional<Url> url = Url::Parse(job.url, &urlError);
  if (!url) {
    r.error = urlError;
    return r;
  }
  for (const auto& [name, value] : job.options.headers) {
    if (!ValidHeader(name, value)) {
      r.error = "invalid header: " + name.substr(0, 64);
      return r;
    }
  }
  float timeout = job.options.timeoutSeconds;
  // NaN, infinity, zero and negative values become 10 seconds, and 7200 becomes 3600, which keeps
  // the conversions to time_t below in range.
  if (!std::isfinite(timeout) || timeout <= 0) timeout = kDefaultTimeout;
  timeout = std::min(timeout, kMaxTimeout);
  if (!Resolves(url->host)) {
    r.error = "host not found: " + url->host;
    return r;
  }

  httplib::Client client(url->host, url->port);
  const auto sec = static_cast<time_t>(timeout);
  // The fraction in microseconds: 2.5 gives sec 2 and usec 500000.
  const auto usec = static_cast<time_t>((timeout - static_cast<float>(sec)) * 1e6f);
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  client.set_keep_alive(false);

  httplib::Request req;
  req.method = job.method;
  req.path = url->path;
  bool hasContentType = false;
  for (const auto& [name, value] : job.options.headers) {
    hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
    req.headers.emplace(name, value);
  }
  if (job.method == "POST") {
    // Added only if the caller set none, because the header map allows duplicates and both would
    // be sent.
    if (!hasContentType) req.headers.emplace("Content-Type", "application/json");
    req.body = job.body;
  }

  // The clock starts after the name lookup. The client's own timeouts bound single waits, so a
  // server sending a byte every 5 seconds would not trip a 10 second read timeout; the deadline
  // ends it at the first progress check after 10 seconds.
  const auto started = Clock::now();
  const auto deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(timeout));
  const size_t maxBytes = job.options.maxResponseBytes;
  std::string body;
  bool tooLarge = false;
  bool expired = false;
  req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
    // Compares with the room left instead of adding sizes, which could overflow. With a limit of
    // 100 and 90 bytes held, 10 more fit and 11 are refused.
    if (length > maxBytes - std::min(maxBytes, body.size())) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  // Called as the reply arrives: enforces the overall deadline and honours Cancel and Shutdown.
  req.progress = [&](uint64_t, uint64_t) {
    if (Clock::now() > deadline) {
      expired = true;
      return false;
    }
    return !shared.shutdown.load() && shared.abortId.load() != job.id;
  };

  {
    std::lock_guard lock(shared.mutex);
    if (shared.shutdown.load()) return r;
    // Catches a Cancel that came after the job left the queue but before currentId was set, when
    // Cancel had nothing to abort.
    if (!shared.live.contains(job.id)) {
      r.error = "cancelled";
      return r;
    }
    shared.current = &client;
    shared.currentId = job.id;
  }
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  bool sent = client.send(req, res, error);
  {
    std::lock_guard lock(shared.mutex);
    shared.current = nullptr;
    shared.currentId = 0;
  }
  const float elapsed = std::chrono::duration<float>(Clock::now() - started).count();
  if (!sent || error != httplib::Error::Success) {
    // Read and write errors do not tell a timeout from a dropped connection, so a failure after
    // 95% of the limit counts as a timeout: with 10 seconds, one at 9.6 is "timeout" and one at 2
    // is "connection closed".
    r.error = Describe(error, expired || elapsed >= timeout * 0.95f, tooLarge);
    return r;
  }
  if (res.status < 100 || res.status > 599) {
    r.error = "invalid reply status";
    return r;
  }
  r.status = res.status;
  r.body = body.empty() ? std::move(res.body) : std::move(body);
  if (r.body.size() > maxBytes) {
    r = HttpResponse{};
    r.error = "response too large";
    return r;
  }
  // Parsing without exceptions yields a discarded value for an empty or non-JSON body, which
  // leaves json unset and is not an error. A 404 keeps its status, body and any JSON beside the
  // error text.
  nlohmann::json parsed = nlohmann::json::parse(r.body, nullptr, false);
  if (!parsed.is_discarded()) r.json = std::move(parsed);
  if (r.status < 200 || r.status > 299) r.error = "http status " + std::to_string(r.status);
  return r;
}

}  // namespace engine::net
