#!/usr/bin/env python3
"""Profiles and the settings page of the whole program (varnet) on a private
X server with the simulated keyboard, clicked with xdotool:

  1. profiles (cable): a key bound in profile 2 reaches the keyboard when
     profile 2 is selected and goes when profile 1 is; add and delete send
     the new key profile; each choice is stored, and a restart selects the
     last chosen profile;
  2. settings: sleep time, the Alt+Tab and Windows-key locks and the Fn
     switch of the key page reach the simulated keyboard and the store, and
     are still stored after a restart;
  3. the language list: "LCID" becomes 2052 and the profiles are shown with
     the Chinese name;
  4. factory reset by cable: a fresh database (the binding gone, profile 1
     chosen), "exit_mode" 0, "LCID" the catalogue's default, the keyboard's
     settings back to the defaults; by receiver: the keyboard takes ResetAll;
  5. firmware update from a program folder whose path has a space: with
     release 0x0105 the firmware button hides the window, runs the updater
     in "firmware/" without arguments, shows the window when it ends and
     talks to the keyboard again; a second click says it is up to date.

    settings_page_xvfb_test.py VARNET VARNETCTL [--shots DIR]

With --shots the settings page and the profile list are saved in English and
in Chinese. Exit status 0 on success, 1 on a failed check, 77 when Xvfb or
xdotool is missing. Every program started and the X server are always ended.
"""
import argparse
import os
import shutil
import sqlite3
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import main_window_xvfb_test as mw  # noqa: E402
from xvfb_session import Failure, click, poll, run, visible_windows, window_geometry  # noqa: E402

# Client points of the main window (1280 x 720).
KEY_TAB = (31, 150)        # tab position 1
SETTINGS_TAB = (31, 510)   # the eighth tab shown (the 104-key keyboard has no screen tab)
RECEIVER_SETTINGS_TAB = (31, 450)  # the seventh: the receiver offers one page fewer
PROFILE_ROWS = [(180, 138 + 32 * i) for i in range(4)]
ADD_PROFILE, DELETE_PROFILE = (97, 95), (141, 95)
FN_SWAPPED = (1202, 89)
SLEEP_LIST, LANGUAGE_LIST = (193, 454), (858, 454)
ALT_TAB_BOX, WIN_BOX = (103, 677), (515, 677)
FACTORY_RESET = (1126, 526)
# A drop-down's rows below its box: the first 37 pixels under the box's
# middle, then every 30.
DROP_FIRST, DROP_STEP = 37, 30
# The Yes button of a two-button message box (380 x 200).
MESSAGE_YES = (120, 175)
Q_POSITION = 39  # key_index of Q in vn104


def store_path(env):
    return os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn104_datav1.db")


def query(env, sql):
    try:
        with sqlite3.connect(f"file:{store_path(env)}?mode=ro", uri=True, timeout=5) as db:
            return db.execute(sql).fetchall()
    except sqlite3.Error:
        return None


def chosen(env):
    rows = query(env, "SELECT profile FROM t_profile_data WHERE status = 1")
    return [r[0] for r in rows] if rows is not None else None


def memory(d, env):
    return run([d.varnetctl, "sim", "memory"], env).stdout


def memory_line(text, word):
    for line in text.splitlines():
        if line.startswith(word + " "):
            return line
    return ""


def q_entry(d, env):
    line = memory_line(memory(d, env), "keymap 0").split(" ")
    hexmap = line[-1] if len(line) == 3 else ""
    return hexmap[Q_POSITION * 8:Q_POSITION * 8 + 8]


def store_json(d, env, what):
    import json
    result = run([d.varnetctl, "store", "--json", what], env)
    if result.returncode != 0:
        raise Failure(f"varnetctl store {what}: {result.stderr.strip()}")
    return json.loads(result.stdout)


def choose(d, env, origin, box, row):
    d.click(env, origin, box)
    time.sleep(0.6)
    d.click(env, origin, (box[0], box[1] + DROP_FIRST + DROP_STEP * row))
    time.sleep(0.6)


def start(d, env, mode, label):
    p = d.start(env, [f"--simulate=101:{mode}", "--exit-after", "300000"], label)
    mw.expect_view(p, 0, True, f"{label}: the keyboard connects")
    p.lines.wait(r"varnet: page 1 shown", 0, 20, f"{label}: the key page")
    wid, origin = d.wait_window(env, mw.MAIN_TITLE)
    time.sleep(1.0)  # the profile list is filled from the store
    return p, origin


