#pragma once
// JSON over plain HTTP on one worker thread. Requests run one at a time in the order they were
// made; each completion is handed to runtime::MainThreadDispatcher and so runs on the main thread
// when the loop drains it, never on the worker.
//
//   client.Post("http://127.0.0.1:8080/data/get", {{"index", 1}, {"version", 3}}, {},
//               [](const HttpResponse& r) { if (r.ok()) Use(*r.json); });
//
// Every request completes exactly once unless it is cancelled or the client shuts down first:
// bad URLs, https, a forced-offline network and transport failures arrive as a response with
// status 0 and a one-line error. After Cancel, Shutdown or destruction, completions still queued
// in the dispatcher are dropped when drained, so a completion never outlives its client.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/HttpResponse.h"

namespace engine::net {

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  struct Options {
    float timeoutSeconds = 10;  // for connecting and for each wait on the server (0 or bad: 10)
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Type defaults to JSON on POST
    size_t maxResponseBytes = 8u << 20;  // larger replies fail with "response too large"
  };

  struct Request {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const Request&) const = default;
  };

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Thread-safe. Return an invalid Request (and never complete) once the client has shut down.
  Request Post(std::string url, nlohmann::json body, Options options, Completion done);
  Request Get(std::string url, Options options, Completion done);
  // POST of a body already written as text, for callers that fix the member order (nlohmann::json
  // sorts object members). Content-Type still defaults to JSON.
  Request PostText(std::string url, std::string body, Options options, Completion done);

  // Its completion will not run. A queued request is dropped; one in flight is aborted.
  // Returns false when the request had already completed (or never existed).
  bool Cancel(Request request);
  // Drops every pending request and completion and joins the worker. Idempotent; the destructor
  // calls it.
  void Shutdown();

  // Requests whose completion may still run.
  size_t PendingCount() const;

 private:
  struct Shared;
  struct Job;

  Request Enqueue(std::string method, std::string url, std::string body, Options options, Completion done);
  static void WorkerLoop(std::shared_ptr<Shared> shared);
  static HttpResponse Perform(Shared& shared, const Job& job);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace engine::net
