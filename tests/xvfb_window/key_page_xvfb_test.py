#!/usr/bin/env python3
"""The key page of the whole program (varnet) on a private X server with the
simulated keyboard, clicked with xdotool:

  1. cable: Q, then the chooser's F6: the keyboard's key map holds
     02 00 3F 00 at Q's position (the trace and `sim memory` agree) and the
     store holds the row; the key menu disables Q (05 03 00 00) and restores
     it (row gone, zeros); the Fn-layer button sends the Fn layer, leaves no
     wait dialog open and draws the Fn-locked keys with red frames;
  2. the assignment dialog: Super and Shift are ignored, Escape is captured
     and the dialog stays, F7 replaces it, Ctrl ticked: "Ctrl + F7",
     02 01 40 00;
  3. receiver: a chooser click sends only the key's entry; Bluetooth:
     nothing;
  4. stored action keys pressed on the simulated keyboard (varnetctl sim
     press): a web address reaches a recording xdg-open as
     http://www.example.com, a program runs, a profile-switch key selects
     profile 2 and both its layers are sent;
  5. pictures (--shots DIR): the key page with marks and a tip and the
     dialog for types 2, 3 and 8, in English and in Chinese.

    key_page_xvfb_test.py VARNET VARNETCTL [--shots DIR]

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing. Every program started and the X server are always ended.
"""
import argparse
import os
import sqlite3
import stat
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb_session import Failure, click, move, poll, run, visible_windows, window_geometry, xdo  # noqa: E402
from main_window_xvfb_test import expect_view, run_session, write_png  # noqa: E402

MAIN_TITLE = "Varnet"
DIALOG_TITLE = "CustomKeyDlg"
# Client points of the key page (1280 x 720 window).
KEY_Q = (422, 247)
KEY_ONE = (403, 208)  # Fn-locked on the keyboard of type 101
CHOOSER_F6 = (675, 494)
FN_LAYER_BUTTON = (526, 89)
PROFILE_ROWS = [(180, 138), (180, 170), (180, 202)]
Q_POSITION = 39  # key_index of Q in vn104
# Offsets of the key menu's items from the point it opens at.
MENU_RESTORE, MENU_DISABLE, MENU_CUSTOM = (50, 23), (50, 62), (50, 101)
# Client points of the dialog (720 x 380).
DIALOG_FIELD = (370, 189)
DIALOG_CTRL = (308, 238)
DIALOG_APPLY = (360, 339)
DIALOG_TYPES = (370, 137)
DIALOG_LIST_TOP, DIALOG_LIST_ROW = 175, 30  # the type list's rows when it is open


def store_path(env):
    return os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn104_datav1.db")


def rows(env, sql, args=()):
    try:
        with sqlite3.connect(f"file:{store_path(env)}?mode=ro", uri=True, timeout=5) as db:
            return db.execute(sql, args).fetchall()
    except sqlite3.Error:
        return None


def binding(env, key, layer=0, profile=1):
    found = rows(env, "SELECT macro_type, macro_value, macro_value2, macro_desc FROM t_key_macro_data "
                      "WHERE profile = ? AND fn_layer = ? AND key_code = ?", (profile, layer, key))
    return found[0] if found else None


def slot(d, env, layer, position):
    """The 4 bytes of a key position in the simulated keyboard's key map (hex)."""
    out = run([d.varnetctl, "sim", "memory"], env).stdout
    for line in out.splitlines():
        if line.startswith(f"keymap {layer} "):
            hexes = line.split(" ", 2)[2]
            return hexes[position * 8:position * 8 + 8]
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
        poll(lambda: rows(self.env, "SELECT count(*) FROM t_profile_data") == [(3,)], 20, "the profiles seeded")

    def click(self, point, button=1):
        click(self.env, self.origin[0] + point[0], self.origin[1] + point[1], button)
        time.sleep(0.2)

    def menu(self, key, item):
        self.click(key, 3)
        time.sleep(0.5)
        x, y = self.origin[0] + key[0], self.origin[1] + key[1]
        click(self.env, x + item[0], y + item[1])
        time.sleep(0.3)

    def sim(self, *words):
        return self.d.sim(self.env, *words)

    def stop(self):
        self.p.stop()


