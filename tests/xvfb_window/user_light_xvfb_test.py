#!/usr/bin/env python3
"""The user light page of the whole program (varnet) on a private X server
(Xvfb) with the simulated keyboard and its virtual keyboard window:

  the user light tab; the add button makes a set ("<text 78> 1"); a
  selection frame dragged over the keys 1, 2 and 3 of the picture; a click
  on the green swatch. Then the simulated keyboard holds light mode 128 and
  green at those keys' light positions (varnetctl sim memory), the store
  holds the set's rows (green at those keys, black elsewhere), and the
  keyboard picture and the virtual keyboard window show green there.

    user_light_xvfb_test.py VARNET VARNETCTL [--shots DIR]

With --shots a grab of the X screen is saved as userlight_xvfb.png
(userlight_xvfb_failure.png when a check fails).

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing (the test is then skipped).
"""
import argparse
import os
import re
import sqlite3
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import main_window_xvfb_test as mw  # noqa: E402
from xvfb_session import Failure, move, poll, run, xdo  # noqa: E402

USER_LIGHT_TAB = (31, 330)  # tab position 5, the fifth shown (the 104-key keyboard has no screen tab)
ADD_BUTTON = (98, 96)       # the first of the list's buttons
GREEN_SWATCH = (665, 606)   # the eighth swatch (0x0000FF00)
# The keyboard picture control (container from (60, 60), margins of 10, the
# list plate 240 wide): its left and top; the picture is centred in it.
PICTURE_LEFT, PICTURE_TOP, PICTURE_RIGHT = 320, 70, 1269
PAINTED = (0x1E, 0x1F, 0x20)  # the keys 1, 2 and 3
GREEN = 0x0000FF00  # COLORREF


def layout_keys(folder):
    """code -> (left, top, right, bottom, light index) of the shipped
    104-key layout, and the picture's width."""
    with open(os.path.join(folder, "layouts", "vn104.xml"), encoding="utf-8") as f:
        text = f.read()
    width = int(re.search(r'<Keyboard [^>]*width="(\d+)"', text).group(1))
    keys = {}
    for element in re.findall(r'<key [^>]*>', text):
        a = dict(re.findall(r'(\w+)="([^"]*)"', element))
        l, t = int(a["rect_left"]), int(a["rect_top"])
        keys[int(a["code"], 16)] = (l, t, l + int(a["rect_width"]), t + int(a["rect_height"]), int(a["light_index"]))
    return keys, width


def stored_sets(env):
    path = os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn104_datav1.db")
    if not os.path.exists(path):
        return None
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as db:
            sets = db.execute("SELECT userlight_id, name, speed, brightness, status FROM t_userlight_data").fetchall()
            rows = db.execute("SELECT userlight_id, key_code, key_rgb FROM t_userlightrgb_data").fetchall()
            return sets, rows
    except sqlite3.Error:
        return None


def memory_line(text, word):
    for line in text.splitlines():
        if line.startswith(word + " "):
            return line
    return ""


