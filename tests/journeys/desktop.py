"""What a journey needs to work the real program as a user would: a desktop of its own, keys and eyes.

Nothing here waits for a fixed time. A step that has an effect is followed by `wait_for` that effect.
"""

import configparser
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))
from control import CODE_PAGE, TestServer  # noqa: E402

PATIENCE_SECONDS = 60
POLL_SECONDS = 0.05
# The colour of an author's name in a row.
AUTHOR = "008000"


def wait_for(what, condition):
    """Gives the first true value of `condition`."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"waited in vain for {what}")
        time.sleep(POLL_SECONDS)
    return value


def stop(process):
    process.terminate()
    process.wait()


class Picture:
    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+\d+\s+255\s", ppm)
        self._width = int(header[1])
        self._pixels = ppm[header.end() :]

    def rows_with(self, colors):
        """The rows in which these colours ("RRGGBB" each) lie side by side."""
        run = re.escape(bytes.fromhex(colors))
        starts = (match.start() for match in re.finditer(b"(?=" + run + b")", self._pixels))
        return {start // 3 // self._width for start in starts if start % 3 == 0}


class Window:
    """A top-level window."""

    def __init__(self, desktop, window_id):
        self._desktop = desktop
        self._id = window_id

    def geometry(self):
        """Left, top, width and height on the screen."""
        info = self._desktop.run("xwininfo", "-id", self._id).decode()
        fields = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(re.search(field + r":\s+(-?\d+)", info)[1]) for field in fields)

    def place(self, left, top, width, height):
        before = self.geometry()
        self._desktop.xdotool("windowsize", self._id, width, height, "windowmove", self._id, left, top)
        wait_for("the new size", lambda: self.geometry()[2:] == (width, height))
        wait_for("the new place", lambda: self.geometry()[:2] != before[:2])

    def picture(self):
        return Picture(self._desktop.run("import", "-silent", "-window", self._id, "-depth", 8, "ppm:-"))


class Desktop:
    """An X server with a window manager, and a home directory."""

    def __init__(self, home, add_cleanup):
        self.environment = {"PATH": os.environ["PATH"], "HOME": home, "XDG_RUNTIME_DIR": home, "LANG": "C.UTF-8"}
        self._add_cleanup = add_cleanup

        arguments = ("-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset")
        with self.start("Xvfb", *arguments, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout as display:
            self.environment["DISPLAY"] = ":" + display.readline().decode().strip()

        # The window manager runs this command once it is ready.
        ready = os.path.join(home, "desktop-ready")
        self.start("openbox", "--startup", f"touch '{ready}'", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: os.path.exists(ready))

    def start(self, *command, **options):
        process = subprocess.Popen(command, env=self.environment, **options)
        self._add_cleanup(stop, process)
        return process

    def run(self, *command, check=True):
        command = [str(part) for part in command]
        return subprocess.run(command, env=self.environment, capture_output=True, check=check).stdout

    def xdotool(self, *arguments, check=True):
        return self.run("xdotool", *arguments, check=check).decode().strip()

    def press(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        """A line break is the Enter key."""
        self.xdotool("type", "--", text.replace("\n", "\r"))

    def expect(self, title):
        """Waits until the window that has the keyboard has a title that matches, and gives it."""

        def find():
            window_id = self.xdotool("getwindowfocus", check=False)
            name = self.xdotool("getwindowname", window_id, check=False)
            return re.fullmatch(title, name) and Window(self, window_id)

        return wait_for(f'the window "{title}"', find)

    def save_picture(self, path):
        self.run("import", "-silent", "-window", "root", path)

    def copy(self, *keys):
        """What the keys put on the clipboard, as text."""
        # The emptied clipboard stays with xclip, which keeps its output open for as long as it holds it.
        empty = ("xclip", "-selection", "clipboard", "-i", "/dev/null")
        subprocess.run(empty, env=self.environment, stdout=subprocess.DEVNULL, check=True)
        self.press(*keys)
        copied = wait_for("the copy", lambda: self.run("xclip", "-selection", "clipboard", "-o", check=False))
        return copied.decode(CODE_PAGE)


class Journey(unittest.TestCase):
    """Has a desktop and a test server. VANTRELL_BIN names the directory of the programs, and VANTRELL_PROGRAM
    another copy of Vantrell to use.

    The screen as the journey left it is saved in the current directory, under the test's name.
    """

    def setUp(self):
        self._bin = os.environ["VANTRELL_BIN"]
        self.home = self.enterContext(tempfile.TemporaryDirectory())
        self.server = self.enterContext(TestServer(self._bin))
        self.desktop = Desktop(self.home, self.addCleanup)

    def tearDown(self):
        self.desktop.save_picture(self._testMethodName + ".png")

    def start_program(self):
        """Gives the Open Session dialog."""
        self.program = self.desktop.start(os.environ.get("VANTRELL_PROGRAM", os.path.join(self._bin, "vantrell")), cwd=self.home)
        return self.desktop.expect("Open Session")

    def add_connection(self):
        """Defines the test server as "Office" in Server Connections, from the Open Session dialog, and comes back to it."""
        self.desktop.press("alt+c")
        self.desktop.expect("Server Connections")
        self.desktop.type("Office\t")
        self.desktop.press("Down", "Down", "Tab", "Tab")
        self.desktop.type(self.server.address + "\n")
        self.desktop.expect("Open Session")

    def open_session(self, user="Ann Lee"):
        """Logs in to "Office" from the Open Session dialog, and gives the Explore window."""
        self.desktop.press("alt+n")
        self.desktop.type(user + "\tsecret\n")
        return self.desktop.expect(rf"Vantrell - \[Explore - {user} on Office\]")

    def open_lounge(self, height):
        """Logs Ann Lee in from a program just started, and shows the Lounge, the next section, in Explore."""
        self.start_program()
        self.add_connection()
        self.frame = self.open_session()
        self.frame.place(60, 80, 1000, height)
        self.desktop.press("period")
        wait_for("the Lounge", lambda: self.frame.picture().rows_with(AUTHOR))

    def expect_clean_exit(self):
        self.assertEqual(self.program.wait(PATIENCE_SECONDS), 0)
        log = os.path.join(self.home, ".local/share/vantrell/vtassert.log")
        if os.path.exists(log):
            with open(log, encoding=CODE_PAGE) as assertions:
                self.fail(assertions.read())

    def setting(self, section, key):
        profile = configparser.ConfigParser(interpolation=None, delimiters="=")
        profile.read(os.path.join(self.home, ".config/vantrell/VANTRELL.INI"), encoding=CODE_PAGE)
        return profile.get(section, key, fallback=None)
