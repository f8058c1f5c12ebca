"""The controls, rendering-type and light-type tables that the README and the page both
show, kept once in docs/tables.json.

  tables.py page TABLES.json OUT.js     writes the page's `readmeTables` (the legend, the
                                        readout and the buttons' labels)
  tables.py check TABLES.json README    exits 1, with the table as it should stand, when a
                                        table in README differs from the data
  tables.py write TABLES.json README    rewrites the README's tables from the data

A table in the README is found by its header row, the same text as the data's; it runs to
the first line that is not a table row.
"""
import json
import sys


def input_cell(row):
    """The README's first column: the input, and "(held)" when it acts while held."""
    return row["input"] + (" (held)" if row.get("held") else "")


def cells(data, name):
    """The rows of a table as the README shows them, each a list of cells."""
    rows = data[name]["rows"]
    if name == "controls":
        return [[input_cell(r), r["effect"]] for r in rows]
    return [list(r) for r in rows]


def markdown(data, name):
    """The lines of a table as Markdown: header, rule, rows."""
    header = data[name]["header"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in cells(data, name)]
    return lines


def plain(text):
    """A cell's text for the page, which shows no Markdown code marks."""
    return text.replace("`", "")


def page_tables(data):
    """The object the page's script reads as `readmeTables`."""
    buttons = [
        {"key": key, "label": f"{key}: {words}", "held": bool(row.get("held"))}
        for row in data["controls"]["rows"]
        for key, words in row.get("buttons", [])
    ]
    return {
        "controls": [[plain(c) for c in r] for r in cells(data, "controls")],
        "renderingTypes": {k: plain(v) for k, v in cells(data, "renderingTypes")},
        "lightTypes": {k: plain(v) for k, v in cells(data, "lightTypes")},
        "controlButtons": buttons,
    }


def find_table(lines, header):
    """(start, end) of the table whose header row is `header`, or None."""
    for i, line in enumerate(lines):
        if line == header:
            end = i + 1
            while end < len(lines) and lines[end].startswith("|"):
                end += 1
            return i, end
    return None


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("page", "check", "write"):
        sys.exit(__doc__)
    command, tables_path, target = sys.argv[1:]
    with open(tables_path, encoding="utf-8") as f:
        data = json.load(f)

    if command == "page":
        with open(target, "w", encoding="utf-8") as f:
            f.write("// Written from docs/tables.json by tools/tables.py.\n")
            f.write("const readmeTables = " + json.dumps(page_tables(data), ensure_ascii=False) + ";\n")
        return

    with open(target, encoding="utf-8") as f:
        lines = f.read().split("\n")
    differ = []
    for name in data:
        wanted = markdown(data, name)
        place = find_table(lines, wanted[0])
        if place is None:
            differ.append(f"{target} has no table with the header row\n{wanted[0]}")
            continue
        start, end = place
        if lines[start:end] != wanted:
            if command == "write":
                lines[start:end] = wanted
            else:
                differ.append(f"{target}:{start + 1}: the {name} table differs from "
                              f"{tables_path}; as the data has it:\n" + "\n".join(wanted))
    if command == "write":
        with open(target, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
    if differ:
        sys.exit("\n\n".join(differ) +
                 "\n\n(tools/tables.py write rewrites the README's tables from the data)")


main()