def user_light_page(d):
    env = d.env("userlight")
    p = d.start(env, ["--simulate=101:0", "--virtual-keyboard", "--exit-after", "300000"], "user light")
    mw.expect_view(p, 0, True, "a cable keyboard connects at start")
    p.lines.wait(r"varnet: page 1 shown", 0, 20, "the key page")
    wid, origin = d.wait_window(env, mw.MAIN_TITLE)
    keys, picture_width = layout_keys(d.folder)
    offset_x = (PICTURE_RIGHT - PICTURE_LEFT - picture_width) // 2

    def point(code, dx, dy):
        l, t, r, b, _ = keys[code]
        return (PICTURE_LEFT + offset_x + (l if dx >= 0 else r) + dx, PICTURE_TOP + (t if dy >= 0 else b) + dy)

    since = p.lines.mark()
    d.click(env, origin, USER_LIGHT_TAB)
    p.lines.wait(r"varnet: page 5 shown", since, 20, "the user light page")
    d.click(env, origin, ADD_BUTTON)
    name = mw.language_text(d.folder, 78) + " 1"
    sets = poll(lambda: (lambda s: s if s and s[0] else None)(stored_sets(env)), 20, "a set stored by the add button")
    if [row[1:] for row in sets[0]] != [(name, 15, 15, 0)]:
        raise Failure(f"stored sets {sets[0]}, expected one named {name!r} with 15, 15, 0")
    set_id = sets[0][0][0]
    poll(lambda: "light mode 128" in run([d.varnetctl, "sim", "memory"], env).stdout, 20,
         "the new (black) set sent: light mode 128")
    time.sleep(0.5)  # the wait window closes after the send

    # A frame from inside key 1 to inside key 3, in steps the picture counts.
    start = point(PAINTED[0], 4, 4)
    end = point(PAINTED[-1], -4, -4)
    move(env, origin[0] + start[0], origin[1] + start[1])
    xdo(env, "mousedown", "1")
    steps = 6
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        move(env, origin[0] + x, origin[1] + y)
        time.sleep(0.05)
    xdo(env, "mouseup", "1")
    time.sleep(0.3)
    d.click(env, origin, GREEN_SWATCH)

    def painted_rows():
        s = stored_sets(env)
        if not s:
            return None
        rows = {code: rgb for (sid, code, rgb) in s[1] if sid == set_id}
        return rows if all(rows.get(c) == GREEN for c in PAINTED) else None
    rows = poll(painted_rows, 20, "the painted keys stored green")
    if len(rows) != len(keys):
        raise Failure(f"{len(rows)} rows stored for the set, expected one per key ({len(keys)})")
    others = {c: v for c, v in rows.items() if c not in PAINTED and v != 0}
    if others:
        raise Failure(f"keys outside the frame stored with colours: {others}")

    def keyboard_holds():
        out = run([d.varnetctl, "sim", "memory"], env).stdout
        if "light mode 128" not in memory_line(out, "light"):
            return None
        colours = bytes.fromhex(memory_line(out, "colours").split(" ", 1)[-1].strip() or "")
        for c in PAINTED:
            i = keys[c][4]
            if colours[4 * i:4 * i + 4] != bytes((i, 0, 0xFF, 0)):
                return None
        return colours
    colours = poll(keyboard_holds, 20, "the keyboard holds green at the painted keys")
    i = keys[0x29][4]
    if colours[4 * i + 1:4 * i + 4] != bytes(3):
        raise Failure("Esc is lit on the keyboard")
    print("ok the user light set reaches the store and the keyboard (light mode 128)")

    if d.screen.available:
        def green_at(x, y):
            px = d.screen.regions((0, 0), [(x, y, x + 1, y + 1)])[0]
            b, g, r = px[0], px[1], px[2]
            return g > 200 and r < 60 and b < 60
        for c in PAINTED:
            x, y = point(c, 6, 6)
            poll(lambda: green_at(origin[0] + x, origin[1] + y), 20, f"the picture shows key {c:#x} green")
        x, y = point(0x29, 6, 6)
        if green_at(origin[0] + x, origin[1] + y):
            raise Failure("the picture shows Esc green")
        title = mw.language_text(d.folder, 1245)
        vk = poll(lambda: mw.visible_windows(env, title), 20, "the virtual keyboard window")[0]
        geometry = mw.window_geometry(env, vk)
        if geometry is None:
            raise Failure("the virtual keyboard window has no geometry")
        gx, gy, gw, gh = geometry

        def green_pixels():
            data = d.screen.regions((gx, gy), [(0, 0, gw, gh)])[0]
            n = sum(1 for k in range(0, len(data), 4) if data[k + 1] > 200 and data[k] < 60 and data[k + 2] < 60)
            return n if n >= 3 * 60 else None
        poll(green_pixels, 20, "the virtual keyboard window shows green keys")
        d.save_screen("userlight_xvfb.png")
        print("ok the picture and the virtual keyboard window show the painted keys")
    p.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the grab of the X screen")
    # A wide screen: the virtual keyboard window opens beside the main
    # window instead of over its colour group.
    mw.SCREEN_W, mw.SCREEN_H = 3400, 900
    return mw.run_session(parser.parse_args(), "varnet_ul_", user_light_page, failure_shot="userlight_xvfb_failure.png")


if __name__ == "__main__":
    sys.exit(main())
