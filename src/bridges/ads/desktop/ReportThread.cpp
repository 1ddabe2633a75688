/*
 * Queues reports under one lock and runs them on a private thread, with a single condition
 * variable signalling new work, idleness and shutdown alike.
 */
#include "bridges/ads/desktop/ReportThread.h"

namespace VantorAdsSDK {
ReportThread::ReportThread() : mThread([this] { run(); }) {}

ReportThread::~ReportThread() {
  {
    std::lock_guard lock(mLock);
    mStopping = true;
  }
  mChanged.notify_all();
  mThread.join();
}

void ReportThread::post(Report report) {
  {
    std::lock_guard lock(mLock);
    mReports.push_back(std::move(report));
  }
  mChanged.notify_all();
}

void ReportThread::waitIdle() {
  std::unique_lock lock(mLock);
  mChanged.wait(lock, [this] { return mReports.empty() && !mBusy; });
}

void ReportThread::run() {
  std::unique_lock lock(mLock);
  for (;;) {
    mChanged.wait(lock, [this] { return mStopping || !mReports.empty(); });
    // Reports still waiting at shutdown are made first: none is lost.
    if (mReports.empty()) return;
    Report report = std::move(mReports.front());
    mReports.pop_front();
    mBusy = true;
    // The lock is released while the report runs, so a report may itself call post() without
    // deadlocking; mBusy keeps waitIdle() waiting meanwhile.
    lock.unlock();
    report();
    lock.lock();
    mBusy = false;
    mChanged.notify_all();
  }
}
}  // namespace VantorAdsSDK
