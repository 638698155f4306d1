#!/usr/bin/env python3
"""QUEST+ (Watson 2017) made here with NumPy and SciPy's normal distribution,
for the test that checks the program's engine against it.

In (standard input, JSON): {"min_step": 1, "max_step": 18, "guess": 0.1,
"answers": [[step, right], ...]}. Out: the step this QUEST+ chooses before
each answer and after the last, the posterior after the last answer (and its
logarithm) over the grid in the order (mu, sigma, lambda), and the posterior
mean of ln t50 and ln t75 with their 2.5 % and 97.5 % points.

    psi(t) = gamma + (1 - gamma - lambda) * Phi((ln t - mu) / sigma)

The posterior is kept as the sum of the answers' log-likelihoods and
normalised at the end; the expected entropy of each step is that of the two
posteriors the answers would give, made and normalised one by one.
"""

import json
import math
import sys

import numpy as np
from scipy import stats

TINY = 1e-300
TIE = 1e-10


def grid():
    mu = []
    i = 0
    while math.log(30) + 0.05 * i <= math.log(2000) + 1e-9:
        mu.append(math.log(30) + 0.05 * i)
        i += 1
    sigma = np.exp(np.linspace(math.log(0.05), math.log(2.0), 20))
    lam = np.array([0.0, 0.01, 0.02, 0.05])
    m, s, l = np.meshgrid(np.array(mu), sigma, lam, indexing="ij")
    return m.ravel(), s.ravel(), l.ravel()


def chances(mu, sigma, lam, gamma, ms):
    z = (math.log(ms) - mu) / sigma
    low = stats.norm.cdf(z)
    high = stats.norm.sf(z)
    p = np.where(z < 0, low, 1 - high)
    q = np.where(z < 0, 1 - low, high)
    scale = 1 - gamma - lam
    return np.maximum(gamma + scale * p, TINY), np.maximum(lam + scale * q, TINY)


def entropy(weights):
    p = weights / weights.sum()
    p = p[p > 0]
    return -np.sum(p * np.log(p))


def main():
    request = json.load(sys.stdin)
    lo, hi, gamma = request["min_step"], request["max_step"], request["guess"]
    mu, sigma, lam = grid()
    steps = list(range(lo, hi + 1))
    right = {}
    wrong = {}
    for s in steps:
        right[s], wrong[s] = chances(mu, sigma, lam, gamma, 55.0 * s)

    log_likelihood = np.zeros(mu.size)

    def posterior():
        top = log_likelihood.max()
        w = np.exp(log_likelihood - top)
        return w / w.sum(), log_likelihood - top - math.log(np.exp(log_likelihood - top).sum())

    def choose():
        w, _ = posterior()
        expected = []
        for s in steps:
            h = 0.0
            for table in (right[s], wrong[s]):
                joint = w * table
                h += joint.sum() * entropy(joint)
            expected.append(h)
        expected = np.array(expected)
        return steps[int(np.nonzero(expected <= expected.min() + TIE)[0][0])], expected

    chosen = []
    for step, answer in request["answers"]:
        chosen.append(choose()[0])
        log_likelihood += np.log(right[step] if answer else wrong[step])
    last, expected = choose()
    chosen.append(last)

    w, log_w = posterior()
    summary = {}
    for name, level in (("t50", 0.5), ("t75", 0.75)):
        values = mu + sigma * stats.norm.ppf(level)
        order = np.argsort(values, kind="stable")
        cumulative = np.cumsum(w[order])

        def point(q):
            return float(values[order][min(np.searchsorted(cumulative, q), values.size - 1)])

        summary[name] = {"mean_log": float(np.sum(w * values)), "low_log": point(0.025),
                         "high_log": point(0.975)}
    json.dump({"chosen": chosen, "posterior": w.tolist(), "log_posterior": log_w.tolist(),
               "expected_entropies": expected.tolist(), "summary": summary}, sys.stdout)


if __name__ == "__main__":
    main()
