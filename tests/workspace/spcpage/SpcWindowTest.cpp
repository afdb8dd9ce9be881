// The SPC page in the real main window: measured points whose values carry
// SPC codes reach the SPC component, the feature grid and the object tree.
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "tests/spc/gui/SpcGuiFixture.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/SpcPage.h"

namespace {
std::vector<float> Values_(const TSpcTest &t) {
  std::vector<float> v;
  for (int k = 0; k < t.ValueCount(); ++k) v.push_back(t.ValueAt(k).Value);
  return v;
}
}  // namespace

TEST(SpcWindow, MeasuredPointsReachTheSpcComponentGridAndTree) {
  DialogApp();
  TTempDir home;
  setenv("ORBISK_HOME", home.path().c_str(), 1);
  TRecorderHost host;
  SetLanguage(lgChinese);
  ResetPositionAndQueue();
  MachineResetState();
  auto w = std::make_unique<TDataToolDlg>();
  ASSERT_NE(w->PrgSpcVcl1, nullptr);
  ASSERT_NE(w->ObjTree1, nullptr);
  EXPECT_EQ(w->PrgSpcVcl1->GetObjVcl(), w->SolidObjVcl1);
  EXPECT_EQ(w->ObjTree1->parentWidget(), w->tabResult);
  w->show();
  for (int k = 0; k < 200 && !w->IsIdleDone; ++k) QTest::qWait(10);
  auto *page = w->tabSpc->findChild<TSpcPage *>();
  ASSERT_NE(page, nullptr);

  w->Doc->SetInputData(1);  // points
  auto measure = [&](float x) {
    Points3DBuf.Add(TPoint3D(x, 1, 0));
    w->Doc->CheckInput(1);
    QApplication::processEvents();
  };
  measure(2.0f);
  measure(7.0f);
  ASSERT_EQ(w->SolidObjVcl1->GetItemNo(), 2);
  ASSERT_EQ(w->ObjTree1->topLevelItemCount(), 2);

  // X of the first point of each cycle of two becomes a feature.
  w->ObjTree1->setCurrentItem(w->ObjTree1->topLevelItem(0)->child(0));
  host.Answer(mrYes);
  OnModal([](QWidget *d) { qobject_cast<QDialog *>(d)->accept(); });
  emit w->ObjTree1->itemDoubleClicked(w->ObjTree1->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(w->PrgSpcVcl1->GetSpcPrg()->CycleLength, 2);
  ASSERT_EQ(w->PrgSpcVcl1->GetSpcObj()->Tests.GetCount(), 1);

  measure(2.5f);  // position 0: collected
  measure(7.5f);  // position 1: not
  EXPECT_EQ(Values_(*w->PrgSpcVcl1->GetSpcObj()->Tests.At(0)), (std::vector<float>{2.0f, 2.5f}));
  EXPECT_EQ(page->SpcFeatureVcl1->CellText(5, 1), "2");
  QApplication::processEvents();
  ASSERT_EQ(w->ObjTree1->topLevelItemCount(), 4);
  // The newest element is the selected one.
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->topLevelItem(3));
  EXPECT_EQ(w->Doc->SelectedSolid, w->SolidObjVcl1->GetObj()->GetChild(3));
  EXPECT_EQ(TObjTree::ImageIndex(w->ObjTree1->topLevelItem(2)->child(0)), 24);
  EXPECT_EQ(TObjTree::ImageIndex(w->ObjTree1->topLevelItem(3)->child(0)), 0);
  // The operator sees the mark: the red limits of its little chart at the
  // marked value's row, nothing red at a value without a code.
  {
    QTreeWidget *tree = w->ObjTree1;
    for (QWidget *p = tree->parentWidget(); p; p = p->parentWidget())
      if (auto *tabs = qobject_cast<QTabWidget *>(p)) tabs->setCurrentWidget(w->tabResult);
    tree->expandAll();
    QTreeWidgetItem *marked = tree->topLevelItem(2)->child(0), *plain = tree->topLevelItem(3)->child(0);
    tree->scrollToItem(marked);
    QApplication::processEvents();
    ASSERT_TRUE(tree->isVisible());
    EXPECT_FALSE(marked->icon(0).isNull());
    const QImage shot = tree->viewport()->grab().toImage();
    auto redPixels = [&](QTreeWidgetItem *item) {
      const QRect row = tree->visualItemRect(item);
      int n = 0;
      for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 40 && x <= row.right(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++n;
        }
      return n;
    };
    EXPECT_GT(redPixels(marked), 4);
    EXPECT_EQ(redPixels(plain), 0);
    EXPECT_FALSE(SavePicture(tree, QStringLiteral("SpcTreeMark")).isEmpty());
  }

  // More parts: the chart, the result grids and the data grids follow.
  for (int k = 0; k < 24; ++k) {
    measure(2.0f + 0.05f * float((k * 7) % 11));
    measure(7.0f);
  }
  QApplication::processEvents();
  EXPECT_EQ(page->SpcChart->Test(), w->PrgSpcVcl1->GetSpcObj()->Tests.At(0));
  EXPECT_EQ(page->SpcAnalysis->CellText(1, 0), w->PrgSpcVcl1->GetSpcObj()->Features.At(0)->Name);
  EXPECT_EQ(page->SpcDataAll->CellText(1, 0), w->PrgSpcVcl1->GetSpcObj()->Features.At(0)->Name);
  EXPECT_EQ(page->SpcDataAll->CellText(1, 27), "");
  EXPECT_FALSE(page->SpcDataAll->CellText(1, 26).empty());
  EXPECT_FALSE(page->SpcData->CellText(1, 1).empty());
  w->PageControlLeft->setCurrentWidget(w->tabSpc);
  QApplication::processEvents();
  EXPECT_FALSE(SavePicture(w.get(), QStringLiteral("SpcWindow")).isEmpty());
  page->PageControl3->setCurrentWidget(page->tabSpcAnalysis);
  EXPECT_FALSE(SavePicture(w.get(), QStringLiteral("SpcWindowAnalysis")).isEmpty());

  // "清除全部": the chart keeps nothing of the deleted data, also when it is
  // drawn again at a new size.
  page->PageControl3->setCurrentWidget(page->tabSpcChart);
  QApplication::processEvents();
  auto allWhite = [](const QImage &picture) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
  };
  ASSERT_FALSE(allWhite(page->SpcChart->Picture()));
  ASSERT_TRUE(page->spdNewSpr->isVisible());
  host.Answer(mrYes);
  page->spdNewSpr->click();
  QApplication::processEvents();
  EXPECT_EQ(w->PrgSpcVcl1->GetSpcObj()->Tests.GetCount(), 0);
  EXPECT_EQ(page->SpcChart->Test(), nullptr);
  EXPECT_TRUE(allWhite(page->SpcChart->Picture()));
  page->SpcChart->resize(page->SpcChart->width() - 20, page->SpcChart->height());
  page->SpcChart->ForcePaint();
  EXPECT_TRUE(allWhite(page->SpcChart->Picture()));

  w.reset();
  unsetenv("ORBISK_HOME");
  MachineResetState();
  ResetPositionAndQueue();
}
