"""Each rendering type's own text, kept once in docs/type_texts.json, written as the C++
table the desktop's panel and the wipe's labels read (lighting/type_texts.h), with the
panel's help: every key of the two controls tables of docs/tables.json, as the README
shows them. The page imports the type texts into its bundle.

  type_texts.py cpp TYPE_TEXTS.json TABLES.json OUT.cpp
"""
import json
import sys

# As lighting/type_texts.h sizes its arrays.
MAX_TERMS = 8
MAX_FUNCTIONS = 4


def quoted(text):
    if any(ord(c) > 126 or ord(c) < 32 for c in text):
        sys.exit(f"not plain ASCII, which the panel's font lacks: {text!r}")
    return json.dumps(text)


def term_cpp(term):
    names = term["functions"]
    if not 0 < len(names) <= MAX_FUNCTIONS:
        sys.exit(f"a term names 1 to {MAX_FUNCTIONS} functions: {term['term']!r}")
    return "{%s, {%s}, %d}" % (quoted(term["term"]), ", ".join(map(quoted, names)), len(names))


def type_cpp(entry):
    terms = entry["terms"]
    if not 0 < len(terms) <= MAX_TERMS:
        sys.exit(f"type {entry['type']} has 1 to {MAX_TERMS} terms")
    fields = [str(entry["type"])] + [quoted(entry[k]) for k in ("name", "shows", "equation", "over")]
    fields.append("{%s}" % ",\n      ".join(map(term_cpp, terms)))
    fields.append(str(len(terms)))
    fields.append(quoted(entry["try"]))
    return "    {" + ",\n     ".join(fields) + "}"


def key_cpp(row):
    key = row["input"] + (" (held)" if row.get("held") else "")
    return "    {%s, %s}" % (quoted(key), quoted(row["effect"].replace("`", "")))


def main():
    if len(sys.argv) != 5 or sys.argv[1] != "cpp":
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="utf-8") as f:
        types = json.load(f)["types"]
    with open(sys.argv[3], encoding="utf-8") as f:
        tables = json.load(f)
    keys = tables["controls"]["rows"] + tables["desktopControls"]["rows"]
    if [t["type"] for t in types] != list(range(1, 13)):
        sys.exit("the types stand in order, 1 to 12")
    with open(sys.argv[4], "w", encoding="utf-8") as f:
        f.write("// Written from docs/type_texts.json by tools/type_texts.py.\n")
        f.write('#include "lighting/type_texts.h"\n\n')
        f.write("const TypeText typeTexts[typeTextCount] = {\n")
        f.write(",\n".join(map(type_cpp, types)))
        f.write("\n};\n\n")
        f.write("const KeyHelp keyHelp[] = {\n")
        f.write(",\n".join(map(key_cpp, keys)))
        f.write("\n};\n")
        f.write("const int keyHelpCount = %d;\n" % len(keys))


main()
