"""The programs under test, one path for each tool of cmake/tools.tsv, on
one platform: the build's, which every platform's suites get from CMake as
<TOOL>_PROGRAM (SUNDIAL_PROGRAM, ...). The runners take them from here
unless given others, as the package tests give theirs."""

import os

from identity import TOOLS


def of_build():
    """The build's programs, by tool name; empty where none was built."""
    return {tool: os.environ.get(f"{tool.upper()}_PROGRAM", "") for tool in TOOLS}


# The build's programs, which the runners take unless given others.
BUILD_PROGRAMS = of_build()


def by_dos_name(programs):
    """The same programs by their DOS file names (SUNDIAL.COM, CLOCKSHI.COM)."""
    return {f"{TOOLS[tool]['DOS_NAME']}.COM": path for tool, path in programs.items()}
