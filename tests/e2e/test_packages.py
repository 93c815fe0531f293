"""The Debian and RPM packages and the FreeDOS package of build/packages,
unpacked or installed into folders of the test's own (never into this
machine's /usr or its RPM database), checked and run: each packaged tool
once, each page rendered, each DOS program under DOSBox. Run by
tools/package, which runs test_windows_packages for the Windows ones."""

import glob
import gzip
import io
import os
import re
import shutil
import stat
import subprocess
import tarfile
import tempfile
import unittest
import urllib.parse
import zipfile

import dos
import harness
import helpers
import tree
from cases import TUESDAY_1015
from identity import TOOLS, architectures, project_version, windows_targets
from runs import RunCheck

PACKAGES = tree.path("build", "packages")
WORK = os.path.join(PACKAGES, "test")


# Set by setUpModule: what it unpacked.
DEB = DOS_ZIP = None


def setUpModule():
    """Checks that the test helpers of the builds, which the package builds
    lack and tools/package names in TEST_HELPERS, are there; unpacks the
    archive; and starts Wine's prefix."""
    global ARCHIVE, ZIP, TOP, DEB, DOS_ZIP  # pylint: disable=global-statement
    os.makedirs(WORK, exist_ok=True)
    cross = [harness.target_of(helpers.of("posix", arch["debian"])) for arch in architectures()]
    for helper in (harness.BUILD.standin_lib, *dos.HELPERS.values(),
                   *(target.standin_lib for target in cross), *(target.pin_lib for target in cross)):
        if not os.path.exists(helper):
            raise AssertionError(f"no {helper}: tools/package builds it")
    [DOS_ZIP] = glob.glob(os.path.join(PACKAGES, "sundial-tools-*-dos.zip"))
    [DEB] = glob.glob(os.path.join(PACKAGES, "sundial-tools_*_amd64.deb"))


# Each tool of the table: its program and its manual page, beside the texts
# and every example of examples/.
EXAMPLES = tree.path("examples")
DEB_FILES = {*(f"usr/bin/{tool}" for tool in TOOLS),
             *(f"usr/share/man/man1/{tool}.1.gz" for tool in TOOLS),
             "usr/share/doc/sundial-tools/README.md", "usr/share/doc/sundial-tools/copyright",
             "usr/share/doc/sundial-tools/changelog.gz", "usr/share/sundial-tools/week.html",
             "usr/share/lintian/overrides/sundial-tools",
             *(f"usr/share/doc/sundial-tools/examples/{os.path.basename(script)}"
               for script in glob.glob(os.path.join(EXAMPLES, "*.sh")))}


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], check=True, capture_output=True,
                          text=True).stdout.strip()


class Checksums(RunCheck):
    def test_sha256sums_holds_one_line_for_each_artifact(self):
        with open(os.path.join(PACKAGES, "SHA256SUMS")) as f:
            names = [line.split("  ", 1)[1].strip() for line in f]
        built = sorted(os.path.basename(p) for p in glob.glob(os.path.join(PACKAGES, "*.tar.gz"))
                       + glob.glob(os.path.join(PACKAGES, "*.deb"))
                       + glob.glob(os.path.join(PACKAGES, "*.rpm"))
                       + glob.glob(os.path.join(PACKAGES, "*.zip"))
                       + glob.glob(os.path.join(PACKAGES, "*.msi"))
                       + glob.glob(os.path.join(PACKAGES, "*.html")))
        self.assertEqual(sorted(names), built)
        done = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=PACKAGES,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


class WeekPage(RunCheck):
    def test_the_packages_hold_the_released_page(self):
        [page] = glob.glob(os.path.join(PACKAGES, "sundial-tools-*-week.html"))
        with open(page, "rb") as f:
            released = f.read()
        self.assertIn(b"<title>sunweek: a week of sundial's range windows</title>", released)
        self.assertLessEqual(len(released), 150 * 1024)
        archives = [glob.glob(os.path.join(PACKAGES, f"sundial-tools-*-windows-{target['name']}.zip"))
                    for target in windows_targets()]
        self.assertEqual([len(found) for found in archives], [1] * len(archives))
        for [archive] in archives:
            top = os.path.basename(archive)[:-len(".zip")]
            with zipfile.ZipFile(archive) as unpacked:
                self.assertEqual(unpacked.read(f"{top}/week.html"), released, top)
        shown = subprocess.run(["dpkg-deb", "--fsys-tarfile", DEB], check=True,
                               capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(shown)) as tree:
            member = tree.extractfile("./usr/share/sundial-tools/week.html")
            self.assertEqual(member.read(), released)


PAGE = "usr/share/sundial-tools/week.html"
GUIDE = "usr/share/doc/sundial-tools/README.md"


class WithoutDocs(RunCheck):
    """A system that leaves the docs out, as slim container images do,
    still gets the week page: it is one of the tools."""

    def test_dpkg_excluding_the_docs_installs_the_page(self):
        root = dpkg_root()
        done = dpkg(root, "--path-exclude=/usr/share/doc/*", "-i", DEB)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(root, PAGE)))
        self.assertFalse(os.path.lexists(os.path.join(root, GUIDE)))

    def test_rpm_excluding_the_docs_installs_the_page(self):
        package = machine_rpm()
        root = system_of(package, glibc_levels()[0])
        done = rpm(root, "-i", "--excludedocs", package)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(root, PAGE)))
        self.assertFalse(os.path.lexists(os.path.join(root, GUIDE)))


