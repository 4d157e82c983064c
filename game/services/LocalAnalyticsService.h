#pragma once
// Appends every event to a JSON-lines file: {"name": ..., "params": {...}, "frame": ...}.
// The file is --analytics-out when given, else analytics.log in the data folder. Each line is
// flushed as it is written so a killed run keeps what it sent.

#include <cstdio>
#include <filesystem>

#include "game/services/AnalyticsService.h"

namespace game {

class LocalAnalyticsService : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(const std::filesystem::path& file);
  ~LocalAnalyticsService() override;

  void SetCollectionEnabled(bool on) override { enabled_ = on; }
  void SetUserId(const std::string& id) override { userId_ = id; }
  void SetSessionTimeoutSeconds(int seconds) override { sessionTimeout_ = seconds; }
  void LogEvent(const std::string& name) override { LogEvent(name, {}); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

  bool enabled() const { return enabled_; }
  const std::string& userId() const { return userId_; }
  int sessionTimeout() const { return sessionTimeout_; }

 private:
  std::FILE* file_ = nullptr;
  bool enabled_ = false;
  std::string userId_;
  int sessionTimeout_ = 0;
};

}  // namespace game
