"""The controls, rendering-type and light-type tables that the README and the page both
show, kept once in docs/tables.json; the manual page and the Windows zip's read-me show the
two controls tables (the lesson's and the desktop's own keys) from the same data.

  tables.py page TABLES.json OUT.js     writes the page's `readmeTables` (the legend, the
                                        readout and the buttons' labels)
  tables.py check TABLES.json FILE      exits 1, with the table as it should stand, when a
                                        table in FILE differs from the data
  tables.py write TABLES.json FILE      rewrites FILE's tables from the data

FILE is the README (Markdown), the manual page (a name ending in .1) or the read-me (.txt).
A table in the README is found by its header row, the same text as the data's, and runs to
the first line that is not a table row; tables with the same header row stand in the
data's order. The manual page's controls are the list after `.SH CONTROLS` up to `.PP`;
the read-me's, the lines after `Controls` up to an empty line.
"""
import json
import sys
import textwrap

# The tables the manual page and the read-me show, one after the other.
CONTROLS = ("controls", "desktopControls")


def input_cell(row):
    """The README's first column: the input, and "(held)" when it acts while held."""
    return row["input"] + (" (held)" if row.get("held") else "")


def cells(data, name):
    """The rows of a table as the README shows them, each a list of cells."""
    rows = data[name]["rows"]
    if name in CONTROLS:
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


def control_rows(data):
    """Every row of the two controls tables, in order."""
    return [row for name in CONTROLS for row in data[name]["rows"]]


def roff_text(text):
    """A cell's text as a manual page line: code marks in bold, no line read as a request."""
    text = text.replace("\\", "\\e")
    parts = text.split("`")
    text = "".join(p if i % 2 == 0 else "\\fB" + p + "\\fR" for i, p in enumerate(parts))
    return "\\&" + text if text[:1] in (".", "'") else text


def roff_input(row):
    """The input in bold, its `+` and the scroll it modifies in roman: `.B Shift \\fR+ scroll`."""
    keys = row["input"].split(" + ")
    line = ".B " + keys[0]
    if len(keys) > 1:
        line += "".join(" \\fR+\\fB " + key for key in keys[1:-1]) + " \\fR+ " + keys[-1]
        return line + (" (held)" if row.get("held") else "")
    return line + (" \\fR(held)" if row.get("held") else "")


def man_lines(data):
    """The manual page's controls: a tagged paragraph a row."""
    lines = []
    for row in control_rows(data):
        lines += [".TP", roff_input(row), roff_text(row["effect"])]
    return lines


def text_lines(data):
    """The read-me's controls: the input in a column of its own, the effect wrapped beside it,
    and the Windows text of a row where it has one."""
    lines = []
    for row in control_rows(data):
        key = input_cell(row)
        effect = plain(row.get("windows", row["effect"]))
        wrapped = textwrap.wrap(effect, 86 - 26)
        first = "  " + key.ljust(22) + "  " + wrapped[0]
        lines += [first] + [" " * 26 + more for more in wrapped[1:]]
    return lines


def find_table(lines, header, skip=0):
    """(start, end) of the table whose header row is `header`, after `skip` others with the
    same header, or None."""
    for i, line in enumerate(lines):
        if line == header:
            end = i + 1
            while end < len(lines) and lines[end].startswith("|"):
                end += 1
            if skip == 0:
                return i, end
            skip -= 1
    return None


def find_section(lines, title, stop):
    """(start, end) of the lines after the line `title` up to the first for which `stop`
    holds, or None."""
    if title not in lines:
        return None
    start = lines.index(title) + 1
    end = start
    while end < len(lines) and not stop(lines[end]):
        end += 1
    return start, end


def places(data, lines, target):
    """Each table FILE shows: (its name, where it stands or None, its lines as they should
    stand, the text to look for when it is missing)."""
    if target.endswith(".1"):
        place = find_section(lines, ".SH CONTROLS", lambda line: line.startswith((".PP", ".SH")))
        return [("controls", place, man_lines(data), ".SH CONTROLS")]
    if target.endswith(".txt"):
        place = find_section(lines, "Controls", lambda line: line == "")
        return [("controls", place, text_lines(data), "Controls")]
    found = []
    seen = {}
    for name in data:
        wanted = markdown(data, name)
        place = find_table(lines, wanted[0], seen.get(wanted[0], 0))
        seen[wanted[0]] = seen.get(wanted[0], 0) + 1
        found.append((name, place, wanted, "the header row\n" + wanted[0]))
    return found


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
    # From the last table in the file up, so that a rewrite leaves the places above it as
    # they were.
    found = sorted(places(data, lines, target), key=lambda p: p[1] or (-1,), reverse=True)
    for name, place, wanted, mark in found:
        if place is None:
            differ.append(f"{target} has no table after {mark}")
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
        sys.exit("\n\n".join(reversed(differ)) +
                 f"\n\n(tools/tables.py write {tables_path} {target} rewrites its tables from the data)")


main()
