#!/usr/bin/env python3
"""The screen page of the whole program (varnet) on a private X server with
the simulated K75 (a 320 x 172 screen, 3 built-in animations, 30 frames per
animation):

  the three built-ins are listed and stored; a 40-frame GIF of flat colours
  imported through Qt's file dialog (its path typed) warns once and stores
  40 frames; sending it puts 30 frames into slot 4 of the keyboard
  (varnetctl sim screen) with the GIF's delay bytes and colours; "show on
  keyboard" selects slot 4 (varnetctl sim memory); the export writes a GIF;
  unplugging the receiver in the middle of an upload closes the dialog with
  the not-sent message; deleting the animation removes only its folder.

    screen_page_xvfb_test.py VARNET VARNETCTL [--shots DIR]

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing (the test is then skipped).
"""
import argparse
import collections
import os
import re
import sqlite3
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import flat_gif  # noqa: E402
import main_window_xvfb_test as mw  # noqa: E402
from xvfb_session import Failure, move, poll, run, xdo  # noqa: E402

SCREEN_TAB = (31, 330)  # tab position 4 of a keyboard with a screen
IMPORT = (171, 694)
DELETE = (241, 694)
SHOW_SLOT = (1137, 590)
EXPORT = (1137, 660)
SEND = (1137, 694)
SAVE = (1137, 625)
STRIP_TILE_1 = (620, 590)  # the second frame of the strip
BADGE_1 = (679, 631)       # its delay badge
DELAY_FIELD = (215, 75)    # the delay dialog's "this frame" field (300 x 200)
DELAY_APPLY = (150, 165)
STROKE = ((600, 280), (700, 330))  # across the middle of the editor
BOX_OK = (190, 175)   # the message box's one button (380 x 200)
BOX_YES = (120, 175)  # its yes button
FRAMES = 40
WIDTH, HEIGHT = 320, 172  # the screen's size (smaller pictures are not enlarged)


def colour(i):
    """Frame i's colour: components the RGB565 packing keeps exactly."""
    return ((i * 8) & 0xF8, (i * 20) & 0xFC, (255 - i * 6) & 0xF8)


def delay(i):
    return 3 + i % 5  # hundredths of a second


def rgb565(r, g, b):
    v = (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3
    return bytes((v & 0xFF, v >> 8))


def store(env):
    path = os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn75_datav1.db")
    if not os.path.exists(path):
        return None
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as db:
            layers = db.execute("SELECT led_id, frame_size, file_dir FROM t_ledlayer_data ORDER BY led_id").fetchall()
            frames = db.execute("SELECT led_id, COUNT(*) FROM t_ledframe_data GROUP BY led_id").fetchall()
            return layers, dict(frames)
    except sqlite3.Error:
        return None


def library(env):
    return os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "led", "vn75")


def answer_box(d, env, button, what):
    box, at = d.wait_window(env, "MessageBox", timeout=20)
    d.click(env, at, button)
    poll(lambda: box not in mw.visible_windows(env, "MessageBox"), 10, f"the message box closes ({what})")


def file_dialog(d, env, title, path):
    """Types the path into Qt's file dialog and accepts it."""
    d.wait_window(env, title, timeout=20)
    time.sleep(0.5)
    xdo(env, "key", "--clearmodifiers", "ctrl+a")
    xdo(env, "type", "--delay", "5", path)
    xdo(env, "key", "Return")
    poll(lambda: not mw.visible_windows(env, title), 10, f"the file dialog {title!r} closes")


def enter_screen_page(d, env, p):
    """The main window's position once the screen tab has opened the page."""
    for _ in range(10):
        wid, origin = d.wait_window(env, mw.MAIN_TITLE)
        since = p.lines.mark()
        d.click(env, origin, SCREEN_TAB)
        try:
            p.lines.wait(r"varnet: page 9 shown", since, 2, "the screen page")
            time.sleep(0.5)
            return origin
        except Failure:
            pass
    raise Failure("the screen tab does not open the screen page")


