/*
 * Tests Registry, which keeps backslash-separated keys as sections of an ini file holding named
 * string values, and IniFile's section handling beneath it. Writes reach the file, so a second
 * Registry on the same file name reads them. Lookups ignore case and backslashes at either end.
 * Sections are listed, added and erased by a predicate, while comments and other lines stay as
 * written.
 */
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Registry, KeysAreSectionsWithValuesAndDeleteTakesEverythingBelow)
{
    QTemporaryDir dir;
    Registry registry(dir.filePath("Registry.ini"));
    const QString base = "Software\\Zarc\\VyxV7";
    EXPECT_FALSE(registry.keyExists(base));
    // Opening without create fails for a missing key, and opening with create makes it.
    EXPECT_FALSE(registry.openKey(base, false));
    EXPECT_TRUE(registry.openKey(base + "\\20061231", true));
    EXPECT_TRUE(registry.keyExists(base + "\\20061231")) << "an empty key exists";
    // A parent exists implicitly through any key below it.
    EXPECT_TRUE(registry.keyExists(base)) << "a key exists when a key below it does";

    registry.writeString(base + "\\20061231\\Variables", "ActualScheduleDir", "C:\\new\\dir");
    registry.writeString(base + "\\20061201", "Old", "x=[y]%");
    registry.writeString("Software\\Other", "Keep", "1");
    // A value holding a line break is refused with EIniFileError.
    EXPECT_THROW(registry.writeString(base, "Bad", "line\r\nbreak"), EIniFileError);

    // Another object on the same file sees the values; paths and names ignore case and the
    // backslashes at the ends.
    Registry other(registry.fileName());
    EXPECT_EQ(
        other.readString("\\SOFTWARE\\zarc\\VyxV7\\20061231\\variables\\", "actualscheduledir"),
        std::optional<QString>("C:\\new\\dir"));
    EXPECT_EQ(other.readString(base + "\\20061201", "Old"), std::optional<QString>("x=[y]%"));
    EXPECT_TRUE(other.valueExists(base + "\\20061201", "Old"));
    EXPECT_FALSE(other.valueExists(base + "\\20061201", "New"));
    // A value belongs to its own key only and is not seen from a parent.
    EXPECT_EQ(other.readString(base, "ActualScheduleDir"), std::nullopt);

    // Deleting a key removes every key below it but leaves its siblings.
    EXPECT_TRUE(registry.deleteKey(base + "\\20061231"));
    EXPECT_FALSE(registry.keyExists(base + "\\20061231\\Variables"));
    EXPECT_TRUE(registry.keyExists(base + "\\20061201"));
    EXPECT_FALSE(registry.deleteKey(base + "\\20061231")) << "already gone";
    EXPECT_FALSE(registry.deleteKey(base + "\\2006")) << "a prefix of a name is not a parent key";
    // Deleting base leaves unrelated keys such as Software\Other untouched.
    EXPECT_TRUE(registry.deleteKey(base));
    EXPECT_EQ(registry.readString("Software\\Other", "Keep"), std::optional<QString>("1"));
}

TEST(IniFileSections, AreListedAddedAndErasedKeepingEverythingElse)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("setup.ini");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CRLF line ends, a header comment, a comment inside B and blanks inside [ A ].
    file.write("; header comment\r\n[ A ]\r\nk=1\r\n[B]\r\n; about B\r\nk=2\r\n[C]\r\nk=3\r\n");
    file.close();

    IniFile ini(fileName);
    // Section names are listed trimmed of the blanks inside the brackets.
    EXPECT_EQ(ini.sections(), (QStringList{ "A", "B", "C" }));
    // " b " matches B once blanks and case are ignored, so only D is appended.
    ini.addSection(" b ");
    ini.addSection("D");
    EXPECT_EQ(ini.sections(), (QStringList{ "A", "B", "C", "D" }));
    // A name containing ']' cannot be written as a header and is refused.
    EXPECT_THROW(ini.addSection("E]"), EIniFileError);

    // eraseSections returns whether any section went, so a predicate matching none returns false.
    EXPECT_TRUE(ini.eraseSections([](const QString& s) { return s == "B" || s == "D"; }));
    EXPECT_FALSE(ini.eraseSections([](const QString&) { return false; }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // B's comment goes with its section, while the header comment and the spacing of [ A ] stay as
    // they were.
    EXPECT_EQ(file.readAll(), QByteArray("; header comment\r\n[ A ]\r\nk=1\r\n[C]\r\nk=3\r\n"));
}
