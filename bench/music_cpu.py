#!/usr/bin/env python3
"""What the music page costs the whole program: varnet with the simulated
104-key keyboard by cable on a private 1920 x 1080 Xvfb and a private
PulseAudio server, process CPU (utime + stime of /proc/PID/stat) over
SECONDS (default 30, VARNET_MUSIC_SECONDS) in three states:

  home          the home page (the baseline)
  music_tone    the music page while a 440 Hz tone plays
  music_screen  the music page on Screen Sync over a moving picture (the
                edge between a red and a blue half moves every 50 ms)

Printed: percent of one core for each state and each music state minus the
home page (target < 3 each); the X server's and the sound server's CPU are
reported beside it, not counted.

    bench/music_cpu.py build/bin/varnet build/bin/varnetctl
"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "xvfb_window"))
import main_window_xvfb_test as mw  # noqa: E402
import music_page_xvfb_test as music  # noqa: E402
from xvfb_session import poll  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
HOME_TAB = (31, 90)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def child_pid(name):
    """The pid of this script's child process running `name`."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                text = f.read()
        except OSError:
            continue
        comm = text[text.index("(") + 1:text.rindex(")")]
        if comm == name and int(text.rsplit(")", 1)[1].split()[1]) == os.getpid():
            return int(entry)
    return None


def thread_seconds(pid):
    """CPU seconds of each thread of a process, by thread name."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        out[name] = out.get(name, 0) + (int(fields[11]) + int(fields[12])) / TICKS
    return out


def measure(pids, seconds, during=None):
    """CPU percent of one core of each pid over `seconds`, and of each of
    varnet's threads ("t:NAME"); `during` runs every 50 ms meanwhile."""
    before = {k: cpu_seconds(p) for k, p in pids.items() if p}
    threads = thread_seconds(pids["varnet"])
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        if during:
            during(time.monotonic() - start)
        time.sleep(0.05)
    elapsed = time.monotonic() - start
    result = {k: 100.0 * (cpu_seconds(pids[k]) - v) / elapsed for k, v in before.items()}
    for name, v in thread_seconds(pids["varnet"]).items():
        result["t:" + name] = 100.0 * (v - threads.get(name, 0)) / elapsed
    return result


def run(d):
    seconds = float(os.environ.get("VARNET_MUSIC_SECONDS", "30"))
    pulse = music.PulseServer(d.work)
    try:
        s = music.Session(d, pulse, 0, "cpu", virtual_keyboard=False, trace=False)
        poll(lambda: music.stored_effects(s.env) or None, 20, "the first music effect stored")
        pids = {"varnet": s.p.proc.pid, "Xvfb": child_pid("Xvfb"), "pulseaudio": pulse.proc.pid}
        results = {}

        s.open_music_tab()
        pulse.tone(True)
        time.sleep(3)  # the first sound reaches the monitor about 2 s after the tone starts
        results["music_tone"] = measure(pids, seconds)
        pulse.tone(False)

        s.choose_last_pattern()
        poll(lambda: (music.stored_effects(s.env) or [(0, 0)])[0][1] == 100 or None, 20, "Screen Sync chosen")
        halves = music.HalvesWindow(d.display, mw.SCREEN_W, mw.SCREEN_H)
        try:
            time.sleep(1)
            results["music_screen"] = measure(
                pids, seconds, lambda t: halves.move_edge(int(t * 400) % mw.SCREEN_W))
        finally:
            halves.close()

        # The home page hides the tab strip: it comes last.
        s.click(HOME_TAB)
        time.sleep(2)
        results["home"] = measure(pids, seconds)
        s.stop()
    finally:
        pulse.end()

    print(f"{'state':14} {'varnet %':>9} {'minus home':>11} {'Xvfb %':>8} {'pulseaudio %':>13}")
    home = results["home"]["varnet"]
    for state in ("home", "music_tone", "music_screen"):
        r = results[state]
        extra = "" if state == "home" else f"{r['varnet'] - home:11.2f}"
        print(f"{state:14} {r['varnet']:9.2f} {extra:>11} {r.get('Xvfb', 0):8.2f} {r.get('pulseaudio', 0):13.2f}")
        busy = sorted(((v, k[2:]) for k, v in r.items() if k.startswith("t:") and v >= 0.05), reverse=True)
        print("    threads: " + ", ".join(f"{name} {v:.2f}" for v, name in busy))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("varnet")
    parser.add_argument("varnetctl")
    parser.add_argument("--shots", help=argparse.SUPPRESS)
    mw.SCREEN_W, mw.SCREEN_H = 1920, 1080
    return mw.run_session(parser.parse_args(), "varnet_music_cpu_", run)


if __name__ == "__main__":
    sys.exit(main())