def save_region(d, name, x, y, w, h):
    if not d.shots or not d.screen.available:
        return
    bgrx = d.screen._grab(x, y, w, h)
    if bgrx is None:
        return
    rgb = bytearray(w * h * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
    write_png(os.path.join(d.shots, name), w, h, bytes(rgb))


def dialog_window(r):
    wid, position = r.d.wait_window(r.env, DIALOG_TITLE)
    return wid, position


def dialog_click(r, position, point):
    click(r.env, position[0] + point[0], position[1] + point[1])
    time.sleep(0.2)


def cable_checks(d):
    r = Run(d, "cable", 0)
    r.click(KEY_Q)
    r.click(CHOOSER_F6)
    poll(lambda: slot(d, r.env, 0, Q_POSITION) == "02003f00", 20, "F6 at Q's position in the keyboard's key map")
    if not any("02003f00" in parts[3] for parts in trace_lines(r.trace, "cmd") if parts[2] == "set-feature"):
        raise Failure("the trace has no key map carrying 02 00 3F 00")
    if binding(r.env, 0x14) != (2, 0x3F, 0, "F6"):
        raise Failure(f"the store holds {binding(r.env, 0x14)} for Q, expected type 2, 0x3F, no modifiers, F6")
    print("ok Q then F6: the trace, sim memory and the store agree")

    r.menu(KEY_Q, MENU_DISABLE)
    poll(lambda: slot(d, r.env, 0, Q_POSITION) == "05030000", 20, "Q disabled on the keyboard")
    if (binding(r.env, 0x14) or (0,))[0] != 1:
        raise Failure(f"the store holds {binding(r.env, 0x14)} for a disabled Q")
    r.menu(KEY_Q, MENU_RESTORE)
    poll(lambda: slot(d, r.env, 0, Q_POSITION) == "00000000", 20, "Q back to its own function (zeros)")
    if binding(r.env, 0x14) is not None:
        raise Failure("restoring Q left its row in the store")
    print("ok the key menu disables and restores Q")

    # The dialog.
    r.menu(KEY_Q, MENU_CUSTOM)
    wid, position = dialog_window(r)
    dialog_click(r, position, DIALOG_FIELD)
    for key in ("super", "shift", "Escape"):
        xdo(r.env, "key", key)
        time.sleep(0.2)
    if not visible_windows(r.env, DIALOG_TITLE):
        raise Failure("Escape in the key field closed the dialog")
    xdo(r.env, "key", "F7")
    time.sleep(0.2)
    dialog_click(r, position, DIALOG_CTRL)
    save_region(d, "key_dialog_type2_en.png", position[0], position[1], 720, 380)
    dialog_click(r, position, DIALOG_APPLY)
    r.d.wait_hidden(r.env, DIALOG_TITLE)
    poll(lambda: slot(d, r.env, 0, Q_POSITION) == "02014000", 20, "Ctrl + F7 on the keyboard")
    if binding(r.env, 0x14) != (2, 0x40, 1, "Ctrl + F7"):
        raise Failure(f"the dialog stored {binding(r.env, 0x14)}, expected Ctrl + F7 (0x40, Ctrl)")
    print("ok the dialog ignores Super and Shift, keeps Escape, stores Ctrl + F7")

    # The Fn layer: sent, no wait dialog left, locked keys framed in red.
    since = len(trace_lines(r.trace, "cmd"))
    r.click(FN_LAYER_BUTTON)
    poll(lambda: any(parts[3][2:6] == "0427" for parts in trace_lines(r.trace, "cmd")[since:]), 20,
         "the Fn layer announced")
    time.sleep(1.0)
    stuck = [w for w in run(["xdotool", "search", "--onlyvisible", "--name", "^$"], r.env).stdout.split()
             if (window_geometry(r.env, w) or (0, 0, 0, 0))[2:] == (102, 102)]
    if stuck:
        raise Failure("a wait dialog stays open after the Fn layer was sent")
    if d.screen.available:
        def red_frame():
            px = d.screen.regions(r.origin, [(KEY_ONE[0] - 18, KEY_ONE[1] - 18, KEY_ONE[0] + 18, KEY_ONE[1] + 18)])[0]
            return sum(1 for i in range(0, len(px), 4) if px[i + 2] > 180 and px[i + 1] < 90 and px[i] < 90) > 20
        poll(red_frame, 10, "a red frame around the Fn-locked key 1")
    print("ok the Fn layer is sent and its locked keys have red frames")
    r.stop()


def receiver_and_bluetooth(d):
    r = Run(d, "receiver", 2)
    since = len(trace_lines(r.trace, "rcv"))
    r.click(KEY_Q)
    r.click(CHOOSER_F6)
    poll(lambda: slot(d, r.env, 0, Q_POSITION) == "02003f00", 20, "the receiver's keyboard holds F6 at Q")
    writes = [parts[3] for parts in trace_lines(r.trace, "rcv")[since:] if parts[2] == "write"]
    chunks = [w for w in writes if len(w) >= 4 and w[2:4] in ("10", "12")]
    if chunks:
        raise Failure(f"the receiver got key map chunks for one key: {chunks[:2]}")
    print("ok over the receiver only the key's entry is sent")
    r.stop()

    r = Run(d, "bluetooth", 1)
    r.click(KEY_Q)
    r.click(CHOOSER_F6)
    poll(lambda: binding(r.env, 0x14) is not None, 20, "the Bluetooth keyboard's binding stored")
    time.sleep(1.0)
    if any("02003f00" in parts[3] for parts in trace_lines(r.trace)):
        raise Failure("a key entry went to the keyboard over Bluetooth")
    print("ok over Bluetooth nothing is sent")
    r.stop()


def seed_actions(env, script):
    with sqlite3.connect(store_path(env), timeout=5) as db:
        def action(desc, param, kind):
            return db.execute("INSERT INTO t_key_otherdata (macro_desc, param, type) VALUES (?, ?, ?)",
                              (desc, param, kind)).lastrowid

        def bind(profile, layer, key, kind, value, desc):
            db.execute("INSERT INTO t_key_macro_data (profile, fn_layer, key_code, layout_value, layout_desc, "
                       "macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
                       "VALUES (?, ?, ?, 0, '', ?, ?, 0, 0, ?)", (profile, layer, key, kind, value, desc))
        bind(1, 0, 0x1A, 9, action("example.com", "", 9), "example.com")          # W
        bind(1, 0, 0x15, 8, action("mark.sh", script, 8), "mark.sh")             # R
        bind(1, 0, 0x17, 11, action("P2", "2", 11), "P2")                         # T
        bind(2, 0, 0x04, 1, 1, "Disable Key")                                      # A, profile 2 normal layer
        bind(2, 1, 0x16, 1, 1, "Disable Key")                                      # S, profile 2 Fn layer


def action_keys(d):
    bin_dir = os.path.join(d.work, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    opened = os.path.join(d.work, "opened.txt")
    marker = os.path.join(d.work, "ran.txt")
    xdg_open = os.path.join(bin_dir, "xdg-open")
    with open(xdg_open, "w") as f:
        f.write(f"#!/bin/sh\necho \"$@\" >> '{opened}'\n")
    script = os.path.join(d.work, "mark.sh")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\npwd > '{marker}'\n")
    for path in (xdg_open, script):
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    env_extra = {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", "")}

    r = Run(d, "actions", 0, extra_env=env_extra)
    seed_actions(r.env, script)
    # Selecting the profile sends its key maps: the action keys reach the keyboard.
    # (The wait dialog of each send takes the clicks until it closes.)
    r.click(PROFILE_ROWS[1])
    time.sleep(1.5)
    r.click(PROFILE_ROWS[0])
    poll(lambda: slot(d, r.env, 0, 40) not in (None, "00000000"), 20, "the action keys on the keyboard")

    r.sim("press", "W")
    poll(lambda: os.path.exists(opened) and "http://www.example.com" in open(opened).read(), 20,
         "xdg-open asked for http://www.example.com")
    r.sim("press", "R")
    poll(lambda: os.path.exists(marker), 20, "the program of the R key ran")
    if open(marker).read().strip() != r.env["HOME"]:
        raise Failure(f"the program ran in {open(marker).read().strip()}, expected the home folder")
    print("ok a web address key opens http://www.example.com, a program key runs its program in the home folder")

    since = len(trace_lines(r.trace, "cmd"))
    r.sim("press", "T")
    poll(lambda: slot(d, r.env, 0, 60) == "05030000" and slot(d, r.env, 1, 61) == "05030000", 20,
         "profile 2's layers on the keyboard")
    announces = [parts[3][2:6] for parts in trace_lines(r.trace, "cmd")[since:] if parts[2] == "set-feature"]
    if "0411" not in announces or "0427" not in announces:
        raise Failure("the profile switch did not send both layers")
    print("ok a profile-switch key selects profile 2 and sends both its layers")
    r.stop()


def pictures(d, lang, suffix):
    if not d.shots:
        return
    r = Run(d, f"shots_{suffix}", 0, lang=lang)
    r.click(KEY_Q)
    r.click(CHOOSER_F6)
    r.menu((KEY_Q[0] + 40, KEY_Q[1]), MENU_DISABLE)  # W disabled
    for dx in (0, 2, 4):
        move(r.env, r.origin[0] + KEY_Q[0] + dx, r.origin[1] + KEY_Q[1])
        time.sleep(0.3)
    time.sleep(1.5)  # the tip opens
    save_region(d, f"key_page_{suffix}.png", r.origin[0], r.origin[1], 1280, 720)
    for kind, offset in (("type2", 0), ("type3", 2), ("type8", 6)):
        r.menu(KEY_Q, MENU_CUSTOM)
        wid, position = dialog_window(r)
        if offset:
            dialog_click(r, position, DIALOG_TYPES)
            time.sleep(0.5)
            dialog_click(r, position, (DIALOG_TYPES[0], DIALOG_LIST_TOP + DIALOG_LIST_ROW * offset))
            time.sleep(0.5)
        save_region(d, f"key_dialog_{kind}_{suffix}.png", position[0], position[1], 720, 380)
        xdo(r.env, "key", "Escape")
        r.d.wait_hidden(r.env, DIALOG_TITLE)
    r.stop()


def all_checks(d):
    cable_checks(d)
    receiver_and_bluetooth(d)
    action_keys(d)
    pictures(d, "en_US.UTF-8", "en")
    pictures(d, "zh_CN.UTF-8", "zh")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the pictures")
    return run_session(parser.parse_args(), "varnet_keys_", all_checks, failure_shot="key_page_failure.png")


if __name__ == "__main__":
    sys.exit(main())
