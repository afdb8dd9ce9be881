/*
 * Ties pictures to world coordinates and draws world rectangles from them. A table pairs a picture
 * with a fitted map from world points to pixels, made from a regular grid (MakeGridTable), from
 * grid lines found in the picture (CountTable) or from stored points. The set owns its tables and
 * merges their ranges in GetRange; RenderRect and RenderRectAt settle a size, and RenderWorld then
 * samples the tables through LocateSample. The table that gave the last sample is kept in
 * lastSample and tried first next time, so results can depend on it where tables overlap. Reading
 * builds new tables in full before the set changes.
 */
#include "video/ImgTab.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "elements/Solid.h"
#include "foundation/Progress.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/strtable.h"
#include "video/GridLines.h"
#include "video/Img.h"

namespace {

bool AllFinite(const TMatrix &m) {
  for (int r = 0; r < m.GetRows(); ++r)
    for (int c = 0; c < m.GetCols(); ++c)
      if (!std::isfinite(m[r][c])) return false;
  return true;
}

bool IsFiniteRect(const mTRect &r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom);
}

// The world points of a fitted table at the identity axis.
TMatrix SourceAtIdentity(const TFunTable &map) {
  TMatrix inv(map.GetAxis());
  // Multiplying by the inverse takes the axis back out of the points; if there is no inverse, they
  // go out as they are.
  if (!inv.Inverse()) return map.GetSource();
  return TMapTable::FromHomogeneous(TMapTable::ToHomogeneous(map.GetSource()) * inv);
}

// The caller passes the world points, because a single table stores them as they stand while a set
// stores them at the identity axis. The order written here (picture, fitted flag, points, origins)
// has to match ReadRecord.
void WriteRecord(std::ostream &out, const TImgTab &tab, const TMatrix &world) {
  if (auto *grey = dynamic_cast<const TImg *>(tab.Picture.get()))
    TImg::WriteStream(out, *grey);
  else if (auto *colour = dynamic_cast<const TBmp24 *>(tab.Picture.get()))
    TBmp24::WriteStream(out, *colour);
  else {
    // A missing picture becomes two zero shorts. The first is not negative, so ReadRecord takes
    // the record as a grey one.
    TBinWriter w(out);
    w.I16(0);
    w.I16(0);
  }
  TBinWriter w(out);
  const bool fitted = tab.Map.IsValid();
  w.U8(fitted ? 1 : 0);
  if (fitted) {
    world.WriteBin(out);
    tab.Map.GetDestination().WriteBin(out);
  }
  w.F32(tab.NominalOriginX);
  w.F32(tab.NominalOriginY);
}

// One record into a new table; null on a damaged record.
std::unique_ptr<TImgTab> ReadRecord(std::istream &in) {
  // The first short tells the picture type by its sign, but it also belongs to the picture's own
  // data, so it is peeked at and the stream is set back. The stream must be able to seek.
  const std::streampos at = in.tellg();
  TBinReader peek(in);
  const int first = peek.I16();
  if (!peek.ok()) return nullptr;
  in.seekg(at);
  auto tab = std::make_unique<TImgTab>();
  if (first < 0) {
    auto pic = std::make_unique<TBmp24>();
    if (!TBmp24::ReadStream(in, *pic)) return nullptr;
    tab->Picture = std::move(pic);
  } else {
    auto pic = std::make_unique<TImg>();
    if (!TImg::ReadStream(in, *pic)) return nullptr;
    tab->Picture = std::move(pic);
  }
  TBinReader r(in);
  const int fitted = r.U8();
  if (!r.ok()) return nullptr;
  TMatrix world, picture;
  if (fitted) {
    if (!world.ReadBin(in) || !picture.ReadBin(in)) return nullptr;
    // The fit takes row i of both matrices as one pair, so they need equal row counts and two
    // columns, x and y.
    if (world.GetCols() != 2 || picture.GetCols() != 2 || world.GetRows() != picture.GetRows() ||
        !AllFinite(world) || !AllFinite(picture))
      return nullptr;
  }
  TBinReader r2(in);
  const float ox = r2.F32(), oy = r2.F32();
  if (!r2.ok()) return nullptr;
  if (fitted) tab->Map.SetPoints(world, picture);
  tab->NominalOriginX = ox;
  tab->NominalOriginY = oy;
  return tab;
}

