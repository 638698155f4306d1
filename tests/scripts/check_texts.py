#!/usr/bin/env python3
"""No Russian text in the code that people read without its translation: every
string literal of core/ and ui/ with a Cyrillic letter is an argument of tr(),
QCoreApplication::translate() or QT_TRANSLATE_NOOP(), unless it is one of the
values the program writes to its files (the allow-list below). Comments do not
count.

Usage: check_texts.py SOURCE_DIR
"""
import pathlib
import re
import sys

# Values of the journals: the symbol sets' and layouts' names as the files
# keep them (the window shows them translated, by QT_TRANSLATE_NOOP beside).
ALLOWED = {
    'core/params/ParameterTables.cpp': {
        'Цифры', 'Буквы', 'Циф. и бук.', 'Все символы',
        'Матрица', 'Крест', 'Строка', 'Столбец',
    },
}
TRANSLATING = {'tr', 'translate', 'QT_TRANSLATE_NOOP', 'QT_TR_NOOP', 'QT_TRANSLATE_N_NOOP'}
CYRILLIC = re.compile('[\u0400-\u04FF]')
TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<open>[(\[{])
  | (?P<close>[)\]}])
  | (?P<other>.)
''', re.S | re.X)


def literals_outside(path, text):
    """(line, literal) of Cyrillic literals not inside a translating call."""
    found = []
    stack = []  # for each open bracket: the identifier before it, if any
    last_ident = None
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ('comment', 'char') or (kind == 'other' and m.group().isspace()):
            continue
        if kind == 'ident':
            last_ident = m.group()
            continue
        if kind == 'open':
            stack.append(last_ident if m.group() == '(' else None)
        elif kind == 'close':
            if stack:
                stack.pop()
        elif kind in ('string', 'raw'):
            body = m.group('body') if kind == 'string' else m.group('rawbody')
            if CYRILLIC.search(body) and not (stack and stack[-1] in TRANSLATING):
                found.append((text.count('\n', 0, m.start()) + 1, body))
            continue  # adjacent literals keep the call they stand in
        last_ident = None
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    problems = []
    scanned = 0
    for folder in ('core', 'ui'):
        for path in sorted((root / folder).rglob('*')):
            if path.suffix not in ('.cpp', '.h'):
                continue
            scanned += 1
            name = path.relative_to(root).as_posix()
            allowed = ALLOWED.get(name, set())
            for line, body in literals_outside(path, path.read_text(encoding='utf-8')):
                if body not in allowed:
                    problems.append(f'{name}:{line}: "{body}"')
    if scanned < 100:
        sys.exit(f'texts: FAIL: only {scanned} files under {root}')
    if problems:
        sys.exit('texts: FAIL: Russian text outside tr() / translate():\n' + '\n'.join(problems))
    print(f'texts: {scanned} files, every Russian literal translated or a file value')


if __name__ == '__main__':
    main()
