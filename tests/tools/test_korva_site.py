#!/usr/bin/env python3
"""The stand-in web site answers from its fixture folder, logs what it was asked, and
fails, stalls or slows down on request."""
import hashlib
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

SITE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../tools/korva-site")


class KorvaSiteTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = os.path.join(self.dir.name, "root")
        os.makedirs(os.path.join(root, "utils"))
        with open(os.path.join(root, "utils", "gethour.asp"), "w") as f:
            f.write("15")
        with open(os.path.join(root, "utils", "getwall.asp?cc=XX&wid=k"), "w") as f:
            f.write("wall for XX")
        with open(os.path.join(self.dir.name, "secret.txt"), "w") as f:
            f.write("outside the root")
        self.log = os.path.join(self.dir.name, "requests.log")
        self.proc = subprocess.Popen([sys.executable, SITE, "--root", root, "--log", self.log],
                                     stdout=subprocess.PIPE, text=True)
        self.base = self.proc.stdout.readline().strip()

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(5)
        self.proc.stdout.close()
        self.dir.cleanup()

    def get(self, path, timeout=5):
        with urllib.request.urlopen(self.base + path, timeout=timeout) as r:
            return r.status, r.read().decode()

    def test_prints_its_base_first(self):
        self.assertRegex(self.base, r"^http://127\.0\.0\.1:\d+$")

    def test_answers_from_files_and_query_files_win(self):
        self.assertEqual(self.get("/utils/gethour.asp"), (200, "15"))
        self.assertEqual(self.get("/utils/gethour.asp?x=1"), (200, "15"))
        self.assertEqual(self.get("/utils/getwall.asp?cc=XX&wid=k"), (200, "wall for XX"))

    def test_publishes_digests_beside_files_unless_one_is_written(self):
        root = os.path.join(self.dir.name, "root")
        os.makedirs(os.path.join(root, "download"))
        with open(os.path.join(root, "download", "Update.exe"), "wb") as f:
            f.write(b"updater")
        self.assertEqual(self.get("/download/Update.exe.sha256"),
                         (200, hashlib.sha256(b"updater").hexdigest() + "  Update.exe\n"))
        with open(os.path.join(root, "download", "Update.exe.sha256"), "w") as f:
            f.write("0" * 64 + "  Update.exe\n")
        self.assertEqual(self.get("/download/Update.exe.sha256"), (200, "0" * 64 + "  Update.exe\n"))
        for path in ["/download/none.exe.sha256", "/../secret.txt.sha256"]:
            with self.assertRaises(urllib.error.HTTPError) as e:
                self.get(path)
            self.assertEqual(e.exception.code, 404, path)

    def test_missing_and_escaping_paths_are_404(self):
        for path in ["/nothing.jpg", "/../secret.txt", "/utils/%2e%2e/%2e%2e/secret.txt"]:
            with self.assertRaises(urllib.error.HTTPError) as e:
                self.get(path)
            self.assertEqual(e.exception.code, 404, path)

    def test_logs_each_request_as_sent(self):
        self.get("/utils/gethour.asp")
        self.get("/utils/getwall.asp?cc=XX&wid=k")
        with open(self.log) as f:
            self.assertEqual(f.read().splitlines(),
                             ["GET /utils/gethour.asp", "GET /utils/getwall.asp?cc=XX&wid=k"])

    def test_fail_stall_and_slow_modes(self):
        self.get("/_korva/mode?mode=fail&status=503&path=/utils/gethour.asp")
        with self.assertRaises(urllib.error.HTTPError) as e:
            self.get("/utils/gethour.asp")
        self.assertEqual(e.exception.code, 503)
        self.assertEqual(self.get("/utils/getwall.asp?cc=XX&wid=k")[0], 200)

        self.get("/_korva/mode?mode=stall")
        with self.assertRaises(Exception):
            self.get("/utils/gethour.asp", timeout=0.5)

        self.get("/_korva/mode?mode=slow&delay=600")
        start = time.monotonic()
        self.assertEqual(self.get("/utils/gethour.asp"), (200, "15"))
        self.assertGreater(time.monotonic() - start, 0.4)

        self.get("/_korva/mode?mode=ok")
        self.assertEqual(self.get("/utils/gethour.asp"), (200, "15"))

    def test_logs_an_answer_the_client_cut_short(self):
        with open(os.path.join(self.dir.name, "root", "big.txt"), "w") as f:
            f.write("x" * 10000)
        self.get("/_korva/mode?mode=slow&delay=2000")
        host, port = self.base[len("http://"):].split(":")
        with socket.create_connection((host, int(port)), timeout=5) as s:
            s.sendall(b"GET /big.txt HTTP/1.1\r\nHost: x\r\n\r\n")
            s.recv(1)  # the answer is under way
        deadline = time.monotonic() + 5
        while len(self.lines()) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.lines(), ["GET /big.txt", "cut GET /big.txt"])

    def test_logs_a_client_that_gives_up_on_a_stalled_answer(self):
        self.get("/_korva/mode?mode=stall&path=/webfeed/RizoroZuz.asp")
        with self.assertRaises(Exception):
            self.get("/webfeed/RizoroZuz.asp?id=slow", timeout=0.3)
        deadline = time.monotonic() + 5
        while len(self.lines()) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.lines(), ["GET /webfeed/RizoroZuz.asp?id=slow", "cut GET /webfeed/RizoroZuz.asp?id=slow"])

    def lines(self):
        with open(self.log) as f:
            return f.read().splitlines()


if __name__ == "__main__":
    unittest.main()
