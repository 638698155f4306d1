"""The random order of a series' steps worked out without GSL: the seed from
the run id and the series' number by hashlib, NumPy's Mersenne twister (its
legacy seeding is the reference init_genrand, as GSL's mt19937 has it) and
gsl_ran_shuffle's walk with gsl_rng_uniform_int's rejection written out.

Usage: exposure_order_reference.py RUN_ID SERIES MIN_STEP MAX_STEP TRIALS
Prints the steps, separated by blanks."""

import hashlib
import sys
import uuid

import numpy as np


def seed_of(run_id, series):
    digest = hashlib.sha256(uuid.UUID(run_id).bytes + series.to_bytes(4, "big")).digest()
    return int.from_bytes(digest[:4], "big")


def shuffled(seed, items):
    # gsl_rng_set takes 0 for its default seed.
    generator = np.random.RandomState(seed if seed else 4357)
    items = list(items)
    for i in range(len(items) - 1, 0, -1):
        n = i + 1
        scale = 0xFFFFFFFF // n
        while True:
            k = int(generator.randint(0, 2**32, dtype=np.uint64)) // scale
            if k < n:
                break
        items[i], items[k] = items[k], items[i]
    return items


def main():
    run_id, series, first, last, trials = sys.argv[1:6]
    steps = [s for s in range(int(first), int(last) + 1) for _ in range(int(trials))]
    print(" ".join(str(s) for s in shuffled(seed_of(run_id, int(series)), steps)))


if __name__ == "__main__":
    main()