// File messages: those the measurement file shares, and the tables' own.
constexpr int kCannotRead = 9731, kCannotCreate = 9736, kNotWritten = 9737;
constexpr int kNoSuchFile = 9880, kNotATableFile = 9881;

struct TSetHeader {
  short threshold = 100;
  float pitch = 1.0f;
  int unit = -1;  // -1: not a valid unit
};

// The set stream into new tables; false on a damaged or short stream or a
// cancelled read.
bool ReadSet(std::istream &in, TSetHeader &head, std::vector<std::unique_ptr<TImgTab>> &tabs) {
  TBinReader r(in);
  const int count = r.I16();
  head.threshold = r.I16();
  head.pitch = r.F32();
  if (!r.ok() || count < 0) return false;
  if (head.threshold < 1) head.threshold = 200;
  // Written as a negated test so that NaN fails it too. A pitch near 0 would put the nominal grid
  // points on top of each other; a negative one such as -2 passes.
  if (!(std::fabs(head.pitch) >= 1e-5f) || !std::isfinite(head.pitch)) head.pitch = 1.0f;
  // Every record takes at least 13 bytes.
  if (static_cast<std::uint64_t>(count) * 13 > r.Remaining()) return false;
  // A flag instead of a return inside the loop, so that ProgressEnd runs after a break too.
  bool ok = true;
  ProgressBegin("Load ImgTab", count, 0);
  for (int i = 0; i < count; ++i) {
    if (!ProgressStep(i, 0)) {
      ok = false;
      break;
    }
    std::unique_ptr<TImgTab> tab = ReadRecord(in);
    if (!tab) {
      ok = false;
      break;
    }
    tabs.push_back(std::move(tab));
  }
  ProgressEnd();
  if (!ok) return false;
  TBinReader u(in);
  const int unit = u.I16();
  if (!u.ok()) return false;
  head.unit = (unit >= 0 && unit < unMax) ? unit : -1;
  return true;
}

}  // namespace

// ------------------------------------------------------------------- TImgTab

TImgTab::TImgTab() : Map(nullptr, nullptr) {}

TImgTab::~TImgTab() = default;

int TImgTab::ReadPicture(TDibPicture *picture) {
  if (!Picture) Picture = std::make_unique<TBmp24>();
  return Picture->FromPicture(picture);
}

int TImgTab::ReadCanvas(TCanvas *canvas) {
  if (!Picture) Picture = std::make_unique<TBmp24>();
  return Picture->FromCanvas(canvas);
}

int TImgTab::GetImageWidth() const { return Picture ? Picture->GetWidth() : 0; }
int TImgTab::GetImageHeight() const { return Picture ? Picture->GetHeight() : 0; }

bool TImgTab::MakeGridTable(float rx, float ry) {
  ResolutionX = rx;
  ResolutionY = ry;
  if (!Picture) return false;
  const int w = Picture->GetWidth(), h = Picture->GetHeight();
  // Grid lines lie about a fifth of the picture apart. With w = 101 the step is 20 and nx = 100 /
  // 20 + 1 = 6, at columns 0 to 100; a side under 6 pixels gives step 0 and no grid.
  const int stepX = static_cast<int>((w - 1) * 0.2), stepY = static_cast<int>((h - 1) * 0.2);
  if (stepX <= 0 || stepY <= 0) return false;
  const int nx = (w - 1) / stepX + 1, ny = (h - 1) / stepY + 1;
  if (nx < 2 || ny < 2) return false;
  TMatrix world(nx * ny, 2), pixels(nx * ny, 2);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      // Points run down one column and then on to the next, so index 1 is one row down and index
      // ny one column across. The pitches below are read from those two.
      const int k = i * ny + j;
      pixels[k][0] = i * stepX;
      pixels[k][1] = j * stepY;
      world[k][0] = static_cast<float>(i * stepX) * rx;
      // World y grows upward while rows grow downward: with h = 101, row 0 gets 100 * ry and row
      // 100 gets 0.
      world[k][1] = static_cast<float>(h - 1 - j * stepY) * ry;
    }
  CountX = nx;
  CountY = ny;
  FirstX = static_cast<float>(pixels[0][0]);
  FirstY = static_cast<float>(pixels[0][1]);
  PitchY = static_cast<float>(pixels[1][1]) - FirstY;
  PitchX = static_cast<float>(pixels[ny][0]) - FirstX;
  GridOriginX = GridOriginY = 0;
  return Map.SetPoints(world, pixels);
}

