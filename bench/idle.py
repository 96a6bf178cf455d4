"""CPU a still screen costs: the game in a window (under xvfb-run with software OpenGL when
there is no display), 10 s of CPU time of the whole process with nothing moving, in the hall
and on a board, three fresh runs each. Run by `scripts/bench idle`."""

import sys
import time

import gamerun

SECONDS = 10
RUNS = 3
SCENES = {
    # The script stops at `state`; the long wait after it is the idle time measured. A first
    # start opens the daily bonus over the hall and how to play over the first board: back
    # closes each, as a player would.
    "hall": ["wait 3", "back", "wait 2", "state", "wait 60"],
    # On a board the free-diamond button pulses while a grant is there to take, an animation
    # that redraws every frame; after three grants it rests through its cooldown, and the
    # board is still but for its countdown's second.
    "board": ["wait 3", "back", "tap HallBoard/LevelBtn", "wait 4", "back", "wait 2", "state", "wait 60"],
    "board, free diamonds cooling down": ["wait 3", "back", "tap HallBoard/LevelBtn", "wait 4", "back", "wait 1"]
    + ["tap GameBoard/TopBar/FreeDiamondBtn", "wait 7"] * 3 + ["state", "wait 60"],
}


def measure(lines, env):
    with gamerun.Game([], lines, env) as game:
        game.wait_for_line("state:")
        start = gamerun.cpu_seconds(game.proc.pid)
        time.sleep(SECONDS)
        used = gamerun.cpu_seconds(game.proc.pid) - start
        _, peak = game.finish(kill=True)
        renderer = game.renderer()
    return 100 * used / SECONDS, renderer, peak


def main():
    gamerun.ensure_display()
    env = {}
    if "--gpu" in sys.argv:
        env["WORDGROVE_RENDERER"] = "gpu"
    for scene, lines in SCENES.items():
        results = [measure(lines, env) for _ in range(RUNS)]
        cpu = [r[0] for r in results]
        print(f"idle {scene}: {gamerun.median(cpu):.1f} % of one core over {SECONDS} s "
              f"(runs {', '.join(f'{c:.1f}' for c in cpu)}; {results[0][1]}; peak {max(r[2] for r in results):.0f} MiB)",
              flush=True)


if __name__ == "__main__":
    main()
