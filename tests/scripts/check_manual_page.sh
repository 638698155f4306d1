#!/usr/bin/env bash
# The manual page as man shows it: no warnings from groff (as lintian asks
# them), every option the command line parser takes under OPTIONS, every item
# of the window's context menus somewhere in the page, and every environment
# variable the program reads under ENVIRONMENT. The options, the items and the
# variables are read from the sources, so a new one the page lacks fails here.
# Given the program, its --help has an entry for every option as well.
# Usage: check_manual_page.sh SOURCE_DIR [PROGRAM]
set -euo pipefail
source_dir="${1:-$(dirname "$0")/../..}"
page="$source_dir/data/perception.1"
program="${2:-}"
export LC_ALL=C.UTF-8

warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
    echo "groff warns about $page:" >&2
    echo "$warnings" >&2
    exit 1
fi

# One line per paragraph, so no text is broken across lines.
MANWIDTH=4000 man -l "$page" | col -b >"${TMPDIR:-/tmp}/perception-manual.$$"
trap 'rm -f "${TMPDIR:-/tmp}/perception-manual.$$"' EXIT

/usr/bin/python3 - "$source_dir" "${TMPDIR:-/tmp}/perception-manual.$$" "$program" <<'EOF'
import pathlib, re, subprocess, sys

source = pathlib.Path(sys.argv[1])
rendered = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
program = sys.argv[3]

# Sections: a heading stands alone at the start of its line.
sections, name = {}, None
for line in rendered.splitlines():
    if re.fullmatch(r"[A-Z][A-Z ]+", line):
        name = line
        sections[name] = ""
    elif name:
        sections[name] += " " + line
sections = {k: " ".join(v.split()) for k, v in sections.items()}
whole = " ".join(sections.values())
faults = []

def sources(*roots):
    for root in roots:
        for path in sorted((source / root).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                yield path, path.read_text(encoding="utf-8")

def named(text, word):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None

# Options: every literal the parser compares an argument with.
parser = (source / "core/app/CommandLine.cpp").read_text(encoding="utf-8")
options = sorted(set(re.findall(r'u"(--?[a-z][a-z-]*)"', parser)))
if not options:
    faults.append("no option found in core/app/CommandLine.cpp")
for option in options:
    if not named(sections.get("OPTIONS", ""), option):
        faults.append(f"OPTIONS lacks {option}")
if program:
    usage = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    entries = " ".join(re.findall(r"^  (-\S.*?)(?:  |$)", usage, flags=re.M))
    for option in options:
        if not named(entries, option):
            faults.append(f"--help has no entry for {option}")

# Menu items: the text of every action the window makes.
text = r'(?:QStringLiteral|tr)\("([^"]+)"\)'
patterns = [r"new QAction\(\s*" + text, r'\baction\(\s*\w+,\s*"\w+",\s*' + text]
items = set()
for path, code in sources("ui"):
    for pattern in patterns:
        items.update(re.findall(pattern, code))
if not items:
    faults.append("no menu item found under ui/")
for item in sorted(items):
    if not named(whole, item.replace("&", "")):
        faults.append(f"the page lacks the menu item \u201c{item}\u201d")

# Environment variables: read by name, or by the Qt classes that read them.
read = r'(?:qgetenv|qEnvironmentVariable\w*|getenv|secure_getenv)\(\s*"([A-Z][A-Z0-9_]+)"'
value = r'environment\.value\(\s*(?:QStringLiteral|QLatin1String)\("([A-Z][A-Z0-9_]+)"\)'
through_qt = {
    r"QStandardPaths::GenericDataLocation": "XDG_DATA_HOME",
    r"QStandardPaths::DocumentsLocation": "XDG_CONFIG_HOME",
    r"QSettings::SystemScope": "XDG_CONFIG_DIRS",
}
variables = set()
for path, code in sources("core", "ui"):
    variables.update(re.findall(read, code))
    variables.update(re.findall(value, code))
    variables.update(v for use, v in through_qt.items() if re.search(use, code))
if not variables:
    faults.append("no environment variable found under core/ and ui/")
environment = sections.get("ENVIRONMENT", "")
for variable in sorted(variables):
    if not named(environment, variable):
        faults.append(f"ENVIRONMENT lacks {variable}")

for fault in faults:
    print(fault, file=sys.stderr)
print(f"{len(options)} options, {len(items)} menu items, {len(variables)} variables")
sys.exit(1 if faults else 0)
EOF
