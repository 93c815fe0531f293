"""Where the test helpers, scratch folders and stand-ins of a build are.

Each build writes tests/helpers.env, NAME=value lines that begin with the
kind of build (KIND: posix, windows, dos, web) and a cross build's
ARCHITECTURE. A run names the files of the builds it needs in
TEST_HELPERS, separated by os.pathsep: ctest names its build's, and
tools/package those of the builds whose helpers the package tests borrow.
The first file is the build under test. Every runner reads its values
here, and a value that a build does not name fails the check that needs
it, saying which."""

import functools
import os


class Build:
    """One build's helpers, by name."""

    def __init__(self, path, values):
        self.path = path
        self.values = values

    def __getitem__(self, name):
        if name not in self.values:
            raise AssertionError(f"{self.path} names no {name}: the build writes it")
        return self.values[name]

    def get(self, name, default=""):
        return self.values.get(name, default)


def _read(path):
    with open(path) as f:
        return Build(path, dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line))


@functools.cache
def builds():
    """The builds that TEST_HELPERS names, read once."""
    listed = os.environ.get("TEST_HELPERS", "")
    if not listed:
        raise AssertionError("TEST_HELPERS names no build's helpers: run the suites through ctest")
    return [_read(path) for path in listed.split(os.pathsep) if path]


def build():
    """The build under test: the first named."""
    return builds()[0]


def of(kind, architecture=""):
    """The named build of a kind (and, for a cross build, an architecture)."""
    for found in builds():
        if found.get("KIND") == kind and found.get("ARCHITECTURE") == architecture:
            return found
    raise AssertionError(f"TEST_HELPERS names no {kind} build {architecture}".rstrip())
