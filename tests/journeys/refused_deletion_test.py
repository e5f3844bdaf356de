"""A reply that the user has read and deleted, but that the server keeps, is shown once again where it was."""

import subprocess
import unittest

from desktop import CODE_PAGE, Journey, wait_for

USER = "Ann Lee"
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
MESSAGE_BOX = "Vantrell"
DISCUSSION = "Lunch on Friday"
REPLY = "Count me out."
DELETE_ITEM = 4
REFUSAL = 10
# The colour of an author's name in a row.
AUTHOR = "008000"


class RefusedDeletion(Journey):
    def test_a_reply_that_the_server_keeps_comes_back_once(self):
        self.server.run("post", user=USER, parent=DISCUSSION, text=REPLY)
        self.start_program()
        self.add_connection()
        self.desktop.press("alt+n")
        self.desktop.type(USER + "\tsecret\n")
        self.frame = self.desktop.expect(VIEWER)
        self.frame.place(60, 80, 1000, 700)

        # The first discussion of the Lounge, which is the next section, read down to the reply at its end.
        self.desktop.press("period")
        wait_for("the Lounge", lambda: self.frame.picture().rows_with(AUTHOR))
        self.desktop.press("Down", "Return")
        wait_for("the replies", lambda: REPLY in self.copied_discussion())
        self.assertEqual(self.copied_discussion().count(REPLY), 1)
        # Show All opens every message in full, the reply too.
        self.desktop.press("KP_Add", "End")

        self.server.run("fault", action="refuse", code=DELETE_ITEM, value=REFUSAL)
        self.desktop.press("Delete")
        self.desktop.expect("Delete Message")
        self.desktop.press("y")
        wait_for("the deletion", lambda: self.server.run("received", code=DELETE_ITEM))
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.save_picture("refused-deletion-message.png")
        self.desktop.press("Return")
        self.desktop.expect(VIEWER)

        self.assertEqual(self.copied_discussion().count(REPLY), 1)
        self.assertEqual([reply["text"] for reply in self.server.run("children", item=DISCUSSION)][-1], REPLY)

        self.desktop.press("alt+f", "x")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("Return")
        self.expect_clean_exit()

    def copied_discussion(self):
        """The discussion as Copy gives it from its first row, with all its replies."""
        # The emptied clipboard stays with xclip, which keeps its output open for as long as it holds it.
        empty = ("xclip", "-selection", "clipboard", "-i", "/dev/null")
        subprocess.run(empty, env=self.desktop.environment, stdout=subprocess.DEVNULL, check=True)
        self.desktop.press("Home", "ctrl+c")
        copied = wait_for("the copy", lambda: self.desktop.run("xclip", "-selection", "clipboard", "-o", check=False))
        return copied.decode(CODE_PAGE)


if __name__ == "__main__":
    unittest.main()
