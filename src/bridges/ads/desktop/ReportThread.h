#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace VantorAdsSDK {
// A thread of the advert provider's own that runs the reports it is handed, one at a time, in order, as a
// phone SDK calls its listener from a thread that is not the game's.
class ReportThread {
 public:
  using Report = std::function<void()>;

  ReportThread();
  ~ReportThread();
  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;

  void post(Report report);
  // Returns once every report posted so far has been made.
  void waitIdle();

 private:
  void run();

  std::mutex mLock;
  std::condition_variable mChanged;
  std::deque<Report> mReports;
  bool mBusy = false;
  bool mStopping = false;
  std::thread mThread;
};
}  // namespace VantorAdsSDK