bool TImgTab::SetUnitScale(float sx, float sy) {
  ResolutionX *= sx;
  ResolutionY *= sy;
  TMatrix world(Map.GetSource());
  const TMatrix pixels(Map.GetDestination());
  for (int i = 0; i < world.GetRows(); ++i) {
    world[i][0] = static_cast<float>(world[i][0] * sx);
    world[i][1] = static_cast<float>(world[i][1] * sy);
  }
  Map.SetPoints(world, pixels);
  return true;
}

bool TImgTab::SetAxis(const TMatrix &m) {
  if (!Map.IsValid()) return false;
  return Map.SetAxis(m);
}

bool TImgTab::CountTable(float pitch, int level, TDibImage *display, _GridImgInfo *,
                         bool invert) {
  if (!Picture) return false;
  // FindGridLines writes into CountX and CountY directly, so the old values are kept for fail to
  // put back.
  const _GridImgInfo before = *this;
  const float oldOriginX = GridOriginX, oldOriginY = GridOriginY;
  const bool progress = ProgressEnable(false);
  TMatrix points;
  if (auto *grey = dynamic_cast<TImg *>(Picture.get())) {
    points = FindGridLines(*grey, level, &CountX, &CountY, true, display, invert);
  } else if (auto *colour = dynamic_cast<TBmp24 *>(Picture.get())) {
    points = FindGridLines(colour->ToImg(), level, &CountX, &CountY, true, display, invert);
  }
  ProgressEnable(progress);
  auto fail = [&] {
    static_cast<_GridImgInfo &>(*this) = before;
    GridOriginX = oldOriginX;
    GridOriginY = oldOriginY;
    return false;
  };
  // A grid needs lines in both directions and every crossing of them.
  if (points.GetRows() < 4 || CountX < 2 || CountY < 2 ||
      points.GetRows() != CountX * CountY)
    return fail();
  FirstX = static_cast<float>(points[0][0]);
  FirstY = static_cast<float>(points[0][1]);
  PitchY = static_cast<float>(points[1][1]) - FirstY;
  PitchX = static_cast<float>(points[CountY][0]) - FirstX;
  GridOriginX = NominalOriginX;
  GridOriginY = NominalOriginY;
  const TMatrix nominal = MakeNominalGrid(CountX, CountY, GridOriginX, GridOriginY, pitch);
  if (!Map.SetPoints(nominal, points)) return fail();
  return true;
}

