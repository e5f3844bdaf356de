"""A reply that is written but not posted survives every way out of its session that the user takes back, an upgrade
that the server offers too."""

import unittest

from desktop import Journey, wait_for

USER = "Ann Lee"
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
MESSAGE_BOX = "Vantrell"
UPGRADE_AGENT = "Vantrell Upgrade Agent"


class Drafts(Journey):
    def test_every_way_out_asks_before_a_draft_goes(self):
        self.start_program()
        self.log_in()
        self.frame.place(60, 80, 1000, 700)
        self.open_discussion()

        # Paste As starts a reply with the text of the selected message, which is the user's work from then on.
        self.desktop.press("Down", "ctrl+c", "ctrl+v")
        self.desktop.expect("Paste As")
        self.desktop.press("Return")
        self.desktop.expect("Reply")
        self.desktop.press("Escape")
        self.answer_draft_question_with_enter("paste-as")
        self.desktop.expect("Reply")

        # Each way asks whether the session is to end and then, with No as the default, whether the draft may go.
        width = self.frame.geometry()[2]
        close_box = (width - 11, 9)
        ways = {
            "ctrl-f4": lambda: self.desktop.press("ctrl+F4"),
            "close-box": lambda: self.click(*close_box),
            "window-menu-close": lambda: self.desktop.press("alt+minus", "c"),
            "close-session": lambda: self.desktop.press("alt+f", "c"),
            "exit": lambda: self.desktop.press("alt+f", "x"),
            "frame-close-box": lambda: self.desktop.press("alt+F4"),
        }
        for way, leave in ways.items():
            with self.subTest(way):
                self.back_to_the_viewer()
                leave()
                if way != "close-session":
                    self.answer_session_question(way)
                self.answer_draft_question_with_enter(way)
                self.back_to_the_viewer()
                self.assertTrue(self.server.run("sessions"))
                self.assertTrue(self.reply_window())

        # An upgrade ends the program once its files are in place. A kept draft puts it off, as Procrastinate does.
        with self.subTest("upgrade-now"):
            self.back_to_the_viewer()
            self.server.run("forget")
            self.server.run("upgrade", version=7, name1="vantrell-upgrade.txt", contents1="new")
            # The server keeps the offered file among its items.
            self.items += 1
            self.desktop.expect(UPGRADE_AGENT)
            self.desktop.save_picture("drafts-upgrade-now-1.png")
            self.desktop.press("alt+u")
            self.answer_draft_question_with_enter("upgrade-now")
            self.back_to_the_viewer()
            answers = wait_for("the answer to the offer", lambda: self.server.run("received", code=44))
            # Status 1, "later", for offer 200.
            self.assertEqual([answer["hex"] for answer in answers], ["C8 01"])
            self.assertEqual(self.server.run("received", code=12), [])
            self.assertTrue(self.server.run("sessions"))
            self.assertTrue(self.reply_window())

        self.back_to_the_viewer()
        self.desktop.press("alt+f", "x")
        self.answer_session_question("last-exit")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("y")
        self.expect_clean_exit()
        self.assertEqual(len(self.server.run("items")), self.items)

    def log_in(self):
        self.add_connection()
        self.frame = self.open_session(USER)

    def open_discussion(self):
        """The first one of the Lounge, which is the next section."""
        self.desktop.press("period")
        self.items = len(self.server.run("items"))
        self.desktop.press("Down", "Return")

    def click(self, x, y):
        self.desktop.xdotool("mousemove", "--window", self.frame._id, x, y, "click", 1)

    def reply_window(self):
        return self.desktop.xdotool("search", "--onlyvisible", "--name", "^Reply$", check=False)

    def back_to_the_viewer(self):
        self.desktop.xdotool("windowactivate", "--sync", self.frame._id, check=False)
        self.desktop.expect(VIEWER)

    def answer_session_question(self, way):
        box = self.desktop.expect(MESSAGE_BOX)
        self.desktop.save_picture(f"drafts-{way}-1.png")
        self.desktop.press("Return")
        wait_for("the next question", lambda: self.focused() not in ("", box._id))

    def answer_draft_question_with_enter(self, way):
        box = self.desktop.expect(MESSAGE_BOX)
        self.desktop.save_picture(f"drafts-{way}-2.png")
        self.desktop.press("Return")
        wait_for("the question to go", lambda: self.focused() not in ("", box._id))

    def focused(self):
        return self.desktop.xdotool("getwindowfocus", check=False)


if __name__ == "__main__":
    unittest.main()
