#!/usr/bin/env python3
"""The program's psychometric fit against one made here with SciPy.

The driver (its path the first argument) prints the program's fit of each
data set as JSON; this script finds the maximum of the same likelihood with
SciPy's optimisers (L-BFGS-B from a grid of starts, then a bounded
Nelder-Mead to polish) and SciPy's normal distribution, and compares:
the maximised log-likelihood within 1e-6 relative, mu, sigma and lambda
within 1e-3 where the likelihood has a clear maximum, the deviance, the
thresholds, and what the program says where it cannot place a threshold.

    psi(t) = gamma + (1 - gamma - lambda) * Phi((ln t - mu) / sigma)
    LL = sum k ln psi + (n - k) ln(1 - psi)
"""

import itertools
import json
import math
import subprocess
import sys

import numpy as np
from scipy import optimize, stats

MU_BOUNDS = (0.0, math.log(1e5))
SIGMA_BOUNDS = (0.01, 5.0)
LAMBDA_BOUNDS = (0.0, 0.1)
TINY = 1e-300

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def arrays(counts):
    used = [c for c in counts if c[2] > 0]
    t = np.array([c[0] * 55.0 for c in used])
    k = np.array([float(c[1]) for c in used])
    n = np.array([float(c[2]) for c in used])
    return np.log(t), k, n


def loglik(theta, x, k, n, gamma):
    mu, sigma, lam = theta
    z = (x - mu) / sigma
    scale = 1.0 - gamma - lam
    psi = np.maximum(gamma + scale * stats.norm.cdf(z), TINY)
    miss = np.maximum(lam + scale * stats.norm.sf(z), TINY)
    return float(np.sum(k * np.log(psi) + (n - k) * np.log(miss)))


def fit(parts):
    """parts: a list of (x, k, n, gamma) sharing one curve."""

    def minus(theta):
        return -sum(loglik(theta, *p) for p in parts)

    bounds = [MU_BOUNDS, SIGMA_BOUNDS, LAMBDA_BOUNDS]
    starts = itertools.product(
        np.log([40, 80, 150, 250, 400, 600, 900, 1300]), [0.08, 0.3, 0.8, 2.0], [0.0, 0.04, 0.09]
    )
    best = None
    for start in starts:
        r = optimize.minimize(
            minus, start, method="L-BFGS-B", bounds=bounds,
            options={"ftol": 1e-15, "gtol": 1e-10, "maxiter": 2000},
        )
        if best is None or r.fun < best.fun:
            best = r
    polished = optimize.minimize(
        minus, best.x, method="Nelder-Mead", bounds=bounds,
        options={"xatol": 1e-10, "fatol": 1e-14, "maxiter": 20000, "maxfev": 40000},
    )
    if polished.fun < best.fun:
        best = polished
    return best.x, -best.fun


def saturated(x, k, n):
    with np.errstate(divide="ignore", invalid="ignore"):
        a = np.where(k > 0, k * np.log(k / n), 0.0)
        b = np.where(n - k > 0, (n - k) * np.log((n - k) / n), 0.0)
    return float(np.sum(a + b))


def rise(mu, sigma, lam, gamma, n, steps=range(1, 19)):
    """Counts rounded from a curve: a data set with a known shape."""
    out = []
    for s in steps:
        z = (math.log(s * 55) - mu) / sigma
        p = gamma + (1 - gamma - lam) * stats.norm.cdf(z)
        out.append([s, int(round(p * n)), n])
    return out


