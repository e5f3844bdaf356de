"""From a first start to a posted reply, and what is left of it after a restart."""

import re
import unittest

from desktop import Journey, wait_for

USER = "Ann Lee"
VIEWER = r"Vantrell - \[Explore - Ann Lee on Office\]"
TRACK = r"Vantrell - \[Track - Ann Lee on Office\]"
MAP = "Section Map"
MESSAGE_BOX = "Vantrell"
DISCUSSION = "Lunch on Friday"

# A jewel is known by the line across it, whose last pixel the frame of a selected row covers.
JEWELS = {"contains new": "173C85", "new": "8F1511", "changed": "8A9199"}
JEWEL_LINE = 10


class MainRoad(Journey):
    def test_main_road(self):
        read, unread = (self.post_as_ben(text) for text in ("Shall we book a table?", "I have booked one."))

        self.start_program()
        self.add_connection()
        self.fail_a_login()
        self.finish_login()
        self.toggle_tool_tips(to="0")
        self.frame.place(60, 80, 1000, 700)
        place = self.frame.geometry()

        self.open_discussion()
        self.expect_jewels("contains new", "new", "new")
        self.desktop.press("Down", "Down", "Down")
        self.expect_jewels("contains new", "changed", "new")
        self.post_reply(to=read, text='Yes, for "six".\nAt noon & no later.')
        self.post_subject("Cake", "It is in the kitchen; 100% chocolate.")
        self.quit()
        self.assertEqual([self.item(reply)["unread"] for reply in (read, unread)], ["0", "1"])

        # The name and the server are remembered, so the password comes first.
        self.start_program()
        self.finish_login()
        self.assertEqual(self.frame.geometry(), place)
        self.toggle_tool_tips(to="1")
        self.open_discussion()
        self.expect_jewels("contains new", "new")
        self.use_section_map()
        self.quit()

    def item(self, item):
        return self.server.run("item", item=item, user=USER)[0]

    def post_as_ben(self, text):
        return self.server.run("post", user="Ben Okafor", parent=DISCUSSION, text=text)[0]["id"]

    def expect_jewels(self, *kinds):
        """Waits until the outline shows exactly these, from the top down."""

        def shown():
            picture = self.frame.picture()
            found = sorted((y, kind) for kind, color in JEWELS.items() for y in picture.rows_with(color * JEWEL_LINE))
            return tuple(kind for _, kind in found)

        wait_for(f"the jewels {kinds}", lambda: shown() == kinds)

    def add_connection(self):
        super().add_connection()
        self.assertEqual(self.setting("Vantrell", "ConnectA"), "tOffice,#" + self.server.address)

    def fail_a_login(self):
        self.desktop.press("alt+n")
        self.desktop.type(USER + "\twrong\n")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("Return")
        self.desktop.expect("Open Session")

    def finish_login(self):
        self.desktop.type("secret\n")
        self.frame = self.desktop.expect(VIEWER)
        self.expect_jewels("contains new", "new")

    def toggle_tool_tips(self, to):
        self.desktop.press("alt+f", "f")
        self.desktop.expect("Preferences")
        self.desktop.press("alt+s", "Return")
        self.desktop.expect(VIEWER)
        wait_for("the preference", lambda: self.setting("Preferences", "ToolTips") == to)

    def open_discussion(self):
        """The first one of the Lounge, which is the next section."""
        self.desktop.press("period")
        self.expect_jewels("contains new")
        self.desktop.press("Down", "Return")

    def post(self, key, title, typed):
        self.desktop.press(key)
        self.desktop.expect(title)
        self.desktop.type(typed)
        self.desktop.press("alt+p")
        self.desktop.expect(VIEWER)

    def post_reply(self, to, text):
        self.post("ctrl+r", "Reply", text)
        replies = wait_for("the reply", lambda: self.server.run("children", item=to))
        self.assertEqual([reply["text"] for reply in replies], [text.replace("\n", "\r\n")])

    def post_subject(self, title, text):
        self.post("ctrl+n", "New Subject.*", title + "\t" + text)
        subjects = wait_for("the subject", lambda: [row for row in self.server.run("items") if row["title"] == title])
        self.assertEqual([subject["text"] for subject in subjects], [text])

    def use_section_map(self):
        """The map floats beside the views: the views' commands reach them from it, but the keys that close and switch
        windows act on the map alone."""
        self.open_map()
        self.desktop.press("ctrl+t")
        wait_for("the Track window", lambda: re.fullmatch(TRACK, self.frame_title()))
        self.desktop.press("ctrl+F6", "Escape")
        self.expect_map_closed(TRACK, "escape")

        self.desktop.press("ctrl+e")
        self.desktop.expect(VIEWER)
        self.open_map()
        self.desktop.press("ctrl+F4")
        self.expect_map_closed(VIEWER, "ctrl-f4")
        self.assertTrue(self.server.run("sessions"))

    def open_map(self):
        """Clicks below its rows, which gives it the keyboard. Until the window manager has taken a new window in, a
        click does not reach it, so the user clicks again."""
        self.desktop.press("ctrl+m")
        shown = wait_for("the map", self.shown_map)
        self.desktop.xdotool("mousemove", "--window", shown, 100, 210)

        def click():
            self.desktop.xdotool("click", 1)
            return self.desktop.xdotool("getwindowfocus", check=False) == shown

        wait_for("the map to have the keyboard", click)

    def expect_map_closed(self, active_view, key):
        """The frame, with the same view active, has the keyboard back, and no question was asked."""
        self.desktop.expect(active_view)
        self.assertFalse(self.shown_map())
        self.desktop.save_picture(f"section-map-{key}.png")

    def shown_map(self):
        """The map's window, or nothing."""
        return next(iter(self.desktop.xdotool("search", "--onlyvisible", "--name", f"^{MAP}$", check=False).split()), "")

    def frame_title(self):
        return self.desktop.xdotool("getwindowname", self.frame._id)

    def quit(self):
        self.desktop.press("alt+f", "x")
        self.desktop.expect(MESSAGE_BOX)
        self.desktop.press("Return")
        self.expect_clean_exit()
        wait_for("the server to see the end", lambda: not self.server.run("sessions"))


if __name__ == "__main__":
    unittest.main()
