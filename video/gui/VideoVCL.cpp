/*
 * Runs a live video panel: a driver made on connecting paints into a back buffer, and the widget's
 * paint event copies that buffer to the screen. Settings stay in the panel's own fields as well as
 * in the driver or in Videoproc's overlay state, so connecting can hand the stored values to a new
 * driver. Refresh comes from a thread or a timer, unless the driver refreshes itself. Driver calls
 * that must not run beside the thread are wrapped in TPaused. While stored properties are being
 * read nothing connects, and Loaded then acts on them.
 */
#include "video/gui/VideoVCL.h"
#include "platform/qt/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/qt/QtCanvas.h"
#include "video/VideoCap.h"
#include "video/VideoFactory.h"
#include "video/Videoproc.h"
#include "video/gui/Image.h"
#include "video/gui/SensityDlg.h"
#include "video/gui/VideoCapDlg.h"
#include "video/gui/VideoSetupDlg.h"
#include "video/gui/VideoThread.h"
#include "video/gui/PicoloWin.h"

TVideoVCL::TVideoVCL(QWidget *parent) : QWidget(parent) {
  // Qt no longer clears the background before paintEvent, so each branch there has to cover the
  // whole panel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  resize(640, 480);
  // A hidden widget gets its resize event only when it is shown, so the size copies are filled
  // here for callers of ClientRect and BeginPaint before that.
  width_ = width();
  height_ = height();
  InstallVideoCapDialogs();
  InstallBoardDialogs();
}

// Terminate disconnects first, so the driver closes while the panel it paints in is still whole;
// the thread and timer go afterwards.
TVideoVCL::~TVideoVCL() {
  Terminate();
  DestroyRefresh();
}

// The null pointers left behind let SetUseThread build a thread or timer again later.
void TVideoVCL::DestroyRefresh() {
  thread_.reset();
  if (timer_) {
    timer_->stop();
    delete timer_;
    timer_ = nullptr;
  }
}

// The flag is cleared first because SetUseThread returns early while it is set. Connecting
// precedes the refresh setup because a driver with RefreshItself gets neither thread nor timer.
void TVideoVCL::Loaded() {
  loading_ = false;
  SetConnectedType(Connected);
  SetUseThread(UseThread);
}

// --- connection

void TVideoVCL::SetConnected(bool connected) {
  // While loading, only the wish is stored; Loaded connects from it later.
  Connected = connected;
  if (!loading_) SetConnectedType(connected);
}

// Takes down any present driver before making a new one, so a call with true on a connected panel
// rebuilds the driver from the stored fields. Connected itself is left to SetConnected.
void TVideoVCL::SetConnectedType(bool connect) {
  SetWorking(true);
  Suspend();
  // A refresh pass already under way gets 300 ms to end before its driver is destroyed.
  SleepMs(300);
  if (driver_) {
    // The thread was given a plain pointer to the driver, so that pointer is cleared before the
    // driver goes. Resume hands over the new one.
    if (thread_) thread_->SetVideo(nullptr);
    driver_->Close();
    driver_.reset();
  }
  noDevice_ = false;
  if (connect) {
    std::string name = StdStr(windowTitle());
    driver_.reset(CreateVideoDriver(Card, this, name, Index));
    driverCard_ = Card;
    if (Card == ckTEKCARD) SetColor(clFuchsia);
    Videoproc::SetFocusKind(OverlayFocusKind);
    TVideo &d = *driver_;
    // Channel, source and colour format are set before Open, so the driver already has them when
    // it opens the device.
    d.SetChannel(Channel);
    d.SetInputSource(InputSource);
    d.SetColorFormat(VideoColorFormat);
    // A driver that did not open has said why and stays in place (its
    // operations do nothing), so the overlay settings still reach it.
    noDevice_ = !d.Open();
    d.SetOverlay(Overlay);
    d.SetScaled(Scaled);
    d.SetRate(Rate);
    d.UpdateWindowSize();
    d.SetPreview(Preview);
    d.SetOverlayPen(OverlayPen.Width, OverlayPen.Style, OverlayPen.Color);
    d.SetOverlayPattern(OverlayPattern);
    d.SetOverlayCircle(OverlayCirR, OverlaynCir);
    d.SetOverlayCenter(OverlayCentX, OverlayCentY);
    // Without an open device the refresh stays suspended, though the driver object exists.
    if (!noDevice_) Resume();
  }
  SetWorking(false);
  update();
}

