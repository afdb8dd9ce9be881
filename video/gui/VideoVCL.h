// The live video panel: shows the camera picture, owns the grabber driver
// while connected (created by card kind), forwards picture and overlay
// settings to it and to the overlay, paces the refresh with its thread or a
// timer, edits the overlay with the mouse, opens the setup dialogs and keeps
// its settings in the [Video] section.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/canvas.h"
#include "video/Video.h"
#include "video/gui/Image.h"

class QTimer;
class TIniFile;
class TImage;
class TQtCanvas;
class VideoThread;

class TVideoVCL : public QWidget, public TVideoWindow {
  Q_OBJECT
public:
  explicit TVideoVCL(QWidget *parent = nullptr);
  ~TVideoVCL() override;

  // --- reading the stored properties: while loading nothing connects;
  // Loaded connects when Connected was stored and sets up thread or timer.
  void BeginLoading() { loading_ = true; }
  void Loaded();
  bool IsLoading() const { return loading_; }

  // --- connection and driver
  void SetConnected(bool connected);
  bool GetConnected() const { return Connected; }
  void SetConnectedType(bool connect);
  void SetCard(tagCardKind card) { Card = card; }
  tagCardKind GetCard() const { return Card; }
  void SetIndex(int index);
  int GetIndex() const { return Index; }
  TVideo *GetVideo() const { return driver_.get(); }
  // The card kind the present driver was made for; -1 without a driver.
  int DriverCard() const { return driver_ ? driverCard_ : -1; }
  int Reset();
  // True after a connection failed because the device did not open.
  bool NoDevice() const { return noDevice_; }

  // --- picture and acquisition
  int Scan();
  int Grab();
  int GrabOne();
  int GrabImage();
  virtual int SaveToFile(const char *file);
  int SetupSource();
  int SetupFormat();
  int SetupDisplay();
  int SetupCompression();
  // Whether the driver's setup dialog kind (0 source, 1 display, 2 format,
  // 3 compression) has something to set now.
  bool HasSetup(int kind) const;
  void SetChannel(int channel);
  int GetChannel() const { return Channel; }
  void SetInputSource(tagInputSource source);
  tagInputSource GetInputSource();
  void SetVideoColorFormat(tagColorFormat format);
  tagColorFormat GetVideoColorFormat();
  void SetPreview(bool on);
  bool GetPreview();
  void SetOverlay(bool on);
  bool GetOverlay();
  void SetScaled(bool on);
  bool GetScaled();
  void SetRate(int rate);
  int GetRate() const { return Rate; }
  void SetImage(TImage *image) { Image = image; }
  TImage *GetImage() const { return Image; }

  // --- overlay
  void SetOverlayPattern(int pattern);
  int GetOverlayPattern();
  void SetOverlayPen(const TCanvasPen &pen);
  virtual int SetOverlayCenter(int x, int y);
  virtual int SetOverlaySensity(int grey, int length);
  virtual int SetOverlayCircle(int radius, int count);
  virtual void SetOverlayRectangle(int halfWidth, int halfHeight, int count);
  void SetCentX(int x);
  void SetCentY(int y);
  void SetRectX(int x);
  void SetRectY(int y);
  void SetCirR(int r);
  void SetnCir(int n);
  void SetAngle(double degrees);
  double GetAngle();
  void SetFocusKind(tagFocusKind kind);
  tagFocusKind GetFocusKind() const { return OverlayFocusKind; }
  int SaveSensity(const char *file);
  int LoadSensity(const char *file);

  // --- dialogs
  int Setup();
  int SetupSensity();

  // --- settings
  void LoadSetupIni(TIniFile &ini, const std::string &section);
  void SaveSetupIni(TIniFile &ini, const std::string &section);
  bool LoadIniFile(const std::string &file, const std::string &section);
  bool SaveIniFile(const std::string &file, const std::string &section);
  void SetIniFile(const std::string &file);
  const std::string &GetIniFile() const { return IniFile; }

