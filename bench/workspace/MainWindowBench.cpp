// The program's start-up to its first idle moment with a measurement of
// 10^4 elements and a set of calibration tables in the home folder, and one
// point through the measuring controller into a new element. The anchor of
// each figure is in the same run: reading the same measurement file alone,
// and taking the point into the queue alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>

#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/files.h"
#include "platform/host.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "video/Bmp24.h"
#include "video/ImgTab.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("workspace_main_window_bench");
}

// A home folder with ORBISK.INI, ORBISK.mea of n points and ORBISK.scn of
// five 640 x 480 tables.
struct THome {
  explicit THome(int n) {
    setenv("ORBISK_HOME", dir.path().c_str(), 1);
    dir.write("ORBISK.INI", "[Desktop]\nProgramName=Veltrix 2.5D\n[MachineXYZ]\nEnabled=0\n");
    TMeaFile f;
    for (int i = 0; i < n; ++i) {
      Points3DBuf.Add(TPoint3D(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
      f.SolidObj.InputSolid(1, 0);
    }
    f.Save(dir.file("ORBISK.mea").c_str());
    TImgTabs tabs;
    for (int i = 0; i < 5; ++i) {
      auto *t = new TImgTab;
      t->Picture = std::make_unique<TBmp24>(640, 480, 128);
      tabs.Add(t);
      tabs.MakeGridTable(0.01f, 0.01f, i);
    }
    tabs.SaveFile(dir.file("ORBISK.scn"));
  }
  ~THome() { unsetenv("ORBISK_HOME"); }
  TTempDir dir;
};

void BM_StartUpToFirstIdle(benchmark::State &state) {
  App();
  TRecorderHost host;
  SetHost(&host);
  SetSoundEcho(0);
  THome home(10000);
  for (auto _ : state) {
    auto *w = new TDataToolDlg;
    w->resize(1280, 800);
    w->show();
    while (!w->IsIdleDone) QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // what the idle start-up left queued (the result list)
    benchmark::DoNotOptimize(w->SolidObjVcl1->GetItemNo());
    state.PauseTiming();
    delete w;
    state.ResumeTiming();
  }
  SetHost(nullptr);
}
BENCHMARK(BM_StartUpToFirstIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Anchor_ReadTheMeasurementAlone(benchmark::State &state) {
  TRecorderHost host;
  SetHost(&host);
  THome home(10000);
  for (auto _ : state) {
    TMeaFile f;
    benchmark::DoNotOptimize(f.Open(home.dir.file("ORBISK.mea").c_str()));
  }
  SetHost(nullptr);
}
BENCHMARK(BM_Anchor_ReadTheMeasurementAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OnePointThroughTheController(benchmark::State &state) {
  App();
  TRecorderHost host;
  SetHost(&host);
  SetSoundEcho(0);
  TSolidObjVcl obj;
  TMapImgDocVCL doc;
  doc.SetObjVcl(&obj);
  doc.SetInputData(1);
  float x = 0;
  for (auto _ : state) {
    doc.PushPoint2D(TPoint2D(x += 0.001f, 1));
    doc.CheckInput(0);
    if (obj.GetItemNo() > 10000) {
      state.PauseTiming();
      obj.Flush();
      state.ResumeTiming();
    }
  }
  SetHost(nullptr);
}
BENCHMARK(BM_OnePointThroughTheController);

void BM_Anchor_QueueOnePoint(benchmark::State &state) {
  SetSoundEcho(0);
  float x = 0;
  for (auto _ : state) {
    SetPositionAndTakePoint(x += 0.001f, 1, 0);
    CancelLastPoint();
  }
}
BENCHMARK(BM_Anchor_QueueOnePoint);

// One point through the whole window into a new element of a document of
// n elements: the element drawn on both views, its nodes appended to the
// tree, the SPC refresh, and the events that follow. The figure should not
// grow with n. Anchor: the measuring view drawing the newest element alone.
void BM_OneElementThroughTheWindow(benchmark::State &state) {
  App();
  TRecorderHost host;
  SetHost(&host);
  SetSoundEcho(0);
  const int n = static_cast<int>(state.range(0));
  THome home(n);
  auto *w = new TDataToolDlg;
  w->resize(1280, 800);
  w->show();
  while (!w->IsIdleDone) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  w->Doc->SetInputData(1);
  float x = 0;
  for (auto _ : state) {
    w->Doc->PushPoint2D(TPoint2D(x += 0.01f, 50));
    w->Doc->CheckInput(0);
    QCoreApplication::processEvents();
    if (w->SolidObjVcl1->GetItemNo() >= n + 200) {
      state.PauseTiming();
      while (w->SolidObjVcl1->GetItemNo() > n) w->SolidObjVcl1->Detach(w->SolidObjVcl1->GetItemNo() - 1);
      w->Doc->SelectedSolid = nullptr;
      w->Doc->RedrawObj();
      w->Doc->RefreshObjTree();
      QCoreApplication::processEvents();
      x = 0;
      state.ResumeTiming();
    }
  }
  state.counters["elements"] = w->SolidObjVcl1->GetItemNo();
  delete w;
  SetHost(nullptr);
}
BENCHMARK(BM_OneElementThroughTheWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_Anchor_DrawTheNewestElementOnTheView(benchmark::State &state) {
  App();
  TRecorderHost host;
  SetHost(&host);
  THome home(static_cast<int>(state.range(0)));
  auto *w = new TDataToolDlg;
  w->resize(1280, 800);
  w->show();
  while (!w->IsIdleDone) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  for (auto _ : state) w->ImageMea->AppendDraw();
  delete w;
  SetHost(nullptr);
}
BENCHMARK(BM_Anchor_DrawTheNewestElementOnTheView)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