void TVideoVCL::SetIndex(int index) {
  if (Card != ckVFW) return;
  // Choosing the same index again does nothing while a driver exists. The index reaches a driver
  // only when it is created, so a real change needs the off and on below.
  if (index == Index && driver_) return;
  Index = index;
  if (!loading_ && Connected) {
    SetConnected(false);
    SetConnected(true);
  }
}

int TVideoVCL::Reset() {
  if (driver_) {
    TPaused p(*this);
    driver_->UpdateWindowSize();
  }
  return 1;
}

// --- picture and acquisition

int TVideoVCL::Scan() {
  if (!driver_) return 0;
  // The pause ends only after the return value has been computed, so the whole driver call runs
  // inside it. The other calls of this form rely on the same order.
  TPaused p(*this);
  return driver_->Scan();
}

int TVideoVCL::Grab() {
  if (!driver_) return 0;
  TPaused p(*this);
  return driver_->Grab();
}

int TVideoVCL::GrabOne() {
  if (!driver_) return 0;
  TPaused p(*this);
  return driver_->GrabOne();
}

// Result 1 means that a driver and a target image were present; it does not tell whether a picture
// came.
int TVideoVCL::GrabImage() {
  if (!driver_ || !Image) return 0;
  TPaused p(*this);
  TRgbPixels still;
  driver_->GrabImage(&still);
  // An empty grab leaves the image's earlier picture in place.
  if (still.width > 0) Image->SetPicture(still);
  if (Preview) driver_->Scan();
  return 1;
}

int TVideoVCL::SaveToFile(const char *file) {
  if (!driver_) return 0;
  TPaused p(*this);
  return driver_->SaveToFile(file);
}

int TVideoVCL::SetupSource() {
  if (!driver_) return 0;
  TPaused p(*this);
  const int r = driver_->SetupSource();
  // The dialog may have changed these in the driver, so they are read back; otherwise the next
  // connection would restore the old values.
  Channel = driver_->GetChannel();
  InputSource = driver_->GetInputSource();
  VideoColorFormat = driver_->GetColorFormat();
  return r;
}

int TVideoVCL::SetupFormat() {
  if (!driver_) return 0;
  TPaused p(*this);
  const int r = driver_->SetupFormat();
  VideoColorFormat = driver_->GetColorFormat();
  return r;
}

int TVideoVCL::SetupDisplay() {
  if (!driver_) return 0;
  TPaused p(*this);
  return driver_->SetupDisplay();
}

bool TVideoVCL::HasSetup(int kind) const { return driver_ && driver_->HasSetup(kind); }

int TVideoVCL::SetupCompression() {
  if (!driver_) return 0;
  TPaused p(*this);
  return driver_->SetupCompression();
}

void TVideoVCL::SetChannel(int channel) {
  Channel = channel;
  if (Connected && driver_) {
    TPaused p(*this);
    driver_->SetChannel(channel);
  }
}

void TVideoVCL::SetInputSource(tagInputSource source) {
  InputSource = source;
  if (driver_) {
    TPaused p(*this);
    driver_->SetInputSource(source);
  }
}

// With a driver its value wins and refreshes the field, which SaveSetupIni and the next connection
// use. GetVideoColorFormat, GetPreview, GetOverlay and GetScaled work the same way.
tagInputSource TVideoVCL::GetInputSource() {
  if (driver_) InputSource = driver_->GetInputSource();
  return InputSource;
}

