// Set-up of the drawing tests: a 640 x 480 view whose pixels are world units
// (y down, no turn), a recording canvas over it, the pens and switches at
// their start values, and a GL sink that records every call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/DrawContext.h"
#include "elements/GLSink.h"
#include "foundation/G3DMat.h"
#include "platform/canvas.h"
#include "tests/elements/ElementsFixture.h"

// Every GL call as a name with its numbers.
class TGLRecorder : public TGLSink {
public:
  struct Call {
    std::string op;  // "Color", "PointSize", "Begin", "Vertex", "End", "Translate", "Sphere", "Text"
    std::vector<float> args;
    std::string text;
  };
  std::vector<Call> calls;

  void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    calls.push_back({"Color", {float(r), float(g), float(b)}, {}});
  }
  void PointSize(float s) override { calls.push_back({"PointSize", {s}, {}}); }
  void Begin(Primitive m) override {
    calls.push_back({"Begin", {float(m)}, m == Points ? "points" : "strip"});
  }
  void Vertex3f(float x, float y, float z) override { calls.push_back({"Vertex", {x, y, z}, {}}); }
  void End() override { calls.push_back({"End", {}, {}}); }
  void Translatef(float x, float y, float z) override {
    calls.push_back({"Translate", {x, y, z}, {}});
  }
  void Sphere(float r, int slices, int stacks) override {
    calls.push_back({"Sphere", {r, float(slices), float(stacks)}, {}});
  }
  void TextAt(float x, float y, float z, const char *t) override {
    calls.push_back({"Text", {x, y, z}, t});
  }

  int Count(const std::string &op) const {
    int n = 0;
    for (const Call &c : calls) n += c.op == op;
    return n;
  }
  // The primitives in order, each as its kind, the number of its vertices and
  // the colour current at its Begin ("strip 151 0,0,255").
  std::vector<std::string> Primitives() const {
    std::vector<std::string> out;
    std::string colour = "none";
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const Call &c = calls[i];
      if (c.op == "Color")
        colour = std::to_string(int(c.args[0])) + "," + std::to_string(int(c.args[1])) + "," +
                 std::to_string(int(c.args[2]));
      if (c.op != "Begin") continue;
      int n = 0;
      std::size_t j = i + 1;
      for (; j < calls.size() && calls[j].op != "End"; ++j) n += calls[j].op == "Vertex";
      out.push_back(c.text + " " + std::to_string(n) + " " + colour);
    }
    return out;
  }
  void Clear() { calls.clear(); }
};

class DrawTest : public ElementsTest {
protected:
  void SetUp() override {
    ElementsTest::SetUp();
    view.SetScreen(0, 0, 639, 479);
    view.SetWorld(0.0f, 0.0f, 640.0f, 480.0f);
    view.SetYFlip(false);
    InitDrawPens();
    DrawMarkFlag = DrawTextFlag = AxisCursorDrawFlag = ConstructionDrawFlag = 1;
  }
  void TearDown() override {
    DrawMarkFlag = DrawTextFlag = AxisCursorDrawFlag = ConstructionDrawFlag = 1;
    InitDrawPens();
    ElementsTest::TearDown();
  }

  // The recorded calls as "MoveTo 1 2" / "LineTo 3 4" texts, with the pen
  // colour when asked.
  std::vector<std::string> Lines(bool withColour = false) const {
    std::vector<std::string> out;
    for (const auto &c : canvas.calls) {
      if (c.op != "MoveTo" && c.op != "LineTo") continue;
      std::string s = c.op;
      for (int a : c.args) s += " " + std::to_string(a);
      if (withColour) s += " #" + Hex(c.pen.Color);
      out.push_back(s);
    }
    return out;
  }
  static std::string Hex(TColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c));
    return b;
  }
  // The pen colours of the LineTo calls, in order, each run counted once.
  std::vector<std::string> LineColours() const {
    std::vector<std::string> out;
    for (const auto &c : canvas.calls)
      if (c.op == "LineTo" && (out.empty() || out.back() != Hex(c.pen.Color)))
        out.push_back(Hex(c.pen.Color));
    return out;
  }
  // Queues the points and lets the element take them.
  template <class E>
  static int MeasureFrom(E &e, const std::vector<TPoint3D> &points) {
    for (const TPoint3D &p : points) Queue(p.x, p.y, p.z);
    return e.Measure();
  }

  TG3DMat view;
  TRecordCanvas canvas{640, 480};
  TDrawContext dc{&canvas, &view};
  TGLRecorder gl;
};

inline const std::string kBlue = "FF0000", kRed = "0000FF", kGreen = "00FF00",
                         kMagenta = "FF00FF", kBlack = "000000", kGrey = "C8C8C8",
                         kWhite = "FFFFFF";
