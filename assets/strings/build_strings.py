#!/usr/bin/env python3
"""Builds the game's string table, strings.xml, from its text sources.

Each source holds one label a line, "label = text", in UTF-8; blank lines and
lines starting with "#" are left out. The text is taken as written (markup
tags and "%1" included) after the blanks around it are dropped; a text
written between double quotes loses them and keeps its blanks
(and = " and "). A label may
appear once in all the sources together. The output is a SpreadsheetML
workbook with one row per label: the label's cell, then the text's cell.

    build_strings.py <strings.xml> <source>...
"""
import sys
from xml.sax.saxutils import escape

LABEL_CHARACTERS = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-")


def read_source(path, table, origins):
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            where = f"{path}:{number}"
            label, separator, text = line.partition("=")
            label = label.strip()
            if not separator or not label or not set(label) <= LABEL_CHARACTERS:
                sys.exit(f"{where}: expected 'label = text'")
            if label in table:
                sys.exit(f"{where}: label '{label}' is already defined at {origins[label]}")
            text = text.strip()
            if len(text) >= 2 and text.startswith('"') and text.endswith('"'):
                text = text[1:-1]
            table[label] = text
            origins[label] = where


def cell(text):
    return f'<Cell><Data ss:Type="String">{escape(text)}</Data></Cell>'


def write_workbook(path, table):
    rows = [f"   <Row>{cell(label)}{cell(text)}</Row>" for label, text in sorted(table.items())]
    workbook = "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"',
        ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">',
        ' <Worksheet ss:Name="strings">',
        '  <Table>',
        *rows,
        '  </Table>',
        ' </Worksheet>',
        '</Workbook>',
        ''])
    with open(path, "w", encoding="utf-8", newline="\r\n") as out:
        out.write(workbook)


def main(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    table, origins = {}, {}
    for source in arguments[1:]:
        read_source(source, table, origins)
    write_workbook(arguments[0], table)


if __name__ == "__main__":
    main(sys.argv[1:])