void TVideoVCL::SetVideoColorFormat(tagColorFormat format) {
  VideoColorFormat = format;
  if (driver_) {
    TPaused p(*this);
    driver_->SetColorFormat(format);
  }
}

tagColorFormat TVideoVCL::GetVideoColorFormat() {
  if (driver_) VideoColorFormat = driver_->ColorFormat;
  return VideoColorFormat;
}

void TVideoVCL::SetPreview(bool on) {
  Preview = on;
  if (driver_) {
    TPaused p(*this);
    driver_->SetPreview(on);
  }
}

bool TVideoVCL::GetPreview() {
  if (driver_) Preview = driver_->Preview;
  return Preview;
}

void TVideoVCL::SetOverlay(bool on) {
  Overlay = on;
  if (driver_) driver_->SetOverlay(on);
}

bool TVideoVCL::GetOverlay() {
  if (driver_) Overlay = driver_->Overlay;
  return Overlay;
}

void TVideoVCL::SetScaled(bool on) {
  Scaled = on;
  if (driver_) driver_->SetScaled(on);
}

bool TVideoVCL::GetScaled() {
  if (driver_) Scaled = driver_->Scaled;
  return Scaled;
}

void TVideoVCL::SetRate(int rate) {
  Rate = rate;
  if (driver_) driver_->SetRate(rate);
}

// --- overlay

void TVideoVCL::SetOverlayPattern(int pattern) {
  OverlayPattern = static_cast<std::uint8_t>(pattern);
  {
    // The block ends the pause before the repaint is requested; the other overlay setters with
    // such a block do the same.
    TPaused p(*this);
    Videoproc::SetPattern(pattern);
    // An unknown pattern has been reported once already.
    if (driver_ && pattern >= opNO && pattern <= opCROSS) driver_->SetOverlayPattern(pattern);
  }
  update();
}

int TVideoVCL::GetOverlayPattern() {
  // Videoproc holds the pattern in force, as LoadSensityFile or LoadVideoIni may change it without
  // going through this panel's setters.
  if (driver_) OverlayPattern = static_cast<std::uint8_t>(Videoproc::GetState().Pattern);
  return OverlayPattern;
}

void TVideoVCL::SetOverlayPen(const TCanvasPen &pen) {
  {
    TPaused p(*this);
    OverlayPen = pen;
    Videoproc::SetPen(pen.Width, pen.Style, pen.Color);
    if (driver_) driver_->SetOverlayPen(pen.Width, pen.Style, pen.Color);
  }
  update();
}

int TVideoVCL::SetOverlayCenter(int x, int y) {
  OverlayCentX = x;
  OverlayCentY = y;
  {
    TPaused p(*this);
    Videoproc::SetCenter(x, y, 640, 480);
    if (driver_) driver_->SetOverlayCenter(x, y);
  }
  update();
  return 0;
}

int TVideoVCL::SetOverlayCircle(int radius, int count) {
  // A circle is kept as a rectangle with equal half sides: radius 50 also sets OverlayRectX and
  // OverlayRectY to 50, so a later SetRectY(30) gives 50 by 30.
  OverlayCirR = OverlayRectX = OverlayRectY = radius;
  OverlaynCir = count;
  {
    TPaused p(*this);
    Videoproc::SetCircle(radius, count);
    if (driver_) driver_->SetOverlayCircle(radius, count);
  }
  update();
  return 1;
}

void TVideoVCL::SetOverlayRectangle(int halfWidth, int halfHeight, int count) {
  // The half width doubles as the circle radius, so SetnCir or a reconnect after this works with
  // that radius.
  OverlayCirR = OverlayRectX = halfWidth;
  OverlayRectY = halfHeight;
  OverlaynCir = count;
  {
    TPaused p(*this);
    Videoproc::SetRectangle(halfWidth, halfHeight, count);
  }
  update();
}

