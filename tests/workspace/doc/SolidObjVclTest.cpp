// The element document component: access, units, files, DXF and the report
// picture.
#include <QClipboard>
#include <QImage>
#include <cmath>
#include <fstream>
#include <sstream>

#include "elements/DrawContext.h"
#include "elements/SPoint.h"
#include "platform/files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/workspace/doc/DocFixture.h"

TEST_F(SolidObjVclTest, ElementsComeAndGoThroughTheComponent) {
  EXPECT_EQ(vcl->GetItemNo(), 0);
  EXPECT_EQ(vcl->InputSolid(15, 0), nullptr);  // nothing queued
  TSCircle *a = AddCircle(0, 0, 5);
  TSCircle *b = AddCircle(20, 0, 5);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(vcl->GetItemNo(), 2);
  EXPECT_EQ(vcl->FindIndex(b), 1);
  EXPECT_EQ(vcl->FindIndex(&b->Centre), (1 << 16) | 1);  // a sub-part: its number high, the element low
  TSCircle stranger;
  EXPECT_EQ(vcl->FindIndex(&stranger), -1);

  // Recall of element 1 queues its centre; an index outside does nothing.
  vcl->PastRead(1, 0);
  const auto queued = TakeQueued();
  ASSERT_FALSE(queued.empty());
  for (const TPoint3D &p : queued) EXPECT_NEAR(std::hypot(p.x - 20.0f, p.y), 5.0f, 1e-3);
  EXPECT_EQ(vcl->PastRead(2, 0), -1);
  EXPECT_EQ(vcl->PastRead(-1, 0), -1);
  EXPECT_TRUE(TakeQueued().empty());

  vcl->Detach(5);
  vcl->Detach(-1);
  EXPECT_EQ(vcl->GetItemNo(), 2);
  vcl->Detach(0);
  EXPECT_EQ(vcl->GetItemNo(), 1);
  EXPECT_EQ(vcl->GetObj()->GetChild(0), b);
  vcl->Flush();
  EXPECT_EQ(vcl->GetItemNo(), 0);
}

TEST_F(SolidObjVclTest, AngleFormatTogglesOnTheGroupAndEveryElement) {
  TSCircle *c = AddCircle(0, 0, 5);
  ASSERT_TRUE(c);
  const auto before = vcl->GetObj()->DegUnit;
  vcl->ChangedegUnit();
  EXPECT_NE(vcl->GetObj()->DegUnit, before);
  EXPECT_EQ(c->DegUnit, vcl->GetObj()->DegUnit);
  vcl->ChangedegUnit();
  EXPECT_EQ(vcl->GetObj()->DegUnit, before);
  EXPECT_EQ(c->DegUnit, before);
}

TEST_F(SolidObjVclTest, LengthUnitConvertsOnceAndFollowsTheHeldUnit) {
  TSCircle *c = AddCircle(0, 0, 25.4f);
  ASSERT_TRUE(c);
  EXPECT_EQ(vcl->GetLengthUnit(), unMM);
  vcl->SetLengthUnit(unINCH);
  EXPECT_NEAR(c->Radius, 1.0f, 1e-5);
  EXPECT_EQ(vcl->GetObj()->LengthUnit, unINCH);
  vcl->SetLengthUnit(unINCH);  // held already: nothing
  EXPECT_NEAR(c->Radius, 1.0f, 1e-5);

  // The document changes unit behind the component's back (as a file in
  // another unit does): setting the held unit does nothing until it is read.
  vcl->GetObj()->SetLengthUnit(unMM, vcl->GetObj()->DegUnit);
  EXPECT_NEAR(c->Radius, 25.4f, 1e-4);
  vcl->SetLengthUnit(unINCH);
  EXPECT_NEAR(c->Radius, 25.4f, 1e-4);
  EXPECT_EQ(vcl->GetLengthUnit(), unMM);
  vcl->SetLengthUnit(unINCH);
  EXPECT_NEAR(c->Radius, 1.0f, 1e-5);
}