def pack(*args):
    return subprocess.run([tree.path("packaging", "pack"), *args], check=True,
                          capture_output=True, text=True).stdout.strip()


def dpkg_root():
    """An empty dpkg database in a scratch root."""
    root = tempfile.mkdtemp(dir=WORK, prefix="dpkg root ")
    admin = os.path.join(root, "var", "lib", "dpkg")
    for folder in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(admin, folder))
    for name in ("status", "available"):
        open(os.path.join(admin, name), "w").close()
    return root


def dpkg(root, *args):
    return subprocess.run(["dpkg", f"--root={root}", "--force-depends",
                           "--force-script-chrootless", *args], capture_output=True, text=True)


def older_deb(version):
    """This build's .deb as an older build's would be: another version, and
    another sunweek."""
    folder = tempfile.mkdtemp(dir=WORK, prefix="older deb ")
    tree_root = os.path.join(folder, "tree")
    subprocess.run(["dpkg-deb", "-R", DEB, tree_root], check=True)
    control = os.path.join(tree_root, "DEBIAN", "control")
    with open(control) as f:
        text = re.sub(r"^Version: .*$", f"Version: {version}", f.read(), flags=re.M)
    with open(control, "w") as f:
        f.write(text)
    with open(os.path.join(tree_root, "usr", "bin", "sunweek"), "ab") as f:
        f.write(b"an older build")
    # dpkg -V would tell, not the install.
    os.remove(os.path.join(tree_root, "DEBIAN", "md5sums"))
    deb = os.path.join(folder, f"sundial-tools_{version}_amd64.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", tree_root, deb], check=True,
                   stdout=subprocess.DEVNULL)
    return deb


def older_rpm(package, version, folder):
    """The build machine's .rpm as an older build's would be: another
    Release, and another sunweek, packed from its files by a recipe of the
    test's own."""
    root = os.path.join(folder, "root")
    os.makedirs(root)
    cpio = subprocess.run(["rpm2cpio", package], check=True, capture_output=True).stdout
    subprocess.run(["cpio", "-idm", "--quiet"], input=cpio, cwd=root, check=True)
    with open(os.path.join(root, "usr", "bin", "sunweek"), "ab") as f:
        f.write(b"an older build")
    base, _, build = version.partition("+git")
    release = "1.{}.git{}".format(*build.split(".")) if build else "1"
    architecture = rpm("/", "-qp", "--queryformat", "%{ARCH}", package).stdout
    recipe = os.path.join(folder, "older.rpmbuild")
    listed = sorted(os.path.relpath(os.path.join(top, name), root)
                    for top, _, names in os.walk(root) for name in names)
    with open(recipe, "w") as f:
        f.write(f"Name: sundial-tools\nVersion: {base}\nRelease: {release}\n"
                "Summary: An older build\nLicense: MIT\n%global __os_install_post %{nil}\n"
                "%global debug_package %{nil}\n%description\nAn older build.\n"
                f"%install\ncp -a '{root}/.' %{{buildroot}}/\n%files\n"
                + "".join(f"/{name}\n" for name in listed))
    # rpm's build folders may hold no blank: TMPDIR's.
    subprocess.run(["rpmbuild", "-bb", "--quiet", "--target", f"{architecture}-linux",
                    "--define", f"_topdir {tempfile.mkdtemp()}", "--define", f"_rpmdir {folder}",
                    "--define", "_build_name_fmt older.rpm", recipe], check=True, capture_output=True)
    return os.path.join(folder, "older.rpm")


def earlier_build_version(version):
    """A version of an earlier build than version's: of the commit before,
    or of the release before."""
    release, _, build = version.partition("+git")
    if build:
        return f"{release}+git{int(build.split('.')[0]) - 1}.0000000"
    head, _, last = release.rpartition(".")
    return f"{head}.{int(last) - 1}"


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class Versions(RunCheck):
    """Every build its own version, which dpkg and rpm take for a later one
    than an earlier build's."""

    def test_the_packages_carry_the_build_s_version(self):
        version = pack("version")
        self.assertEqual(field(DEB, "Version"), version)
        release = project_version()
        head, _, last = release.rpartition(".")
        later_release = f"{head}.{int(last) + 1}"
        for low, high in ((release, version), (version, later_release)):
            if low != high:
                self.assertEqual(subprocess.run(["dpkg", "--compare-versions", low, "lt", high])
                                 .returncode, 0, f"{low} < {high}")
        if version != release:
            commits = version.split("+git")[1].split(".")[0]
            self.assertRegex(version, rf"^{re.escape(release)}\+git{commits}\.[0-9a-f]{{7}}$")
            package = machine_rpm()
            self.assertEqual(rpm("/", "-qp", "--queryformat", "%{VERSION}-%{RELEASE}", package)
                             .stdout, f"{release}-1.{commits}.git{version.split('.')[-1]}")

    def test_dpkg_replaces_an_older_build_s_programs(self):
        older = older_deb(earlier_build_version(field(DEB, "Version")))
        root = dpkg_root()
        self.assertEqual(dpkg(root, "-i", older).returncode, 0)
        program = os.path.join(root, "usr", "bin", "sunweek")
        self.assertTrue(file_bytes(program).endswith(b"an older build"))
        done = dpkg(root, "-i", DEB)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("over (" + earlier_build_version(field(DEB, "Version")) + ")", done.stdout)
        self.assertFalse(file_bytes(program).endswith(b"an older build"))
        # And not the other way.
        done = dpkg(root, "--refuse-downgrade", "-i", older)
        self.assertIn("will not downgrade sundial-tools from "
                      f"{field(DEB, 'Version')} to {earlier_build_version(field(DEB, 'Version'))}",
                      done.stderr)
        self.assertFalse(file_bytes(program).endswith(b"an older build"))

    def test_rpm_replaces_an_older_build_s_programs(self):
        older_rpm_folder = tempfile.mkdtemp(dir=WORK, prefix="older rpm ")
        package = machine_rpm()
        older = older_rpm(package, earlier_build_version(field(DEB, "Version")), older_rpm_folder)
        root = system_of(package, glibc_levels()[0])
        self.assertEqual(rpm(root, "-i", older).returncode, 0)
        program = os.path.join(root, "usr", "bin", "sunweek")
        self.assertTrue(file_bytes(program).endswith(b"an older build"))
        done = rpm(root, "-U", package)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertFalse(file_bytes(program).endswith(b"an older build"))
        self.assertEqual(rpm(root, "-q", "sundial-tools").stdout.count("\n"), 1)
        done = rpm(root, "-U", older)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("is already installed", done.stderr)


