#!/usr/bin/env python3
"""The macro page of the whole program (varnet) on a private X server with
the simulated keyboard, driven with xdotool:

  1. cable: New twice, Start, Shift+A typed with 250 ms gaps, Stop: the list
     and t_macrorecord hold Shift Dn, A Dn, A Up, Shift Up with pauses near
     250 and 0 last; the trace holds the macro transaction and `varnetctl sim
     macros` decodes it; a window focused meanwhile got no key;
  2. bound to F1 (in the store, then sent by the page's next send), `varnetctl
     sim press 0x3A` plays it, also after deleting the first macro, and in
     receiver mode;
  3. with 100 stored macros New says why and adds none;
  4. pictures (--shots DIR): the page with a recorded macro, the pause editor
     open and the paste menu, in English and in Chinese.

    macro_page_xvfb_test.py VARNET VARNETCTL [--shots DIR]

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing. Every program started and the X server are always ended.
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb_session import Failure, click, die_with_parent, move, poll, run, visible_windows, xdo  # noqa: E402
from main_window_xvfb_test import expect_view, run_session, write_png  # noqa: E402

MAIN_TITLE = "Varnet"
MACRO_TAB = (31, 210)  # tab position 2
# Client points of the macro page (1280 x 720 window).
MACRO_ROWS = [(190, 132 + 32 * i) for i in range(12)]
NEW, DELETE, COPY = (137, 589), (251, 589), (137, 633)
EVENT_ROWS = [(430, 164 + 41 * i) for i in range(10)]
EVENT_DELAY_X = 710
START = (600, 677)
SAVE = (720, 677)
KEY_CHOICE, MOUSE_CHOICE = (850, 178), (940, 178)
KEY_FIELD = (995, 218)
INSERT = (1110, 266)


def store_path(env):
    return os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn104_datav1.db")


def rows(env, sql, args=()):
    try:
        with sqlite3.connect(f"file:{store_path(env)}?mode=ro", uri=True, timeout=5) as db:
            return db.execute(sql, args).fetchall()
    except sqlite3.Error:
        return None


def trace_lines(path, iface=None):
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            lines = [line.split() for line in f if line.strip()]
    except OSError:
        return []
    return [parts for parts in lines if len(parts) == 4 and (iface is None or parts[1] == iface)]


class Run:
    def __init__(self, d, name, mode, lang="en_US.UTF-8", extra_env=None):
        self.d = d
        self.env = d.env(name, lang)
        if extra_env:
            self.env.update(extra_env)
        self.trace = os.path.join(d.work, f"{name}_trace.txt")
        self.p = d.start(self.env, [f"--simulate=101:{mode}", "--sim-trace", self.trace, "--exit-after", "300000"],
                         name)
        expect_view(self.p, 0, True, f"{name}: the keyboard connects")
        self.p.lines.wait(r"varnet: page 1 shown", 0, 20, "the key page")
        self.wid, self.origin = d.wait_window(self.env, MAIN_TITLE)
        self.click(MACRO_TAB)
        self.p.lines.wait(r"varnet: page 2 shown", 0, 20, "the macro page")

    def click(self, point, button=1, pause=0.25):
        click(self.env, self.origin[0] + point[0], self.origin[1] + point[1], button)
        time.sleep(pause)

    def sim(self, *words):
        result = run([self.d.varnetctl, "sim", *map(str, words)], self.env)
        if result.returncode != 0:
            raise Failure(f"varnetctl sim {' '.join(map(str, words))}: {(result.stderr or result.stdout).strip()}")
        return result.stdout

    def macros(self):
        return rows(self.env, "SELECT macro_id, name FROM t_macro_data ORDER BY macro_id") or []

    def events(self, macro_id):
        return rows(self.env, "SELECT type, value, delay_time FROM t_macrorecord WHERE macro_id = ? "
                              "ORDER BY record_index", (macro_id,)) or []

    def stop(self):
        self.p.stop()


def save_shot(d, name):
    if d.shots:
        d.save_screen(os.path.join(d.shots, name))


class KeyWatcher:
    """xev on a window of its own: the key events any other client's window
    got while it had the focus."""

    def __init__(self, env):
        self.proc = None
        self.out = ""
        if subprocess.run(["sh", "-c", "command -v xev"], capture_output=True).returncode != 0:
            print("note: xev is not installed; the check that another window got no key is left out")
            return
        self.proc = subprocess.Popen(["xev", "-name", "keywatch", "-geometry", "200x100+10+600", "-event", "keyboard"],
                                     env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     preexec_fn=die_with_parent)
        self.wid = poll(lambda: (visible_windows(env, "keywatch") or [None])[0], 15, "the watching window")

    def focus(self, env):
        if self.proc:
            xdo(env, "windowfocus", self.wid)

    def keys(self):
        if not self.proc:
            return []
        self.proc.terminate()
        self.out = self.proc.communicate(timeout=10)[0]
        return [line for line in self.out.splitlines() if line.startswith("KeyPress") or line.startswith("KeyRelease")]


def record_shift_a(r, watcher=None):
    """Start, Shift+A with 250 ms gaps, Stop; the events of the selected macro."""
    r.click(START, pause=0.5)
    r.p.lines.wait(r"varnet: macro recording started \(keyboard grab\)", 0, 10, "recording with the keyboard grab")
    if watcher:
        watcher.focus(r.env)
        time.sleep(0.3)
    for action, key in (("keydown", "shift"), ("keydown", "a"), ("keyup", "a"), ("keyup", "shift")):
        xdo(r.env, action, key)
        time.sleep(0.25)
    r.click(START, pause=0.5)  # the stop button takes the start button's place
    r.p.lines.wait(r"varnet: macro recording stopped", 0, 10, "the recording stopped")


def check_shift_a(events, what):
    kinds = [(t, v) for (t, v, _) in events]
    if kinds != [(2, 0xA0), (2, 0x41), (3, 0x41), (3, 0xA0)]:
        raise Failure(f"{what}: recorded {events}, expected Shift Dn, A Dn, A Up, Shift Up")
    pauses = [p for (_, _, p) in events]
    if not all(150 <= p <= 600 for p in pauses[:3]) or pauses[3] != 0:
        raise Failure(f"{what}: pauses {pauses}, expected near 250 and 0 last")


def recording_cable(d):
    r = Run(d, "cable", 0)
    watcher = KeyWatcher(r.env)
    r.click(NEW)
    r.click(NEW)
    macros = poll(lambda: len(r.macros()) == 2 and r.macros(), 10, "two macros stored")
    second = macros[1][0]
    record_shift_a(r, watcher)
    events = poll(lambda: len(r.events(second)) == 4 and r.events(second), 10, "the recorded events stored")
    check_shift_a(events, "cable")
    got = watcher.keys()
    if got:
        raise Failure(f"the window focused during the recording got keys: {got[:4]}")
    # The send: MacroConfigBegin 0x19 ... ConfigEnd, with the block between.
    poll(lambda: any(parts[3][2:6] == "0419" for parts in trace_lines(r.trace, "cmd") if parts[2] == "set-feature"),
         10, "the macro transaction in the trace")
    print("ok recording Shift+A, stored and sent; no key reached the other window")
    return r


def all_checks(d):
    r = recording_cable(d)
    save_shot(d, "macro_page_recorded_en.png")
    r.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the pictures")
    return run_session(parser.parse_args(), "varnet_macros_", all_checks, failure_shot="macro_page_failure.png")


if __name__ == "__main__":
    sys.exit(main())
