// Set-up of the SPC component tests: the dialog tests' QApplication, picture
// and modal helpers, a recorder host, a temporary folder for files and
// workbooks, and an element document of points whose values (x, y, z) the
// SPC codes collect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "elements/SPoint.h"
#include "elements/SolidObj.h"
#include "platform/qt/Automation.h"
#include "platform/strtable.h"
#include "spc/gui/PrgSpcVcl.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/document/SolidObjVcl.h"

class SpcGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    DialogApp();
    SetLanguage(lgChinese);
    SetOfficeFolder(dir.file("office"));
    SetOfficeOpenDocuments(false);
    OfficeAvailableHook = nullptr;
    doc = std::make_unique<TSolidObjVcl>();
    spc = std::make_unique<TPrgSpcVcl>();
  }
  void TearDown() override {
    spc.reset();
    doc.reset();
    OfficeAvailableHook = nullptr;
  }

  // Appends points whose x is the given value, y = x + 100 and z = 0.
  void AddPoints(std::initializer_list<float> xs) {
    for (float x : xs) doc->GetObj()->Add(new TSPoint(x, x + 100.0f, 0.0f));
  }
  // Points 0, 1, ..., n - 1.
  void AddPointRange(int n) {
    for (int k = 0; k < n; ++k) doc->GetObj()->Add(new TSPoint(float(k), float(k) + 100.0f, 0.0f));
  }
  static TFeature Feature(const std::string &name, float nominal, float upper, float lower) {
    return TFeature(name, nominal, upper, lower, 1);
  }
  // The values of a test, in order.
  static std::vector<float> Values(const TSpcTest &t) {
    std::vector<float> v;
    for (int k = 0; k < t.ValueCount(); ++k) v.push_back(t.ValueAt(k).Value);
    return v;
  }

  TRecorderHost host;
  TTempDir dir;
  std::unique_ptr<TSolidObjVcl> doc;
  std::unique_ptr<TPrgSpcVcl> spc;
};