class DebianPackage(RunCheck):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(dir=WORK)
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True)

    def field(self, name):
        return field(DEB, name)

    def test_files_and_control_fields(self):
        found = {os.path.relpath(os.path.join(folder, name), self.root)
                 for folder, _, names in os.walk(self.root) for name in names}
        self.assertEqual(found, DEB_FILES)
        listing = subprocess.run(["dpkg-deb", "-c", DEB], check=True, capture_output=True,
                                 text=True).stdout.splitlines()
        self.assertTrue(all(" root/root " in line for line in listing), listing)
        self.assertEqual([self.field(f) for f in ("Package", "Section", "Priority",
                                                   "Architecture")],
                         ["sundial-tools", "utils", "optional", "amd64"])
        self.assertRegex(self.field("Depends"), r"^libc6 \(>= [0-9.]+\)")
        self.assertIn("clockshift moves the system clock", self.field("Description"))

    def test_each_packaged_tool_runs(self):
        bin_dir = os.path.join(self.root, "usr", "bin")
        result = harness.run([os.path.join(bin_dir, "sundial"), "/Q", "/H"],
                             fake="2026-12-22 14:30:00")
        self.assertEqual((result.code, result.terminal), (14, b""))
        result = harness.run([os.path.join(bin_dir, "dstflag")], fake="2026-07-01 10:15:00",
                             terminal=False)
        self.assertEqual(result.code, 1)
        done = harness.run_clockshift(["1"], fake=TUESDAY_1015,
                                      program=os.path.join(bin_dir, "clockshift"))
        self.assertEqual((done.code, len(done.requests)), (1, 1))

    def test_each_page_renders(self):
        for tool in TOOLS:
            with self.subTest(page=tool):
                page = os.path.join(self.root, "usr", "share", "man", "man1", f"{tool}.1.gz")
                done = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                                      env={**os.environ, "MANPAGER": "cat", "LC_ALL": "C.UTF-8"})
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertIn(b"SYNOPSIS", done.stdout)


class ForeignPackages(RunCheck):
    """The packages of the other architectures, each unpacked and its tools
    run once under qemu with the clock pinned (the tests' own pin and
    stand-in, as that architecture's build made them)."""

    def test_each_architecture_has_its_package_and_its_tools_run(self):
        for arch in architectures():
            with self.subTest(arch=arch["debian"]):
                [deb] = glob.glob(os.path.join(PACKAGES, f"sundial-tools_*_{arch['debian']}.deb"))
                self.assertEqual(field(deb, "Architecture"), arch["debian"])
                # Debian's own packages of that architecture, never a cross one.
                self.assertRegex(field(deb, "Depends"),
                                 r"^libc6 \(>= [0-9.]+\)(, libgcc-s1 \(>= [0-9.]+\))?$")
                root = tempfile.mkdtemp(dir=WORK)
                subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
                bin_dir = os.path.join(root, "usr", "bin")
                described = subprocess.run(["file", "-b", os.path.join(bin_dir, "sundial")],
                                           check=True, capture_output=True, text=True).stdout
                self.assertIn(f", {arch['machine']}", described)
                target = harness.target_of(helpers.of("posix", arch["debian"]))
                check_tools(self, bin_dir, target)


def check_tools(test, bin_dir, target):
    """Each program of bin_dir, run once on target with the clock pinned."""
    result = harness.run([os.path.join(bin_dir, "sundial"), "/Q", "/Y"],
                         fake=harness.JUNE_2040, tz="GMT0", target=target)
    test.assertEqual((result.code, result.terminal), (140, b""))
    result = harness.run([os.path.join(bin_dir, "dstflag")], fake=harness.JUNE_2040,
                         tz="GMT0", terminal=False, target=target)
    test.assertEqual(result.code, 1)
    result = harness.run([os.path.join(bin_dir, "sunweek"), "/L", "A:0900-1000/4"],
                         fake=harness.JUNE_2040, tz="GMT0", terminal=False, target=target)
    test.assertEqual(result.code, 0)
    done = harness.run_clockshift(["1"], fake=harness.JUNE_2040, tz="GMT0",
                                  program=os.path.join(bin_dir, "clockshift"), target=target)
    test.assertEqual((done.code, done.requests), (1, [(harness.JUNE_2040.seconds + 3600, 0)]))


