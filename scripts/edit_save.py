#!/usr/bin/env python3
"""Changes fields of the save record kept in a data folder, for screenshots and hand tests.

    scripts/edit_save.py DATA_DIR CurrentLevelMax=37 CurrentLevel=37 CountPieces=5 \
        LstDeco_SelectMap_Pieces=[1,0,0,0,0,0]

The folder must hold a record already: run the main scene once first
(tapwalk --headless --frames 2 --scene Main --data-dir DATA_DIR). Values are
JSON (numbers, true/false, lists); the record is written back with its integrity hash, so the game
loads it as its own.
"""
import base64
import hashlib
import json
import pathlib
import sqlite3
import sys

SAVE_KEY = "girxkrihwf"
HASH_KEY = "prevqoukhevmng"
BUILD = pathlib.Path(__file__).resolve().parent.parent / "content" / "settings" / "build.json"


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    db_path = pathlib.Path(argv[0]) / "store.db"
    if not db_path.exists():
        print(f"error: {db_path}: no store; run the main scene once: tapwalk --headless --frames 2 --scene Main --data-dir {argv[0]}", file=sys.stderr)
        return 1
    separator = json.loads(BUILD.read_text()).get("SaveHashSeparator", "|tw|")
    db = sqlite3.connect(db_path)
    row = db.execute("SELECT value FROM kv WHERE key = ?", (SAVE_KEY,)).fetchone()
    if not row:
        print(f"error: {db_path}: no save record; run the main scene once: tapwalk --headless --frames 2 --scene Main --data-dir {argv[0]}", file=sys.stderr)
        return 1
    record = json.loads(base64.b64decode(row[0]).decode("utf-8"))
    for arg in argv[1:]:
        key, sep, value = arg.partition("=")
        if not sep or key not in record:
            print(f"error: {arg}: expected FIELD=VALUE with a field of the record", file=sys.stderr)
            return 2
        try:
            record[key] = json.loads(value)
        except json.JSONDecodeError as e:
            print(f"error: {arg}: the value is not JSON: {e}", file=sys.stderr)
            return 2
    text = json.dumps(record, separators=(",", ":"), ensure_ascii=False)
    digest = hashlib.md5((text + f"{record['CurrentLevelMax']}{separator}{record['Coin']}").encode("utf-8")).hexdigest()
    with db:
        db.execute("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", (HASH_KEY, digest))
        db.execute("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)",
                   (SAVE_KEY, base64.b64encode(text.encode("utf-8")).decode("ascii")))
    print(f"saved {db_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
