#include "video/gui/VideoThread.h"

#include "platform/host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <chrono>

#include "video/Video.h"

VideoThread::VideoThread(bool createSuspended)
    : suspended_(createSuspended), receiver_(new QObject) {
  thread_ = std::thread([this] { Execute(); });
}

VideoThread::~VideoThread() {
  WaitFor();
  delete receiver_;
}

void VideoThread::Execute() {
  std::unique_lock<std::mutex> lk(m_);
  while (!terminated_) {
    // Paused or suspended: sleep on the condition until that changes.
    cv_.wait(lk, [this] { return terminated_ || (!suspended_ && pause_ == 0 && busy_ == 0); });
    if (terminated_) break;
    lk.unlock();
    QMetaObject::invokeMethod(receiver_, [this] { if (!HandlersHeld()) CheckVideo(); },
                              Qt::BlockingQueuedConnection);
    lk.lock();
    ++rounds_;
    cv_.wait_for(lk, std::chrono::milliseconds(FrameStep.load()), [this] { return terminated_.load(); });
  }
  finished_ = true;
  cv_.notify_all();
}

void VideoThread::CheckVideo() {
  TVideo *video;
  {
    std::lock_guard<std::mutex> lk(m_);
    if (terminated_ || suspended_ || pause_ != 0 || busy_ != 0) return;
    busy_ = 1;
    busyThread_ = std::this_thread::get_id();
    video = video_;
  }
  if (video) video->CheckVideo();
  {
    std::lock_guard<std::mutex> lk(m_);
    busy_ = 0;
  }
  cv_.notify_all();
}

void VideoThread::SetVideo(TVideo *video) {
  std::lock_guard<std::mutex> lk(m_);
  video_ = video;
}

void VideoThread::SetWorking(bool working) {
  std::unique_lock<std::mutex> lk(m_);
  // A refresh running on another thread is waited for; one running on this
  // thread (we are called from inside it) is not.
  cv_.wait(lk, [this] {
    return busy_ == 0 || suspended_ || busyThread_ == std::this_thread::get_id();
  });
  if (working)
    ++pause_;
  else if (pause_ > 0)
    --pause_;
  lk.unlock();
  cv_.notify_all();
}

bool VideoThread::GetWorking() const { return pause_ != 0 || busy_ != 0; }

void VideoThread::Resume() {
  {
    std::lock_guard<std::mutex> lk(m_);
    suspended_ = false;
  }
  cv_.notify_all();
}

void VideoThread::Suspend() {
  std::lock_guard<std::mutex> lk(m_);
  suspended_ = true;
}

bool VideoThread::Suspended() const { return suspended_; }

void VideoThread::Terminate() {
  {
    std::lock_guard<std::mutex> lk(m_);
    terminated_ = true;
  }
  cv_.notify_all();
}

bool VideoThread::Terminated() const { return terminated_; }

void VideoThread::WaitFor() {
  Terminate();
  if (!thread_.joinable()) return;
  while (!finished_) {
    // The thread may wait in a refresh call queued to us: run it (it does
    // nothing now) so the thread can see the end.
    QCoreApplication::sendPostedEvents(receiver_, QEvent::MetaCall);
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait_for(lk, std::chrono::milliseconds(2), [this] { return finished_.load(); });
  }
  thread_.join();
}
