"""The simulator's figures from its outcomes, and their standard errors as a
bootstrap of the observers finds them (numpy), for tst_methodsim.

argv: the bootstrap's seed, then six numbers per observer: the first method's
error, placed (0/1), covered (0/1), the second method's three. Prints the first
method's RMSE, its SE, bias, SE, coverage %, SE, then the difference's (second
less first) RMSE, SE, bias, SE, coverage, SE."""
import sys

import numpy as np

seed = int(sys.argv[1])
v = np.array([float(x) for x in sys.argv[2:]]).reshape(-1, 6)
e1, p1, c1, e2, p2, c2 = (v[:, i] for i in range(6))
p1, p2 = p1 > 0, p2 > 0
both = p1 & p2
rng = np.random.default_rng(seed)
draws = 20000


def rmse(e):
    return np.sqrt(np.mean(e ** 2, axis=-1))


def boot(x, stat):
    idx = rng.integers(0, len(x), size=(draws, len(x)))
    return stat(x[idx]).std(ddof=1)


out = []
a = e1[p1]
out += [rmse(a), boot(a, rmse), a.mean(), boot(a, lambda s: s.mean(axis=-1))]
out += [100 * c1.mean(), 100 * boot(c1, lambda s: s.mean(axis=-1))]
pairs = np.stack([e1[both], e2[both]], axis=1)
out += [rmse(e2[both]) - rmse(e1[both]),
        boot(pairs, lambda s: rmse(s[..., 1]) - rmse(s[..., 0]))]
d = e2[both] - e1[both]
out += [d.mean(), boot(d, lambda s: s.mean(axis=-1))]
dc = c2 - c1
out += [100 * dc.mean(), 100 * boot(dc, lambda s: s.mean(axis=-1))]
print(" ".join(repr(float(x)) for x in out))
