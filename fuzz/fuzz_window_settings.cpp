// The main window reading a settings file with the calibration tables,
// elements and part program beside it. The input is the settings file, then
// the .scn, .mea and .aut files, each part after the marker line
// "\n=ORBISK=\n" (a part not given is no file). Reading never writes the
// settings; a refused element or program file is kept whole as NAME.bad and
// the document stays as it was; what is read writes back the same; every text
// the window holds is UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "elements/MeaFile.h"
#include "fuzz/WindowFuzz.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "video/ImgTab.h"
#include "workspace/DesktopSetup.h"
#include "workspace/AutFile.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgVcl.h"

namespace {

const std::string kMarker = "\n=ORBISK=\n";

std::vector<std::string> Parts(const std::string &all) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 3) {
    const std::size_t next = all.find(kMarker, at);
    if (next == std::string::npos) break;
    parts.push_back(all.substr(at, next - at));
    at = next + kMarker.size();
  }
  parts.push_back(all.substr(at));
  return parts;
}

std::string Texts(const TSolidObj *g) { return g ? ItemTexts(*g) : std::string(); }

// A written file read into a fresh reader and written again gives the same
// bytes.
template <class File>
void WritesBackTheSame(const std::string &bytes, const std::string &ext) {
  const std::string again = FuzzFile(bytes, ".again" + ext);
  File f;
  FUZZ_CHECK(f.Open(again.c_str()) == 1);
  FUZZ_CHECK(f.SaveBytes() == bytes);
  std::remove(again.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  TDataToolDlg &w = FuzzWindow();
  const std::vector<std::string> parts = Parts(std::string(reinterpret_cast<const char *>(data), size));
  const char *exts[] = {".ini", ".scn", ".mea", ".aut"};
  std::string files[4];
  for (int i = 0; i < 4; ++i) {
    files[i] = FuzzFile("", exts[i]);
    std::remove((files[i] + ".bad").c_str());
    if (i < static_cast<int>(parts.size())) FuzzFile(parts[i], exts[i]);
    else std::remove(files[i].c_str());
  }
  TMeaFile *mea = w.SolidObjVcl1->GetFile();
  const std::string elementsBefore = Texts(w.SolidObjVcl1->GetObj());
  const int tablesBefore = w.ImgTab->GetItemNo();

  w.LoadSetup(files[0]);
  w.AppIdle();
  FuzzPump();

  // Reading the settings wrote nothing to them.
  if (!parts.empty()) FUZZ_CHECK(FuzzReadFile(files[0]) == parts[0]);
  // A refused element or program file is kept whole beside, the document as
  // it was; one that was read writes back the same.
  for (int i : {2, 3}) {
    if (i >= static_cast<int>(parts.size())) continue;
    const std::string kept = files[i] + ".bad";
    if (FileExists(kept)) {
      FUZZ_CHECK(!FileExists(files[i]));
      FUZZ_CHECK(FuzzReadFile(kept) == parts[i]);
      if (i == 2) FUZZ_CHECK(Texts(w.SolidObjVcl1->GetObj()) == elementsBefore);
      if (i == 3) FUZZ_CHECK(w.PrgVcl->GetItemNo() == 0);
      std::remove(kept.c_str());
    } else {
      FUZZ_CHECK(FuzzReadFile(files[i]) == parts[i]);
    }
  }
  // A table file the settings name and that is refused leaves the tables.
  if (parts.size() > 1) {
    const TIniFile ini(files[0]);
    TImgTabs probe;
    if (DesktopFileOfKey(ini, files[0], "Table", ".scn") == files[1] && !probe.LoadFile(files[1]))
      FUZZ_CHECK(w.ImgTab->GetItemNo() == tablesBefore);
  }
  WritesBackTheSame<TMeaFile>(mea->SaveBytes(), ".mea");
  const std::string program = w.PrgVcl->GetFile()->SaveBytes();
  if (!program.empty()) WritesBackTheSame<TAutFile>(program, ".aut");
  CheckWindowTexts(w);
  CheckViews(w);
  return 0;
}