bool TImgTab::Contains(float x, float y) const {
  if (!Map.IsValid()) return false;
  const mTRect &r = Map.GetRange();
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

std::ostream &TImgTab::WriteStream(std::ostream &out, const TImgTab &tab) {
  WriteRecord(out, tab, tab.Map.GetSource());
  return out;
}

std::istream &TImgTab::ReadStream(std::istream &in, TImgTab &tab) {
  if (!in) return in;
  // Reads into a separate table first, so a damaged record sets failbit and leaves tab alone. The
  // grid counts, pitches and resolutions of tab are not in the stream and keep their values.
  std::unique_ptr<TImgTab> read = ReadRecord(in);
  if (!read) {
    in.setstate(std::ios::failbit);
    return in;
  }
  tab.Picture = std::move(read->Picture);
  tab.Map = read->Map;
  tab.NominalOriginX = read->NominalOriginX;
  tab.NominalOriginY = read->NominalOriginY;
  return in;
}

// ------------------------------------------------------------------ TImgTabs

TImgTabs::TImgTabs() : TMapArr<TImgTab *>(250, 0, 250, 0) {}

TImgTabs::~TImgTabs() { Flush(); }

// Drops the pointers without deleting the tables, so a caller that still needs or must free them
// has to hold them elsewhere. Flush deletes them first.
void TImgTabs::ReleaseAll() { TMapArr<TImgTab *>::Clear(); }

int TImgTabs::Delete(int i) {
  if (i < 0 || i >= GetCount()) return -1;
  delete *At(i);
  return TMapArr<TImgTab *>::Delete(i);
}

void TImgTabs::Clear() { Flush(); }

bool TImgTabs::Flush() {
  for (int i = 0; i < GetCount(); ++i) delete *At(i);
  ReleaseAll();
  lastSample = 0;
  return true;
}

bool TImgTabs::SetAxis(const TMatrix &m) {
  for (int i = 0; i < GetCount(); ++i) {
    TImgTab *t = *At(i);
    if (t && t->IsValid()) t->SetAxis(m);
  }
  GetRange();
  return true;
}

bool TImgTabs::MakeGridTable(float rx, float ry, int i) {
  if (i < 0 || i >= GetCount() || !*At(i)) return false;
  TImgTab *t = *At(i);
  t->MakeGridTable(rx, ry);
  Current = t->GridInfo();
  GetRange();
  return true;
}

bool TImgTabs::SetUnitScale(float sx, float sy) {
  for (int i = 0; i < GetCount(); ++i) {
    TImgTab *t = *At(i);
    if (!t) continue;
    t->SetUnitScale(sx, sy);
    Current = t->GridInfo();
  }
  GetRange();
  return true;
}

tagUnit TImgTabs::SetUnitType(tagUnit unit) {
  const tagUnit old = static_cast<tagUnit>(Unit);
  if (unit == old) return old;
  // The factor turns old units into new ones: if one old unit is 25.4 new ones, a world coordinate
  // of 2 becomes 50.8. The old unit is returned so that a caller can switch back.
  const float f = static_cast<float>(LengthUnitFactor(old, unit));
  Unit = static_cast<unsigned char>(unit);
  SetUnitScale(f, f);
  return old;
}

mTRect TImgTabs::GetRange() {
  if (GetCount() == 0) {
    Range = mTRect(-1, -1, 1, 1);
    return Range;
  }
  mTRect r = TMapTable::EmptyRange();
  for (int i = 0; i < GetCount(); ++i) {
    const TImgTab *t = *At(i);
    if (!t) continue;
    const mTRect &m = t->Map.GetRange();
    if (m.left < r.left) r.left = m.left;
    if (m.top < r.top) r.top = m.top;
    if (m.right > r.right) r.right = m.right;
    if (m.bottom > r.bottom) r.bottom = m.bottom;
  }
  Range = r;
  return Range;
}

bool TImgTabs::CountTable(TDibImage *display, bool invert) {
  const int n = GetCount();
  if (n == 0) return false;
  ProgressBegin("CountTab", n, 0);
  for (int i = 0; i < n; ++i) {
    if (!ProgressStep(i, 0)) break;
    TImgTab *t = *At(i);
    if (!t) continue;
    t->CountTable(GridPitch, Threshold, display, i == 0 ? nullptr : &Current, invert);
    if (i == 0) Current = t->GridInfo();
  }
  GetRange();
  ProgressEnd();
  return true;
}

bool TImgTabs::LocateSample(float x, float y, int &table, int &px, int &py) {
  const int n = GetCount();
  if (n == 0) return false;
  if (lastSample >= n || lastSample < 0) lastSample = 0;
  for (int k = 0; k < n; ++k) {
    // Starts at the table that served last and wraps round: with n = 4 and lastSample = 2 the
    // order is 2, 3, 0, 1. Neighbouring points tend to fall in the same table, and where tables
    // overlap the last one used wins.
    const int i = (lastSample + k) % n;
    TImgTab *t = *At(i);
    if (!t) continue;
    // A lone table is used even beyond its fitted range; with several, the range decides which one
    // may answer.
    if (n > 1 && !t->Contains(x, y)) continue;
    float u = 0, v = 0;
    if (!t->Map.Map(x, y, u, v)) continue;
    if (!t->Picture) continue;
    // The nearest pixel: u + 0.5 and v + 0.5 truncated toward zero, so a
    // point less than half a pixel before the first column or row samples
    // it. Also refuses results that are not finite.
    const double fx = static_cast<double>(u) + 0.5, fy = static_cast<double>(v) + 0.5;
    if (!(fx > -1 && fy > -1 && fx < t->Picture->GetWidth() && fy < t->Picture->GetHeight())) continue;
    lastSample = i;
    table = i;
    // Both casts cut toward zero. With u = -1.4, fx = -0.9 gives column 0; in a width of 640, u =
    // 639.4 gives 639.9 and column 639, while 639.5 has been refused.
    px = static_cast<int>(fx);
    py = static_cast<int>(fy);
    return true;
  }
  return false;
}

TRGBPixel TImgTabs::SamplePixel(float x, float y) {
  int t = 0, px = 0, py = 0;
  if (!LocateSample(x, y, t, px, py)) return kBlackPixel;
  return (*At(t))->Picture->GetPixelRGB(px, py);
}

namespace {

void PushBits(std::vector<std::uint64_t> &key, double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  key.push_back(b);
}

void PushMatrix(std::vector<std::uint64_t> &key, const TMatrix &m) {
  key.push_back(static_cast<std::uint64_t>(m.GetRows()) << 32 | static_cast<std::uint32_t>(m.GetCols()));
  for (int r = 0; r < m.GetRows(); ++r)
    for (int c = 0; c < m.GetCols(); ++c) PushBits(key, m[r][c]);
}

void PushPoint(std::vector<std::uint64_t> &key, const TPoint3D &p) {
  PushBits(key, p.x), PushBits(key, p.y), PushBits(key, p.z);
}

}  // namespace

// Gathers what LocateSample's answers depend on, so an equal key means that the stored places
// still hold. Pixel values are left out: the map holds places, and colours are fetched anew. An
// empty key means that the map cannot be used.
std::vector<std::uint64_t> TImgTabs::SampleKey(float x0, float y0, float size, int w, int h) {
  std::vector<std::uint64_t> key;
  const int n = GetCount();
  // The map stores a table index in one byte and keeps 0xFF for no table, so sets of 255 or more
  // tables go without it.
  if (n >= 0xFF) return key;
  PushBits(key, x0), PushBits(key, y0), PushBits(key, size);
  key.push_back(static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h));
  key.push_back(Unit);
  // Brought into range the way LocateSample does it, so that the key holds the real starting
  // table.
  key.push_back(static_cast<std::uint64_t>(lastSample >= n || lastSample < 0 ? 0 : lastSample));
  key.push_back(static_cast<std::uint64_t>(n));
  for (int i = 0; i < n; ++i) {
    const TImgTab *t = *At(i);
    key.push_back(reinterpret_cast<std::uintptr_t>(t));
    if (!t) continue;
    const TImgPic *pic = t->Picture.get();
    key.push_back(reinterpret_cast<std::uintptr_t>(pic));
    if (pic) {
      // Column and row share 32 bits in the map, 16 each.
      if (pic->GetWidth() > 0xFFFF || pic->GetHeight() > 0xFFFF) return {};
      key.push_back(static_cast<std::uint64_t>(pic->GetWidth()) << 32 | static_cast<std::uint32_t>(pic->GetHeight()));
    }
    const TFunTable &m = t->Map;
    key.push_back(m.IsValid() ? 1 : 0);
    const mTRect &r = m.GetRange();
    PushBits(key, r.left), PushBits(key, r.top), PushBits(key, r.right), PushBits(key, r.bottom);
    PushPoint(key, m.GetOriginR()), PushPoint(key, m.GetScaleR());
    PushPoint(key, m.GetOriginZ()), PushPoint(key, m.GetScaleZ());
    PushMatrix(key, m.GetCoefR());
    PushMatrix(key, m.GetCoefZ());
  }
  return key;
}

