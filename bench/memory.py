"""Peak resident set of the release game as levels are played: headless after 10 and 300
levels, and in a window (under xvfb-run with software OpenGL when there is no display)
after 30. Run by `scripts/bench memory`."""

import sys

import gamerun

HEADLESS_LEVELS = (10, 300)
WINDOW_LEVELS = 30


def autoplay(levels, headless, env=None):
    args = ["--autoplay", str(levels)] + (["--headless"] if headless else [])
    with gamerun.Game(args, env=env) as game:
        status, peak = game.finish()
        renderer = game.renderer()
    if status != 0:
        sys.exit(f"the game failed playing {levels} levels (status {status})")
    return peak, renderer


def main():
    gamerun.ensure_display()
    headless = {n: autoplay(n, True)[0] for n in HEADLESS_LEVELS}
    first, last = HEADLESS_LEVELS
    print(f"memory headless: {headless[first]:.1f} MiB after {first} levels, {headless[last]:.1f} MiB after {last} "
          f"({headless[last] - headless[first]:+.1f} MiB)", flush=True)
    env = {"WORDGROVE_RENDERER": "gpu"} if "--gpu" in sys.argv else None
    window, renderer = autoplay(WINDOW_LEVELS, False, env)
    print(f"memory window: {window:.1f} MiB after {WINDOW_LEVELS} levels ({renderer})", flush=True)


if __name__ == "__main__":
    main()
