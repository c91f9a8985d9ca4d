#!/usr/bin/env python3
"""The music page of the whole program (varnet) on a private X server (Xvfb)
with the simulated 104-key keyboard and a private PulseAudio server (its own
socket and a null sink, tones written by the test):

  by cable: connecting stores the first music effect ("<text 101> 1",
  pattern 4, selected); on the music tab a tone lights keys in the trace
  (live frames), in the keyboard's memory, on the page's picture and in the
  virtual keyboard window; silence over background None ends the frames;
  Screen Sync chosen in the effect list, then a full-screen window of the
  test (left half red, right half blue) raised over all: the live frame
  holds red for the keys of grid columns 0..8 and blue for 9..20;

  by receiver: the effect list has no Screen Sync (its last item is Blue);
  a tone sends music frames (request 0B) carrying that effect;

  over Bluetooth: a tone sends nothing.

    music_page_xvfb_test.py VARNET VARNETCTL [--shots DIR]

With --shots grabs are saved (music_*.png; music_xvfb_failure.png when a
check fails).

Exit status 0 on success, 1 on a failed check, 77 when Xvfb, xdotool or
PulseAudio is missing (the test is then skipped).
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import main_window_xvfb_test as mw  # noqa: E402
from key_page_xvfb_test import save_region, trace_lines  # noqa: E402
from xvfb_session import Failure, click, die_with_parent, move, poll, run, stop, xdo  # noqa: E402

SKIP = 77
# The locale the program runs in, its language file and the grabs' suffix.
LANG = ("en_US.UTF-8", 1033, "")
# Tabs shown on the 104-key keyboard: by cable the music tab is the seventh,
# by receiver (no per-key animation tab) the sixth; over Bluetooth, with
# every tab kept, the eighth.
MUSIC_TAB = {0: (31, 450), 1: (31, 510), 2: (31, 390)}
PATTERN_LIST = (600, 445)     # control 242
DROPDOWN_LAST = (600, 751)    # the tenth row of its drop-down: the last item once scrolled down
DROPDOWN_MIDDLE = (600, 600)
PICTURE = (330, 95, 1270, 400)  # the keyboard picture control's rectangle
WINDOW = (1300, 760)


def stored_effects(env):
    path = os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", "vn104_datav1.db")
    if not os.path.exists(path):
        return None
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as db:
            return db.execute("SELECT name, foremode, fore_amplitude, backmode, backb_right, sel "
                              "FROM t_musiclayer_data ORDER BY layer_id").fetchall()
    except sqlite3.Error:
        return None


def layout_grid(folder):
    """[(code, row, column, light index)] of the shipped 104-key layout's
    keys, in the layout's order."""
    with open(os.path.join(folder, "layouts", "vn104.xml"), encoding="utf-8") as f:
        text = f.read()
    keys = []
    for element in re.findall(r'<key [^>]*>', text):
        a = dict(re.findall(r'(\w+)="([^"]*)"', element))
        row, column = (int(v) for v in a["row_col"].split(","))
        keys.append((int(a["code"], 16), row, column, int(a["light_index"])))
    return keys


class PulseServer:
    """A PulseAudio server of the test's own: a socket in the work folder and
    one null sink, "music", the default."""

    def __init__(self, work):
        self.home = os.path.join(work, "pulse")
        self.socket = os.path.join(self.home, "native")
        os.makedirs(os.path.join(self.home, "run"), mode=0o700, exist_ok=True)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.home, "run"),
                        XDG_CONFIG_HOME=self.home, PULSE_SERVER="unix:" + self.socket)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=music rate=48000"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        self.tone_module = None
        poll(lambda: self.pactl("info").returncode == 0, 20, "the private PulseAudio server answers")

    def pactl(self, *args):
        return run(["pactl", *args], self.env)

    def tone(self, on):
        if on and self.tone_module is None:
            result = self.pactl("load-module", "module-sine", "sink=music", "frequency=440")
            if result.returncode != 0:
                raise Failure(f"pactl load-module module-sine: {result.stderr.strip()}")
            self.tone_module = result.stdout.strip()
        elif not on and self.tone_module is not None:
            self.pactl("unload-module", self.tone_module)
            self.tone_module = None

    def end(self):
        stop(self.proc)