std::unique_ptr<TBmp24> TImgTabs::RenderWorld(float x0, float y0, float size, int w, int h,
                                              bool withPicture) {
  if (w < 1 || h < 1 || !SanePictureSize(w, h)) return nullptr;
  // Every pixel is written below: the block is only set where rows pad it
  // (white, as a new picture has it).
  auto pic = std::make_unique<TBmp24>(w, h, 0);
  if (pic->IsEmpty()) return nullptr;
  TRGBPixel *const *rows = pic->Rows();
  if (pic->GetCols() > w)
    for (int j = 0; j < h; ++j)
      std::memset(static_cast<void *>(rows[j] + w), 0xFF, static_cast<std::size_t>(pic->GetCols() - w) * 3);
  if (!withPicture) {
    for (int j = 0; j < h; ++j) std::memset(static_cast<void *>(rows[j]), Background, static_cast<std::size_t>(w) * 3);
    return pic;
  }
  std::vector<std::uint64_t> key = SampleKey(x0, y0, size, w, h);
  if (key.empty()) {  // sampled point by point
    for (int j = 0; j < h; ++j) {
      // Row 0 is the top of the picture while y0 is its lowest world y: with h = 100, j = 0 fills
      // row 99.
      TRGBPixel *row = rows[h - 1 - j];
      const float wy = y0 + static_cast<float>(j) * size;
      for (int i = 0; i < w; ++i) row[i] = SamplePixel(x0 + static_cast<float>(i) * size, wy);
    }
    return pic;
  }
  TSampleMap &map = sampleMap_;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (map.key != key) {
    // Cleared before the arrays are touched: if an allocation throws, the old key must not vouch
    // for half-built arrays.
    map.key.clear();
    map.table.assign(count, 0xFF);
    map.at.assign(count, 0);
    std::size_t k = 0;
    for (int j = 0; j < h; ++j) {
      const float wy = y0 + static_cast<float>(j) * size;
      for (int i = 0; i < w; ++i, ++k) {
        int t = 0, px = 0, py = 0;
        if (!LocateSample(x0 + static_cast<float>(i) * size, wy, t, px, py)) continue;
        map.table[k] = static_cast<std::uint8_t>(t);
        // Row in the high half, column in the low: py = 3 and px = 5 give 3 * 65536 + 5 = 196613.
        map.at[k] = static_cast<std::uint32_t>(py) << 16 | static_cast<std::uint32_t>(px);
      }
    }
    map.lastSample = lastSample;
    map.key = std::move(key);
  }
  // A reused map leaves lastSample where the sampling would have left it, so later searches start
  // from the same table either way.
  lastSample = map.lastSample;
  // The pictures' rows, by table.
  const int n = GetCount();
  // Row pointers are looked up once per table, which spares a type test for each pixel. A table
  // left null in both lists goes through GetPixelRGB.
  std::vector<TRGBPixel *const *> colour(static_cast<std::size_t>(n), nullptr);
  std::vector<unsigned char *const *> grey(static_cast<std::size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    TImgPic *p = (*At(i)) ? (*At(i))->Picture.get() : nullptr;
    if (auto *c = dynamic_cast<TBmp24 *>(p); c && !c->IsEmpty()) colour[static_cast<std::size_t>(i)] = c->Rows();
    if (auto *g = dynamic_cast<TImg *>(p); g && !g->IsEmpty()) grey[static_cast<std::size_t>(i)] = g->Rows();
  }
  const std::uint8_t *__restrict table = map.table.data();
  const std::uint32_t *__restrict at = map.at.data();
  for (int j = 0; j < h; ++j) {
    TRGBPixel *__restrict row = rows[h - 1 - j];
    for (int i = 0; i < w; ++i, ++table, ++at) {
      const std::uint8_t t = *table;
      if (t == 0xFF) {
        row[i] = kBlackPixel;
        continue;
      }
      // No bounds test here: LocateSample checked the place against the picture's size, and that
      // size is part of the key.
      const int px = static_cast<int>(*at & 0xFFFF), py = static_cast<int>(*at >> 16);
      if (TRGBPixel *const *c = colour[t])
        row[i] = c[py][px];
      else if (unsigned char *const *g = grey[t])
        row[i] = TRGBPixel::FromGray(g[py][px]);
      else
        row[i] = (*At(t))->Picture->GetPixelRGB(px, py);
    }
  }
  return pic;
}