def profiles(d, env):
    p, origin = start(d, env, 0, "profiles")
    poll(lambda: chosen(env) == [1], 20, "a new database chooses profile 1")
    with sqlite3.connect(store_path(env), timeout=5) as db:
        db.execute("INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, macro_type,"
                   " macro_value, macro_value2, macro_value3, macro_desc) VALUES (2, 0, 20, 0, '', 2, 63, 0, 0, 'F6')")
    steps = [(PROFILE_ROWS[1], [2], "02003f00", "profile 2 selected"),
             (PROFILE_ROWS[0], [1], "00000000", "profile 1 selected"),
             (ADD_PROFILE, [4], "00000000", "profile 4 added"),
             (DELETE_PROFILE, [3], "00000000", "profile 4 deleted"),
             (PROFILE_ROWS[1], [2], "02003f00", "profile 2 selected again")]
    for point, expected, entry, what in steps:
        d.click(env, origin, point)
        poll(lambda: chosen(env) == expected, 20, f"{what}: stored as chosen {expected}")
        poll(lambda: q_entry(d, env) == entry, 20, f"{what}: the keyboard's Q holds {entry}")
        time.sleep(0.8)  # the wait dialog closes after the send
    print("ok each profile switch is stored and sent")
    d.save_screen("profiles_xvfb_en.png")
    p.stop()

    p, origin = start(d, env, 0, "profiles again")
    shown = store_json(d, env, "profiles")
    if [x["chosen"] for x in shown] != [False, True, False]:
        raise Failure(f"after a restart the chosen marks are {shown}")
    # The list's selected row is drawn in the select colour.
    def orange(point):
        x, y = origin[0] + point[0] - 80, origin[1] + point[1]
        px = d.screen.regions((0, 0), [(x, y, x + 1, y + 1)])[0]
        return px[2] > 200 and px[0] < 80
    if d.screen.available:
        poll(lambda: orange(PROFILE_ROWS[1]) and not orange(PROFILE_ROWS[0]), 20,
             "after a restart the second row is selected")
    print("ok a restart selects the last chosen profile")
    return p, origin


def settings(d, env, p, origin):
    d.click(env, origin, SETTINGS_TAB)
    p.lines.wait(r"varnet: page 8 shown", 0, 20, "the settings page")
    time.sleep(0.8)
    choose(d, env, origin, SLEEP_LIST, 2)
    d.click(env, origin, ALT_TAB_BOX)
    time.sleep(0.5)
    d.click(env, origin, WIN_BOX)
    time.sleep(0.5)
    d.click(env, origin, KEY_TAB)
    time.sleep(0.8)
    d.click(env, origin, FN_SWAPPED)
    expected = "settings alttab 1 altf4 0 win 1 fn 1 sleep 2 respond 2"
    poll(lambda: memory_line(memory(d, env), "settings") == expected, 20, f"the keyboard holds {expected!r}")
    print("ok sleep time, locks and the Fn switch reach the keyboard")
    p.stop()

    p, origin = start(d, env, 0, "settings again")
    config = store_json(d, env, "config")
    got = {k: config.get(k) for k in ("sleep_time", "disable_alttab", "disable_altf4", "disable_win", "fn_switch")}
    if got != {"sleep_time": "2", "disable_alttab": "1", "disable_altf4": "0", "disable_win": "1", "fn_switch": "1"}:
        raise Failure(f"after a restart the stored settings are {got}")
    d.click(env, origin, SETTINGS_TAB)
    time.sleep(1.0)
    d.save_screen("settings_xvfb_en.png")
    print("ok the settings are kept across a restart")
    return p, origin


def language(d, env, p, origin):
    choose(d, env, origin, LANGUAGE_LIST, 0)  # Chinese(简体中文)
    poll(lambda: mw.settings(env).get("LCID") == "2052", 20, "LCID 2052 stored")
    names = [x["shown"] for x in store_json(d, env, "profiles")]
    chinese = mw.language_text(d.folder, 65, language=2052)
    if names[0] != chinese + " 1":
        raise Failure(f"profile names {names}, expected the first as {chinese + ' 1'!r}")
    time.sleep(1.0)
    d.save_screen("settings_xvfb_zh.png")
    d.click(env, origin, KEY_TAB)
    time.sleep(1.0)
    d.save_screen("profiles_xvfb_zh.png")
    print("ok the language switch stores LCID 2052")


def confirm(d, env):
    # The message box's window is named after its class.
    wid = poll(lambda: (visible_windows(env, "MessageBox") or [None])[0], 20, "the message box")
    geometry = window_geometry(env, wid)
    if geometry is None:
        raise Failure("the message box has no geometry")
    click(env, geometry[0] + MESSAGE_YES[0], geometry[1] + MESSAGE_YES[1])


def factory_reset_cable(d, env, p, origin):
    d.click(env, origin, SETTINGS_TAB)
    time.sleep(0.8)
    d.click(env, origin, FACTORY_RESET)
    confirm(d, env)
    poll(lambda: mw.settings(env).get("LCID") == "1033", 20, "LCID back to the default 1033")
    if mw.settings(env).get("exit_mode") != "0":
        raise Failure(f"exit_mode is {mw.settings(env).get('exit_mode')!r} after the reset")
    poll(lambda: query(env, "SELECT count(*) FROM t_key_macro_data") == [(0,)] and chosen(env) == [1], 20,
         "a fresh database with profile 1 chosen")
    expected = "settings alttab 0 altf4 0 win 0 fn 0 sleep 1 respond 2"
    poll(lambda: memory_line(memory(d, env), "settings") == expected, 20, f"the keyboard holds {expected!r}")
    poll(lambda: q_entry(d, env) == "00000000", 20, "the keyboard's key map sent from the fresh database")
    print("ok factory reset by cable")
    p.stop()


