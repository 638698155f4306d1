#!/usr/bin/env python3
"""The fit against SciPy's maximum of its likelihood on many random sparse
data sets (tests/core/fit/scipy_maximum.py). Not a test; run it by hand
(doc/benchmarks.md, "Fit benchmarks").

    fit_scipy.py FIT_DRIVER [--sets N] [--seed S] [--jobs J]

N (10000) sets from seed S; prints how many the program fitted below SciPy's
maximum by more than 1e-6 nats (target 0), and the median, p95 and worst of
how far the program's log-likelihood lies below SciPy's (negative: above).
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "core", "fit"))
import scipy_maximum  # noqa: E402

TOLERANCE = 1e-6


def scipy_ll(case):
    return scipy_maximum.maximum(*case)[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--sets", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=20261225)
    parser.add_argument("--jobs", type=int, default=8)
    args = parser.parse_args()
    sets = scipy_maximum.random_sets(args.seed, args.sets)
    request = {"series": [{"name": str(i), "counts": c, "guess": g, "seed": 1, "resamples": 0}
                          for i, (c, g) in enumerate(sets)]}
    out = subprocess.run([args.driver], input=json.dumps(request).encode(), capture_output=True,
                         check=True)
    got = json.loads(out.stdout)["series"]
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        wanted = list(pool.map(scipy_ll, sets, chunksize=16))
    short = np.array([w - got[str(i)]["loglik"] for i, w in enumerate(wanted)])
    below = [i for i in range(len(sets)) if short[i] > TOLERANCE]
    for i in below:
        print(f"below: set {i}, {short[i]:.3g} nats; gamma {sets[i][1]:.6g}, counts {sets[i][0]}")
    print(f"fit_scipy: {len(sets)} random sparse sets (seed {args.seed}): {len(below)} below "
          f"SciPy's maximum by more than {TOLERANCE} (target 0)")
    print(f"fit_scipy: program's LL below SciPy's: median {np.median(short):.3g}, "
          f"p95 {np.quantile(short, 0.95):.3g}, worst {short.max():.3g} nats")
    return 1 if below else 0


if __name__ == "__main__":
    sys.exit(main())
