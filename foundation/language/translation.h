#pragma once

#include <QString>

#include <functional>

// Translation of the texts the programs show, through the table named in "Language.INI" in the
// program folder ([Setup] RecStrFileName). A table line is the English text, "~|~", then the
// translation; texts the table does not hold stay as they are.

// Unit start: the language ini file of the program folder (with its trailing separator), the name
// stored in it, and SetLanguageFile with that name.
void InitializeLanguage(const QString& programFolder);

// The language ini file in use ("<program folder>Language.INI" once initialised).
QString LanguageIniFileName();
void SetLanguageIniFileName(const QString& fileName);

// The translation of the text: the empty text for a blank one; else the first table entry whose
// source equals the blank-trimmed text ignoring case, when its translation is not empty (padded
// with a quarter of its length in blanks when the table's name holds "PARTNER"); else the text
// unchanged.
QString Translate(const QString& text);
QString TranslateRtn(const QString& text);

// Empties the table, reads the table's name from the language ini file and loads the table when
// that file exists. Table files with a byte-order mark are UTF-8 or UTF-16; without one, UTF-8
// when valid, else Windows-1252; lines end with CR, LF or CRLF.
void LoadLanguage();

// Stores the table's name in the language ini file, reloads the table and announces the change.
// The file is written only when the stored name differs, so a program started from a read-only
// folder starts normally.
void SetLanguageFile(const QString& tableFileName);

// What SetLanguageFile calls to announce a new language to every program (the message layer
// installs it); nothing by default.
void SetLanguageChangeAnnouncer(std::function<void()> announce);
