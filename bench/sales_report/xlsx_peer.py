#!/usr/bin/python3
"""The peer of the sales report's xlsx export: python3-xlsxwriter (Debian) writing the cells,
number formats, font styles and column widths that bench_sales_report dumped from the report.

Usage: xlsx_peer.py <dump> <workbook.xlsx>; prints the seconds spent writing the workbook (the
dump read beforehand is not counted)."""
import sys
import time

import xlsxwriter


def main():
    dump, out = sys.argv[1], sys.argv[2]
    with open(dump, encoding="utf-8") as f:
        widths = [float(w) for w in f.readline().split()]
        cells = [line.rstrip("\n").split("\t") for line in f]
    start = time.perf_counter()
    workbook = xlsxwriter.Workbook(out)
    sheet = workbook.add_worksheet()
    formats = {}

    def cell_format(number_format, bold, italic, underline):
        key = (number_format, bold, italic, underline)
        if key not in formats:
            properties = {}
            if number_format:
                properties["num_format"] = number_format
            if bold == "1":
                properties["bold"] = True
            if italic == "1":
                properties["italic"] = True
            if underline == "1":
                properties["underline"] = 1
            formats[key] = workbook.add_format(properties)
        return formats[key]

    for row, column, kind, value, number_format, bold, italic, underline in cells:
        style = cell_format(number_format, bold, italic, underline)
        if kind == "n":
            sheet.write_number(int(row), int(column), float(value), style)
        else:
            sheet.write_string(int(row), int(column), value, style)
    for column, width in enumerate(widths):
        sheet.set_column(column, column, width)
    workbook.close()
    print(f"{time.perf_counter() - start:.3f}")


if __name__ == "__main__":
    main()
