// The element document component over the document test set-up: one
// QApplication, a recorder host, an empty point queue and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "elements/MeaFile.h"
#include "elements/SCircle.h"
#include "tests/elements/DocumentFixture.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/TempDir.h"
#include "workspace/document/SolidObjVcl.h"

class SolidObjVclTest : public DocumentTest {
protected:
  void SetUp() override {
    DialogApp();
    DocumentTest::SetUp();
    vcl = std::make_unique<TSolidObjVcl>();
  }
  void TearDown() override {
    vcl.reset();
    TSolidObjVcl::ViewPictureHook = nullptr;
    DocumentTest::TearDown();
  }
  // A three-point circle about (cx, cy), appended to the document.
  TSCircle *AddCircle(float cx, float cy, float r) {
    QueueCircle(cx, cy, r, {0, 90, 200});
    auto *c = dynamic_cast<TSCircle *>(vcl->InputSolid(15, 0));
    EXPECT_NE(c, nullptr);
    return c;
  }

  TTempDir dir;
  std::unique_ptr<TSolidObjVcl> vcl;
};