# name: (counts, guess, whether mu/sigma/lambda are pinned by the likelihood)
SETS = {
    "clean rise": (rise(math.log(300), 0.5, 0.0, 0.0, 10), 0.0, True),
    "clean rise, four digits": (rise(math.log(420), 0.4, 0.0, 1e-4, 20), 1e-4, True),
    "rise with lapses": (
        [[s, k, 10] for s, k in zip(range(1, 19),
                                    [0, 0, 1, 1, 3, 4, 6, 7, 9, 8, 9, 10, 9, 9, 10, 9, 9, 10])],
        0.0, True),
    "non-monotone": (
        [[s, k, 10] for s, k in zip(range(1, 19),
                                    [1, 0, 2, 1, 4, 2, 5, 3, 7, 5, 8, 6, 9, 7, 10, 8, 9, 9])],
        0.0, True),
    "steps with no trials": (
        [[1, 0, 0], [2, 0, 0], [3, 0, 5], [4, 1, 5], [5, 1, 5], [6, 0, 0], [7, 3, 5],
         [8, 4, 5], [9, 0, 0], [10, 4, 5], [11, 5, 5], [12, 5, 5]],
        0.0, True),
    "lambda at its bound": (
        [[s, k, 20] for s, k in zip(range(1, 19),
                                    [0, 0, 1, 2, 5, 9, 12, 14, 15, 16, 15, 16, 16, 15, 16, 16, 16, 16])],
        0.0, True),
    "one digit": (
        [[s, k, 10] for s, k in zip(range(1, 19),
                                    [1, 2, 1, 2, 4, 5, 6, 8, 8, 9, 10, 9, 10, 10, 10, 10, 10, 10])],
        0.1, True),
    "one digit, two trials a step": (
        [[s, k, 2] for s, k in zip(range(1, 19),
                                   [0, 1, 0, 0, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2])],
        0.1, True),
}

# Thresholds off the exposures run: the likelihood is flat along the curve's
# far end, so only the log-likelihood and the words are compared.
OFF_RANGE = {
    "threshold below the shortest exposure": (
        [[s, k, 10] for s, k in zip(range(2, 19),
                                    [9, 10, 9, 10, 10, 10, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10])],
        0.0, "порог ниже 110 мс"),
    "threshold above the longest exposure": (
        [[s, k, 10] for s, k in zip(range(1, 19),
                                    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 2])],
        0.0, "порог выше 990 мс"),
}

# Series whose steps have unequal trials, as an adaptive method places them:
# most near the threshold, one or two far from it.
UNEQUAL = {
    "adaptive, 300 ms": [[2, 0, 3], [3, 1, 6], [4, 3, 12], [5, 9, 18], [6, 14, 20], [7, 9, 10],
                         [8, 5, 5], [10, 2, 2], [14, 1, 1]],
    "adaptive, 370 ms": [[3, 0, 2], [4, 1, 5], [5, 3, 11], [6, 8, 19], [7, 13, 21], [8, 10, 12],
                         [9, 6, 6], [12, 3, 3], [16, 1, 1]],
    "adaptive, 300 ms again": [[2, 0, 1], [3, 1, 4], [4, 4, 15], [5, 8, 16], [6, 10, 14],
                               [7, 8, 9], [9, 3, 3], [12, 2, 2]],
    "adaptive, one digit": [[1, 1, 2], [2, 1, 4], [3, 3, 9], [4, 7, 16], [5, 12, 17], [6, 9, 10],
                            [8, 4, 4], [11, 1, 1]],
}
# The degrees of freedom of the comparison: mu, sigma and lambda of the
# second curve.
COMPARISON_DF = 3

CANNOT = {
    "all right": ([[s, 10, 10] for s in range(1, 19)], 0.0),
    "all wrong": ([[s, 0, 10] for s in range(1, 19)], 0.1),
    "one step": ([[5, 3, 10]], 0.0),
    "two steps": ([[5, 3, 10], [6, 7, 10]], 0.0),
    "one step among empty ones": ([[s, 4 if s == 7 else 0, 10 if s == 7 else 0]
                                   for s in range(1, 19)], 0.0),
    "the same share everywhere": ([[s, 5, 10] for s in range(1, 19)], 0.0),
    "the same share, different trials": ([[1, 2, 4], [2, 5, 10], [3, 10, 20]], 0.0),
}


