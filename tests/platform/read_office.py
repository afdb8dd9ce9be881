#!/usr/bin/env python3
"""Prints what a real reader finds in an .xlsx or .docx, as JSON."""
import json
import sys

path = sys.argv[1]
if path.endswith(".xlsx"):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for ws in wb.worksheets:
        cells = {}
        formats = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    cells["%d,%d" % (c.row, c.column)] = c.value
                    if c.number_format != "General":
                        formats["%d,%d" % (c.row, c.column)] = c.number_format
        out["sheets"].append({"name": ws.title, "cells": cells, "formats": formats,
                              "images": len(ws._images)})
else:
    import docx
    d = docx.Document(path)
    out = {"paragraphs": []}
    for p in d.paragraphs:
        sizes = [r.font.size.pt for r in p.runs if r.font.size is not None]
        out["paragraphs"].append({
            "text": p.text,
            "size": sizes[0] if sizes else None,
            "align": None if p.alignment is None else int(p.alignment),
            "pictures": len(p._p.xpath(".//pic:pic")),
        })
    out["images"] = len(d.inline_shapes)
print(json.dumps(out, ensure_ascii=False))