class HalvesWindow:
    """A window over the whole screen, left half red and right half blue,
    drawn by the X server from the windows' background colours."""

    def __init__(self, display, width, height):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        for name in ("XMapRaised", "XMapWindow", "XDestroyWindow"):
            getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure("cannot open the X display for the test's window")
        root = x.XDefaultRootWindow(self.display)
        self.window = x.XCreateSimpleWindow(self.display, root, 0, 0, width, height, 0, 0, 0xFF0000)
        self.right = x.XCreateSimpleWindow(self.display, self.window, width // 2, 0, width - width // 2, height, 0,
                                           0, 0x0000FF)
        x.XMapWindow(self.display, self.right)
        x.XMapRaised(self.display, self.window)
        x.XSync(self.display, 0)

    def move_edge(self, x):
        """Moves the edge between the halves to column x."""
        self.x.XMoveWindow(self.display, self.right, x, 0)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XDestroyWindow(self.display, self.window)
        self.x.XSync(self.display, 0)
        self.x.XCloseDisplay(self.display)


def shot_name(name):
    base, ext = os.path.splitext(name)
    return base + LANG[2] + ext


def live_frames(trace, since=0):
    """Indexes of the live frames' announcements (04 20) on the command
    interface, from line `since` of its lines."""
    lines = trace_lines(trace, "cmd")
    return [i for i, parts in enumerate(lines) if i >= since and parts[2] == "set-feature"
            and parts[3][2:6].lower() == "0420"]


def memory_line(text, word):
    for line in text.splitlines():
        if line.startswith(word + " "):
            return line.split(" ")[1:]
    return []


def coloured_pixels(data):
    """How many BGRX pixels are clearly coloured (not grey)."""
    n = 0
    for k in range(0, len(data), 4):
        b, g, r = data[k], data[k + 1], data[k + 2]
        if max(r, g, b) - min(r, g, b) > 120:
            n += 1
    return n


class Session:
    def __init__(self, d, pulse, mode, name, virtual_keyboard=True, trace=True):
        self.d = d
        self.env = d.env(name, LANG[0])
        self.env["PULSE_SERVER"] = "unix:" + pulse.socket
        self.trace = os.path.join(d.work, f"{name}_trace.txt")
        extra = ["--virtual-keyboard"] if virtual_keyboard else []
        if trace:
            extra += ["--sim-trace", self.trace]
        self.p = d.start(self.env, [f"--simulate=101:{mode}", *extra, "--exit-after", "600000"], name)
        mw.expect_view(self.p, 0, True, f"{name}: the keyboard connects")
        self.wid, self.origin = d.wait_window(self.env, mw.MAIN_TITLE)
        self.mode = mode

    def click(self, point):
        click(self.env, self.origin[0] + point[0], self.origin[1] + point[1])
        time.sleep(0.3)

    def open_music_tab(self):
        since = self.p.lines.mark()
        self.click(MUSIC_TAB[self.mode])
        self.p.lines.wait(r"varnet: page 7 shown", since, 20, "the music page")

    def choose_last_pattern(self):
        """Opens the effect list, scrolls its drop-down to the end and takes
        the last item."""
        self.click(PATTERN_LIST)
        time.sleep(0.3)
        move(self.env, self.origin[0] + DROPDOWN_MIDDLE[0], self.origin[1] + DROPDOWN_MIDDLE[1])
        for _ in range(4):
            xdo(self.env, "click", "5")
            time.sleep(0.1)
        self.click(DROPDOWN_LAST)

    def memory(self):
        return run([self.d.varnetctl, "sim", "memory"], self.env).stdout

    def shot(self, name):
        save_region(self.d, shot_name(name), self.origin[0], self.origin[1], *WINDOW)

    def stop(self):
        self.p.stop()


