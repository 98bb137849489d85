#!/usr/bin/env bash
# What the Windows zip holds: one folder aging-reset-VERSION with the
# program, its runtime DLL (and the graphical plug-in when built), the
# tools, the README and the licence as Windows text, and the Task
# Scheduler's task in UTF-16 that runs whether or not the user is logged on;
# every DLL its programs import is Windows' own or beside them in the zip.
# usage: zip_contents_test.sh ZIP VERSION GRAPHICAL_DLL_OR_EMPTY OBJDUMP
set -euo pipefail
/usr/bin/python3 - "$@" <<'PY'
import re, subprocess, sys, tempfile, zipfile, xml.etree.ElementTree as tree
path, version, graphical, objdump = sys.argv[1:]
folder = f'aging-reset-{version}/'
wanted = {'aging-reset.exe', 'libcorvane.dll', 'make-sample-table.exe', 'dbf-dump.exe', 'dbf-journal.exe',
          'README.txt', 'LICENCE.txt', 'aging-reset-nightly.xml'} | ({graphical} if graphical else set())
failures = []
with zipfile.ZipFile(path) as archive:
    names = [name for name in archive.namelist() if not name.endswith('/')]
    outside = [name for name in names if not name.startswith(folder)]
    if outside:
        failures.append(f'entries outside {folder}: {outside}')
    held = {name[len(folder):] for name in names}
    if held != wanted:
        failures.append(f'the zip holds {sorted(held)}; wanted {sorted(wanted)}')
    read = lambda name: archive.read(folder + name) if name in held else b''

    for text in ('README.txt', 'LICENCE.txt'):
        data = read(text)
        if not data.endswith(b'\r\n') or data.count(b'\n') != data.count(b'\r\n'):
            failures.append(f'{text} is not Windows text: every line must end in CR LF')
    if version.encode() not in read('README.txt'):
        failures.append(f'README.txt does not name version {version}')

    task = read('aging-reset-nightly.xml')
    if not task.startswith(b'\xff\xfe'):
        failures.append('aging-reset-nightly.xml is not UTF-16LE with a byte-order mark, as schtasks /xml reads it')
    else:
        text = task.decode('utf-16')
        root = tree.fromstring(text.replace('encoding="UTF-16"', ''))
        ns = {'t': 'http://schemas.microsoft.com/windows/2004/02/mit/task'}
        logon = root.findtext('t:Principals/t:Principal/t:LogonType', namespaces=ns)
        if logon != 'Password':
            failures.append(f'the task runs with LogonType {logon}, not whether or not the user is logged on')
        command = root.findtext('t:Actions/t:Exec/t:Command', namespaces=ns) or ''
        if not command.strip('"').endswith('\\aging-reset.exe'):
            failures.append(f'the task runs {command!r}, not aging-reset.exe')
        if not root.findtext('t:Actions/t:Exec/t:WorkingDirectory', namespaces=ns):
            failures.append('the task names no working directory for the error log')

    # Windows' own DLLs: what the programs may import besides the zip's own.
    system = {'kernel32.dll', 'user32.dll', 'gdi32.dll', 'advapi32.dll', 'shell32.dll', 'ole32.dll', 'msvcrt.dll',
              'ucrtbase.dll', 'ws2_32.dll', 'shlwapi.dll', 'comctl32.dll', 'comdlg32.dll', 'imm32.dll', 'ntdll.dll',
              'bcrypt.dll', 'version.dll', 'winmm.dll', 'uxtheme.dll', 'dwmapi.dll', 'oleaut32.dll', 'userenv.dll'}
    own = {name.lower() for name in held if name.endswith('.dll')}
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(held):
            if not name.endswith(('.exe', '.dll')):
                continue
            binary = archive.extract(folder + name, scratch)
            dump = subprocess.run([objdump, '-p', binary], capture_output=True, text=True, check=True).stdout
            for imported in re.findall(r'DLL Name: (\S+)', dump):
                lowered = imported.lower()
                if lowered not in system and lowered not in own and not lowered.startswith('api-ms-win-'):
                    failures.append(f'{name} imports {imported}, which is neither Windows\' own nor in the zip')
if failures:
    sys.exit('FAIL: ' + '\nFAIL: '.join(failures))
print(f'{path}: {len(held)} files in {folder}, texts CRLF, the task UTF-16, only system DLLs imported')
PY
