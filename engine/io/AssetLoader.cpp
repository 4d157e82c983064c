/*
 * Turns an address into a parsed prefab, either on the calling thread or through a queue served by
 * a background worker. Both routes read with ReadAsset and store the outcome with Finish; the
 * asynchronous one posts that last step to the main-thread dispatcher, which then runs the
 * completion. The request is shared by handles, queue and posted closure, so it lives until the
 * last of them lets go. Its fields belong to the main thread, except that the worker reads the
 * address, fixed before queuing, and the atomic released flag.
 */
#include "engine/io/AssetLoader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/io/Resources.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace engine::io {

namespace asset_detail {

struct AssetRequest {
  std::string address;
  // Main-thread state.
  AssetStatus status = AssetStatus::Pending;
  std::string error;
  std::shared_ptr<const nlohmann::json> json;
  int refCount = 1;
  AssetLoader::Completion completion;
  // Read by the worker to skip work for loads released before it got to them.
  std::atomic<bool> released{false};
};

struct HandleAccess {
  static AssetHandle Make(std::shared_ptr<AssetRequest> req) { return AssetHandle(std::move(req)); }
  static AssetRequest* Get(const AssetHandle& h) { return h.request_.get(); }
};

}  // namespace asset_detail

namespace {

using asset_detail::HandleAccess;

using asset_detail::AssetRequest;

const nlohmann::json& NullJson() {
  static const nlohmann::json null;
  return null;
}

const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

struct ReadResult {
  std::shared_ptr<const nlohmann::json> json;
  std::string error;
};

// Runs on the worker or the caller's thread, so it returns its result by value and leaves the
// request untouched.
ReadResult ReadAsset(const std::string& address) {
  ReadResult r;
  if (!Resources::IsValidPath(address)) {
    r.error = "asset '" + address.substr(0, 80) + "': invalid address";
    return r;
  }
  std::string error;
  r.json = Resources::LoadAssetJsonShared(AssetLoader::AssetPath(address), &error);
  if (!r.json) r.error = "asset '" + address + "': " + error;
  return r;
}

void Finish(AssetRequest& req, ReadResult result) {
  req.json = std::move(result.json);
  req.error = std::move(result.error);
  req.status = req.json ? AssetStatus::Succeeded : AssetStatus::Failed;
}

// One background thread serves every load in order.
class Worker {
 public:
  Worker() {
    // The worker uses both; constructing them first means they outlive it at exit.
    runtime::MainThreadDispatcher::Instance();
    Resources::DataDir();
    // Started in the body because busy_ and stop_ are declared after thread_ and must be
    // initialised before Run reads them.
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      // Run tests stop_ before the queue, so requests still waiting are dropped; join waits just
      // for a read in progress.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Enqueue(std::shared_ptr<AssetRequest> req) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(req));
    }
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    // busy_ is set under the same lock that pops the request, so a load is never seen as neither
    // queued nor in progress.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::shared_ptr<AssetRequest> req = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      // Reading happens unlocked, so Enqueue on the main thread does not wait for the file.
      lock.unlock();
      if (!req->released.load()) {
        ReadResult result = ReadAsset(req->address);
        runtime::MainThreadDispatcher::Instance().Post([req, result = std::move(result)]() mutable {
          // The load may have been released after the worker's own check but before this drain, so
          // the flag is tested again.
          if (req->released.load()) return;
          Finish(*req, std::move(result));
          // Moved out before the call because the completion may Release the handle, which clears
          // req->completion and would otherwise destroy the function while it runs.
          AssetLoader::Completion completion = std::move(req->completion);
          req->completion = nullptr;
          AssetHandle handle = HandleAccess::Make(req);
          if (completion) completion(handle);
        });
      }
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<AssetRequest>> queue_;
  std::thread thread_;
  bool busy_ = false;
  bool stop_ = false;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

// AssetHandle

namespace {

// A released load reads as if the handle were empty.
const AssetRequest* Live(const AssetHandle& h) {
  const AssetRequest* req = HandleAccess::Get(h);
  return req && req->refCount > 0 ? req : nullptr;
}

}  // namespace

bool AssetHandle::IsValid() const {
  return Live(*this) != nullptr;
}

AssetStatus AssetHandle::status() const {
  const AssetRequest* req = Live(*this);
  return req ? req->status : AssetStatus::None;
}

// Bypasses Live, so a released load can still be named, for example in a log line.
const std::string& AssetHandle::address() const {
  const AssetRequest* req = HandleAccess::Get(*this);
  return req ? req->address : EmptyString();
}

const std::string& AssetHandle::error() const {
  const AssetRequest* req = Live(*this);
  return req ? req->error : EmptyString();
}

const nlohmann::json& AssetHandle::json() const {
  const AssetRequest* req = Live(*this);
  return req && req->json ? *req->json : NullJson();
}

int AssetHandle::refCount() const {
  const AssetRequest* req = HandleAccess::Get(*this);
  return req ? req->refCount : 0;
}

void AssetHandle::Retain() {
  // A count of zero is final: Retain cannot revive a released load.
  if (request_ && request_->refCount > 0) ++request_->refCount;
}

void AssetHandle::Release() {
  // Surplus releases do nothing. After one Retain the count is 2, so the first Release leaves 1
  // and the second reaches 0 and drops the completion and the json.
  if (!request_ || request_->refCount <= 0) return;
  if (--request_->refCount > 0) return;
  request_->released.store(true);
  request_->completion = nullptr;
  request_->json.reset();
}

// AssetLoader

std::string AssetLoader::AssetPath(std::string_view address) {
  return "prefabs/" + std::string(address);
}

AssetHandle AssetLoader::LoadAssetAsync(std::string address, Completion completion) {
  auto req = std::make_shared<AssetRequest>();
  req->address = std::move(address);
  req->completion = std::move(completion);
  // The request must be complete before this call, since the worker may read its address at once.
  TheWorker().Enqueue(req);
  return HandleAccess::Make(std::move(req));
}

AssetHandle AssetLoader::LoadAsset(std::string address) {
  auto req = std::make_shared<AssetRequest>();
  req->address = std::move(address);
  Finish(*req, ReadAsset(req->address));
  return HandleAccess::Make(std::move(req));
}

void AssetLoader::WaitIdle() {
  TheWorker().WaitIdle();
}

}  // namespace engine::io
