// Writes the seed files of the fuzz targets, each made by our own writers:
// fuzz_seeds DIR gives DIR/<target>/<name> for every target.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/Axis.h"
#include "elements/CurveMethods.h"
#include "elements/InputHooks.h"
#include "elements/MeaFile.h"
#include "elements/SolidObj.h"
#include "foundation/Matrix.h"
#include "fuzz/CounterDrive.h"
#include "fuzz/FuzzSupport.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/strtable.h"
#include "tests/elements/ElementInputs.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/machine/CounterSim.h"
#include "tests/support/machine/SimPortBus.h"
#include "video/Bmp24.h"
#include "video/BmpFile.h"
#include "video/FunTable.h"
#include "video/Img.h"
#include "video/ImgTab.h"
#include "video/JpegFile.h"
#include "video/Videoproc.h"
#include "fuzz/SpcFuzz.h"
#include "platform/textcodec.h"
#include "spc/Advice.h"
#include "workspace/AutFile.h"
#include "workspace/DesktopSetup.h"
#ifdef ORBISK_FUZZ_LUT
#include "machine/gui/DlgMachineLookup.h"
#endif

namespace {

// Set once by main before the first seed. Seed writes below it, and WindowFiles reads earlier
// seeds back from it.
std::string g_dir;
int g_written = 0;

// Makes the two folder levels as needed; a folder that already exists is no error, and one that
// could not be made shows when the stream fails. mkdir makes one level at a time, so the parent of
// g_dir must exist. A seed of the same name is replaced.
void Seed(const std::string &target, const std::string &name, const std::string &bytes) {
  const std::string folder = g_dir + "/" + target;
  ::mkdir(g_dir.c_str(), 0755);
  ::mkdir(folder.c_str(), 0755);
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) FuzzFault("cannot write a seed into " + folder);
  ++g_written;
}

// What a writer that takes a file name wrote.
template <class Write>
std::string Written(const std::string &ext, Write write) {
  // FuzzFile is called for the path only. The empty file is removed again, so the writer starts
  // with no file and not with an empty one.
  const std::string file = FuzzFile(std::string(), ext);
  std::remove(file.c_str());
  // The writer's result is taken as true or false, which is why callers compare with 1 where a
  // save function returns a number.
  if (!write(file)) FuzzFault("a writer failed for " + ext);
  const std::string bytes = FuzzReadFile(file);
  std::remove(file.c_str());
  return bytes;
}

