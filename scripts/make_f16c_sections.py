#!/usr/bin/env python3
"""Writes the F-16C wing's Mach table (F16C_WingTable) into the F-16C section assets.

    python3 scripts/make_f16c_sections.py [content folder]

The wing section F16C_WingSection stays as it is; the table repeats its lift curve in one column and its drag curve
in one column per Mach number, raised by the airframe's transonic and supersonic zero-lift drag. The table's surfaces
(the two wing halves) carry the fuselage's share of the zero-lift drag as their section drag already does below the
drag rise. Deterministic: the same section file gives the same output byte for byte; every other asset and comment of
the file is kept.
"""

import json
import math
import os
import sys

SECTIONS = os.path.join("aircraft", "f16c", "F16C_Sections.json")
SECTION = "F16C_WingSection"
TABLE = "F16C_WingTable"

# Zero-lift drag added to the whole aircraft by compressibility, on the kit's wing reference area (30.12 m2), on top
# of what the kit already adds by itself (the wave drag of each surface from its critical Mach number, which peaks
# near Mach 1.05 at about 0.017 for this aircraft and falls to about 0.005 at Mach 2). The shape follows the type's
# published zero-lift drag against Mach (public data of the type): flat to Mach 0.85, a steep rise to Mach 1.1 and
# the peak near Mach 1.2, here 0.042 in all against 0.0156 below the rise, then a slow fall. The values are set so
# that the level top speeds at full afterburner come out at the type's figures with the kit's thrust (estimated).
# So the fall beyond the peak is steeper than the type's: the kit's thrust falls linearly with height and does not
# grow with ram pressure, so at 11 000 m it gives less thrust at Mach 2 than the real engine does. Beyond Mach 2 the
# drag rises again (estimated: the fixed intake spills more air), which holds the top speed there.
DRAG_RISE = [
    (0.85, 0.0),
    (0.90, 0.001),
    (0.95, 0.004),
    (1.00, 0.008),
    (1.05, 0.011),
    (1.10, 0.0125),
    (1.20, 0.0134),
    (1.30, 0.0134),
    (1.40, 0.0130),
    (1.60, 0.0117),
    (1.80, 0.0095),
    (1.90, 0.0082),
    (2.00, 0.0072),
    (2.10, 0.0080),
    (2.20, 0.0088),
    (2.50, 0.0100),
]

# The kit weighs a cell's section drag by the cosine of its leading-edge sweep, 40 degrees on this wing (public data),
# so the section's increment is the aircraft's divided by that cosine.
LEADING_EDGE_SWEEP = 40.0

COMMENT = (
    "Lift and drag of F16C_WingSection by Mach, written by scripts/make_f16c_sections.py: lift in one column (the "
    "section's), drag in one column per Mach number, the section's curve raised by the airframe's transonic and "
    "supersonic zero-lift drag, fuselage included (shape from public data of the type; the fall beyond Mach 1.2 "
    "estimated, see the script)."
)


def is_curve(value):
    return (
        isinstance(value, list)
        and len(value) > 0
        and all(
            isinstance(key, list) and len(key) == 2 and all(isinstance(x, (int, float)) for x in key) for key in value
        )
    )


def dump(value, indent=0):
    """The layout of the content's section files: two-space indent, curves eight keys a line, one curve a block."""
    pad = "  " * indent
    if isinstance(value, dict):
        items = [f"{pad}  {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if is_curve(value):
        keys = [f"[{json.dumps(a)}, {json.dumps(b)}]" for a, b in value]
        lines = [", ".join(keys[i : i + 8]) for i in range(0, len(keys), 8)]
        return "[\n" + ",\n".join(pad + "  " + line for line in lines) + "\n" + pad + "]"
    if isinstance(value, list) and len(value) > 0 and all(is_curve(v) for v in value):
        return "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def table(section):
    scale = 1.0 / math.cos(math.radians(LEADING_EDGE_SWEEP))
    drag = section["dragCurve"]
    columns = [[[a, round(cd + rise * scale, 5)] for a, cd in drag] for _, rise in DRAG_RISE]
    return {
        "m_CL": {"mach": [DRAG_RISE[0][0]], "curves": [section["liftCurve"]]},
        "m_CD": {"mach": [mach for mach, _ in DRAG_RISE], "curves": columns},
    }


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    path = os.path.join(content, SECTIONS)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    assets = doc["assets"]
    assets[TABLE] = table(assets[SECTION])
    doc["//" + TABLE] = COMMENT
    # Comments first, then the assets, as the file is laid out.
    ordered = {k: v for k, v in doc.items() if k != "assets"}
    ordered["assets"] = assets
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(ordered) + "\n")


if __name__ == "__main__":
    main()
