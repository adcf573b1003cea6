"""The device's request log: one JSON line per request, reply decision or control change."""

import json
import threading
import time


class RequestLog:
    def __init__(self, path, device_name):
        self.path = path
        self.device_name = device_name
        self._lock = threading.Lock()

    def write(self, record):
        record = dict(record)
        record.setdefault("t", round(time.time(), 3))
        record.setdefault("device", self.device_name)
        line = json.dumps(record, ensure_ascii=False)
        # handler threads of every server write here; whole lines only
        with self._lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(line + "\n")