TEST_F(SolidObjVclTest, OpenAndSaveChangeOnlyTheFileNamesExtension) {
  const std::string folder = dir.file("run.2024");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  AddCircle(0, 0, 5);
  AddCircle(3, 4, 2);
  ASSERT_NE(vcl->SaveAs((folder + "/x").c_str()), 0);
  EXPECT_TRUE(FileExists(folder + "/x.mea"));
  EXPECT_FALSE(FileExists(dir.file("run.mea")));
  EXPECT_EQ(vcl->GetFileName(), "");  // SaveAs leaves the name

  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder + "/x.mea", bytes));
  dir.write("run.2024/part.mea", bytes);
  vcl->Flush();
  ASSERT_NE(vcl->Open((folder + "/part.txt").c_str()), 0);
  EXPECT_EQ(vcl->GetFileName(), folder + "/part.txt");
  EXPECT_EQ(vcl->GetItemNo(), 2);
  ASSERT_NE(vcl->SaveAs((folder + "/y.dat").c_str()), 0);
  EXPECT_EQ(vcl->GetFileName(), folder + "/part.txt");
  std::string again;
  ASSERT_TRUE(ReadFileBytes(folder + "/y.mea", again));
  EXPECT_EQ(again, bytes);
}

TEST_F(SolidObjVclTest, ADamagedFileIsRefusedNamingItAndTheDocumentStays) {
  AddCircle(0, 0, 5);
  ASSERT_NE(vcl->SaveAs(dir.file("good").c_str()), 0);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir.file("good.mea"), bytes));
  dir.write("cut.mea", bytes.substr(0, bytes.size() - 3));
  AddCircle(9, 9, 1);

  for (const std::string &name : {dir.file("cut.mea"), dir.file("absent.mea")}) {
    SCOPED_TRACE(name);
    host.ClearRecord();
    EXPECT_EQ(vcl->Open(name.c_str()), 0);
    EXPECT_EQ(vcl->GetItemNo(), 2);
    ASSERT_EQ(host.Notices(), 1);
    const std::string text = host.boxes.empty() ? host.messages[0] : host.boxes[0].text;
    EXPECT_NE(text.find(name), std::string::npos) << text;
  }
}

TEST_F(SolidObjVclTest, AFailedSaveLeavesTheOldFileWhole) {
  AddCircle(0, 0, 5);
  ASSERT_NE(vcl->SaveAs(dir.file("doc.mea").c_str()), 0);
  const std::string old = dir.read("doc.mea");
  for (int i = 0; i < 50; ++i) AddCircle(static_cast<float>(i), 0, 1);
  host.ClearRecord();
  int result;
  {
    TFileSizeLimit limit(old.size() + 16);  // the writing stops halfway
    ASSERT_TRUE(limit.ok());
    result = vcl->SaveAs(dir.file("doc.mea").c_str());
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.read("doc.mea"), old);
  EXPECT_EQ(host.Notices(), 1);
  EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files).size(), 1);
}

TEST_F(SolidObjVclTest, SettingTheFileNameOpensOnlyAnExistingFile) {
  AddCircle(0, 0, 5);
  ASSERT_NE(vcl->SaveAs(dir.file("doc.mea").c_str()), 0);
  AddCircle(2, 2, 1);

  vcl->SetFileName(dir.file("none.mea"));
  EXPECT_EQ(vcl->GetItemNo(), 0);
  EXPECT_EQ(vcl->GetFileName(), dir.file("none.mea"));
  EXPECT_EQ(host.Notices(), 0);

  vcl->SetFileName(dir.file("doc.mea"));
  EXPECT_EQ(vcl->GetItemNo(), 1);

  // While the form loads the name is only stored; Loaded opens it.
  TSolidObjVcl loading;
  loading.BeginLoad();
  loading.SetFileName(dir.file("doc.mea"));
  EXPECT_EQ(loading.GetItemNo(), 0);
  loading.Loaded();
  EXPECT_EQ(loading.GetItemNo(), 1);
}

