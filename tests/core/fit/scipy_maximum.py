"""The maximum of the fit's likelihood found with SciPy, and random sparse
data sets to look for it on; shared by the random-data test beside it and by
bench/fit_scipy.py.

    psi(t) = gamma + (1 - gamma - lambda) * Phi((ln t - mu) / sigma)
    LL = sum k ln psi + (n - k) ln(1 - psi)

The maximum: every point of a grid of 41 mu x 21 sigma (its bounds included)
x lambda in {0, 0.05, 0.1}, then L-BFGS-B within the bounds from the grid's
best 20 points.
"""

import math

import numpy as np
from scipy import optimize, special

MU_BOUNDS = (0.0, math.log(1e5))
SIGMA_BOUNDS = (0.01, 5.0)
LAMBDA_BOUNDS = (0.0, 0.1)
TINY = 1e-300
STEP_MS = 55.0

# One symbol of each set guessed at 1/size; a stimulus of `count` at its power.
SET_SIZES = (10, 26, 36, 64)


def arrays(counts):
    """(ln t, k, n) of the steps with trials, a step given twice as one."""
    by_step = {}
    for step, right, trials in counts:
        if trials > 0:
            k, n = by_step.get(step, (0, 0))
            by_step[step] = (k + right, n + trials)
    steps = sorted(by_step)
    x = np.log(np.array([s * STEP_MS for s in steps]))
    k = np.array([float(by_step[s][0]) for s in steps])
    n = np.array([float(by_step[s][1]) for s in steps])
    return x, k, n


def loglik_grid(mu, sigma, lam, x, k, n, gamma):
    """LL at many points at once: mu, sigma and lam broadcast together."""
    z = (x - mu[..., None]) / sigma[..., None]
    scale = (1.0 - gamma - lam)[..., None]
    psi = np.maximum(gamma + scale * special.ndtr(z), TINY)
    miss = np.maximum(lam[..., None] + scale * special.ndtr(-z), TINY)
    return np.sum(k * np.log(psi) + (n - k) * np.log(miss), axis=-1)


def minus_loglik(theta, x, k, n, gamma):
    """-LL and its gradient in (mu, sigma, lambda)."""
    mu, sigma, lam = theta
    z = (x - mu) / sigma
    scale = 1.0 - gamma - lam
    p, q = special.ndtr(z), special.ndtr(-z)
    psi = np.maximum(gamma + scale * p, TINY)
    miss = np.maximum(lam + scale * q, TINY)
    ll = np.sum(k * np.log(psi) + (n - k) * np.log(miss))
    d_psi = k / psi - (n - k) / miss
    density = scale * np.exp(-0.5 * z * z) / math.sqrt(2 * math.pi) / sigma
    gradient = np.array([np.sum(-d_psi * density), np.sum(-d_psi * density * z),
                         np.sum(-d_psi * p)])
    return -float(ll), -gradient


def maximum(counts, gamma):
    """(mu, sigma, lambda) and LL at SciPy's maximum."""
    x, k, n = arrays(counts)
    mus = np.linspace(max(MU_BOUNDS[0], x.min() - 1), min(MU_BOUNDS[1], x.max() + 1), 41)
    sigmas = np.geomspace(*SIGMA_BOUNDS, 21)
    lams = np.array([0.0, 0.05, 0.1])
    mu, sigma, lam = (a.ravel() for a in np.meshgrid(mus, sigmas, lams, indexing="ij"))
    ll = loglik_grid(mu, sigma, lam, x, k, n, gamma)
    best_theta, best_ll = None, -math.inf
    for i in np.argsort(-ll)[:20]:
        start = np.array([mu[i], sigma[i], lam[i]])
        if ll[i] > best_ll:
            best_theta, best_ll = start, float(ll[i])
        r = optimize.minimize(minus_loglik, start, args=(x, k, n, gamma), jac=True,
                              method="L-BFGS-B", bounds=[MU_BOUNDS, SIGMA_BOUNDS, LAMBDA_BOUNDS],
                              options={"ftol": 1e-15, "gtol": 1e-10, "maxiter": 1000})
        if -r.fun > best_ll:
            best_theta, best_ll = r.x, -float(r.fun)
    return best_theta, best_ll


def fittable(counts):
    """Three steps with trials and not the same share at every one."""
    _x, k, n = arrays(counts)
    return len(k) >= 3 and not np.all(k * n[0] == k[0] * n)


def random_sets(seed, count):
    """Sparse data sets as a lab's runs make them: 3 to 18 consecutive steps,
    2 to 20 trials a step, now and then a step left out or split in two by
    hand, each symbol set's guess rate for 1 to 9 symbols, and counts drawn
    from a curve with its threshold among the steps or beyond them."""
    rng = np.random.default_rng(seed)
    sets = []
    while len(sets) < count:
        steps = int(rng.integers(3, 19))
        first = int(rng.integers(1, 19 - steps + 1))
        trials = int(rng.integers(2, 21))
        size = SET_SIZES[int(rng.integers(len(SET_SIZES)))]
        symbols = 1 if rng.random() < 0.5 else int(rng.integers(2, 10))
        gamma = float(size) ** -symbols
        x = np.log(STEP_MS * np.arange(first, first + steps))
        mu = rng.uniform(x[0] - 0.4, x[-1] + 0.4)
        sigma = math.exp(rng.uniform(math.log(0.01), math.log(2.0)))
        lam = rng.uniform(0, 0.12) if rng.random() < 0.7 else 0.0
        psi = gamma + (1 - gamma - lam) * special.ndtr((x - mu) / sigma)
        counts = []
        for i, step in enumerate(range(first, first + steps)):
            n = trials
            if rng.random() < 0.05:
                n = 0  # a step with no trials
            right = int(rng.binomial(n, min(max(psi[i], 0.0), 1.0)))
            if n > 1 and rng.random() < 0.05:
                # Split in two lines, the second first.
                half = n // 2
                right_half = min(right, half)
                counts.append([step, right - right_half, n - half])
                counts.append([step, right_half, half])
            else:
                counts.append([step, right, n])
        if fittable(counts):
            sets.append((counts, gamma))
    return sets
