"""Writes the README's controls, rendering-type and light-type tables as a script for the
page (the legend, the readout and the buttons' labels), so that the page never holds a
second copy of them.

Usage: readme_tables.py README.md tables.js
"""
import json
import re
import sys


def table_after(lines, header):
    """Rows of the Markdown table whose header row is `header`, as lists of cells."""
    for i, line in enumerate(lines):
        if line.strip() == header:
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                cells = [c.strip().replace("`", "") for c in row.strip().strip("|").split("|")]
                rows.append(cells)
            return rows
    sys.exit(f"readme_tables.py: no table '{header}' in the README")


def control_buttons(controls):
    """The labels of the page's buttons, one a key of the controls table: the key and the
    effect's words without their range, explanation or aside ("R: next rendering type").
    The arrow keys' row gives one button an arrow; keys held for their effect are marked
    so that the button is held too."""
    buttons = []
    for key_cell, effect in controls:
        held = key_cell.endswith(" (held)")
        key = key_cell.removesuffix(" (held)")
        if key == "arrow keys":
            ways = re.match(r"fly (.*) along", effect).group(1).split(", ")
            for arrow, way in zip(["Up", "Down", "Left", "Right"], ways):
                buttons.append({"key": arrow, "label": f"{arrow}: fly {way}", "held": True})
        elif re.fullmatch(r"[A-Z]", key) and effect != "quit":
            words = re.split(r", \d| \(|:", effect)[0]
            buttons.append({"key": key, "label": f"{key}: {words}", "held": held})
    return buttons


def main():
    readme, out = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    tables = {
        "controls": table_after(lines, "| input | effect |"),
        "renderingTypes": dict(table_after(lines, "| type | what it shows |")),
        "lightTypes": dict(table_after(lines, "| light type | meaning |")),
    }
    tables["controlButtons"] = control_buttons(tables["controls"])
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Generated from README.md by web/readme_tables.py.\n")
        f.write("const readmeTables = " + json.dumps(tables, ensure_ascii=False) + ";\n")


main()