TEST_F(SolidObjVclTest, DxfGoesToTheNameAsGiven) {
  ASSERT_EQ(vcl->DxfOut(dir.file("out").c_str()), 1);
  EXPECT_EQ(dir.read("out"), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  EXPECT_FALSE(FileExists(dir.file("out.dxf")));

  AddCircle(0, 0, 5);
  ASSERT_EQ(vcl->DxfOut(dir.file("out").c_str()), 1);
  EXPECT_NE(dir.read("out").find("CIRCLE"), std::string::npos);
  EXPECT_EQ(vcl->DxfOut(dir.file("no/such/folder/out.dxf").c_str()), 0);
}

namespace {
// Bounding box of the pixels inside the outer frame that are not white (or
// only those of one colour).
QRect Drawn(const QImage &img, QRgb only = 0) {
  QRect r;
  for (int y = 1; y < img.height() - 1; ++y)
    for (int x = 1; x < img.width() - 1; ++x) {
      const QRgb c = img.pixel(x, y);
      if (c != qRgb(255, 255, 255) && (!only || c == only)) r = r.united(QRect(x, y, 1, 1));
    }
  return r;
}
// The elements alone: no axis grid, no numbers.
class ReportPictureTest : public SolidObjVclTest {
protected:
  void SetUp() override {
    SolidObjVclTest::SetUp();
    axis_ = AxisCursorDrawFlag;
    text_ = DrawTextFlag;
    AxisCursorDrawFlag = 0;
    DrawTextFlag = 0;
  }
  void TearDown() override {
    AxisCursorDrawFlag = axis_;
    DrawTextFlag = text_;
    SolidObjVclTest::TearDown();
  }
  int axis_ = 0, text_ = 0;
};
}  // namespace

TEST_F(ReportPictureTest, WithoutViewFillsExactlyWByW) {
  const int w = 101;
  // Four points on a circle about the origin: a box symmetric on both axes.
  QueueCircle(0, 0, 5, {0, 90, 180, 270});
  ASSERT_NE(vcl->InputSolid(5, 1), nullptr);
  const QImage img = vcl->ReportPicture(nullptr, w);
  ASSERT_EQ(img.size(), QSize(w, w));
  // The black frame runs on the outermost pixels on every side.
  for (int i = 0; i < w; ++i) {
    EXPECT_EQ(img.pixel(i, 0), qRgb(0, 0, 0)) << i;
    EXPECT_EQ(img.pixel(i, w - 1), qRgb(0, 0, 0)) << i;
    EXPECT_EQ(img.pixel(0, i), qRgb(0, 0, 0)) << i;
    EXPECT_EQ(img.pixel(w - 1, i), qRgb(0, 0, 0)) << i;
  }
  // The circle fitted to the square sits in its middle: about pixel
  // (w - 1) / 2 across (the rows truncate the flipped Y one way).
  const QRect d = Drawn(img, qRgb(0, 0, 255));
  ASSERT_FALSE(d.isEmpty());
  EXPECT_EQ(d.left() + d.right(), w - 1);
  EXPECT_NEAR(d.top() + d.bottom(), w - 1, 2);
  EXPECT_GT(d.width(), w / 2);
  EXPECT_LE(d.right(), w - 2);
  EXPECT_LE(d.bottom(), w - 2);
  img.save(ArtifactDir() + "/report_picture_circle.png");
}

TEST_F(ReportPictureTest, OfASinglePointStaysValid) {
  QueueXY({{3, 4}});
  ASSERT_NE(vcl->InputSolid(1, 0), nullptr);
  const QImage img = vcl->ReportPicture(nullptr, 64);
  ASSERT_EQ(img.size(), QSize(64, 64));
  const QRect d = Drawn(img);
  ASSERT_FALSE(d.isEmpty());  // the point is drawn inside the frame
  EXPECT_TRUE(QRect(1, 1, 62, 62).contains(d));
  EXPECT_TRUE(vcl->ReportPicture(nullptr, 0).isNull());
}

TEST_F(ReportPictureTest, GoesThroughTheViewAndOntoTheClipboard) {
  auto *view = reinterpret_cast<TImgVcl *>(0x10);
  int asked = 0;
  TSolidObjVcl::ViewPictureHook = [&](TImgVcl *v, int w) {
    EXPECT_EQ(v, view);
    asked = w;
    QImage img(w, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
  };
  ASSERT_TRUE(vcl->ReportPictureToClipboard(view, 120));
  EXPECT_EQ(asked, 120);
  const QImage clip = QGuiApplication::clipboard()->image();
  EXPECT_EQ(clip.size(), QSize(120, 30));

  ASSERT_TRUE(vcl->ReportPictureToClipboard(nullptr, 50));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(50, 50));
  EXPECT_FALSE(vcl->ReportPictureToClipboard(nullptr, 0));
}
