"""The Windows archive and the installer of one Windows target of
build/packages: the target of the first Windows build that TEST_HELPERS
names, under its own Wine (tools/package runs this suite once for each
line of cmake/windows-targets.tsv). The archive is unpacked into a folder
of the test's own and one of its batch files run; the installer is
installed, upgraded and removed with msiexec in fresh prefixes of the
target's architecture, never in the tests' own."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import zipfile

import tree
import wine
from cases import TUESDAY_1015
from identity import TOOLS, project_version, windows_targets
from runs import RunCheck

PACKAGES = tree.path("build", "packages")
WORK = os.path.join(PACKAGES, "test")
TARGET = wine.TARGET
PLATFORM = f"windows-{TARGET}"
[ROW] = [row for row in windows_targets() if row["name"] == TARGET]
PRESET = ROW["preset"]

EXAMPLES = tree.path("examples")
ZIP_FILES = {*(f"{tool}.exe" for tool in TOOLS), "README.txt", "LICENSE.txt", "week.html",
             *(f"examples/{os.path.basename(batch)}"
               for batch in glob.glob(os.path.join(EXAMPLES, "*.bat")))}

# Set by setUpModule: what it unpacked.
ARCHIVE = ZIP = TOP = MSI = None


def setUpModule():
    global ARCHIVE, ZIP, TOP, MSI  # pylint: disable=global-statement
    os.makedirs(WORK, exist_ok=True)
    if not os.path.exists(wine.LAUNCH):
        raise AssertionError(f"no {wine.LAUNCH}: tools/package builds it")
    ARCHIVE = tempfile.mkdtemp(dir=WORK)
    [ZIP] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*-{PLATFORM}.zip"))
    TOP = os.path.basename(ZIP)[:-len(".zip")]
    with zipfile.ZipFile(ZIP) as archive:
        archive.extractall(ARCHIVE)
    [MSI] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*-{PLATFORM}.msi"))
    subprocess.run(["sh", wine.PREFIX_SCRIPT, "start"], check=True, timeout=180,
                   env=wine.environment())


def tearDownModule():
    subprocess.run(["sh", wine.PREFIX_SCRIPT, "stop"], timeout=60, env=wine.environment())


class WindowsArchive(RunCheck):
    def test_files_and_line_ends(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = {n for n in archive.namelist() if not n.endswith("/")}
            self.assertEqual(names, {f"{TOP}/{name}" for name in ZIP_FILES})
            for text in ("README.txt", "LICENSE.txt"):
                content = archive.read(f"{TOP}/{text}")
                self.assertEqual(content.count(b"\n"), content.count(b"\r\n"), text)

    def test_the_readme_is_plain_ascii_for_windows_users(self):
        with zipfile.ZipFile(ZIP) as archive:
            readme = archive.read(f"{TOP}/README.txt").decode("ascii")  # type shows it as is
        self.assertIn(TOP, readme)  # the folder to put on PATH
        for part in ("if errorlevel", "/R", "Change the system time", "2099", "first Sunday"):
            self.assertIn(part, readme)
        for foreign in ("```", "|---", "](", "cmake", "apt ", "design.md"):
            self.assertNotIn(foreign, readme)

    def test_a_batch_file_of_the_archive_runs_under_wine(self):
        folder = os.path.join(ARCHIVE, TOP)
        result = wine.run_batch(os.path.join(folder, "examples", "greeting.bat"),
                                "2026-12-22 14:30:00", folders=[folder])
        self.assertEqual((result.stdout, result.stderr), (b"Good afternoon\r\n", b""))


ENVIRONMENT_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Where the installer puts the tools in a prefix of the target's own
# architecture: its Program Files.
FOLDER = r"C:\Program Files\Sundial tools"


def product_property(msi, name):
    """A property of the installer's Property table (msitools' msiinfo)."""
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                           capture_output=True, text=True).stdout
    [value] = re.findall(rf"^{name}\t(\S+)$", table, re.M)
    return value


def product_code(msi):
    return product_property(msi, "ProductCode")


def package_code(msi):
    """The installer's PackageCode: its summary's revision number."""
    summary = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True,
                             text=True).stdout
    [code] = re.findall(r"^Revision number \(UUID\): (\S+)$", summary, re.M)
    return code


def earlier_version(version):
    """The version before version: its last number one less."""
    head, _, last = version.rpartition(".")
    return f"{head}.{int(last) - 1}"


class Installer(RunCheck):
    """msiexec /i and /x under Wine in a fresh prefix, as an administrator's
    deployment runs them: the tools on the system PATH, found by a new cmd,
    and after the removal exactly the PATH of before and nothing of the
    tools in the prefix's files or its registry."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(dir=WORK, prefix=f"msi prefix {TARGET} ")
        env = wine.environment(prefix=cls.prefix)
        done = subprocess.run(["sh", wine.PREFIX_SCRIPT, "start"], env=env, timeout=180,
                              stdin=subprocess.DEVNULL, capture_output=True)
        if done.returncode != 0:
            raise AssertionError(f"the installer's prefix did not start: {done.stderr!r}")
        cls.path_before = cls.system_path()

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["sh", wine.PREFIX_SCRIPT, "stop"], timeout=60,
                       env=wine.environment(prefix=cls.prefix))
        shutil.rmtree(cls.prefix, ignore_errors=True)

    @classmethod
    def wine(cls, command_line, fake=None):
        return wine.run(command_line, fake=fake, terminal=False, timeout=180,
                        extra_env={"WINEPREFIX": cls.prefix})

    def msiexec(self, action, msi, properties=""):
        done = self.wine(f'msiexec {action} "{wine.windows_path(msi)}" {properties} /qn')
        self.assertEqual(done.code, 0, f"msiexec {action} {properties}")

    def uninstall_value(self, code, name):
        done = self.wine(f'reg query "{UNINSTALL_KEY}\\{code}" /v {name}')
        found = re.findall(rb"^\s+" + name.encode() + rb"\s+REG_\w+\s+(.*?)\r?$", done.stdout, re.M)
        return found[0].decode() if found else None

    def files_in(self, windows_folder):
        folder = os.path.join(self.prefix, "drive_c", *windows_folder[3:].split("\\"))
        return {os.path.relpath(os.path.join(where, name), folder).replace(os.sep, "/")
                for where, _, names in os.walk(folder) for name in names}

    def earlier_installer(self, version=None):
        """The installer of an earlier version (by default the release's
        before this one), built from the same build."""
        earlier = os.path.join(tempfile.mkdtemp(dir=WORK), "earlier")
        subprocess.run([tree.path("packaging", "pack"), "msi",
                        tree.path("build", f"{PRESET}-package"), earlier, PLATFORM,
                        version or earlier_version(project_version())], check=True,
                       stdout=subprocess.DEVNULL)
        [old] = glob.glob(os.path.join(earlier, "*.msi"))
        return old

    @classmethod
    def system_path(cls):
        done = cls.wine(f'reg query "{ENVIRONMENT_KEY}" /v PATH')
        [value] = re.findall(rb"^\s+PATH\s+REG_\w+\s+(.*?)\r?$", done.stdout, re.M)
        return value.decode()

    def product_installed(self, code):
        return self.wine(f'reg query "{UNINSTALL_KEY}\\{code}"').code == 0

    def installed_files(self):
        folder = os.path.join(self.prefix, "drive_c", "Program Files", "Sundial tools")
        return {os.path.relpath(os.path.join(where, name), folder).replace(os.sep, "/")
                for where, _, names in os.walk(folder) for name in names}

    def assert_nothing_left(self):
        self.assertEqual(self.system_path(), self.path_before)
        self.assertEqual(self.installed_files(), set())
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "drive_c", "Program Files",
                                                     "Sundial tools")))
        # The registry as wineserver writes it out when it ends.
        subprocess.run(["wineserver", "-k"], env=wine.environment(prefix=self.prefix), timeout=60)
        for hive in glob.glob(os.path.join(self.prefix, "*.reg")):
            with open(hive, "rb") as f:
                self.assertNotIn(b"sundial tools", f.read().lower(), hive)
        found = [os.path.join(where, name) for where, folders, names in
                 os.walk(os.path.join(self.prefix, "drive_c")) for name in folders + names
                 if "sundial" in name.lower()]
        self.assertEqual(found, [])

    def test_install_puts_the_tools_first_on_path_and_removal_leaves_nothing(self):
        code = product_code(MSI)
        self.msiexec("/i", MSI)
        self.assertEqual(self.installed_files(), ZIP_FILES)
        self.assertEqual(self.system_path(), f"{FOLDER}\\;{self.path_before}")
        self.assertTrue(self.product_installed(code))
        # A new cmd finds the tools through the system PATH alone.
        found = self.wine("cmd /c sundial /Q /H", fake=TUESDAY_1015)
        self.assertEqual(found.code, 10)
        self.msiexec("/x", MSI)
        self.assertFalse(self.product_installed(code))
        self.assert_nothing_left()

    def test_three_cycles_leave_the_path_as_it_was(self):
        for cycle in range(3):
            with self.subTest(cycle=cycle):
                self.msiexec("/i", MSI)
                self.assertEqual(self.system_path(), f"{FOLDER}\\;{self.path_before}")
                self.msiexec("/x", MSI)
                self.assertEqual(self.system_path(), self.path_before)
        self.assert_nothing_left()

    def test_a_later_version_replaces_an_earlier_one_in_place(self):
        # The release before, and the build before this one of its
        # release, whose ProductVersion differs in its fourth field alone.
        earlier = [None]
        fields = product_property(MSI, "ProductVersion").split(".")
        if len(fields) == 4:
            earlier.append(".".join([*fields[:3], str(int(fields[3]) - 1)]))
        for version in earlier:
            with self.subTest(earlier=version):
                old = self.earlier_installer(version)
                self.assertNotEqual(product_code(old), product_code(MSI))
                self.assertNotEqual(package_code(old), package_code(MSI))
                self.msiexec("/i", old)
                self.assertTrue(self.product_installed(product_code(old)))
                self.msiexec("/i", MSI)
                self.assertFalse(self.product_installed(product_code(old)))
                self.assertTrue(self.product_installed(product_code(MSI)))
                self.assertEqual(self.system_path(), f"{FOLDER}\\;{self.path_before}")
                self.assertEqual(self.installed_files(), ZIP_FILES)
                self.msiexec("/x", MSI)
                self.assert_nothing_left()

    def test_a_build_after_the_release_has_a_version_of_its_own(self):
        version = product_property(MSI, "ProductVersion")
        name = os.path.basename(MSI)[len("sundial-tools-"):-len(f"-{PLATFORM}.msi")]
        release, _, build = name.partition("+git")
        self.assertEqual(release, project_version())
        self.assertEqual(version, f"{release}.0.{build.split('.')[0]}" if build else release)

    def test_add_remove_programs_has_no_change_button_and_names_the_folder(self):
        code = product_code(MSI)
        self.msiexec("/i", MSI)
        self.assertEqual(self.uninstall_value(code, "NoModify"), "0x1")
        self.assertEqual(self.uninstall_value(code, "InstallLocation"), f"{FOLDER}\\")
        self.msiexec("/x", MSI)
        self.assert_nothing_left()

    def test_the_programs_are_versioned_files(self):
        table = subprocess.run(["msiinfo", "export", MSI, "File"], check=True,
                               capture_output=True, text=True).stdout
        rows = [line.split("\t") for line in table.splitlines()[3:]]
        versions = {row[2].split("|")[-1]: (row[4], row[5]) for row in rows}
        expected = f"{project_version()}.0.0"
        self.assertEqual({name: versions[name] for name in versions if name.endswith(".exe")},
                         {f"{tool}.exe": (expected, "1033") for tool in TOOLS})

    def test_a_folder_of_the_administrator_s_is_kept_for_the_upgrade_and_the_removal(self):
        custom = r"C:\Tools dir\Sundial"
        old = self.earlier_installer()
        self.msiexec("/i", old, f'INSTALLDIR="{custom}"')
        self.assertEqual(self.files_in(custom), ZIP_FILES)
        self.assertEqual(self.system_path(), f"{custom}\\;{self.path_before}")
        # A plain upgrade, as a deployment tool runs it, goes to the same
        # folder, and a plain removal takes it away.
        self.msiexec("/i", MSI)
        self.assertFalse(self.product_installed(product_code(old)))
        self.assertEqual(self.files_in(custom), ZIP_FILES)
        self.assertEqual(self.installed_files(), set())
        self.assertEqual(self.system_path(), f"{custom}\\;{self.path_before}")
        self.assertEqual(self.uninstall_value(product_code(MSI), "InstallLocation"), f"{custom}\\")
        self.msiexec("/x", MSI)
        self.assertEqual(self.files_in(custom), set())
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "drive_c", "Tools dir",
                                                     "Sundial")))
        self.assert_nothing_left()

    @classmethod
    def set_system_path(cls, value):
        # A backslash before the closing quote is doubled, or it escapes it.
        quoted = value + "\\" if value.endswith("\\") else value
        done = cls.wine(f'reg add "{ENVIRONMENT_KEY}" /v PATH /t REG_EXPAND_SZ /d "{quoted}" /f')
        if done.code != 0:
            raise AssertionError(f"reg add PATH: {done.stdout!r}")

    def test_an_entry_the_administrator_had_is_kept_through_an_upgrade_and_the_removal(self):
        had = f"{self.path_before};{FOLDER}\\"
        self.set_system_path(had)
        try:
            self.msiexec("/i", self.earlier_installer())
            self.assertEqual(self.system_path(), had)
            self.msiexec("/i", MSI)
            self.assertEqual(self.system_path(), had)
            self.assertEqual(self.wine("cmd /c sundial /Q /H", fake=TUESDAY_1015).code, 10)
            self.msiexec("/x", MSI)
            self.assertEqual(self.system_path(), had)
        finally:
            self.set_system_path(self.path_before)
        self.assert_nothing_left()

    def test_addtopath_0_leaves_the_path_alone(self):
        self.msiexec("/i", MSI, "ADDTOPATH=0")
        self.assertEqual(self.installed_files(), ZIP_FILES)
        self.assertEqual(self.system_path(), self.path_before)
        self.msiexec("/x", MSI)
        self.assertEqual(self.system_path(), self.path_before)
        self.assert_nothing_left()

    def test_one_target_s_installer_replaces_the_other_s(self):
        """A machine moved from one target to the other keeps one install."""
        others = [row for row in windows_targets() if row["name"] != TARGET]
        for other in others:
            if ROW["winearch"] == "win32" and other["winearch"] == "win64":
                continue
            [msi] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*-windows-{other['name']}.msi"))
            with self.subTest(installer=other["name"]):
                self.msiexec("/i", msi)
                self.msiexec("/i", MSI)
                self.assertFalse(self.product_installed(product_code(msi)))
                self.assertTrue(self.product_installed(product_code(MSI)))
                self.assertEqual(self.system_path(), f"{FOLDER}\\;{self.path_before}")
                self.msiexec("/x", MSI)
                self.assert_nothing_left()

    def test_the_other_targets_installers_in_this_prefix(self):
        """On 64-bit Windows the 32-bit installer goes to Program Files
        (x86); a 32-bit Windows refuses the 64-bit one (1633, a platform
        this installer does not support)."""
        others = [row for row in windows_targets() if row["name"] != TARGET]
        self.assertGreater(len(others), 0)
        for other in others:
            [msi] = glob.glob(os.path.join(PACKAGES, f"sundial-tools-*-windows-{other['name']}.msi"))
            with self.subTest(installer=other["name"]):
                action = self.wine(f'msiexec /i "{wine.windows_path(msi)}" /qn')
                if ROW["winearch"] == "win32" and other["winearch"] == "win64":
                    self.assertEqual(action.code, 1633)
                    continue
                self.assertEqual(action.code, 0)
                folder = (r"C:\Program Files (x86)\Sundial tools" if other["winearch"] == "win32"
                          else FOLDER)
                self.assertEqual(self.system_path(), f"{folder}\\;{self.path_before}")
                self.msiexec("/x", msi)
                self.assertEqual(self.system_path(), self.path_before)
        self.assert_nothing_left()
