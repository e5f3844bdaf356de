"""Works the program from outside, as a script would. Run it under dbus-run-session."""

import os
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from xml.etree import ElementTree

import dbus

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tests" / "journeys"))
from desktop import PATIENCE_SECONDS, TestServer, stop, wait_for  # noqa: E402

NAME = "Vantrell.Application"
BIN = os.environ["VANTRELL_BIN"]
EXACT, NEW_ONLY, CREATE, IGNORE_CASE, BY_NUMBER, LAST = 1, 2, 2, 4, 8, 16


def folder_without_blanks():
    """A list of attachment paths ends each path at a blank, so the files that a test attaches lie where none is."""
    root = tempfile.gettempdir()
    return root if " " not in root else "/tmp"


class Object:
    """Takes and gives objects in place of their paths, and None for null."""

    def __init__(self, bus, path):
        self.bus = bus
        self.path = path
        self.proxy = bus.get_object(NAME, path)

    def __getattr__(self, member):
        def call(*arguments):
            arguments = ["/" if a is None else a.path if isinstance(a, Object) else a for a in arguments]
            result = self.proxy.get_dbus_method(member, NAME)(*arguments, timeout=PATIENCE_SECONDS)
            if not isinstance(result, dbus.ObjectPath):
                return result
            return None if result == "/" else Object(self.bus, result)

        return call

    def release(self):
        self.proxy.Release(dbus_interface="Vantrell.Reference")