def check_bootstrap(got, counts, guess, resamples=1000):
    """A parametric bootstrap of its own: resamples from the fitted curve with
    NumPy's generator, each fitted from the data's fit with L-BFGS-B,
    thresholds held within the exposures run, percentile intervals. Its ends
    and the deviance's p-value must be those of the program within what
    1000 and 2000 resamples allow."""
    x, k, n = arrays(counts)
    theta, ll = fit([(x, k, n, guess)])
    deviance = 2 * (saturated(x, k, n) - ll)
    rng = np.random.default_rng(20261224)
    mu, sigma, lam = theta
    psi = guess + (1 - guess - lam) * stats.norm.cdf((x - mu) / sigma)
    shortest, longest = math.exp(x[0]), math.exp(x[-1])
    bounds = [MU_BOUNDS, SIGMA_BOUNDS, LAMBDA_BOUNDS]
    t50s, t75s, reached = [], [], 0
    for _ in range(resamples):
        drawn = rng.binomial(n.astype(int), psi).astype(float)
        r = optimize.minimize(lambda th: -loglik(th, x, drawn, n, guess), theta,
                              method="L-BFGS-B", bounds=bounds)
        m, s_, _l = r.x
        t50s.append(min(max(math.exp(m), shortest), longest))
        t75s.append(min(max(math.exp(m + s_ * stats.norm.ppf(0.75)), shortest), longest))
        reached += 2 * (saturated(x, drawn, n) + r.fun) >= deviance
    p = (1 + reached) / (1 + resamples)
    for name, values in (("t50", t50s), ("t75", t75s)):
        low, high = np.percentile(values, [2.5, 97.5])
        mine = got[name]
        print(f"bootstrap {name}: here {low:.1f}-{high:.1f} ms, program "
              f"{mine['low']:.1f}-{mine['high']:.1f} ms")
        # A 2.5 % point of 1000 resamples is good to under 1 % of the threshold.
        for end, want in (("low", low), ("high", high)):
            check(abs(mine[end] - want) <= 0.025 * mine["ms"],
                  f"bootstrap {name} {end}: {mine[end]} against {want}")
    print(f"bootstrap deviance p: here {p:.3f}, program {got['deviance_p']:.3f}")
    check(abs(got["deviance_p"] - p) <= 0.05, f"bootstrap deviance p {got['deviance_p']} against {p}")


