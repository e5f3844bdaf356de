#!/usr/bin/python3
"""Posts a file in a section, and lists the section's subjects. The password is read from standard input.

    post_report.py "tOffice,192.0.2.7" "Ann Lee" Tidewater:Sales report.txt
"""

import os
import sys

import dbus

NAME = "Vantrell.Application"
NULL = "/"
EXACT = 1

bus = dbus.SessionBus()


def wrap(path):
    return dbus.Interface(bus.get_object(NAME, path), NAME)


def result_of(source, path):
    """The object that a member of `source` has returned."""
    if path == NULL:
        sys.exit(f"failed with status {source.ErrorStatus()}")
    return wrap(path)


connection, user, section_path, file = sys.argv[1:]
file = os.path.abspath(file)
if " " in file:
    # A list of attachments ends each path at a blank, so this one would name other files.
    sys.exit(f"cannot attach {file}: the path of an attachment must not hold a blank")

app = wrap(wrap("/Vantrell/Factory").CreateInstance())
vosk = result_of(app, app.AddVosk(connection, user, input()))
section = result_of(vosk, vosk.Navigate(section_path, EXACT))
result_of(section, section.AddSubject("Report", "The figures are attached.", file, 0))

path = NULL
while (path := section.Find("Subject", path, "", 0)) != NULL:
    print(wrap(path).Name())
