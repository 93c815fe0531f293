"""The programs under test, one path for each tool of cmake/tools.tsv, on
one platform: the build's, which every build names in its helpers
(SUNDIAL_PROGRAM, ...). The runners take them from here unless given
others, as the package tests give theirs."""

import functools

import helpers
from identity import TOOLS


def of(build):
    """A build's programs (helpers.Build), by tool name."""
    return {tool: build[f"{tool.upper()}_PROGRAM"] for tool in TOOLS}


@functools.cache
def build_programs():
    """The programs of the build under test, which the runners take unless
    given others."""
    return of(helpers.build())


def __getattr__(name):
    """BUILD_PROGRAMS, build_programs() looked up at its first use: a module
    that imports this one loads without a build's helpers named."""
    if name == "BUILD_PROGRAMS":
        return build_programs()
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def by_dos_name(programs):
    """The same programs by their DOS file names (SUNDIAL.COM, CLOCKSHI.COM)."""
    return {f"{TOOLS[tool]['DOS_NAME']}.COM": path for tool, path in programs.items()}
