"""A reply that the user is writing when another user deletes its discussion: the discussion goes, the reply keeps its
text, and Post tells that the item is gone."""

import unittest

from desktop import AUTHOR, Journey, wait_for

USER = "Ann Lee"
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
REPLY = "Reply"
MESSAGE_BOX = "Vantrell"
DISCUSSION = "Lunch on Friday"
TEXT = "Twelve suits me, anywhere but the canteen."
ADD_ITEM = 3
SUBSCRIBE = 31


class DeletedWhileReplying(Journey):
    def test_the_discussion_goes_and_the_reply_keeps_its_text(self):
        # A reply to the first reply of the first discussion of the Lounge, which is the next section.
        self.open_lounge(700)
        discussions = self.rows()
        self.desktop.press("Down", "Return")
        wait_for("the replies", lambda: self.rows() > discussions)
        self.desktop.press("Down", "ctrl+r")
        self.desktop.expect(REPLY)
        self.desktop.type(TEXT)

        # Once the list follows the section, as it does a few seconds after it is shown.
        wait_for("the list to follow the section", lambda: self.server.run("received", code=SUBSCRIBE))
        self.server.run("delete", item=DISCUSSION)
        wait_for("the discussion to go", lambda: self.rows() == 0)
        # What is posted after it is listed.
        self.server.run("post", user="Ben Okafor", parent="Lounge", title="Boat trip", text="Saturday, if it is dry?")
        wait_for("the next discussion", lambda: self.rows() > 0)
        self.desktop.save_picture("deleted-while-replying-1.png")
        # No box came up in front of the reply.
        self.desktop.expect(REPLY)

        self.desktop.press("alt+p")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.save_picture("deleted-while-replying-2.png")
        self.desktop.press("Return")
        self.desktop.expect(REPLY)
        self.assertEqual(self.copied_text(), TEXT)
        self.assertEqual(self.server.run("received", code=ADD_ITEM), [])

        self.desktop.press("Escape")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("y")
        self.desktop.expect(VIEWER)
        self.desktop.press("alt+f", "x")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("Return")
        self.expect_clean_exit()

    def rows(self):
        """The number of screen lines on which an author's name is drawn in the list, which grows with its rows."""
        return len(self.frame.picture().rows_with(AUTHOR))

    def copied_text(self):
        """What the message edit holds, as Copy gives it."""
        return self.desktop.copy("ctrl+a", "ctrl+c")

if __name__ == "__main__":
    unittest.main()
