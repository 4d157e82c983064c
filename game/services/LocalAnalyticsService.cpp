/*
 * Holds the process-wide analytics service and the implementation that appends events to a file.
 * Current dereferences a slot that starts with a do-nothing service and never becomes null,
 * because SetCurrent swaps null for a new do-nothing one. LogEvent writes one JSON object per line
 * once collection has been enabled and the file has opened.
 */
#include "game/services/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace game {

namespace {
// Used until the app installs its own, so a sender never finds no service.
class NullAnalyticsService : public AnalyticsService {
 public:
  void SetCollectionEnabled(bool) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeoutSeconds(int) override {}
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<NullAnalyticsService>();
  return service;
}
}  // namespace

AnalyticsService& AnalyticsService::Current() {
  return *Slot();
}

void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
  // Replacing the service destroys the old one, so a reference kept from Current is dead after
  // this call.
  Slot() = service ? std::move(service) : std::make_unique<NullAnalyticsService>();
}

LocalAnalyticsService::LocalAnalyticsService(const std::filesystem::path& file) {
  file_ = std::fopen(file.string().c_str(), "a");
  if (!file_) engine::runtime::Log::Warning("analytics: cannot open ", file.string());
}

LocalAnalyticsService::~LocalAnalyticsService() {
  if (file_) std::fclose(file_);
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
  if (!enabled_ || !file_) return;
  nlohmann::ordered_json line;
  line["name"] = name;
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& param : params) {
    // The visit stores a string or a number as that JSON type; a repeated name keeps the last
    // value.
    std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  }
  line["params"] = p;
  line["frame"] = engine::runtime::Time::frameCount();
  std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

}  // namespace game
