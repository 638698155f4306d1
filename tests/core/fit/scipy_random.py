#!/usr/bin/env python3
"""The program's fit reaches SciPy's maximum of the likelihood on random
sparse data sets (scipy_maximum.py), and so does its fit of each bootstrap
resample.

    scipy_random.py DRIVER [--sets N] [--seed S] [--resample-sets R]

N (200) random data sets, seeded; the program's log-likelihood may fall
below SciPy's maximum by 1e-6 nats at most. Then the first 20 resamples of
R (10) of the sparsest of them, as the program draws them, each fitted by
both.
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scipy_maximum  # noqa: E402

TOLERANCE = 1e-6
RESAMPLES_CHECKED = 20

# A user's series that the fit once left 1.3 nats below the maximum: 2 trials
# a step, one digit of the widest-but-one set.
USERS_SERIES = ([[s, k, 2] for s, k in zip(range(1, 19),
                                           [0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 2, 1, 1, 1, 2, 2])],
                1 / 36)

# All right but one trial, a step left out, a four-digit matrix: the maximum
# lies on mu's lower bound with a flat curve (sigma 2.55, lambda 0), which the
# fit once missed by 0.017 nats for the curve of lapses alone.
LOWER_MU_RIDGE = ([[6, 14, 14], [7, 14, 14], [8, 14, 14], [9, 14, 14], [10, 13, 14], [11, 14, 14],
                   [12, 14, 14], [13, 14, 14], [14, 0, 0], [15, 14, 14], [16, 14, 14],
                   [17, 14, 14]],
                  1e-4)


def scipy_ll(case):
    return scipy_maximum.maximum(*case)[1]


def run_driver(driver, series):
    result = subprocess.run([driver], input=json.dumps({"series": series}).encode(),
                            capture_output=True, check=True)
    return json.loads(result.stdout)["series"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--sets", type=int, default=200)
    parser.add_argument("--seed", type=int, default=20261224)
    parser.add_argument("--resample-sets", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    sets = [USERS_SERIES] + scipy_maximum.random_sets(args.seed, args.sets) + [LOWER_MU_RIDGE]
    # The sparsest sets (fewest trials in all) have their resamples checked.
    sparse = sorted(range(len(sets)), key=lambda i: sum(c[2] for c in sets[i][0]))
    checked = set(sparse[:args.resample_sets])
    series = [{"name": str(i), "counts": c, "guess": g, "seed": 1000 + i, "resamples": 0,
               "check_resamples": RESAMPLES_CHECKED if i in checked else 0}
              for i, (c, g) in enumerate(sets)]
    got = run_driver(args.driver, series)

    resampled = []
    for i in sorted(checked):
        for r in got[str(i)].get("resample_fits", []):
            resampled.append(((r["counts"], sets[i][1]), r["loglik"], i))
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        wanted = list(pool.map(scipy_ll, sets, chunksize=8))
        wanted_resampled = list(pool.map(scipy_ll, [c for c, _ll, _i in resampled], chunksize=8))

    failures = 0
    worst = 0.0
    for i, ((counts, gamma), want) in enumerate(zip(sets, wanted)):
        have = got[str(i)]["loglik"]
        short = want - have
        worst = max(worst, short)
        if not got[str(i)]["fitted"] or short > TOLERANCE:
            failures += 1
            print(f"FAIL set {i}: program LL {have:.9f}, SciPy {want:.9f} (short by {short:.3g}); "
                  f"gamma {gamma:.6g}, counts {counts}")
    print(f"{len(sets)} data sets: {failures} below SciPy's maximum by more than {TOLERANCE}; "
          f"the worst {worst:.3g} nats short")

    resample_failures = 0
    resample_worst = 0.0
    for ((counts, gamma), have, i), want in zip(resampled, wanted_resampled):
        short = want - (have if have is not None else -float("inf"))
        resample_worst = max(resample_worst, short)
        if short > TOLERANCE:
            resample_failures += 1
            print(f"FAIL a resample of set {i}: program LL {have}, SciPy {want:.9f}; "
                  f"gamma {gamma:.6g}, counts {counts}")
    print(f"{len(resampled)} resamples of {len(checked)} sparse sets: {resample_failures} below "
          f"SciPy's maximum by more than {TOLERANCE}; the worst {resample_worst:.3g} nats short")
    if not resampled:
        print("FAIL: no resamples to check")
        return 1
    return 1 if failures or resample_failures else 0


if __name__ == "__main__":
    sys.exit(main())
