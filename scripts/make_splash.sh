#!/usr/bin/env bash
# Makes the shipped splash picture and sound (resources/defaults/desktop.bmp,
# Head.wav). Needs ImageMagick and python3; the results are kept in the repo.
set -euo pipefail
cd "$(dirname "$0")/../resources/defaults"
convert -size 480x270 gradient:'#12305a-#0a1628' \
  -stroke '#7fb3ff' -strokewidth 2 -fill none \
  -draw 'circle 380,135 380,75' -draw 'circle 380,135 380,110' \
  -draw 'line 300,135 460,135' -draw 'line 380,55 380,215' \
  -stroke '#3d6fb0' -strokewidth 1 -draw 'rectangle 290,45 470,225' \
  -stroke none -fill white -font DejaVu-Sans-Bold -pointsize 54 -annotate +28+120 'Orbisk' \
  -fill '#b8d0f0' -font DejaVu-Sans -pointsize 20 -annotate +30+158 'Veltrix 2.5D' \
  -fill '#8aa6cc' -pointsize 13 -annotate +30+240 'Video measuring machine' \
  -type TrueColor BMP3:desktop.bmp
python3 - <<'PY'
import math, struct, wave
rate = 22050
frames = bytearray()
for i in range(int(rate * 0.45)):
    t = i / rate
    env = min(1.0, t / 0.01) * math.exp(-t * 7)
    v = env * (0.55 * math.sin(2 * math.pi * 880 * t) + 0.3 * math.sin(2 * math.pi * 1320 * t))
    frames += struct.pack('<h', int(v * 20000))
with wave.open('Head.wav', 'wb') as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
PY
