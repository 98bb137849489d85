"""Draws aging-bench's JSON as time against table size, program and bounds.

usage: plot.py RESULTS.json OUT.png   (needs matplotlib: python3-matplotlib)
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

RUNS = [
    ("first_run", "first run", "tab:red", "o-"),
    ("second_run", "second run", "tab:orange", "o-"),
    ("crash_safe", "(c) crash-safe patch", "tab:blue", "s--"),
    ("redo_log", "(d) redo log patch", "tab:purple", "s--"),
    ("block_patch", "(b) block patch", "tab:green", "s--"),
    ("read_once", "(a) read once, warm cache", "tab:gray", "s--"),
]


def main(source, target):
    with open(source) as f:
        results = json.load(f)
    sizes = results["sizes"]
    records = [size["records"] for size in sizes]
    figure, axes = plt.subplots(figsize=(8, 5.5), dpi=110)
    for key, label, colour, style in RUNS:
        axes.plot(records, [size[key]["median_s"] for size in sizes], style, color=colour, label=label)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlabel("records in the table (136 bytes each)")
    axes.set_ylabel("wall time, seconds (median)")
    axes.set_title("aging-reset against the bench's bounds, %d rounds" % results["rounds"])
    axes.grid(True, which="both", alpha=0.3)
    axes.legend()
    figure.text(0.01, 0.01, "code %s on %s" % (results["revision"], results["machine"]), fontsize=7,
                color="dimgray")
    figure.tight_layout(rect=(0, 0.03, 1, 1))
    figure.savefig(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
