"""Runs the release game for the benchmarks in this folder: under an X server when there is
no display, its CPU time read from /proc, its peak resident set from wait4."""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "src", "app", "wordgrove")
NOW = "2026-12-24T10:00:00"
XVFB_SCREEN = "1280x1024x24"


def ensure_display():
    """Without a display, runs this script again under xvfb-run with software OpenGL."""
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return
    if not shutil.which("xvfb-run"):
        sys.exit("no display and no xvfb-run: install xvfb (scripts/bootstrap bench)")
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    args = ["xvfb-run", "-a", "-s", "-screen 0 " + XVFB_SCREEN, sys.executable] + sys.argv
    sys.exit(subprocess.call(args, env=env))


def cpu_seconds(pid):
    """User and system time of the whole process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Game:
    """The game on a fresh data folder; `lines` of script, or a normal run without."""

    def __init__(self, args, lines=None, env=None):
        self.data = tempfile.mkdtemp(prefix="wordgrove-bench-")
        cmd = [GAME, "--data-dir", self.data, "--now", NOW] + list(args)
        if lines is not None:
            script = os.path.join(self.data, "bench.script")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            cmd += ["--script", script]
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     env=dict(os.environ, **(env or {})))

    def wait_for_line(self, fragment):
        for line in self.proc.stdout:
            if fragment in line:
                return line.strip()
        raise RuntimeError(f"the game ended before printing '{fragment}' (exit {self.proc.wait()})")

    def renderer(self):
        try:
            with open(os.path.join(self.data, "wordgrove.log"), errors="replace") as f:
                for line in f:
                    if line.startswith("Renderer: "):
                        return line[len("Renderer: "):].strip()
        except OSError:
            pass
        return "headless"

    def finish(self, kill=False):
        """Exit status and peak resident set in MiB."""
        if kill:
            self.proc.kill()
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        self.proc.stdout.close()
        return self.proc.returncode, usage.ru_maxrss / 1024

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.returncode is None:
            self.finish(kill=True)
        shutil.rmtree(self.data, ignore_errors=True)


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]