# The .deb's files but Debian's lintian overrides.
# Debian's own files become RPM's: the licence where Fedora keeps it, and
# the changelog in the package's header.
RPM_FILES = {*(name for name in DEB_FILES if not name.startswith("usr/share/lintian/")
               and name not in ("usr/share/doc/sundial-tools/copyright",
                                "usr/share/doc/sundial-tools/changelog.gz")),
             "usr/share/licenses/sundial-tools/LICENSE"}


def rpm(root, *args):
    """rpm on the scratch root's own database, where Fedora keeps it."""
    return subprocess.run(["rpm", "--root", root, "--dbpath", "/var/lib/rpm", *args],
                          capture_output=True, text=True)


def glibc_levels():
    """The oldest glibc the programs need, as README says it, and the
    glibc of each RPM system it names as refusing them."""
    with open(tree.path("README.md")) as f:
        text = f.read()
    [needed] = re.findall(r"programs need glibc (\d+\.\d+) or later", text)
    refused = re.findall(r"(RHEL 8|Amazon Linux 2|openSUSE Leap 15) \((\d+\.\d+)\)", text)
    return needed, dict(refused)


def level(version):
    return tuple(int(part) for part in version.split("."))


def system_of(package, glibc):
    """A scratch root whose RPM database holds what a system of that glibc
    provides of the package's needs: all but the glibc symbol versions
    after it (the C library, its loader and libgcc_s stand in for a whole
    system)."""
    needs = [line for line in rpm("/", "-qp", "--requires", package).stdout.split("\n")
             if line and not line.startswith("rpmlib(")]
    provided = [need for need in needs
                if not (found := re.search(r"\(GLIBC_([\d.]+)\)", need))
                or level(found.group(1)) <= level(glibc)]
    folder = tempfile.mkdtemp(dir=WORK, prefix="system ")
    recipe = os.path.join(folder, "system.rpmbuild")
    with open(recipe, "w") as f:
        f.write(f"Name: system-glibc\nVersion: {glibc}\nRelease: 1\nSummary: A system\n"
                "License: MIT\nBuildArch: noarch\n"
                + "".join(f"Provides: {need}\n" for need in provided)
                + "%description\nWhat a system of this glibc provides.\n%files\n")
    subprocess.run(["rpmbuild", "-bb", "--quiet", "--define", f"_topdir {folder}/top",
                    "--define", f"_rpmdir {folder}", "--define", "_build_name_fmt system.rpm", recipe],
                   check=True, capture_output=True)
    root = os.path.join(folder, "root")
    os.makedirs(root)
    for args in (["--initdb"], ["-i", os.path.join(folder, "system.rpm")]):
        done = rpm(root, *args)
        if done.returncode != 0:
            raise AssertionError(f"rpm {args}: {done.stderr}")
    return root


def binary_rpms():
    return [name for name in glob.glob(os.path.join(PACKAGES, "sundial-tools-*.rpm"))
            if not name.endswith(".src.rpm")]


def machine_rpm():
    arch = subprocess.run(["rpm", "--eval", "%{_arch}"], check=True, capture_output=True,
                          text=True).stdout.strip()
    [package] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*.{arch}.rpm"))
    return package


class RpmSystems(RunCheck):
    def test_each_rpm_installs_where_readme_says_and_not_before(self):
        needed, refused = glibc_levels()
        self.assertEqual(set(refused), {"RHEL 8", "Amazon Linux 2", "openSUSE Leap 15"})
        packages = binary_rpms()
        self.assertEqual(len(packages), 1 + len(architectures()))
        for package in packages:
            with self.subTest(package=os.path.basename(package)):
                done = rpm(system_of(package, needed), "-i", "--test", "--ignorearch", package)
                self.assertEqual(done.returncode, 0, done.stderr)
                for system, glibc in refused.items():
                    done = rpm(system_of(package, glibc), "-i", "--test", "--ignorearch", package)
                    self.assertNotEqual(done.returncode, 0, system)
                    self.assertRegex(done.stderr, rf"GLIBC_{re.escape(needed)}\)[^\n]* is needed by")


class RpmPackages(RunCheck):
    """Each architecture's .rpm installed into a scratch root of its own
    with rpm (beside a stand-in for the system it needs, the target's C
    library),
    its tools run there (under qemu for the other architectures), checked
    with rpm -V and removed with rpm -e, which must leave nothing of it."""

    def test_each_rpm_installs_runs_verifies_and_leaves_nothing(self):
        rows = [(subprocess.run(["rpm", "--eval", "%{_arch}"], check=True, capture_output=True,
                                text=True).stdout.strip(), harness.BUILD)]
        rows += [(arch["rpm"], harness.target_of(helpers.of("posix", arch["debian"])))
                 for arch in architectures()]
        for architecture, target in rows:
            with self.subTest(architecture=architecture):
                [package] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*.{architecture}.rpm"))
                queried = rpm("/", "-qp", "--queryformat", "%{NAME} %{ARCH}", package)
                self.assertEqual(queried.stdout, f"sundial-tools {architecture}", queried.stderr)
                root = system_of(package, glibc_levels()[0])
                done = rpm(root, "-i", "--ignorearch", package)
                self.assertEqual(done.returncode, 0, done.stderr)
                owned = rpm(root, "-ql", "sundial-tools").stdout.split()
                files = {path[1:] for path in owned if os.path.isfile(root + path)}
                self.assertEqual(files, RPM_FILES)
                check_tools(self, os.path.join(root, "usr", "bin"), target)
                done = rpm(root, "-V", "sundial-tools")
                self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
                done = rpm(root, "-e", "sundial-tools")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual([path for path in owned if os.path.lexists(root + path)], [])
                # Its own folders too, which rpm removes only when it owns them.
                for folder in ("usr/share/doc/sundial-tools", "usr/share/sundial-tools"):
                    self.assertFalse(os.path.lexists(os.path.join(root, folder)), folder)
                self.assertNotEqual(rpm(root, "-q", "sundial-tools").returncode, 0)


