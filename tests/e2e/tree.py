"""The root of the source tree, which the suites read files of."""

import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def path(*parts):
    """A path in the tree, from its root: path("examples", "greeting.sh")."""
    return os.path.join(ROOT, *parts)
