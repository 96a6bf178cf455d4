"""Our boards beside the npm word-search generators, in one run on the same lists.

Each size runs five rounds; a round times ours (bench_board_bench's PeerBoard), then each peer,
so that all meet the same load. Prints the medians and our lead over the fastest peer, then the
long list against the draws its shuffle must take.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.environ.get("WG_BOARD_BENCH", os.path.join(HERE, "..", "build", "release", "bench", "bench_board_bench"))
PEERS = ["wordsearch", "blex41"]
ROUNDS = 5
# As PEER_SIZES in board_bench.cpp: name, rows, cols, words asked.
SIZES = [("6x6/6", 6, 6, 6), ("11x11/12", 11, 11, 12), ("20x20/40", 20, 20, 40), ("30x30/90", 30, 30, 90)]


def ours(index):
    out = subprocess.run([BENCH, f"--benchmark_filter=^PeerBoard/{index}$", "--benchmark_min_time=0.3",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    run = json.loads(out)["benchmarks"][0]
    return run["real_time"]  # microseconds


def peer(name, words, rows, cols, count):
    out = subprocess.run(["node", os.path.join(HERE, "board_peers.js"), name, words, str(rows), str(cols), str(count),
                          "0.3"], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def main():
    if not shutil.which("node"):
        print("board peers: node is not installed (scripts/bootstrap bench installs it); skipped")
        return
    with tempfile.TemporaryDirectory(prefix="wg-board-peers-") as tmp:
        print(f"{'size':<10} {'ours µs':>9} {'wordsearch µs':>14} {'blex41 µs':>11} {'lead':>6}")
        for index, (name, rows, cols, count) in enumerate(SIZES):
            words = os.path.join(tmp, f"{index}.txt")
            with open(words, "w") as f:
                subprocess.run([BENCH, "--words", str(index)], check=True, stdout=f)
            times = {key: [] for key in ["ours"] + PEERS}
            for _ in range(ROUNDS):
                times["ours"].append(ours(index))
                for p in PEERS:
                    times[p].append(peer(p, words, rows, cols, count))
            med = {key: statistics.median(v) for key, v in times.items()}
            lead = min(med[p] for p in PEERS) / med["ours"]
            print(f"{name:<10} {med['ours']:>9.2f} {med['wordsearch']:>14.2f} {med['blex41']:>11.1f} {lead:>5.1f}x")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
