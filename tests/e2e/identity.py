"""Each tool's name, DOS name, version and build date, read from the
table of the tools (cmake/tools.tsv), the makers' notice from
toolkit/notice.h and the cross architectures from cmake/architectures.tsv:
what the tests expect comes from where the programs and the build take
it."""

import codecs
import re

import tree

_DEFINE = re.compile(r'^#define (\w+) (.*)$', re.MULTILINE)


def _defines(path):
    with open(tree.path(path)) as f:
        return {name: value.strip('"') for name, value in _DEFINE.findall(f.read())}


NOTICE = _defines("toolkit/notice.h")


def _table(path):
    """The rows of a tab-separated table after its comments, each a dict by
    the names of its header row."""
    with open(tree.path(path)) as f:
        lines = [line.rstrip("\n").split("\t") for line in f
                 if line.strip() and not line.startswith("#")]
    return [dict(zip(lines[0], fields)) for fields in lines[1:]]


# Each tool's facts as its identity.h gives them to the program, its DOS
# name and the most bytes its .COM may have.
TOOLS = {row["name"]: {"TOOL_NAME": row["name"], "TOOL_VERSION": row["version"],
                       "TOOL_BUILD_DATE": row["build_date"],
                       "TOOL_DESCRIPTION": row["description"],
                       "TOOL_FILE_NAME": row["name"] + ".exe", "DOS_NAME": row["dos_name"],
                       "DOS_LIMIT": row["dos_limit"]}
         for row in _table("cmake/tools.tsv")}


# sundial's two key prompts, each with the line end before it, as C reads
# the escapes of their header.
_PROMPTS = {name: codecs.escape_decode(value.encode())[0]
            for name, value in _defines("sundial/prompts.h").items()}
FIRST_PROMPT = _PROMPTS["FIRST_PROMPT"]
LAST_PROMPT = _PROMPTS["LAST_PROMPT"]


def banner_line(tool, name=None):
    """The first line of a tool's banner; name: the name it shows when not
    its own (a renamed copy, clockshift's cut to eight)."""
    identity = TOOLS[tool]
    return (f"{name if name is not None else identity['TOOL_NAME']} version "
            f"{identity['TOOL_VERSION']} compiled {identity['TOOL_BUILD_DATE']}").encode()


def architectures():
    """The cross architectures, each a dict of the table's fields."""
    return _table("cmake/architectures.tsv")


def windows_targets():
    """The Windows targets, each a dict of the table's fields."""
    return _table("cmake/windows-targets.tsv")


def project_version():
    """The release's version, the newest entry of debian/changelog's."""
    with open(tree.path("debian", "changelog")) as f:
        return re.match(r"sundial-tools \(([\d.]+)\)", f.readline()).group(1)