def source_rpm():
    [package] = glob.glob(os.path.join(PACKAGES, "sundial-tools-*.src.rpm"))
    return package


class RpmFromSource(RunCheck):
    """Every .rpm of the release is its source RPM rebuilt, which holds the
    release's source archive and page: whoever rebuilds it with the same
    toolchains gets the same bytes."""

    def test_rebuilding_the_source_rpm_gives_each_shipped_rpm(self):
        # As an administrator runs it: no SOURCE_DATE_EPOCH, another zone,
        # no macros of this machine's user.
        env = {"PATH": "/usr/bin:/bin", "HOME": tempfile.mkdtemp(), "LC_ALL": "C.UTF-8",
               "TZ": "Pacific/Kiritimati"}
        # README's command, for each architecture and this build's file.
        with open(tree.path("README.md")) as f:
            [command] = re.findall(r"^    (rpmbuild --rebuild .*)$", f.read(), re.M)
        argv = command.split()
        target = argv.index("--target") + 1
        packages = binary_rpms()
        self.assertEqual(len(packages), 1 + len(architectures()))
        for package in packages:
            architecture = rpm("/", "-qp", "--queryformat", "%{ARCH}", package).stdout
            with self.subTest(architecture=architecture):
                # rpm's build folders may hold no blank: TMPDIR's.
                top = tempfile.mkdtemp()
                argv[target] = f"{architecture}-linux"
                done = subprocess.run([*argv[:-1], "--define", f"_topdir {top}", source_rpm()],
                                      env=env, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr[-3000:])
                [rebuilt] = glob.glob(os.path.join(top, "RPMS", architecture, "*.rpm"))
                self.assertEqual(file_bytes(rebuilt), file_bytes(package))
                shutil.rmtree(top)

    def test_the_source_rpm_holds_the_release_s_archive_page_and_recipe(self):
        [archive] = glob.glob(os.path.join(PACKAGES, "sundial-tools-*.tar.gz"))
        [page] = glob.glob(os.path.join(PACKAGES, "sundial-tools-*-week.html"))
        folder = tempfile.mkdtemp(dir=WORK)
        cpio = subprocess.run(["rpm2cpio", source_rpm()], check=True, capture_output=True).stdout
        subprocess.run(["cpio", "-idm", "--quiet"], input=cpio, cwd=folder, check=True)
        names = sorted(os.listdir(folder))
        self.assertEqual(names, sorted([os.path.basename(archive), os.path.basename(page),
                                        "sundial-tools.rpmbuild"]))
        for shipped in (archive, page):
            self.assertEqual(file_bytes(os.path.join(folder, os.path.basename(shipped))),
                             file_bytes(shipped))
        with open(os.path.join(folder, "sundial-tools.rpmbuild")) as f:
            recipe = f.read()
        self.assertNotRegex(recipe, r"@[A-Z]+@")
        version = pack("version")
        top = f"sundial-tools-{version}"
        tracked = subprocess.run(["git", "-C", tree.ROOT, "ls-files"], check=True,
                                 capture_output=True, text=True).stdout.split()
        self.assertGreater(len(tracked), 0)
        with tarfile.open(archive) as unpacked:
            members = unpacked.getmembers()
            self.assertEqual(sorted(m.name for m in members if m.isfile()),
                             sorted(f"{top}/{name}" for name in tracked))
            self.assertEqual({(m.uid, m.gid, m.uname, m.gname) for m in members},
                             {(0, 0, "root", "root")})
            self.assertEqual({m.mode for m in members if m.isdir()}, {0o755})
            changelog = unpacked.extractfile(f"{top}/debian/changelog").read().decode()
        self.assertTrue(changelog.startswith(f"sundial-tools ({version}) "), changelog[:80])
        self.assertEqual(rpm("/", "-qp", "--queryformat", "%{SOURCERPM}", machine_rpm()).stdout,
                         os.path.basename(source_rpm()))

    def test_the_rpm_names_no_packager_and_carries_its_changelog(self):
        package = machine_rpm()
        self.assertEqual(rpm("/", "-qp", "--queryformat", "%{PACKAGER}", package).stdout, "(none)")
        version, release = rpm("/", "-qp", "--queryformat", "%{VERSION} %{RELEASE}",
                               package).stdout.split()
        newest = rpm("/", "-qp", "--changelog", package).stdout.split("\n")[0]
        self.assertRegex(newest, rf"^\* \w{{3}} \w{{3}} \d\d \d{{4}} .+ <.+> - "
                                 rf"{re.escape(version)}-{re.escape(release)}$")