// Each value depends on its place, so swapped rows or columns would show. Sample(2, 3, 10.25)
// holds 10.25 * 5 - 0.125 * 2 = 51 at [1][2].
TMatrix Sample(int rows, int cols, double scale) {
  TMatrix m(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m[r][c] = scale * (r * cols + c) - 0.125 * c;
  return m;
}

void Matrices() {
  // The last sample holds -0.0, -1e-7 and -2e-7: a signed zero and small negative values for the
  // text form.
  for (const TMatrix &m : {Sample(1, 1, 1.5), Sample(2, 3, 10.25), Sample(3, 1, -1e-7)}) {
    const std::string name = std::to_string(m.GetRows()) + "x" + std::to_string(m.GetCols());
    std::ostringstream bin(std::ios::binary);
    m.WriteBin(bin);
    Seed("matrix_bin", name, bin.str());
    std::ostringstream text;
    text << m;
    Seed("matrix_text", name, text.str());
  }
#ifdef ORBISK_FUZZ_LUT
  // Measured table first, standard second, both of one shape; the second differs from the first
  // only by its slightly larger scale.
  Seed("lut", "3x4", Written(".lut", [](const std::string &f) {
         return TMachineLookupDlg::SaveLut(f, Sample(3, 4, 25), Sample(3, 4, 25.001));
       }));
  Seed("lut", "1x2", Written(".lut", [](const std::string &f) {
         return TMachineLookupDlg::SaveLut(f, Sample(1, 2, 1), Sample(1, 2, 1.01));
       }));
#endif
}

void Ini() {
  Videoproc::Restart(1);
  Seed("ini", "video", Written(".ini", [](const std::string &f) {
         TIniFile ini(f);
         return Videoproc::SaveVideoIni(ini) == 1;
       }));
  Seed("ini", "keys", Written(".ini", [](const std::string &f) {
         TIniFile ini(f);
         // The chain stops at the first write that fails, and Written then reports it. The last
         // entry has a section and value outside ASCII, and a key with brackets and a comma.
         return ini.WriteString("Machine", "Kind", "25") && ini.WriteFloat("Machine", "CirRate 0", 0.9) &&
                ini.WriteBool("Video", "Mirror", true) && ini.WriteString("測量", "NewM(0,12)", "甲 乙");
       }));
}

// Elements as the document tests measure them.
void PrepareElements() {
  // Nothing here puts the former settings back, so the seed makers that run after Elements start
  // from these.
  SetDefaultUnit(unMM);
  SetLanguage(lgChinese);
  SetValueDecimals(3);
  // Answers every text question with "5", so measuring needs nobody at the keyboard. snprintf cuts
  // the answer to the buffer's length and ends it with a null.
  TextInputHook = [](const std::string &, const std::string &, char *buffer, int length) {
    std::snprintf(buffer, static_cast<std::size_t>(length), "5");
    return 1;
  };
  AxisCountKind = 0;
  SetCurveMethod(4);
  SetCurveParam(10);
  ResetPositionAndQueue();
  SetSoundEcho(0);
}

// Gives the bytes of the bare group, without a TMeaFile around it; Elements puts one byte in
// front.
std::string GroupBytes(TSolidObj &group) {
  std::ostringstream out(std::ios::binary);
  TBinWriter w(out);
  group.Save(w);
  return out.str();
}

// Measures one element of each type. A copy goes into a seed of its own and the element itself
// into doc, so doc grows through the loop and the last two seeds hold every type that could be
// measured.
void Elements() {
  PrepareElements();
  TMeaFile doc;
  Seed("mea", "empty", doc.SaveBytes());
  std::vector<int> types = kElementTypes;
  types.insert(types.end(), kAxisTypes.begin(), kAxisTypes.end());
  for (int type : types) {
    TSolid *e = TElementInputs::MakeMeasured(type);
    // Takes out the points that measuring left in the queue, so the next type starts without them.
    // It stands before the null test so that a failed type is cleared up after as well.
    for (TPoint3D left; Points3DBufPop(&left) == 1;) {
    }
    if (!e) {
      std::cerr << "no measured element of type " << type << "\n";
      continue;
    }
    TSolidObj one;
    // The group lasts for this pass only while e goes on into doc, so it gets a copy.
    one.Add(e->Clone());
    // The length is given with the character because a plain "\0" literal would make an empty
    // string. The byte is 0 for these seeds and 1 for the group of all types.
    Seed("elements", "type" + std::to_string(type), std::string(1, '\0') + GroupBytes(one));
    doc.SolidObj.Add(e);
  }
  Seed("elements", "all-turned", std::string(1, '\1') + GroupBytes(doc.SolidObj));
  doc.FormData.SetField(0, "Orbisk");
  Seed("mea", "every-type", doc.SaveBytes());
}

// h may be negative for a top-down picture, so the loop asks the picture for its height; counting
// up to h would fill nothing. Values wrap at 256: x = 7, y = 0 gives 259, stored as 3.
TDib Gradient(int w, int h, int bits) {
  TDib dib(w, h, bits);
  for (int y = 0; y < dib.Height(); ++y) {
    std::uint8_t *row = dib.Row(y);
    for (int x = 0; x < w * bits / 8; ++x) row[x] = static_cast<std::uint8_t>(x * 37 + y * 11);
  }
  return dib;
}

void Pictures() {
  Seed("bmp", "grey-5x3", EncodeBmp(Gradient(5, 3, 8)));
  Seed("bmp", "rgb-4x4", EncodeBmp(Gradient(4, 4, 24)));
  Seed("bmp", "rgb-3x2-top-down", EncodeBmp(Gradient(3, -2, 24)));
  Seed("jpeg", "rgb-8x8", EncodeJpeg(Gradient(8, 8, 24)));
  Seed("jpeg", "grey-16x9", EncodeJpeg(Gradient(16, 9, 8)));

  // Camera frames: format, width, height, row padding, then the rows.
  std::string raw;
  // 156 bytes are enough for the widest raw format: 6 rows of 8 pixels at 3 bytes, each with 2
  // bytes of padding. The grey format needs only 6 * (8 + 2) = 60, and the rest stays unused.
  for (int i = 0; i < 8 * 6 * 3 + 6 * 2; ++i) raw += static_cast<char>(i * 29 + 7);
  for (int format = 0; format < 4; ++format)
    Seed("frame", "raw" + std::to_string(format), std::string{char(format), 7, 5, 2} + raw);
  // The target adds 1 to the size bytes, so 7 and 5 mean 8 x 6, the size of the JPEG behind them.
  // Format 4 is MJPEG.
  Seed("frame", "mjpeg", std::string{4, 7, 5, 0} + EncodeJpeg(Gradient(8, 6, 24)));

  TImg grey(5, 3, 0);
  // The largest value is 4 * 50 + 2 = 202, so nothing wraps in a byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grey.PixelAddress(x, y)[0] = static_cast<unsigned char>(x * 50 + y);
  std::ostringstream g(std::ios::binary), c(std::ios::binary);
  TImg::WriteStream(g, grey);
  TBmp24::WriteStream(c, grey.ToBmp24());
  // The first byte picks the target's reader: 0 grey stream, 1 24-bit stream, 2 .IMG file. The
  // file seed holds the same bytes as the grey stream.
  Seed("img", "grey-stream", std::string(1, '\0') + g.str());
  Seed("img", "rgb-stream", std::string(1, '\1') + c.str());
  Seed("img", "grey-file", std::string(1, '\2') + g.str());

  TImgTabs empty;
  Seed("tab", "empty", Written(".tab", [&](const std::string &f) { return empty.SaveFile(f); }));
  TImgTabs set;
  auto *tab = new TImgTab;
  // The 5 x 3 grey picture, turned into 24-bit and stretched to 8 x 6.
  tab->Picture = std::make_unique<TBmp24>(grey.ToBmp24().StretchCopy(8, 6));
  if (!tab->MakeGridTable(0.5f, 0.25f)) FuzzFault("no scale table");
  set.Add(tab);
  Seed("tab", "one-table", Written(".scn", [&](const std::string &f) { return set.SaveFile(f); }));
}

// The settings belong to Videoproc as a whole and not to an object here. The first restart gives
// the start seed its plain state, and the last one keeps the circle settings from later seed
// makers.
void Sensity() {
  Videoproc::Restart(1);
  Seed("sensity", "start", Written(".sen", [](const std::string &f) {
         return Videoproc::SaveSensityFile(f) == 1;
       }));
  Videoproc::SetPattern(opCIRCLE);
  Videoproc::SetCircle(40, 4);
  Videoproc::SetSensity(60, 5);
  Videoproc::SetPatternAngle(30);
  // The four bytes behind the saved file choose the target's frame: 0x40 and 0x30 give 64 x 48, 1
  // gives 3 bytes per pixel, and 2 the focus kind. They are read so only if the saved file has the
  // 57 bytes the target cuts off first.
  Seed("sensity", "circle-and-frame",
       Written(".sen", [](const std::string &f) { return Videoproc::SaveSensityFile(f) == 1; }) +
           std::string("\x40\x30\x01\x02", 4));
  Videoproc::Restart(1);
}

// A coefficient file as TFunTable::ReadFunction reads it.
std::string CoefficientFile(const TMatrix &coef, const TPoint3D &o, const TPoint3D &s) {
  std::ostringstream out;
  // Nine significant digits, so the text comes close to the fitted doubles but need not equal them
  // bit for bit.
  out.precision(9);
  // The head line is the number of coefficients, the origin and the scale. One line for each
  // coefficient follows, its index before its value.
  out << coef.GetRows() << "," << o.x << "," << o.y << "," << o.z << "," << s.x << "," << s.y << ","
      << s.z << "\n";
  for (int k = 0; k < coef.GetRows(); ++k) out << k << "," << coef[k][0] << "\n";
  return out.str();
}

void Coefficients() {
  TMatrix world(16, 2), picture(16, 2);
  for (int i = 0; i < 16; ++i) {
    // The whole-number division gives the grid row. Point 6 is x = 2, y = 1 and lands at 201,
    // 128.5 in the picture; the x * y term keeps the mapping from being purely linear.
    const double x = i % 4, y = i / 4;
    world[i][0] = x, world[i][1] = y;
    picture[i][0] = 100 + 50 * x + 0.5 * x * y, picture[i][1] = 80 + 49 * y - 0.25 * x;
  }
  TFunTable fit;
  if (!fit.SetPoints(world, picture)) FuzzFault("the seed fit failed");
  const std::string r = CoefficientFile(fit.GetCoefR(), fit.GetOriginR(), fit.GetScaleR());
  const std::string z = CoefficientFile(fit.GetCoefZ(), fit.GetOriginZ(), fit.GetScaleZ());
  // A zero byte parts the two files; the second seed has neither the byte nor a second file.
  Seed("coef", "fit-r-z", r + std::string(1, '\0') + z);
  Seed("coef", "fit-r", r);
}

// The counter replies: for each kind the box of the first family whose
// replies move the position, answering what the kind sent.
std::string BoxOutput(TCounterResponder &box, TCounterState &state, std::string sent) {
  std::string out;
  // answer takes what it has understood off the front of sent, which is this function's own copy.
  // A pass that takes nothing ends the loop, and eight passes are the limit.
  for (int k = 0; k < 8 && !sent.empty() && box.answer; ++k) {
    const std::size_t before = sent.size();
    out += box.answer(state, sent);
    if (sent.size() == before) break;
  }
  if (box.sendKey) out += box.sendKey(state);
  if (box.stream) out += box.stream(state);
  if (box.answer) {
    // One more answer to whatever the loop left over, possibly nothing.
    std::string again = sent;
    out += box.answer(state, again);
  }
  return out;
}

// A queued point counts as well as a changed position. A reply that sets exactly 0, 0, 0 would
// look like no move, which is why Counters gives the box coordinates other than zero.
bool Moved() {
  const TPoint3D p = PosBufGetMachinePosition();
  return p.x != 0 || p.y != 0 || p.z != 0 || Points3DBufCount() > 0;
}

// Card kinds get a seed of the values their ports read. For the others each family's box is tried
// in turn, and the first reply that moves the position when played back becomes the seed.
void Counters() {
  constexpr std::size_t kChunk = 31;  // the second byte 30
  for (int kind = 1; kind < MAXRS232NO; ++kind) {
    // Both bytes are stored less one: kind 3 with chunks of 31 gives 2 and 30.
    const std::string head = {static_cast<char>(kind - 1), static_cast<char>(kChunk - 1)};
    if (IsCardKind(kind)) {
      // What the card's ports read while the reader polls the card model.
      TSimPortBus bus;
      // Both card models sit on the bus for every card kind, so the loop need not know which one a
      // kind reads. They get their counts before CounterStart, so even the first read finds them.
      auto *vaq = bus.Add<TVAQCardModel>();
      auto *c286 = bus.Add<TCard286Model>();
      vaq->counts[0] = 12345, vaq->counts[1] = -678, vaq->counts[2] = 9;
      c286->x = 1000, c286->y = -2000, c286->z = 3, c286->status = 0x08;
      CounterStart(kind);
      for (int poll = 0; poll < 6; ++poll) {
        FuzzHost().Advance(50);
        MachinePoll();
        // The trigger comes after the fourth poll, so two more polls follow it.
        if (poll == 3) MachineTrigger();
      }
      std::string reads;
      for (const auto &a : bus.log) {
        // An 'r' entry gives one byte, an 'R' entry two with the low one first: 0x1234 becomes 34
        // 12. Other entries of the log are left out.
        if (a.op == 'r' || a.op == 'R') reads += static_cast<char>(a.value & 0xFF);
        if (a.op == 'R') reads += static_cast<char>(a.value >> 8);
      }
      Seed("counter", "kind" + std::to_string(kind), head + reads);
      continue;
    }
    bool found = false;
    for (auto &[family, box] : CounterResponders()) {
      // What the kind sends: on connecting, polling and a pedal press.
      CounterStart(kind);
      MachineConnectAxes();
      for (int poll = 0; poll < 3; ++poll) {
        FuzzHost().Advance(700);
        MachinePoll();
      }
      MachineTrigger();
      const std::string sent = CounterPort().TakeWritten();
      TCounterState state;
      state.x = 12.5, state.y = -3.25, state.z = 1;
      // The box is told whether the kind is static, so its replies can suit it.
      state.isStatic = GetMachineKindInfo(kind).IsStatic == 1;
      const std::string reply = BoxOutput(box, state, sent);
      if (reply.empty()) continue;
      // Played back with the same kind and chunk size that head records.
      CounterRun(kind, kChunk, reinterpret_cast<const std::uint8_t *>(reply.data()), reply.size());
      if (!Moved()) continue;
      Seed("counter", "kind" + std::to_string(kind) + "-" + family, head + reply);
      found = true;
      break;
    }
    // A kind without a fitting family is only reported; the remaining kinds still get their seeds.
    if (!found) std::cerr << "no counter seed for kind " << kind << "\n";
  }
}

// ---- the window targets: settings with their files, and part programs

TPrgCode Step(std::initializer_list<TCode> items, int least = 0) {
  TPrgCode s;
  s.LeastNo = static_cast<std::int16_t>(least);
  for (const TCode &c : items) s.Add(c);
  return s;
}

std::string ProgramBytes(std::initializer_list<TPrgCode> steps) {
  TAutFile aut;
  for (const TPrgCode &s : steps) aut.Program.Add(s);
  const std::string bytes = aut.SaveBytes();
  // Here an empty result means that saving failed, so no empty seed is written.
  if (bytes.empty()) FuzzFault("a part program could not be written");
  return bytes;
}

void WindowFiles() {
  // Programs as the controller records them on the sample plate (pixels of
  // the targets' 160 x 120 view, world millimetres).
  const std::string circle = ProgramBytes(
      {Step({TCode(0x50011), TCode(2.0f), TCode(2.0f), TCode(12.0f), TCode(9.5f), TCode(160), TCode(120)}),
       Step({TCode(0x10007), TCode(5), TCode(0)}, 3), Step({TCode(-1), TCode(75), TCode(50)}),
       Step({TCode(-1), TCode(90), TCode(65)}), Step({TCode(-1), TCode(75), TCode(80)}),
       Step({TCode(0x20006), TCode(0), TCode(0)}), Step({TCode(0x1000f)})});
  // The three clicked points (75, 50), (90, 65) and (75, 80) all lie 15 pixels from (75, 65), so
  // they fix one circle. The same program serves the settings seeds below.
  Seed("window_replay", "circle-by-clicks", circle);
  Seed("window_replay", "views",
       ProgramBytes({Step({TCode(0x5000e), TCode(40), TCode(20), TCode(120), TCode(100), TCode(160), TCode(120)}),
                     Step({TCode(0x5000e), TCode(-80), TCode(-100), TCode(240), TCode(220), TCode(160)}),
                     Step({TCode(0x10008), TCode(3)}), Step({TCode(0x20001), TCode(80), TCode(60)}),
                     Step({TCode(0x20003), TCode(82), TCode(62)}), Step({TCode(0x1000f)})}));
  Seed("window_replay", "image-inputs",
       ProgramBytes({Step({TCode(0x4000d), TCode(2.0f), TCode(11.5f), TCode(10.0f), TCode(3.5f)}),
                     Step({TCode(0x40017), TCode(3.0f), TCode(14.0f), TCode(16.0f), TCode(12.0f)}),
                     Step({TCode(0x4000c), TCode(2.0f), TCode(11.5f), TCode(10.0f), TCode(3.5f)}),
                     Step({TCode(0x10009), TCode(2), TCode(7)}), Step({TCode(4)}), Step({TCode(4)}),
                     Step({TCode(0x10005), TCode(0)}), Step({TCode(0x10)}), Step({TCode(10)})}));

  // Settings as the window writes its [Desktop] keys, then the tables,
  // elements and program files beside them.
  std::string ini;
  {
    const std::string file = FuzzFile(std::string(), ".ini");
    std::remove(file.c_str());
    {
      // The block ends the life of the ini object before its file is read back and removed.
      TIniFile out(file);
      TDesktopSetup s;
      s.TableName[1] = "\xe9\x9b\xb6\xe4\xbb\xb6.tab";
      s.DrawBackImg = true;
      s.ActivePageRight = 1;
      if (!WriteDesktopSetup(out, s)) FuzzFault("the settings could not be written");
      out.WriteBool("MachineXYZ", "Enabled", false);
      out.WriteBool("Video", "Connected", false);
      out.WriteString("Desktop", "ProgramName", "Veltrix 2.5D");
    }
    ini = FuzzReadFile(file);
    std::remove(file.c_str());
  }
  // Must stay equal to kMarker in the window_settings target, and the parts must keep its order:
  // settings, tables, elements, program.
  const std::string mark = "\n=ORBISK=\n";
  // These are seeds written earlier in the same run, so Pictures and Elements must come before
  // WindowFiles in main.
  const std::string table = FuzzReadFile(g_dir + "/tab/one-table");
  const std::string elements = FuzzReadFile(g_dir + "/mea/every-type");
  Seed("window_settings", "settings-only", ini);
  Seed("window_settings", "all-four", ini + mark + table + mark + elements + mark + circle);
  // Two markers in a row make the table part empty: the target writes an empty .scn file. In
  // settings-only the parts are absent, and the target removes those files.
  Seed("window_settings", "no-table", ini + mark + mark + FuzzReadFile(g_dir + "/mea/empty") + mark + circle);
}

// ------------------------------------------------- workspace and SPC readers

void PartPrograms() {
  TAutFile empty;
  Seed("aut", "empty", empty.SaveBytes());
  TAutFile doc;
  doc.FormData.SetField(0, "光學量測");
  // The steps differ only in their first code.
  for (int word : {0x50011, 0x5000e, 0x10001}) {
    TPrgCode step(1);
    step.LeastNo = 3;
    step.Add(TCode(word));
    step.Add(TCode(0x3f800000));
    doc.Program.Add(step);
  }
  Seed("aut", "three-steps", doc.SaveBytes());
}

void DesktopRules() {
  Seed("desktop", "written", Written(".ini", [](const std::string &f) {
         TIniFile ini(f);
         TDesktopSetup s;
         s.TableName[0] = "表一";
         s.ActivePageRight = 2;
         s.DrawBackImg = true;
         // Written after the setup, so these three keys end with the names given here: two plain
         // names and one that leads out of the folder.
         return WriteDesktopSetup(ini, s) && ini.WriteString("Desktop", "Object", "part.mea") &&
                ini.WriteString("Desktop", "AutoMea", "../up.aut") &&
                ini.WriteString("Desktop", "Table", "cal.scn");
       }));
}

void SpcFiles() {
  TSpcPrg empty;
  Seed("spr", "empty", Written(".spr", [&](const std::string &f) { return empty.SaveAs(f) == 1; }));
  TSpcPrg sample = SpcSampleProgram();
  Seed("spr", "sample", Written(".spr", [&](const std::string &f) { return sample.SaveAs(f) == 1; }));
  TSpcFile doc;
  // doc gets a pointer into sample, so sample is declared first and outlives it.
  doc.SetSpcObj(&sample.SpcObj);
  doc.DocName = "lot";
  doc.Number = 12;
  Seed("spc", "sample", Written(".spc", [&](const std::string &f) { return doc.Save(f) == 1; }));

  // The path names a file that is not there, so what gets saved does not come from a text file on
  // this machine.
  TCaHlp ca("/nonexistent/Ca.txt");
  Seed("advice", "ca", Written(".txt", [&](const std::string &f) { return ca.Save(f.c_str()); }));
  TCpPHlp cpp("/nonexistent/CpP.txt");
  Seed("advice", "cpp", Written(".txt", [&](const std::string &f) { return cpp.Save(f.c_str()); }));
  // The text is turned into cp950 bytes, so the seed is not UTF-8 like the two saved ones.
  Seed("advice", "cp950", Utf8ToCp950("舊標題\r\n1\r\n[0,9]甲:理想\r\n"));

  Seed("company", "utf8", "光學量測股份有限公司\r\nsecond line\r\n");
  Seed("company", "cp950", Utf8ToCp950("光學量測") + "\r\n");

  TSpcOut users;
  users.Text("plant", 256);
  // The count must match the number of users written below. Name, count, then users is the order
  // that UsersFile in the users target writes as well.
  users.Int(2);
  Write(users, TMyUser("ann", "d1", "d2"));
  TMyUser bob("bob", "", "");
  bob.Detail3 = "三";
  Write(users, bob);
  Seed("users", "two", users.str());
}

}  // namespace

// Takes exactly one argument, the folder; anything else prints the usage and returns 2. The order
// of the calls matters, since WindowFiles reads seeds that Elements and Pictures wrote.
int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds DIR\n";
    return 2;
  }
  g_dir = argv[1];
  FuzzHost();
  Matrices();
  Ini();
  Elements();
  Pictures();
  Sensity();
  Coefficients();
  Counters();
  WindowFiles();
  PartPrograms();
  DesktopRules();
  SpcFiles();
  std::cout << g_written << " seed files in " << g_dir << "\n";
  return 0;
}
