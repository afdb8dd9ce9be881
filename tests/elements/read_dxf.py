#!/usr/bin/env python3
"""Reads a DXF file with ezdxf and prints one line per model-space entity:
POINT x y z / LINE x1 y1 z1 x2 y2 z2 / CIRCLE x y z r / ARC x y z r a0 a1,
other entities by their type alone. Exit code 2 when the file cannot be read,
3 when ezdxf is missing."""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the reader's own message goes to stderr
        print(exc, file=sys.stderr)
        return 2
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "POINT":
            values = list(e.dxf.location)
        elif kind == "LINE":
            values = list(e.dxf.start) + list(e.dxf.end)
        elif kind == "CIRCLE":
            values = list(e.dxf.center) + [e.dxf.radius]
        elif kind == "ARC":
            values = list(e.dxf.center) + [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        else:
            values = []
        print(" ".join([kind] + [repr(float(v)) for v in values]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
