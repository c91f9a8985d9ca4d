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
from main_window_xvfb_test import expect_view, run_session  # noqa: E402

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


def slot_lines(r):
    return [line for line in r.sim("macros").splitlines() if line.startswith("slot ")]


def check_decoded(line, what):
    events = line.split(": ", 1)[1].split(", ") if ": " in line else []
    actions = [e for e in events if not e.startswith("delay ")]
    if actions != ["down 0xE1 LeftShift", "down 0x04 A", "up 0x04 A", "up 0xE1 LeftShift"]:
        raise Failure(f"{what}: the keyboard reads {line!r}")


def bind_f1(env, macro_id):
    """F1 of the key profile's normal layer plays the macro once (as the
    assignment dialog stores it)."""
    with sqlite3.connect(store_path(env), timeout=5) as db:
        db.execute("DELETE FROM t_key_macro_data WHERE profile = 1 AND fn_layer = 0 AND key_code = 58")
        db.execute("INSERT INTO t_key_macro_data (profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
                   "macro_value, macro_value2, macro_value3, macro_desc) VALUES (1, 0, 58, 0, '', 3, ?, 0, 1, 'm')",
                   (macro_id,))


def press_f1(r, position, what):
    out = poll(lambda: (lambda o: f"play macro {position} " in o and o)(r.sim("press", "0x3A")), 10, what)
    lines = out.splitlines()
    actions = [line.strip() for line in lines[2:] if not line.strip().startswith("delay ")]
    if actions != ["down 0xE1 LeftShift", "down 0x04 A", "up 0x04 A", "up 0xE1 LeftShift"]:
        raise Failure(f"{what}: F1 plays {out!r}")


def wait_sent(r, since):
    r.p.lines.wait(r"varnet: macros sent: done", since, 15, "the macros sent")


def f1_plays(d, recorded_id):
    # Stored while the program is not running; it sends on its next save.
    env = d.env("cable")
    bind_f1(env, recorded_id)
    r = Run(d, "cable", 0)
    r.click(MACRO_ROWS[1])
    since = len(r.p.lines.all())
    r.click(SAVE)
    wait_sent(r, since)
    press_f1(r, 1, "F1 plays the second macro")
    # Deleting the first macro moves the second to position 0: key maps and
    # macro area are both sent again.
    r.click(MACRO_ROWS[0])
    since = len(r.p.lines.all())
    r.click(DELETE)
    wait_sent(r, since)
    press_f1(r, 0, "F1 still plays it after the first macro went")
    r.stop()
    r = Run(d, "cable", 2)
    r.click(MACRO_ROWS[0])
    since = len(r.p.lines.all())
    r.click(SAVE)
    wait_sent(r, since)
    press_f1(r, 0, "F1 plays it in receiver mode")
    r.stop()
    print("ok F1 plays the recorded macro, also after a delete and in receiver mode")


def hundred_macros(d):
    env = d.env("full")
    r = Run(d, "full", 0)
    r.stop()
    with sqlite3.connect(store_path(env), timeout=5) as db:
        db.executemany("INSERT INTO t_macro_data (play_times, delay_type, delay_time, link_count, name) "
                       "VALUES (1, 1, 10, 0, ?)", [(f"m{i}",) for i in range(100)])
    r = Run(d, "full", 0)
    r.click(NEW, pause=1.0)
    poll(lambda: visible_windows(r.env, "MessageBox"), 10, "a message saying why no macro was added")
    count = rows(r.env, "SELECT count(*) FROM t_macro_data")
    if count != [(100,)]:
        raise Failure(f"New at 100 macros stored one: {count}")
    r.stop()
    print("ok New at 100 macros says why and adds none")


def pictures(d, lang, suffix):
    if not d.shots:
        return
    r = Run(d, f"shots_{suffix}", 0, lang=lang)
    r.click(NEW)
    r.click(NEW)
    record_shift_a(r)
    time.sleep(1.5)  # the wait window gone
    move(r.env, r.origin[0] + 600, r.origin[1] + 600)
    time.sleep(0.3)
    save_shot(d, f"macro_page_recorded_{suffix}.png")
    r.click((EVENT_DELAY_X, EVENT_ROWS[1][1]), pause=0.5)
    save_shot(d, f"macro_page_delay_editor_{suffix}.png")
    r.click(MACRO_ROWS[1])
    r.click(COPY)
    r.click(MACRO_ROWS[0], button=3, pause=0.8)
    save_shot(d, f"macro_page_paste_menu_{suffix}.png")
    r.stop()


def all_checks(d):
    r = recording_cable(d)
    slots = slot_lines(r)
    if not slots or slots[0] != "slot 0 empty":
        raise Failure(f"slot 0: {slots[:1]}")
    check_decoded(slots[1], "after the recording")
    print("ok sim macros decodes the recorded macro")
    recorded = r.macros()[1][0]
    r.stop()
    f1_plays(d, recorded)
    hundred_macros(d)
    pictures(d, "en_US.UTF-8", "en")
    pictures(d, "zh_CN.UTF-8", "zh")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the pictures")
    return run_session(parser.parse_args(), "varnet_macros_", all_checks, failure_shot="macro_page_failure.png")


if __name__ == "__main__":
    sys.exit(main())