def screen_page(d):
    env = d.env("screen")
    gif = os.path.join(d.work, "flat40.gif")
    flat_gif.write(gif, WIDTH, HEIGHT, [(colour(i), delay(i)) for i in range(FRAMES)])
    p = d.start(env, ["--simulate=102:0,2", "--virtual-keyboard", "--exit-after", "600000"], "screen")
    p.lines.wait(r"varnet: keyboard connected: .*", 0, 30, "the K75 connects by cable")
    origin = enter_screen_page(d, env, p)

    s = poll(lambda: (lambda v: v if v and len(v[0]) == 3 else None)(store(env)), 20, "three built-ins stored")
    if [row[1] for row in s[0]] != [12, 16, 14] or [s[1].get(row[0]) for row in s[0]] != [12, 16, 14]:
        raise Failure(f"built-ins stored as {s}")
    d.save_screen("screen_page_en.png")
    print("ok three built-in animations listed and stored")

    # Import: Qt's file dialog, then the one warning about the frame count.
    d.click(env, origin, IMPORT)
    file_dialog(d, env, mw.language_text(d.folder, 804), gif)
    answer_box(d, env, BOX_OK, "too many frames")
    s = poll(lambda: (lambda v: v if v and len(v[0]) == 4 else None)(store(env)), 20, "the import stored")
    own_id, own_size, own_dir = s[0][3]
    if own_size != FRAMES or s[1].get(own_id) != FRAMES:
        raise Failure(f"imported animation stored as {s[0][3]} with {s[1].get(own_id)} frame rows")
    time.sleep(0.5)
    if mw.visible_windows(env, "MessageBox"):
        raise Failure("a second message after the import")
    print("ok a 40-frame GIF imported through the file dialog with one warning")

    # The second frame's delay typed as 7 (held at 30 ms), a stroke on the
    # first frame, then save.
    d.click(env, origin, STRIP_TILE_1)
    time.sleep(0.3)
    d.click(env, origin, BADGE_1)
    dialog, at = d.wait_window(env, "LCDDelayEditDlg", timeout=20)
    if d.shots:
        d.save_screen("screen_delay_dialog.png")
    d.click(env, at, DELAY_FIELD)
    xdo(env, "key", "ctrl+a")
    xdo(env, "type", "7")
    d.click(env, at, DELAY_APPLY)
    poll(lambda: not mw.visible_windows(env, "LCDDelayEditDlg"), 10, "the delay dialog closes")
    d.click(env, origin, (STRIP_TILE_1[0] - 205, STRIP_TILE_1[1]))  # back to the first frame
    time.sleep(0.5)
    (x0, y0), (x1, y1) = STROKE
    move(env, origin[0] + x0, origin[1] + y0)
    xdo(env, "mousedown", "1")
    for k in range(1, 9):
        move(env, origin[0] + x0 + (x1 - x0) * k // 8, origin[1] + y0 + (y1 - y0) * k // 8)
        time.sleep(0.03)
    xdo(env, "mouseup", "1")
    time.sleep(0.5)
    d.click(env, origin, SAVE)
    time.sleep(1.0)

    # Send: the frame-count message, then the upload into slot 4.
    d.click(env, origin, SEND)
    answer_box(d, env, BOX_OK, "too many frames to send")
    poll(lambda: not mw.visible_windows(env, "LEDWaitDlg"), 120, "the upload dialog closes")
    time.sleep(0.5)
    if mw.visible_windows(env, "MessageBox"):
        raise Failure("the upload over the cable was reported as not sent")
    raw = os.path.join(d.work, "slot4.bin")
    out = run([d.varnetctl, "sim", "screen", "4", raw], env).stdout
    want_delays = " ".join(str(15 if i == 1 else delay(i) * 10 // 2) for i in range(30))
    if "frames 30" not in out or f"delays {want_delays}" not in out:
        raise Failure(f"slot 4 holds:\n{out}\nexpected 30 frames with delays {want_delays}")
    with open(raw, "rb") as f:
        image = f.read()
    frame = 320 * 172 * 2
    stroked = image[256:256 + frame]
    if stroked == rgb565(*colour(0)) * (320 * 172) or stroked.count(rgb565(*colour(0))) < 320 * 172 // 2:
        raise Failure("frame 0 of slot 4 does not show the stroke over its colour")
    for i in (1, 17, 29):
        px = image[256 + i * frame:256 + (i + 1) * frame]
        if px != rgb565(*colour(i)) * (320 * 172):
            raise Failure(f"frame {i} of slot 4 is not the flat colour {colour(i)}: {collections.Counter(zip(px[0::2], px[1::2])).most_common(4)} want {rgb565(*colour(i)).hex()}")
    print("ok the upload put 30 frames with the GIF's delays and colours into slot 4")

    d.click(env, origin, SHOW_SLOT)
    poll(lambda: "clock slot 4 " in run([d.varnetctl, "sim", "memory"], env).stdout, 20, "the keyboard shows slot 4")
    if d.screen.available:
        d.save_screen("screen_virtual_keyboard.png")
    print("ok show on keyboard selects slot 4")

    exported = os.path.join(d.work, "exported")
    d.click(env, origin, EXPORT)
    file_dialog(d, env, mw.language_text(d.folder, 820), exported)
    poll(lambda: os.path.exists(exported + ".gif") and os.path.getsize(exported + ".gif") > 0, 60,
         "the exported GIF written with its suffix")
    with open(exported + ".gif", "rb") as f:
        if f.read(6) != b"GIF89a":
            raise Failure("the exported file is not a GIF")
    print("ok the export writes a GIF")

    d.click(env, origin, DELETE)
    answer_box(d, env, BOX_YES, "delete the animation")
    poll(lambda: (lambda v: v if v and len(v[0]) == 3 else None)(store(env)), 20, "the animation's rows deleted")
    folders = sorted(os.listdir(library(env)))
    if own_dir in folders or len(folders) != 3:
        raise Failure(f"after the delete the library holds {folders}")
    print("ok deleting the own animation removes only its folder")
    # The receiver: unplugged in the middle of an upload.
    since = p.lines.mark()
    d.sim(env, "mode", "receiver")
    p.lines.wait(r"varnet: connection: 2.4 GHz receiver", since, 30, "the receiver connection")
    enter_screen_page(d, env, p)
    d.click(env, origin, SEND)  # the first built-in, selected after the reload
    d.wait_window(env, "LEDWaitDlg", timeout=20)
    if d.shots:
        time.sleep(1.0)
        d.save_screen("screen_upload_dialog.png")
    time.sleep(1.0)
    d.sim(env, "unplug", "receiver")
    unplugged = time.monotonic()
    poll(lambda: not mw.visible_windows(env, "LEDWaitDlg"), 10, "the upload dialog closes after the unplug")
    took = time.monotonic() - unplugged
    if took > 1.5:
        raise Failure(f"the upload ended {took:.1f} s after the unplug")
    answer_box(d, env, BOX_OK, "not sent")
    print(f"ok unplugging mid-upload ends it in {took:.2f} s with the not-sent message")

    p.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for grabs of the X screen")
    mw.SCREEN_W, mw.SCREEN_H = 3400, 900
    return mw.run_session(parser.parse_args(), "varnet_sp_", screen_page, failure_shot="screen_xvfb_failure.png")


if __name__ == "__main__":
    sys.exit(main())
