"""A session that a script lets go of stays while the user posts a reply and its attachment is sent, and then hangs up
with every byte on the server and nothing to report."""

import os
import unittest

import dbus

from desktop import PATIENCE_SECONDS, Journey, wait_for

NAME = "Vantrell.Application"
UPLOAD_FILE = 13
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
# 1,228,800 bytes of text, each piece numbered, so that none can be lost or moved unseen.
PLAN = b"".join(b"piece %06d of the plan;" % piece for piece in range(49152))


class ScriptRelease(Journey):
    def test_a_reply_posted_after_the_script_lets_go_arrives_whole(self):
        self.desktop.environment["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        plan = os.path.join(self.home, "plan.bin")
        with open(plan, "wb") as file:
            file.write(PLAN)

        self.start_program()
        self.add_connection()
        frame = self.open_session()

        # The script takes hold of the session that the user opened.
        self.bus = dbus.SessionBus(private=True)
        self.addCleanup(self.bus.close)
        application = self.call("/Vantrell/Factory", "CreateInstance")
        vosk = self.call(application, "Find", "Vo", "/", "", 0)
        self.assertEqual(self.call(vosk, "Name"), "Tidewater")

        # A reply to the first discussion of the Lounge, which is the next section, with the plan attached.
        self.desktop.press("period", "Down", "Return", "ctrl+r")
        reply = self.desktop.expect("Reply")
        self.desktop.type("The plan is attached.")
        self.desktop.press("alt+a")
        self.desktop.expect("Attach Files")
        self.desktop.type(plan + "\n")
        self.desktop.expect("Reply")
        self.desktop.save_picture("script-release-1.png")

        # The user closes Explore, which the script's object outlasts, and then the script lets go.
        self.desktop.xdotool("windowactivate", "--sync", frame._id, check=False)
        self.desktop.expect(VIEWER)
        self.desktop.press("ctrl+F4")
        wait_for("Explore to close", lambda: not self.desktop.xdotool("search", "--name", "Explore", check=False))
        for held in vosk, application:
            self.bus.get_object(NAME, held).Release(dbus_interface="Vantrell.Reference")
        self.assertTrue(self.server.run("sessions"))

        # A slow link, so that the file is still on its way when the server has accepted the reply.
        self.server.run("fault", action="delay", code=UPLOAD_FILE, value=1000)
        self.desktop.xdotool("windowactivate", "--sync", reply._id, check=False)
        self.desktop.expect("Reply")
        self.desktop.press("alt+p")
        wait_for("the session to end", lambda: not self.server.run("sessions"))
        self.desktop.save_picture("script-release-2.png")
        stored = self.server.run("item", item="plan.bin")[0]["contents"].encode("cp1252")
        self.assertEqual((len(stored), stored == PLAN), (len(PLAN), True))

        # Nothing was reported, so that File > Exit reaches the main window and ends the program at once.
        boxes = self.desktop.xdotool("search", "--onlyvisible", "--name", "^Vantrell$", check=False).split()
        self.assertEqual(len(boxes), 1)
        self.desktop.press("alt+f", "x")
        self.expect_clean_exit()

    def call(self, path, member, *arguments):
        return self.bus.get_object(NAME, path).get_dbus_method(member, NAME)(*arguments, timeout=PATIENCE_SECONDS)


if __name__ == "__main__":
    unittest.main()