int TVideoVCL::SetOverlaySensity(int grey, int length) {
  TPaused p(*this);
  if (driver_) driver_->SetOverlaySensity(grey, length);
  return 1;
}

void TVideoVCL::SetCentX(int x) {
  OverlayCentX = x;
  SetOverlayCenter(OverlayCentX, OverlayCentY);
}

void TVideoVCL::SetCentY(int y) {
  OverlayCentY = y;
  SetOverlayCenter(OverlayCentX, OverlayCentY);
}

void TVideoVCL::SetRectX(int x) {
  OverlayRectX = x;
  // The count comes from Videoproc's state, not from OverlaynCir.
  SetOverlayRectangle(OverlayRectX, OverlayRectY, Videoproc::GetState().nCir);
}

void TVideoVCL::SetRectY(int y) {
  OverlayRectY = y;
  SetOverlayRectangle(OverlayRectX, OverlayRectY, Videoproc::GetState().nCir);
}

void TVideoVCL::SetCirR(int r) { SetOverlayCircle(r, OverlaynCir); }

void TVideoVCL::SetnCir(int n) {
  OverlaynCir = n;
  Videoproc::SetCircleCount(n);
}

void TVideoVCL::SetAngle(double degrees) {
  OverlayAngle = degrees;
  Videoproc::SetPatternAngle(degrees);
}

double TVideoVCL::GetAngle() {
  OverlayAngle = Videoproc::GetState().Angle;
  return OverlayAngle;
}

void TVideoVCL::SetFocusKind(tagFocusKind kind) {
  OverlayFocusKind = kind;
  Videoproc::SetFocusKind(kind);
}

int TVideoVCL::SaveSensity(const char *file) {
  TPaused p(*this);
  return file ? Videoproc::SaveSensityFile(file) : 0;
}

// Loads into Videoproc's state and then copies that state back into the fields. The copy also runs
// after a null name or a failed load, when r alone tells the caller.
int TVideoVCL::LoadSensity(const char *file) {
  int r;
  {
    TPaused p(*this);
    r = file ? Videoproc::LoadSensityFile(file) : 0;
  }
  const Videoproc::TState s = Videoproc::GetState();
  OverlayPen.Width = s.PenWidth;
  OverlayPen.Color = s.PenColor;
  SetOverlayPattern(s.Pattern);
  OverlayCentX = s.CentX;
  OverlayCentY = s.CentY;
  OverlayCirR = s.RectX;
  OverlaynCir = s.nCir;
  return r;
}

// --- dialogs

int TVideoVCL::Setup() {
  TPaused p(*this);
  // An embedded panel gives the dialog its top-level window as owner; a panel standing alone is
  // the owner itself.
  QWidget *owner = parentWidget() ? window() : this;
  if (!VideoSetupDlg) VideoSetupDlg = new TVideoSetupDlg(owner);
  VideoSetupDlg->SetVideo(this);
  // The dialog is modal, so the pause lasts until the user closes it.
  VideoSetupDlg->exec();
  return 1;
}

int TVideoVCL::SetupSensity() {
  {
    // Only the preparation is paused. The dialog is shown without blocking, so the picture keeps
    // refreshing while it is open.
    TPaused p(*this);
    QWidget *owner = parentWidget() ? window() : this;
    if (!SensityDlg) SensityDlg = new TSensityDlg(owner);
    SensityDlg->SetVideo(this);
  }
  SensityDlg->show();
  SensityDlg->raise();
  return 1;
}

// --- settings

