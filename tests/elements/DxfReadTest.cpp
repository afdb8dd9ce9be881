// The DXF of a group with every element kind, read back by ezdxf: each
// element that has a drawing comes back as its entity with its coordinates.
// Skipped when no python3 with ezdxf is found.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "elements/Arc.h"
#include "elements/SRectangle.h"
#include "tests/elements/DocumentFixture.h"
#include "tests/support/TempDir.h"

namespace {

// A python that can import ezdxf, or "".
std::string FindPython() {
  std::vector<std::string> candidates;
  if (const char *env = std::getenv("ORBISK_PYTHON")) candidates.push_back(env);
  candidates.push_back("/usr/bin/python3");
  candidates.push_back("python3");
  for (const std::string &py : candidates) {
    const std::string probe = "'" + py + "' -c 'import ezdxf' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return py;
  }
  return std::string();
}

struct Entity {
  std::string kind;
  std::vector<double> v;
};

// Runs the reader script; false when it could not read the file.
bool ReadDxf(const std::string &python, const std::string &path, std::vector<Entity> &out) {
  const std::string command = "'" + python + "' '" READ_DXF_SCRIPT "' '" + path + "'";
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  if (pclose(pipe) != 0) return false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    Entity e;
    words >> e.kind;
    double d;
    while (words >> d) e.v.push_back(d);
    out.push_back(e);
  }
  return true;
}

// The entities an element should come back as, from its own geometry.
void Expected(const TSolid &e, std::vector<Entity> &out) {
  auto P = [](const TPoint3D &p) { return std::vector<double>{p.x, p.y, p.z}; };
  auto cat = [](std::vector<double> a, const std::vector<double> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  if (const auto *p = dynamic_cast<const TSPoint *>(&e)) {
    out.push_back({"POINT", P(p->Pos())});
  } else if (const auto *r = dynamic_cast<const TSRectangle *>(&e)) {
    out.push_back({"POINT", P(r->Centre.Pos())});
  } else if (const auto *a = dynamic_cast<const TSArc *>(&e)) {
    out.push_back({"ARC", cat(P(a->Centre.Pos()), {a->Radius})});
  } else if (const auto *c = dynamic_cast<const TSCircle *>(&e)) {
    out.push_back({"CIRCLE", cat(P(c->Centre.Pos()), {c->Radius})});
  } else if (const auto *b = dynamic_cast<const TSBSpline *>(&e); b && !b->IsStraight()) {
    const TPoint3D *cp = b->CurvePoints.GetItems();
    for (int k = 0; k + 1 < b->CurvePoints.GetCount(); ++k) out.push_back({"LINE", cat(P(cp[k]), P(cp[k + 1]))});
  } else if (const auto *l = dynamic_cast<const TSLine *>(&e)) {
    out.push_back({"LINE", cat(P(l->Start.Pos()), P(l->End.Pos()))});
  }
}

// Degrees of the direction from the centre to a point, in 0 .. 360.
double DegreesAbout(const TSArc &a, const TPoint3D &p) {
  double d = std::atan2(p.y - a.Centre.y, p.x - a.Centre.x) * 180.0 / 3.141592653589793;
  return d < 0 ? d + 360.0 : d;
}

// The counter-clockwise sweep from a0 to a1 holds the angle d.
bool Within(double a0, double a1, double d) {
  auto norm = [](double x) { return std::fmod(std::fmod(x, 360.0) + 360.0, 360.0); };
  return norm(d - a0) <= norm(a1 - a0) + 1e-3;
}

class DxfReadTest : public DocumentTest {};

TEST_F(DxfReadTest, EveryEntityOfTheGroupLoadsWithItsCoordinates) {
  const std::string python = FindPython();
  if (python.empty()) GTEST_SKIP() << "no python3 with ezdxf";
  TSolidObj group;
  FillWithEveryType(group);
  // A part frame: the drawing shows the elements as they are now.
  group.Transform(RotateZMatrix(0.3f) * TranslateMatrix(12.5f, -3.25f, 1.0f));
  TTempDir dir;
  const std::string path = dir.file("every.dxf");
  ASSERT_TRUE(group.SaveDxf(path));

  std::vector<Entity> read;
  ASSERT_TRUE(ReadDxf(python, path, read));
  std::vector<Entity> expected;
  std::vector<const TSArc *> arcs;
  for (int i = 0; i < group.GetCount(); ++i) {
    Expected(*group.GetChild(i), expected);
    if (const auto *a = dynamic_cast<const TSArc *>(group.GetChild(i))) arcs.push_back(a);
  }
  ASSERT_EQ(read.size(), expected.size());
  std::size_t arcIndex = 0;
  for (std::size_t k = 0; k < read.size(); ++k) {
    SCOPED_TRACE("entity " + std::to_string(k) + " " + expected[k].kind);
    EXPECT_EQ(read[k].kind, expected[k].kind);
    ASSERT_GE(read[k].v.size(), expected[k].v.size());
    for (std::size_t j = 0; j < expected[k].v.size(); ++j)
      EXPECT_NEAR(read[k].v[j], expected[k].v[j], 1e-5 * std::max(1.0, std::fabs(expected[k].v[j]))) << j;
    if (read[k].kind == "ARC") {
      // The arc runs from one end point to the other through the measured points.
      const TSArc &a = *arcs[arcIndex++];
      const double a0 = read[k].v[4], a1 = read[k].v[5];
      const int n = a.Points.GetCount();
      const double first = DegreesAbout(a, a.Points.GetItems()[0].Pos());
      const double last = DegreesAbout(a, a.Points.GetItems()[n - 1].Pos());
      EXPECT_NEAR(std::min(std::fabs(a0 - first), std::fabs(a0 - last)), 0.0, 1e-3);
      EXPECT_NEAR(std::min(std::fabs(a1 - first), std::fabs(a1 - last)), 0.0, 1e-3);
      for (int p = 0; p < n; ++p) EXPECT_TRUE(Within(a0, a1, DegreesAbout(a, a.Points.GetItems()[p].Pos())));
    }
  }
  // Both kinds of line lists are there: straight lines and curve pieces.
  int lines = 0;
  for (const Entity &e : read) lines += e.kind == "LINE";
  EXPECT_GT(lines, 200);
}

TEST_F(DxfReadTest, SaveDxfTellsWhetherTheFileWasWritten) {
  TTempDir dir;
  TSolidObj group;
  EXPECT_FALSE(group.SaveDxf(dir.file("nowhere/x.dxf")));
  dir.write("x.dxf", "old");
  group.Add(new TSPoint(1, 2, 3));
  ASSERT_TRUE(group.SaveDxf(dir.file("x.dxf")));
  EXPECT_NE(dir.read("x.dxf").find("POINT"), std::string::npos);
}

}  // namespace
