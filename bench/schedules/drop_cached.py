#!/usr/bin/env python3
"""Drops the page-cache copies of every file below the folders given, so that the next load of
the schedule list reads each Control.ini from the disk: the first showing after the files were
written by another machine or long ago. Only these files' pages go (posix_fadvise DONTNEED, no
root needed); the kernel's cache of names and inodes stays warm.

    drop_cached.py <folder>...
"""
import os
import sys

dropped = 0
for top in sys.argv[1:]:
    for folder, _, names in os.walk(top):
        for name in names:
            fd = os.open(os.path.join(folder, name), os.O_RDONLY)
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                dropped += 1
            finally:
                os.close(fd)
print(f"dropped the cached pages of {dropped} files")