void TVideoVCL::LoadSetupIni(TIniFile &ini, const std::string &section) {
  TPaused p(*this);
  // With the driver gone the setters below merely store their values, and the connection at the
  // end applies them together.
  if (Connected) SetConnected(false);
  // The card has to be set before the index, because SetIndex ignores its argument for kinds other
  // than ckVFW.
  SetCard(static_cast<tagCardKind>(ini.ReadInteger(section, "Card", Card)));
  SetIndex(ini.ReadInteger(section, "VFWIndex", 0));
  SetChannel(ini.ReadInteger(section, "Channel", Channel));
  SetInputSource(static_cast<tagInputSource>(ini.ReadInteger(section, "SourceFormat", InputSource)));
  SetVideoColorFormat(
      static_cast<tagColorFormat>(ini.ReadInteger(section, "ColorFormat", VideoColorFormat)));
  Videoproc::LoadVideoIni(ini);
  // LoadVideoIni fills Videoproc's state, not this panel; without this copy the next connection
  // would hand the driver the old pen, centre and circle.
  const Videoproc::TState s = Videoproc::GetState();
  OverlayPen.Width = s.PenWidth;
  OverlayPen.Color = s.PenColor;
  SetOverlayPattern(s.Pattern);
  OverlayCentX = s.CentX;
  OverlayCentY = s.CentY;
  OverlayCirR = s.RectX;
  OverlaynCir = s.nCir;
  OverlayRectX = s.RectX;
  OverlayRectY = s.RectY;
  OverlayFocusKind = s.FocusKind;
  if (ini.ReadBool(section, "Connected", false)) SetConnected(true);
}

void TVideoVCL::SaveSetupIni(TIniFile &ini, const std::string &section) {
  ini.BeginUpdate();
  ini.WriteInteger(section, "Card", Card);
  ini.WriteInteger(section, "VFWIndex", Index);
  // Written before the panel is switched off below, which clears Connected and would store false
  // for a panel that was on.
  ini.WriteBool(section, "Connected", Connected);
  ini.WriteInteger(section, "Channel", Channel);
  ini.WriteInteger(section, "SourceFormat", InputSource);
  ini.WriteInteger(section, "ColorFormat", VideoColorFormat);
  if (Connected) {
    // The driver is taken down while Videoproc's settings are saved, then rebuilt from the fields.
    SetConnected(false);
    Videoproc::SaveVideoIni(ini);
    SetConnected(true);
  } else {
    Videoproc::SaveVideoIni(ini);
  }
  ini.EndUpdate();
}

bool TVideoVCL::LoadIniFile(const std::string &file, const std::string &section) {
  TIniFile ini(file);
  LoadSetupIni(ini, section);
  return true;
}

bool TVideoVCL::SaveIniFile(const std::string &file, const std::string &section) {
  TIniFile ini(file);
  SaveSetupIni(ini, section);
  return true;
}

namespace {
// A settings file named without a folder lives in the home folder; the
// program's settings file has one name whatever its case.
std::string SettingsPath(const std::string &name) {
  // A name with a slash is used as it stands. Otherwise only the comparison ignores case:
  // "Cam.ini" goes to HomeFile with its capitals kept.
  if (name.find('/') != std::string::npos) return name;
  std::string lower = name;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "orbisk.ini" ? SettingsFileName() : HomeFile(name);
}
}  // namespace

void TVideoVCL::SetIniFile(const std::string &file) {
  // The name is cut to 255 characters, so one of 300 keeps its first 255.
  IniFile = file.substr(0, std::min<std::size_t>(file.size(), 255));
  if (loading_ || IniFile.empty()) return;
  const std::string path = SettingsPath(IniFile);
  // A missing file leaves the panel as it is; loading it would disconnect the panel and find no
  // stored wish to connect again.
  if (FileExists(path)) LoadIniFile(path, "Video");
}

// --- refresh control

