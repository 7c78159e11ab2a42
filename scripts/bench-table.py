#!/usr/bin/python3
"""Runs every benchmark of the project and prints one table.

Each figure stands beside its reference: a run of the reference in the same
pass where the benchmark makes one (bare gloox for the sign-in and the
roster, a plain WinInet loop for web calls, the standard containers for the
class layer), else the target the figure must meet. The ratio is the figure
over the reference for times and memory, the reference over the figure for
rates, so that a ratio above 1 is always the slower or larger side.

    scripts/bench-table.py [--build DIR] [--only NAME,...] [--list] [--keep DIR]

The build folder (build/ of the tree by default) must hold a finished build.
A benchmark whose program is not there is listed as not built; one that
fails or prints nothing the table knows is listed with its last line.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Row:
    def __init__(self, measure, figure, unit, reference, ref_figure, rate=False):
        self.measure = measure
        self.figure = figure
        self.unit = unit
        self.reference = reference
        self.ref_figure = ref_figure
        self.rate = rate

    def ratio(self):
        if self.ref_figure is None or self.figure is None:
            return None
        if self.rate:
            return self.ref_figure / self.figure if self.figure else None
        return self.figure / self.ref_figure if self.ref_figure else None


def number(text):
    return float(text.replace(",", ""))


# ---- Parsers: a benchmark's output to rows ----------------------------------------

def parse_afx(out):
    """Google Benchmark's JSON: each class-layer container beside the
    standard one it stands in for."""
    start = out.find("{")
    if start < 0:
        return []
    data = json.loads(out[start:])
    times = {b["name"]: (b["real_time"], b["time_unit"]) for b in data.get("benchmarks", [])
             if b.get("run_type", "iteration") == "iteration"}
    pairs = [("BM_CMapStringLookup", "BM_UnorderedMapU16Lookup"), ("BM_CMapIntLookup", "BM_UnorderedMapIntLookup"),
             ("BM_CStringFormat", "BM_U16StringFormat"), ("BM_CStringFind", "BM_U16StringFind"),
             ("BM_CStringConcat", "BM_U16StringConcat")]
    rows = []
    for ours, std in pairs:
        for name, (time, unit) in times.items():
            if name != ours and not name.startswith(ours + "/"):
                continue
            args = name[len(ours):].split("/")[1:]
            # The standard map's runs take the size alone.
            ref_name = std + ("/" + args[0] if args else "")
            ref = times.get(ref_name)
            rows.append(Row(name[3:], time, unit, ref_name[3:] if ref else "-", ref[0] if ref else None))
    return rows


def parse_skin(out):
    rows = []
    m = re.search(r"full load:\s+median ([\d.]+) ms", out)
    if m:
        rows.append(Row("skin full load, median", number(m.group(1)), "ms", "target", 100.0))
    m = re.search(r"switch between read skins, 500 objects notified: median ([\d.]+) ms", out)
    if m:
        rows.append(Row("skin switch, 500 objects, median", number(m.group(1)), "ms", "target", 50.0))
    m = re.search(r"full load:.*memory \+([\d.]+) MB", out)
    if m:
        rows.append(Row("skin loaded, memory", number(m.group(1)), "MB", "-", None))
    return rows


def parse_button_list(out):
    rows = []
    m = re.search(r"fill and first paint\s+([\d.]+) ms", out)
    if m:
        rows.append(Row("button list fill, 10,000 items", number(m.group(1)), "ms", "target", 300.0))
    view = ""
    for line in out.splitlines():
        v = re.match(r"scrolling, (.*) view", line)
        if v:
            view = v.group(1)
        m = re.match(r"\s+(.*?)\s+median\s+([\d.]+) ms\s+p95", line)
        if m:
            rows.append(Row("repaint, %s view, %s, median" % (view, m.group(1)), number(m.group(2)), "ms", "target",
                            16.0))
    return rows


def parse_transcript(out):
    rows = []
    for line in out.splitlines():
        m = re.match(r"\s*(\d+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+) MB", line)
        if m:
            rows.append(Row("transcript append at %s blocks" % m.group(1), number(m.group(2)), "ms", "target", 5.0))
    return rows


def parse_ws(out):
    rows = []
    runs = re.findall(r"^(.*?)\s+(\d+) calls\s+([\d.]+) requests/s\s+median\s+([\d.]+) ms", out, re.M)
    plain = next((r for r in runs if "plain" in r[0].lower()), runs[0] if runs else None)
    for name, _count, rate, _median in runs:
        if plain is not None and name == plain[0]:
            continue
        rows.append(Row(name.strip() + ", requests/s", number(rate), "1/s",
                        plain[0].strip() if plain else "-", number(plain[2]) if plain else None, rate=True))
    return rows


def parse_ws_memory(out):
    rows = []
    for m in re.finditer(r"^(.*?)\s+reply\s+([\d.]+) MB\s+status\s+(-?\d+)\s+peak rise\s+([\d.]+) MB", out, re.M):
        rows.append(Row("peak rise for a reply, %s" % m.group(1).strip(), number(m.group(4)), "MB", "the reply",
                        number(m.group(2))))
    return rows


def parse_roster(out):
    rows = []
    for m in re.finditer(r"^\s*(\d+)\s+medians: to roster bare ([\d.]+), layer ([\d.]+), ([\d.]+) without the connect "
                         r"timer.*?\n.*?MiB per 1,000 bare ([\d.]+), layer ([\d.]+)", out, re.M):
        contacts = int(m.group(1))
        rows.append(Row("sign-in to roster, %d contacts (no connect timer)" % contacts, number(m.group(4)), "ms",
                        "bare gloox", number(m.group(2))))
        rows.append(Row("memory per 1,000 contacts, %d contacts" % contacts, number(m.group(6)), "MiB", "bare gloox",
                        number(m.group(5))))
    return rows


def parse_dispatch(out):
    rows = []
    for m in re.finditer(r"dispatch from (\d+) threads?: ([\d.]+) events/s", out):
        rows.append(Row("dispatch from %s thread(s)" % m.group(1), number(m.group(2)), "1/s", "-", None, rate=True))
    return rows


def parse_chat_delivery(out):
    rows = []
    for m in re.finditer(r"^\s*(\d+) messages in the transcript: median ([\d.]+) ms, worst ([\d.]+) ms", out, re.M):
        rows.append(Row("peer's message to painted text, %s in the transcript, median" % m.group(1),
                        number(m.group(2)), "ms", "target", 50.0))
        rows.append(Row("peer's message to painted text, %s in the transcript, worst" % m.group(1),
                        number(m.group(3)), "ms", "target", 50.0))
    return rows


# Every benchmark: its name, program, arguments, whether it needs a display,
# extra environment (relative to the build folder) and its parser.
BENCHMARKS = [
    ("AfxBench", "AfxBench", ["--benchmark_format=json", "--benchmark_min_time=0.1"], False, {}, parse_afx),
    ("SabrelBench", "SabrelBench", [], True, {}, parse_skin),
    ("ButtonListBench", "ButtonListBench", [], True, {}, parse_button_list),
    ("HtmlViewBench", "HtmlViewBench", [], True, {}, parse_transcript),
    ("ControllerDispatchBench", "ControllerDispatchBench", [], False, {"TAVURO_EXTRA_DLLPATH": "standins"},
     parse_dispatch),
    ("WSBench", "WSBench", ["1000"], False, {}, parse_ws),
    ("WSReplyMemoryBench", "WSReplyMemoryBench", [], False, {}, parse_ws_memory),
    ("XMPPRosterBench", "XMPPRosterBench", [], False, {}, parse_roster),
    ("ChatDeliveryBench", "ChatDeliveryBench", [], True, {"TAVURO_EXTRA_DLLPATH": "standins/chat"},
     parse_chat_delivery),
]


def run(build, name, program, args, display, extra_env, keep):
    path = os.path.join(build, "bin", program + ".exe.so")
    if not os.path.exists(path):
        return None, "not built"
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": os.path.join(build, "wineprefix"),
        "TAVURO_APP_DIR": os.path.join(build, "app"),
        "TAVURO_SOURCE_DIR": ROOT,
        "TAVURO_BINARY_DIR": build,
        "WINE64": env.get("WINE64", "/usr/lib/wine/wine64"),
    })
    for key, value in extra_env.items():
        env[key] = os.path.join(build, value)
    command = [os.path.join(ROOT, "testing", "wine-run.sh")] + (["--xvfb"] if display else []) + [path] + args
    try:
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1800)
        out = done.stdout.decode("utf-8", "replace")
        code = done.returncode
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode("utf-8", "replace")
        code = "timeout"
    if keep:
        with open(os.path.join(keep, name + ".txt"), "w") as f:
            f.write(out)
    return out, code


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("TAVURO_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--only", default="", help="benchmarks to run, by name, comma-separated")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--keep", default="", help="a folder for each benchmark's whole output")
    options = parser.parse_args()
    if options.list:
        for b in BENCHMARKS:
            print(b[0])
        return 0
    only = [n for n in options.only.split(",") if n]
    build = os.path.abspath(options.build)
    if options.keep:
        os.makedirs(options.keep, exist_ok=True)

    table = []  # (benchmark, row or None, note)
    for name, program, args, display, extra_env, parse in BENCHMARKS:
        if only and name not in only:
            continue
        print("running %s ..." % name, file=sys.stderr, flush=True)
        out, code = run(build, name, program, args, display, extra_env, options.keep)
        if out is None:
            table.append((name, None, code))
            continue
        try:
            rows = parse(out)
        except (ValueError, KeyError) as e:
            rows = []
            code = "unreadable output (%s)" % e
        if not rows:
            last = [line for line in out.splitlines() if line.strip()]
            table.append((name, None, "exit %s: %s" % (code, last[-1][:80] if last else "no output")))
        for row in rows:
            table.append((name, row, "" if code == 0 else "exit %s" % code))

    header = ("benchmark", "measure", "figure", "reference", "ref. figure", "ratio")
    lines = [header]
    for name, row, note in table:
        if row is None:
            lines.append((name, note, "-", "-", "-", "-"))
            continue
        ratio = row.ratio()
        fmt = lambda v: "-" if v is None else ("%.0f" % v if abs(v) >= 1000 else "%.3g" % v)
        lines.append((name, row.measure + (" [%s]" % note if note else ""), "%s %s" % (fmt(row.figure), row.unit),
                      row.reference, "-" if row.ref_figure is None else "%s %s" % (fmt(row.ref_figure), row.unit),
                      "-" if ratio is None else "%.3g" % ratio))
    widths = [max(len(str(line[i])) for line in lines) for i in range(len(header))]
    for i, line in enumerate(lines):
        print("  ".join(str(cell).ljust(widths[c]) if c in (0, 1, 3) else str(cell).rjust(widths[c])
                        for c, cell in enumerate(line)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
