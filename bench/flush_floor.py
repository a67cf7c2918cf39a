#!/usr/bin/env python3
"""The flushes a safe conversion of N borings cannot do without, alone.

   flush_floor.py FOLDER BORINGS [THREADS] [WRITES]

Each boring makes WRITES (default 6) files of 4 KiB in FOLDER and flushes
each to disk (fsync), as the batch flushes its rewrites in place and its
table appends; the borings are shared out over THREADS (default 2) threads,
as `--jobs 2` shares them. Prints the seconds it took."""
import os
import sys
import threading
import time


def flush_borings(folder, first, count, writes, block):
    for boring in range(first, first + count):
        for write in range(writes):
            path = os.path.join(folder, f"b{boring}-{write}.tmp")
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
            try:
                os.write(fd, block)
                os.fsync(fd)
            finally:
                os.close(fd)


def main():
    if len(sys.argv) < 3:
        sys.exit("使い方: flush_floor.py FOLDER BORINGS [THREADS] [WRITES]")
    folder, borings = sys.argv[1], int(sys.argv[2])
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    writes = int(sys.argv[4]) if len(sys.argv) > 4 else 6
    os.makedirs(folder, exist_ok=True)
    block = b"x" * 4096
    share = [borings // threads + (1 if i < borings % threads else 0) for i in range(threads)]
    starts = [sum(share[:i]) for i in range(threads)]
    workers = [threading.Thread(target=flush_borings, args=(folder, starts[i], share[i], writes, block))
               for i in range(threads)]
    start = time.perf_counter()
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    print(f"{time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    main()