void TVideoVCL::SetUseThread(bool use) {
  UseThread = use;
  if (loading_) return;
  // A driver that refreshes itself must not be driven a second time, so both thread and timer are
  // removed.
  if (driver_ && driver_->RefreshItself) {
    DestroyRefresh();
    return;
  }
  // Only one of the two may exist, so the other is removed before the wanted one is made. One that
  // already exists is kept.
  if (use) {
    if (timer_) {
      timer_->stop();
      delete timer_;
      timer_ = nullptr;
    }
    if (!thread_) thread_ = std::make_unique<VideoThread>(true);
  } else {
    thread_.reset();
    if (!timer_) {
      timer_ = new QTimer(this);
      timer_->setInterval(Interval);
      connect(timer_, &QTimer::timeout, this, &TVideoVCL::IdleAction);
    }
  }
  // A panel connected before it had its thread or timer starts refreshing now.
  if (driver_ && Connected) Resume();
}

void TVideoVCL::SetInterval(int ms) {
  // The value is stored even without a timer, since SetUseThread gives it to the timer it creates.
  Interval = ms;
  if (timer_) timer_->setInterval(ms);
}

// May be called repeatedly: a running thread or active timer is left alone. The thread gets the
// present driver before it wakes, as SetConnectedType has cleared its old pointer.
void TVideoVCL::Resume() {
  if (driver_ && driver_->RefreshItself) return;
  if (UseThread) {
    if (thread_ && thread_->Suspended()) {
      thread_->SetVideo(driver_.get());
      thread_->Resume();
    }
  } else if (timer_ && !timer_->isActive()) {
    timer_->start();
  }
}

void TVideoVCL::Suspend() {
  if (UseThread) {
    if (thread_ && !thread_->Suspended()) thread_->Suspend();
  } else if (timer_ && timer_->isActive()) {
    timer_->stop();
  }
}

// Disconnecting comes before the thread is told to end, so the thread no longer has a driver when
// it stops.
void TVideoVCL::Terminate() {
  if (Connected) SetConnected(false);
  if (UseThread) {
    if (thread_) thread_->Terminate();
    SleepMs(500);
  } else if (timer_) {
    if (timer_->isActive()) timer_->stop();
    SleepMs(500);
  }
}

// Without a thread this does nothing, so TPaused has no effect on a timer.
void TVideoVCL::SetWorking(bool working) {
  if (thread_) thread_->SetWorking(working);
}

bool TVideoVCL::GetWorking() const { return thread_ && thread_->GetWorking(); }

void TVideoVCL::IdleAction() {
  // A timer tick can arrive with no driver present, for example after a disconnect, and is then
  // ignored.
  if (driver_ && Connected) driver_->CheckVideo();
}

void TVideoVCL::SetColor(TColor colour) {
  Color = colour;
  update();
}

// --- the surface

TRect TVideoVCL::ClientRect() { return TRect{0, 0, width_.load(), height_.load()}; }

mTPoint TVideoVCL::ClientToScreen(mTPoint p) {
  const QPoint g = mapToGlobal(QPoint(p.x, p.y));
  return mTPoint(g.x(), g.y());
}

// Takes the surface lock and keeps it until EndPaint, so each call needs its EndPaint, even if
// nothing was drawn. The lock is not recursive: calling Surface or BeginPaint again in between on
// the same thread would hang.
TCanvas *TVideoVCL::BeginPaint() {
  surfaceLock_.lock();
  const int w = std::max(1, width_.load()), h = std::max(1, height_.load());
  // A changed panel size gives a new buffer in the panel colour, and the old picture is dropped.
  // The minimum of 1 avoids a null image that could not be painted on.
  if (surface_.width() != w || surface_.height() != h) {
    surface_ = QImage(w, h, QImage::Format_RGB32);
    surface_.fill(ToQColor(Color));
  }
  // The buffer must have its new size by now, because KeyGraphicsLocked matches its own image to
  // it.
  surfaceCanvas_ = std::make_unique<TQtCanvas>(keyOn_ ? KeyGraphicsLocked() : surface_);
  return surfaceCanvas_.get();
}

