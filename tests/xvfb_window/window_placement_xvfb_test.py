#!/usr/bin/env python3
"""Runs the whole program (varnet) on private X servers (Xvfb) without a
window manager or a notification area, with the simulated keyboard and its
virtual keyboard window, and checks where the windows go and what closing
does there:

  1. a 1024 x 768 screen: the main window lies inside the screen, so its
     caption bar with the close and minimise buttons can be clicked; the
     virtual keyboard window lies inside the screen too;
  2. the close button: the close choice dialog, inside the screen, taller
     for its note about the missing notification area; Escape closes it with
     nothing stored and the window stays; applying "Minimize to tray" stores
     exit_mode 1 and the window stays on the screen (iconified where a window
     manager does that), and the program keeps running;
  3. a wide screen (3400 x 900): the virtual keyboard window opens beside the
     main window, not over it.

    window_placement_xvfb_test.py VARNET [--shots DIR]

With --shots the X screen is saved as close_dialog_no_tray_<lang>.png for
English and Simplified Chinese (step 2's dialog).

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing (the test is then skipped). Every wait has a deadline; every X
server and program started is ended.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb_session import (SKIP, Failure, Lines, click, die_with_parent, poll, run, start_xvfb, stop,  # noqa: E402
                          tools_missing, window_geometry, xdo)

CLOSE_FROM_RIGHT = 35  # the close button's centre: 35 pixels left of the window's right edge, 25 down
DIALOG_APPLY_FROM_BOTTOM = 33  # the apply button's centre above the dialog's bottom, in its middle


def language_text(folder, number, language):
    path = os.path.join(folder, "language", f"{language}.lan")
    section = None
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[KB.DIALOG]" and line.startswith(f"{number}="):
                return line.split("=", 1)[1]
    raise Failure(f"{path} has no text {number}")


def private_env(root, name, display, lang):
    home = os.path.join(root, name)
    env = dict(os.environ)
    for key in ("WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE", "VARNET_SIM_SOCKET", "QT_QPA_PLATFORM",
                "XDG_SESSION_TYPE"):
        env.pop(key, None)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=os.path.join(home, "run"), LANG=lang,
               DISPLAY=display)
    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    return env


def visible_windows(env, title):
    """Ids of the visible windows with this title. Compared here rather than
    by xdotool's --name pattern, which does not match Chinese titles."""
    found = run(["xdotool", "search", "--onlyvisible", "--name", "."], env)
    ids = found.stdout.split() if found.returncode == 0 else []
    return [w for w in ids if run(["xdotool", "getwindowname", w], env).stdout.rstrip("\n") == title]


