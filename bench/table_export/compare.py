#!/usr/bin/python3
"""Reads a report's csv and xlsx exports back and compares them.

Usage: compare.py <report.csv> <report.xlsx>

Counts the rows of the workbook across its sheets (openpyxl, read-only) and the lines of the csv,
and compares them page by page (a page ends at an empty row; a sheet ends with a page): every
text equal, every number in the workbook equal to the csv's figure as printed (thousands
separators and parentheses read as the export reads them). Prints the counts and the first
differences; exits 1 when any.
"""
import csv
import itertools
import re
import sys

try:
    import openpyxl
except ImportError:
    sys.exit("compare.py needs openpyxl: Debian's python3-openpyxl, which "
             "tools/setup/install-packages.sh installs")

FIGURE = re.compile(r"^(-)?(\d{1,3}(?:,\d{3})+|\d+)(?:\.(\d+))?$")


def figure(text):
    body = text.strip()
    negative = False
    if len(body) > 2 and body.startswith("(") and body.endswith(")"):
        negative, body = True, body[1:-1]
    match = FIGURE.match(body)
    if not match or (negative and match.group(1)):
        return None
    whole = match.group(2)
    if len(whole) > 1 and whole.startswith("0"):
        return None
    digits = whole.replace(",", "")
    if len((digits + (match.group(3) or "")).lstrip("0")) > 15:
        return None
    value = float(digits + "." + (match.group(3) or "0"))
    return -value if (negative or match.group(1)) else value


def csv_pages(path):
    page = []
    with open(path, newline="", encoding="utf-8-sig") as f:
        for record in csv.reader(f):
            if not record:
                yield page
                page = []
            else:
                page.append([field for field in record])
    if page:
        yield page


def xlsx_pages(path, counts):
    book = openpyxl.load_workbook(path, read_only=True)
    counts["sheets"] = len(book.sheetnames)
    counts["sheet names"] = book.sheetnames[:3] + (["..."] if len(book.sheetnames) > 3 else [])
    for sheet in book.worksheets:
        page = []
        for row in sheet.iter_rows(values_only=True):
            counts["xlsx rows"] += 1
            cells = list(row)
            while cells and cells[-1] is None:
                cells.pop()
            if not cells:
                yield page
                page = []
            else:
                page.append(cells)
        # The sheet's last page: its empty end row holds no cell and is not stored.
        counts["xlsx rows"] += 1
        yield page


def main():
    csv_path, xlsx_path = sys.argv[1], sys.argv[2]
    counts = {"xlsx rows": 0}
    differences = 0
    csv_lines = pages = figures = 0
    for page_number, (a, b) in enumerate(
            itertools.zip_longest(csv_pages(csv_path), xlsx_pages(xlsx_path, counts)), 1):
        pages += 1
        if a is None or b is None:
            differences += 1
            print("page %d is only in the %s" % (page_number, "xlsx" if a is None else "csv"))
            continue
        csv_lines += len(a) + 1
        if len(a) != len(b):
            differences += 1
            if differences <= 10:
                print("page %d: %d csv rows, %d xlsx rows" % (page_number, len(a), len(b)))
            continue
        for r, (row_a, row_b) in enumerate(zip(a, b)):
            for c in range(max(len(row_a), len(row_b))):
                text = row_a[c] if c < len(row_a) else ""
                cell = row_b[c] if c < len(row_b) else None
                number = figure(text) if text else None
                if number is not None:
                    figures += 1
                    same = isinstance(cell, (int, float)) and float(cell) == number
                else:
                    same = (cell if cell is not None else "") == text
                if not same:
                    differences += 1
                    if differences <= 10:
                        print("page %d row %d column %d: csv %r, xlsx %r"
                              % (page_number, r + 1, c + 1, text, cell))
    print("pages %d; csv lines %d; xlsx rows %d on %d sheets %s; figures compared %d; "
          "differences %d" % (pages, csv_lines, counts["xlsx rows"], counts["sheets"],
                              counts["sheet names"], figures, differences))
    return 1 if differences or csv_lines != counts["xlsx rows"] else 0


if __name__ == "__main__":
    sys.exit(main())
