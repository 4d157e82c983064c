#pragma once
// A reference to one addressed-asset load. Handles are main-thread objects: copies refer to the
// same load, and the load lives until its reference count (1 when loaded, +1 per Retain, -1 per
// Release) reaches zero, whatever happens to the handle objects. Once released, a pending
// completion never runs and the handle reads as invalid.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::io {

enum class AssetStatus { None, Pending, Succeeded, Failed };

namespace asset_detail {
struct AssetRequest;
struct HandleAccess;
}  // namespace asset_detail

class AssetHandle {
 public:
  AssetHandle() = default;

  // Refers to a load that has not been released.
  bool IsValid() const;
  AssetStatus status() const;
  bool IsDone() const { return status() == AssetStatus::Succeeded || status() == AssetStatus::Failed; }
  const std::string& address() const;
  // One line saying why the load failed; empty otherwise.
  const std::string& error() const;
  // The parsed asset once Succeeded; a null json otherwise.
  const nlohmann::json& json() const;
  int refCount() const;

  void Retain();
  void Release();

  bool operator==(const AssetHandle& o) const { return request_ == o.request_; }

 private:
  friend struct asset_detail::HandleAccess;
  explicit AssetHandle(std::shared_ptr<asset_detail::AssetRequest> request) : request_(std::move(request)) {}
  std::shared_ptr<asset_detail::AssetRequest> request_;
};

}  // namespace engine::io