class SigningKey:
    """A throwaway signing key in a keyring of its own, as a releaser's
    would be: GNUPGHOME and SUNDIAL_SIGNING_KEY for packaging/repositories.
    The keyring is kept short of path, for gpg-agent's socket; the key is
    made a day before the commit, as a releaser's is made before."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="gnupg ")
        self.env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "GNUPGHOME": self.home,
                    "LC_ALL": "C", "TZ": "UTC"}
        # Made before the commit, whose time every signature carries.
        made = f"--faked-system-time={int(commit_time()) - 86400}"
        subprocess.run(["gpg", "--batch", "--quiet", made, "--passphrase", "", "--quick-gen-key",
                        "Sundial tools test <test@sundial.invalid>", "ed25519", "sign", "never"],
                       env=self.env, check=True, capture_output=True)
        listed = subprocess.run(["gpg", "--batch", "--with-colons", "--list-keys"], env=self.env,
                                check=True, capture_output=True, text=True).stdout
        self.fingerprint = re.search(r"^fpr:+([0-9A-F]{40}):", listed, re.M).group(1)

    def close(self):
        subprocess.run(["gpgconf", "--kill", "gpg-agent"], env=self.env, check=False)
        shutil.rmtree(self.home, ignore_errors=True)


def released_copy():
    """The release's packages and checksums, in a folder of their own."""
    folder = tempfile.mkdtemp(dir=WORK, prefix="release ")
    for name in os.listdir(PACKAGES):
        if re.search(r"\.(deb|rpm)$|^SHA256SUMS$", name):
            shutil.copy(os.path.join(PACKAGES, name), folder)
    return folder


def commit_time():
    """The commit's time, as tools/package takes it."""
    return os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "-C", tree.path(), "log", "-1", "--format=%ct"], check=True, capture_output=True,
        text=True).stdout.strip()


def make_repositories(folder, key, **extra):
    env = {**(key.env if key else {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}),
           "SOURCE_DATE_EPOCH": commit_time(), **extra}
    if key:
        env["SUNDIAL_SIGNING_KEY"] = key.fingerprint
    env["SUNDIAL_REPOSITORY_URL"] = "file://" + urllib.parse.quote(folder)
    return subprocess.run([tree.path("packaging", "repositories"), folder], env=env,
                          capture_output=True, text=True)


def files_of(folder):
    """Each file under the folder: its bytes and mode, by its path there."""
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            found[os.path.relpath(path, folder)] = (file_bytes(path), stat.S_IMODE(os.stat(path).st_mode))
    return found


def apt_root(sources):
    """A scratch root for apt and dpkg of its own: apt's configuration, lists
    and cache, the sources given, and a dpkg database whose C library
    stands in for a system."""
    root = dpkg_root()
    for folder in ("etc/apt/sources.list.d", "etc/apt/apt.conf.d", "etc/apt/preferences.d",
                   "etc/apt/trusted.gpg.d", "var/lib/apt/lists/partial",
                   "var/cache/apt/archives/partial", "var/log"):
        os.makedirs(os.path.join(root, folder))
    with open(os.path.join(root, "var/lib/dpkg/status"), "w") as f:
        f.write("Package: libc6\nStatus: install ok installed\nPriority: optional\n"
                "Section: libs\nMaintainer: A system <system@invalid>\nArchitecture: amd64\n"
                "Multi-Arch: same\nVersion: 2.36-9\nDescription: A system's C library\n\n")
    shutil.copy(sources, os.path.join(root, "etc/apt/sources.list.d"))
    open(os.path.join(root, "etc/apt/apt.conf"), "w").close()
    return root


def apt_get(root, *args):
    """apt-get on the scratch root alone: its own configuration, sources
    and keys, and dpkg on its database."""
    options = [f"Dir={root}", f"Dir::Etc={root}/etc/apt", f"Dir::State::status={root}/var/lib/dpkg/status",
               f"Dir::Log={root}/var/log", "Debug::NoLocking=1", "APT::Architecture=amd64",
               "APT::Architectures=amd64", "APT::Sandbox::User=root", f"DPkg::Options::=--root={root}",
               "DPkg::Options::=--force-script-chrootless", f"DPkg::Options::=--log={root}/var/log/dpkg.log"]
    return subprocess.run(["apt-get", "-q", *(f"-o{option}" for option in options), *args],
                          capture_output=True, text=True,
                          env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL": "C",
                               "APT_CONFIG": f"{root}/etc/apt/apt.conf",
                               "DEBIAN_FRONTEND": "noninteractive"})


def dnf_install(root, home, repository):
    """dnf in the scratch root alone, with its cache there and rpm's
    database where Fedora keeps it (home's .rpmmacros), and the one
    repository given in its configuration: dnf splits a folder of
    repositories at its blanks."""
    configuration = os.path.join(root, "dnf.conf")
    with open(configuration, "w") as f:
        f.write("[main]\nreposdir=\n\n" + repository)
    return subprocess.run(["dnf", "-y", "-q", f"--config={configuration}", f"--installroot={root}",
                           "--releasever=40", "install", "sundial-tools"], capture_output=True,
                          text=True, env={"PATH": "/usr/bin:/bin", "LC_ALL": "C", "HOME": home})


def tamper(path):
    with open(path, "a") as f:
        f.write("\n")