std::unique_ptr<TBmp24> TImgTabs::RenderRect(mTRect &rect, int w, int h, bool withPicture,
                                             float *sizeOut) {
  if (w < 1 && h < 1) return nullptr;
  if (!IsFiniteRect(rect)) return nullptr;
  const float dx = std::fabs(rect.right - rect.left), dy = std::fabs(rect.bottom - rect.top);
  float size = 0;
  if (w >= 1 && h >= 1) {
    // The larger world size per pixel wins, so the whole rectangle fits: 8 x 4 into 64 x 64 pixels
    // gives 0.125 and 0.0625, and size = 0.125.
    const float sx = dx / static_cast<float>(w), sy = dy / static_cast<float>(h);
    size = sx > sy ? sx : sy;
  } else if (w >= 1) {
    size = dx / static_cast<float>(w);
  } else {
    size = dy / static_cast<float>(h);
  }
  if (!(size > 0) || !std::isfinite(size)) return nullptr;
  if (h < 1) {
    const double nh = static_cast<double>(dy) / static_cast<double>(size);
    // Tested before the cast, because converting a double beyond the range of int is undefined.
    if (!(nh < kMaxPictureSide + 1.0)) return nullptr;
    h = static_cast<int>(nh);
  } else if (w < 1) {
    const double nw = static_cast<double>(dx) / static_cast<double>(size);
    if (!(nw < kMaxPictureSide + 1.0)) return nullptr;
    w = static_cast<int>(nw);
  }
  if (w < 1 || h < 1 || !SanePictureSize(w, h)) return nullptr;
  const float cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  const float halfW = static_cast<float>(w) * size / 2, halfH = static_cast<float>(h) * size / 2;
  // The caller gets back the area the pixels cover, centred on the old middle: the 8 x 4 above
  // becomes 8 x 8. Left and right come back in order even if they were swapped.
  rect = mTRect(cx - halfW, cy - halfH, cx + halfW, cy + halfH);
  if (sizeOut) *sizeOut = size;
  return RenderWorld(rect.left, rect.top, size, w, h, withPicture);
}