class Scripting(unittest.TestCase):
    def setUp(self):
        self.home = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.files = Path(self.enterContext(tempfile.TemporaryDirectory(dir=folder_without_blanks())))
        self.server = self.enterContext(TestServer(BIN))
        self.connection = "tTest," + self.server.address
        self.bus = dbus.SessionBus(private=True)
        self.bus.set_exit_on_disconnect(False)
        self.addCleanup(self.bus.close)
        wait_for("the last copy to end", lambda: not self.bus.name_has_owner(NAME))
        self.environment = {
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / "config"),
            "XDG_DATA_HOME": str(self.home / "data"),
            "XDG_RUNTIME_DIR": str(self.home),
            "QT_QPA_PLATFORM": "offscreen",
        }

    def tearDown(self):
        log = self.home / "data/vantrell/vtassert.log"
        self.assertFalse(log.exists() and log.read_text("cp1252"))
        self.assertEqual(self.server.run("complaints"), [])

    def log_in(self, user):
        program = subprocess.Popen([BIN + "/vantrell", "-Automation"], env=os.environ | self.environment)
        self.addCleanup(stop, program)
        wait_for("the name", lambda: self.bus.name_has_owner(NAME))
        self.app = Object(self.bus, "/Vantrell/Factory").CreateInstance()
        return self.app.AddVosk(self.connection, user, "secret")

    def write(self, name, contents):
        (self.files / name).write_bytes(contents)
        return str(self.files / name)

    def saved(self, item):
        copy = self.home / "copy \u03a9"
        copy.unlink(missing_ok=True)
        item.SaveAs(str(copy))
        self.assertEqual(item.ErrorStatus(), 0)
        return copy.read_bytes()

    def expect_failure(self, status, source, member, *arguments):
        result = getattr(source, member)(*arguments)
        self.assertEqual((bool(result), source.ErrorStatus()), (False, status), (member, arguments))

    def test_walks_and_finds(self):
        self.server.run("post", user="Ben Okafor", parent="Archive", title="Caf\u00e9", text="One\r\ntwo")
        self.server.run("post", user="Eva Novak", parent="Caf\u00e9", text="First reply")
        self.server.run("post", user="Ben Okafor", parent="Archive", title="Tea", text="Green")
        vosk = self.log_in("Ann Lee")
        self.assertEqual((vosk.Type(), vosk.Name(), vosk.Author().Name()), ("Vosk", "Tidewater", "Ann Lee"))
        self.assertEqual(vosk.Parent().path, self.app.path)
        self.assertEqual(self.app.Find("Vo", None, "water", 0).Name(), "Tidewater")
        self.assertEqual(vosk.Navigate("tide:eng:FIRM", IGNORE_CASE).SectionName(), "Tidewater:Engineering:Firmware")

        archive = vosk.Find("Section", None, "Archive", EXACT)
        self.assertEqual(archive.Parent().Type(), "Vosk")
        self.assertEqual([archive.Count(kind) for kind in ("su", "Section", "S")], [2, 0, 0])
        first = archive.Find("Subject", None, "", 0)
        self.assertEqual((first.Name(), first.Text(), first.Count("Message")), ("Caf\u00e9", "One\ntwo", 2))
        reply = first.Find("Message", None, "reply", 0)
        self.assertEqual((reply.Name(), reply.Level(), reply.Parent().Type()), ("Caf\u00e9", 1, "Subject"))
        self.assertEqual(reply.Author().Property("Administrator"), "No")
        for start, pattern, flags in (first, "", 0), (None, "2", BY_NUMBER), (None, "", LAST), (None, "TeaGr", 0):
            self.assertEqual(archive.Find("Subject", start, pattern, flags).Name(), "Tea")

        self.assertEqual(reply.NewStatus(), 1)
        first.NewClear()
        reply.NewClear()
        self.assertEqual(archive.Find("Subject", None, "", NEW_ONLY).Name(), "Tea")

        stale = archive.Find("Subject", None, "", 0)
        stale.release()
        self.server.run("forget")
        for case in (
            (1, vosk.Author(), "Author"),
            (1, self.app, "Find", "Section", None, "", 0),
            (2, archive, "Find", "Subject", stale, "", 0),
            (2, archive, "Find", "Subject", reply, "", 0),
            (2, archive, "AddSubject", "", "Text", "", 0),
            (2, archive, "AddSubject", "Title", " \n", "", 0),
            (2, archive, "AddSubject", "Title", "Text", str(self.files / "missing"), 0),
            (2, archive, "AddSubject", "Title", "Text", str(self.files), 0),
            (2, archive, "AddFolder", "Name", "", 300),
            (2, archive, "MoveItem", first),
            (2, vosk, "AddSearch", "", "anytime", "", "", 0),
            (2, vosk, "AddSearch", "tea", "no date", "", "", 0),
            (2, vosk, "AddSearch", "(" * 100000, "", "", "", 0),
            (2, vosk, "AddSearch", "!" * 100000 + "tea", "", "", "", 0),
            (3, self.app, "AddVosk", "?", "Ann Lee", "secret"),
            (4, first, "Remove"),
            (6, archive, "Find", "Subject", None, "tea", EXACT),
            (6, vosk, "Navigate", "Tidewater:Nowhere", 0),
            (8, archive, "Find", "S", None, "", 0),
        ):
            self.expect_failure(*case)
        for code in 3, 4, 7, 43:
            self.assertEqual(self.server.run("received", code=code), [])

        with self.assertRaisesRegex(dbus.DBusException, "UnknownObject"):
            stale.Name()
        with self.assertRaisesRegex(dbus.DBusException, "InvalidArgs"):
            self.bus.call_blocking(NAME, vosk.path, NAME, "Count", "n", [1])
        methods = ElementTree.fromstring(vosk.proxy.Introspect()).findall(f"interface[@name='{NAME}']/method")
        self.assertEqual(len(methods), 31)

        self.server.run("drop")
        wait_for("the Vosk to close", lambda: self.app.Count("Vosk") == 0)
        self.expect_failure(8, first, "Text")

    def test_changes_the_vosk_and_hangs_up_when_the_script_leaves(self):
        vosk = self.log_in("Grace Holt")
        projects = vosk.AddSection("Projects")
        old = vosk.Navigate("Tidewater:Projects:Past:Old", EXACT | CREATE)
        self.assertEqual(old.SectionName(), "Tidewater:Projects:Past:Old")

        files = self.write("1,5.txt", b"first") + " " + self.write("b.txt", b"second")
        subject = projects.AddSubject("Zeppelin", "It flies.", files, 4)
        attachment = subject.Find("File", None, "", 0)
        self.assertEqual((subject.Count("File"), attachment.Name(), self.saved(attachment)), (2, "b.txt", b"second"))
        reply = subject.AddMessage("So it does.", "", 1)
        self.assertEqual(reply.Level(), 1)
        self.assertTrue(projects.AddSubject("Notice", "Read this.", "", 2).Bulletin())

        document = projects.AddFolder("Plans", "Drawings", 4).AddDocument(self.write("plan.txt", b"one"), "Hull", 0)
        self.expect_failure(1, document, "LockStatus")
        document.LockSet()
        self.assertEqual(document.LockStatus().Name(), "Grace Holt")
        revision = document.AddFile(self.write("plan.txt", b"two"), "Longer")
        document.LockRelease()
        self.assertEqual(document.ErrorStatus(), 0)
        self.assertEqual((revision.Text(), self.saved(document), self.saved(revision)), ("Longer", b"two", b"two"))

        user = vosk.AddUser("Omar Said", "Pilot", "Co", "Air", "Dock", "1", "o@x", "2", "None", "word", 2)
        self.assertEqual([user.Property(name) for name in ("Title", "Email", "FAX", "Ou")], ["Pilot", "o@x", "2", "Yes"])
        second = self.app.AddVosk(self.connection, "Omar Said", "word")
        found = self.app.Find("Vosk", None, "2", BY_NUMBER)
        author = found.Author()
        self.assertEqual(author.Name(), "Omar Said")
        self.expect_failure(2, subject, "MoveItem", second)
        for held in author, found, second:
            held.release()

        subject.MoveItem(old)
        self.assertEqual((subject.ErrorStatus(), old.Count("Subject"), projects.Count("Subject")), (0, 1, 1))
        hit = vosk.AddSearch("Zeppelin", "", "", "", 0).Find("Subject", None, "", 0)
        self.assertEqual((hit.Name(), hit.SectionName()), ("Zeppelin", "Tidewater:Projects:Past:Old"))

        for item in vosk, old, document, revision, attachment:
            item.NewClear()
            self.assertEqual(item.ErrorStatus(), 0)
        for held in hit, reply, attachment:
            held.release()
        for removed in subject, old, user:
            removed.Remove()
            self.assertEqual(removed.ErrorStatus(), 0)
            self.expect_failure(8, removed, "Name")
        titles = {item["title"] for item in self.server.run("items")}
        self.assertEqual(titles & {"Zeppelin", "Old", "Omar Said", "Notice"}, {"Notice"})

        self.assertEqual(len(self.server.run("sessions")), 1)
        self.bus.close()
        wait_for("the hang-up", lambda: not self.server.run("sessions"))

    def test_search_fetches_hits_of_every_kind(self):
        post = {"title": "Blimp", "text": "Up", "attachment": "blimp.txt", "contents": "gas"}
        self.server.run("post", user="Ben Okafor", parent="Firmware", **post)
        vosk = self.log_in("Ann Lee")
        file = vosk.AddSearch("", "", "", "blimp.*", 7).Find("File", None, "", 0)
        self.assertEqual((file.SectionName(), self.saved(file)), ("Tidewater:Engineering:Firmware", b"gas"))
        self.assertEqual(vosk.AddSearch("Hardware", "", "", "", 1).Find("Section", None, "", 0).Name(), "Hardware")
        self.assertEqual(vosk.AddSearch("Okafor", "", "", "", 1).Find("User", None, "", 0).Name(), "Ben Okafor")
        self.assertEqual(vosk.AddSearch("Blimp", "yesterday", "", "", 0).Count("Subject"), 1)
        self.assertEqual(vosk.AddSearch("xyzzy", "", "", "", 0).Count("Subject"), 0)

    def test_the_example_has_the_bus_start_the_program(self):
        daemon = self.bus.get_object(dbus.BUS_DAEMON_NAME, dbus.BUS_DAEMON_PATH)
        daemon.UpdateActivationEnvironment(self.environment)
        arguments = (self.connection, "Ann Lee", "Tidewater:Archive", self.write("figures.txt", b"42"))
        command = (sys.executable, ROOT / "docs/examples/post_report.py", *arguments)
        try:
            listed = subprocess.run(command, input=b"secret\n", stdout=subprocess.PIPE, check=True).stdout
            wait_for("the hang-up", lambda: not self.server.run("sessions"))
        finally:
            os.kill(daemon.GetConnectionUnixProcessID(NAME), signal.SIGTERM)
        self.assertEqual(listed, b"Report\n")

    def test_the_example_says_why_it_cannot_attach_a_path_with_a_blank(self):
        (self.home / "the figures.txt").write_bytes(b"42")
        arguments = (self.connection, "Ann Lee", "Tidewater:Archive", str(self.home / "the figures.txt"))
        command = (sys.executable, ROOT / "docs/examples/post_report.py", *arguments)
        ended = subprocess.run(command, input=b"secret\n", stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((ended.returncode, ended.stdout), (1, b""))
        self.assertIn(b"a blank", ended.stderr)
        self.assertFalse(self.bus.name_has_owner(NAME))


if __name__ == "__main__":
    unittest.main()
