// Drives the counter reader of a kind with bytes, as the counter target
// does: the bytes arrive chunk bytes at a time between polls, a pedal press
// every fifth poll; card kinds read the bytes from their ports instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/machine/FakeSerialPort.h"

// The counter line's fake port (bound on first use) and what the last run
// wrote to it.
TFakeSerialPort &CounterPort();
bool IsCardKind(int kind);
// The machine module back to its start with the kind selected and every
// axis present; the line empty.
void CounterStart(int kind);
void CounterRun(int kind, std::size_t chunk, const std::uint8_t *bytes, std::size_t n);
