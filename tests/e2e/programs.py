"""The programs under test, one path for each tool of cmake/tools.tsv, on
one platform: the build's, which every build names in its helpers
(SUNDIAL_PROGRAM, ...). The runners take them from here unless given
others, as the package tests give theirs."""

import helpers
from identity import TOOLS


def of(build):
    """A build's programs (helpers.Build), by tool name."""
    return {tool: build[f"{tool.upper()}_PROGRAM"] for tool in TOOLS}


# The programs of the build under test, which the runners take unless
# given others.
BUILD_PROGRAMS = of(helpers.build())


def by_dos_name(programs):
    """The same programs by their DOS file names (SUNDIAL.COM, CLOCKSHI.COM)."""
    return {f"{TOOLS[tool]['DOS_NAME']}.COM": path for tool, path in programs.items()}