std::unique_ptr<TBmp24> TImgTabs::RenderRectAt(const mTRect &rect, float size, bool withPicture) {
  if (!(size > 0) || !std::isfinite(size) || !IsFiniteRect(rect)) return nullptr;
  // Here size is fixed and the pixel count gives way: 10 units at 0.25 give 40.5, cut to 40. A
  // zero or reversed side falls to 1 pixel below.
  const double fw = static_cast<double>(rect.right - rect.left) / size + 0.5;
  const double fh = static_cast<double>(rect.bottom - rect.top) / size + 0.5;
  if (!(fw < kMaxPictureSide + 1.0) || !(fh < kMaxPictureSide + 1.0)) return nullptr;
  int w = fw >= 1 ? static_cast<int>(fw) : 1;
  int h = fh >= 1 ? static_cast<int>(fh) : 1;
  return RenderWorld(rect.left, rect.top, size, w, h, withPicture);
}

std::ostream &TImgTabs::WriteStream(std::ostream &out, TImgTabs &set) {
  // Records gather in memory first, so a cancel or a null table sets badbit without leaving half a
  // set in out.
  std::ostringstream buf(std::ios::binary);
  TBinWriter w(buf);
  const int n = set.GetCount();
  w.I16(static_cast<std::int16_t>(n));
  w.I16(set.Threshold);
  w.F32(set.GridPitch);
  bool ok = n <= 32767;
  ProgressBegin("Save ImgTab", n, 0);
  for (int i = 0; ok && i < n; ++i) {
    if (!ProgressStep(i, 0)) {
      ok = false;
      break;
    }
    const TImgTab *t = *set.At(i);
    if (!t) {
      ok = false;
      break;
    }
    WriteRecord(buf, *t, t->Map.IsValid() ? SourceAtIdentity(t->Map) : t->Map.GetSource());
  }
  ProgressEnd();
  w.I16(set.Unit);
  if (!ok || !buf) {
    out.setstate(std::ios::badbit);
    return out;
  }
  const std::string bytes = buf.str();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out;
}

