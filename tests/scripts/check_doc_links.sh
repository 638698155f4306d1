#!/usr/bin/env bash
# The documents' links lead somewhere: every relative link of README.md and
# doc/*.md names a file that is there and, with "#anchor", a heading of it;
# and every document the sources point readers to, as README or doc/NAME.md
# with "Section" after it, is there with that heading.
# Usage: check_doc_links.sh SOURCE_DIR
set -euo pipefail
source_dir="${1:-$(dirname "$0")/../..}"
export LC_ALL=C.UTF-8

/usr/bin/python3 - "$source_dir" <<'EOF'
import pathlib, re, sys

root = pathlib.Path(sys.argv[1]).resolve()
faults = []

def anchor(heading):
    # As GitHub makes them: lower case, punctuation dropped, blanks to dashes.
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")

def headings(path):
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    return [h for h in re.findall(r"^#{1,6} +(.+?) *$", text, flags=re.M)]

documents = [root / "README.md"] + sorted((root / "doc").rglob("*.md"))
links = 0
for document in documents:
    text = re.sub(r"```.*?```", "", document.read_text(encoding="utf-8"), flags=re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        links += 1
        path, _, name = target.partition("#")
        linked = (document.parent / path).resolve() if path else document
        where = f"{document.relative_to(root)}: {target}"
        if not linked.exists():
            faults.append(f"{where}: no such file")
        elif name and name not in {anchor(h) for h in headings(linked)}:
            faults.append(f"{where}: no such heading")

# "README, \"Section\"" or "doc/NAME.md, \"Section\"" in the sources.
pointer = re.compile(r'\b(README|doc/[\w-]+\.md)(?:\.md)?(?:,\s*(?://\s*|#\s*)?"([^"]+)")?')
pointers = 0
for folder in ("core", "ui", "tests", "bench", "scripts", "cmake", "data"):
    for path in sorted((root / folder).rglob("*")):
        if not path.is_file() or path.suffix in (".png", ".svg", ".gz") or path.name == "check_doc_links.sh":
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue
        # A comment's section name may run onto its next line.
        text = re.sub(r"\n\s*(?://|#)\s*", " ", text)
        for document, section in pointer.findall(text):
            pointers += 1
            target = root / ("README.md" if document == "README" else document)
            where = f"{path.relative_to(root)}: {document}"
            if not target.exists():
                faults.append(f"{where}: no such document")
            elif section and " ".join(section.split()) not in headings(target):
                faults.append(f'{where}, "{section}": no such heading')

for fault in faults:
    print(fault, file=sys.stderr)
print(f"{links} links, {pointers} pointers from the sources")
sys.exit(1 if faults else 0)
EOF
