#!/usr/bin/env python3
"""Two simulated keyboards on one program (varnet) on a private X server:
the K104 is set to Static green on the light page, the K75 is plugged in and
chosen on the home page, then unplugged. Each keyboard's memory (varnetctl
sim memory) and each keyboard's database must hold its own lighting at
every step: the K104 comes back as it was, the K75 holds what its own
database holds.

    two_keyboards_xvfb_test.py VARNET VARNETCTL

Exit status 0 on success, 1 on a failed check, 77 when Xvfb or xdotool is
missing. Every wait has a deadline; the X server and the program are always
ended.
"""
import os
import re
import sqlite3
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
sys.path.insert(0, here)
from xvfb_session import Failure, poll, run  # noqa: E402
from main_window_xvfb_test import (FIRST_DEVICE_TILE, FIRST_EFFECT, HOME_TAB, LIGHT_TAB, MAIN_TITLE,  # noqa: E402
                                   run_session)

GREEN_SWATCH = (934, 606)  # the fourth swatch, left of the blue one
SECOND_DEVICE_TILE = (FIRST_DEVICE_TILE[0] + 140, FIRST_DEVICE_TILE[1])  # tiles 120 wide, 20 apart
K104, K75 = "Varnet K104 RGB", "Varnet K75 RGB Screen"


class Args:
    def __init__(self, varnet, varnetctl):
        self.varnet, self.varnetctl, self.shots = varnet, varnetctl, None


def memory(d, env, kb):
    """(mode, (r, g, b), colorful) of the keyboard's light memory."""
    out = run([d.varnetctl, "sim", "memory", f"kb={kb}"], env).stdout
    m = re.search(r"light mode (\d+) rgb (\d+),(\d+),(\d+) colorful (\d+)", out)
    if not m:
        raise Failure(f"varnetctl sim memory kb={kb} said: {out.strip()}")
    return int(m.group(1)), (int(m.group(2)), int(m.group(3)), int(m.group(4))), int(m.group(5))


def stored(env, model):
    """(mode, color_value, colorful) of the database's active effect; None
    without a database or an active effect."""
    path = os.path.join(env["XDG_DATA_HOME"], "Varnet Files", "db", f"{model}_datav1.db")
    if not os.path.exists(path):
        return None
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=2) as db:
        row = db.execute("SELECT mode, color_value, colorful FROM t_light_data WHERE status = 1").fetchone()
        return tuple(row) if row else None


def connected(p, since, name, what):
    return p.lines.wait(rf"varnet: keyboard connected: {re.escape(name)}$", since, 20, what)


def quiet(d, env, seconds=1.5):
    """Both keyboards' memories stop changing for a while."""
    last = [None]

    def same():
        now = (memory(d, env, 101), memory(d, env, 102))
        if now == last[0]:
            return now
        last[0] = now
        return None
    return poll(same, 20, "the keyboards stop changing", interval=seconds)


def sequence(d):
    env = d.env("two")
    p = d.start(env, ["--simulate=101:0", "--exit-after", "300000"], "two keyboards")
    connected(p, 0, K104, "the K104 connects at start")
    p.lines.wait(r"varnet: page 1 shown", 0, 20, "the key page")
    wid, origin = d.wait_window(env, MAIN_TITLE)

    since = p.lines.mark()
    d.click(env, origin, LIGHT_TAB)
    p.lines.wait(r"varnet: page 3 shown", since, 20, "the light page")
    d.click(env, origin, FIRST_EFFECT)
    poll(lambda: memory(d, env, 101)[0] == 1, 20, "the K104 runs Static")
    d.click(env, origin, GREEN_SWATCH)
    green = (1, (0, 255, 0), 0)
    poll(lambda: memory(d, env, 101) == green, 20, "the K104 runs Static green")
    poll(lambda: stored(env, "vn104") == (1, 0x00FF00, 0), 20, "the K104's database holds Static green")
    print("ok the K104 runs and stores Static green")

    since = p.lines.mark()
    d.sim(env, "plug", "cable", "kb=102")
    connected(p, since, K104, "the K104 stays chosen when the K75 is plugged in")
    quiet(d, env)
    if memory(d, env, 101) != green or stored(env, "vn104") != (1, 0x00FF00, 0):
        raise Failure(f"plugging the K75 changed the K104: {memory(d, env, 101)}, stored {stored(env, 'vn104')}")

    since = p.lines.mark()
    d.click(env, origin, HOME_TAB)
    p.lines.wait(r"varnet: page 0 shown", since, 20, "the home page")
    since = p.lines.mark()
    d.click(env, origin, SECOND_DEVICE_TILE)
    connected(p, since, K75, "the K75 is chosen on the home page")
    k75 = poll(lambda: stored(env, "vn75"), 20, "the K75's database with an active effect")
    quiet(d, env)
    if memory(d, env, 101) != green:
        raise Failure(f"choosing the K75 changed the K104's memory: {memory(d, env, 101)}")
    if stored(env, "vn104") != (1, 0x00FF00, 0):
        raise Failure(f"choosing the K75 changed the K104's database: {stored(env, 'vn104')}")
    if memory(d, env, 102)[0] != k75[0]:
        raise Failure(f"the K75 runs mode {memory(d, env, 102)[0]} while its page shows its stored mode {k75[0]}")
    k75_memory = memory(d, env, 102)
    print(f"ok the K75 runs what its own database holds (mode {k75[0]}), the K104 is untouched")

    since = p.lines.mark()
    d.sim(env, "unplug", "cable", "kb=102")
    connected(p, since, K104, "the K104 comes back when the K75 goes")
    quiet(d, env)
    if memory(d, env, 101) != green:
        raise Failure(f"the K104 came back as {memory(d, env, 101)}, expected Static green {green}")
    if stored(env, "vn104") != (1, 0x00FF00, 0):
        raise Failure(f"the K104's database came back as {stored(env, 'vn104')}, expected Static green")
    if stored(env, "vn75") != k75:
        raise Failure(f"the K75's database changed after it went: {stored(env, 'vn75')}, was {k75}")
    if memory(d, env, 102) != k75_memory:
        raise Failure(f"the K75's memory changed after it went: {memory(d, env, 102)}, was {k75_memory}")
    print("ok the K104 comes back as it was; each database keeps its own lighting")
    p.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    return run_session(Args(sys.argv[1], sys.argv[2]), "varnet_two_", sequence)


if __name__ == "__main__":
    sys.exit(main())