def main():
    driver = sys.argv[1]
    request = {"series": [], "comparisons": []}
    for name, (counts, guess, *_rest) in list(SETS.items()) + list(OFF_RANGE.items()):
        request["series"].append(
            {"name": name, "counts": counts, "guess": guess, "seed": 7, "resamples": 0})
    for name, (counts, guess) in CANNOT.items():
        request["series"].append(
            {"name": name, "counts": counts, "guess": guess, "seed": 7, "resamples": 50})

    first = SETS["rise with lapses"]
    other = SETS["one digit"]
    request["comparisons"] = [
        {"name": "different", "seed": 3, "resamples": 0,
         "first": {"counts": first[0], "guess": first[1]},
         "second": {"counts": other[0], "guess": other[1]}},
        {"name": "guess rates differ", "seed": 3, "resamples": 0,
         "first": {"counts": SETS["clean rise"][0], "guess": 0.0},
         "second": {"counts": SETS["one digit"][0], "guess": 0.1}},
    ]
    for first_name, second_name, second_guess in (
            ("adaptive, 300 ms", "adaptive, 370 ms", 1e-4),
            ("adaptive, 300 ms", "adaptive, 300 ms again", 1e-4),
            ("adaptive, 300 ms", "adaptive, one digit", 0.1)):
        request["comparisons"].append(
            {"name": f"unequal trials: {first_name} / {second_name}", "seed": 3, "resamples": 0,
             "first": {"counts": UNEQUAL[first_name], "guess": 1e-4},
             "second": {"counts": UNEQUAL[second_name], "guess": second_guess}})

    # The bootstrap: the program's 2000 resamples against 1000 drawn here.
    boot_counts, boot_guess, _ = SETS["rise with lapses"]
    request["series"].append({"name": "bootstrap", "counts": boot_counts, "guess": boot_guess,
                              "seed": 7, "resamples": 2000})

    result = subprocess.run([driver], input=json.dumps(request).encode(), capture_output=True,
                            check=True)
    out = json.loads(result.stdout)
    series = out["series"]

    for name, (counts, guess, pinned) in SETS.items():
        got = series[name]
        x, k, n = arrays(counts)
        theta, ll = fit([(x, k, n, guess)])
        print(f"{name}: SciPy mu={theta[0]:.6f} sigma={theta[1]:.6f} lambda={theta[2]:.6f} "
              f"LL={ll:.9f}; program mu={got['mu']:.6f} sigma={got['sigma']:.6f} "
              f"lambda={got['lambda']:.6f} LL={got['loglik']:.9f}")
        check(got["fitted"], f"{name}: fitted")
        check(abs(got["loglik"] - ll) <= 1e-6 * abs(ll),
              f"{name}: log-likelihood {got['loglik']} against {ll}")
        if pinned:
            for key, want in zip(("mu", "sigma", "lambda"), theta):
                check(abs(got[key] - want) <= 1e-3, f"{name}: {key} {got[key]} against {want}")
            t50 = math.exp(theta[0])
            t75 = math.exp(theta[0] + theta[1] * stats.norm.ppf(0.75))
            check(abs(got["t50"]["ms"] - t50) <= 1e-3 * t50, f"{name}: t50 {got['t50']['ms']} against {t50}")
            check(abs(got["t75"]["ms"] - t75) <= 1e-3 * t75, f"{name}: t75 {got['t75']['ms']} against {t75}")
        deviance = 2 * (saturated(x, k, n) - ll)
        check(abs(got["deviance"] - deviance) <= 1e-5 * max(1.0, deviance),
              f"{name}: deviance {got['deviance']} against {deviance}")
        check(got["steps"] == len(x), f"{name}: {got['steps']} steps with trials, not {len(x)}")

    for name, (counts, guess, text) in OFF_RANGE.items():
        got = series[name]
        x, k, n = arrays(counts)
        _theta, ll = fit([(x, k, n, guess)])
        print(f"{name}: SciPy LL={ll:.9f}; program LL={got['loglik']:.9f}, t50 {got['t50']['text']}")
        check(got["fitted"], f"{name}: fitted")
        # The far end is flat: the program may stop a hair short of SciPy.
        check(abs(got["loglik"] - ll) <= 1e-6 * abs(ll), f"{name}: log-likelihood {got['loglik']} against {ll}")
        check(got["t50"]["text"] == text, f"{name}: t50 is '{got['t50']['text']}', not '{text}'")

    for name in CANNOT:
        got = series[name]
        print(f"{name}: {got['t50']['text']} ({got['status']})")
        check(not got["fitted"], f"{name}: not fitted")
        for t in ("t50", "t75"):
            check(got[t]["text"] == "оценка невозможна", f"{name}: {t} says '{got[t]['text']}'")
            check(got[t]["ms"] is None and got[t]["low"] is None, f"{name}: {t} has a number")
        check(got["mu"] is None and got["deviance_p"] is None, f"{name}: figures given")

    for c in request["comparisons"]:
        name = c["name"]
        got = out["comparisons"][name]
        parts = []
        for s in ("first", "second"):
            x, k, n = arrays(c[s]["counts"])
            parts.append((x, k, n, c[s]["guess"]))
        _theta0, shared = fit(parts)
        lls = [fit([p])[1] for p in parts]
        lr = 2 * (sum(lls) - shared)
        print(f"comparison {name}: SciPy shared LL={shared:.9f} LR={lr:.6f}; "
              f"program shared LL={got['shared_loglik']:.9f} LR={got['lr']:.6f}")
        check(got["possible"], f"comparison {name}: possible")
        check(abs(got["shared_loglik"] - shared) <= 1e-6 * abs(shared),
              f"comparison {name}: shared log-likelihood {got['shared_loglik']} against {shared}")
        check(abs(got["lr"] - lr) <= 1e-5 * max(1.0, lr), f"comparison {name}: LR {got['lr']} against {lr}")
        # The chi-square p-value: of the program's statistic to the last digits,
        # of SciPy's own within what the statistic's agreement allows.
        p_here = float(stats.chi2.sf(max(lr, 0.0), COMPARISON_DF))
        p_got = got.get("lr_chi2_p")
        print(f"comparison {name}: chi-square p here {p_here:.6g}, program {p_got}")
        check(p_got is not None and abs(p_got - stats.chi2.sf(got["lr"], COMPARISON_DF)) <= 1e-12,
              f"comparison {name}: chi-square p {p_got} of LR {got['lr']}")
        check(p_got is not None and abs(p_got - p_here) <= 1e-5 * max(p_here, 1e-3),
              f"comparison {name}: chi-square p {p_got} against {p_here}")
        check(got.get("lr_df") == COMPARISON_DF, f"comparison {name}: {got.get('lr_df')} degrees of freedom")

    check_bootstrap(series["bootstrap"], boot_counts, boot_guess)

    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("all agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
