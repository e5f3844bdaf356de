"""A reply that the user has read and deleted, but that the server keeps, is shown once again where it was."""

import unittest

from desktop import Journey, wait_for

USER = "Ann Lee"
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
MESSAGE_BOX = "Vantrell"
DISCUSSION = "Lunch on Friday"
REPLY = "Count me out."
DELETE_ITEM = 4
GET_SIBLINGS = 10
END_JOB = 18
REFUSAL = 10


class RefusedDeletion(Journey):
    def test_a_reply_that_the_server_keeps_comes_back_once(self):
        self.server.run("post", user=USER, parent=DISCUSSION, text=REPLY)
        # The first discussion of the Lounge, which is the next section, read down to the reply at its end.
        self.open_lounge(700)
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

    def test_a_discussion_refused_while_the_end_of_its_list_loads_comes_back(self):
        # A list brings 24 discussions at a time: "Lunch on Friday" and the first 23 of these.
        titles = [f"Discussion {number:02}" for number in range(1, 31)]
        for title in titles:
            self.server.run("post", user=USER, parent="Lounge", title=title, text="About " + title)
        self.open_lounge(500)

        # The refusal is held back until the outline asks for the rest of the list, and then comes first.
        self.server.run("fault", action="refuse", code=DELETE_ITEM, value=REFUSAL)
        self.server.run("fault", action="withhold", code=DELETE_ITEM, until=GET_SIBLINGS)
        # The first key selects the first row, "Lunch on Friday".
        self.desktop.press(*["Down"] * 23)
        self.assertIn("Discussion 22", self.copied_current())
        self.assertEqual(self.sibling_requests("Discussion 23"), 0)
        self.desktop.press("Delete")
        self.desktop.expect("Delete Message")
        self.desktop.press("y")
        wait_for("the deletion", lambda: self.server.run("received", code=DELETE_ITEM))
        # Whether the rows that move up ask for the rest of the list, or the key does.
        self.desktop.press("End")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.save_picture("refused-deletion-at-the-end.png")
        self.desktop.press("Return")
        self.desktop.expect(VIEWER)
        self.desktop.press("End")
        wait_for("the end of the list", lambda: "Discussion 30" in self.copied_current())
        self.desktop.press("Home", *["Down"] * 22)
        self.assertIn("Discussion 22", self.copied_current())
        self.desktop.press("Down")
        self.assertIn("Discussion 23", self.copied_current())
        self.assertEqual(self.sibling_requests("Discussion 23"), 1)
        self.assertEqual(self.server.run("received", code=END_JOB), [])

        self.desktop.press("alt+f", "x")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("Return")
        self.expect_clean_exit()

    def sibling_requests(self, title):
        """How many times the list was asked for what follows that item."""
        key = int(self.server.run("item", item=title)[0]["id"]).to_bytes(4, "little").hex(" ").upper()
        return sum(row["body"].startswith(key) for row in self.server.run("received", code=GET_SIBLINGS))

    def copied_current(self):
        """The current discussion as Copy gives it."""
        return self.desktop.copy("ctrl+c")

    def copied_discussion(self):
        """The discussion as Copy gives it from its first row, with all its replies."""
        return self.desktop.copy("Home", "ctrl+c")

if __name__ == "__main__":
    unittest.main()