std::istream &TImgTabs::ReadStream(std::istream &in, TImgTabs &set) {
  if (!in) return in;
  TSetHeader head;
  std::vector<std::unique_ptr<TImgTab>> tabs;
  if (!ReadSet(in, head, tabs)) {
    in.setstate(std::ios::failbit);
    return in;
  }
  set.Threshold = head.threshold;
  set.GridPitch = head.pitch;
  // Ownership passes once Add has taken the pointer; otherwise the unique_ptr still deletes the
  // table. The new tables join those already in the set.
  for (auto &t : tabs)
    if (set.Add(t.get())) t.release();
  if (head.unit >= 0) set.Unit = static_cast<unsigned char>(head.unit);
  set.GetRange();
  return in;
}

bool TImgTabs::SaveFile(const std::string &fileName) {
  lastError.clear();
  TSafeFileWriter file(fileName, true);
  if (!file.IsOpen()) {
    lastError = LoadMessage(kCannotCreate, {fileName});
    return false;
  }
  WriteStream(file.stream(), *this);
  // The file ends with the unit a second time, after the one in the stream; LoadFile refuses a
  // file without it.
  TBinWriter w(file.stream());
  w.I16(Unit);
  if (!file.stream() || !file.Commit()) {
    lastError = LoadMessage(kNotWritten, {fileName});
    return false;
  }
  return true;
}

bool TImgTabs::LoadFile(const std::string &fileName) {
  lastError.clear();
  if (!FileExists(fileName)) {
    lastError = LoadMessage(kNoSuchFile, {fileName});
    return false;
  }
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) {
    lastError = LoadMessage(kCannotRead, {fileName});
    return false;
  }
  std::istringstream in(bytes, std::ios::binary);
  TSetHeader head;
  std::vector<std::unique_ptr<TImgTab>> tabs;
  bool ok = ReadSet(in, head, tabs);
  int unit2 = -1;
  if (ok) {
    TBinReader r(in);
    unit2 = r.I16();
    ok = r.ok() && r.AtEnd();
  }
  if (!ok) {
    lastError = LoadMessage(kNotATableFile, {fileName});
    return false;
  }
  // The whole file has been read and checked by now, so the old tables may go; a load that fails
  // earlier leaves them in place.
  Flush();
  Threshold = head.threshold;
  GridPitch = head.pitch;
  for (auto &t : tabs)
    if (Add(t.get())) t.release();
  if (head.unit >= 0) Unit = static_cast<unsigned char>(head.unit);
  // The second unit overrides the first when valid; with neither valid, the set keeps the unit it
  // had.
  if (unit2 >= 0 && unit2 < unMax) Unit = static_cast<unsigned char>(unit2);
  GetRange();
  return true;
}