def exit_mode(env):
    try:
        with open(os.path.join(env["XDG_CONFIG_HOME"], "Varnet.ini"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("exit_mode="):
                    return line.strip().split("=", 1)[1]
    except OSError:
        pass
    return None


class Run:
    def __init__(self, binary, env, label):
        self.label = label
        self.proc = subprocess.Popen([binary, "--simulate=101:0", "--virtual-keyboard", "--exit-after", "300000"],
                                     env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.lines = Lines(self.proc.stdout)

    def stop(self):
        stop(self.proc)


def settled_window(env, title, timeout=30.0):
    """(id, geometry) of the visible window with this title once two looks agree."""
    last = [None]

    def settled():
        for wid in visible_windows(env, title):
            g = window_geometry(env, wid)
            if g is not None and g == last[0]:
                return wid, g
            last[0] = g
        return None
    return poll(settled, timeout, f"a visible window named {title!r}")


def inside(g, width, height):
    x, y, w, h = g
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return max(0, min(ax + aw, bx + bw) - max(ax, bx)) * max(0, min(ay + ah, by + bh) - max(ay, by))


def small_screen(args, work, lang, suffix, folder):
    width, height = 1024, 768
    xvfb, display = start_xvfb(width, height)
    program = None
    try:
        env = private_env(work, f"small_{suffix}", display, lang)
        language = "2052" if suffix == "zh" else "1033"
        main_title = "Varnet"
        dialog_title = language_text(folder, 10, language)
        keyboard_title = language_text(folder, 1245, language)
        program = Run(args.varnet, env, f"small screen {suffix}")
        program.lines.wait(r"varnet: keyboard connected: .*", 0, 30, "the keyboard connects")
        main, g = settled_window(env, main_title)
        if not inside(g, width, height):
            raise Failure(f"main window at {g}: not inside the {width} x {height} screen")
        _, vk = settled_window(env, keyboard_title)
        if not inside(vk, width, height):
            raise Failure(f"virtual keyboard window at {vk}: not inside the screen")
        print(f"ok {suffix}: main window {g} and virtual keyboard {vk} inside the {width} x {height} screen")

        # The close button is on the screen and answers.
        x, y, w, h = g
        close_at = (x + w - CLOSE_FROM_RIGHT, y + 25)
        xdo(env, "windowraise", main)
        click(env, *close_at)
        dialog, d = settled_window(env, dialog_title, timeout=15)
        if not inside(d, width, height):
            raise Failure(f"close dialog at {d}: not inside the screen")
        if d[3] <= 200:
            raise Failure(f"close dialog {d[2]} x {d[3]}: no room for the note about the missing notification area")
        if args.shots:
            subprocess.run(["import", "-display", display, "-window", "root",
                            os.path.join(args.shots, f"close_dialog_no_tray_{suffix}.png")], env=env, check=False)
        xdo(env, "key", "Escape")  # the dialog has the focus
        poll(lambda: not visible_windows(env, dialog_title), 10, "Escape closes the close dialog")
        time.sleep(0.3)
        if exit_mode(env) is not None:
            raise Failure(f"Escape stored exit_mode={exit_mode(env)}")
        if not visible_windows(env, main_title) or program.proc.poll() is not None:
            raise Failure("Escape in the close dialog closed the window or ended the program")
        print(f"ok {suffix}: Escape cancels the close dialog, nothing stored")

        click(env, *close_at)
        dialog, d = settled_window(env, dialog_title, timeout=15)
        click(env, d[0] + d[2] // 2, d[1] + d[3] - DIALOG_APPLY_FROM_BOTTOM)
        poll(lambda: exit_mode(env) == "1", 10, "exit_mode=1 stored")
        poll(lambda: not visible_windows(env, dialog_title), 10, "the dialog closes")
        time.sleep(0.5)
        if program.proc.poll() is not None:
            raise Failure(f"the program ended (code {program.proc.returncode})")
        # No window manager iconifies it here: the window stays on the screen.
        if not visible_windows(env, main_title):
            raise Failure("without a notification area the window vanished")
        print(f"ok {suffix}: minimise without a notification area keeps the window")
    finally:
        if program:
            program.stop()
        stop(xvfb)


def wide_screen(args, work):
    width, height = 3400, 900
    xvfb, display = start_xvfb(width, height)
    program = None
    try:
        env = private_env(work, "wide", display, "en_US.UTF-8")
        program = Run(args.varnet, env, "wide screen")
        program.lines.wait(r"varnet: keyboard connected: .*", 0, 30, "the keyboard connects")
        _, g = settled_window(env, "Varnet")
        _, vk = settled_window(env, "Virtual keyboard")
        if not inside(vk, width, height) or overlap(g, vk):
            raise Failure(f"virtual keyboard window at {vk}, main window at {g}: not beside it inside the screen")
        print(f"ok the virtual keyboard window {vk} opens beside the main window {g}")
    finally:
        if program:
            program.stop()
        stop(xvfb)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("--shots")
    args = parser.parse_args()
    if tools_missing():
        return SKIP
    if args.shots:
        args.shots = os.path.abspath(args.shots)
        os.makedirs(args.shots, exist_ok=True)
    folder = os.path.dirname(os.path.abspath(args.varnet))
    # Any argument containing "hide" hides the window: keep it out of the paths.
    work = tempfile.mkdtemp(prefix="varnet_place_")
    while "hide" in work:
        os.rmdir(work)
        work = tempfile.mkdtemp(prefix="varnet_place_")
    try:
        for lang, suffix in (("en_US.UTF-8", "en"), ("zh_CN.UTF-8", "zh")):
            small_screen(args, work, lang, suffix, folder)
        wide_screen(args, work)
        print("all checks passed")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
