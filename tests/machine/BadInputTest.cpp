// Bad input on the counter line for every serial kind: replies that are cut
// short, too long, hold a BCD digit above 9, lack their axis letter, or are
// line noise are dropped whole: no crash, no position, no point, and the
// reader goes on reading.
#include <string>
#include <vector>

#include "tests/machine/FamilyFixture.h"

namespace {

constexpr float kMark = 123.25f;  // the position before the bad input

class BadInput : public FamilyFixture {
protected:
  // Kind selected, all axes present, every axis at the mark.
  void Prepare(int kind) {
    Fresh();
    Select(kind);
    for (bool &a : AxisPresent) a = true;
    for (int a = 0; a < 3; ++a) PosBufStoreAxis(a, kMark);
  }
  // Hands the bytes to the line and polls until the reader has taken them.
  void FeedAndPoll(const std::string &bytes) {
    port.Receive(bytes);
    for (int i = 0; i < 5000 && MachineCom.Unread() > 0; ++i) {
      host.Advance(50);
      MachinePoll();
    }
    host.Advance(50);
    MachinePoll();
  }
  void ExpectUntouched(const std::string &what) {
    for (int a = 0; a < 3; ++a) EXPECT_EQ(PosBufGetAxis(a), kMark) << what << " axis " << a;
    EXPECT_EQ(Points3DBufCount(), 0) << what;
  }
};

struct TBadCase {
  std::vector<int> kinds;
  std::vector<std::string> bad;
  std::string good;  // read afterwards: X changes
};

std::string Long(const std::string &head, const std::string &tail) {
  return head + std::string(300, '7') + tail;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

const std::string kQDGood =
    Bytes({0xFE, 0, 0, 0x00, 0x10, 0, 0, 0x00, 0x10, 0, 0, 0x00, 0x10, 0, 0, 0, 0});

std::vector<TBadCase> Cases() {
  return {
      {{KORVELXY, KORVELYZ, KORVELXZ},
       {"X\r", "X abc T\r", "hello T\r", "X 1\x01 Y 2 T\r", "X \xff" "5 T\r",
        Long("X 5 T", "\r")},
       "X 1 Y 1 Z 1 T\r"},
      {{MUTUOYO, MUTUOYO12},
       {"1A\r", "1Axyz\r", "A5\r", "1A5\x02\r", "1X5\r", "1B\r", Long("1A", "\r")},
       "1B1\r2B1\r"},
      {{MUTUOYO34}, {"3A\r", "3A5\x80\r", Long("4B", "\r")}, "3B1\r4B1\r"},
      {{MUTUOYOKS, MUTUOYOKS2, MUTUOYOMF, MUTUOYOMF2, MUTUOYOMF3D, MUTUOYOMF3D2},
       {"X:\n", "X\n", "X:abc,Y:1\n", "12.5\n", "X:1\x7f\n", Long("X:1", "\n")},
       "X:1,Y:1,Z:1\n"},
      {{QD2100, QD2100XZ, QD3000XZu05, QD3000XZu01, QD3000u05, QD3000u01, QD3000STA,
        QD3000STAu05, QD3000u02, QD3000STAu02},
       {Bytes({0xFE, 0, 0, 0x01, 0x02}), kQDGood.substr(0, 13) + "\xAB" + kQDGood.substr(14),
        kQDGood.substr(0, 3) + "\xF0" + kQDGood.substr(4), "\x01\x02\x03"},
       kQDGood},
      {{NIKON, NIKON2, NIKONSC212NEW, NIKONSC213NEW2, NIKONSC213NEW},
       {"12.345\r", ",\r", "1,abc\r", "1,2\x01\r", Long("1,2", "\r")},
       "1,1,1\r"},
      {{NIKONSC112NEW, NIKONSC112NEW2},
       {"X\r", "Y abc\r", "1 2\r", "X 1 Y 2\x1b\r", Long("X 1 Y", "\r")},
       "X 1 Y 1\r"},
      {{MICROVUQ16, MICROVUQ16NEW2},
       {"X 1 Y 2 Z 3\r", "X= Y= Z=\r", "X= 1 Y= 2 Z= 3\x90\r", Long("X= 1 Y= 2 Z=", "\r")},
       "X= 1 Y= 1 Z= 1\r"},
      {{MICROVUQ16NEW},
       {"@\rhead\r 1\x01\r 2\r 3\r", "@\rhead\r abc\r 2\r 3\r", Long("@\rhead\r ", "\r 2\r 3\r")},
       "@\rhead\r 1\r 1\r 1\r"},
      {{MICROTECNICA},
       {"X: mm\rY:  mm\r", "Y 5 mm\r", "Y: 5\r", "X: 1\x80 mm\rY: 5\x80 mm\r",
        Long("Y: ", " mm\r")},
       "X: 1 mm\rY: 1 mm\r"},
      {{DELTRONIC},
       {"Y: 5\r", "X: 1\rY:\x05 5 MM\r", Long("Y: ", " MM\r")},
       "X: 1 MM\rY: 1 MM\r"},
      {{MPC5DELTRONIC}, {"Y:\r", "Y: abc\r", "X: 1\x81\rY: abc\r"}, "X: 1\rY: 1\r"},
      {{SONY, SONYTOPCON},
       {"X\r", "X= Y=\r", "X=+1 Y=+2\x01\r", Long("X=+1 Y=", "\r")},
       "X=+1 Y=+1\r"},
      {{ARPRECISION},
       {"X:\n\n", "Y:abc,\n\n", "hello\n", "X:+1\x01,\n\n", Long("X:+1", "\n\n")},
       "X:+1,\nY:+1,\nD:+1,\n\n"},
      {{FIBERCOMPUTER},
       {"\x11\xCC" "0001", "\x11\xCC" "00\x80" "12340001000\r\n", "\x11\xCC" "abcdefg0001000\r\n",
        "\x11"},
       "\x11\xCC" "00010000001000\r\n"},
      {{QC2000, QC20002, RVCOUNTER, RVCOUNTER2, RV7000, RV70002},
       {"Y mm\r", "Y\r", "X abc\rY abc\r", "Y 5.0mm\x01\r", Long("Y ", "mm\r")},
       "X 1mm\rY 1mm\r"},
      {{QC2000NIKON, QC2000NIKON2},
       {"Y= |\r", "Y 5\r", "Y= 5\x01|\r", Long("Y= ", "|\r")},
       "X= 1|\rY= 1|\r"},
      {{QCII}, {"x y\r", "x 1 y\x90\r", Long("x 1 y", "\r")}, "x 1 y 1\r"},
      {{QC2000NEWXY, QC2000NEWXY2}, {"X Y\r", "X 1 Y 2\x01\r", Long("X 1 Y", "\r")}, "X 1 Y 1\r"},
      {{QC2000NEW3D, QC2000NEW3D2},
       {"X Y Z\r", "X 1 Y 2 Z\x01\r", Long("X 1 Y 2 Z", "\r")},
       "X 1 Y 1 Z 1\r"},
      {{HEIDENHAIN, HEIDENHAIN2},
       {"X 5 Y 6\r", "Y=\r", "X= 1 Y= 2\x01\r", Long("X= 1 Y=", "\r")},
       "X= 1 Y= 1 Z= 1\r"},
      {{OLYMPUS, OLYMPUS3D}, {"ERROR\r", ",\r", "abc,def\r", "1,2\x01\r", Long("1,", "\r")},
       "1,1,1\r"},
      {{FAGUR, FAGORXY, FAGORYZ, FAGORXZ, ES_5_3AXIS, ES_5XY, ES_5YZ, ES_5XZ},
       {"X\r", "X: Y: Z:\r", "X: 1 Y: 2 Z: 3\x01\r", Long("X: 1 Y: 2 Z:", "\r")},
       "X: 1 Y: 1 Z: 1\r"},
      {{ES_5}, {"X Y\r", "X 1 Y\x01 2\r", Long("X 1 Y", "\r")}, "X 1 Y 1\r"},
  };
}

TEST_F(BadInput, EveryKindDropsWhatDoesNotParseAndReadsOn) {
  int covered = 0;
  for (const TBadCase &c : Cases()) {
    for (int kind : c.kinds) {
      SCOPED_TRACE(GetMachineKindName(kind));
      ++covered;
      for (const std::string &bad : c.bad) {
        Prepare(kind);
        FeedAndPoll(bad);
        ExpectUntouched(bad);
      }
      // After all of it at once the reader still reads.
      Prepare(kind);
      std::string all;
      for (const std::string &bad : c.bad) all += bad;
      FeedAndPoll(all);
      ExpectUntouched("all");
      FeedAndPoll(c.good);
      EXPECT_NE(PosBufGetAxis(0), kMark);
    }
  }
  // Every serial kind but the Acurite readers (kinds 5, 10, 11), which have
  // their own tests; the random bytes below go to those as well.
  EXPECT_EQ(covered, 65);
  EXPECT_EQ(host.Notices(), 0);
}

// Line noise: random bytes in which every line holds at least one byte that
// no counter sends, fed to every serial kind's reader.
TEST_F(BadInput, RandomBytesNeverBecomeAPositionOrAPoint) {
  unsigned seed = 20261221;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0xFF;
  };
  for (int kind = 1; kind < MAXRS232NO; ++kind) {
    if (kind == VAQ12001 || kind == VAQ12001STA || kind == COUNTERCARD) continue;
    SCOPED_TRACE(GetMachineKindName(kind));
    Prepare(kind);
    for (int chunk = 0; chunk < 32; ++chunk) {
      std::string junk;
      while (junk.size() < 512) {
        const char c = static_cast<char>(next());
        junk += c;
        if (c == '\r' || c == '\n') junk += static_cast<char>(0x80 | next());
      }
      FeedAndPoll(junk);
    }
    ExpectUntouched("random");
  }
  EXPECT_EQ(host.Notices(), 0);
}

}  // namespace
