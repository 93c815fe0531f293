"""Each tool's name, version and build date, read from the tool's own
identity.h, and the makers' notice from toolkit/notice.h: the texts the
tests expect come from where the programs take them."""

import os
import re

_TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
_DEFINE = re.compile(r'^#define (\w+) (.*)$', re.MULTILINE)


def _defines(path):
    with open(os.path.join(_TOP, path)) as f:
        return {name: value.strip('"') for name, value in _DEFINE.findall(f.read())}


NOTICE = _defines("toolkit/notice.h")
TOOLS = {tool: _defines(f"{tool}/identity.h") for tool in ("sundial", "dstflag", "clockshift")}


def project_version():
    with open(os.path.join(_TOP, "CMakeLists.txt")) as f:
        return re.search(r"project\(\w+ VERSION ([\d.]+)", f.read()).group(1)
