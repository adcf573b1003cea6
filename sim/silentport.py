"""A TCP port that drops every connection attempt silently, as a host whose SYNs go unanswered."""

import socket
import time


def hold_silent(port):
    """Makes port drop every new SYN without an answer; returns the sockets that keep it so
    (close them to free the port)."""
    # a listener whose accept queue is full drops every new SYN without an answer
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("0.0.0.0", port))
    listener.listen(0)
    held = [listener]
    for _ in range(2):
        c = socket.socket()
        c.setblocking(False)
        try:
            c.connect(("127.0.0.1", port))
        except (BlockingIOError, OSError):
            pass
        held.append(c)
    time.sleep(0.1)
    return held
