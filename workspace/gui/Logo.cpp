/*
 * Shows a splash form for a set time and holds the caller until it is over. TLogo::Show copies its
 * settings into the one global form, shows it and runs a local event loop that a timer ends, while
 * an event filter drops mouse and keyboard input for other windows. The form loads its picture,
 * centres itself and starts its sound during its own show event, so the file names must be set
 * before show(). Losing activation closes the form early, but the loop still runs its full time
 * before the form is deleted.
 */
#include "workspace/gui/Logo.h"
#include "workspace/gui/Shipped.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMediaDevices>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/files.h"
#include "platform/qt/QtText.h"
#include "video/gui/ImageQt.h"
#include "video/ImgPic.h"
#include "video/Bmp24.h"

// A QPointer turns null by itself when the form is deleted elsewhere, which the checks in this
// code rely on.
QPointer<THeadDlg> HeadDlg;

namespace {

QLabel *TextLabel(QWidget *parent, const char *text) {
  auto *l = new QLabel(QLatin1String(text), parent);
  // The first letter of the text chooses the object name: 't' uses the text itself, 'P' gives
  // txtProductID, anything else txtDescript. A further label would need its own case here.
  l->setObjectName(QLatin1String(text[0] == 't' ? text : text[0] == 'P' ? "txtProductID" : "txtDescript"));
  l->setAttribute(Qt::WA_TranslucentBackground);
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(35);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  l->setPalette(p);
  return l;
}

// Swallows input for every window but the splash while it shows.
class TInputGuard : public QObject {
public:
  bool eventFilter(QObject *o, QEvent *e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride: {
        auto *w = qobject_cast<QWidget *>(o);
        // True drops the event. Only the form and the widgets inside it get through; an object
        // that is not a widget fails the cast, and its input is dropped as well.
        return !(w && HeadDlg && (w == HeadDlg || HeadDlg->isAncestorOf(w)));
      }
      // Painting and timers have to pass, or the splash would not draw and its loop would not end.
      default: return false;
    }
  }
};

}  // namespace

// An existing file in the home folder is kept and never overwritten by the shipped one. The path
// is returned even if copying failed, so users of it check that the file exists.
std::string ShippedHomeFile(const std::string &name) {
  const std::string path = HomeFile(name);
  if (FileExists(path)) return path;
  CopyShipped(name, path);
  return path;
}

// ---- the splash form

THeadDlg::THeadDlg(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("HeadDlg"));
  setWindowTitle(QStringLiteral("HeadDlg"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(0, 0);
  txtVer = TextLabel(this, "txtVer");
  txtProductID = TextLabel(this, "ProductID");
  txtDescript = TextLabel(this, "Descript");
}

void THeadDlg::showEvent(QShowEvent *e) {
  // Runs before the base class handles the event, so picture, size and position are settled first.
  FormShow();
  QDialog::showEvent(e);
}

void THeadDlg::changeEvent(QEvent *e) {
  // The event comes on gaining activation too, hence the test for the inactive state; a form
  // already hidden is not closed again.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) FormDeactivate();
  QDialog::changeEvent(e);
}

void THeadDlg::FormShow() {
  const bool hasPicture = !Image1->pixmap().isNull() && Image1->pixmap().width() > 0;
  // A picture already set by TLogo::Show takes precedence over the file.
  if (!hasPicture && !PictureFile.empty() && FileExists(PictureFile)) {
    // Our own BMP reader: files of the earlier program open as they did.
    try {
      TBmp24 bmp;
      if (bmp.LoadFile(PictureFile)) Image1->setPixmap(QPixmap::fromImage(toQImage(bmp)));
    } catch (const std::exception &) {
      // a damaged picture leaves the splash without one
    }
  }
  Image1->adjustSize();
  const QSize size = Image1->pixmap().isNull() ? QSize(320, 200) : Image1->pixmap().size();
  resize(size);
  if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    // Centres on the form's screen: a 320 wide form on a 1920 wide screen starts 800 pixels in.
    // Adding r.x() and r.y() keeps this right on a second monitor.
    move(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
  }
  if (!SoundFile.empty()) {
    SoundPlayed = true;
    if (FileExists(SoundFile) && !QMediaDevices::audioOutputs().isEmpty()) {
      // Playing does not block. The effect belongs to the form, so the sound ends at the latest
      // when the form is deleted.
      auto *effect = new QSoundEffect(this);
      effect->setSource(QUrl::fromLocalFile(QStr(SoundFile)));
      effect->play();
    } else {
      QApplication::beep();  // the platform's default sound
    }
  }
}

void THeadDlg::FormDeactivate() { close(); }

// ---- the component

TLogo::TLogo(QObject *owner) : QObject(owner) {}

// Takes a deep copy, so the caller may change or delete its image afterwards; null clears the
// picture and lets FileName be used.
void TLogo::SetPicture(const QImage *picture) {
  if (picture)
    picture_ = picture->copy();
  else
    picture_ = QImage();
}

void TLogo::Loaded() {
  if (Enabled) Show();
}

void TLogo::Show() {
  if (!HeadDlg) HeadDlg = new THeadDlg(nullptr);
  HeadDlg->SoundFile = WavName.empty() ? "" : ShippedHomeFile(WavName);
  HeadDlg->txtVer->setVisible(VerShow);
  HeadDlg->txtVer->move(VerLeft, VerTop);
  HeadDlg->txtVer->setText(QStr(VerMsg));
  HeadDlg->txtVer->setFont(VerFont);
  HeadDlg->txtProductID->setText(QStr(ProductID));
  HeadDlg->txtProductID->setVisible(!ProductID.empty());
  HeadDlg->txtProductID->move(ProductIDLeft, ProductIDTop);
  HeadDlg->txtProductID->setFont(ProductIDFont);
  HeadDlg->txtDescript->setText(QStr(Description));
  HeadDlg->txtDescript->move(DescriptionLeft, DescriptionTop);
  HeadDlg->txtDescript->setFont(DescriptionFont);
  HeadDlg->txtDescript->setVisible(!Description.empty());
  if (!picture_.isNull() && picture_.width() > 0)
    HeadDlg->Image1->setPixmap(QPixmap::fromImage(picture_));
  else
    HeadDlg->PictureFile = FileName.empty() ? "" : ShippedHomeFile(FileName);

  TInputGuard guard;
  // The guard lives on the stack, so it must be removed again before this method returns.
  qApp->installEventFilter(&guard);
  HeadDlg->show();
  // Draws the form at once instead of waiting for the event loop to reach its paint event.
  HeadDlg->repaint();
  QEventLoop loop;
  QTimer::singleShot(DurationMs, &loop, &QEventLoop::quit);
  // A zero timer fires once the loop is running, so the handler finds the form already on screen;
  // it is skipped if the form has gone by then.
  if (OnShowing) QTimer::singleShot(0, [this] { if (HeadDlg) OnShowing(HeadDlg); });
  loop.exec();
  qApp->removeEventFilter(&guard);
  delete HeadDlg.data();
  HeadDlg = nullptr;
}