  // --- refresh control
  virtual void SetUseThread(bool use);
  bool GetUseThread() const { return UseThread; }
  void SetInterval(int ms);
  void Resume();
  void Suspend();
  void Terminate();
  void SetWorking(bool working);
  bool GetWorking() const;
  void IdleAction();
  VideoThread *Thread() const { return thread_.get(); }
  QTimer *Timer() const { return timer_; }

  void SetColor(TColor colour);
  TColor GetColor() const { return Color; }
  // A copy of what the driver last put on the panel.
  QImage Surface();

  // --- the window the driver paints in
  TRect ClientRect() override;
  mTPoint ClientToScreen(mTPoint p) override;
  TCanvas *BeginPaint() override;
  void EndPaint() override;
  void MoveResize(int x, int y, int width, int height) override;
  bool IsMinimized() override;
  void UpdateNow() override;
  void SetKeyVideo(TColor key, const TBitmapView *frame) override;
  std::unique_ptr<TCanvas> MemoryCanvas(int width, int height) override;

  // --- fields (as the published properties)
  tagCardKind Card = ckVFW;
  std::uint8_t OverlayPattern = opNO;
  tagInputSource InputSource = isNTSC;
  tagColorFormat VideoColorFormat = cfRGB32;
  QPointer<TImage> Image;
  TCanvasPen OverlayPen;
  int OverlayCentX = 0, OverlayCentY = 0;
  int OverlayCirR = 0, OverlaynCir = 0;
  int OverlayRectX = 0, OverlayRectY = 0;
  double OverlayAngle = 0.0;
  bool Connected = false;
  bool Overlay = true;
  bool Preview = true;
  bool Scaled = false;
  int Index = 0;
  int Rate = 30;
  int Channel = 0;
  bool UseThread = false;
  int Interval = 50;
  std::string IniFile;
  tagFocusKind OverlayFocusKind = fkNone;
  TColor Color = clSilver;

signals:
  void MouseDown(int x, int y, Qt::KeyboardModifiers modifiers);
  void MouseMove(int x, int y, Qt::KeyboardModifiers modifiers);
  void MouseUp(int x, int y, Qt::KeyboardModifiers modifiers);
  void Resized();
  // Ctrl with the left button: the host may undock the panel.
  void StartDock();

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  // SetWorking (true) for the life of the object.
  struct TPaused {
    explicit TPaused(TVideoVCL &v) : v(v) { v.SetWorking(true); }
    ~TPaused() { v.SetWorking(false); }
    TVideoVCL &v;
  };
  void DestroyRefresh();
  // With the surface lock held: where the driver paints while a board
  // shows its video through a colour key, and the composition of that
  // picture with the board's video into the surface.
  QImage &KeyGraphicsLocked();
  void ComposeKeyLocked();

  std::unique_ptr<TVideo> driver_;
  tagCardKind driverCard_ = ckVFW;
  std::unique_ptr<VideoThread> thread_;
  QTimer *timer_ = nullptr;
  bool dragging_ = false;
  int pressX_ = 0, pressY_ = 0;
  bool loading_ = false;
  bool noDevice_ = false;

  // The back buffer drivers paint on, guarded by its lock.
  std::mutex surfaceLock_;
  QImage surface_;
  std::unique_ptr<TQtCanvas> surfaceCanvas_;
  std::atomic<int> width_{0}, height_{0};
  // The colour-key display (a board that overlays its video through a key).
  bool keyOn_ = false;
  TColor key_ = 0;
  QImage keyVideo_, keyGraphics_;
};

// Turns a connected panel off for its lifetime and on again afterwards (long
// work that must not run beside the refresh); a panel that was off stays off.
class TVideoOffScope {
public:
  explicit TVideoOffScope(TVideoVCL *v) : video_(v), was_(v && v->GetConnected()) {
    if (was_) video_->SetConnected(false);
  }
  ~TVideoOffScope() {
    if (was_) video_->SetConnected(true);
  }
  TVideoOffScope(const TVideoOffScope &) = delete;
  TVideoOffScope &operator=(const TVideoOffScope &) = delete;

private:
  TVideoVCL *video_;
  bool was_;
};
