#!/usr/bin/env python3
"""Draws the tool-button pictures of the main window as small SVG files in
resources/icons (32 x 32, dark strokes, measured points in red). Run it again
after changing a picture; the SVG files are kept in the repository."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'resources', 'icons')
INK = '#1b3b8a'
PT = '#d01c1c'
GRN = '#1c8c2c'
GREY = '#707070'


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            '<g fill="none" stroke-linecap="round" stroke-linejoin="round">' + body + '</g></svg>\n')


def line(x1, y1, x2, y2, c=INK, w=2, dash=None):
    d = f' stroke-dasharray="{dash}"' if dash else ''
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{c}" stroke-width="{w}"{d}/>'


def circle(cx, cy, r, c=INK, w=2, fill='none', dash=None):
    d = f' stroke-dasharray="{dash}"' if dash else ''
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" stroke="{c}" stroke-width="{w}" fill="{fill}"{d}/>'


def path(d, c=INK, w=2, fill='none'):
    return f'<path d="{d}" stroke="{c}" stroke-width="{w}" fill="{fill}"/>'


def rect(x, y, w_, h, c=INK, w=2, fill='none', rx=0):
    return f'<rect x="{x}" y="{y}" width="{w_}" height="{h}" rx="{rx}" stroke="{c}" stroke-width="{w}" fill="{fill}"/>'


def text(x, y, s, size=11, c=INK, weight='bold', anchor='middle'):
    s = s.replace('&', '&amp;').replace('<', '&lt;')
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="{c}" stroke="none" text-anchor="{anchor}">{s}</text>')


def pt(x, y, c=PT):
    return line(x - 2.5, y, x + 2.5, y, c, 1.6) + line(x, y - 2.5, x, y + 2.5, c, 1.6)


def dot(x, y, c=PT, r=2):
    return circle(x, y, r, c, 1, fill=c)


def arrow(x1, y1, x2, y2, c=INK, w=1.6, head=3.5):
    a = math.atan2(y2 - y1, x2 - x1)
    h1 = (x2 - head * math.cos(a - 0.5), y2 - head * math.sin(a - 0.5))
    h2 = (x2 - head * math.cos(a + 0.5), y2 - head * math.sin(a + 0.5))
    return (line(x1, y1, x2, y2, c, w) +
            path(f'M{h1[0]:.1f} {h1[1]:.1f} L{x2} {y2} L{h2[0]:.1f} {h2[1]:.1f}', c, w))


def axes(ox=7, oy=25, hx=INK, hy=INK):
    return arrow(ox, oy, 28, oy, hx, 1.8) + arrow(ox, oy, ox, 4, hy, 1.8)


def magnifier(extra=''):
    return circle(13, 13, 8) + line(19, 19, 28, 28, INK, 3.5) + extra


def frame(extra=''):
    return rect(3, 3, 26, 26, GREY, 1.5, '#f4f6fb', 3) + extra


def page(label, colour):
    return (path('M7 3 H20 L26 9 V29 H7 Z', INK, 1.6, '#ffffff') + path('M20 3 V9 H26', INK, 1.4) +
            text(16.5, 24, label, 9 if len(label) > 1 else 12, colour))


def cube(label):
    return (path('M6 12 L14 8 L26 11 L26 24 L18 28 L6 24 Z', GREY, 1.2, '#eef2fb') +
            path('M6 12 L18 15 L26 11 M18 15 V28', GREY, 1.2) + text(16, 23, label, 8 if len(label) > 2 else 10))


def folder(extra=''):
    return path('M3 9 H11 L13 11 H27 V26 H3 Z', '#9a6a10', 1.6, '#f6d77a') + extra


def disk(extra=''):
    return (path('M5 4 H24 L28 8 V28 H5 Z', INK, 1.6, '#dfe7f7') + rect(9, 4, 12, 8, INK, 1.2, '#ffffff') +
            rect(9, 17, 15, 11, INK, 1.2, '#ffffff') + extra)


def table_grid(x=12, y=13, n=3, s=4.5):
    out = ''
    for i in range(n + 1):
        out += line(x, y + i * s, x + n * s, y + i * s, INK, 1) + line(x + i * s, y, x + i * s, y + n * s, INK, 1)
    return out


def speaker(on):
    body = path('M5 12 H10 L17 6 V26 L10 20 H5 Z', INK, 1.6, '#dfe7f7')
    if on:
        return body + path('M21 11 Q25 16 21 21', INK, 1.8) + path('M24 8 Q30 16 24 24', INK, 1.8)
    return body + line(21, 11, 29, 21, PT, 2.2) + line(29, 11, 21, 21, PT, 2.2)


def struck(body, off):
    return body + (line(4, 28, 28, 4, PT, 2.5) if off else '')


I = {}
# ---- elements
I['spdPoint'] = circle(16, 16, 7, INK, 1.2, dash='2 2') + pt(16, 16) + dot(16, 16, PT, 1.5)
I['spdMidPP'] = line(5, 24, 27, 8, GREY, 1.2, '2 2') + pt(5, 24) + pt(27, 8) + dot(16, 16, INK, 3)
I['spdMidPLin'] = line(3, 26, 29, 18, INK) + pt(13, 6) + line(13, 6, 15.5, 23, GREY, 1.4, '2 2') + arrow(13, 9, 15, 20, GRN, 1.3)
I['spdLine'] = line(4, 25, 28, 7) + pt(7, 23) + pt(25, 9)
I['spdLeastLine'] = line(3, 24, 29, 10) + pt(6, 21) + pt(12, 21) + pt(18, 14) + pt(25, 13)
I['spdLeastCircle'] = circle(16, 16, 10) + pt(16, 6) + pt(26, 16) + pt(9, 23) + pt(8, 10)
I['spdArc'] = path('M5 24 A12 12 0 0 1 27 24') + pt(5, 24) + pt(16, 12) + pt(27, 24)
I['spdSpline'] = path('M3 22 C9 4, 14 4, 16 16 S 24 28, 29 10') + pt(3, 22) + pt(10, 10) + pt(20, 22) + pt(29, 10)
I['spdSphere'] = circle(16, 16, 11, INK, 2, '#e6ecfa') + path('M5 16 A11 4 0 0 0 27 16', INK, 1.2) + path('M5 16 A11 4 0 0 1 27 16', GREY, 1, ) + dot(12, 11, '#ffffff', 2.5)
I['spdPlane'] = path('M4 22 L12 9 H28 L20 22 Z', INK, 2, '#e6ecfa')
I['spdLinLin'] = line(3, 26, 29, 8) + line(3, 8, 29, 26) + dot(16, 17, PT, 2.5)
I['spdLinCir'] = circle(17, 17, 9) + line(2, 20, 30, 12) + dot(8.5, 17.6, PT) + dot(25.6, 12.8, PT)
I['spdCirCir'] = circle(12, 16, 8) + circle(21, 16, 8) + dot(16.5, 9.5, PT) + dot(16.5, 22.5, PT)
I['spdCirCirL'] = circle(9, 19, 6) + circle(23, 13, 6) + arrow(11, 18, 21, 14, GRN, 1.4) + arrow(21, 14, 11, 18, GRN, 1.4) + dot(9, 19, PT, 1.5) + dot(23, 13, PT, 1.5)
I['spdRectangle'] = rect(5, 8, 22, 16) + pt(16, 16) + line(5, 8, 27, 24, GREY, 1, '2 2') + line(27, 8, 5, 24, GREY, 1, '2 2')
I['spdPointCir'] = circle(19, 19, 8) + pt(4, 6) + line(4, 6, 28, 13.5, INK, 1.6) + dot(19.6, 11, PT)
I['spdLinCir1'] = line(3, 6, 29, 6) + circle(16, 21, 7) + arrow(16, 14, 16, 7, GRN, 1.4) + arrow(16, 7, 16, 14, GRN, 1.4)
I['spdIILine'] = line(3, 9, 29, 9) + line(3, 23, 29, 23) + arrow(16, 11, 16, 21, GRN, 1.5) + arrow(16, 21, 16, 11, GRN, 1.5)
I['spdLinLinMid'] = line(4, 28, 28, 6) + line(4, 28, 28, 28) + line(4, 28, 29, 16, PT, 1.8, '3 2')

# ---- coordinate systems (name pictures and the glyphs of the two axis kinds)
def axis_pic(kind, hl=None):
    hx = PT if hl == 0 else INK
    hy = PT if hl == 1 else INK
    a = axes(7, 25, hx, hy)
    if kind == 'TriXY':
        return a + pt(12, 19) + pt(22, 19) + pt(13, 9)
    if kind == 'TriOrg':
        return a + circle(7, 25, 3.5, PT, 1.6) + pt(20, 18) + pt(12, 10)
    if kind == 'MidPP':
        return a + pt(11, 13) + pt(25, 13) + dot(18, 13, GRN, 2.5)
    if kind == 'LinLin':
        return a + line(11, 8, 27, 20, GRN, 1.6) + line(11, 20, 27, 8, GRN, 1.6) + dot(19, 14, PT, 2)
    if kind == 'Translate':
        return a + pt(22, 12) + arrow(21, 13, 9, 23, GRN, 1.5)
    if kind == 'Rotate':
        return a + path('M22 25 A15 15 0 0 0 18 14', GRN, 1.6) + arrow(19.5, 16, 18, 14, GRN, 1.6) + line(7, 25, 26, 12, GREY, 1.3, '2 2')
    return ''


for name, kind in [('spdAxisTriXY', 'TriXY'), ('spdAxisTriOrg', 'TriOrg'), ('spdAxisMidPP', 'MidPP'),
                   ('spdAxisLinLin', 'LinLin'), ('spdAxisTranslate', 'Translate'), ('spdAxisRotate', 'Rotate')]:
    I[name] = axis_pic(kind)
I['spdAxisOringe'] = axes() + path('M14 18 L20 12 L26 18 V25 H14 Z', PT, 1.6, '#fde3e3')
for g0, kind in [(12, 'LinLin'), (14, 'MidPP'), (16, 'Rotate'), (18, 'TriOrg'), (20, 'TriXY')]:
    I['glyph%02d' % g0] = axis_pic(kind, 0) + text(26, 31, 'X', 7, PT)
    I['glyph%02d' % (g0 + 1)] = axis_pic(kind, 1) + text(3, 8, 'Y', 7, PT, anchor='start')

# ---- input methods and display
I['spdDotPoint'] = path('M6 4 L6 24 L11 19 L15 28 L18 26 L14 18 L21 18 Z', INK, 1.6, '#ffffff') + pt(25, 8)
I['spdPastRead'] = path('M24 22 A9 9 0 1 0 10 12', INK, 2) + arrow(11, 6, 10, 12, INK, 2) + pt(24, 22)
I['spdZoomWindow'] = magnifier(rect(9, 10, 8, 6, PT, 1.4))
I['spdZoomIn'] = magnifier(line(9, 13, 17, 13, INK, 2) + line(13, 9, 13, 17, INK, 2))
I['spdZoomOut'] = magnifier(line(9, 13, 17, 13, INK, 2))
I['spdPan'] = (arrow(16, 16, 16, 3) + arrow(16, 16, 16, 29) + arrow(16, 16, 3, 16) + arrow(16, 16, 29, 16))
I['spdZoomAll'] = (path('M3 10 V3 H10 M22 3 H29 V10 M29 22 V29 H22 M10 29 H3 V22', INK, 2) + circle(16, 16, 5, PT, 1.6))
I['spdSqrPoint'] = frame(line(8, 16, 24, 16, PT, 2) + line(16, 8, 16, 24, PT, 2))
I['spdSqrPoint1'] = frame(line(8, 14, 22, 14, PT, 2) + line(15, 7, 15, 21, PT, 2) + text(25, 28, 'B', 9))
I['spdSqrCircle'] = frame(circle(16, 16, 8, PT, 2) + pt(16, 16, INK))
I['spdSqrCircle1'] = frame(circle(15, 15, 7, PT, 2) + text(25, 28, 'B', 9))
I['spdSqrLine'] = frame(line(6, 22, 26, 10, PT, 2.2))
I['spdSqrBSpline'] = frame(path('M6 22 C10 6, 18 26, 26 9', PT, 2.2))
I['spdSqrRun'] = frame(path('M11 9 L23 16 L11 23 Z', GRN, 1.6, '#c8f0c8'))
I['spdSqrRunTest'] = frame(path('M8 17 L14 23 L25 9', GRN, 3))
I['spdSqrInverse'] = rect(4, 4, 24, 24, INK, 1.6, '#ffffff') + path('M4 4 H28 L4 28 Z', INK, 1, '#1b1b1b')
I['spdCorrectSet'] = rect(3, 11, 26, 10, INK, 1.6, '#fff3c8') + ''.join(line(6 + 4 * i, 11, 6 + 4 * i, 15 if i % 2 else 17, INK, 1.2) for i in range(6))
I['spdCorrectSetH'] = arrow(16, 16, 3, 16, PT) + arrow(16, 16, 29, 16, PT) + line(3, 8, 3, 24, INK) + line(29, 8, 29, 24, INK)
I['spdCorrectSetV'] = arrow(16, 16, 16, 3, PT) + arrow(16, 16, 16, 29, PT) + line(8, 3, 24, 3, INK) + line(8, 29, 24, 29, INK)
I['spdCorrectVideo'] = (rect(3, 10, 19, 14, INK, 1.6, '#dfe7f7') + path('M22 14 L29 10 V24 L22 20 Z', INK, 1.6, '#dfe7f7') +
                        text(12.5, 21, 'px', 8, PT))
# ---- output
I['spdDxf'] = page('DXF', PT)
I['spdWord'] = page('W', '#1d4fb0')
I['spdExcel'] = page('X', GRN)
I['spdPrint'] = (rect(8, 4, 16, 9, INK, 1.4, '#ffffff') + rect(3, 12, 26, 11, INK, 1.6, '#dfe7f7') +
                 rect(8, 19, 16, 10, INK, 1.4, '#ffffff') + dot(25, 16, GRN, 1.5))
# ---- switches (glyph numbers of the image list)
I['glyph00'] = text(16, 22, 'Aa', 15)
I['glyph01'] = struck(text(16, 22, 'Aa', 15, GREY), True)
I['glyph06'] = speaker(True)
I['glyph07'] = speaker(False)
I['glyph22'] = pt(16, 16, PT) + line(6, 16, 26, 16, PT, 2.4) + line(16, 6, 16, 26, PT, 2.4)
I['glyph23'] = struck(line(6, 16, 26, 16, GREY, 2.4) + line(16, 6, 16, 26, GREY, 2.4), True)
I['glyph24'] = rect(3, 5, 20, 15, INK, 1.6, '#10301a') + text(13, 16, '0.0', 7, '#20e020') + path('M20 14 L20 29 L24 25 L27 31 L29 30 L26 24 L31 24 Z', INK, 1.2, '#ffffff')
I['glyph25'] = struck(rect(3, 5, 20, 15, GREY, 1.6, '#dddddd') + path('M20 14 L20 29 L24 25 L27 31 L29 30 L26 24 L31 24 Z', GREY, 1.2, '#ffffff'), True)
I['glyph26'] = ''.join(line(4 + 6 * i, 4, 4 + 6 * i, 28, GREY, 1) + line(4, 4 + 6 * i, 28, 4 + 6 * i, GREY, 1) for i in range(5)) + axes(7, 25)
I['glyph27'] = struck(''.join(line(4 + 6 * i, 4, 4 + 6 * i, 28, '#bbbbbb', 1) + line(4, 4 + 6 * i, 28, 4 + 6 * i, '#bbbbbb', 1) for i in range(5)), True)
I['glyph04'] = path('M3 16 Q16 4 29 16 Q16 28 3 16 Z', INK, 1.8, '#ffffff') + circle(16, 16, 4.5, INK, 1.6, '#1b3b8a') + text(26, 30, 'on', 7, GRN)
I['glyph05'] = struck(path('M3 16 Q16 4 29 16 Q16 28 3 16 Z', GREY, 1.8, '#ffffff') + circle(16, 16, 4.5, GREY, 1.6), True)
I['glyph08'] = text(16, 21, 'mm', 13)
I['glyph09'] = text(16, 21, 'inch', 10)
I['glyph37'] = text(16, 21, '\u00b5m', 13)
I['glyph38'] = text(16, 21, 'mil', 12)
I['glyph10'] = text(16, 21, "\u00b0'\"", 14)
I['glyph11'] = text(16, 21, '12.5\u00b0', 9)
I['spdMMInch'] = I['glyph08']
I['spdAngle'] = I['glyph11']
I['spdSound'] = I['glyph06']
I['spdPixelSize'] = I['glyph26']
I['spdTextDraw'] = I['glyph00']
I['spdMark'] = I['glyph22']
I['spdMouseDsp'] = I['glyph24']
I['spdDemo'] = I['glyph05']
I['spdKeyIn'] = (rect(2, 9, 28, 16, INK, 1.6, '#eef2fb') +
                 ''.join(rect(5 + 5 * i, 12 + 5 * j, 3.5, 3, INK, 0.8, '#ffffff') for i in range(5) for j in range(2)) +
                 rect(9, 21, 14, 2.5, INK, 0.8, '#ffffff'))
# ---- calibration tables and pictures
for i in range(1, 6):
    I['spdTab%d' % i] = rect(4, 4, 24, 24, GREY, 1.2, '#fff8dc', 2) + table_grid(6, 7, 2, 5) + text(22, 26, str(i), 13, PT)
I['spdTabLoad'] = folder(table_grid(13, 13, 3, 4))
I['spdTabSave'] = disk(table_grid(12, 18, 2, 4.5))
I['spdLoadPic'] = folder(path('M9 24 L15 16 L19 21 L22 18 L26 24 Z', GRN, 1.2, '#a8e0a8') + dot(21, 15, '#e0a000', 2))
I['spdBackground'] = (rect(3, 5, 26, 22, INK, 1.6, '#dff0ff') + path('M3 27 L12 15 L18 22 L22 18 L29 27 Z', GRN, 1.2, '#a8e0a8') +
                      dot(23, 11, '#e0a000', 3))
# ---- document
I['spdLoadObj'] = folder(pt(17, 18) + circle(17, 18, 5, INK, 1.4))
I['spdSaveObj'] = disk(circle(16.5, 22.5, 3.5, INK, 1.2) + pt(16.5, 22.5))
I['spdClearObj'] = (rect(5, 4, 18, 24, INK, 1.4, '#ffffff') + ''.join(line(8, 9 + 4 * i, 20, 9 + 4 * i, GREY, 1.2) for i in range(5)) +
                    line(14, 14, 29, 29, PT, 3) + line(29, 14, 14, 29, PT, 3))
I['spdObjDelete'] = circle(12, 12, 6) + pt(12, 12) + line(18, 18, 28, 28, PT, 3) + line(28, 18, 18, 28, PT, 3)
I['spdFormData'] = (rect(5, 3, 22, 26, INK, 1.6, '#ffffff') + rect(8, 6, 16, 5, INK, 1, '#dfe7f7') +
                    ''.join(line(8, 15 + 4 * i, 24, 15 + 4 * i, GREY, 1.2) for i in range(3)))
# ---- part program
I['spdPlay'] = path('M9 5 L26 16 L9 27 Z', GRN, 2, '#c8f0c8')
I['spdContinuous'] = path('M6 7 L18 16 L6 25 Z', GRN, 1.8, '#c8f0c8') + path('M22 8 A8 8 0 1 1 22 24', INK, 1.8) + arrow(23, 22, 21, 24.5, INK, 1.8)
I['spdStop'] = rect(7, 7, 18, 18, INK, 2, '#d8d8e8', 2)
I['spdRecording'] = circle(16, 16, 10, '#8a0000', 2, PT)
I['spdClear'] = (''.join(line(5, 7 + 5 * i, 20, 7 + 5 * i, INK, 2) for i in range(4)) +
                 line(17, 17, 29, 29, PT, 3) + line(29, 17, 17, 29, PT, 3))
I['spdRewind'] = (''.join(line(5, 7 + 5 * i, 20, 7 + 5 * i, INK, 2) for i in range(3)) + line(5, 22, 20, 22, PT, 2.4) +
                  arrow(29, 22, 22, 22, PT, 2))
I['spdLoadPrg'] = folder(text(18, 24, 'M', 10))
I['spdSavePrg'] = disk(text(16.5, 27, 'M', 9))
# ---- readout panel
I['spdForce'] = pt(16, 23) + arrow(16, 3, 16, 19, PT, 2.4) + line(7, 28, 25, 28, INK, 2)
I['spdCancel'] = circle(16, 16, 8, GREY, 1.4, dash='2 2') + pt(16, 16) + line(20, 20, 29, 29, PT, 2.6) + line(29, 20, 20, 29, PT, 2.6)
I['spdGrab'] = (rect(3, 9, 26, 18, INK, 1.8, '#dfe7f7', 3) + rect(9, 6, 8, 4, INK, 1.4, '#dfe7f7') +
                circle(16, 18, 6, INK, 1.8, '#ffffff') + circle(16, 18, 2.5, INK, 1, '#1b3b8a'))
# ---- 3D view directions
views = ['Front', 'Rear', 'Left', 'Right', 'Top', 'Bottom', 'YXEqualA', 'YXEqualB', 'YXEqualC', 'YXEqualD',
         'ZXEqualA', 'ZXEqualB', 'ZXEqualC', 'ZXEqualD', 'Equal2A', 'Equal2B', 'Equal2C', 'Equal2D']
short = ['Fr', 'Re', 'Le', 'Ri', 'To', 'Bo', 'YXa', 'YXb', 'YXc', 'YXd', 'ZXa', 'ZXb', 'ZXc', 'ZXd', 'E2a', 'E2b', 'E2c', 'E2d']
for i, s in enumerate(short):
    I['ToolButton%d' % (i + 1)] = cube(s)
# ---- the object tree: the mark of a value that feeds SPC (a small control
# chart: limits dashed red, the centre line, a run of points)
I['spcMark'] = (rect(2, 4, 28, 24, INK, 1.6, '#ffffff', 2) +
                line(4, 9, 28, 9, PT, 1.6, '3 2') + line(4, 23, 28, 23, PT, 1.6, '3 2') +
                line(4, 16, 28, 16, GRN, 1.2) +
                path('M6 17 L11 12 L16 19 L21 13 L26 15', INK, 2.2) +
                dot(11, 12, INK, 1.8) + dot(16, 19, INK, 1.8) + dot(21, 13, INK, 1.8))
# ---- the program
I['orbisk'] = ('<circle cx="16" cy="16" r="14" fill="#1b3b8a" stroke="none"/>' +
               circle(16, 16, 9, '#ffffff', 2) + line(16, 2, 16, 30, '#ffffff', 1.2) + line(2, 16, 30, 16, '#ffffff', 1.2) +
               dot(16, 16, PT, 2.5) + dot(22.4, 9.6, '#ffd040', 1.6) + dot(9.6, 22.4, '#ffd040', 1.6))

os.makedirs(OUT, exist_ok=True)
for name, body in sorted(I.items()):
    with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write(svg(body))
print(len(I), 'pictures')