class Repositories(RunCheck):
    """packaging/repositories with a throwaway key: the same bytes from two
    runs, apt-get and dnf installing from their repositories in scratch
    roots and refusing a tampered one, and the checksums' signature; and
    without a key, nothing made and that said."""

    @classmethod
    def setUpClass(cls):
        cls.key = SigningKey()
        cls.release = released_copy()
        cls.made = make_repositories(cls.release, cls.key)

    @classmethod
    def tearDownClass(cls):
        cls.key.close()

    def setUp(self):
        super().setUp()
        self.assertEqual(self.made.returncode, 0, self.made.stderr)

    def test_two_signed_builds_are_the_same_bytes(self):
        again = released_copy()
        done = make_repositories(again, self.key, TZ="Asia/Tokyo")
        self.assertEqual(done.returncode, 0, done.stderr)
        first, second = files_of(self.release), files_of(again)
        self.assertGreater(len(first), 20)
        # The repository files name where they are published: here, each
        # copy's own folder.
        for name in ("apt/sundial-tools.sources", "rpm/sundial-tools.repo"):
            self.assertIn(urllib.parse.quote(self.release).encode(), first.pop(name)[0])
            second.pop(name)
        self.assertEqual(first.keys(), second.keys())
        for name, (data, mode) in first.items():
            self.assertEqual(second[name], (data, mode), name)
            self.assertEqual(mode, 0o644, name)

    def test_without_a_key_nothing_is_made_and_that_is_said(self):
        folder = released_copy()
        done = make_repositories(folder, None)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("repositories: not made: SUNDIAL_SIGNING_KEY names no signing key", done.stdout)
        self.assertEqual(sorted(files_of(folder)), sorted(files_of(released_copy())))

    def test_apt_installs_from_the_repository_and_refuses_a_tampered_one(self):
        sources = os.path.join(self.release, "apt", "sundial-tools.sources")
        root = apt_root(sources)
        done = apt_get(root, "update")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotIn("W:", done.stdout + done.stderr)
        done = apt_get(root, "install", "-y", "sundial-tools")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(dpkg(root, "-s", "sundial-tools").returncode, 0)
        check_tools(self, os.path.join(root, "usr", "bin"), harness.BUILD)
        suite = os.path.join(self.release, "apt", "dists", "stable")
        # Another Packages served whole (its .gz too), or a Release whose
        # signature no longer holds.
        for tampered, said in (("main/binary-amd64/Packages", "Hash Sum mismatch"),
                               ("InRelease", "signature")):
            with self.subTest(tampered=tampered):
                copy = tempfile.mkdtemp(dir=WORK, prefix="tampered ")
                shutil.copytree(os.path.join(self.release, "apt"), os.path.join(copy, "apt"))
                if tampered == "InRelease":
                    with open(os.path.join(copy, "apt/dists/stable/InRelease")) as f:
                        text = f.read()
                    with open(os.path.join(copy, "apt/dists/stable/InRelease"), "w") as f:
                        f.write(text.replace("Label: Sundial tools", "Label: Sundial tool"))
                else:
                    packages = os.path.join(copy, "apt/dists/stable", tampered)
                    tamper(packages)
                    with open(packages, "rb") as f, open(packages + ".gz", "wb") as g:
                        g.write(gzip.compress(f.read(), mtime=0))
                with open(sources) as f:
                    text = f.read().replace(urllib.parse.quote(self.release), urllib.parse.quote(copy))
                with open(os.path.join(copy, "sundial-tools.sources"), "w") as f:
                    f.write(text)
                root = apt_root(os.path.join(copy, "sundial-tools.sources"))
                done = apt_get(root, "update")
                self.assertIn(said, done.stdout + done.stderr)
                done = apt_get(root, "install", "-y", "sundial-tools")
                self.assertNotEqual(done.returncode, 0, done.stdout)
                self.assertFalse(os.path.exists(os.path.join(root, "usr", "bin", "sundial")))
        self.assertTrue(os.path.isfile(os.path.join(suite, "Release.gpg")))

    def test_dnf_installs_from_the_repository_and_refuses_a_tampered_one(self):
        home = tempfile.mkdtemp(dir=WORK, prefix="home ")
        with open(os.path.join(home, ".rpmmacros"), "w") as f:
            f.write("%_dbpath /var/lib/rpm\n")
        package = os.path.join(self.release, "rpm", os.path.basename(machine_rpm()))
        for tampered in (None, "repodata/repomd.xml"):
            with self.subTest(tampered=tampered):
                folder = self.release
                if tampered:
                    folder = tempfile.mkdtemp(dir=WORK, prefix="tampered ")
                    shutil.copytree(os.path.join(self.release, "rpm"), os.path.join(folder, "rpm"))
                    shutil.copy(os.path.join(self.release, "sundial-tools.asc"), folder)
                    tamper(os.path.join(folder, "rpm", tampered))
                root = system_of(package, glibc_levels()[0])
                with open(os.path.join(self.release, "rpm", "sundial-tools.repo")) as f:
                    text = f.read().replace(urllib.parse.quote(self.release), urllib.parse.quote(folder))
                self.assertIn("gpgcheck=1\nrepo_gpgcheck=1\n", text)
                done = dnf_install(root, home, text)
                installed = rpm(root, "-q", "sundial-tools")
                if tampered:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn("GPG", done.stdout + done.stderr)
                    self.assertNotEqual(installed.returncode, 0)
                    continue
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertEqual(installed.returncode, 0, installed.stderr)
                signature = rpm(root, "-qi", "sundial-tools")
                self.assertIn(f"Key ID {self.key.fingerprint[-16:].lower()}", signature.stdout)
                self.assertEqual(rpm(root, "-V", "sundial-tools").returncode, 0)

    def test_the_checksums_are_signed(self):
        verify = lambda sums: subprocess.run(
            ["gpg", "--batch", "--verify", os.path.join(self.release, "SHA256SUMS.asc"), sums],
            env=self.key.env, capture_output=True, text=True)
        done = verify(os.path.join(self.release, "SHA256SUMS"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Good signature", done.stderr)
        changed = os.path.join(tempfile.mkdtemp(dir=WORK, prefix="tampered "), "SHA256SUMS")
        shutil.copy(os.path.join(self.release, "SHA256SUMS"), changed)
        tamper(changed)
        self.assertNotEqual(verify(changed).returncode, 0)


DOS_FILES = {"APPINFO/SUNDIAL.LSM", *(f"BIN/{facts['DOS_NAME']}.COM" for facts in TOOLS.values()),
             "DOC/SUNDIAL/README.TXT", "DOC/SUNDIAL/LICENSE.TXT",
             *(f"DOC/SUNDIAL/{os.path.basename(batch)}"
               for batch in glob.glob(os.path.join(EXAMPLES, "dos", "*.BAT")))}
LSM_FIELDS = ("Title", "Version", "Entered-date", "Description", "Keywords", "Author",
              "Maintained-by", "Platforms", "Copying-policy")


class FreeDosPackage(RunCheck):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(DOS_ZIP) as archive:
            cls.names = [n for n in archive.namelist() if not n.endswith("/")]
            cls.content = {name: archive.read(name) for name in cls.names}
            cls.modes = {name: archive.getinfo(name).external_attr for name in cls.names}

    def test_files_names_and_texts(self):
        self.assertEqual(set(self.names), DOS_FILES)
        for name in self.names:
            with self.subTest(name=name):
                for part in name.split("/"):
                    self.assertRegex(part, r"^[A-Z0-9_-]{1,8}(\.[A-Z0-9]{1,3})?$")
                # Unpacked on Linux, as readable as the Windows archive's.
                mode = (self.modes[name] >> 16) & 0o777
                self.assertEqual(mode, 0o644, oct(mode))
                if not name.endswith(".COM"):
                    text = self.content[name]
                    text.decode("ascii")
                    self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
                    # TYPE shows each line on one row of 80 columns.
                    for line in text.split(b"\r\n"):
                        self.assertLessEqual(len(line), 80, line)

    def test_unzip_makes_folders_755_and_files_644_whatever_the_umask(self):
        unzip = shutil.which("unzip")
        self.assertIsNotNone(unzip, "unzip is not installed")
        folder = tempfile.mkdtemp(dir=WORK)
        old = os.umask(0)
        try:
            subprocess.run([unzip, "-q", DOS_ZIP, "-d", folder], check=True)
        finally:
            os.umask(old)
        found = 0
        for parent, folders, files in os.walk(folder):
            for name in folders + files:
                path = os.path.join(parent, name)
                with self.subTest(path=os.path.relpath(path, folder)):
                    mode = stat.S_IMODE(os.stat(path).st_mode)
                    self.assertEqual(mode, 0o755 if os.path.isdir(path) else 0o644, oct(mode))
                    found += 1
        self.assertGreater(found, len(DOS_FILES))

    def test_the_lsm_describes_the_package(self):
        lines = self.content["APPINFO/SUNDIAL.LSM"].decode("ascii").split("\r\n")
        self.assertEqual((lines[0], lines[-2], lines[-1]), ("Begin3", "End", ""))
        fields = dict(line.split(":", 1) for line in lines[1:-2] if not line.startswith(" "))
        self.assertEqual(tuple(f for f in fields if f in LSM_FIELDS), LSM_FIELDS)
        self.assertEqual(fields["Version"].strip(), field(DEB, "Version"))
        self.assertIn("386", fields["Platforms"])

    def test_the_readme_is_a_guide_for_dos_users(self):
        readme = self.content["DOC/SUNDIAL/README.TXT"].decode("ascii")
        for part in ("386", "SET PATH", "SET TZ=", "no zone of its own", "if errorlevel",
                     "%COMSPEC% /C REM", "Ctrl-C", "DOSBox keeps a change of the date"):
            self.assertIn(part, readme)

    def test_each_program_runs_under_dosbox(self):
        folder = tempfile.mkdtemp(dir=WORK)
        with zipfile.ZipFile(DOS_ZIP) as archive:
            archive.extractall(folder)
        programs = {name[len("BIN/"):]: os.path.join(folder, name)
                    for name in DOS_FILES if name.startswith("BIN/")}
        result = dos.run_session(["RECORD", "sundial /Q /Y", dos.CODE, "dstflag", dos.CODE,
                                  "clockshi 1 > SHIFT.TXT", dos.CODE, "RECORD D > REC.TXT",
                                  "sunweek /L A/4 > WEEK.TXT", dos.CODE],
                                 "2040-06-01 12:00:30", files=programs, with_tools=False)
        self.assertEqual(result.codes, [140, 1, 1, 0])
        self.assertEqual(result.files["WEEK.TXT"].split(b"\r\n")[0], b"Sun\t00:00\t23:59\t4\t1")
        self.assertIn(b"Adjusted: 06/01/2040 13:00:", result.files["SHIFT.TXT"])
        self.assertEqual(result.text("REC.TXT").split()[:3], ["2B", "07F8", "0601"])


if __name__ == "__main__":
    unittest.main()
