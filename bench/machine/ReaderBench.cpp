// Reply lines of the Acurite / Korvel box through the serial line's ring and
// the move reader: lines per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "machine/readers/Readers.h"
#include "platform/serialport.h"

namespace {

// A port that hands out a prepared block.
class TBlockPort final : public TSerialPort {
public:
  std::string block;
  size_t pos = 0;
  bool Open() override { return open_ = true; }
  void Close() override { open_ = false; }
  bool Connected() const override { return open_; }
  int Write(const char *, int n) override { return n; }
  bool WriteWait(const char *, int, int) override { return true; }
  int Read(char *data, int n) override {
    const size_t k = std::min(static_cast<size_t>(n), block.size() - pos);
    block.copy(data, k, pos);
    pos += k;
    return static_cast<int>(k);
  }
  int BytesWaiting() override { return static_cast<int>(block.size() - pos); }
  void Deliver(int n) { NotifyRx(n); }

private:
  bool open_ = false;
};

void BM_AcuriteLines(benchmark::State &state) {
  const int kLines = 1000000;
  TBlockPort port;
  MachineCom.SetComPort(&port);
  MachineCom.Open();
  MachineSetKind(ACURITE, false);
  SetSoundEcho(0);
  // 20 lines of ~28 bytes per delivery stay well inside the ring.
  std::string chunk;
  for (int i = 0; i < 20; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "X %.4f Y %.4f Z %.4f\r", 12.3456 + i, -6.5 - i, 1.25 * i);
    chunk += buf;
  }
  for (auto _ : state) {
    for (int sent = 0; sent < kLines; sent += 20) {
      port.block = chunk;
      port.pos = 0;
      port.Deliver(static_cast<int>(chunk.size()));
      AcuriteRead();
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);
  MachineCom.SetComPort(nullptr);
}
BENCHMARK(BM_AcuriteLines)->Unit(benchmark::kMillisecond);

}  // namespace