def cable(d, pulse):
    s = Session(d, pulse, 0, "cable")
    name = mw.language_text(d.folder, 101, language=LANG[1]) + " 1"
    rows = poll(lambda: stored_effects(s.env) or None, 20, "the first music effect stored")
    if rows != [(name, 4, 300, 0, 100, 1)]:
        raise Failure(f"stored music effects {rows}, expected one {name!r} with pattern 4, selected")
    print("ok connecting stores the first music effect")

    s.open_music_tab()
    pulse.tone(True)
    poll(lambda: live_frames(s.trace) or None, 30, "a live frame in the trace while the tone plays")

    def lit_keys():
        words = memory_line(s.memory(), "live")
        if len(words) < 2 or words[0] != "1":
            return None
        frame = bytes.fromhex(words[1])
        n = sum(1 for k in range(0, len(frame) - 3, 4) if frame[k] and any(frame[k + 1:k + 4]))
        return n or None
    lit = poll(lit_keys, 20, "the keyboard shows lit keys (sim memory)")
    if d.screen.available:
        poll(lambda: coloured_pixels(d.screen.regions(s.origin, [PICTURE])[0]) > 200 or None, 20,
             "the page's picture shows coloured keys")
    # xdotool finds windows by Latin titles only: the virtual keyboard is
    # looked at in the English run.
    if d.screen.available and LANG[1] == 1033:
        title = mw.language_text(d.folder, 1245)
        vk = poll(lambda: mw.visible_windows(s.env, title), 20, "the virtual keyboard window")[0]
        gx, gy, gw, gh = mw.window_geometry(s.env, vk)
        poll(lambda: coloured_pixels(d.screen.regions((gx, gy), [(0, 0, gw, gh)])[0]) > 200 or None, 20,
             "the virtual keyboard window shows coloured keys")
        save_region(d, "music_virtual_keyboard_cable.png", gx, gy, gw, gh)
    s.shot("music_page_sound.png")
    print(f"ok a tone lights {lit} keys: trace, keyboard, picture and virtual keyboard")

    pulse.tone(False)

    def frames_ended():
        before = len(trace_lines(s.trace, "cmd"))
        time.sleep(1.5)
        return not live_frames(s.trace, before)
    poll(frames_ended, 30, "the live frames end once the sound is gone (background None)", interval=0)
    print("ok silence over background None ends the frames")

    s.choose_last_pattern()
    poll(lambda: (stored_effects(s.env) or [(0, 0)])[0][1] == 100 or None, 20,
         "Screen Sync (100) stored as the effect")
    halves = HalvesWindow(d.display, mw.SCREEN_W, mw.SCREEN_H)
    try:
        keys = layout_grid(d.folder)

        def screen_colours():
            words = memory_line(s.memory(), "live")
            if len(words) < 2 or words[0] != "1":
                return None
            frame = bytes.fromhex(words[1])
            for k, (code, row, column, light) in enumerate(keys[:128]):
                if row >= 6 or column >= 21:
                    continue
                entry = tuple(frame[4 * k:4 * k + 4])
                expected = (light, 255, 0, 0) if column <= 8 else (light, 0, 0, 255)
                if entry != expected:
                    return None
            return True
        poll(screen_colours, 20, "red keys in grid columns 0..8, blue in 9..20")
    finally:
        halves.close()
    time.sleep(1)  # the window repaints what the test's window covered
    s.shot("music_page_screen_sync.png")
    print("ok Screen Sync: red in columns 0..8, blue in 9..20")
    s.stop()


def receiver(d, pulse):
    s = Session(d, pulse, 2, "receiver")
    s.open_music_tab()
    s.choose_last_pattern()
    poll(lambda: (stored_effects(s.env) or [(0, 0)])[0][1] == 10 or None, 20,
         "the last item by receiver is Blue (10): no Screen Sync")
    pulse.tone(True)

    def music_frame():
        words = memory_line(s.memory(), "music")
        return words if words and words[0][:2] == "0a" else None
    poll(lambda: any(parts[3][2:6].lower() == "0b1c" for parts in trace_lines(s.trace, "rcv")
                     if parts[2] == "write") or None, 30, "a music frame (0B) in the trace")
    poll(music_frame, 20, "the keyboard holds a music frame with effect 10")
    time.sleep(0.5)
    s.shot("music_page_receiver.png")
    if d.screen.available and LANG[1] == 1033:
        title = mw.language_text(d.folder, 1245)
        vk = poll(lambda: mw.visible_windows(s.env, title), 20, "the virtual keyboard window")[0]
        gx, gy, gw, gh = mw.window_geometry(s.env, vk)
        save_region(d, "music_virtual_keyboard_receiver.png", gx, gy, gw, gh)
    pulse.tone(False)
    print("ok by receiver: no Screen Sync, music frames with the effect")
    s.stop()


def bluetooth(d, pulse):
    s = Session(d, pulse, 1, "bluetooth")
    s.open_music_tab()
    pulse.tone(True)
    time.sleep(4)
    sent = [parts for parts in trace_lines(s.trace) if parts[2] in ("set-feature", "write")]
    if sent:
        raise Failure(f"over Bluetooth the music page sent {sent[:3]}")
    pulse.tone(False)
    print("ok over Bluetooth nothing is sent")
    s.stop()


def music_page(d):
    if not shutil.which("pulseaudio") or not shutil.which("pactl"):
        print("pulseaudio or pactl is missing: skipped")
        raise SystemExit(SKIP)
    pulse = PulseServer(d.work)
    try:
        cable(d, pulse)
        receiver(d, pulse)
        bluetooth(d, pulse)
    finally:
        pulse.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help="folder for the grabs of the X screen")
    parser.add_argument("--chinese", action="store_true", help="run the program in Simplified Chinese")
    # A wide screen: the virtual keyboard window opens beside the main window.
    mw.SCREEN_W, mw.SCREEN_H = 3400, 900
    args = parser.parse_args()
    if args.chinese:
        global LANG
        LANG = ("zh_CN.UTF-8", 2052, "_zh")
    return mw.run_session(args, "varnet_music_", music_page, failure_shot="music_xvfb_failure.png")


if __name__ == "__main__":
    sys.exit(main())
