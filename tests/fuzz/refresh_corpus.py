#!/usr/bin/env python3
"""Builds the fuzzers' seed corpus and dictionaries from the real data, at fuzz time.

template_fuzzer: every template under assets/Resources and every scene under assets/scenes; its
                 dictionary holds their member names and short string values (type names, field
                 names, enum values, paths).
command_fuzzer:  the README's driver sessions (one seed each) and every command line written in the
                 driver's tests (tests/app), one seed per line or per multi-line literal; its
                 dictionary holds the words of those lines.
replay_fuzzer:   the replays the game records (--drive --record) of the README's sessions and of the
                 driver tests' sessions; its dictionary holds their member names and values.
analytics_fuzzer: the analytics events those sessions report, written one JSON object a line as the
                 desktop analytics service writes them.

tools/fuzz.sh runs it: refresh_corpus.py OUT --hurtle BIN. The folders OUT/<target> and the files
OUT/<target>.dict are replaced whole, so what came from data that is gone disappears.
"""
import concurrent.futures
import hashlib
import json
import pathlib
import re
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = None  # set from the command line


def write_all(target, seeds):
    """seeds: {file name: bytes}. Replaces the folder of `target`."""
    folder = CORPUS / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for name, data in sorted(seeds.items()):
        (folder / name).write_bytes(data)
    print(f"{target}: {len(seeds)} seeds in {folder}")


def write_dict(target, tokens):
    """A libFuzzer dictionary: one quoted token a line."""
    def quote(t):
        return "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "".join(f"\\x{b:02x}" for b in c.encode())
                       for c in t)
    lines = [f'"{quote(t)}"' for t in sorted(tokens) if 0 < len(t.encode()) <= 64]
    (CORPUS / f"{target}.dict").write_text("\n".join(lines) + "\n")
    print(f"{target}: {len(lines)} dictionary tokens")


def json_tokens(value, out):
    """Member names as they stand in a file ("name":) and string values, quoted."""
    if isinstance(value, dict):
        for k, v in value.items():
            out.add(json.dumps(k) + ":")
            json_tokens(v, out)
    elif isinstance(value, list):
        for v in value:
            json_tokens(v, out)
    elif isinstance(value, str):
        out.add(json.dumps(value))


def template_seeds():
    seeds = {}
    assets = ROOT / "assets"
    for f in sorted((assets / "Resources").rglob("*.json")) + sorted((assets / "scenes").glob("*.json")):
        name = "_".join(f.relative_to(assets).parts)
        seeds[name] = f.read_bytes()
    return seeds


def command_names():
    """The first words of the driver's command table (its "help" list)."""
    source = (ROOT / "app" / "Driver.cpp").read_text()
    table = re.search(r"kCommands\[\]\s*=\s*\{(.*?)\};", source, re.S)
    if not table:
        raise SystemExit("app/Driver.cpp: the command table kCommands was not found")
    # Each entry is {"command", "what its answer holds"}: the command is the first string.
    return {s.split()[0] for s in re.findall(r'\{\s*"([^"]+)"\s*,', table.group(1))}


def readme_sessions():
    """The stdin of each README session: printf '%s\\n' '...' ... | hurtle, and cat session.txt."""
    text = (ROOT / "README.md").read_text()
    sessions = []
    for block in re.findall(r"\$ printf '%s\\n' (.*?)\|\s*hurtle", text, re.S):
        sessions.append(re.findall(r"'([^']*)'", block))
    for block in re.findall(r"\$ cat session\.txt\n(.*?)\n\$ ", text, re.S):
        # "..." stands for lines the README leaves out; the comment after it is not a command.
        sessions.append([l for l in block.splitlines() if l.strip() and not l.startswith("...")])
    return sessions


def unescape_cpp(literal):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), literal)


def test_command_lines(names):
    """Every C++ string literal in tests/app whose lines all begin with a driver command."""
    found = []
    for f in sorted((ROOT / "tests" / "app").glob("*.cpp")):
        for literal in re.findall(r'(?<![\w)])"((?:[^"\\\n]|\\.)*)"', f.read_text()):
            text = unescape_cpp(literal)
            lines = [l for l in text.split("\n") if l.strip()]
            if lines and all(l.split()[0] in names for l in lines):
                found.append("\n".join(lines))
    return found


def command_seeds():
    names = command_names()
    inputs = ["\n".join(s) for s in readme_sessions()] + test_command_lines(names)
    seeds = {}
    for text in inputs:
        data = (text + "\n").encode()
        seeds["cmd-" + hashlib.sha1(data).hexdigest()[:16]] = data
    return seeds


def recorded_seeds(hurtle, sessions):
    """Plays each session in the driver on a scratch folder with --record; returns the replays and
    the analytics files built from each session's reported events."""
    replays, analytics = {}, {}
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")

    def play(text):
        with tempfile.TemporaryDirectory(prefix="hurtle-seed-") as scratch:
            record = pathlib.Path(scratch) / "session.replay"
            try:
                run = subprocess.run([hurtle, "--drive", "--data-dir", scratch, "--seed", "5",
                                      "--record", str(record)], input=(text + "\nanalytics\n").encode(),
                                     capture_output=True, timeout=300, env=env)
            except subprocess.TimeoutExpired:
                return None, []
            replay = record.read_bytes() if record.exists() else None
            lines = []
            for answer in run.stdout.decode(errors="replace").splitlines():
                try:
                    events = json.loads(answer).get("events")
                except (ValueError, AttributeError):
                    continue
                for e in events or []:
                    lines.append(json.dumps({"time": "2027-01-05T10:00:00", "event": e.get("event", e.get("name")),
                                             "params": e.get("params", {})}, separators=(",", ":")))
            return replay, lines

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for replay, lines in pool.map(play, sessions):
            if replay:
                replays["replay-" + hashlib.sha1(replay).hexdigest()[:16]] = replay
            if lines:
                data = ("\n".join(lines) + "\n").encode()
                analytics["analytics-" + hashlib.sha1(data).hexdigest()[:16]] = data
    return replays, analytics


if __name__ == "__main__":
    args = sys.argv[1:]
    quick = "--quick" in args  # record only the README's sessions (the smoke run)
    args = [a for a in args if a != "--quick"]
    if len(args) != 3 or args[1] != "--hurtle":
        raise SystemExit("usage: refresh_corpus.py OUT --hurtle BIN [--quick]")
    CORPUS = pathlib.Path(args[0]).resolve()
    CORPUS.mkdir(parents=True, exist_ok=True)
    templates = template_seeds()
    write_all("template_fuzzer", templates)
    tokens = set()
    for data in templates.values():
        json_tokens(json.loads(data), tokens)
    write_dict("template_fuzzer", tokens)

    commands = command_seeds()
    write_all("command_fuzzer", commands)
    write_dict("command_fuzzer", {w for data in commands.values() for w in data.decode().split()})

    recorded = ["\n".join(x) for x in readme_sessions()] if quick else [d.decode() for d in commands.values()]
    replays, analytics = recorded_seeds(args[2], recorded)
    write_all("replay_fuzzer", replays)
    tokens = set()
    for data in replays.values():
        for line in data.decode().splitlines():
            json_tokens(json.loads(line), tokens)
    write_dict("replay_fuzzer", tokens)
    write_all("analytics_fuzzer", analytics)
