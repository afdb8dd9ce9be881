// Orbisk: the operating program of the video measuring machine.
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <exception>

#include "machine/gui/MachineDialogs.h"
#include "platform/host.h"
#include "platform/qt/QtHost.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/Logo.h"

namespace {

// An error that escapes a handler is shown, and the window stays open.
class TOrbiskApp : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject *receiver, QEvent *e) override {
    try {
      return QApplication::notify(receiver, e);
    } catch (const std::exception &ex) {
      ShowErrorBox(ex.what(), "Veltrix 2.5D");
    } catch (...) {
      ShowErrorBox("Unknown error", "Veltrix 2.5D");
    }
    return false;
  }
};

}  // namespace

int main(int argc, char *argv[]) {
  TOrbiskApp app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrix 2.5D"));
  QApplication::setApplicationDisplayName(QStringLiteral("Veltrix 2.5D"));
  QApplication::setDesktopFileName(QStringLiteral("orbisk"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orbisk.svg")));
  TQtHost host;
  SetHost(&host);
  int rc = 0;
  {
    ApplyStartLanguage(ProgramPathForLocale());  // the language chosen last time
    QPointer<TDataToolDlg> window = new TDataToolDlg;
    window->Logo1->Loaded();                     // the splash while the window is built
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Maximised; without a window manager, as large as the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    try {
      rc = QApplication::exec();
    } catch (const std::exception &e) {
      ShowErrorBox(e.what(), "Veltrix 2.5D");
      rc = 0;
    }
    delete window;  // null when the close has freed it
  }
  FreeMachineDialogs();
  SetHost(nullptr);
  return rc;
}
