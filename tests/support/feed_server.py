#!/usr/bin/env python3
"""An update feed site for tests, on https_peer.py.

Every GET is answered with the bytes of <folder>/feed, or, while the file
<folder>/redirect exists, with HTTP 302 to the address it holds. No client
certificate is asked for.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402


class FeedHandler(https_peer.RecordingHandler):

    def answer(self, entry, body):
        self.server.record(entry)
        redirect = os.path.join(self.server.folder, "redirect")
        if os.path.exists(redirect):
            with open(redirect, encoding="utf-8") as source:
                location = source.read().strip()
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            return
        try:
            with open(os.path.join(self.server.folder, "feed"), "rb") as source:
                payload = source.read()
        except OSError:
            payload = b""
        self.send_bytes(200, payload, "application/xml")


def main():
    parser = https_peer.base_arguments("update feed site for tests")
    arguments = parser.parse_args()
    https_peer.serve(arguments, FeedHandler)


if __name__ == "__main__":
    main()