def factory_reset_receiver(d):
    env = d.env("receiver")
    p, origin = start(d, env, 2, "receiver")
    d.click(env, origin, RECEIVER_SETTINGS_TAB)
    p.lines.wait(r"varnet: page 8 shown", 0, 20, "the settings page")
    time.sleep(0.8)
    d.click(env, origin, FACTORY_RESET)
    confirm(d, env)
    poll(lambda: "resets 1" in memory_line(memory(d, env), "battery"), 20, "the keyboard took ResetAll")
    print("ok factory reset by receiver")
    p.stop()


FIRMWARE_BUTTON = (1126, 576)


def firmware_update(d):
    # A program folder with a space in its path: the program copied (its
    # folder is where it runs from), the data beside it linked.
    folder = os.path.join(d.work, "program folder")
    os.makedirs(os.path.join(folder, "firmware"))
    shutil.copy2(d.varnet, os.path.join(folder, "varnet"))
    for item in os.listdir(d.folder):
        if item not in ("varnet", "firmware") and not item.startswith("test_"):
            os.symlink(os.path.join(d.folder, item), os.path.join(folder, item))
    record = os.path.join(d.work, "updater arguments")
    updater = os.path.join(folder, "firmware", "vn104_updater")
    with open(updater, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\n"
                f"echo \"$#\" > '{record}'\n"
                "sleep 2\n"
                f"'{d.varnetctl}' sim release 0x0108\n")
    os.chmod(updater, 0o755)

    env = d.env("firmware")
    p = mw.Program(os.path.join(folder, "varnet"), ["--simulate=101:0", "--exit-after", "300000"], env, "firmware")
    d.programs.append(p)
    mw.expect_view(p, 0, True, "firmware: the keyboard connects")
    wid, origin = d.wait_window(env, mw.MAIN_TITLE)
    # The release is read when the keyboard is enumerated: plugged again.
    d.sim(env, "release", "0x0105")
    since = p.lines.mark()
    d.sim(env, "unplug", "cable")
    mw.expect_view(p, since, False, "firmware: the keyboard unplugged")
    since = p.lines.mark()
    d.sim(env, "plug", "cable")
    mw.expect_view(p, since, True, "firmware: the keyboard plugged again")
    # The connection's own check offers the update: declined here.
    prompt_title = mw.language_text(d.folder, 157)
    prompt = poll(lambda: (visible_windows(env, prompt_title) or [None])[0], 30, "the update prompt")
    geometry = window_geometry(env, prompt)
    if geometry is None:
        raise Failure("the update prompt has no geometry")
    click(env, geometry[0] + geometry[2] - 70, geometry[1] + geometry[3] - 36)
    d.wait_hidden(env, prompt_title)
    wid, origin = d.wait_window(env, mw.MAIN_TITLE)
    d.click(env, origin, SETTINGS_TAB)
    p.lines.wait(r"varnet: page 8 shown", 0, 20, "the settings page")
    time.sleep(0.8)
    since = p.lines.mark()
    d.click(env, origin, FIRMWARE_BUTTON)
    d.wait_hidden(env, mw.MAIN_TITLE)
    poll(lambda: os.path.exists(record), 20, "the updater ran")
    with open(record, encoding="utf-8") as f:
        if f.read().strip() != "0":
            raise Failure("the updater was given arguments")
    wid, origin = d.wait_window(env, mw.MAIN_TITLE, timeout=30)
    # The link is open again: a lock reaches the keyboard.
    time.sleep(1.0)
    d.click(env, origin, ALT_TAB_BOX)
    poll(lambda: "alttab 1" in memory_line(memory(d, env), "settings"), 20,
         "after the updater a lock reaches the keyboard")
    print("ok the firmware button runs the updater of a folder with a space and comes back")
    time.sleep(1.0)
    d.click(env, origin, FIRMWARE_BUTTON)
    poll(lambda: visible_windows(env, "MessageBox"), 20, "the up-to-date message")
    print("ok a second click says the firmware is up to date")
    p.stop()


def all_checks(d):
    env = d.env("settings")
    p, origin = profiles(d, env)
    p, origin = settings(d, env, p, origin)
    language(d, env, p, origin)
    factory_reset_cable(d, env, p, origin)
    factory_reset_receiver(d)
    firmware_update(d)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the pictures")
    return mw.run_session(parser.parse_args(), "varnet_set_", all_checks, failure_shot="settings_xvfb_failure.png")


if __name__ == "__main__":
    sys.exit(main())