void TVideoVCL::EndPaint() {
  // The canvas is destroyed before its image is composed or read by others, and before the lock is
  // given up.
  surfaceCanvas_.reset();
  if (keyOn_) ComposeKeyLocked();
  surfaceLock_.unlock();
  // Widgets may be touched only from their own thread, so a driver painting elsewhere posts the
  // update. With the panel as context, Qt drops the call if the panel is gone by then.
  if (QThread::currentThread() == thread())
    update();
  else
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

QImage TVideoVCL::Surface() {
  // A deep copy made under the lock, so the caller can keep it while a driver paints on.
  std::lock_guard<std::mutex> lk(surfaceLock_);
  return surface_.copy();
}

void TVideoVCL::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (driver_) {
    std::lock_guard<std::mutex> lk(surfaceLock_);
    // The fill shows wherever the buffer is smaller than the panel, as just after enlarging it.
    p.fillRect(rect(), ToQColor(Color));
    if (!surface_.isNull()) p.drawImage(0, 0, surface_);
    return;
  }
  // Not connected: the empty panel with the overlay over it.
  QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  img.fill(ToQColor(Color));
  {
    // The block closes the canvas before its image is drawn on the widget.
    TQtCanvas c(img);
    VideoprocDraw(c, nullptr, width(), height());
    if (noDevice_) {
      c.Font.Color = clWhite;
      c.TextAlign = TA_CENTER | TA_TOP;
      c.TextOut(width() / 2, height() / 2 - 8, "No camera");
    }
  }
  p.drawImage(0, 0, img);
}

void TVideoVCL::resizeEvent(QResizeEvent *event) {
  // The copies are renewed first, since ClientRect and BeginPaint read them instead of the widget
  // and may run on another thread.
  width_ = width();
  height_ = height();
  QWidget::resizeEvent(event);
  emit Resized();
  if (driver_) {
    {
      TPaused p(*this);
      driver_->UpdateWindowSize();
    }
    emit Resized();  // once more, with the driver's new size
  }
}

void TVideoVCL::mousePressEvent(QMouseEvent *event) {
  const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
  if (event->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    // Clicks in the first row or column set no centre and start no drag.
    if (x > 0 && y > 0) {
      const auto mods = event->modifiers();
      if (mods & Qt::ShiftModifier)
        SetOverlayCenter(x, y);
      else if (mods & Qt::ControlModifier)
        emit StartDock();
      pressX_ = x;
      pressY_ = y;
      dragging_ = true;
    }
  }
  emit MouseDown(x, y, event->modifiers());
  QWidget::mousePressEvent(event);
}

void TVideoVCL::mouseMoveEvent(QMouseEvent *event) {
  const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
  if (x > 0 && y > 0 && dragging_ && (event->modifiers() & Qt::ShiftModifier)) {
    // The press point and the mouse are opposite ends of a diameter. Pressing at (100,100) and
    // dragging to (160,180) puts the centre at (130,140); the distances 30 and 40 then give radius
    // 50.
    SetOverlayCenter((pressX_ + x) / 2, (pressY_ + y) / 2);
    // Measured from the centre just set, so SetOverlayCenter has to run first. The wide type keeps
    // the squares from overflowing.
    const long long dx = x - OverlayCentX, dy = y - OverlayCentY;
    const long long d2 = dx * dx + dy * dy;
    const int r = d2 > 2 ? static_cast<int>(std::sqrt(static_cast<double>(d2))) : static_cast<int>(d2);
    SetOverlayCircle(r, OverlaynCir);
  }
  emit MouseMove(x, y, event->modifiers());
  QWidget::mouseMoveEvent(event);
}

void TVideoVCL::mouseReleaseEvent(QMouseEvent *event) {
  const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
  if (event->button() == Qt::LeftButton && x > 0 && y > 0) dragging_ = false;
  emit MouseUp(x, y, event->modifiers());
  QWidget::mouseReleaseEvent(event);
}
