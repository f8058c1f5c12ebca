"""Writes the README's controls, rendering-type and light-type tables as a script for the
page (the legend and the readout), so that the page never holds a second copy of them.

Usage: readme_tables.py README.md tables.js
"""
import json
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


def main():
    readme, out = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    tables = {
        "controls": table_after(lines, "| input | effect |"),
        "renderingTypes": dict(table_after(lines, "| type | what it shows |")),
        "lightTypes": dict(table_after(lines, "| light type | meaning |")),
    }
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Generated from README.md by web/readme_tables.py.\n")
        f.write("const readmeTables = " + json.dumps(tables, ensure_ascii=False) + ";\n")


main()
