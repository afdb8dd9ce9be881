// The main window's image-input commands over the shipped sample: the run
// button builds the circle of the window processed last, the test button
// only processes it, and the calibration button asks for the cell size.
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "elements/LeastCircle.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/qt/FormKit.h"
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/workspace/view/SampleWindowFixture.h"
#include "tests/workspace/view/ViewFixture.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/DlgGridUnit.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

// The window on its own home folder with a live host (the sample tests' fixture).
class ImgInputWindow : public SampleWindowTest {};

// The image-input count beside the sampling bar follows the edge points of
// the window and the sampling step.
TEST_F(ImgInputWindow, TheImageInputCountFollowsTheEdgeAndTheSampling) {
  TFileDialog::ExecuteHook = [](TFileDialog &d) {
    d.FileName = QStringLiteral(ORBISK_SAMPLES_DIR "/plate.scn");
    return true;
  };
  Click("spdTabLoad");
  Click("spdBackground");
  w->Doc->SetThreshold(128);
  w->Doc->SetInputData(5);
  w->Doc->SetInputMethod(imImgCircle);
  ASSERT_TRUE(w->Doc->ImgSizeSet(2.6f, 4.1f, 9.4f, 10.9f));
  const int points = w->Doc->GetImgDataNo();
  ASSERT_GT(points, 9);
  EXPECT_EQ(w->edtImgDataNo->text(), QString::number(points));
  w->scrImgSample->setValue(3);
  EXPECT_EQ(w->edtImgDataNo->text(), QString::number((points + 2) / 3));
  EXPECT_EQ(w->edtImgDataNo->text(), QString::number(w->Doc->GetImgDataNo()));
}

TEST_F(ImgInputWindow, RunAndTestButtonsWorkOnTheWindowProcessedLast) {
  TFileDialog::ExecuteHook = [](TFileDialog &d) {
    d.FileName = QStringLiteral(ORBISK_SAMPLES_DIR "/plate.scn");
    return true;
  };
  Click("spdTabLoad");
  Click("spdBackground");
  ASSERT_NE(w->ImageMea->GetImg(), nullptr);
  w->Doc->SetThreshold(128);
  w->Doc->SetInputData(5);
  w->Doc->SetInputMethod(imImgCircle);
  // Before a window: the buttons do nothing.
  w->actImgRunExecute();
  EXPECT_EQ(w->SolidObjVcl1->GetItemNo(), 0);
  // The big hole, diameter 6 at (6, 7.5).
  ASSERT_TRUE(w->Doc->ImgSizeSet(2.6f, 4.1f, 9.4f, 10.9f));
  EXPECT_TRUE(w->Button("spdSqrRun")->isEnabled());
  w->actImgRunTestExecute();
  EXPECT_EQ(w->SolidObjVcl1->GetItemNo(), 0);
  Click("spdSqrRun");
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 1);
  auto *c = dynamic_cast<TSLeastCircle *>(w->SolidObjVcl1->GetObj()->GetItems()[0]);
  ASSERT_NE(c, nullptr);
  const float pixel = w->ImageMea->Resolution;
  EXPECT_NEAR(c->Centre.x, 6, 0.5 * pixel);
  EXPECT_NEAR(c->Centre.y, 7.5, 0.5 * pixel);
  EXPECT_NEAR(2 * c->Radius, 6, pixel);

  // The calibration button asks for the cell size; cancel leaves the table.
  OnModal([](QWidget *m) { static_cast<QDialog *>(m)->reject(); });
  Click("spdCorrectVideo");
  ASSERT_NE(GridUnitDlg, nullptr);
  EXPECT_TRUE(w->ImgTab->IsPlainTable(0));
}

}  // namespace
