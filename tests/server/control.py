"""Starts a test server and talks to its control channel; README.md lists the commands.

    with TestServer("build/release/bin") as server:
        ...  # have the client call server.address
        server.run("post", user="Ben Okafor", parent="Lounge", title="Cake", text="In the kitchen.")
        assert server.run("item", item="Cake", user="Ann Lee")[0]["unread"] == "1"
"""

import os
import random
import socket
import subprocess
from urllib.parse import quote, unquote

CODE_PAGE = "cp1252"


class ServerError(Exception):
    pass


def reserve_loopback_address():
    """An address that no other test has, and the socket that keeps it reserved as the C++ tests reserve theirs."""
    while True:
        address = "127." + ".".join(str(random.randint(1, 254)) for _ in range(3))
        lock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        try:
            lock.bind(f"\0vantrell-test-{address}".encode().ljust(108, b"\0"))
            return address, lock
        except OSError:
            lock.close()


class TestServer:
    def __init__(self, bin_directory, *arguments):
        self.address, self._lock = reserve_loopback_address()
        program = os.path.join(bin_directory, "vantrell-test-server")
        self._process = subprocess.Popen(
            [program, "--control", "--address", self.address, *arguments],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
        )
        self.server_id = int(self._read_line()[1]["server-id"])

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def run(self, command, **fields):
        """Gives the rows of the answer, each a dictionary of texts."""
        parts = [f"{key}={quote(str(value), encoding=CODE_PAGE)}" for key, value in fields.items()]
        print(command, *parts, sep="\t", file=self._process.stdin, flush=True)
        rows = []
        while True:
            word, row = self._read_line()
            if word == "ok":
                return rows
            if word != "row":
                raise ServerError(row.get("text", word))
            rows.append(row)

    def stop(self):
        self._process.kill()
        self._process.communicate()
        self._lock.close()

    def _read_line(self):
        line = self._process.stdout.readline()
        if not line:
            raise ServerError("the test server has ended")
        word, *fields = line.rstrip("\n").split("\t")
        pairs = (field.partition("=") for field in fields)
        return word, {key: unquote(value, encoding=CODE_PAGE) for key, _, value in pairs}
